#include "engine/task/MwToolPathTask.h"

#include "engine/framework/BaseMwStrategy.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/ProfileParametersAccessor.h"
#include "engine/parameters/turning/RoughParametersAccessor.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/StageEditing.h"
#include "engine/task/ToolPathCalculator.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwGeoLib.h"

#include <filesystem>

namespace Kavri::Cam::MW {
namespace {

// Longest dump path (folder and name) the report keeps the name within.
constexpr int kReportPathLimit = 236;

bool HasStartMove(const ToolPath& path) {
    for (const auto& stage : path.GetStages())
        if (stage && stage->IsKindOf(StageType::MoveFrom3D)) return true;
    return false;
}

}  // namespace

MwToolPathTask::MwToolPathTask(ToolPathTaskContext&& context)
    : context_(std::move(context)), geoLib_(std::make_unique<mwGeoLib>(1)) {}

MwToolPathTask::~MwToolPathTask() = default;

std::shared_ptr<Convert::ToolpathData> MwToolPathTask::Calculate(StrategyContext& context,
                                                                ToolPathCalculator& calculator) {
    return calculator.Calculate(context, *geoLib_);
}

CString MwToolPathTask::ShortenReportName(const CString& name, const CString& folder) {
    const int folderLength = static_cast<int>(folder.ToUtf8().size());
    if (folderLength + name.GetLength() < kReportPathLimit || folderLength > kReportPathLimit - 1) return name;
    std::wstring shortened = name.Left(kReportPathLimit - 1 - folderLength).str();
    while (!shortened.empty() && shortened.back() == L' ') shortened.pop_back();
    return CString(std::move(shortened));
}

void MwToolPathTask::WriteReport(const CString& folder) {
    Machining* machining = context_.GetMachining();
    const CString name = machining ? machining->GetName() : CString();
    GeoLibReport::transmit(*geoLib_, ShortenReportName(name, folder).str(), std::filesystem::path(folder.ToUtf8()));
}

std::optional<int> MwToolPathTask::OwnSpindleDirection(Machining& machining) {
    const IStrategy* strategy = machining.GetStrategy();
    if (!strategy) return std::nullopt;
    if (strategy->GetUID() == StrategyIds::TurningProfile) {
        Turning::ProfileParametersAccessor root(&machining.GetParameters());
        return root.MachiningRegimes->SpindleDirection.GetValue();
    }
    if (strategy->GetUID() == StrategyIds::TurningRough) {
        Turning::RoughParametersAccessor root(&machining.GetParameters());
        return root.MachiningRegimes->SpindleDirection.GetValue();
    }
    return std::nullopt;
}

void MwToolPathTask::InsertSpindleCoolantAndRapid(ToolPath& path, const mwGeoLib& geoLib,
                                                  std::optional<int> spindleDirection) {
    if (HasStartMove(path)) path.GetStagesBuilder().InsertStage<RapidStage>(1);
    if (path.GetStages().empty()) return;
    path.GetStagesBuilder().InsertStage<CoolStage>(1).SetCoolMode(0).SetCoolType(0);
    const mw5axParams& machining = geoLib.GetMachParam();
    const int direction = spindleDirection.value_or(machining.GetSpindleDirection()) == 1 ? 1 : 0;
    path.GetStagesBuilder()
        .InsertStage<SpindleSpeedStage>(1)
        .SetSpindleSpeedAs(machining.GetSpindleSpeedWithinLimit(), KVUnits::RevolutionsPerMinute)
        .SetSpindleDirection(direction);
}

void MwToolPathTask::CompleteToolPath(StrategyContext& context, const IStrategy& strategy) {
    Machining* machining = context.GetMachining();
    if (ToolPath* path = machining ? machining->GetToolPath() : nullptr) {
        InsertSpindleCoolantAndRapid(*path, *geoLib_, OwnSpindleDirection(*machining));
        const mw5axParams& regime = geoLib_->GetMachParam();
        if (regime.GetRampSpindleSpeedFlg() && regime.GetRampSpindleSpeed() > 0)
            Convert::AddRampSpindleStages(*path, regime.GetRampSpindleSpeed(), regime.GetSpindleSpeed(),
                                          regime.GetSpindleDirection());
    }
    if (auto* own = dynamic_cast<const BaseMwStrategy*>(&strategy)) own->CompleteToolPath(context);
}

}  // namespace Kavri::Cam::MW
