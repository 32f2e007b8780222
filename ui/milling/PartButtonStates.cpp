#include "ui/milling/PartButtonStates.h"

#include "kavri/host/CamObjects.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI::Milling {

bool IsBodyLike(ElemTypes kind) {
    return kind == Body || kind == BodyType4 || kind == Picture336 || kind == Picture117;
}

PartButtonState ElementButtonState(int count, int bodyLike, bool hadGeometry) {
    const bool locked = !hadGeometry;
    if (count > 0 && bodyLike > 0 && count > bodyLike)
        return {L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnDiff.Hint", kSeveralKindsIcon, locked};
    if (bodyLike >= 2)
        return {L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnMultiple.Hint", kSeveralKindsIcon, locked};
    if (count == 0 && !hadGeometry) return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnEmpty.Hint", kEmptyIcon, locked};
    if (count == 0) return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", kEmptyIcon, locked};
    return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", kElementIcon, locked};
}

bool HasLocalAllowances(const Part& part) {
    const int count = static_cast<int>(part.GetReferencedObjects().size());
    for (int index = 0; index < count; ++index)
        if (part.GetAllowanceProp().HasLocalAllowanceData(index)) return true;
    return false;
}

PartButtonState AllowancePartButtonState(const Part& part, bool empty) {
    if (empty) return {L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint", kEmptyIcon, true};
    if (HasLocalAllowances(part))
        return {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalForced.Hint", kSeveralKindsIcon, false};
    return {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint", kAllowanceGlobalIcon, false};
}

void ApplyPartButtonState(kvpf::ButtonControl* button, const PartButtonState& state) {
    if (!button) return;
    button->SetLocked(state.locked);
    button->SetHintText(TranslateKey(state.hintKey));
    button->SetIcon(kvpf::Image::FromResourceIcon(state.icon, 16));
}

}  // namespace Kavri::Cam::MW::UI::Milling
