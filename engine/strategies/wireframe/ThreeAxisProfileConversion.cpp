#include "engine/strategies/wireframe/ThreeAxisProfileConversion.h"

#include "engine/convert/ClearanceDefinition.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StartEndPointPasses.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/FacetParams.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Wireframe {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;
namespace CF = ConverterFunctions;

namespace {
// Every target with the same allowance.
std::vector<AllowanceData> Repeated(const AllowanceData& allowance, std::size_t count) {
    return std::vector<AllowanceData>(count, allowance);
}
}  // namespace

namespace ThreeAxis {

Converter& Converter::SetOneWayDirection(std::optional<int> direction) {
    mw5axParams& params = GetMachParam();
    if (!direction)
        params.SetMachDirForOneWay(4);
    else if (*direction == 0 || *direction == 1)
        params.SetMachDirForOneWay(*direction);
    return *this;
}

Converter& Converter::SetContainmentCurves() {
    Machining& machining = *GetContext().GetMachining();
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    auto parameters = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *parameters.Geometry.Get();
    MCS* mcs = access.GetMCS(true);
    if (g.AreaElements.GetCount() == 0) return *this;

    // Axis X, Y, Z are the kernel's axis types 0, 1, 2.
    mw5axParams& params = GetMachParam();
    params.SetContainmentProjectionFlg(true);
    params.SetContainmentProjectionAxis(mwAxisDefinition(g.AxisProjection.GetValue(), 1));

    const Matrix4d toMcs = CF::GetLcs(mcs).GetMapToGlobal().Inverse();
    mwCurvArray containment;
    for (const GenericObjectInfo& info : CF::ConvertModelRefValues(g.AreaElements, *machining.GetDocument())) {
        for (const PKBodyInfo& body : TriangleBased::ToVector(GeometryHelper::GetBodyInfosEnum(info))) {
            kvpk::UniqueEntityPtr<int> wire = Algo::WireOutlineCalculator::Get(body.body.GetEntity(), body.placement);
            if (!wire) continue;
            TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
            if (auto curves = nurbs.ConvertWires(wire.get(), false, true)) containment.AddCurves(*curves);
        }
    }
    GetGeoLib().Set2dContainmentCurves(containment);
    return *this;
}

DriveCurvesInput DriveCurvesInputOf(Machining& machining, NurbsConverter& nurbs) {
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    // The geometry group lives as long as the accessor that gives it.
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    Part* part = access.GetPart(true);
    MCS* mcs = access.GetMCS(true);
    ThreeAxisProfileChecker checker(machining);
    ThreeAxisProfileDefaultGetter defaults(machining);
    const auto inUse = [&checker](const BaseParameterAccessor& p) { return checker(p); };
    DriveCurvesInput input;
    input.partGeometries = CamGeometryWrap::Create(CF::GetGeometriesFromPart(part, mcs));
    input.nurbs = &nurbs;
    input.machiningSide = g.MachiningSide.GetValue();
    input.lcs = CF::GetLcs(mcs);
    input.clockwise = g.ProcessingDirection.GetValue() == 0;
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    if (inUse(g.GlobalOffset))
        input.allowance = {0, defaults.GetValue(g.GlobalOffset), zero, zero};
    else if (inUse(g.RadialOffset))
        input.allowance = {1, zero, defaults.GetValue(g.AxialOffset), defaults.GetValue(g.RadialOffset)};
    else
        input.allowance = {1, zero, defaults.GetValue(g.AxialOffset), zero};
    if (g.SourceGeometry.GetValue() == static_cast<int>(ThreeAxisSourceGeometry::Part)) {
        input.targets = ThreeAxisProfileStrategyAux::GetGeometriesFromPart(
            part, input.allowances, TriangleBased::SplitIds(g.ExcludedGeometries.GetValue()));
        input.reverse.assign(input.targets.size(), false);
        input.startPoints.assign(input.targets.size(), {});
        // Each object keeps the part's own allowance only while the machining takes it from there.
        if (!g.PartAllowance.GetIntValue().IsFromSource()) input.allowances = Repeated(input.allowance, input.targets.size());
        input.part = part;
    } else {
        CKvw32Doc& document = *machining.GetDocument();
        if (auto elements = g.Elements.GetCollection())
            for (auto cursor = elements->GetEnumerator(); cursor && cursor->MoveNext();) {
                const std::shared_ptr<TargetElementParametersAccessor> element = cursor->Current();
                if (!element) continue;
                input.targets.emplace_back(element->Element.GetObjectInfo(document));
                input.reverse.push_back(element->Reverse.GetValue());
                std::vector<DoubleValue> starts;
                if (auto points = element->StartPoints.GetCollection())
                    for (auto point = points->GetEnumerator(); point && point->MoveNext();)
                        if (point->Current()) starts.push_back(point->Current()->Value.GetValue());
                if (starts.empty()) starts.push_back(zero);
                input.startPoints.push_back(std::move(starts));
            }
        input.joinedEdges = CF::GetJoinedEdges(g.Elements, document);
        input.allowances = Repeated(input.allowance, input.targets.size());
    }
    return input;
}

}  // namespace ThreeAxis

