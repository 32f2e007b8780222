#include "CommandHelp.h"
#include "PdmLinkCommand.h"

#include "HostSession.h"
#include "Interrupt.h"
#include "WholeFile.h"

#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Commands.h"
#include "kavri/host/CommandsExtension.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/DragDrop.h"
#include "kavri/host/Menu.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Modules.h"
#include "kavri/pdm/KVPDMWorkMix.h"
#include "kavri/pdm/Store.h"
#include "kavri/win/PrintableText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace Kavri::Cam::App {
namespace {
namespace Model = Kavri::Tarsk::Model;

const std::string_view kPdmUsage = UsageOf("pdm");

// Local numbers of the link's commands.
constexpr int kAddFrom = 26;
constexpr int kAddTo = 27;
constexpr int kUpdateFrom = 28;
constexpr int kUpdateTo = 29;
constexpr int kOpenLink = 30;
constexpr int kSynchronize = 34;

int Fail(std::ostream& err, const std::string& what) {
    err << "kavricam: " << what << '\n';
    return 1;
}

// The tree object of a document id: a project, group, part, stock, fixture
// or shared set as it is, a tool or a machining by the tree object that
// stands for it (made on first use, as the tree does).
CKVObject* TreeObject(const LoadedDocument& loaded, const std::string& id) {
    CKvw32Doc& document = *loaded.document;
    for (const auto& [pointer, name] : loaded.ids) {
        if (name != id) continue;
        for (const auto& tool : document.GetTools()) {
            if (tool.get() != pointer) continue;
            for (ToolObject* tree : document.GetObjectsOf<ToolObject>())
                if (&tree->GetTool() == tool.get()) return tree;
            return &document.AddObject(std::make_unique<ToolObject>(*tool), UniqueIdentifier{}, tool->GetName());
        }
        for (const auto& machining : document.GetMachinings()) {
            if (machining.get() != pointer) continue;
            for (MachiningObject* tree : document.GetObjectsOf<MachiningObject>())
                if (&tree->GetMachining() == machining.get()) return tree;
            return &document.AddObject(std::make_unique<MachiningObject>(*machining), UniqueIdentifier{},
                                       machining->GetName());
        }
        for (const auto& object : document.GetObjects())
            if (object.get() == pointer) return object.get();
    }
    return nullptr;
}

CKVObject* FindObject(const LoadedDocument& loaded, const std::string& id, std::ostream& err) {
    if (id.find('/') != std::string::npos) {
        err << "kavricam: '" << Printable(id)
            << "' names a part of a tool; the context menu and drags work on objects of the CAM tree: name the tool\n";
        return nullptr;
    }
    CKVObject* object = TreeObject(loaded, id);
    if (!object) err << "kavricam: the document has no object with the id '" << Printable(id) << "'\n";
    return object;
}

bool LinkLoaded() {
    const auto info = CommandRegisterHandler::Instance().GetInfoByLocalId(kSynchronize);
    return info && info->Description == CString(L"PdmSynchronizeCmd.svg");
}

// Whether the command's update handler enables it for the document.
bool IsEnabled(const CommandInfo& info, CKvw32Doc* document) {
    CCmdUI ui;
    if (info.Update) info.Update(document, &ui);
    return ui.IsEnabled();
}

IDragDropExtension* DragDropExtension() {
    for (IModule* module : Modules::Instance().GetModules())
        if (IDragDropExtension* extension = module->GetDragDropExtension()) return extension;
    return nullptr;
}

// Answers dialogs through the scripted user and keeps the dump of the last
// one as it stood when it closed.
class DumpingPresenter : public kvpf::IDialogPresenter {
public:
    explicit DumpingPresenter(UI::ScriptedUser& user) : user_(user) { previous_ = kvpf::Dialogs::SetPresenter(this); }
    ~DumpingPresenter() override { kvpf::Dialogs::SetPresenter(previous_); }
    CString RunModal(kvpf::ModalDialog& dialog) override {
        CString by = user_.RunModal(dialog);
        dump_ = kvpf::DumpDialog(dialog);
        return by;
    }
    const nlohmann::json& Dump() const { return dump_; }

private:
    UI::ScriptedUser& user_;
    kvpf::IDialogPresenter* previous_ = nullptr;
    nlohmann::json dump_;
};

// The document as it would be saved: what a command changed shows here.
std::string DocumentText(const CKvw32Doc& document) {
    try {
        return WriteDocumentText(document);
    } catch (const std::exception& e) {
        return std::string("unwritable: ") + e.what();
    }
}

int Save(const CommandLine& line, CKvw32Doc& document, std::ostream& out, std::ostream& err) {
    if (auto file = line.Option("--save")) {
        try {
            const WritingScope writing;
            SaveDocument(document, *file);
        } catch (const std::exception& e) {
            return Fail(err, Printable(std::string(e.what())));
        }
        out << "wrote " << Printable(*file) << '\n';
    }
    return 0;
}

// The kill a test plans through KAVRICAM_PDM_KILL: "commit:N" ends the
// process as the N-th commit starts, "written:N" just after the N-th commit
// or savepoint release has reached the store. False when the text is neither.
bool PlanKill(Model::ServerConnection& connection, std::string_view plan) {
    const size_t colon = plan.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view point = plan.substr(0, colon), count = plan.substr(colon + 1);
    uint64_t nth = 0;
    const auto parsed = std::from_chars(count.data(), count.data() + count.size(), nth);
    if (parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || nth == 0) return false;
    if (point != "commit" && point != "written") return false;
    connection.AddFault(point == "commit" ? Model::PdmOperation::Commit : Model::PdmOperation::Written, nth,
                        Model::FaultAction::Kill);
    return true;
}

// The errors logged while alive, kept besides going to the diagnostic log: a
// link command that ends on an error logs why, and the user is told.
class LoggedErrors {
public:
    LoggedErrors() : texts_(std::make_shared<std::vector<std::string>>()) {
        auto previous = std::make_shared<Kavri::Diagnostics::Sink>();
        *previous = Kavri::Diagnostics::SetSink([texts = texts_, previous](int level, std::wstring_view text) {
            if (level >= LogLevel::Error) texts->push_back(CString(text).ToUtf8());
            if (*previous) (*previous)(level, text);
        });
        previous_ = previous;
    }
    ~LoggedErrors() { Kavri::Diagnostics::SetSink(*previous_); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;
    // The last error, or empty.
    std::string Last() const { return texts_->empty() ? std::string() : texts_->back(); }

private:
    std::shared_ptr<std::vector<std::string>> texts_;
    std::shared_ptr<Kavri::Diagnostics::Sink> previous_;
};

int RunLink(std::string_view verb, const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!ParseCommandLine(args,
                          {"--object", "--store", "--reference", "--pick", "--host", "--save", "--text", "--onto", "--node",
                           "--script", "--dump"},
                          line, err, kPdmUsage))
        return 2;
    if (line.positional.size() != 1)
        return UsageError(err, kPdmUsage, line.positional.empty() ? "a document is needed" : "one document only, not '" +
                                                                               Printable(line.positional[1]) + "'");
    if ((verb == "xml" || verb == "link") && line.Option("--save"))
        return UsageError(err, kPdmUsage, "pdm " + std::string(verb) + " changes no document: --save is for add-to, update-to, "
                                          "add-from, update-from, drop and sync");
    const bool onObject = verb != "drop" && verb != "sync";
    if (onObject && !line.Option("--object")) return UsageError(err, kPdmUsage, "pdm " + std::string(verb) + " needs --object ID");
    if (verb == "drop") {
        if (!line.Option("--text")) return UsageError(err, kPdmUsage, "pdm drop needs --text F, the dragged text");
        if (line.Option("--onto").has_value() == line.Option("--node").has_value())
            return UsageError(err, kPdmUsage, "pdm drop needs either --onto ID or --node N");
    }
    if (line.Option("--dump") && !line.Option("--script"))
        return UsageError(err, kPdmUsage, "--dump needs --script: without a script the dialog is cancelled unseen");
    std::optional<int> node;
    if (auto text = line.Option("--node")) {
        if (*text != "1" && *text != "2" && *text != "4")
            return UsageError(err, kPdmUsage, "--node is 1 (projects), 2 (shared geometry sets) or 4 (tools), not '" + Printable(*text) + "'");
        node = std::stoi(*text);
    }
    std::optional<std::string> script, dragText;
    if (auto file = line.Option("--script"); file && !(script = ReadText(*file)))
        return UsageError(err, kPdmUsage, "the script " + Printable(*file) + " cannot be read");
    if (auto file = line.Option("--text"); file && !(dragText = ReadText(*file)))
        return UsageError(err, kPdmUsage, "the drag text " + Printable(*file) + " cannot be read");
    if (!LinkLoaded())
        return Fail(err, "the product-data link is not loaded: build the target KavriCAM.PDM and keep libKavriCAM.PDM.so "
                         "beside kavricam");

    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    CKvw32Doc* document = loaded->document.get();
    KVSetActiveDoc(document);
    struct ActiveReset {
        ~ActiveReset() { KVSetActiveDoc(nullptr); }
    } activeReset;

