#pragma once
// The transition page of a turning form's auxiliary transformations: how
// the tool moves between passes, and the length of an adaptive link. It
// knows no strategy; an expander says where the strategy keeps the group
// and whether the link length applies.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/turning/TransitionParametersAccessors.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI::Turning {

class TransitionMarkup : public IFormMarkup {
public:
    using TransitionAccessor = AggregateParameterAccessorT<MW::Turning::AuxiliaryTransitionParametersAccessor>;

    // Builds nothing unless `path` reaches the transition group (two entries or more).
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;

    // The strategy's transition group over the edited machining, afresh.
    virtual TransitionAccessor getTransitionAccessor() = 0;
    // The page was shown or left: entering it applies showAdaptiveLinkLength.
    virtual void setActive(bool active);
    virtual int getHeaderPageIndex() const { return 2; }
    virtual bool showAdaptiveLinkLength() = 0;

    kvpf::FrameControl* GetFrame() const { return frame_; }
    kvpf::SelectControl* GetTypeSelect() const { return type_; }
    kvpf::NumericInputControl* GetAdaptiveLinkLengthInput() const { return adaptiveLinkLength_; }

private:
    bool active_ = false;
    kvpf::FrameControl* frame_ = nullptr;
    kvpf::SelectControl* type_ = nullptr;
    kvpf::NumericInputControl* adaptiveLinkLength_ = nullptr;
};

}  // namespace Kavri::Cam::MW::UI::Turning
