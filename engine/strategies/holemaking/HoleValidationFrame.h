#pragma once
// What the validators of the drilled holes share: the texts of their
// messages and the checks of the auxiliary movements (the approach and
// retract heights above the first and the last hole, the lead heights, the
// movement level's gaps and its height above the highest hole).

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/PreparationProgress.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/parameters/TranslateKey.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace Kavri::Cam::MW::HoleMaking {

// The message of one hole: the format filled with the 1-based hole number.
CString HoleNumberText(const wchar_t* key, const wchar_t* text, int hole);
// "<head> <relation> <bound with four decimals> mm".
CString BoundText(const CString& head, const wchar_t* relation, double boundMm);
// "<head> <relation> 0 mm": a bound of zero reads as the plain number.
CString ZeroBoundText(const CString& head, const wchar_t* relation);
// The heads of the per-hole limits, for the 1-based hole number.
CString HoleDepthHead(int hole);
CString HoleDiameterHead(int hole);
// The pick is no hole the strategy can machine.
CString IncorrectHolesSetText();
// The hole list holds no hole the calculation could make a hole line of.
CString NoHoleLinesText();

// Holes whose start points coincide (within a micrometre), gathered by their
// 1-based numbers: each is machined again where an earlier one was.
class CoincidentHoles {
public:
    void Add(const KVM::SSE::Vector3d& start, int hole);
    // One warning naming the first repeated hole, the hole it repeats and
    // how many holes repeat one before them; nothing when none does.
    void Warn(BaseValidityChecker& checker) const;

private:
    struct CellHash {
        std::size_t operator()(const std::array<long long, 3>& c) const;
    };
    std::unordered_map<std::array<long long, 3>, int, CellHash> first_;
    int repeats_ = 0;
    int firstRepeat_ = 0, repeated_ = 0;
};

// A hole's diameter of 0 or below is an error naming the hole: a hole of no
// width is no hole to machine.
void ValidateHoleDiameterAboveZero(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, int hole);
// A depth of 0 (below the hole lines' margin) leaves the hole out.
bool IsZeroHoleDepth(const DoubleParameterAccessor& depth);
// The refusal of a hole list whose every hole is left out so.
CString EveryHoleLeftOutText();
// A depth of 0, which leaves the hole out, is a warning naming the hole.
void WarnOfZeroHoleDepth(BaseValidityChecker& checker, const DoubleParameterAccessor& depth, int hole);

// `widerMm` exceeds `narrowerMm` by more than the margin the hole lines keep,
// `narrowerMm` being set (above that margin).
bool WiderBeyondMargin(double widerMm, double narrowerMm);
// A refusal naming the 1-based hole and two diameters (mm): `text` is
// "Hole %i: ... %.4f %ls ... %.4f %ls ...".
void RefuseHoleDiameters(BaseValidityChecker& checker, const wchar_t* key, const wchar_t* text, int hole,
                         double firstMm, double secondMm);

// A hole narrower than the tool is left out of the hole lines: an error
// naming the hole and both diameters (mm). Holes without a diameter pass.
void ValidateToolFitsHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, double toolDiameter,
                          int hole);

// The same for a tool whose cycle runs into the hole whatever its width (a
// counterbore): the text says it would cut the hole's wall.
void ValidateToolFitsHoleWall(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter,
                              double toolDiameter, int hole);

// The narrowest hole a tap enters, mm: its core diameter, or where that is
// not set its thread diameter less twice its thread depth (pitch times
// thread factor).
double TapCoreDiameterMm(const Tools2::TapAxialToolParametersAccessor& tap);

// How far a tool goes into a hole, mm: its cutting length, or its working
// length where that is shorter; a tap whose shank is narrower than its core
// follows its thread in up to its working length, a counterbore's body up to
// its working length. None for any other tool or a tool without lengths.
struct ToolReach {
    double length = 0.0;
    bool working = false;  // the limit is the working length
};
std::optional<ToolReach> HoleToolReach(Tool* tool);

