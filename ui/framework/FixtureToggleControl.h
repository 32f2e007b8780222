#pragma once
// The use-fixture check box of the geometry pages: usable only while the
// machining has a tool and its geometry set has a fixture; otherwise it is
// disabled, keeping its state, and its hint names what is missing. A change
// of the box asks the form for a model update.

#include "kavri/forms/StrategyFormBuilder.h"

namespace Kavri::Cam::MW {

namespace UI {
class IStrategyFormTab;
}

class FixtureToggleControlBase {
public:
    FixtureToggleControlBase(const BoolParameterAccessor& useFixture, Cam::UI::StrategyFormBuilder& builder,
                             Cam::UI::IStrategyFormContext* context, UI::IStrategyFormTab* tab);

    // Shows or hides the box; a shown box is enabled or explained anew.
    void Update(bool visible);

    kvpf::ToggleControl* GetCheckBox() const { return checkBox_; }

private:
    Cam::UI::IStrategyFormContext* context_;
    kvpf::ToggleControl* checkBox_ = nullptr;
    CString hint_;
};

// The box on the form of strategy S; it behaves the same for every S.
template <class S>
class FixtureToggleControl : public FixtureToggleControlBase {
public:
    using FixtureToggleControlBase::FixtureToggleControlBase;
};

}  // namespace Kavri::Cam::MW
