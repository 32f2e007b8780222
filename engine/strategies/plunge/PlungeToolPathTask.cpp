#include "engine/strategies/plunge/PlungeToolPathTask.h"

#include "engine/convert/MwUnits.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/task/DriveCurves.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/ToolPathCalculator.h"
#include "engine/task/ToolpathJoining.h"

#include "kavri/host/Log.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <filesystem>

namespace Kavri::Cam::MW::Plunge {
namespace {

using Convert::ToolpathData;
using Convert::FirstMove;
using Convert::LastMove;

// Appends the bottoms of the path's plunges: the ends of its feed moves
// straight down the tool axis (kernel frame, millimetres). Over the tool's
// disc about each, the stock above it is gone.
void CollectPlungeBottoms(const ToolpathData& data, std::vector<cadcam::mwTPoint3d<double>>& bottoms) {
    bool rapid = false, placed = false;
    Convert::PointData at;
    for (const auto& record : data.Records) {
        if (!record) continue;
        if (record->GetType() == Convert::kFeedrate) {
            rapid = static_cast<const Convert::FeedrateData&>(*record).Rapid;
            continue;
        }
        const Convert::MoveToPointData* move = record->AsMoveToPoint();
        if (!move) continue;
        const Convert::PointData& to = move->Point;
        if (placed && !rapid && record->GetType() == Convert::kLine && std::hypot(to.x - at.x, to.y - at.y) <= 1e-6 &&
            to.z < at.z - 1e-6)
            bottoms.emplace_back(to.x, to.y, to.z);
        at = to;
        placed = true;
    }
}

KVM::SSE::Vector3d MetresOf(const Convert::PointData& p) {
    return FromMwPoint(cadcam::mwTPoint3d<double>(p.x, p.y, p.z));
}

// The kernel's first-entry and last-exit types of a layer transition.
int EntryOf(int transition) {
    switch (transition) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 4;
    case 5: return 0;
    case 6: return 3;
    default: return -1;
    }
}

int ExitOf(int transition) {
    switch (transition) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 5;
    case 5: return 0;
    case 6: return 4;
    default: return -1;
    }
}

constexpr const wchar_t* kFailedText =
    L"No tool path was made: plunge layer %d could not be calculated. The diagnostics log has the kernel's reason.";
constexpr const wchar_t* kCancelledText = L"No tool path was made: the calculation was cancelled at plunge layer %d.";

}  // namespace

PlungeToolPathTask::PlungeToolPathTask(ToolPathTaskContext&& context)
    : MwToolPathTask(std::move(context)),
      fillLayer_(std::make_unique<mwGeoLib>(1)),
      tie_(std::make_unique<mwGeoLib>(1)) {
    Machining& machining = *GetContext().GetMachining();
    layers_ = std::make_unique<PlungeLayerFillerContext>(machining);
    auto root = PlungeStrategy::GetParameters(machining);
    auto& aux = *root.AuxiliaryTransformation.Get();
    auto& level = *aux.MovementLevel.Get();
    PlungeDefaultGetter defaults(machining);
    const auto mm = KVUnits::Millimeter.GetUnit();
    settings_.transitionType = aux.Transition->LayerTransitionType.GetValue();
    settings_.rapidGap = defaults.GetValue(level.RapidMovementGap).GetValueAs(mm);
    settings_.safetyGap = defaults.GetValue(level.SafetyMovementGap).GetValueAs(mm);
    settings_.levelZ = defaults.GetValue(level.Z).GetValueAs(mm);
    // The fill passes lie at the layer raised by the allowance its heights
    // take (none where the allowance is out of use, as along picked contours):
    // the plunges follow them at that plane.
    settings_.allowance = layers_->heightOffset;
    settings_.entryType = EntryOf(settings_.transitionType);
    settings_.exitType = ExitOf(settings_.transitionType);
}

std::shared_ptr<ToolpathData> PlungeToolPathTask::PlungeLayer(const KernelRun& run, const ToolpathData& passes,
                                                             uint64_t layer,
                                                             const std::vector<cadcam::mwTPoint3d<double>>& plunged,
                                                             double& h) {
    const PlungeSectionInfo& info = layers_->sectionInfo;
    LCSystem plane = info.GetLayerLcs(layer);
    plane.SetOrigin(plane.GetOrigin() + plane.GetZAxis() * settings_.allowance);
    const std::array<double, 12> frame = {plane.origin.x, plane.origin.y, plane.origin.z, plane.xAxis.x,
                                          plane.xAxis.y,  plane.xAxis.z,  plane.yAxis.x,  plane.yAxis.y,
                                          plane.yAxis.z,  plane.zAxis.x,  plane.zAxis.y,  plane.zAxis.z};
    mwCurvArray drive, orientation;
    Convert::BuildDriveCurves(frame, passes, &drive, &orientation);
    mwGeoLib plunge(GetGeoLib());
    plunge.SetDriveCurves(drive);
    plunge.SetOrientationLines(orientation);
    plunge.SetPlungedPoints(plunged);

    // Each plunge starts at most one depth step above its level, never above the top.
    const double d = (info.GetLayerLcs(info.layerCount).GetOrigin() - info.GetLayerLcs(layer).GetOrigin()).Length();
    const double s = info.step;
    plunge.GetMachParam().SetPlungeDepth((s < d - 1e-8 ? s : d) * 1000.0);

    // Transitions between layers: the lowest layer closes, and the top one
    // opens, with the machining's own exit and entry.
    mwLinkParams& link = plunge.GetMachParam().GetLinkParams();
    if (layer + 1 < info.layerCount && settings_.entryType >= 0) link.GetFirstEntry().SetType(settings_.entryType);
    if (layer > 0 && settings_.exitType >= 0) link.GetLastExit().SetType(settings_.exitType);

    h = plane.GetOrigin().Dot(LCSystem().GetZAxis()) * 1000.0;
    switch (settings_.transitionType) {
    case 2: h += s * 1000.0; break;
    case 3: h += settings_.rapidGap; break;
    case 4: h += settings_.safetyGap; break;
    case 5: h = settings_.levelZ; break;
    default: break;
    }
    return run(plunge);
}

