#pragma once
// The strategy page of the thread-milling form: how deep the threads are
// milled, where their bottom is, the cutting direction, the axial passes of a
// multi-turn mill, how the radial step is chosen, multiple passes, the tool's
// contact point and the cut tolerance.
//
// The axial passes belong to multi-turn mills. A lock on the method select
// switches them on; their number is computed (shown as the input's default,
// with a calculation button to fix or free it) or typed. More than one axial
// pass refuses multiple passes and the leftover-part step. A two-turn mill
// over threads of one depth forces the automatic method. The cut tolerance
// is capped at a twentieth of the tool's diameter.

#include "ui/framework/CompensationControls.h"
#include "ui/framework/StrategyForm.h"
#include "ui/holemaking/HoleFormTraits.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadMillingStrategyTab : public UI::TStrategyFormTab<HoleThreadMillingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~HoleThreadMillingStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    // Any page but none caps the cut tolerance; this page (1) also refreshes
    // the axial-pass method's warning and the computed number of passes.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // A thread mill of exactly two turns over listed threads that all have the same depth.
    static bool HoleDepthsEqualForTwoTurnTool(Machining& machining);
    void UpdateAxialPassesMethodHint();
    // An inherited number of axial passes shows the default getter's number again.
    void RefreshInheritedAxialPasses();

    kvpf::SelectControl* GetHoleDepthSelect() const { return holeDepthSelect; }
    kvpf::NumericInputControl* GetCommonDepthInput() const { return commonDepthInput; }
    kvpf::NumericInputControl* GetDepthFromToolInput() const { return depthFromToolInput; }
    kvpf::SelectControl* GetAxialMethodSelect() const { return axialMethodSelect; }
    kvpf::NumericInputControl* GetAxialPassesInput() const { return axialPassesInput; }
    int GetCalculationButton() const { return calculationButton; }
    kvpf::NumericInputControl* GetExitInput() const { return exitInput; }
    kvpf::SelectControl* GetStepMethodSelect() const { return stepMethodSelect; }
    kvpf::ToggleControl* GetMultiPassesToggle() const { return multiPassesToggle; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }

private:
    void OnDepthChanged();
    void OnAxialPassesMethodLockChanged();
    void OnAxialPassesMethodChanged();
    void OnAxialPassesButtonClick();
    void OnAxialPassesApplied();
    // The getter's number of axial passes as the input's default, the input
    // cleared to show it, and the parameter marked inherited.
    void InheritAxialPasses();
    void MarkAxialPassesInherited(bool inherited);
    int AxialPassesDefault() const;

    kvpf::SelectControl* holeDepthSelect = nullptr;
    kvpf::NumericInputControl* commonDepthInput = nullptr;
    kvpf::NumericInputControl* depthFromToolInput = nullptr;
    kvpf::SelectControl* holeBottomSelect = nullptr;
    kvpf::SelectControl* cuttingDirectionSelect = nullptr;
    kvpf::SelectControl* axialMethodSelect = nullptr;
    kvpf::NumericInputControl* axialPassesInput = nullptr;
    int calculationButton = -1;
    kvpf::NumericInputControl* exitInput = nullptr;
    kvpf::SelectControl* stepMethodSelect = nullptr;
    kvpf::NumericInputControl* leftoverStepInput = nullptr;
    kvpf::NumericInputControl* maxDistanceInput = nullptr;
    kvpf::NumericInputControl* minDistanceInput = nullptr;
    kvpf::NumericInputControl* distanceStepInput = nullptr;
    kvpf::NumericInputControl* cutsStepInput = nullptr;
    kvpf::ToggleControl* multiPassesToggle = nullptr;
    kvpf::NumericInputControl* multiPassesNumberInput = nullptr;
    kvpf::NumericInputControl* multiPassesSpacingInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
    std::shared_ptr<UI::MillTrackingPointControl> trackingPointControl;
};

}  // namespace Kavri::Cam::MW::HoleMaking
