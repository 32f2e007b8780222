#include "ui/turning/markups/TransitionMarkup.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/PageActivity.h"

namespace Kavri::Cam::MW::UI::Turning {

void TransitionMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    TransitionAccessor accessor = getTransitionAccessor();
    MW::Turning::AuxiliaryTransitionParametersAccessor& group = *accessor.Get();

    frame_ = AddFrame(builder, L"DefaultLeadInFrame");
    frame_->SetHeaderText(TranslateKey(L"KavriCAM:TurningAuxiliaryTransformationMarkups.TransitionMarkup.DefaultLeadInFrame"));
    frame_->SetHintText(TranslateKey(L"KavriCAM:TurningAuxiliaryTransformationMarkups.TransitionMarkup.DefaultLeadInFrame.Hint"));
    FollowPageActivity(builder.GetForm(), frame_, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });

    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, frame_);
    type_ = inFrame.AddSelect(group.Type);
    adaptiveLinkLength_ = inFrame.AddNumericInput(group.AdaptiveLinkLength);
    adaptiveLinkLength_->SetMin(1e-6, false);
    adaptiveLinkLength_->SetAllowVariable(true);
    // Hidden from the start where no adaptive link is made, not only once the page is entered.
    adaptiveLinkLength_->SetVisible(showAdaptiveLinkLength());
}

void TransitionMarkup::setActive(bool active) {
    if (active == active_) return;
    if (active && adaptiveLinkLength_) adaptiveLinkLength_->SetVisible(showAdaptiveLinkLength());
    active_ = active;
}

}  // namespace Kavri::Cam::MW::UI::Turning