    KVPDMWorkMix& mix = KVPDMWorkMix::Instance();
    if (auto store = line.Option("--store")) mix.SetStoreSetting(std::filesystem::path(*store));
    if (!mix.StorePath()) return UsageError(err, kPdmUsage, "pdm " + std::string(verb) + " needs --store S, the product-data store");
    mix.SetMessageStream(&err);
    if (!mix.Connect(false, L"") || !mix.Connected())
        return Fail(err, "cannot connect to the product-data store " + Printable(mix.StorePath()->string()));
    Model::ServerConnection connection = Model::ServerGateway::Connection();
    if (const char* plan = std::getenv("KAVRICAM_PDM_KILL"); plan && !PlanKill(connection, plan))
        return UsageError(err, kPdmUsage, "KAVRICAM_PDM_KILL is 'commit:N' or 'written:N' with N from 1");
    const std::wstring host = line.Option("--host") ? CString(*line.Option("--host")).str() : connection.ServerName();
    GetCamSettings().SetPdmHostName(host);
    std::deque<std::wstring> answers;
    for (const char* option : {"--reference", "--pick"})
        if (auto answer = line.Option(option)) answers.push_back(CString(*answer).str());
    mix.SetPickerScript(answers);

    CKVObject* object = nullptr;
    if (auto id = line.Option("--object"); id && !(object = FindObject(*loaded, *id, err))) return 1;
    const std::string objectName = line.Option("--object").value_or("");

