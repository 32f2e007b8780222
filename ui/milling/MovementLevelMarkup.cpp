#include "ui/milling/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"
#include "ui/framework/SceneMarkers.h"

#include <array>
#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
using MillingLevelGroup = MW::Milling::AuxiliaryMovementLevelParametersAccessor;
using Orientation = AuxiliaryOrientationParametersAccessor;

constexpr int kTransparencyGroupOrientation = 1;
constexpr int kTransparencyGroupLabelPosition = 3;
constexpr int kTransparencyLabelPosition = 1;
// Host object types an element may be picked from: points, vertices, edges,
// workplanes, profiles, coordinate systems and safety zones.
constexpr int kElementObjectTypes[] = {107, 23, 24, 25, 166, 27, 313};
// Rotation entries are compared as numbers; a drag that turns nothing
// reproduces them only up to rounding.
constexpr double kRotationTolerance = 1e-12;

bool Differs(double a, double b) { return std::abs(a - b) >= kvpf::kValueTolerance; }

// The nine rotation members in the order of the matrix's rows.
std::array<const DoubleParameterAccessor*, 9> RotationMembers(const Orientation& o) {
    return {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
}

// The 3 x 3 rotation block alone (no translation).
Matrix4d RotationOf(const Matrix4d& m) {
    Matrix4d r = Matrix4d::IDENTITY;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r(row, column) = m(row, column);
    return r;
}

Kavri::Color::Rgba PlaneColor(int packed) {
    return {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
            static_cast<uint8_t>((packed >> 16) & 0xFF), 0};
}

int FindObject(const kvpf::ObjectSelectControl* select, const CKVObject* object) {
    for (int i = 0; i < select->GetObjectCount(); ++i)
        if (select->GetObjectAt(i)->object == object) return i;
    return -1;
}

// A default getter's answer of the asked kind, or nothing: the getters answer
// nothing for what they cannot compute from the model.
std::optional<DoubleValue> AnswerAsDouble(DefaultValueGetter& getter, const BaseParameterAccessor& parameter) {
    const VariantValue answer = getter(parameter);
    if (!answer.IsValid() || !answer.HoldsDouble()) return std::nullopt;
    return answer.AsDoubleValue();
}
std::optional<int> AnswerAsInt(DefaultValueGetter& getter, const BaseParameterAccessor& parameter) {
    const VariantValue answer = getter(parameter);
    if (!answer.IsValid() || !answer.HoldsInt()) return std::nullopt;
    return answer.AsIntValue().GetValue();
}
}  // namespace

MovementLevelMarkup::~MovementLevelMarkup() {
    planeDriver_.reset();
    pointDriver_.reset();
    ballManip_.reset();
}

// ---------------------------------------------------------------- building

void MovementLevelMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    MillingLevelGroup& group = *accessor.Get();
    buildMovementGaps(builder, group);
    buildSafetyZone(builder, group);
    subscribeActivation(builder);
    updateInheritedVisuals();
    updateManipOrigins();
    form_ = builder.GetForm();
}

void MovementLevelMarkup::subscribeActivation(StrategyFormBuilder& builder) {
    Cam::UI::BaseStrategyForm* form = builder.GetForm();
    if (!form) return;
    // Inside a tab control the page is shown only while its tab is.
    kvpf::BaseControl* child = c_.movementGapFrame;
    kvpf::TabControl* tab = nullptr;
    for (kvpf::BaseControl* parent = child->GetParent(); parent; child = parent, parent = parent->GetParent())
        if ((tab = dynamic_cast<kvpf::TabControl*>(parent))) break;
    const int own = tab ? child->IndexInParent() : -1;
    const auto shown = [this, tab, own](const IHeaderSelectItem& item) {
        return item.GetPageIndex() == getHeaderPageIndex() && (!tab || tab->GetCurrentTab() == own);
    };
    SubscribeEvent(form->OnHeaderSelectIndexChangedEvent(), [this, shown](int, const IHeaderSelectItem* item) {
        if (item) setActive(shown(*item));
    });
    if (tab)
        SubscribeEvent(tab->OnIndexChanged(), [this, tab, own](int) {
            if (form_) setActive(form_->GetCurrentHeaderPage() == getHeaderPageIndex() && tab->GetCurrentTab() == own);
        });
}

