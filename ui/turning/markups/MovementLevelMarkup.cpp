// The turning movement-level page: building, refreshing from the
// parameters, the warning test and the control handlers. The scene side is
// in MovementLevelMarkupScene.cpp.

#include "ui/turning/markups/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/TurningAuxModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Turning {
namespace {
using TurningLevelGroup = MW::Turning::AuxiliaryMovementLevelParametersAccessor;





}  // namespace

// ---------------------------------------------------------------- building

void MovementLevelMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    attachForm(builder.GetForm());
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    TurningLevelGroup& g = *accessor.Get();

    c_.movementGapFrame = addTitledFrame(builder, L"MovementGapFrame");
    StrategyFormBuilder inGaps = builder.CreateSubBuilder({}, c_.movementGapFrame);
    c_.movementGapGrid = AddGrid(inGaps, L"MovementGapGrid", 2, 2);
    c_.movementGapGrid->SetWidthRatio({0.7, 0.3});
    StrategyFormBuilder inGapGrid = builder.CreateSubBuilder({}, c_.movementGapGrid);
    const auto gapInput = [&](const DoubleParameterAccessor& parameter, int row, double byDefault) {
        kvpf::NumericInputControl* input = inGapGrid.AddNumericInput(parameter);
        c_.movementGapGrid->Cell(row, 0).SetContent(static_cast<kvpf::BaseControl*>(input));
        input->SetMin(0.0);
        input->SetDefaultValue(byDefault, Millimetre());
        input->SetAllowVariable(true);
        SubscribeEvent(input->OnValueChanged(), [this](double) { refreshForm(); });
        return input;
    };
    const auto kindSelect = [&](const IntParameterAccessor& parameter, int row) {
        kvpf::SelectControl* select = inGapGrid.AddSelect(parameter);
        c_.movementGapGrid->Cell(row, 1).SetContent(static_cast<kvpf::BaseControl*>(select));
        SubscribeEvent(select->OnIndexChanged(), [this](int) { refreshForm(); });
        return select;
    };
    c_.rapidGapInput = gapInput(g.RapidMovementGap, 0, 20.0);
    c_.rapidTypeSelect = kindSelect(g.RapidMovementType, 0);
    c_.safetyGapInput = gapInput(g.SafetyMovementGap, 1, 5.0);
    c_.safetyTypeSelect = kindSelect(g.SafetyMovementType, 1);

    c_.safetyZoneFrame = addTitledFrame(builder, L"SafetyZoneFrame");
    StrategyFormBuilder inZone = builder.CreateSubBuilder({}, c_.safetyZoneFrame);
    buildElementSelect(inZone, g.Element);
    c_.safetyZoneButton = inZone.AddCheckButton(g.SafetyZoneUse);
    followSafetyZone_ = g.SafetyZoneUse.GetValue();
    SubscribeEvent(c_.safetyZoneButton->OnCheckedChanged(), [this](bool) { onSafetyZoneButton(); });

    c_.xGrid = AddGrid(inZone, L"XGrid", 1, 2);
    c_.xGrid->SetWidthRatio({1.0, 0.0});
    StrategyFormBuilder inXGrid = builder.CreateSubBuilder({}, c_.xGrid);
    c_.xInput = inXGrid.AddNumericInput(g.X);
    c_.xGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c_.xInput));
    if (isFaceStrategy()) {
        c_.xInput->SetLabel(TurningMovementLevelText(L"FaceX"));
        c_.xInput->SetHintText(TurningMovementLevelText(L"FaceX.Hint"));
    }
    xButtonIndex_ = c_.xInput->AddAdditionalButton(L"Inherit", kvpf::Image::FromResourceIcon(kInheritedIcon, 16), CString());
    c_.xInput->SetAdditionalButtonText(xButtonIndex_, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    if (const auto x = getInheritedX()) c_.xInput->SetDefaultValue(*x);
    c_.xInput->SetAllowVariable(true);
    SubscribeEvent(c_.xInput->OnValueChanged(), [this](double) { onXChanged(); });
    SubscribeEvent(c_.xInput->OnAdditionalButtonClick(xButtonIndex_), [this] { onXInheritToggled(); });
    SubscribeEvent(c_.xInput->OnGotFocus(), [this] { takePicksWhileTyping(c_.xInput); });
    c_.xWarning = AddStaticText(c_.xGrid->Cell(0, 1), L"XWarning");
    c_.xWarning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c_.xWarning->SetHintText(TurningMovementLevelText(L"VisualWarning.Hint"));
    c_.xWarning->SetVisible(false);

    buildLook(builder, inZone, MovementLevelLookParameters::Of(g));

    updateVisualDefaults();
    updateManipsOrigin();
}

