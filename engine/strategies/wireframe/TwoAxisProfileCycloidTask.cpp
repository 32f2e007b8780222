#include "engine/strategies/wireframe/TwoAxisProfileCycloidTask.h"

#include "engine/convert/ClearanceDefinition.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/ToolPathCalculator.h"
#include "engine/task/ToolpathJoining.h"
#include "engine/parameters/TranslateKey.h"

#include "kavri/host/Log.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Kavri::Cam::MW::Wireframe {
namespace {

using Convert::ToolpathData;

constexpr const wchar_t* kDepthStepKey = L"KavriCAM:MW.Wireframe.TwoAxisProfileCycloidTask.Error.DepthStep";
constexpr const wchar_t* kDepthStepText =
    L"The cycloid layers cannot be cut: the depth step is %.4f mm. Set a depth step greater than 0 mm.";
constexpr const wchar_t* kHeightsKey = L"KavriCAM:MW.Wireframe.TwoAxisProfileCycloidTask.Error.Heights";
constexpr const wchar_t* kHeightsText =
    L"The cycloid layers cannot be cut: the end height %.4f mm lies above the start height %.4f mm. "
    L"Check the section level and the Z limits of the machining.";
constexpr const wchar_t* kLayerKey = L"KavriCAM:MW.Wireframe.TwoAxisProfileCycloidTask.Error.Layer";
constexpr const wchar_t* kLayerText =
    L"No tool path was made: the cycloid layer at %.4f mm gave no moves. "
    L"The diagnostics log has the kernel's reason; generate the tool path again after correcting it.";
constexpr const wchar_t* kCancelledKey = L"KavriCAM:MW.Wireframe.TwoAxisProfileCycloidTask.Error.Cancelled";
constexpr const wchar_t* kCancelledText =
    L"No tool path was made: the calculation was cancelled at the cycloid layer at %.4f mm.";

const Convert::MoveToPointData* FirstPositioned(const ToolpathData& data) {
    for (const auto& record : data.Records)
        if (record && record->AsMoveToPoint()) return record->AsMoveToPoint();
    return nullptr;
}

const Convert::MoveToPointData* LastPositioned(const ToolpathData& data) {
    for (auto it = data.Records.rbegin(); it != data.Records.rend(); ++it)
        if (*it && (*it)->AsMoveToPoint()) return (*it)->AsMoveToPoint();
    return nullptr;
}

bool HasPosition(const std::shared_ptr<ToolpathData>& data) { return data && FirstPositioned(*data); }

KVM::SSE::Vector3d MetresOf(const Convert::PointData& p) { return FromMwPoint(cadcam::mwTPoint3d<double>(p.x, p.y, p.z)); }

template <class Record>
void Add(ToolpathData& data, Record record) {
    data.Records.push_back(std::make_unique<Record>(std::move(record)));
}

void AddLine(ToolpathData& data, double x, double y, double z) {
    Convert::LineData line;
    line.Point = {x, y, z};
    Add(data, std::move(line));
}

// When the kernel gives no link, the tool leaves the layer's end straight up
// to the link height at rapid, crosses above the next start and comes down
// at the plunge feed: never a straight feed through the material between.
ToolpathData RetractAcross(const Convert::PointData& from, const Convert::PointData& to, double linkHeight,
                           double plungeFeed) {
    const double top = std::max({linkHeight, from.z, to.z});
    ToolpathData link;
    Convert::FeedrateData rapid;
    rapid.Rapid = true;
    Add(link, rapid);
    AddLine(link, from.x, from.y, top);
    AddLine(link, to.x, to.y, top);
    Convert::FeedrateData plunge;
    plunge.Feedrate = plungeFeed;
    Add(link, plunge);
    AddLine(link, to.x, to.y, to.z);
    return link;
}

Milling::LinksParametersBaseParametersAccessor& Links(TwoAxisProfileParametersAccessor& parameters) {
    return *parameters.AuxiliaryTransformations->LinksParameters.Get();
}

}  // namespace

double RoundTo6Decimals(double value) {
    const double scale = std::pow(10.0, 6);
    return std::round(value * scale) / scale;
}

double CycloidLayers::Height(int i) const { return std::min(lower + i * step, upper); }

std::vector<double> CycloidLayers::Heights() const {
    std::vector<double> heights;
    for (int i = count - 1; i >= 0; --i) heights.push_back(Height(i));
    return heights;
}

