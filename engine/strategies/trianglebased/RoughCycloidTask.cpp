#include "engine/strategies/trianglebased/RoughCycloidTask.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/Linq.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/ToolPathCalculator.h"
#include "engine/task/ToolpathJoining.h"
#include "engine/parameters/TranslateKey.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Log.h"
#include "kavri/host/Machining.h"
#include "kavri/host/MessageBox.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Kavri::Cam::MW::TriangleBased {
namespace {

using Convert::ToolpathData;
using Convert::FirstMove;
using Convert::LastMove;
namespace CF = ConverterFunctions;

constexpr const wchar_t* kAskKey = L"KavriCAM:MW.Cycloid.SliceEmptyMessageDlg";
constexpr const wchar_t* kAskText = L"Layer %d of the cycloid rough machining gives no tool path. Go on with the layers below it?";
constexpr const wchar_t* kLogKey = L"KavriCAM:MW.Cycloid.SliceEmptyMessageLog";
constexpr const wchar_t* kLogText =
    L"Layer %d of the cycloid rough machining gives no tool path; the layers below it are not calculated.";
constexpr const wchar_t* kCancelledText = L"No tool path was made: the calculation was cancelled at cycloid layer %d.";
constexpr const wchar_t* kFailedText =
    L"No tool path was made: cycloid layer %d could not be calculated. The diagnostics log has the kernel's reason.";
constexpr const wchar_t* kHeightsText =
    L"The cycloid layers cannot be cut: the end height %.4f mm lies above the start height %.4f mm. Check the height "
    L"limits of the machining.";
constexpr const wchar_t* kStepText =
    L"The cycloid layers cannot be cut: the depth step is %.4f mm. Set a depth step greater than 0 mm.";
constexpr const wchar_t* kLayersText = L"The cycloid layers cannot be cut: the number of layers is %d. Set at least 1 layer.";
// The level at which the engine also logs kernel errors.
constexpr int kSliceLogLevel = 500;

KVM::SSE::Vector3d MetresOf(const Convert::PointData& p) {
    return FromMwPoint(cadcam::mwTPoint3d<double>(p.x, p.y, p.z));
}

mwMachiningAreaHeightsParams& HeightsOf(mwGeoLib& geoLib) {
    return geoLib.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams();
}

// The layers run from the start height down to the end height, by depth
// steps or by count as the user chose.
RoughLayerPlan LayerPlanOf(Machining& machining, mwMachiningAreaHeightsParams& heights,
                           const ToolPathTaskContext& taskContext) {
    auto parameters = RoughStrategy::GetParameters(machining);  // owns the group read below
    auto& strategy = *parameters.Strategy.Get();
    return PlanRoughLayers(heights.GetStartHeight(), heights.GetEndHeight(), strategy.CalculateByDepth.GetValue(),
                           strategy.DepthStep.GetValueAs(taskContext.LinearUnits()), strategy.LayersNumber.GetValue());
}

// The target meshes of the task for the kernel object, faceted once.
void SetTargetSurfaces(ToolPathTaskContext& context, mwGeoLib& geoLib, const std::vector<PKBodyInfo>& bodies) {
    Machining* machining = context.GetMachining();
    const int quality = machining ? RoughStrategy::GetParameters(*machining).Geometry->GeometryQuality.GetValue() : 0;
    geoLib.SetMachiningSurfaces(
        MeshConverter::ToMeshArray(Sequence(bodies), CF::GetFacetParams(static_cast<GeometryQuality>(quality),
                                                                        ToleranceDegree::Fine)));
}

}  // namespace

RoughLayerPlan PlanRoughLayers(double start, double end, bool byDepth, double depthStep, int layers) {
    RoughLayerPlan plan;
    if (end > start + 1e-8) {
        plan.error = FormatString(kHeightsText, end, start);
        return plan;
    }
    if (start - end < 1e-8) {
        plan.heights = {end};
        return plan;
    }
    if (!byDepth) {
        if (layers < 1) {
            plan.error = FormatString(kLayersText, layers);
            return plan;
        }
        depthStep = (start - end) / layers;
    }
    const Wireframe::CycloidLayerPlan steps = Wireframe::PlanCycloidLayers(start, end, depthStep);
    if (!steps.layers) {
        plan.error = FormatString(kStepText, depthStep);
        return plan;
    }
    plan.heights = steps.layers->Heights();
    return plan;
}

