#include "ui/framework/FixtureToggleControl.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW {

FixtureToggleControlBase::FixtureToggleControlBase(const BoolParameterAccessor& useFixture,
                                                   Cam::UI::StrategyFormBuilder& builder,
                                                   Cam::UI::IStrategyFormContext* context, UI::IStrategyFormTab* tab)
    : context_(context) {
    checkBox_ = builder.AddCheckBox(useFixture);
    UI::SubscribeEvent(checkBox_->OnCheckedChanged(), [tab](bool) { tab->UpdateDialogOrModel(true); });
    const auto& descriptor = useFixture.GetParameterDescriptor();
    hint_ = descriptor ? descriptor->GetDescription() : CString();
}

void FixtureToggleControlBase::Update(bool visible) {
    checkBox_->SetVisible(visible);
    if (!visible) return;
    Machining* machining = context_->GetMachining();
    const Fixture* fixture = machining ? DirectGeometryAccessor(&machining->GetGeometrySet()).GetFixture(true) : nullptr;
    const Tool* tool = machining ? ToolOf(*machining) : nullptr;
    CString hint = hint_;
    if (fixture && tool) {
        checkBox_->SetEnabled(true);
    } else {
        // Disabled, not cleared: the box's binding would store the clearing,
        // and a form opened before its tool or fixture is set would lose the
        // user's choice for good.
        checkBox_->SetEnabled(false);
        hint = UI::TranslateKey(tool ? L"KavriCAM:RequiredFixture" : L"KavriCAM:RequiredTool");
    }
    checkBox_->SetHintText(Cam::UI::StrategyFormBuilder::PrepareHint(hint));
}

}  // namespace Kavri::Cam::MW
