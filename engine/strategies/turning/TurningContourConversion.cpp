#include "engine/strategies/turning/TurningContourConversion.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningBodies.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/convert/turning/TurningPartOutlines.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughGeometryStrategies.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/TurningStartEndCompletion.h"
#include "engine/strategies/turning/TurningStockBefore.h"
#include "engine/task/StartEndPointPasses.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Error.h"

#include <algorithm>
#include <type_traits>

namespace Kavri::Cam::MW::Turning {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

bool IsFaceOrEdge(const CamGeometryWrap& element) {
    const GenericObjectInfo info = element.GetInfo();
    return ConverterFunctions::IsFace(info) || ConverterFunctions::IsEdge(info);
}

// Copies of the bodies that own the picked edges; a copy the kernel refuses
// is left out.
void CopyEdgeOwners(const std::vector<CamGeometryWrap>& targets, AutoBodyArray& owners) {
    for (const CamGeometryWrap& element : targets) {
        const GenericObjectInfo info = element.GetInfo();
        if (!ConverterFunctions::IsEdge(info)) continue;
        PK_BODY_t body = PK_ENTITY_null;
        if (PK_EDGE_ask_body(info.object->AsIdentify()->GetEntityTag(), &body) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            continue;
        }
        kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(body, &Matrix4d::IDENTITY, kPkTransformTolerance);
        if (copy) owners.push_back(copy.release());
    }
}

}  // namespace

bool StartTurningConversion(ToolPathTaskContext& context, mwGeoLib& geoLib, const wchar_t* noTool, CString& reason) {
    if (!context.GetTool()) {
        reason = noTool;
        return false;
    }
    mw5axParams& mp = geoLib.GetMachParam();
    mp.GetToolAxisControlParams().SetCurOutputType(2);
    mp.GetTpCalcMethodsParams().SetMethod(15);
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().SetTurningType(2);
    return true;
}

TurningToolFrame PlaceTurningTool(TurningConverter& turning, Tool* tool, RotationDirection spindle,
                                  const DoubleValue& tilt, bool fixTracePoint, const LCSystem& machineLcs) {
    turning.SetToolReferencePoint(tool, spindle, tilt, fixTracePoint);
    TurningToolFrame frame{TurningConverter::GetMirrorTransform(turning, tool, spindle), machineLcs};
    frame.lcs *= frame.mirror;
    return frame;
}