void MovementLevelMarkup::buildMovementGaps(StrategyFormBuilder& builder, MillingLevelGroup& group) {
    c_.movementGapFrame = AddFrame(builder, L"MovementGapFrame");
    c_.movementGapFrame->SetHeaderText(MovementLevelText(L"MovementGapFrame"));
    c_.movementGapFrame->SetHintText(MovementLevelText(L"MovementGapFrame.Hint"));
    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c_.movementGapFrame);

    c_.workingGap = inFrame.AddSelect(group.WorkingMovementGap);
    SubscribeEvent(c_.workingGap->OnIndexChanged(), [this](int) { refreshForm(); });
    const std::pair<kvpf::NumericInputControl**, const DoubleParameterAccessor*> gaps[] = {
        {&c_.rapidGap, &group.RapidMovementGap}, {&c_.safetyGap, &group.SafetyMovementGap}};
    const double defaults[] = {20.0, 10.0};
    for (size_t i = 0; i < 2; ++i) {
        kvpf::NumericInputControl* input = inFrame.AddNumericInput(*gaps[i].second);
        *gaps[i].first = input;
        input->SetMin(0.0, false);
        input->SetDefaultValue(defaults[i], Millimetre());
        input->SetAllowVariable(true);
        SubscribeEvent(input->OnValueChanged(), [this](double) { refreshForm(); });
    }
}

void MovementLevelMarkup::buildSafetyZone(StrategyFormBuilder& builder, MillingLevelGroup& group) {
    c_.safetyZoneFrame = AddFrame(builder, L"SafetyZoneFrame");
    c_.safetyZoneFrame->SetHeaderText(MovementLevelText(L"SafetyZoneFrame"));
    c_.safetyZoneFrame->SetHintText(MovementLevelText(L"SafetyZoneFrame.Hint"));
    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c_.safetyZoneFrame);

    c_.element = inFrame.AddObjectSelect(group.Element);
    c_.element->SetAllowUserCreate(true);
    c_.element->SetCreationCommand(kCreationCommand);
    c_.element->SetAllowUserRemove(false);
    c_.element->SetAllowUserClear(false);
    SubscribeEvent(c_.element->OnObjectRemove(),
                   [this](const std::vector<GenericObjectInfo>& removed) { onElementRemoved(removed); });
    SubscribeEvent(c_.element->OnObjectCreate(), [this] { updateMarkupDialog(); });

    // The button sits on the select; a click switches SafetyZoneUse (written
    // here, as a binding would), the refresh gives its look.
    c_.useSafetyZone = c_.element->AddButton(L"SafetyZoneUse");
    c_.useSafetyZone->SetText(TranslateKey(L"KavriCAM:MW.Buttons.SafetyZone"));
    useSafetyZonePressed_ = group.SafetyZoneUse.GetValue();
    followSafetyZone_ = useSafetyZonePressed_;
    SubscribeEvent(c_.useSafetyZone->OnClick(), [this] { onUseSafetyZoneClicked(); });

    c_.levelGrid = AddGrid(inFrame, L"ZGrid", 1, 2);
    c_.levelGrid->SetWidthRatio({1.0, 0.0});
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c_.levelGrid);
    c_.level = inGrid.AddNumericInput(group.Z);
    c_.levelGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c_.level));
    inheritButton_ = c_.level->AddAdditionalButton(L"Inherit", kvpf::Image::FromResourceIcon(kInheritedIcon, 16), CString());
    c_.level->SetAdditionalButtonText(inheritButton_, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    if (const std::optional<DoubleValue> inherited = getInheritedLevel()) c_.level->SetDefaultValue(*inherited);
    c_.level->SetAllowVariable(true);
    SubscribeEvent(c_.level->OnValueChanged(), [this](double) { onLevelEdited(); });
    SubscribeEvent(c_.level->OnAdditionalButtonClick(inheritButton_), [this] { onInheritButton(); });
    SubscribeEvent(c_.level->OnGotFocus(), [this] { onLevelFocused(c_.level); });

    c_.levelWarning = AddStaticText(c_.levelGrid->Cell(0, 1), L"ZWarning");
    c_.levelWarning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c_.levelWarning->SetHintText(MovementLevelText(L"VisualWarning.Hint"));
    c_.levelWarning->SetVisible(false);

    c_.zoneGap = inFrame.AddNumericInput(group.SafetyZoneGap);
    c_.zoneGap->SetMin(1e-8, false);
    c_.zoneGap->SetDefaultValue(10.0, Millimetre());
    c_.zoneGap->SetAllowVariable(true);
    SubscribeEvent(c_.zoneGap->OnValueChanged(), [this](double) { refreshForm(); });

    c_.visualExpander = AddExpander(inFrame, L"VisualExpander");
    c_.visualExpander->SetHeaderText(MovementLevelText(L"VisualExpander"));
    c_.visualExpander->SetHintText(MovementLevelText(L"VisualExpander.Hint"));
    c_.visualExpander->SetExpanded(true);
    buildVisuals(builder, group);
}

