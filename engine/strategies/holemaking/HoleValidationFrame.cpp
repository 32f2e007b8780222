#include "engine/strategies/holemaking/HoleValidationFrame.h"

#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "engine/task/TranslateKey.h"
#include "kavri/host/Text.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {

CString HoleNumberText(const wchar_t* key, const wchar_t* text, int hole) {
    return FormatString(TranslatedFormat(key, text).GetString(), hole);
}

CString MillimetreText() { return CString(KVUnits::Millimeter.GetUnit()->GetSymbol().c_str()); }

CString BoundText(const CString& head, const wchar_t* relation, double boundMm) {
    return FormatString(L"%ls %ls %.4f %ls", head.GetString(), relation, boundMm, MillimetreText().GetString());
}

CString ZeroBoundText(const CString& head, const wchar_t* relation) {
    return FormatString(L"%ls %ls 0 %ls", head.GetString(), relation, MillimetreText().GetString());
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

void ValidateHoleDiameterAboveZero(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, int hole) {
    ExpectGreater(checker, diameter, Millimetres(0.0), ZeroBoundText(HoleDiameterHead(hole), L">"));
}

void WarnOfZeroHoleDepth(BaseValidityChecker& checker, const DoubleParameterAccessor& depth, int hole) {
    if (std::abs(depth.GetValueAs(KVUnits::Millimeter.GetUnit())) >= 1e-5) return;
    auto warning = checker.Warning();
    checker.ExpectTrue(false, HoleNumberText(L"KavriCAM:MW.HoleMaking.ZeroHoleDepth",
                                             L"Hole %i: the depth is 0, so the hole is left out", hole));
}

void ValidateToolFitsHole(BaseValidityChecker& checker, const DoubleParameterAccessor& diameter, double toolDiameter,
                          int hole) {
    // The same margin the hole lines use when they leave a narrow hole out.
    constexpr double kMarginMm = 1e-5;
    const double d = diameter.GetValueAs(KVUnits::Millimeter.GetUnit());
    if (!(d > kMarginMm) || !(toolDiameter - d > kMarginMm)) return;
    const CString mm = MillimetreText();
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.ToolWiderThanHole",
                                                            L"Hole %i: the tool's diameter %.4f %ls is larger than the "
                                                            L"hole's diameter %.4f %ls, so the hole would be left out; "
                                                            L"use a tool no wider than the hole")
                                               .GetString(),
                                           hole, toolDiameter, mm.GetString(), d, mm.GetString()));
}

void ValidateToleranceAgainstTool(BaseValidityChecker& checker, const DoubleParameterAccessor& tolerance,
                                  double toolDiameter) {
    const double limit = toolDiameter / 20.0;
    ExpectLessOrEqual(checker, tolerance, DoubleValue(limit),
                      FormatString(L"%ls \u2264 %.4f %ls (0.1 * %ls)",
                                   tolerance.GetParameterDescriptor()->GetName().GetString(), limit,
                                   MillimetreText().GetString(), TranslateKey(L"KavriCAM:Tools.Radius").GetString()));
}

void ValidateLeadHeights(BaseValidityChecker& checker, AuxiliaryLeadInOutParametersAccessor& leads, DoubleValue& highest) {
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    const CString mm = MillimetreText();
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
