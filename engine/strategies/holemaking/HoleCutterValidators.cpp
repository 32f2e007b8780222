#include "engine/strategies/holemaking/HoleCutterValidators.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleValidationFrame.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Identification.h"
#include "kavri/scene/PickFilters.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kFaceElement = 3;
constexpr int kEdgeElement = 1;
constexpr int kSpecifiedDepth = 0;


bool IsElementOfType(SelectableObject* object, int type) {
    const IdentifyElem* element = object->AsIdentify();
    return element && element->GetType() == type;
}

// The strategy page of centering and counterbore: exit, pause, tolerance and
// the tolerance against a tenth of the tool's radius.
template <class StrategyGroup>
void ValidateStrategyPage(BaseValidityChecker& checker, StrategyGroup& strategy, bool hasTool, double toolDiameter) {
    const CString none;
    ExpectGreaterOrEqual(checker, strategy.ExitValue, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);
    ExpectGreaterOrEqual(checker, strategy.PauseTime, DoubleValue(0.0, KVUnits::Second.GetUnit()), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    if (hasTool) ValidateToleranceAgainstTool(checker, strategy.CutTolerance, toolDiameter);
}

}  // namespace

// ---------------------------------------------------------------- centering

std::unique_ptr<ParameterUsageChecker> HoleCenteringValidator::CreateUsageChecker() {
    return std::make_unique<HoleCenteringChecker>(*GetContext().GetMachining());
}

bool HoleCenteringValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleCenteringStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    {
        auto geometryPath = checker.PushParametersPath(p.root.Geometry);
        const Pemlo::CylinderFaceFilterWithAxisCheck cylinders(false, p.lcs, nullptr, std::nullopt);
        const Pemlo::ConeFaceFilterWithAxisCheck cones(false, p.lcs, nullptr, 3);
        auto& holes = p.root.Geometry->Holes;
        PreparationPass pass(context, static_cast<std::size_t>(std::max(0, holes.GetCount())), 0.0, 0.25);
        for (int i = 0; i < holes.GetCount(); ++i) {
            pass.Step();
            auto holePath = checker.PushParametersPath(holes, i);
            const auto hole = holes.GetAt(i);
            SelectableObject* object = hole ? hole->Point.GetObjectInfo(p.document).object : nullptr;
            if (!object) continue;
            const CString depth = HoleDepthHead(i + 1);
            ValidateHoleDiameterAboveZero(checker, hole->Diameter, i + 1);
            WarnOfZeroHoleDepth(checker, hole->Depth, i + 1);
            ExpectGreaterOrEqual(checker, hole->Depth, Millimetres(0.0), ZeroBoundText(depth, L"\u2265"));
            if (!IsElementOfType(object, kFaceElement)) continue;
            checker.ExpectTrue(cylinders.CanSelect(*object) || cones.CanSelect(*object), IncorrectHolesSetText());
            if (!p.hasTool) continue;
            const DoubleValue limit = ConverterFunctions::GetCenteringCylHoleDepth(object, p.lcs, p.tool);
            ExpectLessOrEqual(checker, hole->Depth, limit, BoundText(depth, L"\u2264", limit.GetValueAs(Mm())));
        }
    }
    ValidateStrategyPage(checker, *p.root.Strategy.Get(), p.hasTool, p.toolDiameter);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

// -------------------------------------------------------------- counterbore

std::unique_ptr<ParameterUsageChecker> HoleCounterboreValidator::CreateUsageChecker() {
    return std::make_unique<HoleCounterboreChecker>(*GetContext().GetMachining());
}

bool HoleCounterboreValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleCounterboreStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    {
        auto geometryPath = checker.PushParametersPath(p.root.Geometry);
        auto& holes = p.root.Geometry->Holes;
        PreparationPass pass(context, static_cast<std::size_t>(std::max(0, holes.GetCount())), 0.0, 0.25);
        for (int i = 0; i < holes.GetCount(); ++i) {
            pass.Step();
            auto holePath = checker.PushParametersPath(holes, i);
            const auto hole = holes.GetAt(i);
            SelectableObject* object = hole ? hole->Point.GetObjectInfo(p.document).object : nullptr;
            if (!object) continue;
            ValidateHoleDiameterAboveZero(checker, hole->Diameter, i + 1);
            WarnOfZeroHoleDepth(checker, hole->Depth, i + 1);
            // The counterbore is cut by the tool's body: a body wider than the
            // counterbore would cut into its wall.
            if (p.hasTool) ValidateToolFitsHoleWall(checker, hole->Diameter, p.toolDiameter, i + 1);
            ExpectGreaterOrEqual(checker, hole->Depth, Millimetres(0.0), ZeroBoundText(HoleDepthHead(i + 1), L"\u2265"));
            auto information = checker.Info();
            SelectableObject* pair = hole->PairObject.GetObjectInfo(p.document).object;
            checker.ExpectTrue(ConverterFunctions::IsCounterboreHoleValid(object, pair, p.lcs, p.tool),
                               IncorrectHolesSetText(), CString());
        }
    }
    {
        HoleCounterboreChecker usage(*context.GetMachining());
        auto& strategy = *p.root.Strategy.Get();
        p.ValidateReach(checker, usage, strategy.ExitValue.GetValue(),
                        HoleMakingConverter::CounterboreExtraDepth(*context.GetMachining()).GetValueAs(Mm()));
    }
    ValidateStrategyPage(checker, *p.root.Strategy.Get(), p.hasTool, p.toolDiameter);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

