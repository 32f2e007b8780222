#pragma once
// The geometry page of the two-axis profile form: where the contours come
// from (the part, less the geometries excluded in the part-information
// dialog, or picked elements), the ordered start points, the section level
// with its plane in the scene, the Z limits with their box, area elements,
// the part's allowance with its lock, and the stock, gouge, collision,
// fixture, safe-gap and geometry-quality options.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the two-axis profile accessor.

#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/scene/HostManipulators.h"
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
#include <vector>

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileGeometryTab : public UI::Milling::TAllowanceGeometryTab<TwoAxisProfileStrategy, TwoAxisProfileDefaultGetter> {
public:
    using Base = UI::Milling::TAllowanceGeometryTab<TwoAxisProfileStrategy, TwoAxisProfileDefaultGetter>;

    using Base::Base;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the page's handlers use ---
    // Moves the selected start points one place up or down as a block; a
    // block at the end it moves towards stays.
    void MoveStartPoints(bool up);
    // Enables the gouge and collision boxes when the target has a kind they
    // check and the machining a tool; otherwise disables them with the hint
    // naming what is missing, leaving their values as they are.
    void UpdateGougeCollisionState();

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::ObjectSelectControl* elementsSelect = nullptr;
    kvpf::ObjectSelectControlButton* copyPartGeometryButton = nullptr;
    kvpf::SelectControl* pathsConnectionSelect = nullptr;
    kvpf::ObjectSelectControl* startPointsSelect = nullptr;
    kvpf::ObjectSelectControlButton* moveUpButton = nullptr;
    kvpf::ObjectSelectControlButton* moveDownButton = nullptr;
    std::shared_ptr<UI::CompoundModelRefMarkup> maxZMarkup;
    std::shared_ptr<UI::CompoundModelRefMarkup> minZMarkup;
    // Made by the first UpdateManips.
    std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> boxManipDriver;
    kvpf::SelectControl* cutSideSelect = nullptr;
    kvpf::ToggleControl* useStockCheck = nullptr;
    kvpf::NumericInputControl* goingBeyondStockInput = nullptr;
    std::shared_ptr<UI::CompoundModelRefMarkup> sectionLevelMarkup;
    kvpf::ExpanderControl* areaGroup = nullptr;
    // The area list, its columns (counting from 1) and the common border below it.
    UI::Milling::AreaElementControls areaElements;
    kvpf::ExpanderControl* offsetGroup = nullptr;
    std::shared_ptr<GougeCollisionControl<TwoAxisProfileStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<TwoAxisProfileStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;
    // Made by the first UpdateManips.
    std::shared_ptr<Manipulators::MonoDirectedPlaneManipulator> planeManip;

private:
    // --- handlers ---
    void ShowPartInfoDialog(kvpf::ButtonControl* button, bool withIncludeColumn);
    void OnPlaneManipDragged(mnp3d::DragElem* element);
    void OnBoxManipDragged();

    // --- refresh ---
    void UpdateControlsState();
    void UpdateLimitsFromSource();
    void UpdatePlaneManipGeometry();
    void PlacePlaneManipByElements();
    void PlacePlaneManipByPart();
    void PlacePlane(const PK_BOX_s& global, const PK_BOX_s& local, bool keepSizesOfZeroBox);
    void UpdateInheritedAllowanceText();
    void UpdatePartButtons();
    void UpdateBoxManipGeometry();

    // --- building ---
    void BuildGeometryGroup(UI::StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                            TwoAxisProfileGeometryParametersAccessor& group);
    void BuildLimitsGroup(UI::StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                          TwoAxisProfileGeometryParametersAccessor& group);
    void BuildAreaGroup(UI::StrategyFormBuilder& page, TwoAxisProfileGeometryParametersAccessor& group);
    void BuildOptionsGroup(UI::StrategyFormBuilder& page, TwoAxisProfileGeometryParametersAccessor& group);
    void WireFocusRules();
    std::shared_ptr<UI::CompoundModelRefMarkup> AddLevelMarkup(
        UI::StrategyFormBuilder& parent, const AggregateParameterAccessor& groupAccessor,
        const AggregateParameterAccessor& member,
        AggregateParameterAccessorT<CompoundModelRefParametersAccessor> TwoAxisProfileGeometryParametersAccessor::*level);

};

}  // namespace Kavri::Cam::MW::Wireframe