void MovementLevelMarkup::buildVisuals(StrategyFormBuilder& builder, MillingLevelGroup& group) {
    StrategyFormBuilder inExpander = builder.CreateSubBuilder({}, c_.visualExpander);
    const auto labelled = [](kvpf::BaseControl* control, const wchar_t* name) {
        control->SetLabel(MovementLevelText(name));
        control->SetHintText(MovementLevelText(CString(name) + L".Hint"));
    };

    c_.mode = inExpander.AddSelect(group.SafetyZoneMode);
    SubscribeEvent(c_.mode->OnIndexChanged(), [this](int) { onSafetyZoneModeChanged(); });

    c_.size = inExpander.AddNumericInput(group.SafetyZoneSize);
    labelled(c_.size, L"VisualSize");
    c_.size->SetMin(0.0, false);
    c_.size->SetMax(100.0, false);
    SubscribeEvent(c_.size->OnValueChanged(), [this](double) {
        if (ball_) ball_->SetSize(c_.size->GetValue());
    });

    c_.color = inExpander.AddColorSelect(group.SafetyZoneColor);
    labelled(c_.color, L"VisualColor");
    if (planeDriver_) planeDriver_->SetPlaneColor(PlaneColor(c_.color->GetValue()));
    SubscribeEvent(c_.color->OnValueChanged(), [this](int) { onColorChanged(); });

    c_.symbol = inExpander.AddSelect(group.SafetyZoneSymbol);
    labelled(c_.symbol, L"VisualSymbol");
    if (c_.symbol->GetItemCount() > 1) {
        const kvpf::SelectItem& item = c_.symbol->GetItem(1);
        c_.symbol->SetItemText(item.customId, L"[" + item.text + L"]");
    }
    c_.symbol->SetVisible(false);

    c_.transparencyGroup = AddGroup(inExpander, L"VisualTransparentGroup", kTransparencyGroupOrientation);
    labelled(c_.transparencyGroup, L"VisualTransparent");
    c_.transparencyGroup->SetLabelPosition(kTransparencyGroupLabelPosition);
    c_.transparencySlider = c_.transparencyGroup->Add(kvpf::SliderControl::Create(L"VisualTransparent"), -1);
    c_.transparencySlider->Setup(0.0, 1.0, 0.1, 0.1);
    c_.transparencySlider->SetLabelPosition(kTransparencyLabelPosition);
    // The group above says "Transparency": the slider and the input only hint.
    c_.transparencySlider->SetHintText(MovementLevelText(L"VisualTransparent.Hint"));
    SubscribeEvent(c_.transparencySlider->OnValueChanged(), [this](double value) {
        if (planeDriver_) planeDriver_->SetPlaneTransparency(value);
    });
    StrategyFormBuilder inGroup = builder.CreateSubBuilder({}, c_.transparencyGroup);
    c_.transparency = inGroup.AddNumericInput(group.SafetyZoneTransparent);
    c_.transparency->SetMin(0.0, false);
    c_.transparency->SetMax(1.0, false);
    c_.transparency->SetLockable(false);
    c_.transparency->SetAllowVariable(true);
    c_.transparencySlider->LinkToInputControl(c_.transparency);
    c_.transparency->SetLabelPosition(kTransparencyLabelPosition);
    c_.transparency->SetLabel(CString());
    c_.transparency->SetHintText(MovementLevelText(L"VisualTransparent.Hint"));

    const std::pair<kvpf::NumericInputControl**, const DoubleParameterAccessor*> extents[] = {
        {&c_.length, &group.SafetyZoneLength}, {&c_.width, &group.SafetyZoneWidth}};
    const wchar_t* names[] = {L"VisualLength", L"VisualWidth"};
    for (size_t i = 0; i < 2; ++i) {
        kvpf::NumericInputControl* input = inExpander.AddNumericInput(*extents[i].second);
        *extents[i].first = input;
        labelled(input, names[i]);
        input->SetUnitEditable(false);
    }
    if (planeDriver_) {
        planeDriver_->SetPlaneLength(DoubleValue(c_.length->GetValue(), c_.length->GetUnit()));
        planeDriver_->SetPlaneWidth(DoubleValue(c_.width->GetValue(), c_.width->GetUnit()));
    }
    SubscribeEvent(c_.length->OnValueChanged(), [this](double) { onLengthChanged(); });
    SubscribeEvent(c_.width->OnValueChanged(), [this](double) { onWidthChanged(); });
}