// The tool's tip goes `depthMm` below the hole's top and `belowMm` further
// (the exit, a pilot running ahead): beyond the tool's reach is an error that
// names the depth (`depthHead`, "Hole 2: the depth"), both lengths and the
// limit.
void ValidateToolReachesDepth(BaseValidityChecker& checker, const CString& depthHead, double depthMm, double belowMm,
                              const ToolReach& reach);
// "Hole <n>: the depth".
CString HoleDepthIsHead(int hole);

// The depth every hole takes when the strategy's common depth is in use, mm.
template <class StrategyGroup, class Usage>
std::optional<double> CommonHoleDepthMm(StrategyGroup& strategy, Usage& usage) {
    if constexpr (requires { strategy.TotalHoleDepth; })
        if (usage.Check(strategy.TotalHoleDepth)) return strategy.TotalHoleDepth.GetValueAs(KVUnits::Millimeter.GetUnit());
    return std::nullopt;
}

// How far the cycle runs on through a hole's bottom, mm: the exit value when
// the hole bottom is the exit and the value is in use.
template <class StrategyGroup, class Usage>
double ExitBelowDepthMm(StrategyGroup& strategy, Usage& usage, const DoubleValue& exit) {
    constexpr int kExit = 1;
    if constexpr (requires { strategy.HoleBottom; })
        if (usage.Check(strategy.HoleBottom) && strategy.HoleBottom.GetValue() == kExit && usage.Check(strategy.ExitValue))
            return std::max(0.0, exit.GetValueAs(KVUnits::Millimeter.GetUnit()));
    return 0.0;
}

// The cut tolerance at most a tenth of the tool's radius (diameter in mm).
void ValidateToleranceAgainstTool(BaseValidityChecker& checker, const DoubleParameterAccessor& tolerance,
                                  double toolDiameter);

// The higher of the height a movement level keeps above a hole and, for a
// clearance area over an inclined plane, the hole's own start; none when the
// check does not apply (no height for the kind, or a position not in use).
template <class Holes>
std::optional<DoubleValue> RequiredLevelAbove(int kind, Holes& holes, int index, bool positionInUse,
                                              AuxiliaryMovementLevelParametersAccessor& level, CKvw32Doc& document,
                                              const MCS* mcs, SafetyZone* zone, bool inclinedPlane) {
    constexpr int kClearanceArea = 5;
    std::optional<DoubleValue> height = GetMovementLevelZ(kind, holes, index, level, document, mcs, zone);
    if (!height) return std::nullopt;
    if (kind == kClearanceArea && inclinedPlane) {
        const auto point = GetHolePoint(holes, index, document, ConverterFunctions::GetLcs(mcs));
        if (!point) return std::nullopt;
        const DoubleValue z(point->z, KVUnits::Meter.GetUnit());
        if (!height->IsValueGreater(z)) height = z;
        return height;
    }
    if (!positionInUse) return std::nullopt;
    return height;
}

// The approach height above the first hole and the retract height above the
// last, by the kinds of the first entry and the last exit.
template <class Holes>
void ValidateApproachRetractHeights(BaseValidityChecker& checker, AuxiliaryApproachRetractParametersAccessor& approach,
                                    AuxiliaryMovementLevelParametersAccessor& level, Holes& holes,
                                    CKvw32Doc& document, const MCS* mcs, SafetyZone* zone) {
    constexpr int kAsEntry = 0;
    const bool inclined = HoleMakingConverter::GetNotZNormal(&level, document, mcs, zone).has_value();
    const int first = approach.FirstEntry.GetValue();
    if (const auto z = RequiredLevelAbove(first, holes, 0, approach.StartPosUse.GetValue(), level, document, mcs, zone,
                                          inclined))
        ExpectGreaterOrEqual(checker, approach.StartPosZ, *z,
                             BoundText(TranslatedFormat(L"KavriCAM:MW.HoleMaking.ApproachZShouldBe",
                                                         L"The approach Z should be"),
                                       L"\u2265", z->GetValueAs(KVUnits::Millimeter.GetUnit())));
    const int last = approach.LastExit.GetValue();
    if (const auto z = RequiredLevelAbove(last == kAsEntry ? first : last, holes, -1, approach.EndPosUse.GetValue(), level,
                                          document, mcs, zone, inclined))
        ExpectGreaterOrEqual(checker, approach.EndPosZ, *z,
                             BoundText(TranslatedFormat(L"KavriCAM:MW.HoleMaking.RetractZShouldBe",
                                                         L"The retract Z should be"),
                                       L"\u2265", z->GetValueAs(KVUnits::Millimeter.GetUnit())));
}

