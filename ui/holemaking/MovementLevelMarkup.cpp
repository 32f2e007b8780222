#include "ui/holemaking/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctions.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using Group = AuxiliaryMovementLevelParametersAccessor;

constexpr const wchar_t* kKeyPrefix = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.";

constexpr int kPointMode = 1;
constexpr int kCreationCommand = 1332;
constexpr int kLabelBeside = 1;
constexpr int kLabelAbove = 3;
constexpr int kHorizontal = 1;
constexpr double kMinGap = 1e-8;
// The kinds of element a level may be taken from: points, vertices, edges,
// workplanes, profiles, coordinate systems and safety zones.
constexpr int kElementTypes[] = {107, 23, 24, 25, 166, 27, 313};

CString Key(const CString& name) { return CString(kKeyPrefix) + name; }
CString Text(const CString& name) { return TranslateKey(Key(name).str()); }

template <class Control>
void SetLabelAndHint(Control* control, const CString& name) {
    control->SetLabel(Text(name));
    control->SetHintText(Text(name + L".Hint"));
}

template <class Control>
Control* Framed(Control* control, const CString& name) {
    control->SetHeaderText(Text(name));
    control->SetHintText(Text(name + L".Hint"));
    return control;
}

const kvtypes::Unit* Millimetre() { return KVUnits::Millimeter; }

bool IsFromSource(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

// Sets or clears the source's mark; a parameter still at its default stores
// the default with the mark.
void MarkFromSource(const BaseParameterAccessor& parameter, bool fromSource) {
    if (!parameter.IsBound()) return;
    if (parameter.HasValue()) {
        SetParameterFromSource(parameter, fromSource);
        return;
    }
    const BaseValue* byDefault = parameter.GetValueOrDefault();
    if (!byDefault) return;
    std::unique_ptr<BaseValue> copy = byDefault->Copy();
    auto* calculated = dynamic_cast<CalculatedValue*>(copy.get());
    if (!calculated) return;
    calculated->SetFromSource(fromSource);
    parameter.SetBaseValue(*copy);
}

// The number of a default getter's answer; nothing when it gave none.
std::optional<double> NumberOf(const VariantValue& value) {
    if (!value.IsValid()) return std::nullopt;
    if (value.HoldsDouble()) return value.AsDoubleValue().GetValue();
    return static_cast<double>(value.AsIntValue().GetValue());
}
}  // namespace

MovementLevelMarkup::~MovementLevelMarkup() {
    // The manipulators leave the scene before the controls they read go.
    planeDriver_.reset();
    pointDriver_.reset();
    ball_ = nullptr;
    ballManip_.reset();
}

CKvw32Doc* MovementLevelMarkup::document() const {
    if (!form_ || !form_->GetCtx()) return nullptr;
    return form_->GetCtx()->GetDocument();
}

bool MovementLevelMarkup::isPointMode() const { return c_.modeSelect && c_.modeSelect->GetCustomId() == kPointMode; }

double MovementLevelMarkup::zInputMetres() const {
    return kvtypes::Unit::Convert(c_.zInput->GetValue(), c_.zInput->GetUnit(), KVUnits::Meter);
}

// ---------------------------------------------------------------- building

void MovementLevelMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    form_ = builder.GetForm();
    MovementLevelAccessor accessor = getAccessor();
    Group& g = *accessor.Get();
    subscribeActivation();

    c_.movementGapFrame = Framed(AddFrame(builder, L"MovementGapFrame"), L"MovementGapFrame");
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

    c_.safetyZoneFrame = Framed(AddFrame(builder, L"SafetyZoneFrame"), L"SafetyZoneFrame");
    StrategyFormBuilder inZone = builder.CreateSubBuilder({}, c_.safetyZoneFrame);
    c_.elementSelect = inZone.AddObjectSelect(g.Element);
    c_.elementSelect->SetAllowUserCreate(true);
    c_.elementSelect->SetCreationCommand(kCreationCommand);
    c_.elementSelect->SetAllowUserRemove(false);
    c_.elementSelect->SetAllowUserClear(false);
    SubscribeEvent(c_.elementSelect->OnObjectRemove(),
                   [this](const std::vector<GenericObjectInfo>& removed) { onElementRemoved(removed); });
    SubscribeEvent(c_.elementSelect->OnObjectCreate(), [this] { updateMarkupDialog(); });
    c_.elementButton = inZone.AddCheckButton(g.SafetyZoneUse);
    autoBindZone_ = g.SafetyZoneUse.GetValue();
    SubscribeEvent(c_.elementButton->OnCheckedChanged(), [this](bool) { onElementButtonClicked(); });

    c_.zGrid = AddGrid(inZone, L"ZGrid", 1, 2);
    c_.zGrid->SetWidthRatio({1.0, 0.0});
    StrategyFormBuilder inZGrid = builder.CreateSubBuilder({}, c_.zGrid);
    c_.zInput = inZGrid.AddNumericInput(g.Z);
    c_.zGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c_.zInput));
    zInheritButtonId_ = c_.zInput->AddAdditionalButton(L"Inherit", kvpf::Image::FromResourceIcon(kInheritedIcon, 16), CString());
    if (const auto z = getInheritedZ()) c_.zInput->SetDefaultValue(*z);
    c_.zInput->SetAllowVariable(true);
    SubscribeEvent(c_.zInput->OnValueChanged(), [this](double) { onZChanged(); });
    SubscribeEvent(c_.zInput->OnAdditionalButtonClick(zInheritButtonId_), [this] { onZInheritClicked(); });
    SubscribeEvent(c_.zInput->OnGotFocus(), [this] { onZGotFocus(); });
    c_.zWarning = AddStaticText(c_.zGrid->Cell(0, 1), L"ZWarning");
    c_.zWarning->SetHintText(Text(L"VisualWarning.Hint"));
    c_.zWarning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c_.zWarning->SetVisible(false);

    c_.visualExpander = Framed(AddExpander(inZone, L"VisualExpander"), L"VisualExpander");
    c_.visualExpander->SetExpanded(true);
    StrategyFormBuilder inVisual = builder.CreateSubBuilder({}, c_.visualExpander);
    c_.modeSelect = inVisual.AddSelect(g.SafetyZoneMode);
    SubscribeEvent(c_.modeSelect->OnIndexChanged(), [this](int) { onSafetyZoneModeChanged(); });
    c_.sizeInput = inVisual.AddNumericInput(g.SafetyZoneSize);
    SetLabelAndHint(c_.sizeInput, L"VisualSize");
    c_.sizeInput->SetMin(0.0);
    c_.sizeInput->SetMax(100.0);
    SubscribeEvent(c_.sizeInput->OnValueChanged(), [this](double) {
        if (ball_) ball_->SetSize(c_.sizeInput->GetValue());
    });
    c_.colorSelect = inVisual.AddColorSelect(g.SafetyZoneColor);
    SetLabelAndHint(c_.colorSelect, L"VisualColor");
    SubscribeEvent(c_.colorSelect->OnValueChanged(), [this](int) { onVisualColorChanged(); });
    c_.symbolSelect = inVisual.AddSelect(g.SafetyZoneSymbol);
    SetLabelAndHint(c_.symbolSelect, L"VisualSymbol");
    if (c_.symbolSelect->GetItemCount() > 1) {
        const kvpf::SelectItem& second = c_.symbolSelect->GetItem(1);
        c_.symbolSelect->SetItemText(second.customId, L"[" + second.text + L"]");
    }
    c_.symbolSelect->SetVisible(false);

    c_.transparentGroup = AddGroup(inVisual, L"VisualTransparentGroup", kHorizontal);
    SetLabelAndHint(c_.transparentGroup, L"VisualTransparent");
    c_.transparentGroup->SetLabelPosition(kLabelAbove);
    c_.transparentSlider = c_.transparentGroup->Add(kvpf::SliderControl::Create(L"VisualTransparent"));
    c_.transparentSlider->Setup(0.0, 1.0, 0.1, 0.1);
    c_.transparentSlider->SetLabelPosition(kLabelBeside);
    SetLabelAndHint(c_.transparentSlider, L"VisualTransparent");
    SubscribeEvent(c_.transparentSlider->OnValueChanged(), [this](double) {
        if (planeDriver_) planeDriver_->SetPlaneTransparency(c_.transparentSlider->GetValue());
    });
    StrategyFormBuilder inTransparent = builder.CreateSubBuilder({}, c_.transparentGroup);
    c_.transparentInput = inTransparent.AddNumericInput(g.SafetyZoneTransparent);
    SetLabelAndHint(c_.transparentInput, L"VisualTransparent");
    c_.transparentInput->SetMin(0.0);
    c_.transparentInput->SetMax(1.0);
    c_.transparentInput->SetLockable(false);
    c_.transparentInput->SetAllowVariable(true);
    c_.transparentInput->SetLabelPosition(kLabelBeside);
    c_.transparentSlider->LinkToInputControl(c_.transparentInput);

    c_.lengthInput = inVisual.AddNumericInput(g.SafetyZoneLength);
    SetLabelAndHint(c_.lengthInput, L"VisualLength");
    c_.lengthInput->SetUnitEditable(false);
    SubscribeEvent(c_.lengthInput->OnValueChanged(), [this](double) { onVisualLengthChanged(); });
    c_.widthInput = inVisual.AddNumericInput(g.SafetyZoneWidth);
    SetLabelAndHint(c_.widthInput, L"VisualWidth");
    c_.widthInput->SetUnitEditable(false);
    SubscribeEvent(c_.widthInput->OnValueChanged(), [this](double) { onVisualWidthChanged(); });

    updateVisualDefaults();
    updateManipsOrigin();
}