// -------------------------------------------------------------- countersink

namespace {
// The diameter of the picked countersink: a cone's wide rim or a circle
// square to Z; none without a tool or for any other pick.
std::optional<DoubleValue> PickedCountersinkDiameter(SelectableObject* object, const LCSystem& lcs, Tool* tool) {
    if (!tool) return std::nullopt;
    if (Pemlo::ConeFaceFilterWithAxisCheck(false, lcs, tool, 15).CanSelect(*object))
        return ConverterFunctions::GetPickedCircleDiameter(object, true);
    if (Pemlo::CirclePlanePathWithNormalCheckFilter(lcs).CanSelect(*object) ||
        Pemlo::CirclePlaneEdgeWithNormalCheckFilter(lcs).CanSelect(*object) ||
        Pemlo::CirclePlaneProfileWithNormalCheckFilter(lcs).CanSelect(*object))
        return ConverterFunctions::GetPickedCircleDiameter(object, false);
    return std::nullopt;
}

// A check at the warning level: its failure is told and leaves the verdict as it was.
template <class Check>
void AsWarning(BaseValidityChecker& checker, Check&& check) {
    auto warning = checker.Warning();
    check();
}

CString ValueText(const wchar_t* key, const wchar_t* text, int hole, double valueMm) {
    return FormatString(TranslatedFormat(key, text).GetString(), hole, valueMm, UnitName(Mm()).GetString());
}
CString UnitText(const wchar_t* key, const wchar_t* text, int hole) {
    return FormatString(TranslatedFormat(key, text).GetString(), hole, UnitName(Mm()).GetString());
}
}  // namespace

std::unique_ptr<ParameterUsageChecker> HoleCountersinkValidator::CreateUsageChecker() {
    return std::make_unique<HoleCountersinkChecker>(*GetContext().GetMachining());
}