// The gaps above the higher lead, and, when a movement runs at the clearance
// (area or plane), the level's height above the highest hole plus the rapid gap.
template <class Holes>
void ValidateLevelAboveHoles(BaseValidityChecker& checker, AuxiliaryApproachRetractParametersAccessor& approach,
                             AuxiliaryTransitionParametersAccessor& transition,
                             AuxiliaryMovementLevelParametersAccessor& level, const DoubleValue& highestLead,
                             Holes& holes, CKvw32Doc& document, const MCS* mcs) {
    constexpr int kClearancePlane = 4, kClearanceArea = 5;
    ExpectGreater(checker, level.SafetyMovementGap, highestLead, CString());
    ExpectGreater(checker, level.RapidMovementGap, highestLead, CString());
    if (const auto top = GetHolesExtent(mcs, holes, document)) {
        bool atClearance = false;
        for (int kind : {approach.FirstEntry.GetValue(), approach.LastExit.GetValue(),
                         transition.AreaTransitionType.GetValue(), transition.HoleTransitionType.GetValue()})
            atClearance = atClearance || kind == kClearanceArea || kind == kClearancePlane;
        if (atClearance) ExpectGreaterOrEqual(checker, level.Z, *top + level.RapidMovementGap.GetValue(), CString());
    }
}

// The lead-in and lead-out height checks; the higher height in use joins `highest`.
void ValidateLeadHeights(BaseValidityChecker& checker, AuxiliaryLeadInOutParametersAccessor& leads,
                         DoubleValue& highest);

// The approach and retract heights, the leads, the gaps and the clearance
// height above the holes, over an auxiliary group with EntryAndExit,
// Transition, LeadInOut and MovementLevel.
template <class Auxiliary, class Holes>
void ValidateHoleAuxiliaryMovements(BaseValidityChecker& checker, Auxiliary& auxiliary, Holes& holes,
                                    CKvw32Doc& document, const MCS* mcs, SafetyZone* zone) {
    auto& approach = *auxiliary.EntryAndExit->ApproachRetract.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    ValidateApproachRetractHeights(checker, approach, level, holes, document, mcs, zone);
    DoubleValue highest(0.0, KVUnits::Meter.GetUnit());
    ValidateLeadHeights(checker, *auxiliary.LeadInOut.Get(), highest);
    ValidateLevelAboveHoles(checker, approach, *auxiliary.Transition.Get(), level, highest, holes, document, mcs);
}

// What every drilled-hole validator reads before its checks.
template <class Strategy>
struct HoleValidationInputs {
    const ToolPathTaskContext& context;
    Machining& machining;
    CKvw32Doc& document;
    decltype(Strategy::GetParameters(std::declval<Machining&>())) root;
    DirectGeometryAccessor geometries;
    const MCS* mcs;
    const LCSystem& lcs;
    Tool* tool;
    bool hasTool = false;
    double toolDiameter = 0.0;  // mm

    // The context's machining and document are both set.
    explicit HoleValidationInputs(const ToolPathTaskContext& c)
        : context(c),
          machining(*c.GetMachining()),
          document(*c.GetDocument()),
          root(Strategy::GetParameters(machining)),
          geometries(&machining.GetGeometrySet()),
          mcs(geometries.GetMCS(true)),
          lcs(ConverterFunctions::GetLcs(mcs)),
          tool(ToolOf(machining)) {
        toolDiameter =
            ConverterFunctions::GetMillingToolDiameter(&machining, hasTool).GetValueAs(KVUnits::Millimeter.GetUnit());
    }