// Active exactly while the auxiliary header page is shown.
void MovementLevelMarkup::subscribeActivation() {
    if (!form_) return;
    SubscribeEvent(form_->OnHeaderSelectIndexChangedEvent(),
                   [this](int index, const IHeaderSelectItem*) { setActive(index == getHeaderPageIndex()); });
}

void MovementLevelMarkup::refreshForm() {
    if (!form_ || refreshingForm_) return;
    UpdatingScope scope(refreshingForm_);
    form_->UpdateDialog();
}

// ---------------------------------------------------------------- refresh

void MovementLevelMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    MovementLevelAccessor accessor = getAccessor();
    Group& g = *accessor.Get();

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
    c_.elementButton->SetHintText(Text(pressed ? L"ElementInherited.Hint" : L"ElementNotInherited.Hint"));
    c_.elementSelect->SetAllowUserCreate(!pressed);
    c_.elementSelect->SetAllowUserClear(!pressed);

    CKVObject* element = GetFirstSelectedObject(c_.elementSelect);
    refreshElement(accessor, element);
    updateVisualDefaults();
    refreshInheritedZ(accessor, element != nullptr);
    updateWarning();
    updateManipsOrigin();
    refreshVisibility();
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
    Group& g = *accessor.Get();
    if (!element) {
        c_.zInput->SetEnabled(true);
        c_.zInput->SetAdditionalButtonVisible(zInheritButtonId_, true);
        setVisualEnabled(true);
        return;
    }
    c_.zInput->SetEnabled(false);
    c_.zInput->SetAdditionalButtonVisible(zInheritButtonId_, false);
    g.InheritedZ.SetValue(false);
    if (const auto z = getInheritedZ()) {
        const DoubleValue shown(c_.zInput->GetValue(), c_.zInput->GetUnit());
        if (z->IsValueNotEqual(shown)) writeInheritedZ(accessor, *z);
    }
    const bool isZone = dynamic_cast<SafetyZone*>(element) != nullptr;
    setVisualEnabled(!isZone);

    MCS* mcs = getMCS();
    const PK_BOX_s box = ConverterFunctions::GetNABox(element->AsSelectableObject(), ConverterFunctions::GetLcs(mcs));
    if (isZone) {
        for (const BaseParameterAccessor* visual :
             std::initializer_list<const BaseParameterAccessor*>{&g.SafetyZoneMode, &g.SafetyZoneSize, &g.SafetyZoneSymbol,
                                                                 &g.SafetyZoneColor, &g.SafetyZoneTransparent,
                                                                 &g.SafetyZoneLength, &g.SafetyZoneWidth})
            MarkFromSource(*visual, true);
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
    Group& g = *accessor.Get();
    if (g.InheritedZ.GetValue()) {
        if (const auto z = getInheritedZ()) {
            const DoubleValue shown(c_.zInput->GetValue(), c_.zInput->GetUnit());
            if (z->IsValueNotEqual(shown)) writeInheritedZ(accessor, *z);
        }
        SetInheritedAppearance(true, c_.zInput, zInheritButtonId_);
        return;
    }
    SetInheritedAppearance(false, c_.zInput, zInheritButtonId_);
    if (IsFromSource(g.Z) != hasElement) MarkFromSource(g.Z, hasElement);
}

// The input shows the level first: its own write would take the mark away.
void MovementLevelMarkup::writeInheritedZ(MovementLevelAccessor& accessor, const DoubleValue& z) {
    SetControlValueAndUnit(updating_, c_.zInput, z.GetValueAs(Millimetre()), Millimetre());
    DoubleValue value(z.GetValueAs(Millimetre()), Millimetre());
    value.SetFromSource(true);
    accessor.Get()->Z.SetValue(value);
}

void MovementLevelMarkup::refreshVisibility() {
    const bool point = isPointMode();
    c_.sizeInput->SetVisible(point);
    c_.symbolSelect->SetVisible(false);
    c_.transparentGroup->SetVisible(!point);
    c_.lengthInput->SetVisible(!point);
    c_.widthInput->SetVisible(!point);
    c_.colorSelect->SetVisible(true);
}

// The user picks the level's element in the scene: the drivers offer a place
// instead while the select is picking and holds no element.
bool MovementLevelMarkup::isElementPicking() const {
    return c_.elementSelect->IsActiveSelect() && !GetFirstSelectedObject(c_.elementSelect);
}