std::shared_ptr<ToolpathData> PlungeToolPathTask::Calculate(StrategyContext& context, ToolPathCalculator& calculator) {
    auto progress = std::make_shared<MultiProgress>(std::shared_ptr<IProgress>(&context.GetProgress(), [](IProgress*) {}));
    calculator.SetProgress(progress);
    return CalculateLayers(context, [&](mwGeoLib& geoLib) { return calculator.Calculate(context, geoLib); },
                           progress.get());
}

std::shared_ptr<ToolpathData> PlungeToolPathTask::CalculateLayers(StrategyContext& context, const KernelRun& run,
                                                                 MultiProgress* progress) {
    ToolPathTaskContext taskContext = GetContext();
    const uint64_t n = layers_->sectionInfo.layerCount;
    const auto advance = [progress](int steps) {
        if (progress) progress->IncGlobalIndex(steps);
    };
    if (progress) progress->SetGlobalCount(static_cast<int>(3 * n));
    for (const CString& warning : layers_->warnings) context.GetLog().Write(LogLevel::Warning, warning);
    auto acc = std::make_shared<ToolpathData>();
    std::vector<cadcam::mwTPoint3d<double>> plungedAbove;
    const auto fail = [&](uint64_t layer) -> std::shared_ptr<ToolpathData> {
        const bool cancelled = context.IsCanceled() || (progress && progress->IsCanceled());
        context.GetLog().Write(LogLevel::Error,
                               FormatString(cancelled ? kCancelledText : kFailedText, static_cast<int>(layer)));
        return nullptr;
    };
    for (uint64_t k = n; k-- > 0;) {
        mwGeoLib fill(*fillLayer_);
        std::shared_ptr<ToolpathData> passes;
        if (!FillLayer(taskContext, fill, *layers_, k) || fill.GetDriveCurves().IsEmpty()) {
            // Nothing to take passes from on this layer.
            advance(3);
            continue;
        }
        passes = run(fill);
        advance(1);
        if (!passes) return fail(k);
        if (!FirstMove(*passes)) {
            advance(2);
            continue;
        }
        double h = 0.0;
        std::shared_ptr<ToolpathData> plunged = PlungeLayer(run, *passes, k, plungedAbove, h);
        advance(1);
        if (!plunged) return fail(k);
        CollectPlungeBottoms(*plunged, plungedAbove);
        if (!FirstMove(*plunged)) {
            // Passes without a plunge point: nothing to add for this layer.
            advance(1);
            continue;
        }
        if (!FirstMove(*acc)) {
            acc = plunged;
            advance(1);
            continue;
        }
        mwGeoLib tie(*tie_);
        auto& link = tie.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
        link.SetLinkMode(1);
        link.SetLinkTypes(0);
        link.SetLinkDimensions(1);
        link.SetHeight(h);
        PlungeTieConverter::SetLinkPositions(taskContext, tie, MetresOf(LastMove(*acc)->Point),
                                             MetresOf(FirstMove(*plunged)->Point));
        if (std::shared_ptr<ToolpathData> linked = run(tie)) {
            Convert::AppendStagesReplacingStartMoves(linked->Records, plunged->Records);
            plunged = linked;
        }
        advance(1);
        Convert::AppendStagesReplacingStartMoves(acc->Records, plunged->Records);
    }
    return acc;
}

void PlungeToolPathTask::WriteReport(const CString& folder) {
    Machining* machining = GetContext().GetMachining();
    if (!machining) return;
    // The machining's name comes from the document: it may hold separators.
    const std::wstring name = SafeFileNamePart(machining->GetName().str(), 120) + L"_" + GeoLibReport::GetTimeStamp();
    const std::filesystem::path dir = std::filesystem::path(folder.ToUtf8()) / CString(name).ToUtf8();
    if (!std::filesystem::create_directory(dir)) return;
    const std::filesystem::path into = dir / "";
    GeoLibReport::transmit(GetGeoLib(), L"!plunge_prototype", into);
    GeoLibReport::transmit(*tie_, L"!tie_prototype", into);
    ToolPathTaskContext taskContext = GetContext();
    for (uint64_t k = layers_->sectionInfo.layerCount; k-- > 0;) {
        mwGeoLib fill(*fillLayer_);
        if (FillLayer(taskContext, fill, *layers_, k)) GeoLibReport::transmit(fill, L"fill_layer_" + std::to_wstring(k), into);
    }
}

}  // namespace Kavri::Cam::MW::Plunge
