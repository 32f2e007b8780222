#include "ui/holemaking/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctions.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using HoleLevelGroup = AuxiliaryMovementLevelParametersAccessor;

// The parameter, not the input, is asked: the input may already show the
// level the strategy works out while the parameter still holds another number.
bool HoldsInheritedZ(HoleLevelGroup& g, const DoubleValue& z) {
    return IsStoredFromSource(g.Z) && !z.IsValueNotEqual(g.Z.GetValue());
}

constexpr double kMinGap = 1e-8;

}  // namespace

double MovementLevelMarkup::zInputMetres() const {
    return kvtypes::Unit::Convert(c_.zInput->GetValue(), c_.zInput->GetUnit(), KVUnits::Meter);
}

// ---------------------------------------------------------------- building

void MovementLevelMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    attachForm(builder.GetForm());
    MovementLevelAccessor accessor = getAccessor();
    HoleLevelGroup& g = *accessor.Get();

    c_.movementGapFrame = addTitledFrame(builder, L"MovementGapFrame");
    StrategyFormBuilder inGaps = builder.CreateSubBuilder({}, c_.movementGapFrame);
    c_.rapidGapInput = inGaps.AddNumericInput(g.RapidMovementGap);
    c_.rapidGapInput->SetMin(kMinGap);
    c_.rapidGapInput->SetDefaultValue(20.0, Millimetre());
    c_.rapidGapInput->SetAllowVariable(true);
    SubscribeEvent(c_.rapidGapInput->OnValueChanged(), [this](double) { refreshForm(); });
    c_.safetyGapGrid = AddGrid(inGaps, L"SafetyMovementGapGrid", 1, 2);
    c_.safetyGapGrid->SetWidthRatio({0.7, 0.3});
    StrategyFormBuilder inGapGrid = builder.CreateSubBuilder({}, c_.safetyGapGrid);
    c_.safetyGapInput = inGapGrid.AddNumericInput(g.SafetyMovementGap);
    c_.safetyGapGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c_.safetyGapInput));
    c_.safetyGapInput->SetMin(kMinGap);
    c_.safetyGapInput->SetDefaultValue(150.0, Millimetre());
    c_.safetyGapInput->SetAllowVariable(true);
    SubscribeEvent(c_.safetyGapInput->OnValueChanged(), [this](double) { refreshForm(); });
    c_.safetyMovementTypeSelect = inGapGrid.AddSelect(g.SafetyMovementType);
    c_.safetyGapGrid->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(c_.safetyMovementTypeSelect));

    c_.safetyZoneFrame = addTitledFrame(builder, L"SafetyZoneFrame");
    StrategyFormBuilder inZone = builder.CreateSubBuilder({}, c_.safetyZoneFrame);
    buildElementSelect(inZone, g.Element);
    c_.elementButton = inZone.AddCheckButton(g.SafetyZoneUse);
    autoBindZone_ = g.SafetyZoneUse.GetValue();
    SubscribeEvent(c_.elementButton->OnCheckedChanged(), [this](bool) { onElementButtonClicked(); });

    c_.zGrid = AddGrid(inZone, L"ZGrid", 1, 2);
    c_.zGrid->SetWidthRatio({1.0, 0.0});
    StrategyFormBuilder inZGrid = builder.CreateSubBuilder({}, c_.zGrid);
    c_.zInput = inZGrid.AddNumericInput(g.Z);
    c_.zGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c_.zInput));
    zInheritButtonId_ = c_.zInput->AddAdditionalButton(L"Inherit", kvpf::Image::FromResourceIcon(kInheritedIcon, 16), CString());
    c_.zInput->SetAdditionalButtonText(zInheritButtonId_, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    if (const auto z = getInheritedZ()) c_.zInput->SetDefaultValue(*z);
    c_.zInput->SetAllowVariable(true);
    SubscribeEvent(c_.zInput->OnValueChanged(), [this](double) { onZChanged(); });
    SubscribeEvent(c_.zInput->OnAdditionalButtonClick(zInheritButtonId_), [this] { onZInheritClicked(); });
    SubscribeEvent(c_.zInput->OnGotFocus(), [this] { takePicksWhileTyping(c_.zInput); });
    c_.zWarning = AddStaticText(c_.zGrid->Cell(0, 1), L"ZWarning");
    c_.zWarning->SetHintText(MovementLevelText(L"VisualWarning.Hint"));
    c_.zWarning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c_.zWarning->SetVisible(false);

    buildLook(builder, inZone, MovementLevelLookParameters::Of(g));

    updateVisualDefaults();
    updateManipsOrigin();
}

