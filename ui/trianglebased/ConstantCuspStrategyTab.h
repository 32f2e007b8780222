#pragma once
// The strategy page of the constant-cusp form: the passes, the surfaces that
// group them, the layers, the extra passes on full-width cuts and steep
// regions, the tool's contact point and the tolerances.
//
// The pass forms and start positions follow the machining geometry and the
// number of passes; on curves the contact point is chosen among those the
// tool supports. The tool limits the cut tolerance and warns beside a layer
// step deeper than it cuts.

#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspStrategyTab : public UI::TStrategyFormTab<ConstantCuspStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~ConstantCuspStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // The grouping surfaces take surfaces, faces and closed paths and profiles.
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    // Any page: the pass forms and start positions the geometry allows, and
    // the tool's limit of the cut tolerance.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::SelectControl* GetPassFormSelect() const { return passFormSelect; }
    kvpf::SelectControl* GetInitialPositionSelect() const { return initialPositionSelect; }
    kvpf::NumericInputControl* GetMultiPassesInput() const { return multiPassesInput; }
    kvpf::NumericInputControl* GetLayersDepthStepInput() const { return layersDepthStepInput; }
    kvpf::NumericInputControl* GetDepthStepInput() const { return depthStepInput; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    kvpf::ObjectSelectControl* GetGroupingSurfacesSelect() const { return groupingSurfacesSelect; }
    const std::shared_ptr<UI::MillTrackingPointControl>& GetTrackingPointControl() const { return trackingPointControl; }

private:
    void updateVisibility();
    void updateToolWarnings();
    void updateToolDependentItems();
    void updateToolDependentRanges();
    void updateInitialPositionItems();
    void toggleMultiPassesOnFullWidthCut();
    void toggleProcessSteepRegion();
    void moveAutoPositionFirst();

    kvpf::SelectControl* passFormSelect = nullptr;
    kvpf::NumericInputControl* angleInput = nullptr;
    kvpf::NumericInputControl* multiPassesInput = nullptr;
    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::ToggleControl* zigzagToggle = nullptr;
    kvpf::SelectControl* cutSideSelect = nullptr;
    kvpf::SelectControl* passesModeSelect = nullptr;
    kvpf::NumericInputControl* passesOutsideInput = nullptr;
    kvpf::NumericInputControl* passesInsideInput = nullptr;
    kvpf::SelectControl* directionSelect = nullptr;
    kvpf::SelectControl* orderPassesSelect = nullptr;
    kvpf::SelectControl* oneWayDirectionSelect = nullptr;
    kvpf::SelectControl* initialPositionSelect = nullptr;
    kvpf::ToggleControl* reverseToggle = nullptr;
    kvpf::ExpanderControl* groupingExpander = nullptr;
    kvpf::ObjectSelectControl* groupingSurfacesSelect = nullptr;
    kvpf::ExpanderControl* slicesExpander = nullptr;
    kvpf::NumericInputControl* layersNumberInput = nullptr;
    kvpf::NumericInputControl* layersDepthStepInput = nullptr;
    kvpf::SelectControl* orderSlicesSelect = nullptr;
    kvpf::ExpanderControl* extraPassExpander = nullptr;
    kvpf::FrameControl* fullWidthFrame = nullptr;
    kvpf::NumericInputControl* depthStepInput = nullptr;
    kvpf::FrameControl* steepFrame = nullptr;
    kvpf::SelectControl* improveSelect = nullptr;
    kvpf::NumericInputControl* minStepInput = nullptr;
    kvpf::NumericInputControl* thresholdInput = nullptr;
    kvpf::NumericInputControl* passExtensionInput = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl;
    kvpf::ToggleControl* arcInterpolationToggle = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
};

}  // namespace Kavri::Cam::MW::TriangleBased
