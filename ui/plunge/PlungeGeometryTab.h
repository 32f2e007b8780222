#pragma once
// The geometry page of the plunge form: what is machined (the part, less the
// geometries excluded in the part-information dialog, or picked elements),
// the section level with its plane in the scene, the Z limits with their box,
// area elements and pre-drilled points, the part's allowance and its lock,
// stock, fixture, gouge and collision checks.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the plunge accessor.

#include "engine/strategies/plunge/PlungeStrategy.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/scene/HostManipulators.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Plunge {

class PlungeGeometryTab : public UI::TStrategyFormTab<PlungeStrategy> {
public:
    using Base = UI::TStrategyFormTab<PlungeStrategy>;

    PlungeGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~PlungeGeometryTab() override;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the page's handlers use ---
    // Appends the part's geometries to Elements, drops repeated references
    // and refreshes the dialog.
    void CopyPartGeometry(Part* part, MCS* mcs);
    // True: PartAllowance and the three offsets follow the strategy's
    // defaults (inputs disabled); false: the current values become own values.
    void SetAllowanceFromSource(bool fromSource);
    // Area elements marked common take the common border (and its offset).
    void ApplyCommonBorder();
    // Which cells of the area-element list the user may edit.
    void UpdateAreaElementsList();
    void UpdateGougeCollisionControl();

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::SelectControl* sourceGeometrySelect = nullptr;
    kvpf::ObjectSelectControl* partGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partInfoButton = nullptr;
    kvpf::ObjectSelectControl* elementsSelect = nullptr;
    kvpf::ObjectSelectControlButton* copyPartGeometryButton = nullptr;
    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::SelectControl* cutSideSelect = nullptr;
    kvpf::SelectControl* contourControlModeSelect = nullptr;
    std::shared_ptr<UI::CompoundModelRefMarkup> sectionLevelMarkup;
    std::shared_ptr<Manipulators::MonoDirectedPlaneManipulator> sectionPlaneManipulator;
    std::shared_ptr<UI::CompoundModelRefMarkup> maxZMarkup;
    std::shared_ptr<UI::CompoundModelRefMarkup> minZMarkup;
    std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> limitsBoxDriver;
    kvpf::ExpanderControl* areaExpander = nullptr;
    kvpf::SimpleListControl* drillingPointsList = nullptr;
    // Column of Diameter in drillingPointsList; columns count from 1, the
    // list's editors from 0, so its editor is drillingDiameterColumn - 1.
    int drillingDiameterColumn = -1;
    // The area list, its columns (counting from 1) and the common border below it.
    UI::Milling::AreaElementControls areaElements;
    kvpf::ObjectSelectControl* allowanceGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* allowancePartButton = nullptr;
    kvpf::ObjectSelectControlButton* allowanceLockButton = nullptr;
    std::shared_ptr<Cam::UI::PartInfoDialog> partInfoDialog;
    kvpf::SelectControl* partAllowanceSelect = nullptr;
    kvpf::NumericInputControl* globalOffsetInput = nullptr;
    kvpf::NumericInputControl* radialOffsetInput = nullptr;
    kvpf::NumericInputControl* axialOffsetInput = nullptr;
    kvpf::ToggleControl* useStockToggle = nullptr;
    kvpf::NumericInputControl* stockAllowedExpansionInput = nullptr;
    std::shared_ptr<GougeCollisionControl<PlungeStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<PlungeStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;

private:
    // --- handlers ---
    void OnSourceGeometryChanged();
    void RevealElementsSelect();
    void OnCopyPartGeometry();
    void OnPartInfoButton();
    void OnAllowancePartButton();
    void OpenPartInfoDialog(bool offerInclude);
    void OnPartInfoChanged();
    void OnSuspendCommand();
    void OnAllowanceLockButton();
    void OnSectionPlaneDragged(mnp3d::DragElem* element);
    void OnLimitsBoxDragged(mnp3d::DragElem* element);

    // --- default values handed to the builder and the markups ---
    DoubleValue GetMaxStepoverDefault() const;
    DoubleValue GetSafeGapDefault() const;
    DoubleValue GetDrillingPointDiameterDefault() const;
    DoubleValue GetMaxZDefault() const;
    DoubleValue GetMinZDefault() const;
    DoubleValue GetSectionLevelDefault() const;
    CompoundModelRefParametersAccessor GetMaxZAccessor() const;
    CompoundModelRefParametersAccessor GetMinZAccessor() const;
    CompoundModelRefParametersAccessor GetSectionLevelAccessor() const;

    // --- refresh ---
    void Refresh();
    void UpdateSectionPlaneManip();
    void UpdateVisibility();
    void UpdateLimitsMarkups();
    void UpdateAllowanceTexts();
    void UpdateLimitsBoxStrategy();
    void UpdatePlaneManipByElements();
    void UpdatePlaneManipByPart();
    void PlacePlane(const PK_BOX_s& global, const PK_BOX_s& local, bool keepSizesOfZeroBox);
    void RemoveDuplicateElements();

    // --- building ---
    void BuildGeometryExpander(UI::StrategyFormBuilder& geometry, PlungeGeometryParametersAccessor& group,
                               const AggregateParameterAccessor& groupAccessor);
    void BuildLimitsExpander(UI::StrategyFormBuilder& root, const AggregateParameterAccessor& groupAccessor,
                             PlungeGeometryParametersAccessor& group);
    void BuildAreaExpander(UI::StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group);
    void BuildOffsetExpander(UI::StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group);
    void BuildOptionsExpander(UI::StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group);
    void WireLimitsBoxFocus();
    std::shared_ptr<UI::CompoundModelRefMarkup> AddLevelMarkup(UI::StrategyFormBuilder& parent,
                                                               const AggregateParameterAccessor& groupAccessor,
                                                               const AggregateParameterAccessor& member,
                                                               UI::CompoundModelRefMarkup::AccessorGetter getter,
                                                               UI::CompoundModelRefMarkup::DefaultValueGetter defaults);

    // The rows of the two lists, filled again after the page changed their items.
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> drillingPointRows_;
    // Set while the common border is written: the list's editors that load
    // the new values call back into ApplyCommonBorder.
    bool applyingCommonBorder_ = false;
    // Shows the element list once the form has settled after a switch to
    // picked elements; nothing once the list or the form began to go.
    std::shared_ptr<UI::Milling::DeferredActivation> elementsReveal_;
};

}  // namespace Kavri::Cam::MW::Plunge