// ---------------------------------------------------------------- refresh

void MovementLevelMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    SafetyZone* zone = getSafetyZone();
    if (!zone) {
        // The zone went: the level no longer follows it.
        {
            MovementLevelAccessor accessor = getMovementLevelAccessor();
            if (accessor.Get()->SafetyZoneUse.GetValue() && holdsElement()) c_.elementSelect->RemoveAll();
        }
        setUseSafetyZone(false);
    } else if ((c_.safetyZoneButton->IsChecked() || followSafetyZone_) && GetFirstSelectedObject(c_.elementSelect) != zone) {
        // Through the select: its binding stores the element.
        c_.elementSelect->SetSingleObject(zone);
        setUseSafetyZone(true);
        followSafetyZone_ = true;
    }

    const bool pressed = c_.safetyZoneButton->IsChecked();
    if (c_.safetyZoneButton->IsVisible() != (zone != nullptr)) c_.safetyZoneButton->SetVisible(zone != nullptr);
    c_.safetyZoneButton->SetHintText(MovementLevelText(pressed ? L"ElementInherited.Hint" : L"ElementNotInherited.Hint"));
    c_.elementSelect->SetAllowUserCreate(!pressed);
    c_.elementSelect->SetAllowUserClear(!pressed);

    refreshElement(GetFirstSelectedObject(c_.elementSelect));
    updateVisualDefaults();

    bool inherited = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        inherited = accessor.Get()->InheritedX.GetValue();
    }
    if (inherited) {
        if (const auto x = getInheritedX()) writeInheritedX(*x, true);
        SetInheritedAppearance(true, c_.xInput, xButtonIndex_);
    } else {
        SetInheritedAppearance(false, c_.xInput, xButtonIndex_);
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        MarkFromSource(accessor.Get()->X, false);
    }
    updateWarning();
    updateManipsOrigin();

    refreshLookVisibility();
    refreshManipsVisibility();
    refreshUse();
}

// A value no link takes is shown disabled: links in the work plane take no
// gap, and only a link at the clearance area takes the level and its zone.
void MovementLevelMarkup::refreshUse() {
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    TurningLevelGroup& g = *accessor.Get();
    c_.rapidGapInput->SetEnabled(isInUse(g.RapidMovementGap));
    c_.rapidTypeSelect->SetEnabled(isInUse(g.RapidMovementType));
    c_.safetyGapInput->SetEnabled(isInUse(g.SafetyMovementGap));
    c_.safetyTypeSelect->SetEnabled(isInUse(g.SafetyMovementType));
    const bool level = isInUse(g.X);
    if (!level) c_.xInput->SetEnabled(false);
    c_.elementSelect->SetEnabled(level);
    c_.safetyZoneButton->SetEnabled(isInUse(g.SafetyZoneUse));
}

// An element gives the level: X from the strategy, Y and Z from the element
// (a safety zone's position, another element's low corner), and a safety
// zone its look as well.
void MovementLevelMarkup::refreshElement(CKVObject* element) {
    if (!element) {
        c_.xInput->SetEnabled(true);
        c_.xInput->SetAdditionalButtonVisible(xButtonIndex_, true);
        setLookEnabled(true);
        return;
    }
    c_.xInput->SetEnabled(false);
    c_.xInput->SetAdditionalButtonVisible(xButtonIndex_, false);
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->InheritedX.SetValue(false);
    }
    auto* zone = dynamic_cast<SafetyZone*>(element);
    if (const auto x = getInheritedX()) {
        writeInheritedX(*x, true);
        setLookEnabled(zone == nullptr);
    }
    MCS* mcs = getMCS();
    const LCSystem& frame = ConverterFunctions::GetLcs(mcs);
    KVM::SSE::Vector3d local;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        TurningLevelGroup& g = *accessor.Get();
        if (zone) {
            local = MW::Turning::GetSafetyZonePosition(*zone, mcs);
            MovementLevelLookParameters::Of(g).markFromSource();
            followSafetyZone_ = c_.safetyZoneButton->IsChecked();
        } else {
            const PK_BOX_s box = ConverterFunctions::GetNABox(element->AsSelectableObject(), frame);
            local = KVM::SSE::Vector3d(box.coord[0], box.coord[1], box.coord[2]);
            followSafetyZone_ = false;
        }
        g.Y.SetValueAs(local.y, KVUnits::Meter);
        g.Z.SetValueAs(local.z, KVUnits::Meter);
    }
    placeManips(localToGlobal(mcs, local));
}