    if (verb == "xml") {
        IDragDropExtension* extension = DragDropExtension();
        if (!extension) return Fail(err, "no loaded module takes part in drag and drop");
        UI::DragDropData data;
        data.objects.emplace_back(object);
        extension->StartDrag(data);
        if (!data.refusal.empty())
            return Fail(err, "'" + Printable(objectName) + "' cannot be dragged out: " + Printable(data.refusal));
        if (!data.accepted || data.text.IsEmpty())
            return Fail(err, "'" + Printable(objectName) + "' cannot be dragged out: the integration rules make nothing of it");
        // The text as it is: the XML writer gives every character that would
        // act on a terminal as a character reference.
        out << data.text.ToUtf8() << '\n';
        return 0;
    }
    if (verb == "drop") {
        IDragDropExtension* extension = DragDropExtension();
        if (!extension) return Fail(err, "no loaded module takes part in drag and drop");
        UI::DragDropData data;
        data.text = CString(std::string_view(*dragText));
        if (auto onto = line.Option("--onto")) {
            CKVObject* target = FindObject(*loaded, *onto, err);
            if (!target) return 1;
            data.target = UI::DragObject(target);
        } else {
            data.target = UI::DragObject(static_cast<UI::DragSpecialNode>(*node));
        }
        extension->DragOver(data);
        if (!data.accepted || data.effect == UI::DropEffectNone)
            return Fail(err, "the drop is refused: the dragged objects cannot be created there");
        const std::string before = DocumentText(*document);
        extension->Dropped(data);
        if (DocumentText(*document) == before) return Fail(err, "the drop created nothing");
        out << "dropped onto " << (line.Option("--onto") ? Printable(*line.Option("--onto")) : "node " + *line.Option("--node"))
            << '\n';
        return Save(line, *document, out, err);
    }
    if (verb == "sync") {
        const auto info = CommandRegisterHandler::Instance().GetInfoByLocalId(kSynchronize);
        if (!IsEnabled(*info, document)) return Fail(err, "the synchronisation is disabled for this document");
        UI::BaseStrategyForm form(std::make_shared<UI::StrategyFormContext>(document, nullptr), CString(L"Pdm"));
        std::optional<UI::ScriptedUser> user;
        std::optional<DumpingPresenter> presenter;
        if (script) {
            user.emplace(form, document);
            try {
                user->AnswerNextDialog("SynchronizeDialog", UI::ScriptedUser::Parse(*script, *line.Option("--script")));
            } catch (const std::exception& e) {
                return Fail(err, Printable(std::string(e.what())));
            }
            presenter.emplace(*user);
        }
        const std::string before = DocumentText(*document);
        info->Execute(document, 0);
        const auto runs = kvpf::Dialogs::GetRecord();
        if (runs.empty()) return Fail(err, "the synchronisation dialog did not open");
        out << "synchronisation dialog ended with " << (runs.back().result == kvpf::kDialogOk ? "OK" : "Cancel")
            << (DocumentText(*document) != before ? "; the document was updated" : "; the document is unchanged")
            << '\n';
        if (auto file = line.Option("--dump")) {
            const WritingScope writing;
            const std::string text =
                Kavri::Win::PrintableLines(presenter->Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) + '\n';
            if (WriteWhole(*file, text))
                return Fail(err, "the dump " + Printable(*file) + " cannot be written; check the folder exists and is writable");
            out << "wrote " << Printable(*file) << '\n';
        }
        return Save(line, *document, out, err);
    }

