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
    ExpectGreater(checker, diameter, Millimetres(0.0), BoundText(HoleDiameterHead(hole), L">", 0.0));
}

void WarnOfZeroHoleDepth(BaseValidityChecker& checker, const DoubleParameterAccessor& depth, int hole) {
    if (std::abs(depth.GetValueAs(KVUnits::Millimeter.GetUnit())) >= 1e-5) return;
    auto warning = checker.Warning();
    checker.ExpectTrue(false, HoleNumberText(L"KavriCAM:MW.HoleMaking.ZeroHoleDepth",
                                             L"Hole %i: the depth is 0, so the hole is left out", hole));
}

void ValidateToleranceAgainstTool(BaseValidityChecker& checker, const DoubleParameterAccessor& tolerance,
                                  double toolDiameter) {
    ExpectLessOrEqual(checker, tolerance, DoubleValue(toolDiameter / 20.0),
                      FormatString(L"%ls < 0.1 * %ls", tolerance.GetParameterDescriptor()->GetName().GetString(),
                                   TranslateKey(L"KavriCAM:Tools.Radius").GetString()));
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
