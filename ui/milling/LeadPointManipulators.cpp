// The point manipulators of leads through a point: one driver and one ball
// per lead situation, placed at the situation's X, Y, Z (machining
// coordinates), oriented along the machining's coordinate system, shown only
// for a lead of type User on the visible page, and the pick filters of the
// situations' element selects.

#include "kavri/host/CamObjects.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/SceneMarkers.h"
#include "ui/milling/LeadInOutGroups.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

namespace Kavri::Cam::MW::UI::Milling {

namespace {

// An input's value in metres; 0 without an input.
double InMetresOrZero(const kvpf::NumericInputControl* input) {
    return input ? DoubleValue(input->GetValue(), input->GetUnit()).GetValueAs(Metre()) : 0.0;
}
}  // namespace

void RoughLeadInOutMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    auto all = groups();
    for (size_t i = 0; i < all.size(); ++i) {
        LeadCommonControls& group = *all[i];
        if (group.pointDriver) continue;
        group.pointDriver = std::make_shared<Cam::UI::PointManipDriver>(host);
        updateManipOrientation();
        group.pointDriver->SetVisible(false);
        group.ballManip = MakeMarkerBall(host, nullptr, nullptr, group.ballElem);
        group.ballElem->SetSize(10);
        updatePointManipPosition(group);
        LeadCommonControls* g = &group;
        using Dynamic = Cam::UI::PointManipDriver::DynamicEvent;
        using End = Cam::UI::PointManipDriver::EndEvent;
        Dynamic::Connect(group.pointDriver->EvOnDynamicUserAction,
                         [this, g](CKVAssocReference<const Kavri::GeomFixes::GeomFix> fix) {
                             if (fix) onPointDragged(*g, *fix);
                         });
        End::Connect(group.pointDriver->EvOnEndAction, [this, g] { onPointDropped(*g); });
    }
}

void RoughLeadInOutMarkup::updatePointManipPosition(LeadCommonControls& group) {
    if (!group.xInput || !group.yInput || !group.zInput) return;
    KVM::SSE::Vector3d point(InMetresOrZero(group.xInput), InMetresOrZero(group.yInput), InMetresOrZero(group.zInput));
    point = localToGlobal(getMCS(), point);
    if (group.pointDriver) group.pointDriver->SetOrigin(point);
    if (group.ballElem) group.ballElem->Position() = LinConv::ModelToUserPoint(getDocument(), point);
}

void RoughLeadInOutMarkup::updateManipOrientation() {
    auto all = groups();
    for (LeadCommonControls* group : all)
        if (!group->pointDriver || group->pointDriver->IsInteracting()) return;
    MCS* mcs = getMCS();
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (mcs) {
        const KVM::SSE::Matrix4d map = mcs->GetLCSystem().GetMapToGlobal();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) rotation[static_cast<size_t>(r * 3 + c)] = map(r, c);
    }
    bool changed = false;
    for (size_t i = 0; i < rotation.size(); ++i)
        if (std::fabs(rotation[i] - lastOrientation[i]) > 1e-8) changed = true;
    if (!changed) return;
    lastOrientation = rotation;
    for (LeadCommonControls* group : all) group->pointDriver->SetOrientation(mcs);
}

void RoughLeadInOutMarkup::refreshValuePair(kvpf::NumericInputControl* first, kvpf::NumericInputControl* second) {
    kvpf::NumericInputControl* input = first && first->IsLocked() ? first : second;
    if (!input) return;
    const double value = input->GetValue();
    input->SetValue(value + 1e-7);
    input->SetValue(value);
}

