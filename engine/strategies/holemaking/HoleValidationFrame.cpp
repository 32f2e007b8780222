#include "engine/strategies/holemaking/HoleValidationFrame.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

#include <cmath>
#include <cstdint>

namespace Kavri::Cam::MW::HoleMaking {

CString HoleNumberText(const wchar_t* key, const wchar_t* text, int hole) {
    return FormatString(TranslatedFormat(key, text).GetString(), hole);
}

CString BoundText(const CString& head, const wchar_t* relation, double boundMm) {
    return FormatString(L"%ls %ls %.4f %ls", head.GetString(), relation, boundMm, UnitName(Mm()).GetString());
}

CString ZeroBoundText(const CString& head, const wchar_t* relation) {
    return FormatString(L"%ls %ls 0 %ls", head.GetString(), relation, UnitName(Mm()).GetString());
}

CString HoleDepthHead(int hole) {
    return HoleNumberText(L"KavriCAM:MW.HoleMaking.HoleDepthShouldBe", L"Hole %i: the depth should be", hole);
}
CString HoleDiameterHead(int hole) {
    return HoleNumberText(L"KavriCAM:MW.HoleMaking.HoleDiameterShouldBe", L"Hole %i: the diameter should be", hole);
}
CString IncorrectHolesSetText() {
    return TranslatedFormat(L"KavriCAM:MW.HoleMaking.IncorrectHolesSet",
                             L"The picked object is no hole the strategy can machine along the frame's Z axis");
}

CString NoHoleLinesText() {
    return TranslatedFormat(L"KavriCAM:MW.HoleMaking.NoHoleLines",
                             L"There are no hole lines: the hole list holds no hole; pick the holes to machine");
}

void CoincidentHoles::Add(const KVM::SSE::Vector3d& start, int hole) {
    constexpr double kCell = 1e-6;  // metres
    // Points lie within the modelled range (1000 km): the cells fit 64 bits.
    const std::array<long long, 3> cell{std::llround(start.x / kCell), std::llround(start.y / kCell),
                                        std::llround(start.z / kCell)};
    const auto [at, added] = first_.try_emplace(cell, hole);
    if (added) return;
    if (repeats_++ == 0) {
        firstRepeat_ = hole;
        repeated_ = at->second;
    }
}

std::size_t CoincidentHoles::CellHash::operator()(const std::array<long long, 3>& c) const {
    auto bits = [](long long v) { return static_cast<std::uint64_t>(v); };
    return static_cast<std::size_t>(bits(c[0]) * 73856093u ^ bits(c[1]) * 19349663u ^ bits(c[2]) * 83492791u);
}

void CoincidentHoles::Warn(BaseValidityChecker& checker) const {
    if (repeats_ == 0) return;
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.CoincidentHoles",
                                                            L"Hole %i starts where hole %i does (%i holes in all "
                                                            L"start where an earlier hole does): each is machined "
                                                            L"again there")
                                               .GetString(),
                                           firstRepeat_, repeated_, repeats_));
}

void ValidateHoleDiameterAboveZero(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, int hole) {
    ExpectGreater(checker, diameter, Millimetres(0.0), ZeroBoundText(HoleDiameterHead(hole), L">"));
}

bool IsZeroHoleDepth(const DoubleParameterAccessor& depth) {
    return std::abs(depth.GetValueAs(KVUnits::Millimeter.GetUnit())) < 1e-5;
}

CString EveryHoleLeftOutText() {
    return TranslatedFormat(L"KavriCAM:MW.HoleMaking.EveryHoleLeftOut",
                            L"There are no hole lines: every hole's depth is 0, so every hole is left out; give the "
                            L"holes their depth");
}

void WarnOfZeroHoleDepth(BaseValidityChecker& checker, const DoubleParameterAccessor& depth, int hole) {
    if (!IsZeroHoleDepth(depth)) return;
    auto warning = checker.Warning();
    checker.ExpectTrue(false, HoleNumberText(L"KavriCAM:MW.HoleMaking.ZeroHoleDepth",
                                             L"Hole %i: the depth is 0, so the hole is left out", hole));
}

bool WiderBeyondMargin(double widerMm, double narrowerMm) {
    // The same margin the hole lines use when they leave a narrow hole out.
    constexpr double kMarginMm = 1e-5;
    return narrowerMm > kMarginMm && widerMm - narrowerMm > kMarginMm;
}

void RefuseHoleDiameters(BaseValidityChecker& checker, const wchar_t* key, const wchar_t* text, int hole,
                         double firstMm, double secondMm) {
    const CString mm = UnitName(Mm());
    checker.ExpectTrue(false, FormatString(TranslatedFormat(key, text).GetString(), hole, firstMm, mm.GetString(),
                                           secondMm, mm.GetString()));
}

void ValidateToolFitsHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, double toolDiameter,
                          int hole) {
    const double d = diameter.GetValueAs(Mm());
    if (!WiderBeyondMargin(toolDiameter, d)) return;
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.ToolWiderThanHole",
                        L"Hole %i: the tool's diameter %.4f %ls is larger than the hole's diameter %.4f %ls, "
                        L"so the hole would be left out; use a tool no wider than the hole",
                        hole, toolDiameter, d);
}

void ValidateToolFitsHoleWall(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter,
                              double toolDiameter, int hole) {
    const double d = diameter.GetValueAs(Mm());
    if (!WiderBeyondMargin(toolDiameter, d)) return;
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.ToolCutsHoleWall",
                        L"Hole %i: the tool's diameter %.4f %ls is larger than the hole's diameter %.4f %ls, "
                        L"so it would cut the hole's wall; use a tool no wider than the hole",
                        hole, toolDiameter, d);
}

