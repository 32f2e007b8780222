#pragma once
// The geometry page of the face form: what is faced (the part, less the
// geometries excluded in the part-information dialog, the stock or picked
// elements), the driving plane with its handle in the scene, the limits of
// the faced region, the global offset and the stock, fixture, gouge and
// collision options.
//
// The page keeps no parameter value: every operation reads the machining's
// parameters afresh through the face accessor.

#include "kavri/forms/PartInfoDialog.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Wireframe {

class FaceGeometryTab : public UI::TStrategyFormTab<FaceStrategy> {
public:
    using Base = UI::TStrategyFormTab<FaceStrategy>;

    FaceGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~FaceGeometryTab() override;

    void BuildUI(UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- operations the page's handlers use ---
    // Appends the part's geometries to Elements (each as the body its
    // modelling operation made, when it has one; no pictures of type 336),
    // drops repeated picks and refreshes the dialog.
    void CopyPartGeometry(Part* part);
    // Drops repeated picks from Elements; a drop asks for one more dialog update.
    void RemoveDuplicateElements();
    // Enables the gouge and collision boxes when the machining has a tool and
    // the target something they check; otherwise disables them with the
    // hint naming what is missing, leaving their values as they are.
    void UpdateGougeCollisionState();

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::SelectControl* sourceGeometrySelect = nullptr;
    kvpf::ObjectSelectControl* elementsList = nullptr;
    kvpf::ObjectSelectControlButton* copyPartGeometryButton = nullptr;
    kvpf::ObjectSelectControl* partGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partGeometryButton = nullptr;
    std::shared_ptr<Cam::UI::PartInfoDialog> partInfoDialog;
    std::shared_ptr<UI::CompoundModelRefMarkup> drivingPlaneMarkup;
    // Made by the first UpdateManips.
    std::shared_ptr<Manipulators::MonoDirectedPlaneManipDriver> planeManipDriver;
    kvpf::SelectControl* toolLocationSelect = nullptr;
    kvpf::SelectControl* shapeBorderSelect = nullptr;
    kvpf::NumericInputControl* borderExpansionInput = nullptr;
    kvpf::ObjectSelectControl* allowanceGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partButton = nullptr;
    kvpf::NumericInputControl* globalOffsetInput = nullptr;
    kvpf::ToggleControl* useStockCheck = nullptr;
    kvpf::NumericInputControl* stockAllowedExpansionInput = nullptr;
    std::shared_ptr<GougeCollisionControl<FaceStrategy>> gougeCollisionControl;
    std::shared_ptr<FixtureToggleControl<FaceStrategy>> fixtureToggleControl;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;

private:
    void OnSourceGeometryChanged();
    void ShowPartInfoDialog(kvpf::ButtonControl* button, bool offerInclude);
    void ClosePartInfoDialog();
    void UpdatePartButtons();
    void UpdatePlaneManipGeometry();

    void BuildGeometryGroup(UI::StrategyFormBuilder& page, FaceParametersAccessor& p);
    void BuildLimitsGroup(UI::StrategyFormBuilder& page, FaceGeometryParametersAccessor& group);
    void BuildOffsetGroup(UI::StrategyFormBuilder& page, FaceGeometryParametersAccessor& group);
    void BuildOptionsGroup(UI::StrategyFormBuilder& page, FaceGeometryParametersAccessor& group);

    // Shows the element list once the form has settled after a switch to
    // picked elements; nothing once the list or the form began to go.
    std::shared_ptr<UI::Milling::DeferredActivation> elementsReveal_;
};

}  // namespace Kavri::Cam::MW::Wireframe