// ---------------------------------------------------------------- refresh

void MovementLevelMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    MovementLevelAccessor accessor = getAccessor();
    HoleLevelGroup& g = *accessor.Get();

    SafetyZone* zone = getSafetyZone();
    if (!zone) {
        // The zone went: the level no longer follows it.
        if (g.SafetyZoneUse.GetValue() && GetFirstSelectedObject(c_.elementSelect)) {
            MarkFromSource(g.Z, false);
            c_.elementSelect->RemoveAll();
        }
        g.SafetyZoneUse.SetValue(false);
        setElementButtonPressed(false);
    } else if (c_.elementButton->IsChecked() || autoBindZone_) {
        bindSafetyZone(accessor, zone);
    }

    const bool pressed = c_.elementButton->IsChecked();
    if (c_.elementButton->IsVisible() != (zone != nullptr)) c_.elementButton->SetVisible(zone != nullptr);
    c_.elementButton->SetHintText(MovementLevelText(pressed ? L"ElementInherited.Hint" : L"ElementNotInherited.Hint"));
    c_.elementSelect->SetAllowUserCreate(!pressed);
    c_.elementSelect->SetAllowUserClear(!pressed);

    CKVObject* element = GetFirstSelectedObject(c_.elementSelect);
    refreshElement(accessor, element);
    updateVisualDefaults();
    refreshInheritedZ(accessor, element != nullptr);
    updateWarning();
    c_.safetyGapInput->SetEnabled(isSafetyGapUsed());
    c_.safetyMovementTypeSelect->SetEnabled(isSafetyMovementTypeUsed());
    updateManipsOrigin();
    refreshLookVisibility();
    refreshManipsVisibility();
}

void MovementLevelMarkup::bindSafetyZone(MovementLevelAccessor& accessor, SafetyZone* zone) {
    if (GetFirstSelectedObject(c_.elementSelect) == zone) return;
    if (CKvw32Doc* doc = document()) accessor.Get()->Element.SetValue(doc->ReferenceOf(zone));
    c_.elementSelect->SetSingleObject(zone);
    setElementButtonPressed(true);
    autoBindZone_ = true;
}

// An element gives the level: Z from the strategy, X and Y from the element's
// box, and a safety zone its look as well.
void MovementLevelMarkup::refreshElement(MovementLevelAccessor& accessor, CKVObject* element) {
    HoleLevelGroup& g = *accessor.Get();
    if (!element) {
        c_.zInput->SetEnabled(true);
        c_.zInput->SetAdditionalButtonVisible(zInheritButtonId_, true);
        setLookEnabled(true);
        return;
    }
    c_.zInput->SetEnabled(false);
    c_.zInput->SetAdditionalButtonVisible(zInheritButtonId_, false);
    g.InheritedZ.SetValue(false);
    if (const auto z = getInheritedZ()) {
        if (!HoldsInheritedZ(g, *z)) writeInheritedZ(accessor, *z);
    }
    const bool isZone = dynamic_cast<SafetyZone*>(element) != nullptr;
    setLookEnabled(!isZone);

    MCS* mcs = getMCS();
    const PK_BOX_s box = ConverterFunctions::GetNABox(element->AsSelectableObject(), ConverterFunctions::GetLcs(mcs));
    if (isZone) {
        MovementLevelLookParameters::Of(g).markFromSource();
        autoBindZone_ = c_.elementButton->IsChecked();
    } else {
        autoBindZone_ = false;
    }
    g.X.SetValueAs(box.coord[0], KVUnits::Meter);
    g.Y.SetValueAs(box.coord[1], KVUnits::Meter);
    const KVM::SSE::Vector3d corner = localToGlobal(mcs, KVM::SSE::Vector3d(box.coord[0], box.coord[1], box.coord[2]));
    placeManips(corner);
}

