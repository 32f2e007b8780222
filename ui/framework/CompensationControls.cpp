#include "ui/framework/CompensationControls.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW {

std::shared_ptr<CutterCompensationControl> CutterCompensationControl::InExpander(const CString& name,
                                                                                 UI::IStrategyFormTab& tab,
                                                                                 Cam::UI::StrategyFormBuilder& builder,
                                                                                 GroupAccessor& group) {
    auto control = std::make_shared<CutterCompensationControl>();
    kvpf::ExpanderControl* expander = UI::AddExpander(builder, name);
    expander->SetHeaderText(CutterRadiusCompensationParametersAccessor::GetType()->GetName());
    control->container_ = expander;
    control->Build(tab, builder, group);
    return control;
}

std::shared_ptr<CutterCompensationControl> CutterCompensationControl::InFrame(const CString& name,
                                                                              UI::IStrategyFormTab& tab,
                                                                              Cam::UI::StrategyFormBuilder& builder,
                                                                              GroupAccessor& group) {
    auto control = std::make_shared<CutterCompensationControl>();
    kvpf::FrameControl* frame = UI::AddFrame(builder, name);
    frame->SetHeaderText(CutterRadiusCompensationParametersAccessor::GetType()->GetName());
    control->container_ = frame;
    control->Build(tab, builder, group);
    return control;
}

void CutterCompensationControl::Build(UI::IStrategyFormTab& tab, Cam::UI::StrategyFormBuilder& builder,
                                      GroupAccessor& group) {
    auto duplicates = builder.WithDuplicatesAllowed();
    container_->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Parameters.StrategyBase.CutterRadiusCompensation.Hint"));
    Cam::UI::StrategyFormBuilder inside = builder.CreateSubBuilder({&group}, container_);
    CutterRadiusCompensationParametersAccessor* members = group.Get();
    type_ = inside.AddSelect(members->CutterRadiusCompensationType);
    type_->OnIndexChanged() += [&tab](int) { tab.UpdateDialogOrModel(true); };
    side_ = inside.AddSelect(members->OffsetSide);
    offset_ = inside.AddNumericInput(members->Offset);
    offset_->SetMin(0.0, false);
}

void CutterCompensationControl::UpdateVisibility(bool visible) {
    container_->SetVisible(visible);
    const int type = type_->GetCustomId();
    side_->SetVisible(type == 2);
    offset_->SetVisible(type == 1 || type == 2);
}

void CutterCompensationControl::SetTypeVisible(int customId, bool visible) {
    type_->GetItemByCustomId(customId).SetVisible(visible);
}

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::UI {

ToolPointContactControls BuildToolPointContactExpander(Cam::UI::StrategyFormBuilder& builder,
                                                       Cam::UI::IStrategyFormContext& context,
                                                       const IntParameterAccessor& contactMode) {
    ToolPointContactControls made;
    made.expander = AddExpander(builder, L"!ToolPointContactExpander");
    made.expander->SetHeaderText(TranslateKey(L"KavriCAM:MW.Parameters.Trace"));
    Cam::UI::StrategyFormBuilder inside = builder.CreateSubBuilder({}, made.expander);
    Cam::UI::ToolPointContactBlock block = context.GetToolPointContactControls();
    if (block.handle) {
        inside.Add(block.handle, -1);
        made.contextControls = block.controls;
    }
    made.grid = AddGrid(inside, L"!Grid", 1, 2);
    made.grid->SetWidthRatio({1.0, 0.0});
    made.select = inside.AddSelect(contactMode);
    made.select->OnIndexChanged() += [&context](int) { context.NotifyContextChanged(true); };
    made.grid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(made.select));
    made.hint = AddStaticText(made.grid->Cell(0, 1), L"!HintText");
    made.hint->SetHintText(TranslateKey(L"KavriCAM:MW.Parameters.MachiningOnlyAutoPointContactSupported"));
    made.hint->SetIcon(kvpf::Image::FromResourceIcon(4152, 16));
    const auto& descriptor = contactMode.GetParameterDescriptor();
    const auto& values = descriptor ? descriptor->GetEnumValues() : nullptr;
    const bool onlyAutomatic = values && values->GetCount() == 1 && values->begin()->GetIntValue() == 0;
    made.hint->SetVisible(onlyAutomatic);
    if (onlyAutomatic) {
        made.select->SetEnabled(false);
        made.SetContextControlsVisible(false);
    }
    return made;
}

void ToolPointContactControls::SetVisible(bool visible) {
    if (expander) expander->SetVisible(visible);
}

void ToolPointContactControls::SetContextControlsVisible(bool visible) {
    for (kvpf::BaseControl* control : contextControls) control->SetVisible(visible);
}

}  // namespace Kavri::Cam::MW::UI