bool InitPathLinkerPrototype(ToolPathTaskContext& context, mwGeoLib& linker) {
    Machining& machining = *context.GetMachining();
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    Part* part = access.GetPart(true);
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!part || !tool) return false;
    std::vector<PKBodyInfo> bodies;
    for (const PKBodyInfo& body : part->GetPKBodyInfos()) bodies.push_back(body);
    if (Fixture* fixture = access.GetFixture(true); fixture && RoughStrategy::GetParameters(machining).Geometry->UseFixture.GetValue())
        for (const PKBodyInfo& body : fixture->GetPKBodyInfos()) bodies.push_back(body);
    const KVM::SSE::Matrix4d toMcs = CF::GetLcs(access.GetMCS(true)).GetMapFromGlobal();
    for (PKBodyInfo& body : bodies) body.placement = body.placement * toMcs;
    linker.SetCheckSurfacesForLink2Toolpaths(MeshConverter::ToMeshArray(Sequence(bodies), FacetParams(100.0, 15, 100.0, 15, FacetParamType_Default)));
    mw5axParams& params = linker.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    params.GetTpCalcMethodsParams().SetMethod(4);
    mwExistingToolpathBasedTpCalcParams& existing = params.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    existing.SetPattern(4);
    mwLink2ToolpathsParams& link = existing.GetLink2ToolpathsParams();
    link.SetClearanceDistance(0.0);
    link.SetLinkMode(1);
    link.SetLinkTypes(0);
    link.SetLinkDimensions(1);
    link.SetSmoothArcRadius(0.0);
    link.SetOrientation(cadcam::mwTPoint3d<double>(0, 0, 1));
    std::optional<DoubleValue> noDiameter;
    GeneralParametersConverter(context, linker).SetTool(tool, false, false, noDiameter);
    MachiningRegimesConverter::ConvertMillingRegimes<RoughStrategy>(context, linker);
    return true;
}

bool SetPathLinkerEnds(ToolPathTaskContext& context, mwGeoLib& linker, const KVM::SSE::Vector3d& from,
                       const KVM::SSE::Vector3d& to) {
    mwLink2ToolpathsParams& link =
        linker.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
    const cadcam::mwTPoint3d<double> end = ToMwPoint(to);
    link.SetFirstToolpathEndPosition(ToMwPoint(from));
    link.SetFirstToolpathEndOrientation(cadcam::mwTPoint3d<double>(0, 0, 1));
    link.SetSecondToolpathStartPosition(end);
    link.SetSecondToolpathStartOrientation(cadcam::mwTPoint3d<double>(0, 0, 1));
    auto parameters = RoughStrategy::GetParameters(*context.GetMachining());  // owns the groups read below
    auto& aux = *parameters.AuxiliaryTransformation.Get();
    auto& level = *aux.MovementLevel.Get();
    double height = 0.0;
    switch (aux.Transition->LayerTransitionType.GetValue()) {
    case 3: height = end.z() + level.RapidMovementGap.GetValueAs(context.LinearUnits()); break;
    case 4: height = end.z() + level.SafetyMovementGap.GetValueAs(context.LinearUnits()); break;
    default: break;
    }
    link.SetHeight(height);
    return true;
}

std::shared_ptr<ToolpathData> RoughCycloidTask::Calculate(StrategyContext& context, ToolPathCalculator& calculator) {
    auto progress = std::make_shared<Wireframe::LayerProgress>(context.GetProgress());
    calculator.SetProgress(progress);
    return CalculateLayers(context, [&](mwGeoLib& geoLib) { return calculator.Calculate(context, geoLib); }, *progress);
}

