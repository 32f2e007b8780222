#pragma once
// The strategy page of the threading form: inside or outside threading
// (shown above the pages), the infeed method with either the first-cut
// depth, the smallest cut and the finishing cuts (equal area) or the passes
// and the stepover (equal depth), the processing length with its clearances
// and chamfer, and the holder's tilt, which follows the cutter.
//
// Passes and stepover divide the thread depth: of the two, the locked one
// follows the other. The first cut never goes deeper than the thread.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/TurningStrategyTabParts.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingStrategyTab : public UI::TStrategyFormTab<ThreadingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~ThreadingStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The inside/outside select stands above the pages.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    void onPassesChanged();
    void onStepoverChanged();
    // The lock that was toggled decides; the other input takes the opposite.
    void onPassesLockToggled();
    void onStepoverLockToggled();
    // Equal depth shows the passes and the stepover, equal area the first-cut
    // depth, the smallest cut and the finishing cuts.
    void updateMethodVisibility();

    kvpf::SelectControl* GetStrategyTypeSelect() const { return strategyTypeSelect; }
    kvpf::SelectControl* GetProcessingMethodSelect() const { return processingMethodSelect; }
    kvpf::NumericInputControl* GetDepthOfFirstCutInput() const { return depthOfFirstCutInput; }
    kvpf::NumericInputControl* GetMinCuttingDepthInput() const { return minCuttingDepthInput; }
    kvpf::NumericInputControl* GetFinishingCutsInput() const { return finishingCutsInput; }
    kvpf::NumericInputControl* GetFinishingAllowanceInput() const { return finishingAllowanceInput; }
    kvpf::NumericInputControl* GetPassesInput() const { return passesInput; }
    kvpf::NumericInputControl* GetStepoverInput() const { return stepoverInput; }
    kvpf::NumericInputControl* GetThreadLengthInput() const { return threadLengthInput; }
    kvpf::NumericInputControl* GetAxialClearanceInput() const { return axialClearanceInput; }
    kvpf::NumericInputControl* GetOvercutInput() const { return overcutInput; }
    kvpf::NumericInputControl* GetChamferInput() const { return chamferInput; }
    const TurningBaseControls& GetBaseControls() const { return base_; }

private:
    // The thread depth in millimetres: the value in effect, the model's while
    // it is taken from the model.
    double ThreadDepthMm() const;
    void updateStrategyTypeAvailability();
    void updateFirstCut();
    void updateTilt();
    void updateThreadLength();
    // The follower of the pair shows the value that follows from the other.
    void syncPassesAndStepover();

    kvpf::SelectControl* strategyTypeSelect = nullptr;
    kvpf::SelectControl* processingMethodSelect = nullptr;
    kvpf::NumericInputControl* depthOfFirstCutInput = nullptr;
    kvpf::NumericInputControl* minCuttingDepthInput = nullptr;
    kvpf::NumericInputControl* finishingCutsInput = nullptr;
    kvpf::NumericInputControl* finishingAllowanceInput = nullptr;
    kvpf::NumericInputControl* passesInput = nullptr;
    kvpf::NumericInputControl* stepoverInput = nullptr;
    kvpf::NumericInputControl* threadLengthInput = nullptr;
    kvpf::NumericInputControl* axialClearanceInput = nullptr;
    kvpf::NumericInputControl* overcutInput = nullptr;
    kvpf::NumericInputControl* chamferInput = nullptr;
    TurningBaseControls base_;
};

}  // namespace Kavri::Cam::MW::Turning
