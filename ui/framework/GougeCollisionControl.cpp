#include "ui/framework/GougeCollisionControl.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ParameterTexts.h"

namespace Kavri::Cam::MW {
GougeCollisionControlBase::GougeCollisionControlBase(const BoolParameterAccessor& gougeCheck,
                                                     const BoolParameterAccessor& collisionControl,
                                                     Cam::UI::StrategyFormBuilder& builder,
                                                     Cam::UI::IStrategyFormContext* context)
    : context_(context) {
    gougeCheckBox_ = builder.AddCheckBox(gougeCheck);
    collisionCheckBox_ = builder.AddCheckBox(collisionControl);
    gougeHint_ = UI::DescriptorHint(gougeCheck);
    collisionHint_ = UI::DescriptorHint(collisionControl);
}

void GougeCollisionControlBase::Update() {
    Machining* machining = context_->GetMachining();
    const Tool* tool = machining ? ToolOf(*machining) : nullptr;
    Part* part = nullptr;
    bool hasGeometry = false;
    if (machining) {
        const DirectGeometryAccessor geometry(&machining->GetGeometrySet());
        part = geometry.GetPart(true);
        if (part)
            hasGeometry = !(geometryQuery_ ? geometryQuery_(part, geometry.GetMCS(true))
                                           : ConverterFunctions::GetGeometriesFromPart(part, nullptr))
                               .empty();
    }
    const wchar_t* missing = !tool ? L"KavriCAM:RequiredTool"
                             : !part ? L"KavriCAM:RequiredPart"
                             : !hasGeometry ? L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint"
                                            : nullptr;
    ShowMissing(missing ? UI::TranslateKey(missing) : CString());
}

void GougeCollisionControlBase::ShowMissing(const CString& missing) {
    if (missing.IsEmpty()) {
        gougeCheckBox_->SetEnabled(true);
        gougeCheckBox_->SetHintText(gougeHint_);
        collisionCheckBox_->SetEnabled(true);
        collisionCheckBox_->SetHintText(collisionHint_);
        return;
    }
    // Disabled, not cleared: the boxes' bindings would store the clearing
    // (see FixtureToggleControlBase::Update).
    for (kvpf::ToggleControl* box : {gougeCheckBox_, collisionCheckBox_}) {
        box->SetEnabled(false);
        box->SetHintText(missing);
    }
}

}  // namespace Kavri::Cam::MW
