#include "ui/milling/ExtraPassFrame.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/ParameterTexts.h"

namespace Kavri::Cam::MW::UI::Milling {

void ExtraPassFrame::Show(bool on) const {
    {
        const kvpf::SuppressUserEventsScope quiet(frame);
        frame->SetCheckState(on ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
    }
    stepover->SetEnabled(on);
    overlap->SetEnabled(on);
    passOrder->SetEnabled(on);
}

ExtraPassFrame AddExtraPassFrame(Cam::UI::StrategyFormBuilder& in, const BoolParameterAccessor& use,
                                 const DoubleParameterAccessor& stepover, const DoubleParameterAccessor& overlap,
                                 const IntParameterAccessor& passOrder, std::function<void()> onSwitched) {
    ExtraPassFrame c;
    c.frame = AddFrame(in, CString());
    c.frame->SetCheckMode(kvpf::ToolVisibility::Visible);
    c.frame->SetHeaderText(DescriptorName(use));
    c.frame->SetHintText(DescriptorHint(use));
    SubscribeEvent(c.frame->OnCheckedChanged(), [onSwitched = std::move(onSwitched)](kvpf::CheckState) { onSwitched(); });
    Cam::UI::StrategyFormBuilder inFrame = in.CreateSubBuilder({}, c.frame);
    c.stepover = WithVariables(inFrame.AddNumericInput(stepover));
    c.stepover->SetMin(1e-6);
    c.overlap = WithVariables(inFrame.AddNumericInput(overlap));
    c.passOrder = inFrame.AddSelect(passOrder);
    return c;
}

}  // namespace Kavri::Cam::MW::UI::Milling