void MovementLevelMarkup::refreshManipsVisibility() {
    const bool point = isPointMode();
    const bool pickable = active_ && isElementPicking();
    if (pointDriver_) pointDriver_->SetVisible(pickable && point);
    if (ballManip_) ballManip_->SetVisible(active_ && point);
    if (planeDriver_) {
        planeDriver_->SetElemVisible(pickable && !point);
        planeDriver_->SetPlaneVisible(active_ && !point && !GetFirstSelectedObject(c_.elementSelect));
    }
}

void MovementLevelMarkup::updateWarning() { c_.zWarning->SetVisible(isLevelTooLow()); }

// The look of a level that follows its source: what the default getter gives
// for each visual parameter still marked as taken from the source.
void MovementLevelMarkup::updateVisualDefaults() {
    if (!isBuilt()) return;
    std::unique_ptr<DefaultValueGetter> getter = createAuxDefaultGetter();
    if (!getter) return;
    MovementLevelAccessor accessor = getAccessor();
    Group& g = *accessor.Get();
    const auto source = [&](const BaseParameterAccessor& parameter) -> std::optional<double> {
        if (!IsFromSource(parameter)) return std::nullopt;
        return NumberOf(getter->GetDefaultValue(parameter));
    };
    // A bound control writes what it shows; the value stays marked as the source's.
    UpdatingScope writing(writingVisuals_);
    if (const auto mode = source(g.SafetyZoneMode)) {
        c_.modeSelect->SetIndexByCustomId(static_cast<int>(std::lround(*mode)));
        MarkFromSource(g.SafetyZoneMode, true);
    }
    if (const auto symbol = source(g.SafetyZoneSymbol)) {
        c_.symbolSelect->SetIndex(static_cast<int>(std::lround(*symbol)));
        MarkFromSource(g.SafetyZoneSymbol, true);
    }
    if (const auto color = source(g.SafetyZoneColor)) {
        const int rgb = static_cast<int>(std::lround(*color));
        c_.colorSelect->SetDefaultValue(rgb);
        c_.colorSelect->SetValue(rgb);
        MarkFromSource(g.SafetyZoneColor, true);
    }
    const std::pair<const DoubleParameterAccessor*, kvpf::NumericInputControl*> inputs[] = {
        {&g.SafetyZoneSize, c_.sizeInput},
        {&g.SafetyZoneTransparent, c_.transparentInput},
        {&g.SafetyZoneLength, c_.lengthInput},
        {&g.SafetyZoneWidth, c_.widthInput}};
    for (const auto& [parameter, input] : inputs) {
        if (!IsFromSource(*parameter)) continue;
        const VariantValue value = getter->GetDefaultValue(*parameter);
        if (!value.IsValid()) continue;
        if (value.HoldsDouble())
            input->SetDefaultValue(value.AsDoubleValue());
        else
            input->SetDefaultValue(static_cast<double>(value.AsIntValue().GetValue()), input->GetUnit());
        input->ClearValue();
        MarkFromSource(*parameter, true);
    }
}

void MovementLevelMarkup::setElementButtonPressed(bool pressed) {
    UpdatingScope scope(pressingButton_);
    c_.elementButton->SetChecked(pressed);
    getAccessor().Get()->SafetyZoneUse.SetValue(pressed);
}

// ---------------------------------------------------------------- handlers

void MovementLevelMarkup::onZInheritClicked() {
    MovementLevelAccessor accessor = getAccessor();
    Group& g = *accessor.Get();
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

// Typing the level makes the element select the one that takes the picks.
void MovementLevelMarkup::onZGotFocus() {
    if (c_.elementSelect->IsActiveSelect()) return;
    c_.elementSelect->SetFocus();
    c_.zInput->SetFocus();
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
    if (!isBuilt() || !active_ || active != c_.elementSelect || c_.elementButton->IsChecked()) return;
    for (int type : kElementTypes) filters.AddFilter(MakeTypeFilter(type));
}

void MovementLevelMarkup::setActive(bool active) {
    if (active == active_) return;
    notifyContextUnchanged();
    if (!isBuilt()) {
        active_ = active;
        return;
    }
    if (!active) {
        if (pointDriver_) pointDriver_->SetVisible(false);
        if (ballManip_) ballManip_->SetVisible(false);
        if (planeDriver_) {
            planeDriver_->SetElemVisible(false);
            planeDriver_->SetPlaneVisible(false);
        }
    } else {
        const bool point = isPointMode();
        const bool pickable = isElementPicking();
        if (pointDriver_) pointDriver_->SetVisible(pickable && point);
        if (ballManip_) ballManip_->SetVisible(point);
        if (planeDriver_) {
            planeDriver_->SetElemVisible(pickable && !point);
            planeDriver_->SetPlaneVisible(!point && !GetFirstSelectedObject(c_.elementSelect));
        }
        updateManipsOrientation();
        updateManipsOrigin();
        updateVisualDefaults();
    }
    active_ = active;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking
