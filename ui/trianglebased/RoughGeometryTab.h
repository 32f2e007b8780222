#pragma once
// The geometry page of the rough form: what is machined (the whole part, less
// the geometries excluded in the part-information dialog, or picked
// elements), the wall type, the Z limits with their box in the scene, area
// and bounding elements, the part's allowance with its lock, and the stock,
// fixture, gouge and collision options.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the rough accessor.

#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "kavri/forms/PartInfoDialog.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/milling/AllowanceGeometryTab.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::TriangleBased {

class RoughGeometryTab : public UI::Milling::TAllowanceGeometryTab<RoughStrategy, RoughDefaultGetter> {
public:
    using Base = UI::Milling::TAllowanceGeometryTab<RoughStrategy, RoughDefaultGetter>;

    using Base::Base;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the page's handlers use ---
    // Enables the gouge and collision boxes when the target has a kind they
    // check and the machining a tool; otherwise disables them with the hint
    // naming what is missing, leaving their values as they are.
    void UpdateGougeCollisionState();
    // The group header of a bounding element: its allowance type and values.
    CString GetBoundingElementGroupText(BoundingElementParametersAccessor& element) const;

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::ObjectSelectControl* elementsSelect = nullptr;
    kvpf::ObjectSelectControlButton* copyPartGeometryButton = nullptr;
    kvpf::GroupControl* filterWallsGroup = nullptr;
    kvpf::StaticTextControl* filterWallsText = nullptr;
    kvpf::SelectControl* filterWallsSelect = nullptr;
    std::shared_ptr<UI::CompoundModelRefMarkup> maxZMarkup;
    std::shared_ptr<UI::CompoundModelRefMarkup> minZMarkup;
    // Made by the first UpdateManips.
    std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> boxManipDriver;
    kvpf::ExpanderControl* areaGroup = nullptr;
    // The area list, its columns (counting from 1) and the common border below it.
    UI::Milling::AreaElementControls areaElements;
    kvpf::SelectControl* directionAreaSelect = nullptr;
    kvpf::SimpleListControl* boundingElementsList = nullptr;
    // Columns of the bounding list: AllowanceType, Common, Axial, Radial.
    int boundingAllowanceTypeColumn = -1;
    int boundingCommonColumn = -1;
    int boundingAxialColumn = -1;
    int boundingRadialColumn = -1;
    kvpf::ToggleControl* useStockCheck = nullptr;
    kvpf::NumericInputControl* stockAllowedExpansionInput = nullptr;
    std::shared_ptr<GougeCollisionControl<RoughStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<RoughStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;

private:
    // --- handlers ---
    void ShowPartInfoDialog(kvpf::ButtonControl* button, bool offerInclude);
    void OnFilterWallsLockChanged();
    void OnAreaElementsUpdated();
    void OnBoundingElementsUpdated();
    void OnBoxDragged();

    // --- refresh ---
    void UpdateControlsVisibility();
    void UpdateZLimitDefaults();
    void UpdateInheritedAllowanceText();
    void UpdatePartButtons();
    void ExpandPickedPart();
    void UpdateBoxManipGeometry();

    // --- building ---
    void BuildGeometryGroup(UI::StrategyFormBuilder& page, RoughGeometryParametersAccessor& group);
    void BuildLimitsGroup(UI::StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                          RoughGeometryParametersAccessor& group);
    void BuildAreaGroup(UI::StrategyFormBuilder& page, RoughGeometryParametersAccessor& group);
    void BuildBoundingGroup(UI::StrategyFormBuilder& page, RoughGeometryParametersAccessor& group);
    void BuildOptionsGroup(UI::StrategyFormBuilder& page, RoughGeometryParametersAccessor& group);
    void WireFocusRules();
    std::shared_ptr<UI::CompoundModelRefMarkup> AddLimitMarkup(UI::StrategyFormBuilder& limits,
                                                               const AggregateParameterAccessor& groupAccessor,
                                                               const AggregateParameterAccessor& member, bool top);

    // The rows of the two lists, filled again after the page changed their items.
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> boundingElementRows_;
};

}  // namespace Kavri::Cam::MW::TriangleBased