void RoughLeadInOutMarkup::setActive(bool on) {
    if (on == active) return;
    if (on) {
        updateMarkupDialog();
        updateManipOrientation();
    }
    refreshValuePair(leadInMaxDiameterValueInput, leadInMaxDiameterPercentInput);
    refreshValuePair(leadInMinDiameterValueInput, leadInMinDiameterPercentInput);
    refreshValuePair(leadInMaxLengthValueInput, leadInMaxLengthPercentInput);
    refreshValuePair(leadInMinLengthValueInput, leadInMinLengthPercentInput);
    refreshValuePair(leadInWidthValueInput, leadInWidthPercentInput);
    refreshValuePair(leadInLengthValueInput, leadInLengthPercentInput);
    refreshValuePair(leadInArcRadiusValueInput, leadInArcRadiusPercentInput);
    refreshValuePair(leadOutLengthValueInput, leadOutLengthPercentInput);
    refreshValuePair(leadOutArcRadiusValueInput, leadOutArcRadiusPercentInput);
    auto all = groups();
    for (size_t i = 0; i < all.size(); ++i) {
        LeadCommonControls& group = *all[i];
        refreshValuePair(group.lengthValueInput, group.lengthPercentInput);
        refreshValuePair(group.helixDiameterValueInput, group.helixDiameterPercentInput);
        // The manipulators are made all at once: without the first, there are none.
        if (!group.pointDriver) return;
        kvpf::ObjectSelectControl* select = group.elementSelect;
        kvpf::IControlSurface* surface = select ? select->GetSurface() : nullptr;
        const bool shown = on && select && select->IsVisible() && surface && surface->GetActiveObjectSelect() == select &&
                           !GetFirstSelectedObject(select);
        group.pointDriver->SetDraggable(!select || select->GetUserEditObject() == nullptr);
        group.pointDriver->SetVisible(shown);
        if (group.ballManip) group.ballManip->SetVisible(shown);
        if (shown && group.ballElem)
            group.ballElem->SetColor(ColorFromRgb(getToolPathStyle().GetStyle(i % 2 == 0 ? 6 : 7).GetColor()));
    }
    active = on;
}

void RoughLeadInOutMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active) return;
    for (LeadCommonControls* group : groups())
        if (group->elementSelect == active) {
            filters.AddFilter(MakeTypeFilter(107));
            filters.AddFilter(MakeTypeFilter(23));
            return;
        }
}

void RoughLeadInOutMarkup::onPointDragged(LeadCommonControls& group, const Kavri::GeomFixes::GeomFix&) {
    if (!group.pointDriver) return;
    const KVM::SSE::Vector3d user = group.pointDriver->GetDynamicMap().GetTranslation();
    const KVM::SSE::Vector3d local = globalToLocal(LinConv::UserToModelPoint(getDocument(), user));
    auto inUnit = [](double metres, const kvpf::NumericInputControl* input) {
        return DoubleValue(metres, Metre()).GetValueAs(input->GetUnit());
    };
    const double x = inUnit(local.x, group.xInput), y = inUnit(local.y, group.yInput), z = inUnit(local.z, group.zInput);
    if (Differs(z, group.zInput->GetValue())) {
        if (isFirstOrLast(group)) {
            LeadInOutGroup page = getLeadInOutAccessor();
            const BoolParameterAccessor& inherited =
                &group == &firstLeadIn ? page.Get()->FirstLeadInInheritedZ : page.Get()->LastLeadOutInheritedZ;
            if (inherited.GetValue()) inherited.SetValue(false);
        }
        updateMarkupDialog();
    } else if (Differs(x, group.xInput->GetValue()) || Differs(y, group.yInput->GetValue())) {
        updateMarkupDialog();
    }
    if (Differs(x, group.xInput->GetValue())) group.xInput->SetValue(x);
    if (Differs(y, group.yInput->GetValue())) group.yInput->SetValue(y);
    if (Differs(z, group.zInput->GetValue())) group.zInput->SetValue(z);
}

void RoughLeadInOutMarkup::onPointDropped(LeadCommonControls& group) {
    if (!group.pointDriver) return;
    SelectableObject* object = group.pointDriver->GetBind3DObject();
    if (!object) return;
    // The select is bound to the group's Element: showing the object writes the reference.
    if (group.elementSelect) group.elementSelect->SetSingleObject(object, false);
    updateMarkupDialog();
}

}  // namespace Kavri::Cam::MW::UI::Milling
