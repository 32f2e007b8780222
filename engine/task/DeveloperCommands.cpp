#include "engine/task/DeveloperCommands.h"

#include "engine/framework/BaseMwStrategy.h"
#include "engine/framework/StrategyTable.h"
#include "engine/task/ConvertToStages.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/MwToolPathTask.h"
#include "engine/task/ToolPathCalculator.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Commands.h"
#include "kavri/host/Document.h"
#include "kavri/host/FileDialog.h"
#include "kavri/host/MessageBox.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/StrategyFactories.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/win/Utf16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace Kavri::Cam::MW {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kKernelErrorText = L"MW generated an exception during conversion of the parameters:";

void Show(const CString& text) { KVMessageBox::Show(text, 0); }
void ShowKey(const wchar_t* key) { Show(Kavri::I18n::Translate(key)); }
void ShowKey(const wchar_t* key, const CString& reason) { Show(Kavri::I18n::Translate(key) + L"\n" + reason); }

bool DeveloperMode() { return GetCamSettings().IsDebugOrDev(); }

// The host's folder for developer files, else the dump folder setting.
fs::path DumpFolder() {
    const fs::path folder = GetCamSettings().GetDumpFolder();
    return folder.empty() ? GeoLibReport::GetDumpFolder() : folder;
}

// Refuses a handler outside developer mode, saying why.
bool RequireDeveloperMode() {
    if (DeveloperMode()) return true;
    Show(CString(L"The developer commands work only in the debug or developer mode of the host."));
    return false;
}

template <class Visit>
void WalkSelection(CKvw32Doc* document, Visit visit) {
    if (!document) return;
    CSelectionContainer& selection = document->GetStoreSelection();
    for (int i = 0; i < selection.GetSize(); ++i)
        if (CKVObject* object = selection.GetAt(i); object && visit(*object)) return;
}

CString ExceptionText() {
    try {
        throw;
    } catch (const misc::mwException& e) {
        return CString(kKernelErrorText) + L"\n\n" + CString(e.GetCompleteErrorMessage());
    } catch (const std::exception& e) {
        return CString(kKernelErrorText) + L"\n\n " + CString(e.what());
    } catch (...) {
        return CString(kKernelErrorText) + L"\n\n Unknown exception";
    }
}

// A new entry of the dump folder: stem + extension, else stem + "_2" ...
// `make` makes the entry at a path, never over one that is there (false with
// errno EEXIST when it is); none when every name is taken or the folder
// refuses.
std::optional<fs::path> NewEntry(const fs::path& folder, const std::wstring& stem, const std::string& extension,
                                 int attempts, std::string& error, const std::function<bool(const fs::path&)>& make) {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const std::wstring name = attempt == 1 ? stem : stem + L"_" + std::to_wstring(attempt);
        const fs::path path = folder / fs::path(Kavri::Win::ToUtf8(name) + extension);
        if (make(path)) return path;
        if (errno != EEXIST) {
            error = "cannot make " + path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "every name for " + Kavri::Win::ToUtf8(stem) + extension + " in " + folder.string() + " is taken";
    return std::nullopt;
}

// A new file of the dump folder, made here (never written over, never
// through a link), open for writing as `fd`.
std::optional<fs::path> NewFile(const fs::path& folder, const std::wstring& stem, const std::string& extension,
                                int attempts, int& fd, std::string& error) {
    return NewEntry(folder, stem, extension, attempts, error, [&fd](const fs::path& path) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd >= 0;
    });
}

// A new, empty folder of the dump folder.
std::optional<fs::path> NewFolder(const fs::path& folder, const std::wstring& stem, int attempts, std::string& error) {
    return NewEntry(folder, stem, "", attempts, error,
                    [](const fs::path& path) { return ::mkdir(path.c_str(), 0755) == 0; });
}

// The kernel error text file: MwError_<name>_<time>.txt in the dump folder.
void WriteErrorFile(const CString& machiningName, const CString& message) {
    const std::wstring stem =
        SafeFileNamePart(L"MwError_" + machiningName.str(), 200) + L"_" + GeoLibReport::GetTimeStamp();
    int fd = -1;
    std::string error;
    const auto path = NewFile(DumpFolder(), stem, ".txt", kParameterDumpAttempts, fd, error);
    if (!path) {
        Show(CString(L"The kernel error text cannot be written: ") + CString(error));
        return;
    }
    const std::string text = (message + L"\n").ToUtf8();
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) Show(CString(L"The kernel error text cannot be written to ") + CString(path->string()));
}

