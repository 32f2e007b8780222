#include "ui/framework/MwPluginCallbackExtension.h"

#include "engine/framework/StrategyFactory.h"
#include "kavri/host/Commands.h"
#include "kavri/host/Text.h"
#include "ui/framework/StartCommands.h"

#include <algorithm>

namespace Kavri::Cam::Extension {
namespace {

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
    VectorAddOnlyContainer<UniqueIdentifier> offered;
    MW::StrategyFactory().GetSupportedStrategies(offered);
    for (const StartCommandRow& row : kStartCommands)
        if (IsOffered(offered.Items(), row.strategy)) RegisterStartCommand(row);
}

void MwPluginCallbackExtension::ModifyCreateMachiningsList(CreateMachiningsLists& lists) {
    lists.clear();
    lists[StrategyType::Milling] = CommandsOf(kMilling);
    lists[StrategyType::Turning] = CommandsOf(kTurning);
    lists[StrategyType::HoleMaking] = CommandsOf(kHoleMaking);
}

}  // namespace Kavri::Cam::Extension
