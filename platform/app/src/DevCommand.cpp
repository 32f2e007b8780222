#include "CommandHelp.h"
#include "DevCommand.h"

#include "HostSession.h"
#include "Interrupt.h"
#include "StagesOutput.h"

#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Commands.h"
#include "kavri/host/Document.h"
#include "kavri/host/FileDialog.h"
#include "kavri/host/MessageBox.h"
#include "kavri/host/Stages.h"

#include <ostream>
#include <set>
#include <system_error>

namespace Kavri::Cam::App {
namespace {

namespace fs = std::filesystem;

const std::string_view kDevUsage = UsageOf("dev");

// The developer commands' local numbers, as the plug-in registers them.
constexpr int kWriteMwBinary = 20;
constexpr int kReadMwBinary = 44;
constexpr int kWriteParametersToJson = 47;

// A message box's text on one line.
std::string OneLine(const CString& text) {
    std::string line;
    for (char c : text.ToUtf8()) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += ' ';
            continue;
        }
        line += c;
    }
    return Printable(line);
}

// While alive: message boxes go to the error stream and are counted, the
// file dialog answers `file`, the host is in developer mode, and the dump
// folder is the output folder.
class DeveloperSession {
public:
    DeveloperSession(std::ostream& err, const fs::path& folder, std::optional<CString> file)
        : previousFolder_(GetCamSettings().GetDumpFolder()) {
        previousPresenter_ = KVMessageBox::SetPresenter([this, &err](const KVMessageBox::Request& request, CString& by) {
            err << "kavricam: " << OneLine(request.text) << '\n';
            ++messages_;
            by = CString(L"kavricam");
            return KVMessageBox::SafeAnswer(request.flags);
        });
        previousDialog_ = CKVFileDialog::SetPresenter([file](const FileDialogInfo&) { return file; });
        GetCamSettings().SetDebugOrDev(true);
        GetCamSettings().SetDumpFolder(folder);
    }
    ~DeveloperSession() {
        KVMessageBox::SetPresenter(std::move(previousPresenter_));
        CKVFileDialog::SetPresenter(std::move(previousDialog_));
        GetCamSettings().SetDebugOrDev(false);
        GetCamSettings().SetDumpFolder(previousFolder_);
    }
    int Messages() const { return messages_; }

private:
    KVMessageBox::Presenter previousPresenter_;
    CKVFileDialog::Presenter previousDialog_;
    fs::path previousFolder_;
    int messages_ = 0;
};

std::set<fs::path> FilesIn(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) files.insert(entry.path());
    return files;
}

// Runs a registered command the way a menu does: asks its update handler first.
int RunCommand(int localId, CKvw32Doc& document, std::ostream& err, const char* refusal) {
    const std::optional<CommandInfo> command = CommandRegisterHandler::Instance().GetInfoByLocalId(localId);
    if (!command) {
        err << "kavricam: no plug-in registered the developer command " << localId << '\n';
        return 1;
    }
    CCmdUI state;
    if (command->Update) command->Update(&document, &state);
    if (!state.IsEnabled()) {
        err << "kavricam: " << refusal << '\n';
        return 1;
    }
    command->Execute(&document, 0);
    return 0;
}

}  // namespace

int RunDeveloperCommand(const std::vector<std::string_view>& args, bool developer, std::ostream& out,
                        std::ostream& err) {
    if (!developer) {
        err << "kavricam: the developer commands are run with --developer first\nusage: " << kDevUsage << '\n';
        return 2;
    }
    CommandLine line;
    if (args.empty() || !ParseCommandLine({args.begin() + 1, args.end()}, {"--machining", "--tool", "--out"}, line, err,
                                          kDevUsage))
        return 2;
    const std::string_view verb = args[0];
    const bool readBin = verb == "read-bin";
    if ((verb != "write-bin" && verb != "params-json" && !readBin) ||
        line.positional.size() != (readBin ? 2u : 1u)) {
        err << "kavricam: dev takes write-bin, read-bin or params-json and its arguments\nusage: " << kDevUsage << '\n';
        return 2;
    }
    const auto machiningName = line.Option("--machining");
    const auto toolName = line.Option("--tool");
    if ((verb == "write-bin" && (!machiningName || toolName)) ||
        (verb == "params-json" && machiningName.has_value() == toolName.has_value()) ||
        (readBin && (machiningName || toolName))) {
        err << "kavricam: dev " << verb << " names " << (verb == "params-json" ? "one machining or one tool" :
                                                      readBin ? "no machining or tool" : "one machining")
            << "\nusage: " << kDevUsage << '\n';
        return 2;
    }
    const fs::path folder = fs::absolute(line.Option("--out").value_or("."));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        err << "kavricam: the output folder " << Printable(folder.string())
            << " is no folder; create it or name another with --out\n";
        return 2;
    }

    auto loaded = LoadJob(line.positional[0], err);
    if (!loaded) return LoadFailedExit();
    CKvw32Doc& document = *loaded->document;
    CSelectionContainer& selection = document.GetStoreSelection();
    selection.Clear();
    if (machiningName) {
        auto machinings = FindMachinings(*loaded, *machiningName, err);
        if (!machinings) return 1;
        selection.Add(std::make_shared<MachiningObject>(*machinings->front()));
    } else if (toolName) {
        Tool* tool = FindTool(*loaded, *toolName, err);
        if (!tool) return 1;
        selection.Add(std::make_shared<ToolObject>(*tool));
    } else {
        selection.Add(std::make_shared<MachiningProject>(document));
    }

    const std::set<fs::path> before = FilesIn(folder);
    const size_t machiningsBefore = document.GetMachinings().size();
    int result = 0;
    int messages = 0;
    {
        const std::optional<CString> file =
            readBin ? std::optional<CString>(CString(fs::absolute(line.positional[1]).string())) : std::nullopt;
        DeveloperSession session(err, folder, file);
        if (verb == "write-bin")
            result = RunCommand(kWriteMwBinary, document, err,
                                "the machining's strategy is none of the engine's; its kernel file cannot be written");
        else if (verb == "params-json")
            result = RunCommand(kWriteParametersToJson, document, err, "the parameters cannot be written");
        else
            result = RunCommand(kReadMwBinary, document, err, "no kernel file can be read into the document");
        messages = session.Messages();
    }
    if (result != 0 || messages > 0) return 1;
    for (const fs::path& file : FilesIn(folder))
        if (!before.count(file)) out << Printable(file.string()) << '\n';
    if (!readBin) return 0;

    if (document.GetMachinings().size() != machiningsBefore + 1) {
        err << "kavricam: the kernel file made no machining\n";
        return 1;
    }
    const Machining& made = *document.GetMachinings().back();
    const ToolPath* path = made.GetToolPath();
    if (!path || path->IsEmpty()) {
        err << "kavricam: the new machining has no tool path\n";
        return 1;
    }
    const std::string id = made.GetName().ToUtf8();
    const StagesHeader header{loaded->file.filename().string(), id, id,
                              "{" + CString(made.GetStrategyId().ToString()).ToUtf8() + "}", ""};
    const WritingScope writing;
    if (auto error = WriteStages(folder, header, *path)) {
        err << "kavricam: " << *error << '\n';
        return 1;
    }
    out << Printable((folder / (StagesFileStem(id) + ".stages.json")).string()) << '\n';
    return 0;
}

}  // namespace Kavri::Cam::App