namespace {

// The cutting length, or the working length where that is shorter; none
// when neither is above zero.
std::optional<ToolReach> ShorterLength(double cuttingMm, double workingMm) {
    if (workingMm > 0.0 && !(cuttingMm > 0.0 && cuttingMm <= workingMm)) return ToolReach{workingMm, true};
    if (cuttingMm > 0.0) return ToolReach{cuttingMm, false};
    return std::nullopt;
}

std::optional<ToolReach> WorkingLength(double workingMm) {
    if (workingMm > 0.0) return ToolReach{workingMm, true};
    return std::nullopt;
}

}  // namespace

double TapCoreDiameterMm(const Tools2::TapAxialToolParametersAccessor& tap) {
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    const double core = tap.CoreDiameter.GetValueAs(mm);
    if (core > 0.0) return core;
    return tap.Diameter.GetValueAs(mm) - 2.0 * tap.Pitch.GetValueAs(mm) * tap.ThreadFactor.GetValue().GetValue();
}

std::optional<ToolReach> HoleToolReach(Tool* tool) {
    using namespace Tools2;
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool))
        return ShorterLength(drill->CuttingLength.GetValueAs(mm), drill->WorkingLength.GetValueAs(mm));
    if (const auto mill = ToolAccessorOf<CylinderMillParametersAccessor>(tool))
        return ShorterLength(mill->CuttingLength.GetValueAs(mm), mill->WorkingLength.GetValueAs(mm));
    if (const auto reamer = ToolAccessorOf<ReamerAxialToolParametersAccessor>(tool))
        return ShorterLength(reamer->CuttingLength.GetValueAs(mm), reamer->WorkingLength.GetValueAs(mm));
    if (const auto counterbore = ToolAccessorOf<CounterboreAxialToolParametersAccessor>(tool))
        return WorkingLength(counterbore->WorkingLength.GetValueAs(mm));
    if (const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool)) {
        const double shank = tap->ShankDiameter.GetValueAs(mm);
        const double core = TapCoreDiameterMm(*tap);
        if (shank > 0.0 && shank < core) return WorkingLength(tap->Length.GetValueAs(mm));
        return ShorterLength(tap->CuttingLength.GetValueAs(mm), tap->Length.GetValueAs(mm));
    }
    return std::nullopt;
}

CString HoleDepthIsHead(int hole) {
    return HoleNumberText(L"KavriCAM:MW.HoleMaking.HoleDepthIs", L"Hole %i: the depth", hole);
}

void ValidateToolReachesDepth(BaseValidityChecker& checker, const CString& depthHead, double depthMm, double belowMm,
                              const ToolReach& reach) {
    constexpr double kMarginMm = 1e-5;
    if (!(depthMm + belowMm - reach.length > kMarginMm)) return;
    const CString mm = UnitName(Mm());
    const CString limit = reach.working
                              ? TranslatedFormat(L"KavriCAM:MW.HoleMaking.ToolWorkingLength", L"working length")
                              : TranslatedFormat(L"KavriCAM:MW.HoleMaking.ToolCuttingLength", L"cutting length");
    const CString advice = TranslatedFormat(L"KavriCAM:MW.HoleMaking.UseToolThatReaches",
                                            L"use a tool that reaches that deep or a smaller depth");
    if (belowMm > kMarginMm) {
        checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.DepthAndExitBeyondTool",
                                                                L"%ls %.4f %ls and the %.4f %ls the tool's tip runs "
                                                                L"on below it are more than the tool's %ls %.4f %ls; %ls")
                                                   .GetString(),
                                               depthHead.GetString(), depthMm, mm.GetString(), belowMm, mm.GetString(),
                                               limit.GetString(), reach.length, mm.GetString(), advice.GetString()));
        return;
    }
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.DepthBeyondTool",
                                                            L"%ls %.4f %ls is more than the tool's %ls %.4f %ls; %ls")
                                               .GetString(),
                                           depthHead.GetString(), depthMm, mm.GetString(), limit.GetString(),
                                           reach.length, mm.GetString(), advice.GetString()));
}

void ValidateToleranceAgainstTool(BaseValidityChecker& checker, const DoubleParameterAccessor& tolerance,
                                  double toolDiameter) {
    const double limit = toolDiameter / 20.0;
    ExpectLessOrEqual(checker, tolerance, DoubleValue(limit),
                      FormatString(L"%ls \u2264 %.4f %ls (0.1 * %ls)",
                                   tolerance.GetParameterDescriptor()->GetName().GetString(), limit,
                                   UnitName(Mm()).GetString(), TranslateKey(L"KavriCAM:Tools.Radius").GetString()));
}

void ValidateLeadHeights(BaseValidityChecker& checker, AuxiliaryLeadInOutParametersAccessor& leads, DoubleValue& highest) {
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    const CString mm = UnitName(Mm());
    if (leads.LeadInUse.GetValue()) {
        ExpectGreaterOrEqual(checker, leads.LeadInHeight, zero, MakeLeadInMessage(leads.LeadInHeight, L"\u2265", 0.0, mm));
        if (highest.IsValueLess(leads.LeadInHeight.GetValue())) highest = leads.LeadInHeight.GetValue();
    }
    if (leads.LeadOutUse.GetValue()) {
        ExpectGreaterOrEqual(checker, leads.LeadOutHeight, zero,
                             MakeLeadOutMessage(leads.LeadOutHeight, L"\u2265", 0.0, mm));
        if (highest.IsValueLess(leads.LeadOutHeight.GetValue())) highest = leads.LeadOutHeight.GetValue();
    }
}

}  // namespace Kavri::Cam::MW::HoleMaking