    // The entry of the object's context menu.
    const int local = verb == "add-from" ? kAddFrom : verb == "add-to" ? kAddTo : verb == "update-from" ? kUpdateFrom
                      : verb == "update-to" ? kUpdateTo : kOpenLink;
    const auto info = CommandRegisterHandler::Instance().GetInfoByLocalId(local);
    CMenu menu;
    Extension::CollectObjContextMenu(document, object, &menu);
    const uint32_t global = CommandRegisterHandler::GetIdGlobalByLocal(local);
    bool offered = false;
    for (const CMenu::Item& item : menu.GetItems()) offered = offered || item.id == global;
    if (!offered)
        return Fail(err, "the context menu of '" + Printable(objectName) + "' offers no product-data entries: the object is "
                         "no CAM tree object, or the store's server is not '" + CString(host).ToUtf8() + "' (--host)");
    if (!IsEnabled(*info, document))
        return Fail(err, "'" + Printable(objectName) + "' has no link that can be opened");
    // Counted once durable: a write whose final commit fails (a full disk)
    // counts nothing, and the store rolls it back.
    const uint64_t commits = connection.Counters().commits;
    const std::string before = DocumentText(*document);
    const LoggedErrors errors;
    info->Execute(document, 0);
    if (verb == "link") return 0;
    const bool changesDocument = local == kAddFrom || local == kUpdateFrom;
    const bool done = changesDocument ? DocumentText(*document) != before : connection.Counters().commits != commits;
    if (!done && !errors.Last().empty())
        return Fail(err, "pdm " + std::string(verb) + " on '" + Printable(objectName) + "' failed and changed nothing: " +
                             Printable(errors.Last()));
    if (!done) {
        // The store's pickers answer only from --reference and --pick.
        std::string hint;
        if ((local == kAddTo || local == kAddFrom) && (!line.Option("--reference") || !line.Option("--pick")))
            hint = std::string("; the store asks for ") + (local == kAddTo ? "the place to add it to" : "the object to take") +
                   ": give --reference GUID (a reference of the catalogue) and --pick GUID (" +
                   (local == kAddTo ? "the object to put it under" : "the object") +
                   "), as kavricam pdm show STORE lists them";
        return Fail(err, "pdm " + std::string(verb) + " on '" + Printable(objectName) + "' changed nothing" + hint);
    }
    out << "pdm " << verb << " on '" << Printable(objectName) << "' done\n";
    // The document is written after add-to and update-to as well: what the
    // link records on the object is kept, and --save always leaves its file.
    return Save(line, *document, out, err);
}
}  // namespace

int RunPdm(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, kPdmUsage, "pdm needs a subcommand");
    const std::string_view verb = args[0];
    if (verb == "init" || verb == "show") return Model::RunPdmCommand(args, out, err);
    for (std::string_view known : {"add-to", "update-to", "add-from", "update-from", "xml", "drop", "sync", "link"})
        if (verb == known) return RunLink(verb, {args.begin() + 1, args.end()}, out, err);
    return UsageError(err, kPdmUsage, "unknown pdm subcommand '" + Printable(std::string(verb)) + "'");
}

}  // namespace Kavri::Cam::App