// ---------------------------------------------------------------- refresh

int MovementLevelMarkup::currentMode() const { return c_.mode ? c_.mode->GetIndex() : PlaneMode; }

void MovementLevelMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    UpdatingScope refreshing(refreshing_);
    SafetyZone* zone = getSafetyZone();
    c_.workingGap->SetVisible(isWorkingMovementGapVisible());
    c_.safetyGap->SetEnabled(isSafetyGapUsed());

    // The select and the button follow the machining's safety zone.
    if (zone) {
        if ((useSafetyZonePressed_ || followSafetyZone_) && FindObject(c_.element, zone) == -1) {
            if (CKvw32Doc* document = zone->GetDocumentPtr())
                getMovementLevelAccessor()->Element.SetValue(document->ReferenceOf(zone));
            c_.element->SetSingleObject(zone, false);
            setSafetyZoneUse(true);
            followSafetyZone_ = true;
        }
    } else {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        if (accessor->SafetyZoneUse.GetValue() && GetFirstSelectedObject(c_.element)) c_.element->RemoveAll(false);
        setSafetyZoneUse(false);
    }
    if (c_.useSafetyZone->IsVisible() != (zone != nullptr)) c_.useSafetyZone->SetVisible(zone != nullptr);
    const bool pressed = useSafetyZonePressed_;
    c_.useSafetyZone->SetIcon(kvpf::Image::FromResourceIcon(pressed ? kInheritedIcon : kNotInheritedIcon, 16));
    c_.useSafetyZone->SetHintText(MovementLevelText(pressed ? L"ElementInherited.Hint" : L"ElementNotInherited.Hint"));
    c_.element->SetAllowUserCreate(!pressed);
    c_.element->SetAllowUserClear(!pressed);

    if (CKVObject* element = GetFirstSelectedObject(c_.element)) {
        c_.level->SetEnabled(false);
        c_.level->SetAdditionalButtonVisible(inheritButton_, false);
        getMovementLevelAccessor()->InheritedZ.SetValue(false);
        if (std::optional<DoubleValue> inherited = getInheritedLevel()) {
            inherited->SetFromSource(true);
            if (inherited->IsValueNotEqual(DoubleValue(c_.level->GetValue(), c_.level->GetUnit()), kvpf::kValueTolerance)) {
                // Not quiet: the level's own reaction moves the scene objects.
                ShowQuantity(c_.level, inherited->GetValueAs(Millimetre()), Millimetre());
                getMovementLevelAccessor()->Z.SetValue(*inherited);
            }
        }
        auto* elementZone = dynamic_cast<SafetyZone*>(element);
        setVisualControlsEnabled(!elementZone);
        const LCSystem& lcs = ConverterFunctions::GetLcs(getMCS());
        const PK_BOX_s box = ConverterFunctions::GetNABox(element->AsSelectableObject(), lcs);
        if (elementZone) {
            MovementLevelAccessor accessor = getMovementLevelAccessor();
            MillingLevelGroup& group = *accessor.Get();
            for (const BaseParameterAccessor* visual :
                 std::initializer_list<const BaseParameterAccessor*>{&group.SafetyZoneMode, &group.SafetyZoneSize, &group.SafetyZoneSymbol,
                                                                     &group.SafetyZoneColor, &group.SafetyZoneTransparent,
                                                                     &group.SafetyZoneLength, &group.SafetyZoneWidth})
                MarkFromSource(*visual, true);
            followSafetyZone_ = pressed;
        } else {
            followSafetyZone_ = false;
        }
        {
            MovementLevelAccessor accessor = getMovementLevelAccessor();
            accessor->X.SetValue(Metres(box.coord[0]));
            accessor->Y.SetValue(Metres(box.coord[1]));
        }
        const Vector3d corner = lcs.LocalToGlobal(Vector3d(box.coord[0], box.coord[1], box.coord[2]));
        if (pointDriver_) pointDriver_->SetOrigin(corner);
        if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), corner);
        if (planeDriver_) planeDriver_->SetOrigin(corner);
    } else {
        c_.level->SetEnabled(true);
        c_.level->SetAdditionalButtonVisible(inheritButton_, true);
        setVisualControlsEnabled(true);
    }

    updateInheritedVisuals();

    if (getMovementLevelAccessor()->InheritedZ.GetValue()) {
        writeInheritedLevel();
        SetInheritedAppearance(true, c_.level, inheritButton_);
    } else {
        SetInheritedAppearance(false, c_.level, inheritButton_);
        SetParameterFromSource(getMovementLevelAccessor()->Z, false);
    }

    c_.levelWarning->SetVisible(isLevelBelowElements());
    updateManipOrigins();

    const int mode = currentMode();
    c_.size->SetVisible(mode == PointMode);
    c_.symbol->SetVisible(false);
    for (kvpf::BaseControl* plane : std::initializer_list<kvpf::BaseControl*>{c_.transparencyGroup, c_.length, c_.width})
        plane->SetVisible(mode == PlaneMode);

    const bool free = GetFirstSelectedObject(c_.element) == nullptr;
    showManipulators(active_ && free && c_.element->IsShown(), mode);
    if (planeDriver_) planeDriver_->SetPlaneVisible(active_ && free && mode != PointMode);
}