CycloidLayerPlan PlanCycloidLayers(double startHeight, double endHeight, double depthStep) {
    CycloidLayers layers;
    layers.lower = RoundTo6Decimals(endHeight);
    layers.upper = RoundTo6Decimals(startHeight);
    layers.step = RoundTo6Decimals(depthStep);
    CycloidLayerPlan plan;
    if (std::abs(layers.upper - layers.lower) < 1e-8) {
        layers.count = 1;
        plan.layers = layers;
        return plan;
    }
    if (layers.lower > layers.upper) {
        plan.error = FormatString(TranslatedFormat(kHeightsKey, kHeightsText).GetString(), layers.lower, layers.upper);
        return plan;
    }
    if (layers.step <= 0.0) {
        plan.error = FormatString(TranslatedFormat(kDepthStepKey, kDepthStepText).GetString(), layers.step);
        return plan;
    }
    layers.count = static_cast<int>(std::ceil((layers.upper - layers.lower) / layers.step));
    plan.layers = layers;
    return plan;
}

void LayerProgress::Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                           std::optional<double> fraction) {
    std::optional<double> overall;
    if (fraction) overall = std::clamp((index_ + std::clamp(*fraction, 0.0, 1.0)) / count_, 0.0, 1.0);
    target_.Update(operation, detail, overall);
}

void LayerProgress::SetGlobalCount(int count) {
    count_ = std::max(count, 1);
    index_ = 0;
}

void LayerProgress::IncGlobalIndex(int steps) {
    index_ = std::min(index_ + steps, count_);
    target_.Update(std::nullopt, std::nullopt, static_cast<double>(index_) / count_);
}

DoubleValue GetLinkHeight(ToolPathTaskContext& context, mwGeoLib&) {
    Machining& machining = *context.GetMachining();
    TwoAxisProfileParametersAccessor parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& links = Links(parameters);
    DirectGeometryAccessor geometry(&machining.GetGeometrySet());
    ClearanceDefinition clearance;
    clearance.SetPart(geometry.GetPart(true))
        .SetMCS(geometry.GetMCS(true))
        .SetSafetyZone(geometry.GetSafetyZone(true))
        .SetStock(parameters.Geometry->UseStock.GetValue() ? geometry.GetStock(true) : nullptr)
        .SetClearancePlaneHeight(links.ClearancePlaneHeight.GetValue())
        .SetGapSize(links.GapSize.GetValue())
        .SetRetractPlaneIncremental(links.RetractPlaneIncremental.GetValue())
        .SetMode(links.SafeTransitionDefinition.GetValue());
    switch (clearance.mode) {
    case 0:
        return GetClearanceAboveGeometry(clearance);
    case 1:
        return GetClearancePlaneHeight(clearance);
    case 2:
        return GetSafetyZoneClearance(clearance);
    default:
        return DoubleValue(0.0, KVUnits::Meter);
    }
}

bool SetUpLinkPrototype(ToolPathTaskContext& context, mwGeoLib& link) {
    Machining& machining = *context.GetMachining();
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) return false;
    mw5axParams& params = link.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    mwTpCalcMethodsParams& methods = params.GetTpCalcMethodsParams();
    methods.SetMethod(4);
    mwExistingToolpathBasedTpCalcParams& existing = methods.GetExistingToolpathBasedTpCalcParams();
    existing.SetPattern(4);
    mwLink2ToolpathsParams& tie = existing.GetLink2ToolpathsParams();
    tie.SetClearanceDistance(0.0);
    tie.SetLinkMode(1);
    tie.SetLinkTypes(0);
    tie.SetLinkDimensions(1);
    tie.SetSmoothArcRadius(0.0);
    tie.SetHeight(GetLinkHeight(context, link).GetValueAs(context.LinearUnits()));
    tie.SetOrientation(cadcam::mwTPoint3d<double>(0, 0, 1));
    std::optional<DoubleValue> noDiameter;
    GeneralParametersConverter(context, link).SetTool(tool, false, false, noDiameter);
    MachiningRegimesConverter::ConvertMillingRegimes<TwoAxisProfileStrategy>(context, link);
    return true;
}

TwoAxisProfileCycloidTask::TwoAxisProfileCycloidTask(ToolPathTaskContext&& context)
    : MwToolPathTask(std::move(context)) {}

std::shared_ptr<ToolpathData> TwoAxisProfileCycloidTask::Calculate(StrategyContext& context,
                                                                   ToolPathCalculator& calculator) {
    auto progress = std::make_shared<LayerProgress>(context.GetProgress());
    calculator.SetProgress(progress);
    return CalculateLayers(
        context, [&](mwGeoLib& geoLib) { return calculator.Calculate(context, geoLib); }, *progress);
}