bool HoleCountersinkValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    if (!context.GetMachining() || !context.GetDocument()) return false;
    HoleValidationInputs<HoleCountersinkStrategy> p(context);
    p.CheckFrameAndHoleList(checker);
    auto& strategy = *p.root.Strategy.Get();
    const std::optional<DoubleValue> workingLength = ConverterFunctions::GetToolWorkingLength(p.tool);
    const auto [largest, smallest] = CountersinkToolDiameters(p.tool);
    const Pemlo::ConeFaceFilterWithAxisCheck cone(false, p.lcs, p.tool, 3);
    const Pemlo::ConeFaceFilterWithAxisCheck spanning(false, p.lcs, p.tool, 8);
    const Pemlo::ConeFaceFilterWithAxisCheck reachable(false, p.lcs, p.tool, 32);
    const Pemlo::CirclePlanePathWithNormalCheckFilter paths(p.lcs);
    const Pemlo::CirclePlaneEdgeWithNormalCheckFilter edges(p.lcs);
    const Pemlo::CirclePlaneProfileWithNormalCheckFilter profiles(p.lcs);
    {
        auto groupPath = checker.PushParametersPath(p.root.Geometry);
        auto& holes = p.root.Geometry->Holes;
        PreparationPass pass(context, static_cast<std::size_t>(std::max(0, holes.GetCount())), 0.0, 0.25);
        for (int i = 0; i < holes.GetCount(); ++i) {
            pass.Step();
            auto holePath = checker.PushParametersPath(holes, i);
            const int n = i + 1;
            const auto hole = holes.GetAt(i);
            SelectableObject* object = hole ? hole->Point.GetObjectInfo(p.document).object : nullptr;
            if (!object) continue;
            const DoubleValue d = ConverterFunctions::GetCountersinkHoleDepth(hole->Diameter.GetValue(), p.tool);
            if (std::abs(d.GetValueAs(KVUnits::Meter.GetUnit())) >= 0.0001)
                ExpectLessOrEqual(checker, hole->Depth, d,
                                  ValueText(L"KavriCAM:MW.HoleMaking.Countersink.HoleDepthShouldBe",
                                            L"Hole %i: the depth should be \u2264 %.4f %ls", n, d.GetValueAs(Mm())));
            ExpectGreaterOrEqual(checker, hole->Depth, Millimetres(0.0),
                                 UnitText(L"KavriCAM:MW.HoleMaking.Countersink.HoleDepthGreaterEqualZero",
                                          L"Hole %i: the depth should be \u2265 0 %ls", n));
            if (const auto h = PickedCountersinkDiameter(object, p.lcs, p.tool); h && h->GetValueAs(KVUnits::Meter.GetUnit()) > 0)
                ExpectLessOrEqual(checker, hole->Diameter, *h,
                                  ValueText(L"KavriCAM:MW.HoleMaking.Countersink.HoleDiameterShouldBe",
                                            L"Hole %i: the diameter should be \u2264 %.4f %ls", n, h->GetValueAs(Mm())));
            ExpectGreater(checker, hole->Diameter, Millimetres(0.0),
                          UnitText(L"KavriCAM:MW.HoleMaking.Countersink.HoleDiameterGreaterZero",
                                   L"Hole %i: the diameter should be > 0 %ls", n));
            if (std::abs(smallest) >= 0.0001)
                AsWarning(checker, [&] {
                    ExpectGreaterOrEqual(checker, hole->Diameter, Millimetres(smallest),
                                         HoleNumberText(L"KavriCAM:MW.HoleMaking.Countersink.LargeToolDiameter",
                                                        L"Hole %i: the tool's tip is wider than the countersink", n));
                });
            const CString incorrect = IncorrectHolesSetText();
            if (dynamic_cast<Path2Dto3D*>(object)) {
                checker.ExpectTrue(paths.CanSelect(*object) != nullptr, incorrect);
            } else if (dynamic_cast<Profile2Dto3D*>(object)) {
                checker.ExpectTrue(profiles.CanSelect(*object) != nullptr, incorrect);
            } else if (IsElementOfType(object, kEdgeElement)) {
                checker.ExpectTrue(edges.CanSelect(*object) != nullptr, incorrect);
            } else if (IsElementOfType(object, kFaceElement)) {
                checker.ExpectTrue(cone.CanSelect(*object) != nullptr, incorrect);
                AsWarning(checker, [&] {
                    checker.ExpectTrue(spanning.CanSelect(*object) != nullptr,
                                       HoleNumberText(L"KavriCAM:MW.HoleMaking.Countersink.SmallToolDiameter",
                                                      L"Hole %i: the tool does not span the countersink's cone", n),
                                       CString());
                });
                AsWarning(checker, [&] {
                    checker.ExpectTrue(reachable.CanSelect(*object) != nullptr,
                                       HoleNumberText(L"KavriCAM:MW.HoleMaking.Countersink.LargeHoleDepth",
                                                      L"Hole %i: the countersink is deeper than the tool reaches", n),
                                       CString());
                });
            }
            if (workingLength && strategy.HoleDepth.GetValue() == kSpecifiedDepth)
                AsWarning(checker, [&] {
                    ExpectLessOrEqual(checker, hole->Depth.GetValue(), *workingLength,
                                      HoleNumberText(L"KavriCAM:MW.HoleMaking.Countersink.SmallToolWorkLength",
                                                     L"Hole %i: the depth is more than the tool's working length", n));
                });
            if (std::abs(largest) >= 0.0001)
                AsWarning(checker, [&] {
                    ExpectLessOrEqual(checker, hole->Diameter, Millimetres(largest),
                                      HoleNumberText(L"KavriCAM:MW.HoleMaking.Countersink.LargeHoleDiameterMsg",
                                                     L"Hole %i: the countersink is wider than the tool", n));
                });
        }
    }

    const CString none;
    if (workingLength && !strategy.TotalHoleDepth.GetValue().IsFromSource()) {
        ExpectGreater(checker, strategy.TotalHoleDepth, Millimetres(0.0), none);
        ExpectLessOrEqual(checker, strategy.TotalHoleDepth, *workingLength, none);
    }
    ExpectGreaterOrEqual(checker, strategy.PauseTime, DoubleValue(0.0, KVUnits::Second.GetUnit()), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    ExpectLessOrEqual(checker, strategy.CutTolerance, DoubleValue(1.0), none);
    p.ValidateRegimeAndMovements(checker, context);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::HoleMaking
