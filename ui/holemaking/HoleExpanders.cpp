#include "ui/holemaking/HoleExpanders.h"

#include "engine/framework/MachiningReferences.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {

// The tool's length as a length (metres when the tool is not of that kind).
template <class KindAccessor, class Member>
DoubleValue ToolLength(Machining* machining, Member KindAccessor::*member) {
    if (!machining) return DoubleValue(0.0, KVUnits::Meter);
    if (auto tool = ToolAccessorOf<KindAccessor>(ToolOf(*machining))) return ((*tool).*member).GetValue();
    return DoubleValue(0.0, KVUnits::Meter);
}

}  // namespace

// ----------------------------------------------------------------- counterbore

DoubleValue HoleCounterboreLeadInOutExpander::GetToolEntryPartLength() {
    return ToolLength(GetContext()->GetMachining(), &Tools2::CounterboreAxialToolParametersAccessor::PilotLength);
}

bool HoleCounterboreLeadInOutExpander::hasTool() const {
    Machining* machining = GetContext()->GetMachining();
    return machining && ToolOf(*machining);
}

// --------------------------------------------------------------------- reaming

DoubleValue HoleReamingLeadInOutExpander::GetToolEntryPartLength() {
    return ToolLength(GetContext()->GetMachining(), &Tools2::ReamerAxialToolParametersAccessor::EntryLength);
}

void HoleReamingLeadInOutExpander::adjustControls() {
    offerStraightLeadsOnly();
    setEntryPartTexts(L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingLeadInBase.LeadInUseEntrancePart",
                      L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingLeadInBase.LeadOutUseEntrancePart");
}

void HoleReamingLeadInOutExpander::updateHeight(bool leadIn) {
    const LeadControls& lead = leadIn ? getLeadIn() : getLeadOut();
    if (!lead.entryPart) return;
    auto leads = getLeadInOutAccessor();
    const bool use = leadIn ? leads.Get()->LeadInUseToolEntryPart.GetValue() : leads.Get()->LeadOutUseToolEntryPart.GetValue();
    showHeightWithEntryPart(leadIn, lead.entryPart->IsVisible() && use, GetToolEntryPartLength());
}

void HoleReamingLeadInOutExpander::setActive(bool on) {
    if (on) {
        const double entry = GetToolEntryPartLength().GetValue();
        setEntryPartBoxesVisible(!(entry > -1e-8 && entry < 1e-8));
    }
    LeadInOutMarkup::setActive(on);
}

// -------------------------------------------------------------- thread milling

bool HoleThreadMillingLeadInOutExpander::isTangentExtensionVisible() {
    constexpr int kExternal = 1;
    return this->GetParametersAccessor().Geometry.Get()->ThreadMillingStrategy.GetValue() == kExternal;
}

bool HoleThreadMillingLeadInOutExpander::isPathStartFromHoleEnd() const {
    Machining* machining = GetContext()->GetMachining();
    return machining && HoleThreadMillingStrategy::IsPathStartFromHoleEnd(*machining);
}

void HoleThreadMillingTransitionExpander::applyStrategyTexts() {
    const Controls& c = controls();
    if (!c.holeFrame) return;
    const std::wstring key = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.HoleThreadMillingTransitionExpander.";
    c.holeFrame->SetHeaderText(UI::TranslateKey(key + L"HoleFrame"));
    c.holeFrame->SetHintText(UI::TranslateKey(key + L"HoleFrame.Hint"));
    if (c.holeTransitionSelect) c.holeTransitionSelect->SetHintText(UI::TranslateKey(key + L"HoleTransitionTypeSelect.Hint"));
    if (c.holeMovementSelect) c.holeMovementSelect->SetHintText(UI::TranslateKey(key + L"HoleMovementTypeSelect.Hint"));
}

}  // namespace Kavri::Cam::MW::HoleMaking