    // Hole positions in a frame that cannot be inverted would be made up; a
    // list with no hole (or none whose pick still names an object) gives the
    // calculation no hole line, which it refuses: so does the check, as it
    // does when every hole's depth of 0 leaves it out. Holes that start at
    // one point are told once, in a warning.
    void CheckFrameAndHoleList(BaseValidityChecker& checker) {
        if (mcs) checker.ExpectTrue(MapFromGlobal(lcs).has_value(), CString(SingularSystemMessage()));
        auto& holes = HoleStrategyTraits<Strategy>::Holes(*root.Geometry.Get());
        CoincidentHoles coincident;
        bool any = false, anyDeep = false;
        for (int i = 0; i < holes.GetCount(); ++i) {
            const auto hole = holes.GetAt(i);
            SelectableObject* object = hole ? hole->Point.GetObjectInfo(document).object : nullptr;
            if (!object) continue;
            any = true;
            if (!IsZeroHoleDepth(hole->Depth)) anyDeep = true;
            if (const auto start = HoleStartIn(object, lcs)) coincident.Add(*start, i + 1);
        }
        HoleCutterChecker<Strategy> usage(machining);
        const bool commonDepth = CommonHoleDepthMm(*root.Strategy.Get(), usage).has_value();
        auto path = checker.WithParametersPath({&root.Geometry, &holes});
        if (!any) checker.ExpectTrue(false, NoHoleLinesText());
        else if (!anyDeep && !commonDepth) checker.ExpectTrue(false, EveryHoleLeftOutText());
        coincident.Warn(checker);
    }

    // Every hole's depth, or the common depth once when it is in use, with
    // what the tool runs on below it (`pilotMm` ahead of the cutting face,
    // the exit through the bottom), against the tool's reach.
    void ValidateReach(BaseValidityChecker& checker, ParameterUsageChecker& usage, const DoubleValue& exit,
                       double pilotMm) {
        const std::optional<ToolReach> reach = HoleToolReach(tool);
        if (!reach) return;
        auto& strategy = *root.Strategy.Get();
        const double below = pilotMm + ExitBelowDepthMm(strategy, usage, exit);
        if (const std::optional<double> common = CommonHoleDepthMm(strategy, usage)) {
            auto strategyPath = checker.PushParametersPath(root.Strategy);
            ValidateToolReachesDepth(checker, NameOf(strategy.TotalHoleDepth), *common, below, *reach);
            return;
        }
        auto geometryPath = checker.PushParametersPath(root.Geometry);
        auto& holes = HoleStrategyTraits<Strategy>::Holes(*root.Geometry.Get());
        PreparationPass pass(context, static_cast<std::size_t>(std::max(0, holes.GetCount())), 0.25, 0.5);
        for (int i = 0; i < holes.GetCount(); ++i) {
            pass.Step();
            auto holePath = checker.PushParametersPath(holes, i);
            const auto hole = holes.GetAt(i);
            if (!hole || !hole->Point.GetObjectInfo(document).object) continue;
            ValidateToolReachesDepth(checker, HoleDepthIsHead(i + 1),
                                     hole->Depth.GetValueAs(KVUnits::Millimeter.GetUnit()), below, *reach);
        }
    }

    // The regime, then the auxiliary movements.
    void ValidateRegimeAndMovements(BaseValidityChecker& checker, const ToolPathTaskContext& context) {
        HoleMachiningRegimesChecker<Strategy>::Validate(checker, context);
        auto& holes = HoleStrategyTraits<Strategy>::Holes(*root.Geometry.Get());
        ValidateHoleAuxiliaryMovements(checker, *root.AuxiliaryTransformation.Get(), holes, document, mcs,
                                       geometries.GetSafetyZone(true));
    }
};

}  // namespace Kavri::Cam::MW::HoleMaking