// Visibility of the scene objects on an active page; `editable`: the user
// may drag the zone.
void MovementLevelMarkup::showManipulators(bool editable, int mode) {
    if (ballManip_) ballManip_->SetVisible(active_ && mode == PointMode);
    if (pointDriver_) pointDriver_->SetVisible(editable && mode == PointMode);
    if (planeDriver_) planeDriver_->SetElemVisible(editable && mode != PointMode);
}

bool MovementLevelMarkup::writeInheritedLevel() {
    std::optional<DoubleValue> inherited = getInheritedLevel();
    if (!inherited) return false;
    inherited->SetFromSource(true);
    // The input first: its binding writes Z without the mark, which Z then gets.
    SetControlValueAndUnit(levelUpdating_, c_.level, inherited->GetValueAs(Millimetre()), Millimetre());
    getMovementLevelAccessor()->Z.SetValue(*inherited);
    return true;
}

void MovementLevelMarkup::updateInheritedVisuals() {
    if (!isBuilt()) return;
    std::unique_ptr<DefaultValueGetter> getter = createDefaultGetter();
    if (!getter) return;
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    MillingLevelGroup& group = *accessor.Get();
    // Quiet writes; a bound control writes its parameter as the user's own
    // value, so the mark goes back after each write.
    const auto keepFromSource = [](const BaseParameterAccessor& parameter, kvpf::BaseControl* control, auto&& write) {
        {
            kvpf::SuppressUserEventsScope quiet(control);
            write();
        }
        SetParameterFromSource(parameter, true);
    };
    if (IsValueFromSource(group.SafetyZoneMode))
        if (const auto mode = AnswerAsInt(*getter, group.SafetyZoneMode))
            keepFromSource(group.SafetyZoneMode, c_.mode, [&] { c_.mode->SetIndexByCustomId(*mode); });
    if (IsValueFromSource(group.SafetyZoneSize))
        if (const auto size = AnswerAsDouble(*getter, group.SafetyZoneSize))
            keepFromSource(group.SafetyZoneSize, c_.size, [&] { c_.size->SetDefaultValue(*size); });
    if (IsValueFromSource(group.SafetyZoneSymbol))
        if (const auto symbol = AnswerAsInt(*getter, group.SafetyZoneSymbol))
            keepFromSource(group.SafetyZoneSymbol, c_.symbol, [&] { c_.symbol->SetIndex(*symbol); });
    if (IsValueFromSource(group.SafetyZoneColor))
        if (const auto color = AnswerAsInt(*getter, group.SafetyZoneColor))
            keepFromSource(group.SafetyZoneColor, c_.color, [&] { c_.color->SetDefaultValue(*color); });
    const std::pair<const DoubleParameterAccessor*, kvpf::NumericInputControl*> inputs[] = {
        {&group.SafetyZoneTransparent, c_.transparency}, {&group.SafetyZoneLength, c_.length}, {&group.SafetyZoneWidth, c_.width}};
    for (const auto& [parameter, input] : inputs)
        if (IsValueFromSource(*parameter))
            if (const auto value = AnswerAsDouble(*getter, *parameter))
                keepFromSource(*parameter, input, [&] { input->SetDefaultValue(*value); });
}