// Moves the dumps a task wrote into a private folder to the dump folder
// under names of their own: the whole machining name, "_", the time and the
// dump's extension, and _2, _3 ... when that is taken.
std::optional<std::string> PublishDumps(const fs::path& privateFolder, const fs::path& folder,
                                        const CString& machiningName) {
    std::error_code ec;
    const std::wstring stem = SafeFileNamePart(machiningName.str(), 200) + L"_" + GeoLibReport::GetTimeStamp();
    for (const auto& entry : fs::directory_iterator(privateFolder, ec)) {
        const fs::path from = entry.path();
        std::string error;
        // A task that writes several kernel files (one per pass) writes them
        // into a folder of their own: the folder moves whole.
        const bool folderOfDumps = entry.is_directory();
        const std::string extension = folderOfDumps ? std::string() : from.extension().string();
        std::optional<fs::path> to;
        if (folderOfDumps) {
            to = NewFolder(folder, stem, kParameterDumpAttempts, error);
        } else {
            int fd = -1;
            to = NewFile(folder, stem, extension, kParameterDumpAttempts, fd, error);
            if (to) ::close(fd);
        }
        if (!to) return error;
        // The new name is ours (an empty folder a folder may replace): the dump takes its place.
        if (std::rename(from.c_str(), to->c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            std::remove(to->c_str());
            return "cannot move the dump to " + to->string() + ": " + reason;
        }
    }
    if (ec) return "cannot read " + privateFolder.string() + ": " + ec.message();
    return std::nullopt;
}

std::optional<fs::path> MakePrivateFolder(const fs::path& folder, std::string& error) {
    std::string pattern = (folder / "kavricam-dump-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder in " + folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return fs::path(pattern);
}

// The file a kernel binary is read from: a regular file within the bound.
std::optional<CString> CheckBinaryFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return CString(L"The file ") + CString(file.string()) + L" does not exist.";
    if (!fs::is_regular_file(status)) return CString(L"") + CString(file.string()) + L" is no regular file.";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return CString(L"The size of ") + CString(file.string()) + L" cannot be read.";
    if (size > kMaxMwBinaryBytes)
        return CString(file.string()) + L" holds " + CString(std::to_wstring(size)) +
               L" bytes, more than a kernel file may hold.";
    return std::nullopt;
}

}  // namespace

std::optional<UniqueIdentifier> StrategyOfGeoLib(const mwGeoLib& geoLib) {
    const mw5axParams& machining = geoLib.GetMachParam();
    const mwTpCalcMethodsParams& methods = machining.GetTpCalcMethodsParams();
    switch (machining.GetCurMachType()) {
        case 0:
        case 1: return StrategyIds::TriangleBasedRough;
        case 3:
            switch (methods.GetWireframeBasedTpCalcParams().GetPattern()) {
                case 4: return StrategyIds::WireframeFace;
                case 8: return StrategyIds::WireframeThreeAxisProfile;
                default: return StrategyIds::WireframeTwoAxisProfile;
            }
        case 15:
            switch (methods.GetTurningTpCalcParams().GetPattern()) {
                case 1: return StrategyIds::TurningGroove;
                case 2: return StrategyIds::TurningProfile;
                case 3: return StrategyIds::TurningFace;
                case 4: return StrategyIds::TurningCutOff;
                case 6: return StrategyIds::TurningThreading;
                default: return StrategyIds::TurningRough;
            }
        case 32: return StrategyIds::HoleDrilling;
        default: return std::nullopt;
    }
}

bool SetStrategyFromGeoLib(Machining& machining, const mwGeoLib& geoLib) {
    const std::optional<UniqueIdentifier> id = StrategyOfGeoLib(geoLib);
    if (!id) return false;
    std::unique_ptr<IStrategy> strategy(GetDefaultStrategyFactory()->CreateStrategy(*id));
    if (!strategy) return false;
    strategy->RegisterParameters(machining.GetParameters());
    strategy->RegisterGeometries(machining.GetGeometrySet());
    machining.SetStrategy(*id, std::move(strategy));
    return true;
}

