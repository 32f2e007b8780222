#pragma once
// The geometry page of the three-axis profile form: which wires drive the
// tool (every geometry of the part, less those excluded in the
// part-information dialog, or picked elements with their direction, joining
// and start points), the side the tool keeps to and the direction it runs,
// the closed border of the area and its projection axis, the part's
// allowance and its lock, the gouge, collision and fixture checks and the
// safe gap. In the scene: an arrow per picked wire that shows and flips its
// direction, the joined runs of the selected row, a start-point handle per
// wire.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the three-axis profile accessor.

#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileParametersAccessor.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/scene/HostManipulators.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/AllowanceGeometryTab.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/ElementArrows.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/StartPointMarkers.h"

#include <map>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::Wireframe {

// Columns of the elements list (columns count from 1), the same for every form.
extern int threeAxisReverseColumn;
extern int threeAxisJoiningColumn;

class ThreeAxisProfileGeometryTab : public UI::Milling::TAllowanceGeometryTab<ThreeAxisProfileStrategy, ThreeAxisProfileDefaultGetter> {
public:
    using Base = UI::Milling::TAllowanceGeometryTab<ThreeAxisProfileStrategy, ThreeAxisProfileDefaultGetter>;

    using ElementAxis = UI::Milling::ElementAxis;

    ThreeAxisProfileGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~ThreeAxisProfileGeometryTab() override;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the handlers share ---
    void ShowPartInfoDialog(bool fromAllowanceButton);
    // Appends the part's geometries to Elements, drops repeated picks and
    // refreshes the dialog.
    void CopyPartGeometry(Part* part);
    // The list's rows changed.
    void OnElementsUpdated();
    // Outside and Inside only while every picked element is closed.
    void UpdateMachiningSideItems();
    void UpdateGougeCollisionState();
    void UpdatePartButtons();
    // Arrows on every picked wire and the joined runs of the selected row.
    void UpdateWireManip();
    // The start-point handles follow the list; shown on the geometry page only.
    void UpdatePointManip();
    void SetManipsVisible(bool visible);
    void ToggleTargetElementReverse(int element);

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::SimpleListControl* elementsList = nullptr;
    // The list's custom button that copies the part's geometries (its index among the custom buttons).
    int copyPartGeometryButton = -1;
    kvpf::SelectControl* machiningSideSelect = nullptr;
    kvpf::SelectControl* processingDirectionSelect = nullptr;
    kvpf::ObjectSelectControl* areaElementsSelect = nullptr;
    kvpf::SelectControl* axisProjectionSelect = nullptr;
    std::shared_ptr<GougeCollisionControl<ThreeAxisProfileStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<ThreeAxisProfileStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;

    // --- scene ---
    std::vector<std::shared_ptr<mnp3d::WireManip>> wireManips;
    std::map<int, std::vector<std::shared_ptr<mnp3d::TranslationManip>>> targetArrowManips;
    std::unique_ptr<UI::Milling::StartPointMarkers> startPointManips;
    mnp3d::IManipHost* manipHost = nullptr;

private:
    void BuildGeometryGroup(UI::StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g);
    void BuildBorderGroup(UI::StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g);
    void BuildOptionsGroup(UI::StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g);
    void UpdateControlsVisibility();
    void UpdateInheritedAllowanceText();
    void RemoveDuplicateElements();
    // The handles are shown on the geometry page while the wires are picked ones.
    bool MarkersShown() const;

    bool dialogUpdating_ = false;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> elementRows_;
};

}  // namespace Kavri::Cam::MW::Wireframe