void MovementLevelMarkup::setSafetyZoneUse(bool on) {
    UpdatingScope guard(buttonGuard_);
    useSafetyZonePressed_ = on;
    getMovementLevelAccessor()->SafetyZoneUse.SetValue(on);
}

void MovementLevelMarkup::setVisualControlsEnabled(bool on) {
    if (!c_.width) return;
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             c_.mode, c_.size, c_.color, c_.symbol, c_.transparencyGroup, c_.length, c_.width})
        control->SetEnabled(on);
}

void MovementLevelMarkup::refreshForm() {
    if (!form_ || refreshing_) return;
    if (auto* own = dynamic_cast<StrategyForm*>(form_); own && own->IsBusy()) return;
    UpdatingScope refreshing(refreshing_);
    form_->UpdateDialog();
}

// ---------------------------------------------------------------- control reactions

void MovementLevelMarkup::onUseSafetyZoneClicked() {
    if (!buttonGuard_) followSafetyZone_ = false;
    useSafetyZonePressed_ = !useSafetyZonePressed_;
    getMovementLevelAccessor()->SafetyZoneUse.SetValue(useSafetyZonePressed_);
    c_.element->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onLevelFocused(kvpf::BaseControl* sender) {
    if (c_.element->IsActiveSelect()) return;
    c_.element->SetFocus();
    sender->SetFocus();
}

void MovementLevelMarkup::onElementRemoved(const std::vector<GenericObjectInfo>& removed) {
    getMovementLevelAccessor()->InheritedZ.SetValue(false);
    updateManipOrientation();
    if (!removed.empty() && removed.front().object) centerLevelOverPart();
    SetParameterFromSource(getMovementLevelAccessor()->Z, false);
    updateMarkupDialog();
}

void MovementLevelMarkup::onLevelEdited() {
    // The form loading the parameter into the input is no edit: the level
    // keeps following its source.
    if (levelUpdating_ || c_.level->IsLoading()) return;
    if (c_.level->IsEnabled()) followSafetyZone_ = false;
    getMovementLevelAccessor()->InheritedZ.SetValue(false);
    SetInheritedAppearance(false, c_.level, inheritButton_);
    c_.levelWarning->SetVisible(isLevelBelowElements());
    updateManipOrigins();
    refreshForm();
}

void MovementLevelMarkup::onInheritButton() {
    bool inherited = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        inherited = !accessor->InheritedZ.GetValue();
        accessor->InheritedZ.SetValue(inherited);
    }
    if (inherited)
        writeInheritedLevel();
    else
        SetParameterFromSource(getMovementLevelAccessor()->Z, false);
    c_.level->SetFocus();
    updateMarkupDialog();
}

void MovementLevelMarkup::onSafetyZoneModeChanged() {
    if (pointDriver_ && planeDriver_) {
        if (currentMode() == PointMode) {
            pointDriver_->SetOrigin(planeDriver_->GetOrigin());
            if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), planeDriver_->GetOrigin());
        } else {
            planeDriver_->SetOrigin(pointDriver_->GetOrigin());
        }
    }
    updateMarkupDialog();
    refreshForm();
}

void MovementLevelMarkup::onColorChanged() {
    const int color = c_.color->GetValue();
    if (planeDriver_) planeDriver_->SetPlaneColor(PlaneColor(color));
    if (ball_) ball_->SetColor(color);
}

void MovementLevelMarkup::onLengthChanged() {
    if (planeDriver_) planeDriver_->SetPlaneLength(DoubleValue(c_.length->GetValue(), c_.length->GetUnit()));
}

void MovementLevelMarkup::onWidthChanged() {
    if (planeDriver_) planeDriver_->SetPlaneWidth(DoubleValue(c_.width->GetValue(), c_.width->GetUnit()));
}

// ---------------------------------------------------------------- filters and activation

void MovementLevelMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!isBuilt() || active != c_.element || !active_ || useSafetyZonePressed_) return;
    for (int type : kElementObjectTypes) filters.AddFilter(MakeTypeFilter(type));
}

void MovementLevelMarkup::setActive(bool on) {
    notifyContextUnchanged(on);
    if (isBuilt()) {
        if (on) {
            active_ = true;
            const bool free = GetFirstSelectedObject(c_.element) == nullptr;
            const int mode = currentMode();
            showManipulators(c_.element->IsActiveSelect() && free && c_.element->IsShown(), mode);
            if (planeDriver_) planeDriver_->SetPlaneVisible(free && mode != PointMode);
            updateManipOrientation();
            updateManipOrigins();
            updateInheritedVisuals();
            c_.workingGap->SetVisible(isWorkingMovementGapVisible());
        } else {
            if (pointDriver_) pointDriver_->SetVisible(false);
            if (ballManip_) ballManip_->SetVisible(false);
            if (planeDriver_) {
                planeDriver_->SetElemVisible(false);
                planeDriver_->SetPlaneVisible(false);
            }
        }
    }
    active_ = on;
}

// ---------------------------------------------------------------- scene

void MovementLevelMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    if (!ballManip_) {
        ballManip_ = MakeMarkerBall(host, c_.size, c_.color, ball_);
    }
    if (!pointDriver_) {
        pointDriver_ = std::make_shared<Cam::UI::PointManipDriver>(host);
        updateManipOrientation();
        pointDriver_->SetRotatable(true);
        pointDriver_->SetVisible(false);
        updateManipOrigins();
        mnp3d::Manip::DynamicEvent::Connect(pointDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPointDragged(); });
        mnp3d::Manip::EndEvent::Connect(pointDriver_->EvOnEndAction, [this] { onDragEnd(pointDriver_.get()); });
    }
    if (!planeDriver_) {
        planeDriver_ = std::make_shared<Cam::UI::PlaneManipDriver>(host, 2);
        updateManipOrientation();
        planeDriver_->SetRotatable(true);
        planeDriver_->SetVisible(true);
        updateManipOrigins();
        planeDriver_->SetElemVisible(false);
        planeDriver_->SetPlaneVisible(false);
        if (c_.color) planeDriver_->SetPlaneColor(PlaneColor(c_.color->GetValue()));
        if (c_.transparencySlider) planeDriver_->SetPlaneTransparency(c_.transparencySlider->GetValue());
        if (c_.length) planeDriver_->SetPlaneLength(DoubleValue(c_.length->GetValue(), c_.length->GetUnit()));
        if (c_.width) planeDriver_->SetPlaneWidth(DoubleValue(c_.width->GetValue(), c_.width->GetUnit()));
        mnp3d::Manip::DynamicEvent::Connect(planeDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPlaneDragged(); });
        mnp3d::Manip::EndEvent::Connect(planeDriver_->EvOnEndAction, [this] { onDragEnd(planeDriver_.get()); });
    }
}

Matrix4d MovementLevelMarkup::getManipMatrix() {
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    MillingLevelGroup& group = *accessor.Get();
    const auto rotation = RotationMembers(*group.Orientation.Get());
    Matrix4d m = Matrix4d::IDENTITY;
    for (size_t i = 0; i < 9; ++i) m(static_cast<int>(i / 3), static_cast<int>(i % 3)) = rotation[i]->GetValue().GetValue();
    m.SetRow(3, Vector3d(group.X.GetValueAs(Metre()), group.Y.GetValueAs(Metre()), group.Z.GetValueAs(Metre())), 1.0);
    if (MCS* mcs = getMCS()) m = m * mcs->GetLCSystem().GetMapToGlobal();
    return m;
}

void MovementLevelMarkup::setOrientation(const Matrix4d& matrix, bool local) {
    Matrix4d m = RotationOf(matrix);
    if (MCS* mcs = getMCS(); mcs && !local) m = m * RotationOf(mcs->GetLCSystem().GetMapToGlobal()).Inverse();
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    const auto rotation = RotationMembers(*accessor->Orientation.Get());
    bool same = true;
    for (size_t i = 0; i < 9 && same; ++i)
        same = rotation[i]->GetValue().IsValueEqual(DoubleValue(m(static_cast<int>(i / 3), static_cast<int>(i % 3))), kRotationTolerance);
    if (same) return;
    for (size_t i = 0; i < 9; ++i) rotation[i]->SetValue(m(static_cast<int>(i / 3), static_cast<int>(i % 3)));
    refreshForm();
}