Machining* GetSelectedMachining(CKvw32Doc* document) {
    Machining* found = nullptr;
    WalkSelection(document, [&](CKVObject& object) {
        if (object.GetGroupType() != CamObjectKind::Machining) return false;
        if (auto* machining = dynamic_cast<MachiningObject*>(&object)) found = &machining->GetMachining();
        return true;
    });
    return found;
}

SelScnObj* GetSelectedParametersOwner(CKvw32Doc* document) {
    SelScnObj* found = nullptr;
    WalkSelection(document, [&](CKVObject& object) {
        const int kind = object.GetGroupType();
        if (kind != CamObjectKind::Machining && kind != CamObjectKind::Tool) return false;
        found = object.AsSelScnObj();
        return true;
    });
    return found;
}

bool IsMwMachiningSelected(CKvw32Doc* document) {
    Machining* machining = GetSelectedMachining(document);
    return machining && dynamic_cast<const BaseMwStrategy*>(machining->GetStrategy()) != nullptr;
}

void UpdateReadMwBinary(CKvw32Doc* document, CCmdUI* commandUi) {
    if (commandUi) commandUi->Enable(document != nullptr && DeveloperMode());
}

void UpdateWriteMwBinary(CKvw32Doc* document, CCmdUI* commandUi) {
    if (commandUi) commandUi->Enable(DeveloperMode() && IsMwMachiningSelected(document));
}

void UpdateWriteParametersToJson(CKvw32Doc* document, CCmdUI* commandUi) {
    if (commandUi) commandUi->Enable(DeveloperMode() && GetSelectedParametersOwner(document) != nullptr);
}

void ReadMwBinary(CKvw32Doc* document, int) {
    if (!document || !RequireDeveloperMode()) return;
    FileDialogInfo info(true);
    info.setFilter(CString(L"BIN (*.bin)|*.bin;*.bin"));
    info.FirstText = CString(L"PathControlDialog");
    info.SecondText = Kavri::I18n::Translate(L"commands.open");
    info.Flag = true;
    info.Number = 0;
    CKVFileDialog dialog(info);
    if (dialog.DoModal() != 1) return;

    UndoImpl_2::UndoScope undo(document, Kavri::I18n::Translate(L"KavriCAM:MW.ReadMwBinary.CreateMachining"), false);
    CSelectionContainer& selection = document->GetStoreSelection();
    if (selection.GetSize() != 1) return;
    CKVObject* selected = selection.GetAt(0);
    UndoImpl_2::ChangesScope changes(selected ? selected->AsSelScnObj() : nullptr);
    MachiningsContainer* container = nullptr;
    if (auto* project = dynamic_cast<MachiningProject*>(selected))
        container = &project->GetMachinings();
    else if (auto* group = dynamic_cast<MachiningGroup*>(selected))
        container = &group->GetMachinings();
    if (!container) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringCreatingMachining");
        undo.CancelChanges();
        changes.Commit();
        return;
    }

    // The file is checked, read and its strategy decided before anything is made.
    const fs::path file(dialog.GetPathName().ToUtf8());
    if (const auto refusal = CheckBinaryFile(file)) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringDeserializingParameters", *refusal);
        changes.Commit();
        return;
    }
    mwGeoLib loaded(1);
    try {
        loaded.Deserialize(file.string());
    } catch (const misc::mwException& e) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringDeserializingParameters", CString(e.GetCompleteErrorMessage()));
        changes.Commit();
        return;
    } catch (...) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringDeserializingParameters");
        changes.Commit();
        return;
    }
    const std::optional<UniqueIdentifier> strategyId = StrategyOfGeoLib(loaded);
    std::unique_ptr<IStrategy> probe(strategyId ? GetDefaultStrategyFactory()->CreateStrategy(*strategyId) : nullptr);
    if (!probe) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringGettingMachiningType");
        changes.Commit();
        return;
    }
    probe.reset();

    Machining* machining = container->CreateNew();
    if (!machining) {
        ShowKey(L"KavriCAM:CAM.Message.ErrorDuringCreatingMachining");
        undo.CancelChanges();
        changes.Commit();
        return;
    }
    {
        ToolPath* path = machining->ResetToolPath();
        auto task = std::make_shared<MwToolPathTask>(ToolPathTaskContext(*machining));
        task->GetGeoLib() = loaded;
        std::unique_ptr<ToolPathCalculator> calculator;
        std::shared_ptr<Convert::ToolpathData> records;
        if (!SetStrategyFromGeoLib(*machining, task->GetGeoLib())) {
            ShowKey(L"KavriCAM:CAM.Message.ErrorDuringGettingMachiningType");
            undo.CancelChanges();
        } else {
            ManualAsyncRunner runner;
            auto log = std::make_shared<MemoryLog>();
            auto context = StrategyContext::Create(machining, runner, log);
            calculator = std::make_unique<ToolPathCalculator>();
            records = task->Calculate(*context, *calculator);
            CString reasons;
            for (const auto& entry : log->Entries())
                if (entry.level >= LogLevel::Error) reasons += CString(L"\n") + entry.text;
            if (!records || records->Records.empty()) {
                ShowKey(L"KavriCAM:CAM.Message.ErrorDuringConvertingToolPath", reasons);
                undo.CancelChanges();
            } else {
                StagesBuilder builder = path->GetStagesBuilder();
                try {
                    Convert::ConvertToStages(*records, builder, KVM::SSE::Matrix4d::IDENTITY);
                } catch (const std::exception& e) {
                    reasons += CString(L"\n") + CString(e.what());
                }
                if (path->IsEmpty()) {
                    ShowKey(L"KavriCAM:CAM.Message.ErrorDuringGettingStages", reasons);
                    undo.CancelChanges();
                }
            }
        }
        // The task and the calculation client go first: a worker still running ends.
        task.reset();
        calculator.reset();
    }
    changes.Commit();
}

