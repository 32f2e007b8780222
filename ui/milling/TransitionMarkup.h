#pragma once
// The transitions page of a milling form: how the tool gets from one cut to
// the next inside a group of passes, between groups, between layers and
// between machining areas, and from which gap a move counts as a transition
// between groups. Four gap thresholds are typed either as a percentage of the
// tool diameter or as a length; a pair of lockable toggles chooses which.
//
// The page is strategy-neutral: an expander (TGeneralFormMarkup) answers the
// pure getters from its strategy's parameters and the edited machining; all
// visibility and item rules depend on those answers only.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "ui/framework/StrategyForm.h"

#include <array>
#include <optional>

namespace Kavri::Cam::MW::UI::Milling {

using TransitionAccessor = AggregateParameterAccessorT<MW::Milling::AuxiliaryTransitionParametersAccessor>;

class TransitionMarkup : public IFormMarkup {
public:
    // What getStrategyKind answers.
    enum Kind { Rough = 1, ConstantCusp = 2, Face = 3, ThreeAxisProfile = 4, TwoAxisProfile = 5, Plunge = 6 };

    // One percentage/value pair: two toggles choose which of the inputs is typed.
    struct DistancePair {
        kvpf::GridControl* grid = nullptr;
        kvpf::StaticTextControl* percentToggle = nullptr;
        kvpf::NumericInputControl* percentInput = nullptr;
        kvpf::StaticTextControl* valueToggle = nullptr;
        kvpf::NumericInputControl* valueInput = nullptr;
    };
    // The pairs, in page order.
    enum PairIndex { AdaptivePair = 0, OutGroupPair = 1, LayerOutGroupPair = 2, AreaLargeExtPair = 3 };

    struct Controls {
        kvpf::FrameControl* frame = nullptr;
        kvpf::SelectControl* transitionType = nullptr;
        kvpf::SelectControl* movementType = nullptr;
        kvpf::FrameControl* adaptiveFrame = nullptr;
        kvpf::NumericInputControl* adaptiveGap = nullptr;
        kvpf::NumericInputControl* adaptiveLength = nullptr;
        kvpf::NumericInputControl* adaptiveRadius = nullptr;
        kvpf::FrameControl* inGroupFrame = nullptr;
        kvpf::SelectControl* inGroupTransitionType = nullptr;
        kvpf::SelectControl* inGroupMovementType = nullptr;
        kvpf::FrameControl* outGroupFrame = nullptr;
        kvpf::SelectControl* outGroupTransitionType = nullptr;
        kvpf::SelectControl* outGroupMovementType = nullptr;
        kvpf::GridControl* outGroupExtGrid = nullptr;
        kvpf::NumericInputControl* outGroupExtValue = nullptr;
        kvpf::FrameControl* layerFrame = nullptr;
        kvpf::SelectControl* layerTransitionType = nullptr;
        kvpf::SelectControl* layerMovementType = nullptr;
        kvpf::FrameControl* layerInGroupFrame = nullptr;
        kvpf::SelectControl* layerInGroupTransitionType = nullptr;
        kvpf::SelectControl* layerInGroupMovementType = nullptr;
        kvpf::FrameControl* layerOutGroupFrame = nullptr;
        kvpf::SelectControl* layerOutGroupTransitionType = nullptr;
        kvpf::SelectControl* layerOutGroupMovementType = nullptr;
        kvpf::GridControl* layerOutGroupExtGrid = nullptr;
        kvpf::NumericInputControl* layerOutGroupExtValue = nullptr;
        kvpf::FrameControl* areaFrame = nullptr;
        kvpf::SelectControl* areaTransitionType = nullptr;
        kvpf::SelectControl* areaMovementType = nullptr;
        kvpf::FrameControl* areaSmallFrame = nullptr;
        kvpf::SelectControl* areaSmallTransitionType = nullptr;
        kvpf::SelectControl* areaSmallMovementType = nullptr;
        kvpf::FrameControl* areaLargeFrame = nullptr;
        kvpf::SelectControl* areaLargeTransitionType = nullptr;
        kvpf::SelectControl* areaLargeMovementType = nullptr;
        kvpf::GridControl* areaLargeMinGrid = nullptr;
        kvpf::NumericInputControl* areaLargeMinValue = nullptr;
        std::array<DistancePair, 4> pairs{};
    };

    // IFormMarkup
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}

    // What the expander answers from the strategy and the machining.
    virtual int getStrategyKind() = 0;
    virtual int getStrategyScheme() = 0;
    virtual std::optional<int> getPassForm() = 0;
    virtual std::optional<int> getNumberOfPasses() = 0;
    virtual TransitionAccessor getTransitionAccessor() = 0;
    virtual DoubleValue getToolDiameter() = 0;
    // Hides the items the strategy does not offer; run once after building.
    virtual void hideUnsupportedItems() {}

    const Controls& controls() const { return c_; }
    bool isBuilt() const { return c_.frame != nullptr; }

protected:
    // The items each strategy kind leaves out (what hideUnsupportedItems
    // of the expanders runs with their kind).
    void hideUnsupportedItemsOf(int kind);

private:
    struct PairMembers;
    static const PairMembers& MembersOf(int pair);

    DistancePair& buildPair(StrategyFormBuilder& builder, kvpf::GridControl* grid, int firstCell, int pair);
    kvpf::GridControl* buildMinDistanceGrid(StrategyFormBuilder& builder, kvpf::BaseControl* frame, const CString& name,
                                            const CString& labelName, int pair);
    kvpf::NumericInputControl* buildSingleInput(StrategyFormBuilder& builder, kvpf::GridControl* grid,
                                                const DoubleParameterAccessor& parameter);
    kvpf::SelectControl* addTypeSelect(StrategyFormBuilder& builder, const IntParameterAccessor& parameter);
    DoubleValue toolDiameterInMillimetres();
    double toolDiameterIn(const kvpf::NumericInputControl* input);

    void onPercentToggleLockChanged(int pair, kvpf::CheckState state);
    void onValueToggleLockChanged(int pair, kvpf::CheckState state);
    void onPercentChanged(int pair);
    void onValueChanged(int pair);
    void bringPairIntoStep(int pair);

    void refreshGroups(int k, int s, std::optional<int> p, int n);
    void refreshLayers(int k, int s, std::optional<int> p, int n);
    void refreshLayerTexts(int k, int s);
    void refreshAreas(int k, int s, std::optional<int> p);

    Controls c_;
    bool updating_ = false;
};

}  // namespace Kavri::Cam::MW::UI::Milling