std::shared_ptr<ToolpathData> TwoAxisProfileCycloidTask::CalculateLayers(StrategyContext& context,
                                                                         const KernelRun& run,
                                                                         LayerProgress& progress) {
    mwGeoLib& layer = GetGeoLib();
    mwMachiningAreaHeightsParams& heights =
        layer.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams();
    ToolPathTaskContext taskContext = GetContext();
    Machining* machining = taskContext.GetMachining();
    if (!machining) return nullptr;
    TwoAxisProfileParametersAccessor parameters = TwoAxisProfileStrategy::GetParameters(*machining);
    const double depthStep = parameters.Strategy->DepthStep.GetValue().GetValueAs(taskContext.LinearUnits());

    const CycloidLayerPlan plan = PlanCycloidLayers(heights.GetStartHeight(), heights.GetEndHeight(), depthStep);
    if (!plan.layers) {
        context.GetLog().Write(LogLevel::Error, plan.error);
        return nullptr;
    }
    const CycloidLayers& layers = *plan.layers;
    progress.SetGlobalCount(2 * layers.count);

    auto result = std::make_shared<ToolpathData>();
    mwGeoLib linkPrototype(1);
    const bool linkReady = SetUpLinkPrototype(taskContext, linkPrototype);
    const double linkHeight = linkReady
                                  ? linkPrototype.GetMachParam()
                                        .GetTpCalcMethodsParams()
                                        .GetExistingToolpathBasedTpCalcParams()
                                        .GetLink2ToolpathsParams()
                                        .GetHeight()
                                  : 0.0;
    const double plungeFeed = layer.GetMachParam().GetPlungeFeedRate();

    for (int i = layers.count - 1; i >= 0; --i) {
        const double height = layers.Height(i);
        heights.SetCurveHeight(height);
        std::shared_ptr<ToolpathData> computed = run(layer);
        if (!HasPosition(computed)) {
            const bool cancelled = context.IsCanceled() || progress.IsCanceled();
            const CString text = cancelled ? FormatString(TranslatedFormat(kCancelledKey, kCancelledText).GetString(), height)
                                           : FormatString(TranslatedFormat(kLayerKey, kLayerText).GetString(), height);
            context.GetLog().Write(LogLevel::Error, text);
            return nullptr;
        }
        progress.IncGlobalIndex(1);
        if (!FirstPositioned(*result)) {
            result = computed;
            progress.IncGlobalIndex(1);
            continue;
        }
        const Convert::PointData end = LastPositioned(*result)->Point;
        const Convert::PointData start = FirstPositioned(*computed)->Point;
        std::shared_ptr<ToolpathData> link;
        if (linkReady) {
            mwGeoLib tie(linkPrototype);
            Plunge::PlungeTieConverter::SetLinkPositions(taskContext, tie, MetresOf(end), MetresOf(start));
            link = run(tie);
        }
        if (!HasPosition(link)) link = std::make_shared<ToolpathData>(RetractAcross(end, start, linkHeight, plungeFeed));
        Convert::AppendStagesReplacingStartMoves(link->Records, computed->Records);
        progress.IncGlobalIndex(1);
        Convert::AppendStagesReplacingStartMoves(result->Records, link->Records);
    }
    return result;
}

void TwoAxisProfileCycloidTask::WriteReport(const CString& folder) {
    ToolPathTaskContext taskContext = GetContext();
    Machining* machining = taskContext.GetMachining();
    const std::wstring name = machining ? machining->GetName().str() : std::wstring();
    // The machining's name comes from the document: it may hold separators.
    const std::wstring subFolder = SafeFileNamePart(name, 120) + L"_" + GeoLibReport::GetTimeStamp();
    std::filesystem::path target = std::filesystem::path(folder.ToUtf8()) / CString(subFolder).ToUtf8();
    if (!std::filesystem::create_directory(target)) return;
    mwGeoLib linkPrototype(1);
    SetUpLinkPrototype(taskContext, linkPrototype);
    const std::filesystem::path into = target / "";
    // The folder carries the machining's name; the dumps are told apart by
    // their own names (a point in the machining's name would cut a joined
    // name short).
    GeoLibReport::transmit(GetGeoLib(), L"cycloid_without_height", into);
    GeoLibReport::transmit(linkPrototype, L"!path_linker_prototype", into);
}

}  // namespace Kavri::Cam::MW::Wireframe
