#pragma once
// The strategy page of the three-axis profile form: passes beside the curve
// and their order, layers and their order, the tool's contact point and the
// tolerances.
//
// A profile cut on its centre line has one pass: the pass count and the
// stepover are then disabled at 1. The tool caps the stepover at its diameter
// and the cut tolerance at a tenth of its radius widened by the radial
// offset, and warns beside a depth step deeper than it cuts.

#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileStrategyTab : public UI::TStrategyFormTab<ThreeAxisProfileStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~ThreeAxisProfileStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Any page: the cut tolerance's cap from the tool and the radial offset.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    kvpf::NumericInputControl* maxStepoverInput = nullptr;
    kvpf::NumericInputControl* multiPassesNumberInput = nullptr;
    kvpf::SelectControl* orderPassesSelect = nullptr;
    kvpf::NumericInputControl* layersNumberInput = nullptr;
    kvpf::NumericInputControl* depthStepInput = nullptr;
    kvpf::SelectControl* orderSlicesSelect = nullptr;
    kvpf::SelectControl* sortingOptionsSelect = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> toolPointContactControl;
    kvpf::ToggleControl* arcInterpolationCheck = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;

private:
    void updateVisibility();
    void updatePassControls();
    void updateToolWarnings();
};

}  // namespace Kavri::Cam::MW::Wireframe
