#include "ui/milling/DeferredActivation.h"

#include "kavri/forms/UiDispatcher.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI::Milling {

DeferredActivation::DeferredActivation(Cam::UI::BaseStrategyForm& form, kvpf::BaseControl& control)
    : control_(&control) {
    auto setFlag = [flag = destroyed_]() { *flag = true; };
    SubscribeEvent(control.OnPreDestroy(), setFlag);
    SubscribeEvent(form.OnPreDestroyEvent(), setFlag);
}

// A tab that goes without its form's pre-destroy event leaves no action behind either.
DeferredActivation::~DeferredActivation() { *destroyed_ = true; }

void DeferredActivation::Post(std::function<void()> action, int delay) {
    kvpf::UiDispatcher::Instance().ExecuteWithDelay(delay, [flag = destroyed_, action = std::move(action)]() {
        if (!*flag) action();
    });
}

void DeferredActivation::PostShowAndActivate(int delay) {
    Post(
        [control = control_]() {
            control->SetVisible(true);
            control->SetActive(true);
        },
        delay);
}

}  // namespace Kavri::Cam::MW::UI::Milling
