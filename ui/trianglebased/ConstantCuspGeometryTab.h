#pragma once
// The geometry page of the constant-cusp form: what is machined (the part,
// less the geometries excluded in the part-information dialog, or picked
// elements), as a mesh, between UV curves or by slope angles; the control
// geometry of the UV curves with its directions and start points in the
// scene; area elements; the Z limits with their box; the part's allowance
// and its lock; stock, fixture, gouge and collision checks.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the constant-cusp accessor.

#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspParametersAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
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
#include "ui/milling/ElementArrows.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/StartPointMarkers.h"

#include <map>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::TriangleBased {

// Columns of the page's lists (columns count from 1), the same for every form.
extern int elementsReverseColumn;
extern int controlReverseColumn;
extern int controlJoiningColumn;

class ConstantCuspGeometryTab : public UI::Milling::TAllowanceGeometryTab<ConstantCuspStrategy, ConstantCuspDefaultGetter> {
public:
    using Base = UI::Milling::TAllowanceGeometryTab<ConstantCuspStrategy, ConstantCuspDefaultGetter>;

    using ElementAxis = UI::Milling::ElementAxis;

    ConstantCuspGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~ConstantCuspGeometryTab() override;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the handlers share ---
    // Appends the part's geometries to Elements, drops repeated picks and
    // refreshes the dialog.
    void CopyPartGeometry(Part* part);
    // Enables or disables an item of the machining-geometry select; an empty
    // hint shows the item's own name.
    void SetMachiningGeometryItemState(int customId, bool enabled, const CString& hint);
    void ShowPartInfoDialog(bool withIncludeColumn);
    // Whether the machining geometry is the given choice.
    bool IsMachiningGeometry(int choice);
    void UpdatePartButtons();
    void UpdateGougeCollisionState();
    void UpdateManipTargetGeom();
    void UpdateWireManipControlGeom();
    void UpdatePointManip();
    void OnControlGeometryUpdated();
    void OnAreaElementsChanged();
    void OnAreaElementsUpdated();
    // Writes one start point of a control-geometry row (padding the row's
    // start points up to the wire's index).
    void SetStartPointValue(int element, int wire, const DoubleValue& value);
    void ToggleTargetElementReverse(int element);
    void ToggleControlElementReverse(int element);

    // The arrows of the faces of a target list (a control list's wires: UI::Milling::CollectWireAxes).
    static std::vector<ElementAxis> CollectTargetFaceAxes(
        AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& document);

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::SelectControl* machiningGeometrySelect = nullptr;
    kvpf::SimpleListControl* elementsList = nullptr;
    // The list's custom button that copies the part's geometries (its index among the custom buttons).
    int copyPartGeometryButton = -1;
    kvpf::ExpanderControl* limitsGroup = nullptr;
    std::shared_ptr<UI::CompoundModelRefMarkup> maxZMarkup;
    std::shared_ptr<UI::CompoundModelRefMarkup> minZMarkup;
    kvpf::SelectControl* machiningBoundarySelect = nullptr;
    kvpf::NumericInputControl* boundaryOffsetInput = nullptr;
    kvpf::ExpanderControl* controlGeometryGroup = nullptr;
    kvpf::SelectControl* controlGeometryModeSelect = nullptr;
    kvpf::SimpleListControl* controlGeometryList = nullptr;
    kvpf::ExpanderControl* areaGroup = nullptr;
    // The area list, its columns (counting from 1) and the common border below it.
    UI::Milling::AreaElementControls areaElements;
    kvpf::SelectControl* directionAreaSelect = nullptr;
    kvpf::SelectControl* axisProjectionSelect = nullptr;
    kvpf::ToggleControl* useLimitAngleCheck = nullptr;
    kvpf::NumericInputControl* firstLimitAngleInput = nullptr;
    kvpf::NumericInputControl* secondLimitAngleInput = nullptr;
    std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> boxManipDriver;
    kvpf::ToggleControl* useStockCheck = nullptr;
    kvpf::NumericInputControl* stockAllowedExpansionInput = nullptr;
    std::shared_ptr<GougeCollisionControl<ConstantCuspStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<ConstantCuspStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;

    // --- scene ---
    std::vector<std::shared_ptr<mnp3d::WireManip>> wireManips;
    std::map<int, std::vector<std::shared_ptr<Manipulators::ArrowManip>>> targetArrowManips;
    std::map<int, std::vector<std::shared_ptr<mnp3d::TranslationManip>>> controlArrowManips;
    std::unique_ptr<UI::Milling::StartPointMarkers> startPointManips;
    mnp3d::IManipHost* manipHost = nullptr;

private:
    void UpdateBoxManipGeometry();
    void UpdateMachiningGeometryItems();
    void ExpandPartInElements();
    void UpdateControlsVisibility();
    void UpdateZLimitDefaults();
    void UpdateInheritedAllowanceText();
    void OnBoxDragged();

    void BuildGeometryGroup(UI::StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g);
    void BuildLimitsGroup(UI::StrategyFormBuilder& page, const AggregateParameterAccessor& geometry,
                          ConstantCuspGeometryParametersAccessor& g);
    void BuildControlGeometryGroup(UI::StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g);
    void BuildAreaGroup(UI::StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g);
    void BuildOptionsGroup(UI::StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g);
    void WireBoxFocus();
    std::shared_ptr<UI::CompoundModelRefMarkup> AddLimitMarkup(UI::StrategyFormBuilder& limits,
                                                               const AggregateParameterAccessor& geometry,
                                                               const AggregateParameterAccessor& limit, bool top);

    bool dialogUpdating_ = false;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> elementRows_;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> controlRows_;
};

}  // namespace Kavri::Cam::MW::TriangleBased