template <class Strategy>
bool ConvertContourGeometry(ToolPathTaskContext& context, mwGeoLib& geoLib, ParameterUsageChecker& usage,
                            const ContourConversionOptions& options, ContourConversionFrame& frame, CString& reason) {
    if (!StartTurningConversion(context, geoLib, L"it has no tool; choose a turning tool for it", reason)) return false;
    Machining& machining = *context.GetMachining();
    Part* part = context.GetPart();
    Stock* stock = context.GetStock();
    MCS* mcs = context.GetMCS();
    Tool* tool = context.GetTool();
    GeneralParametersConverter general(context, geoLib);
    TurningConverter turning(context, geoLib);
    mw5axParams& mp = geoLib.GetMachParam();
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().SetPattern(options.pattern);

    TurningDefaultGetter<Strategy> getter(machining);
    typename TurningStrategyTraits<Strategy>::Root root(&machining.GetParameters());
    auto& geometry = *root.Geometry.Get();
    auto& fits = *root.MachiningRegimes.Get();
    auto& params = *root.Strategy->TurningParams.Get();

    // One spindle direction for the tool, its frame, the outlines, the
    // fixture and the side: a value taken from the model is resolved once.
    const auto spindle = static_cast<RotationDirection>(getter.GetValue(fits.SpindleDirection).GetValue());
    const DoubleValue tilt = params.TiltAngle.GetValue();
    // The outlines are spun in the machine frame and mirrored to the tool's
    // side by the outline steps themselves; everything else works in the
    // mirrored frame.
    const LCSystem& machineLcs = ConverterFunctions::GetLcs(mcs);
    const TurningToolFrame toolFrame =
        PlaceTurningTool(turning, tool, spindle, tilt, params.FixTracePoint.GetValue(), machineLcs);
    frame.mirror = toolFrame.mirror;
    const LCSystem& lcs = toolFrame.lcs;
    const DoubleValue tolerance = ConverterFunctions::GetToleranceValue(
        ToleranceType::Turning, static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue()),
        ToleranceDegree(options.toleranceDegree));

    SetRoughGeometryStockRemain(general, part, geometry, usage, getter);

    const std::vector<CamGeometryWrap> targets =
        RoughGeometryTargets(machining, geometry, options.partGeometries(part, mcs));
    const auto facesOrEdges = std::count_if(targets.begin(), targets.end(), IsFaceOrEdge);
    const auto nothing = [&] {
        reason = options.noOutline;
        return false;
    };
    AutoBodyArray outlines, transforms;
    if (!TurningConverter::GetSpunOutline(turning, targets, machineLcs, outlines, transforms, spindle)) return nothing();
    AutoBodyArray edgeOwners;
    CopyEdgeOwners(targets, edgeOwners);
    AutoBodyArray targetBodies;
    std::vector<Matrix4d> targetPlacements;
    CopyBodiesAndTransforms(targets, targetBodies, targetPlacements);
    if (part && geometry.SourceGeometry.GetValue() == 0) {
        const auto elements = RoughGeometryTargets(machining, geometry, options.partGeometries(part, mcs));
        if (!ApplyObjectAllowances<Strategy>(turning, elements, machineLcs, outlines, transforms,
                                             static_cast<int>(spindle)))
            return nothing();
    }

    const kvaux::RangeWithUnit axialRange = getter.GetAxialRange();
    const kvaux::RangeWithUnit radial = getter.GetRadialRange();
    const kvaux::RangeWithUnit diameterRange(radial.GetMin() * 2.0, radial.GetMax() * 2.0, radial.GetUnit());
    // The area outside the fixture, grown by the safe gap, bounds the passes.
    AutoBodyArray fixtureBodies;
    if (geometry.UseFixture.GetValue() && context.GetFixture()) {
        const DoubleValue gap = usage(geometry.SafeGap) ? geometry.SafeGap.GetValue() : DoubleValue(0.0, KVUnits::Meter);
        if (!TurningConverter::GetFixtureRotationBodies(turning, context.GetFixture(), lcs, spindle, gap, axialRange,
                                                        diameterRange, fixtureBodies)) {
            reason = L"the area outside its fixture cannot be made; check the fixture, the safe gap and the limitations";
            return false;
        }
        // The passes keep the insert out of that area, the holder keeps off the fixture itself.
        if (!turning.SetFixtureSection(context.GetFixture(), lcs, gap)) {
            reason = L"the fixture's section about the turning axis cannot be made; check the fixture's bodies";
            return false;
        }
    }
    if (!turning.SetDriveCurves(outlines.Tags(), transforms.Tags(), lcs, std::nullopt, false)) return nothing();
    // Roughing always removes the stock; a profile is bounded by it on request.
    bool bounded = true;
    if constexpr (requires { geometry.UseStock; }) bounded = geometry.UseStock.GetValue();
    if (bounded) {
        if (!stock) {
            reason = options.noStock;
            return false;
        }
        if (!turning.SetStockContainment(stock->GetPKBodyInfos(), lcs, geometry.LimitsOffset.GetValue(), tolerance,
                                         std::nullopt))
            return nothing();
    }
    // What the job's turning machinings before this one leave of the stock:
    // the holder keeps off it. A profile first on its stock keeps it off the
    // bar as it stands (the rough's own cuts judge its holder).
    if constexpr (std::is_same_v<Strategy, ProfileStrategy>) SetStockAsItStands(context, geoLib, tolerance);
    else SetStockBefore(context, geoLib);
    frame.side =
        ApplyRoughGeometryCuttingSide(turning, geoLib, geometry.CuttingSide.GetValue(), tool, spindle, tilt);

    const bool limitsFromModel = geometry.FirstAxialLimitation->Numeric.GetValue().IsFromSource() &&
                                 geometry.SecondAxialLimitation->Numeric.GetValue().IsFromSource() &&
                                 geometry.FirstRadialLimitation->Numeric.GetValue().IsFromSource() &&
                                 geometry.SecondRadialLimitation->Numeric.GetValue().IsFromSource();
    const auto bodiesContainment = [&] {
        return TurningConverter::SetPartContainment(turning, targetBodies.Tags(), targetPlacements, edgeOwners.Tags(),
                                                    fixtureBodies.Tags(), {}, lcs, spindle, axialRange,
                                                    diameterRange);
    };
    if (facesOrEdges > 0) {
        if (!bodiesContainment()) return nothing();
    } else if (limitsFromModel) {
        if (!fixtureBodies.empty() && !bodiesContainment()) return nothing();
    } else {
        const Matrix4d r = TurningConverter::IsDirectionRelevant(*tool, spindle) ? Matrix4d::IDENTITY
                                                                                  : MirrorAcrossRadialAxis(LCSystem());
        const auto in = [&](double value) { return DoubleValue(value, axialRange.GetUnit()); };
        turning.SetRangeContainment(in(axialRange.GetMax()), in(axialRange.GetMin()), in(diameterRange.GetMax()),
                                    in(diameterRange.GetMin()), r);
        if (!geoLib.Get2dContainmentCurves().IsEmpty()) mp.Set2dContainmentFlg(true);
        if (!fixtureBodies.empty() && !bodiesContainment()) return nothing();
    }
    return true;
}

template bool ConvertContourGeometry<ProfileStrategy>(ToolPathTaskContext&, mwGeoLib&, ParameterUsageChecker&,
                                                      const ContourConversionOptions&, ContourConversionFrame&,
                                                      CString&);
template bool ConvertContourGeometry<RoughStrategy>(ToolPathTaskContext&, mwGeoLib&, ParameterUsageChecker&,
                                                    const ContourConversionOptions&, ContourConversionFrame&,
                                                    CString&);

}  // namespace Kavri::Cam::MW::Turning