namespace {
constexpr int kCounterClockwise = 1;

}  // namespace

bool ThreeAxisProfileConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining& machining = *context.GetMachining();
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    ThreeAxisProfileParametersAccessor parameters = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *parameters.Geometry.Get();
    auto& s = *parameters.Strategy.Get();
    Tool* tool = machining.GetTool().GetReferencedTool();
    Part* part = access.GetPart(true);
    MCS* mcs = access.GetMCS(true);
    if (!tool) return false;
    Fixture* fixture = g.UseFixture.GetValue() ? access.GetFixture(true) : nullptr;

    // A tool the kernel cannot take by its kind touches the curve where the
    // user says through its profile; a tool without a logic counts as such.
    const IToolLogic* logic = tool->GetLogic();
    const bool userContact = s.ToolPointContact.GetValue() == static_cast<int>(ThreeAxisToolPointContact::User) &&
                             (!logic || logic->GetUID() != Tools2::ShapedMillLogic::UID);

    ThreeAxisProfileChecker checker(machining);
    ThreeAxisProfileDefaultGetter defaults(machining);
    ThreeAxis::Converter converter(context, geoLib);
    const auto inUse = [&checker](const BaseParameterAccessor& p) { return checker(p); };

    mw5axParams& params = converter.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    params.GetTpCalcMethodsParams().SetMethod(3);
    mwWireframeBasedTpCalcParams& wireframe = params.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wireframe.SetTwoAndHalfAxisMachiningFlg(false);
    wireframe.GetPocketBossDriveCurvesParams().SetUserDefinedFeaturesFlg(false);
    wireframe.SetPattern(8);

    std::optional<DoubleValue> noDiameter;
    converter.general.SetTool(tool, userContact, false, noDiameter);
    converter.general.SetToolContactPoint(s.ToolPointContact.GetValue());

    // The drive curves and the bodies the tool is checked against.
    const bool gouge = g.GougeCheck.GetValue();
    const bool collision = g.CollisionControl.GetValue();
    ThreeAxis::DriveCurvesInput input = ThreeAxis::DriveCurvesInputOf(machining, converter.nurbs);
    input.checkCollisions = gouge || collision;
    ThreeAxis::DriveCurvesResult drive = ThreeAxis::BuildDriveCurves(input);

    const Matrix4d toMcs = input.lcs.GetMapToGlobal().Inverse();
    if (drive.checkBodies) {
        converter.general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, false, false, true)
            .SetCollisionAvoidanceMode(0, 1)
            .SetCheckSurface(0, CF::TransformPKBodyInfos(drive.checkBodies, toMcs),
                             FacetParams(0.01, 8, 0.01, 8, FacetParamType_Default));
    }
    if (collision) params.GetCollCtrlParams().SetToolShaftUpperClearance(0.0);
    if (fixture) {
        const DoubleValue safeGap = inUse(g.SafeGap) ? defaults.GetValue(g.SafeGap)
                                                     : defaults(g.SafeGap).AsDoubleValue();
        converter.general.SetCollisionToolParts(1, false, false, true, tool)
            .SetCollisionAvoidanceMode(1, 1)
            .SetCollisionCheckFlags(1, false, false, true)
            .SetCheckSurface(1, CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs), CF::GetFacetParams(),
                             safeGap);
    }

    // Counter-clockwise runs the curves the other way round: last first, each reversed.
    if (inUse(g.ProcessingDirection)) {
        const int direction = g.ProcessingDirection.GetValue();
        if (direction == kCounterClockwise) {
            mwCurvArray reversed;
            for (std::size_t i = drive.curves->Size(); i-- > 0;) {
                mwCurve curve = drive.curves->GetCurve(i);
                curve.Reverse();
                reversed.AddCurve(curve);
            }
            geoLib.SetDriveCurves(reversed);
        } else {
            geoLib.SetDriveCurves(*drive.curves);
        }
        converter.SetOneWayDirection(direction);
    } else {
        converter.SetOneWayDirection(std::nullopt);
        geoLib.SetDriveCurves(*drive.curves);
    }

    converter.SetContainmentCurves();

    if (inUse(g.MachiningSide)) {
        // Outside and inside swap places in the kernel's numbering.
        constexpr int kKernelSide[] = {0, 1, 2, 4, 3};
        const int side = g.MachiningSide.GetValue();
        if (side >= 0 && side <= 4) wireframe.SetCuttingSide(kKernelSide[side]);
    }

    converter.general.SetCutTolerance(defaults.GetDefaultValue(s.CutTolerance).AsDoubleValue());
    if (inUse(g.GlobalOffset)) converter.general.SetStockRemain(defaults.GetValue(g.GlobalOffset));
    if (inUse(g.RadialOffset)) converter.general.SetStockRemain(defaults.GetValue(g.RadialOffset));

    // Extra passes beside the curve, layers above it.
    mwMultiCutsRoughParams& passes = params.GetMultiCutsRoughParams();
    passes.SetMultiCutsFlg(true);
    passes.SetRoughPassSpacing(s.MaxStepover.GetValue().GetValueAs(context.LinearUnits()));
    passes.SetNumberOfRoughCuts(s.MultiPassesNumber.GetValue());
    mwDepthCutsRoughParams& layers = params.GetDepthCutsRoughParams();
    layers.SetDepthCutsFlg(true);
    layers.SetRoughPassSpacing(s.DepthStep.GetValue().GetValueAs(context.LinearUnits()));
    layers.SetNumberOfRoughCuts(s.LayersNumber.GetValue());
    params.SetMultiPassesAndLayersFlg(true);
    params.SetSortFromBottomFlg(s.SortingOptions.GetValue() == static_cast<int>(ThreeAxisSortingOptions::FromBottom));

    constexpr int kLevels = static_cast<int>(ThreeAxisOrder::Levels), kRegions = static_cast<int>(ThreeAxisOrder::Regions);
    if (inUse(s.OrderPasses)) {
        if (s.OrderPasses.GetValue() == kLevels)
            passes.SetSortType(1);
        else if (s.OrderPasses.GetValue() == kRegions)
            passes.SetSortType(0);
    }
    if (inUse(s.OrderSlices)) layers.SetSortType(s.OrderSlices.GetValue() == s.OrderPasses.GetValue() ? 1 : 0);

    mwTriangleMeshBasedTpCalcParams& mesh = params.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    if (inUse(s.ArcInterpolation)) {
        mesh.SetArcFitFactorFlg(s.ArcInterpolation.GetValue());
        mesh.SetArcFitLinksFlg(s.ArcInterpolation.GetValue());
    }
    // A plain number, read as millimetres.
    if (inUse(s.ArcFitTolerance)) mesh.SetArcFitFactor(s.ArcFitTolerance.GetValue().GetValue());

    MachiningRegimesConverter::ConvertMillingRegimes<ThreeAxisProfileStrategy>(context, geoLib);

    ClearanceDefinition clearance;
    clearance.SetPart(part).SetMCS(mcs).SetStock(access.GetStock(true)).SetSafetyZone(access.GetSafetyZone(true))
        .SetFixture(fixture);
    converter.links.SetClearance(clearance).SetClearanceType(1);

    // The entry and exit used, in the machining too.
    auto& aux = *parameters.ProfileAuxiliaryTransformation.Get();
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    Milling::MillingAuxDefaultGetter<Wireframe::ThreeAxisProfileStrategy>::TakeUsedEntryExit(approach);

    converter.links.SetMillingEntryExit(&approach)
        .SetMillingClearance<MillingLinkFamily::WireframeAndPlunge>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::WireframeAndPlunge>(aux.Transition.Get())
        .SetMillingLinks<MillingLinkFamily::WireframeAndPlunge>(aux.ExtLeadInOut.Get(),
                                                               CF::GetMillingToolDiameter(&machining));
    return true;
}

void ThreeAxisProfileConverter::CompleteToolPath(StrategyContext& context) {
    Milling::CompleteMillingStartAndEnd<ThreeAxisProfileStrategy>(
        context, [](auto& parameters) -> auto& { return *parameters.ProfileAuxiliaryTransformation->EntryAndExit.Get(); });
}

}  // namespace Kavri::Cam::MW::Wireframe