void WriteMwBinary(CKvw32Doc* document, int) {
    if (!RequireDeveloperMode()) return;
    Machining* machining = GetSelectedMachining(document);
    if (!machining) return;
    {
        KVDocRegenContext regeneration(document, true, false, false);
    }
    const auto* strategy = dynamic_cast<const BaseMwStrategy*>(machining->GetStrategy());
    if (!strategy) return;
    CString message;
    std::shared_ptr<IToolPathTask> task;
    try {
        task = strategy->CreateTask(ToolPathTaskContext(*machining));
    } catch (...) {
        message = ExceptionText();
    }
    if (task) {
        std::string error;
        const fs::path folder = DumpFolder();
        if (const auto privateFolder = MakePrivateFolder(folder, error)) {
            try {
                task->WriteReport(CString((*privateFolder / "").string()));
            } catch (...) {
                message = ExceptionText();
            }
            if (auto failure = PublishDumps(*privateFolder, folder, machining->GetName())) message += CString(L"\n") + CString(*failure);
            std::error_code ec;
            fs::remove_all(*privateFolder, ec);
        } else {
            message = CString(error);
        }
    }
    if (message.IsEmpty()) return;
    WriteErrorFile(machining->GetName(), message);
    Show(message);
}

void WriteParametersToJson(CKvw32Doc* document, int) {
    if (!RequireDeveloperMode()) return;
    SelScnObj* owner = GetSelectedParametersOwner(document);
    if (!owner) return;
    const Parameters* parameters = nullptr;
    UniqueIdentifier id;
    if (auto* machining = dynamic_cast<MachiningObject*>(owner)) {
        parameters = &machining->GetMachining().GetParameters();
        id = machining->GetMachining().GetUID();
    } else if (auto* tool = dynamic_cast<ToolObject*>(owner)) {
        parameters = &tool->GetTool().GetParameters();
        id = tool->GetTool().GetUID();
    }
    if (!parameters) return;
    KVDocRegenContext regeneration(document, true, false, false);
    if (auto* cam = dynamic_cast<CamSceneObject*>(owner)) cam->UpdateIdentifyElements(regeneration, false);

    const fs::path folder = DumpFolder();
    const std::wstring stem = L"Parameters_" + id.ToString();
    int fd = -1;
    std::string error;
    const auto file = NewFile(folder, stem, ".json", kParameterDumpAttempts, fd, error);
    if (!file) {
        Show(CString(L"The parameters cannot be written: ") + CString(error));
        return;
    }
    // The name is ours now; the serializer writes the file anew in its place.
    ::close(fd);
    ::unlink(file->c_str());
    const DocParametersJsonSerializer serializer(document, ParametersJsonSerializer::Full);
    if (!serializer.SaveToFile(*parameters, *file, &error))
        Show(CString(L"The parameters cannot be written: ") + CString(error));
}

}  // namespace Kavri::Cam::MW