void MovementLevelMarkup::refreshInheritedZ(MovementLevelAccessor& accessor, bool hasElement) {
    HoleLevelGroup& g = *accessor.Get();
    if (g.InheritedZ.GetValue()) {
        if (const auto z = getInheritedZ()) {
            if (!HoldsInheritedZ(g, *z)) writeInheritedZ(accessor, *z);
        }
        SetInheritedAppearance(true, c_.zInput, zInheritButtonId_);
        return;
    }
    SetInheritedAppearance(false, c_.zInput, zInheritButtonId_);
    if (IsValueFromSource(g.Z) != hasElement) MarkFromSource(g.Z, hasElement);
}

// The input shows the level first: its own write would take the mark away.
void MovementLevelMarkup::writeInheritedZ(MovementLevelAccessor& accessor, const DoubleValue& z) {
    SetControlValueAndUnit(updating_, c_.zInput, z.GetValueAs(Millimetre()), Millimetre());
    DoubleValue value(z.GetValueAs(Millimetre()), Millimetre());
    value.SetFromSource(true);
    accessor.Get()->Z.SetValue(value);
}

void MovementLevelMarkup::updateWarning() { c_.zWarning->SetVisible(isLevelTooLow()); }

void MovementLevelMarkup::updateVisualDefaults() {
    if (!isBuilt()) return;
    std::unique_ptr<DefaultValueGetter> getter = createAuxDefaultGetter();
    if (!getter) return;
    MovementLevelAccessor accessor = getAccessor();
    applyLookDefaults(*getter, MovementLevelLookParameters::Of(*accessor.Get()));
}

void MovementLevelMarkup::setElementButtonPressed(bool pressed) {
    UpdatingScope scope(pressingButton_);
    c_.elementButton->SetChecked(pressed);
    getAccessor().Get()->SafetyZoneUse.SetValue(pressed);
}

// ---------------------------------------------------------------- handlers

void MovementLevelMarkup::onZInheritClicked() {
    MovementLevelAccessor accessor = getAccessor();
    HoleLevelGroup& g = *accessor.Get();
    const bool wasInherited = g.InheritedZ.GetValue();
    g.InheritedZ.SetValue(!wasInherited);
    if (wasInherited) {
        MarkFromSource(g.Z, false);
    } else if (const auto z = getInheritedZ()) {
        writeInheritedZ(accessor, *z);
    }
    c_.zInput->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onZChanged() {
    if (updating_) return;
    if (c_.zInput->IsEnabled()) autoBindZone_ = false;
    getAccessor().Get()->InheritedZ.SetValue(false);
    SetInheritedAppearance(false, c_.zInput, zInheritButtonId_);
    updateWarning();
    updateManipsOrigin();
    refreshForm();
}

void MovementLevelMarkup::onElementButtonClicked() {
    if (pressingButton_) return;
    autoBindZone_ = false;
    c_.elementSelect->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onElementRemoved(const std::vector<GenericObjectInfo>& removed) {
    MovementLevelAccessor accessor = getAccessor();
    accessor.Get()->InheritedZ.SetValue(false);
    updateManipsOrientation();
    if (!removed.empty() && removed.front().object) resetPlane();
    MarkFromSource(getAccessor().Get()->Z, false);
    updateMarkupDialog();
}

// ---------------------------------------------------------------- filters and activation

void MovementLevelMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    addElementFilters(active, filters, c_.elementButton);
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking
