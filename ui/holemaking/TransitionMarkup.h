#pragma once
// The transitions page of the hole forms: how the tool moves from one hole to
// the next within an area and from one area to the next, and the distance
// from which two holes count as different areas. That distance is typed
// either as a percentage of the tool diameter or as a length; two lockable
// toggles choose which, and the other input shows the derived value.
//
// The markup knows nothing of the strategy: an expander (TGeneralFormMarkup)
// answers its getters from the strategy's parameters and the edited machining.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"
#include "kavri/forms/Controls.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI::HoleMaking {

using TransitionAccessor = AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>;

class TransitionMarkup : public IFormMarkup {
public:
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;

    struct Controls {
        kvpf::FrameControl* holeFrame = nullptr;
        kvpf::SelectControl* holeTransitionSelect = nullptr;
        kvpf::SelectControl* holeMovementSelect = nullptr;
        kvpf::FrameControl* areaFrame = nullptr;
        kvpf::SelectControl* areaTransitionSelect = nullptr;
        kvpf::SelectControl* areaMovementSelect = nullptr;
        kvpf::GridControl* distanceGrid = nullptr;
        kvpf::NumericInputControl* percentInput = nullptr;
        kvpf::NumericInputControl* valueInput = nullptr;
        // Locked: the percentage drives the distance.
        kvpf::StaticTextControl* percentToggle = nullptr;
        // Locked: the length drives the distance.
        kvpf::StaticTextControl* valueToggle = nullptr;
    };

    TransitionMarkup() = default;

    // IFormMarkup: the page needs the chain down to the transition group (two
    // entries at least); with a shorter one it stays empty.
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    // Shows a movement shape only for the Movement transitions of a strategy
    // that takes shapes (Line otherwise)
    // and keeps one of the two toggles locked.
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    void updateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) override {}

    // What the expander answers from the strategy and the machining.
    // The transition group, over fresh parameters.
    virtual TransitionAccessor getTransitionAccessor() = 0;
    // The machining tool's diameter, the reference of the percentage.
    virtual DoubleValue getToolDiameter() = 0;
    // The page is shown (or not); on showing, the derived input follows the tool.
    virtual void setActive(bool active);
    virtual int getHeaderPageIndex() { return kHeaderPage; }
    // Whether the path takes a movement's shape at all (a strategy that links
    // its holes by the transition kind alone hides both shape selects).
    virtual bool takesMovementShapes() { return true; }
    // Texts a strategy puts in place of the page's own; run once after building.
    virtual void applyStrategyTexts() {}

    bool isActive() const { return active_; }
    bool isBuilt() const { return c_.holeFrame != nullptr; }
    const Controls& controls() const { return c_; }

private:
    kvpf::SelectControl* addTransitionSelect(StrategyFormBuilder& builder, kvpf::FrameControl* frame,
                                             const IntParameterAccessor& parameter);
    kvpf::SelectControl* addMovementSelect(StrategyFormBuilder& builder, kvpf::FrameControl* frame,
                                           const IntParameterAccessor& parameter);
    void subscribeActivation(Cam::UI::BaseStrategyForm* form);
    // The tool diameter in the value input's unit.
    double toolDiameterInValueUnit();
    void onPercentToggleLockChanged();
    void onValueToggleLockChanged();
    void onPercentChanged();
    void onValueChanged();

    bool active_ = false;
    bool updating_ = false;
    Controls c_;
};

}  // namespace Kavri::Cam::MW::UI::HoleMaking
