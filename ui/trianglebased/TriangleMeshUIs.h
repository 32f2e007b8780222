#pragma once
// The forms of the triangle-mesh machinings, rough and constant cusp: the
// geometry, strategy, auxiliary-transformation (start and end, approach,
// transitions, lead-in and lead-out on a tab control, the movement levels in
// an expander) and cutting-regimes pages, as header pages 0 to 3. The
// markups of the auxiliary page report page 2 as theirs, and the rough
// strategy page refreshes the form when page 1 opens.

#include "kavri/host/Modules.h"

#include <memory>

namespace Kavri::Cam::MW::TriangleBased {

class RoughUI : public Cam::UI::IStrategyUI {
public:
    // A complete new form on every call; the UI keeps nothing of it.
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class ConstantCuspUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

// The one UI object of each strategy in the library.
Cam::UI::IStrategyUI* GetRoughUI();
Cam::UI::IStrategyUI* GetConstantCuspUI();

}  // namespace Kavri::Cam::MW::TriangleBased