void MovementLevelMarkup::updateManipOrientation() {
    if (!pointDriver_ || !planeDriver_) return;
    if (pointDriver_->IsInteracting() || planeDriver_->IsInteracting()) return;
    const Matrix4d m = getManipMatrix();
    pointDriver_->SetOrientation(m);
    planeDriver_->SetOrientation(m);
}

void MovementLevelMarkup::updateManipOrigins() {
    if (!c_.level) return;
    Vector3d point;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        point = Vector3d(accessor->X.GetValueAs(Metre()), accessor->Y.GetValueAs(Metre()), InMetres(c_.level));
    }
    point = UI::localToGlobal(getMCS(), point);
    if (pointDriver_) pointDriver_->SetOrigin(point);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), point);
    if (planeDriver_) planeDriver_->SetOrigin(point);
}

Vector3d MovementLevelMarkup::globalToLocal(const Vector3d& point) { return UI::globalToLocal(getMCS(), point); }

void MovementLevelMarkup::centerLevelOverPart() {
    const LCSystem& lcs = ConverterFunctions::GetLcs(getMCS());
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        if (Part* part = getPart()) {
            const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*part, lcs);
            accessor->X.SetValue(Metres((box.coord[0] + box.coord[3]) * 0.5));
            accessor->Y.SetValue(Metres((box.coord[1] + box.coord[4]) * 0.5));
        } else {
            const Vector3d origin = globalToLocal(lcs.GetOrigin());
            accessor->X.SetValue(Metres(origin.x));
            accessor->Y.SetValue(Metres(origin.y));
        }
    }
    setOrientation(Matrix4d::IDENTITY, true);
    updateManipOrientation();
    updateManipOrigins();
}

// ---------------------------------------------------------------- drags

void MovementLevelMarkup::applyDraggedPoint(const Matrix4d& map, bool moveBall) {
    const Vector3d global = DraggedPlaceInMetres(map, pointDriver_ ? pointDriver_->GetDocument() : nullptr);
    const Vector3d local = globalToLocal(global);
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor->X.SetValue(Metres(local.x));
        accessor->Y.SetValue(Metres(local.y));
    }
    // A plain write: a new level is the user's own (the level's reaction).
    const double level = kvtypes::Unit::Convert(local.z, Metre(), c_.level->GetUnit());
    if (Differs(level, c_.level->GetValue())) c_.level->SetValue(level);
    c_.levelWarning->SetVisible(isLevelBelowElements());
    if (moveBall && ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

void MovementLevelMarkup::onPointDragged() {
    if (!pointDriver_ || !isBuilt()) return;
    const Matrix4d map = pointDriver_->GetDynamicMap();
    setOrientation(map, false);
    if (planeDriver_) planeDriver_->SetOrientation(map);
    applyDraggedPoint(map, true);
}

void MovementLevelMarkup::onPlaneDragged() {
    if (!planeDriver_ || !isBuilt()) return;
    const Matrix4d map = planeDriver_->GetDynamicMap();
    setOrientation(map, false);
    if (pointDriver_) pointDriver_->SetOrientation(map);
    const double z = globalToLocal(DraggedPlaceInMetres(map, planeDriver_->GetDocument())).z;
    bool refresh = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        if (accessor->InheritedZ.GetValue() && Differs(z, accessor->Z.GetValueAs(Metre()))) {
            accessor->InheritedZ.SetValue(false);
            refresh = true;
        }
    }
    if (refresh) updateMarkupDialog();
    applyDraggedPoint(map, false);
}

// The object the dragged driver was dropped onto; a driver keeps the object
// of its last drop, so the other driver's would bring back an element the
// user has removed since.
void MovementLevelMarkup::onDragEnd(mnp3d::CoordSystemManipBase* driver) {
    SelectableObject* object = driver ? driver->GetPointElem().GetBindObject() : nullptr;
    if (!object || !isBuilt()) return;
    if (CKvw32Doc* document = object->GetDocumentPtr()) getMovementLevelAccessor()->Element.SetValue(document->ReferenceOf(object));
    c_.element->SetSingleObject(object, false);
    updateMarkupDialog();
}

}  // namespace Kavri::Cam::MW::UI::Milling
