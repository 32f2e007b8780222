#include "ui/holemaking/TransitionMarkup.h"

#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/LockToggle.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
constexpr const wchar_t* kHoleTransitionKeys = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.TransitionMarkup.";

// Transition types and movement shapes.
constexpr int kMovement = 2;
constexpr int kLine = 0;
// Which input drives the minimum distance between areas.
constexpr int kToolDiameterPercent = 0;
constexpr int kValue = 1;

CString HoleTransitionText(const CString& name) { return TranslateKey(kHoleTransitionKeys, name); }

kvpf::FrameControl* Frame(StrategyFormBuilder& builder, const CString& name) {
    kvpf::FrameControl* frame = AddFrame(builder, name);
    frame->SetHeaderText(HoleTransitionText(name));
    frame->SetHintText(HoleTransitionText(name + L".Hint"));
    return frame;
}

// A movement shape is chosen only for plain movements; any other transition moves in a line.
void FollowTransition(const kvpf::SelectControl* transition, kvpf::SelectControl* movement, bool takesShapes) {
    const bool shaped = takesShapes && transition->GetCustomId() == kMovement;
    movement->SetVisible(shaped);
    if (!shaped) movement->SetIndexByCustomId(kLine);
}

}  // namespace

double TransitionMarkup::toolDiameterInValueUnit() { return getToolDiameter().GetValueAs(c_.valueInput->GetUnit()); }

// ---------------------------------------------------------------- building

kvpf::SelectControl* TransitionMarkup::addTransitionSelect(StrategyFormBuilder& builder, kvpf::FrameControl* frame,
                                                           const IntParameterAccessor& parameter) {
    kvpf::SelectControl* select = addMovementSelect(builder, frame, parameter);
    // Through the interface, so that the expander refreshes its tab too.
    SubscribeEvent(select->OnIndexChanged(), [this](int) { updateMarkupDialog(); });
    return select;
}

kvpf::SelectControl* TransitionMarkup::addMovementSelect(StrategyFormBuilder& builder, kvpf::FrameControl* frame,
                                                         const IntParameterAccessor& parameter) {
    return builder.CreateSubBuilder({}, frame).AddSelect(parameter);
}

void TransitionMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    TransitionAccessor accessor = getTransitionAccessor();
    AuxiliaryTransitionParametersAccessor& g = *accessor.Get();

    c_.holeFrame = Frame(builder, L"HoleFrame");
    subscribeActivation(builder.GetForm());
    c_.holeTransitionSelect = addTransitionSelect(builder, c_.holeFrame, g.HoleTransitionType);
    c_.holeMovementSelect = addMovementSelect(builder, c_.holeFrame, g.HoleMovementType);

    c_.areaFrame = Frame(builder, L"AreaFrame");
    c_.areaTransitionSelect = addTransitionSelect(builder, c_.areaFrame, g.AreaTransitionType);
    c_.areaMovementSelect = addMovementSelect(builder, c_.areaFrame, g.AreaMovementType);

    StrategyFormBuilder inArea = builder.CreateSubBuilder({}, c_.areaFrame);
    c_.distanceGrid = AddGrid(inArea, L"AreaMinDistanceGrid", 1, 5);
    c_.distanceGrid->SetWidthRatio({0.0, 0.0, 0.5, 0.0, 0.5});
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c_.distanceGrid);

    kvpf::StaticTextControl* label = AddStaticText(c_.distanceGrid->Cell(0, 0), L"AreaMinDistanceLabel");
    label->SetText(DescriptorName(g.AreaMinDistanceValue) + L":");
    label->SetHintText(DescriptorHint(g.AreaMinDistanceValue));

    c_.percentToggle = AddLockToggle(c_.distanceGrid->Cell(0, 1), L"LeadInTanExtPercentToggle",
                                 DescriptorHint(g.AreaMinDistancePercent));
    SubscribeEvent(c_.percentToggle->OnLockedChanged(), [this](kvpf::CheckState) { onPercentToggleLockChanged(); });

    c_.percentInput = inGrid.AddNumericInput(g.AreaMinDistancePercent);
    c_.distanceGrid->Cell(0, 2).SetContent(static_cast<kvpf::BaseControl*>(c_.percentInput));
    c_.percentInput->SetFakeUnit(L"%");
    c_.percentInput->SetMin(0.0, false);
    c_.percentInput->SetAllowVariable(true);
    c_.percentInput->SetLabelPosition(kLabelBeside);
    SubscribeEvent(c_.percentInput->OnValueChanged(), [this](double) { onPercentChanged(); });

    c_.valueToggle = AddLockToggle(c_.distanceGrid->Cell(0, 3), L"AreaMinDistanceValueToggle",
                               DescriptorHint(g.AreaMinDistanceValue));
    SubscribeEvent(c_.valueToggle->OnLockedChanged(), [this](kvpf::CheckState) { onValueToggleLockChanged(); });

    c_.valueInput = inGrid.AddNumericInput(g.AreaMinDistanceValue);
    c_.distanceGrid->Cell(0, 4).SetContent(static_cast<kvpf::BaseControl*>(c_.valueInput));
    c_.valueInput->SetLabelPosition(kLabelBeside);
    c_.valueInput->SetMin(0.0, false);
    c_.valueInput->SetAllowVariable(true);
    c_.valueInput->SetDefaultValue(2.0 * getToolDiameter().GetValueAs(KVUnits::Millimeter), KVUnits::Millimeter);
    SubscribeEvent(c_.valueInput->OnValueChanged(), [this](double) { onValueChanged(); });

    // The lock events reach the toggle handlers, which write the mode back
    // and enable the driving input; nothing else sets the enabled states, so
    // that showing the page later derives the other input, never the driving one.
    const bool byPercent = g.AreaMinDistanceParams.GetValue() == kToolDiameterPercent;
    c_.percentToggle->SetLocked(byPercent);
    c_.valueToggle->SetLocked(!byPercent);

    FollowTransition(c_.holeTransitionSelect, c_.holeMovementSelect, takesMovementShapes());
    FollowTransition(c_.areaTransitionSelect, c_.areaMovementSelect, takesMovementShapes());
    applyStrategyTexts();
}

