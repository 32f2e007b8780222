#pragma once
// The strategy page of the turning profile form: the machining side, the
// passes (their number or the step between them), the holder's tilt and
// the approximation. The cut tolerance stays within a tenth of the tool's
// corner radius.

#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/TurningStrategyTabParts.h"

namespace Kavri::Cam::MW::Turning {

class ProfileStrategyTab : public UI::TStrategyFormTab<ProfileStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~ProfileStrategyTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // The cut tolerance's maximum from the tool's corner radius.
    void updateToleranceLimit();

    kvpf::SelectControl* GetReverseSelect() const { return reverseSelect; }
    kvpf::ToggleControl* GetMultiPassesToggle() const { return multiPassesToggle; }
    kvpf::NumericInputControl* GetPassesInput() const { return passesInput; }
    kvpf::NumericInputControl* GetStepInput() const { return stepInput; }
    kvpf::NumericInputControl* GetCutToleranceInput() const { return cutToleranceInput; }
    kvpf::ToggleControl* GetArcInterpolationToggle() const { return arcInterpolationToggle; }
    kvpf::NumericInputControl* GetArcFitToleranceInput() const { return arcFitToleranceInput; }
    const TurningBaseControls& GetBaseControls() const { return base_; }

private:
    kvpf::SelectControl* reverseSelect = nullptr;
    kvpf::ToggleControl* multiPassesToggle = nullptr;
    kvpf::NumericInputControl* passesInput = nullptr;
    kvpf::NumericInputControl* stepInput = nullptr;
    kvpf::NumericInputControl* cutToleranceInput = nullptr;
    kvpf::ToggleControl* arcInterpolationToggle = nullptr;
    kvpf::NumericInputControl* arcFitToleranceInput = nullptr;
    TurningBaseControls base_;
};

}  // namespace Kavri::Cam::MW::Turning