std::shared_ptr<ToolpathData> RoughCycloidTask::CalculateLayers(StrategyContext& context, const KernelRun& run,
                                                                Wireframe::LayerProgress& progress) {
    ToolPathTaskContext taskContext = GetContext();
    Machining* machining = taskContext.GetMachining();
    if (!machining) return nullptr;
    mwGeoLib& layer = GetGeoLib();
    mwMachiningAreaHeightsParams& heights = HeightsOf(layer);
    const RoughLayerPlan plan = LayerPlanOf(*machining, heights, taskContext);
    if (plan.heights.empty()) {
        context.GetLog().Write(LogLevel::Error, plan.error);
        return nullptr;
    }
    const int count = static_cast<int>(plan.heights.size());
    progress.SetGlobalCount(2 * count);

    auto result = std::make_shared<ToolpathData>();
    mwGeoLib linkPrototype(1);
    const bool linkReady = InitPathLinkerPrototype(taskContext, linkPrototype);
    SetTargetSurfaces(taskContext, layer, Bodies);

    for (int k = 0; k < count; ++k) {
        const int slice = k + 1;
        heights.SetCurveHeight(plan.heights[k]);
        std::shared_ptr<ToolpathData> computed = run(layer);
        progress.IncGlobalIndex(1);
        if (!computed) {
            // A cancelled or failed layer leaves the path without its lower
            // layers: no path, and the reason in the log.
            const bool cancelled = context.IsCanceled() || progress.IsCanceled();
            context.GetLog().Write(LogLevel::Error, FormatString(cancelled ? kCancelledText : kFailedText, slice));
            return nullptr;
        }
        if (!FirstMove(*computed)) {
            progress.IncGlobalIndex(1);
            if (context.GetSilent()) {
                context.GetLog().Write(kSliceLogLevel,
                                       FormatString(TranslatedFormat(kLogKey, kLogText).GetString(), slice));
                break;
            }
            const CString text = FormatString(TranslatedFormat(kAskKey, kAskText).GetString(), slice);
            if (KVMessageBox::Show(text, MB_YESNO) == IDYES) continue;
            context.SetResult(true);
            break;
        }
        if (!FirstMove(*result)) {
            result = computed;
            progress.IncGlobalIndex(1);
            continue;
        }
        if (linkReady) {
            mwGeoLib link(linkPrototype);
            SetPathLinkerEnds(taskContext, link, MetresOf(LastMove(*result)->Point), MetresOf(FirstMove(*computed)->Point));
            if (std::shared_ptr<ToolpathData> linked = run(link)) {
                Convert::AppendStagesReplacingStartMoves(linked->Records, computed->Records);
                computed = linked;
            }
        }
        progress.IncGlobalIndex(1);
        Convert::AppendStagesReplacingStartMoves(result->Records, computed->Records);
    }
    return result;
}

void RoughCycloidTask::WriteReport(const CString& folder) {
    ToolPathTaskContext taskContext = GetContext();
    Machining* machining = taskContext.GetMachining();
    if (!machining) return;
    // The machining's name comes from the document: it may hold separators.
    const std::wstring subFolder = SafeFileNamePart(machining->GetName().str(), 120) + L"_" + GeoLibReport::GetTimeStamp();
    const std::filesystem::path target = std::filesystem::path(folder.ToUtf8()) / CString(subFolder).ToUtf8();
    if (!std::filesystem::create_directory(target)) return;
    const std::filesystem::path into = target / "";
    mwGeoLib linkPrototype(1);
    InitPathLinkerPrototype(taskContext, linkPrototype);
    GeoLibReport::transmit(linkPrototype, L"!path_linker_prototype", into);

    mwGeoLib& layer = GetGeoLib();
    mwMachiningAreaHeightsParams& heights = HeightsOf(layer);
    const RoughLayerPlan plan = LayerPlanOf(*machining, heights, taskContext);
    SetTargetSurfaces(taskContext, layer, Bodies);
    for (std::size_t k = 0; k < plan.heights.size(); ++k) {
        heights.SetCurveHeight(plan.heights[k]);
        GeoLibReport::transmit(layer, L"cycloid_layer_" + std::to_wstring(k), into);
    }
}

}  // namespace Kavri::Cam::MW::TriangleBased
