#include "ui/framework/MwPluginCallbackExtension.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/task/DeveloperCommands.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Commands.h"
#include "kavri/host/Menu.h"
#include "kavri/host/Text.h"
#include "ui/framework/StartCommands.h"

#include <algorithm>

namespace Kavri::Cam::Extension {
namespace {

// The developer commands' local numbers.
constexpr int kWriteMwBinary = 20;
constexpr int kReadMwBinary = 44;
constexpr int kWriteParametersToJson = 47;

struct DeveloperCommand {
    int id;
    const wchar_t* captionKey;
    CommandExecute execute;
    CommandUpdate update;
};

const DeveloperCommand kDeveloperCommands[] = {
    {kWriteMwBinary, L"KavriCAM:ContextMenu.Machining.WriteMwBinary", &MW::WriteMwBinary, &MW::UpdateWriteMwBinary},
    {kReadMwBinary, L"KavriCAM:ContextMenu.Machining.ReadMwBinary", &MW::ReadMwBinary, &MW::UpdateReadMwBinary},
    {kWriteParametersToJson, L"KavriCAM:ContextMenu.Machining.WriteParametersToJson", &MW::WriteParametersToJson,
     &MW::UpdateWriteParametersToJson},
};

void AppendCommand(CMenu& menu, int localId) {
    const std::optional<CommandInfo> info = CommandRegisterHandler::Instance().GetInfoByLocalId(localId);
    if (info) AppendMenuW(menu.GetSafeHmenu(), MF_STRING, info->GlobalId, info->Caption.GetString());
}

bool IsOffered(const std::vector<UniqueIdentifier>& offered, const UniqueIdentifier& id) {
    return std::find(offered.begin(), offered.end(), id) != offered.end();
}

void RegisterStartCommand(const StartCommandRow& row) {
    const MW::StrategyTableRow* strategy = MW::FindStrategyRow(row.strategy);
    if (!strategy) return;
    const std::wstring stem = std::wstring(L"KavriCAM:commands.") + row.name;
    const UniqueIdentifier id = row.strategy;
    CommandRegisterHandler::Instance().Register2(
        strategy->commandId,
        [id](CKvw32Doc* document, int) { UI::CommandHelper::StartMachiningCommand(document, id); },
        [id](CKvw32Doc* document, CCmdUI* commandUi) {
            if (commandUi) commandUi->Enable(UI::CommandHelper::CanStartMachiningCommand(document, id));
        },
        Kavri::I18n::Translate(stem + L".Caption"), Kavri::I18n::Translate(stem + L".Description"),
        CString(row.name), false);
}

// The families' lists of machinings that can be created, in the host's order.
const std::vector<UniqueIdentifier> kMilling = {
    MW::StrategyIds::WireframeTwoAxisProfile, MW::StrategyIds::WireframeThreeAxisProfile, MW::StrategyIds::WireframeFace,
    MW::StrategyIds::TriangleBasedConstantCusp, MW::StrategyIds::TriangleBasedRough, MW::StrategyIds::Plunge};
const std::vector<UniqueIdentifier> kTurning = {
    MW::StrategyIds::TurningGroove, MW::StrategyIds::TurningProfile, MW::StrategyIds::TurningCutOff,
    MW::StrategyIds::TurningRough, MW::StrategyIds::TurningFace, MW::StrategyIds::TurningThreading};
const std::vector<UniqueIdentifier> kHoleMaking = {
    MW::StrategyIds::HoleCountersink, MW::StrategyIds::HoleReaming, MW::StrategyIds::HoleThreadTapping,
    MW::StrategyIds::HoleDrilling, MW::StrategyIds::HoleCounterbore, MW::StrategyIds::HoleCentering,
    MW::StrategyIds::HoleThreadMilling};

std::vector<CamCommandId::CamCommandId> CommandsOf(const std::vector<UniqueIdentifier>& strategies) {
    std::vector<CamCommandId::CamCommandId> commands;
    for (const UniqueIdentifier& id : strategies)
        commands.push_back(static_cast<CamCommandId::CamCommandId>(MW::FindStrategyRow(id)->commandId));
    return commands;
}
}  // namespace

void MwPluginCallbackExtension::CreateTools() {
    for (const DeveloperCommand& command : kDeveloperCommands)
        CommandRegisterHandler::Instance().Register(command.id, command.execute, command.update,
                                                    Kavri::I18n::Translate(command.captionKey), nullptr, false);
    VectorAddOnlyContainer<UniqueIdentifier> offered;
    MW::StrategyFactory().GetSupportedStrategies(offered);
    for (const StartCommandRow& row : kStartCommands)
        if (IsOffered(offered.Items(), row.strategy)) RegisterStartCommand(row);
}

void MwPluginCallbackExtension::ModifyCreateMachiningsList(CreateMachiningsLists& lists) {
    // Only this module's commands are replaced: what the host and other
    // plug-ins listed stays, and a second call adds nothing twice.
    std::vector<CamCommandId::CamCommandId> ours;
    for (const auto* family : {&kMilling, &kTurning, &kHoleMaking}) {
        const auto commands = CommandsOf(*family);
        ours.insert(ours.end(), commands.begin(), commands.end());
    }
    for (auto it = lists.begin(); it != lists.end();) {
        std::erase_if(it->second, [&](CamCommandId::CamCommandId id) {
            return std::find(ours.begin(), ours.end(), id) != ours.end();
        });
        it = it->second.empty() ? lists.erase(it) : std::next(it);
    }
    for (const auto& [type, family] : {std::pair{StrategyType::Milling, &kMilling}, std::pair{StrategyType::Turning, &kTurning},
                                       std::pair{StrategyType::HoleMaking, &kHoleMaking}}) {
        const auto commands = CommandsOf(*family);
        auto& list = lists[type];
        list.insert(list.end(), commands.begin(), commands.end());
    }
}

void MwPluginCallbackExtension::ModifyObjContextMenu(CKvw32Doc* document, CKVObject* object, CMenu* menu) {
    if (!object || !menu || !GetCamSettings().IsDebugOrDev()) return;
    const int kind = object->GetGroupType();
    if (kind == CamObjectKind::MachiningProject || kind == CamObjectKind::MachiningGroup)
        AppendCommand(*menu, kReadMwBinary);
    else if (kind == CamObjectKind::Machining && MW::IsMwMachiningSelected(document))
        AppendCommand(*menu, kWriteMwBinary);
    const int type = GetObjectTypeCode(*object);
    if (type == CamObjectKind::Tool || type == CamObjectKind::Machining) AppendCommand(*menu, kWriteParametersToJson);
}

}  // namespace Kavri::Cam::Extension