// The input shows the strategy's X in millimetres; X keeps the source's mark.
void MovementLevelMarkup::writeInheritedX(const DoubleValue& value, bool quiet) {
    const double millimetres = value.GetValueAs(Millimetre());
    const double shown = kvtypes::Unit::Convert(c_.xInput->GetValue(), c_.xInput->GetUnit(), Millimetre());
    if (std::abs(shown - millimetres) >= kvpf::kValueTolerance) {
        if (quiet)
            SetControlValueAndUnit(updatingControls_, c_.xInput, millimetres, Millimetre());
        else
            c_.xInput->SetValue(millimetres, Millimetre());
    }
    DoubleValue marked(millimetres, Millimetre());
    marked.SetFromSource(true);
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    accessor.Get()->X.SetValue(marked);
}

bool MovementLevelMarkup::isXBelowLimit() {
    if (!isBuilt()) return false;
    std::optional<DoubleValue> bound = getGeometryLimitX();
    if (!bound) return false;
    for (const std::optional<DoubleValue>& other : {getStockLimitX(), getStrategyLimitX()})
        if (other && other->IsValueGreater(*bound)) bound = other;
    return Shown(c_.xInput).IsValueLess(*bound);
}

void MovementLevelMarkup::updateWarning() { c_.xWarning->SetVisible(isXBelowLimit()); }

void MovementLevelMarkup::updateVisualDefaults() {
    if (!isBuilt()) return;
    std::unique_ptr<DefaultValueGetter> getter = createDefaultGetter();
    if (!getter) return;
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    applyLookDefaults(*getter, MovementLevelLookParameters::Of(*accessor.Get()));
}

void MovementLevelMarkup::setUseSafetyZone(bool on) {
    UpdatingScope scope(updatingButton_);
    c_.safetyZoneButton->SetChecked(on);
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    accessor.Get()->SafetyZoneUse.SetValue(on);
}

// ---------------------------------------------------------------- handlers

void MovementLevelMarkup::onXChanged() {
    if (updatingControls_) return;
    if (c_.xInput->IsEnabled()) followSafetyZone_ = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->InheritedX.SetValue(false);
    }
    SetInheritedAppearance(false, c_.xInput, xButtonIndex_);
    updateWarning();
    updateManipsOrigin();
    refreshForm();
}

void MovementLevelMarkup::onXInheritToggled() {
    bool wasInherited = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        wasInherited = accessor.Get()->InheritedX.GetValue();
        accessor.Get()->InheritedX.SetValue(!wasInherited);
        if (wasInherited) MarkFromSource(accessor.Get()->X, false);
    }
    if (!wasInherited)
        if (const auto x = getInheritedX()) writeInheritedX(*x, true);
    c_.xInput->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onSafetyZoneButton() {
    if (updatingButton_) return;
    followSafetyZone_ = false;
    c_.elementSelect->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onElementRemoved(const std::vector<GenericObjectInfo>& removed) {
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->InheritedX.SetValue(false);
    }
    updateManipsOrientation();
    if (!removed.empty() && removed.front().object) resetLevelToPart();
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        MarkFromSource(accessor.Get()->X, false);
    }
    updateMarkupDialog();
}

// ---------------------------------------------------------------- filters and activation

void MovementLevelMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    addElementFilters(active, filters, c_.safetyZoneButton);
}

}  // namespace Kavri::Cam::MW::UI::Turning
