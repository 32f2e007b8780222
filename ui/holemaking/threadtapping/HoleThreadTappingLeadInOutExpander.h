#pragma once
// The lead-in and lead-out page of the thread-tapping form: straight leads
// whose height may count the tap's entry. The two entry boxes are offered
// only for a tap with an entrance or a sharp part, titled after which of the
// two it has; while a box is set, its lead's height shows the total with the
// tap's share beside the user's value.

#include "ui/holemaking/HoleExpanders.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadTappingLeadInOutExpander final : public HoleLeadInOutExpanderT<HoleThreadTappingStrategy> {
public:
    using HoleLeadInOutExpanderT::HoleLeadInOutExpanderT;

    void adjustControls() override;
    void updateLeadInHeight() override { updateHeight(true); }
    void updateLeadOutHeight() override { updateHeight(false); }
    void setActive(bool on) override;

    // The tap's entrance and sharp parts; 0 m without a tap.
    virtual DoubleValue getToolEntrancePart();
    virtual DoubleValue getToolSharpPart();

private:
    // The entry boxes shown and titled after the tap's parts.
    void applyToolEntry();
    void updateHeight(bool leadIn);
};

}  // namespace Kavri::Cam::MW::HoleMaking
