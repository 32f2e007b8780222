#include "ui/holemaking/threadtapping/HoleThreadTappingLeadInOutExpander.h"

#include "engine/framework/MachiningReferences.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/holemaking/threadtapping/TapEntry.h"

#include <cmath>
#include <string>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

const std::wstring kTappingLeadKeys = L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingLeadInBase.";

TapEntry MachiningTapEntry(Machining* machining) { return GetTapEntry(machining ? ToolOf(*machining) : nullptr); }

bool IsZero(const DoubleValue& length) { return std::abs(length.GetValue()) < UI::kEps; }

}  // namespace

DoubleValue HoleThreadTappingLeadInOutExpander::getToolEntrancePart() {
    return MachiningTapEntry(GetContext()->GetMachining()).entrance;
}

DoubleValue HoleThreadTappingLeadInOutExpander::getToolSharpPart() {
    return MachiningTapEntry(GetContext()->GetMachining()).sharp;
}

void HoleThreadTappingLeadInOutExpander::adjustControls() {
    offerStraightLeadsOnly();
    applyToolEntry();
}

void HoleThreadTappingLeadInOutExpander::setActive(bool on) {
    // The tool may have changed while the page was hidden.
    if (on) applyToolEntry();
    LeadInOutMarkup::setActive(on);
}

void HoleThreadTappingLeadInOutExpander::applyToolEntry() {
    const LeadControls& in = getLeadIn();
    const LeadControls& out = getLeadOut();
    if (!in.entryPart || !out.entryPart) return;
    const bool entrance = !IsZero(getToolEntrancePart());
    const bool sharp = !IsZero(getToolSharpPart());
    setEntryPartBoxesVisible(entrance || sharp);
    const wchar_t* part = entrance ? (sharp ? L"EntranceWithSharpPart" : L"EntrancePart") : L"OnlySharpPart";
    for (const auto& [box, lead] : {std::pair{in.entryPart, L"LeadIn"}, std::pair{out.entryPart, L"LeadOut"}}) {
        if (!entrance && !sharp) {
            box->SetLabel(CString());
            box->SetHintText(CString());
            continue;
        }
        const std::wstring key = kTappingLeadKeys + lead + L"Use" + part;
        box->SetLabel(UI::TranslateKey(key));
        box->SetHintText(UI::TranslateKey(key + L".Hint"));
    }
}

void HoleThreadTappingLeadInOutExpander::updateHeight(bool leadIn) {
    const LeadControls& lead = leadIn ? getLeadIn() : getLeadOut();
    if (!lead.entryPart || !lead.height) return;
    auto leads = getLeadInOutAccessor();
    const bool use = leadIn ? leads.Get()->LeadInUseToolEntryPart.GetValue() : leads.Get()->LeadOutUseToolEntryPart.GetValue();
    const DoubleValue entry(getToolEntrancePart().GetValueAs(KVUnits::Meter) + getToolSharpPart().GetValueAs(KVUnits::Meter),
                            KVUnits::Meter);
    showHeightWithEntryPart(leadIn, lead.entryPart->IsVisible() && use, entry);
}

}  // namespace Kavri::Cam::MW::HoleMaking
