#pragma once
// The form of a plunge machining: geometry, strategy, the auxiliary
// transformation (start and end, approach, transitions, lead-in and lead-out
// on a tab control, the movement levels in an expander) and the cutting
// regimes, as header pages 0 to 3 in that order. The pages rely on these
// numbers: the strategy page refreshes the form when page 1 opens.

#include "kavri/host/Modules.h"

#include <memory>

namespace Kavri::Cam::MW::Plunge {

class PlungeUI : public Cam::UI::IStrategyUI {
public:
    // A complete new form on every call; the UI keeps nothing of it.
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

// The one plunge UI of the library.
Cam::UI::IStrategyUI* GetPlungeUI();

}  // namespace Kavri::Cam::MW::Plunge
