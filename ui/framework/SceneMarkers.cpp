#include "ui/framework/SceneMarkers.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"

#include <cmath>

namespace Kavri::Cam::MW::UI {

std::shared_ptr<BallManip> MakeMarkerBall(mnp3d::IManipHost* host, const kvpf::NumericInputControl* size,
                                          const kvpf::ColorSelectControl* color, mnp3d::BallElem*& ball) {
    auto manip = std::make_shared<BallManip>(host);
    manip->Init();
    manip->SetVisible(false);
    ball = new mnp3d::BallElem(manip.get());
    if (size) ball->SetSize(size->GetValue());
    if (color) ball->SetColor(color->GetValue());
    ball->SetActive(false);
    ball->SetClickable(false);
    return manip;
}

MarkerLookControls AddMarkerLook(Cam::UI::StrategyFormBuilder& builder, Cam::UI::StrategyFormBuilder& container,
                                 const CString& prefix, const std::function<CString(const CString&)>& text,
                                 const DoubleParameterAccessor& size, const IntParameterAccessor& color,
                                 const IntParameterAccessor& symbol, int defaultColor, MarkerLookOptions options) {
    MarkerLookControls c;
    c.expander = AddExpander(container, prefix + L"Expander");
    c.expander->SetHeaderText(text(prefix + L"Expander"));
    c.expander->SetHintText(text(prefix + L"Expander.Hint"));
    c.expander->SetExpanded(options.expanded);
    Cam::UI::StrategyFormBuilder inExpander = builder.CreateSubBuilder({}, c.expander);
    c.size = inExpander.AddNumericInput(size);
    c.size->SetLabel(text(prefix + L"Size"));
    c.size->SetHintText(text(prefix + L"Size.Hint"));
    if (const auto& descriptor = size.GetParameterDescriptor())
        if (const BaseValue* byDefault = descriptor->GetDefaultValue())
            if (const DoubleValue* number = byDefault->AsDouble()) c.size->SetDefaultValue(*number);
    c.size->SetMin(0.0);
    c.size->SetMax(100.0);
    c.color = inExpander.AddColorSelect(color);
    c.color->SetLabel(text(prefix + L"Color"));
    c.color->SetHintText(text(prefix + L"Color.Hint"));
    c.color->SetDefaultValue(defaultColor);
    c.symbol = inExpander.AddSelect(symbol);
    c.symbol->SetLabel(text(prefix + L"Symbol"));
    c.symbol->SetHintText(text(prefix + L"Symbol.Hint"));
    if (options.bracketSecondSymbol && c.symbol->GetItemCount() > 1) {
        const kvpf::SelectItem& item = c.symbol->GetItem(1);
        c.symbol->SetItemText(item.customId, L"[" + item.text + L"]");
    }
    c.symbol->SetVisible(false);
    return c;
}

void FollowMarkerLook(const MarkerLookControls& look, mnp3d::BallElem* const& ball) {
    SubscribeEvent(look.size->OnValueChanged(), [&look, &ball](double) {
        if (ball) ball->SetSize(look.size->GetValue());
    });
    SubscribeEvent(look.color->OnValueChanged(), [&look, &ball](int) {
        if (ball) ball->SetColor(look.color->GetValue());
    });
}

KVM::SSE::Vector3d DraggedPlaceInMetres(const KVM::SSE::Matrix4d& map, CKvw32Doc* document) {
    const kvtypes::Unit* unit = document ? document->GetLinearUnit() : LinConv::UserUnit(nullptr);
    const KVM::SSE::Vector3d dragged = map.GetTranslation();
    return KVM::SSE::Vector3d(kvtypes::Unit::Convert(dragged.x, unit, KVUnits::Meter),
                              kvtypes::Unit::Convert(dragged.y, unit, KVUnits::Meter),
                              kvtypes::Unit::Convert(dragged.z, unit, KVUnits::Meter));
}

bool TakeFrameRotation(FrameRotation& seen, const MCS* mcs) {
    const KVM::SSE::Matrix4d map = mcs ? mcs->GetLCSystem().GetMapToGlobal() : KVM::SSE::Matrix4d::IDENTITY;
    FrameRotation rotation{};
    bool same = true;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const size_t i = static_cast<size_t>(row * 3 + column);
            rotation[i] = map(row, column);
            if (std::abs(rotation[i] - seen[i]) > kvpf::kValueTolerance) same = false;
        }
    if (same) return false;
    seen = rotation;
    return true;
}

void OrientPointDrivers(FrameRotation& seen, MCS* mcs, Cam::UI::PointManipDriver* start, Cam::UI::PointManipDriver* end) {
    if (!start || !end) return;
    if (start->IsInteracting() || end->IsInteracting()) return;
    if (!TakeFrameRotation(seen, mcs)) return;
    start->SetOrientation(mcs);
    end->SetOrientation(mcs);
}

}  // namespace Kavri::Cam::MW::UI