// Active while the page of the header is shown and, inside a tab control,
// the markup's own tab is the current one.
void TransitionMarkup::subscribeActivation(Cam::UI::BaseStrategyForm* form) {
    if (!form) return;
    kvpf::BaseControl* child = c_.holeFrame;
    kvpf::TabControl* tab = nullptr;
    for (kvpf::BaseControl* parent = child->GetParent(); parent; child = parent, parent = parent->GetParent())
        if ((tab = dynamic_cast<kvpf::TabControl*>(parent))) break;
    if (tab) {
        const int own = child->IndexInParent();
        SubscribeEvent(tab->OnIndexChanged(), [this, tab, own](int) { setActive(tab->GetCurrentTab() == own); });
        SubscribeEvent(form->OnHeaderSelectIndexChangedEvent(), [this, tab, own](int index, const IHeaderSelectItem*) {
            setActive(index == getHeaderPageIndex() && tab->GetCurrentTab() == own);
        });
        if (own != -1) return;
    }
    SubscribeEvent(form->OnHeaderSelectIndexChangedEvent(),
                   [this](int index, const IHeaderSelectItem*) { setActive(index == getHeaderPageIndex()); });
}

// ---------------------------------------------------------------- refresh

void TransitionMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    TransitionAccessor accessor = getTransitionAccessor();
    FollowTransition(c_.holeTransitionSelect, c_.holeMovementSelect, takesMovementShapes());
    FollowTransition(c_.areaTransitionSelect, c_.areaMovementSelect, takesMovementShapes());
    if (!c_.percentToggle->IsLocked() && accessor.Get()->AreaMinDistanceParams.GetValue() == kToolDiameterPercent)
        c_.percentToggle->SetLocked(true);
}

void TransitionMarkup::setActive(bool active) {
    if (active == active_) return;
    if (active && isBuilt()) {
        // The tool may have changed while the page was hidden.
        const double d = toolDiameterInValueUnit();
        if (c_.valueInput->IsEnabled()) {
            const bool zero = std::abs(d) < kEps;
            SetControlValue(updating_, c_.percentInput, zero ? 0.0 : c_.valueInput->GetValue() * 100.0 / d);
        } else {
            SetControlValue(updating_, c_.valueInput, d * c_.percentInput->GetValue() / 100.0);
        }
    }
    active_ = active;
}

// ---------------------------------------------------------------- toggles and inputs

// One of the two toggles is always locked: the user can only lock the other one.
void TransitionMarkup::onPercentToggleLockChanged() {
    if (!c_.percentToggle->IsLocked()) {
        kvpf::SuppressUserEventsScope quiet(c_.percentToggle);
        c_.percentToggle->SetLocked(true);
        return;
    }
    getTransitionAccessor().Get()->AreaMinDistanceParams.SetValue(kToolDiameterPercent);
    {
        kvpf::SuppressUserEventsScope quiet(c_.valueToggle);
        c_.valueToggle->SetLocked(false);
    }
    c_.valueInput->SetEnabled(false);
    c_.percentInput->SetEnabled(true);
}

void TransitionMarkup::onValueToggleLockChanged() {
    if (!c_.valueToggle->IsLocked()) {
        kvpf::SuppressUserEventsScope quiet(c_.valueToggle);
        c_.valueToggle->SetLocked(true);
        return;
    }
    getTransitionAccessor().Get()->AreaMinDistanceParams.SetValue(kValue);
    {
        kvpf::SuppressUserEventsScope quiet(c_.percentToggle);
        c_.percentToggle->SetLocked(false);
    }
    c_.valueInput->SetEnabled(true);
    c_.percentInput->SetEnabled(false);
}

void TransitionMarkup::onPercentChanged() {
    if (updating_ || !c_.percentToggle->IsLocked()) return;
    SetControlValue(updating_, c_.valueInput, toolDiameterInValueUnit() * c_.percentInput->GetValue() / 100.0);
}

void TransitionMarkup::onValueChanged() {
    if (updating_ || !c_.valueToggle->IsLocked()) return;
    const double d = toolDiameterInValueUnit();
    const bool zero = std::abs(d) < kEps;
    SetControlValue(updating_, c_.percentInput, zero ? 0.0 : c_.valueInput->GetValue() * 100.0 / d);
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking
