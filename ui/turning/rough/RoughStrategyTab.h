#pragma once
// The strategy page of the turning rough form: the pass shape, offsets,
// pattern, zigzag, machining side and priority with the cusp removal, the
// holder's tilt, the layers through the total depth and the approximation.
//
// Layers and the step between them follow each other through the total
// depth; the cut tolerance stays below the step; the cusp type "between
// regions" is offered only when regions come first and no zigzag runs.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/TurningStrategyTabParts.h"

namespace Kavri::Cam::MW::Turning {

class RoughStrategyTab : public UI::TStrategyFormTab<RoughStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~RoughStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // The step from the layer count, and the layer count from the step.
    void updateStepFromLayers();
    void updateLayersFromStep();
    // The cut tolerance's maximum just below the step between layers.
    void updateToleranceLimit();
    // `holds`: zigzag on, or levels first. Then the cusp type falls back to
    // its first item (unless cusps are removed) and the second is hidden.
    void applyCuspTypeRule(bool holds);

    kvpf::SelectControl* GetPassFormSelect() const { return passFormSelect; }
    kvpf::SelectControl* GetOffsetFormSelect() const { return offsetFormSelect; }
    kvpf::ToggleControl* GetZigzagToggle() const { return zigzagToggle; }
    kvpf::SelectControl* GetReverseSelect() const { return reverseSelect; }
    kvpf::SelectControl* GetPatternSelect() const { return patternSelect; }
    kvpf::SelectControl* GetPrioritySelect() const { return prioritySelect; }
    kvpf::SelectControl* GetCuspTypeSelect() const { return cuspTypeSelect; }
    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepthInput; }
    kvpf::NumericInputControl* GetLayersInput() const { return layersInput; }
    kvpf::NumericInputControl* GetStepInput() const { return stepInput; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    kvpf::ToggleControl* GetArcInterpolationToggle() const { return arcInterpolationToggle; }
    kvpf::NumericInputControl* GetArcFitToleranceInput() const { return arcFitToleranceInput; }
    const TurningBaseControls& GetBaseControls() const { return base_; }

private:
    // The total depth in millimetres as the model gives it.
    double TotalDepthMm() const;

    kvpf::SelectControl* passFormSelect = nullptr;
    kvpf::SelectControl* offsetFormSelect = nullptr;
    kvpf::ToggleControl* zigzagToggle = nullptr;
    kvpf::SelectControl* reverseSelect = nullptr;
    kvpf::SelectControl* patternSelect = nullptr;
    kvpf::SelectControl* prioritySelect = nullptr;
    kvpf::SelectControl* cuspTypeSelect = nullptr;
    kvpf::NumericInputControl* totalDepthInput = nullptr;
    kvpf::NumericInputControl* layersInput = nullptr;
    kvpf::NumericInputControl* stepInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
    kvpf::ToggleControl* arcInterpolationToggle = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
    TurningBaseControls base_;
};

}  // namespace Kavri::Cam::MW::Turning
