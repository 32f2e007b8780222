#include "ui/framework/MovementLevelMarkupBase.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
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

namespace Kavri::Cam::MW::UI {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// The look's texts are the hole-making page's in every family.

// The kinds of element a level may be taken from: points, vertices, edges,
// workplanes, profiles, coordinate systems and safety zones.
constexpr int kElementTypes[] = {107, 23, 24, 25, 166, 27, 313};

template <class Control>
void SetLabelAndHint(Control* control, const CString& name) {
    control->SetLabel(MovementLevelText(name));
    control->SetHintText(MovementLevelText(name + L".Hint"));
}

Matrix4d MapToGlobal(const MCS* mcs) { return mcs ? mcs->GetLCSystem().GetMapToGlobal() : Matrix4d::IDENTITY; }

// The nine orientation members, row by row.
std::array<const DoubleParameterAccessor*, 9> OrientationMembers(AuxiliaryOrientationParametersAccessor& o) {
    return {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
}

Kavri::Color::Rgba PlaneColor(int color) {
    return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
            static_cast<uint8_t>((color >> 16) & 0xFF), 0};
}

// A default getter's answer as a number; nothing when it gave none. An empty
// answer holds no value of either kind, so it is never converted.
std::optional<double> NumberOf(const VariantValue& value) {
    if (!value.IsValid()) return std::nullopt;
    if (value.HoldsDouble()) return value.AsDoubleValue().GetValue();
    if (value.HoldsInt()) return static_cast<double>(value.AsIntValue().GetValue());
    return std::nullopt;
}
}  // namespace

void MovementLevelLookParameters::markFromSource() const {
    for (const BaseParameterAccessor* parameter :
         std::initializer_list<const BaseParameterAccessor*>{&mode, &size, &symbol, &color, &transparent, &length, &width})
        MarkFromSource(*parameter, true);
}

Matrix4d LevelFrame(AuxiliaryOrientationParametersAccessor& orientation, const Vector3d& localPlace, const MCS* mcs) {
    const auto members = OrientationMembers(orientation);
    Matrix4d m = Matrix4d::IDENTITY;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m(row, column) = members[static_cast<size_t>(row * 3 + column)]->GetValue().GetValue();
    m.SetRow(3, localPlace, 1.0);
    if (mcs) m = m * MapToGlobal(mcs);
    return m;
}

bool StoreLevelOrientation(AuxiliaryOrientationParametersAccessor& orientation, const Matrix4d& matrix, const MCS* mcs,
                           bool isLocal) {
    Matrix4d m = matrix;
    if (mcs && !isLocal) m = m * MapToGlobal(mcs).Inverse();
    const auto members = OrientationMembers(orientation);
    bool differs = false;
    for (int i = 0; i < 9 && !differs; ++i) {
        const DoubleValue stored = members[static_cast<size_t>(i)]->GetValue();
        differs = !stored.IsValueEqual(DoubleValue(m(i / 3, i % 3), stored.GetUnit()));
    }
    if (!differs) return false;
    for (int i = 0; i < 9; ++i) members[static_cast<size_t>(i)]->SetValue(m(i / 3, i % 3));
    return true;
}

MovementLevelMarkupBase::~MovementLevelMarkupBase() {
    // The manipulators leave the scene before the controls they read go.
    planeDriver_.reset();
    pointDriver_.reset();
    ball_ = nullptr;
    ballManip_.reset();
}

CKvw32Doc* MovementLevelMarkupBase::document() const {
    if (!form_ || !form_->GetCtx()) return nullptr;
    return form_->GetCtx()->GetDocument();
}

void MovementLevelMarkupBase::attachForm(Cam::UI::BaseStrategyForm* form) {
    form_ = form;
    if (!form_) return;
    SubscribeEvent(form_->OnHeaderSelectIndexChangedEvent(),
                   [this](int index, const IHeaderSelectItem*) { setActive(index == getHeaderPageIndex()); });
}

void MovementLevelMarkupBase::refreshForm() {
    if (!form_ || refreshingForm_) return;
    UpdatingScope scope(refreshingForm_);
    form_->UpdateDialog();
}

bool MovementLevelMarkupBase::isPointMode() const {
    return look_->modeSelect && look_->modeSelect->GetCustomId() == kPointMode;
}

bool MovementLevelMarkupBase::holdsElement() const { return GetFirstSelectedObject(look_->elementSelect) != nullptr; }

// ---------------------------------------------------------------- the level's controls

kvpf::FrameControl* MovementLevelMarkupBase::addTitledFrame(StrategyFormBuilder& builder, const wchar_t* name) {
    kvpf::FrameControl* frame = AddFrame(builder, name);
    frame->SetHeaderText(MovementLevelText(name));
    frame->SetHintText(MovementLevelText(CString(name) + L".Hint"));
    return frame;
}

void MovementLevelMarkupBase::buildElementSelect(StrategyFormBuilder& inZone, const ModelRefParameterAccessor& element) {
    kvpf::ObjectSelectControl* select = inZone.AddObjectSelect(element);
    look_->elementSelect = select;
    select->SetAllowUserCreate(true);
    select->SetCreationCommand(kCreationCommand);
    select->SetAllowUserRemove(false);
    select->SetAllowUserClear(false);
    SubscribeEvent(select->OnObjectRemove(), [this](const std::vector<GenericObjectInfo>& removed) { onElementRemoved(removed); });
    SubscribeEvent(select->OnObjectCreate(), [this] { updateMarkupDialog(); });
}

void MovementLevelMarkupBase::addElementFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters,
                                                const kvpf::ToggleControl* zoneButton) {
    if (!isBuilt() || !active_ || active != look_->elementSelect || zoneButton->IsChecked()) return;
    for (int type : kElementTypes) filters.AddFilter(MakeTypeFilter(type));
}

void MovementLevelMarkupBase::takePicksWhileTyping(kvpf::NumericInputControl* level) {
    if (look_->elementSelect->IsActiveSelect()) return;
    look_->elementSelect->SetFocus();
    level->SetFocus();
}

// ---------------------------------------------------------------- the look

void MovementLevelMarkupBase::buildLook(StrategyFormBuilder& builder, StrategyFormBuilder& inZone,
                                        const MovementLevelLookParameters& p) {
    MovementLevelLookControls& c = *look_;
    c.visualExpander = AddExpander(inZone, L"VisualExpander");
    c.visualExpander->SetHeaderText(MovementLevelText(L"VisualExpander"));
    c.visualExpander->SetHintText(MovementLevelText(L"VisualExpander.Hint"));
    c.visualExpander->SetExpanded(true);
    StrategyFormBuilder inVisual = builder.CreateSubBuilder({}, c.visualExpander);
    c.modeSelect = inVisual.AddSelect(p.mode);
    SubscribeEvent(c.modeSelect->OnIndexChanged(), [this](int) { onModeChanged(); });
    c.sizeInput = inVisual.AddNumericInput(p.size);
    SetLabelAndHint(c.sizeInput, L"VisualSize");
    c.sizeInput->SetMin(0.0);
    c.sizeInput->SetMax(100.0);
    SubscribeEvent(c.sizeInput->OnValueChanged(), [this](double) {
        if (ball_) ball_->SetSize(look_->sizeInput->GetValue());
    });
    c.colorSelect = inVisual.AddColorSelect(p.color);
    SetLabelAndHint(c.colorSelect, L"VisualColor");
    SubscribeEvent(c.colorSelect->OnValueChanged(), [this](int) { onColorChanged(); });
    c.symbolSelect = inVisual.AddSelect(p.symbol);
    SetLabelAndHint(c.symbolSelect, L"VisualSymbol");
    if (c.symbolSelect->GetItemCount() > 1) {
        const kvpf::SelectItem& second = c.symbolSelect->GetItem(1);
        c.symbolSelect->SetItemText(second.customId, L"[" + second.text + L"]");
    }
    c.symbolSelect->SetVisible(false);

    c.transparentGroup = AddGroup(inVisual, L"VisualTransparentGroup", kHorizontal);
    SetLabelAndHint(c.transparentGroup, L"VisualTransparent");
    c.transparentGroup->SetLabelPosition(kLabelAbove);
    c.transparentSlider = c.transparentGroup->Add(kvpf::SliderControl::Create(L"VisualTransparent"));
    c.transparentSlider->Setup(0.0, 1.0, 0.1, 0.1);
    c.transparentSlider->SetLabelPosition(kLabelBeside);
    // The group above says "Transparency": the slider and the input only hint.
    c.transparentSlider->SetHintText(MovementLevelText(L"VisualTransparent.Hint"));
    SubscribeEvent(c.transparentSlider->OnValueChanged(), [this](double) {
        if (planeDriver_) planeDriver_->SetPlaneTransparency(look_->transparentSlider->GetValue());
    });
    StrategyFormBuilder inTransparent = builder.CreateSubBuilder({}, c.transparentGroup);
    c.transparentInput = inTransparent.AddNumericInput(p.transparent);
    c.transparentInput->SetLabel(CString());
    c.transparentInput->SetHintText(MovementLevelText(L"VisualTransparent.Hint"));
    c.transparentInput->SetMin(0.0);
    c.transparentInput->SetMax(1.0);
    c.transparentInput->SetLockable(false);
    c.transparentInput->SetAllowVariable(true);
    c.transparentInput->SetLabelPosition(kLabelBeside);
    c.transparentSlider->LinkToInputControl(c.transparentInput);

    c.lengthInput = inVisual.AddNumericInput(p.length);
    SetLabelAndHint(c.lengthInput, L"VisualLength");
    c.lengthInput->SetUnitEditable(false);
    SubscribeEvent(c.lengthInput->OnValueChanged(), [this](double) {
        if (planeDriver_) planeDriver_->SetPlaneLength(Shown(look_->lengthInput));
    });
    c.widthInput = inVisual.AddNumericInput(p.width);
    SetLabelAndHint(c.widthInput, L"VisualWidth");
    c.widthInput->SetUnitEditable(false);
    SubscribeEvent(c.widthInput->OnValueChanged(), [this](double) {
        if (planeDriver_) planeDriver_->SetPlaneWidth(Shown(look_->widthInput));
    });
}

void MovementLevelMarkupBase::applyLookDefaults(DefaultValueGetter& getter, const MovementLevelLookParameters& p) {
    MovementLevelLookControls& c = *look_;
    const auto source = [&](const BaseParameterAccessor& parameter) -> std::optional<double> {
        if (!IsValueFromSource(parameter)) return std::nullopt;
        return NumberOf(getter.GetDefaultValue(parameter));
    };
    // A bound control writes what it shows; the value stays marked as the source's.
    UpdatingScope writing(writingVisuals_);
    if (const auto mode = source(p.mode)) {
        c.modeSelect->SetIndexByCustomId(static_cast<int>(std::lround(*mode)));
        MarkFromSource(p.mode, true);
    }
    if (const auto symbol = source(p.symbol)) {
        c.symbolSelect->SetIndex(static_cast<int>(std::lround(*symbol)));
        MarkFromSource(p.symbol, true);
    }
    if (const auto color = source(p.color)) {
        // Red, green and blue in the low, middle and high byte.
        const int rgb = static_cast<int>(std::lround(*color)) & 0xFFFFFF;
        c.colorSelect->SetDefaultValue(rgb);
        c.colorSelect->SetValue(rgb);
        MarkFromSource(p.color, true);
    }
    const std::pair<const DoubleParameterAccessor*, kvpf::NumericInputControl*> inputs[] = {
        {&p.size, c.sizeInput}, {&p.transparent, c.transparentInput}, {&p.length, c.lengthInput}, {&p.width, c.widthInput}};
    for (const auto& [parameter, input] : inputs) {
        if (!IsValueFromSource(*parameter)) continue;
        const VariantValue value = getter.GetDefaultValue(*parameter);
        if (!value.IsValid()) continue;
        if (value.HoldsDouble())
            input->SetDefaultValue(value.AsDoubleValue());
        else if (value.HoldsInt())
            input->SetDefaultValue(static_cast<double>(value.AsIntValue().GetValue()), input->GetUnit());
        else
            continue;
        input->ClearValue();
        MarkFromSource(*parameter, true);
    }
}

void MovementLevelMarkupBase::refreshLookVisibility() {
    const bool point = isPointMode();
    look_->sizeInput->SetVisible(point);
    look_->symbolSelect->SetVisible(false);
    look_->transparentGroup->SetVisible(!point);
    look_->lengthInput->SetVisible(!point);
    look_->widthInput->SetVisible(!point);
    look_->colorSelect->SetVisible(true);
}

void MovementLevelMarkupBase::setLookEnabled(bool enabled) {
    if (!look_->widthInput) return;
    for (kvpf::BaseControl* control :
         std::initializer_list<kvpf::BaseControl*>{look_->modeSelect, look_->sizeInput, look_->colorSelect, look_->symbolSelect,
                                                   look_->transparentGroup, look_->lengthInput, look_->widthInput})
        control->SetEnabled(enabled);
}

void MovementLevelMarkupBase::onModeChanged() {
    if (pointDriver_ && planeDriver_) {
        if (isPointMode()) {
            pointDriver_->SetOrigin(planeDriver_->GetOrigin());
            if (ballManip_ && ball_)
                ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), planeDriver_->GetOrigin());
        } else {
            planeDriver_->SetOrigin(pointDriver_->GetOrigin());
        }
    }
    if (writingVisuals_) return;
    updateMarkupDialog();
    refreshForm();
}

void MovementLevelMarkupBase::onColorChanged() {
    const int color = look_->colorSelect->GetValue();
    if (planeDriver_) planeDriver_->SetPlaneColor(PlaneColor(color));
    if (ball_) ball_->SetColor(color);
}

// ---------------------------------------------------------------- manipulators

void MovementLevelMarkupBase::updateManips(IManipulatorContext& context) {
    if (!isBuilt()) return;
    mnp3d::IManipHost* host = context.GetManipHost();
    if (!ballManip_) ballManip_ = MakeMarkerBall(host, look_->sizeInput, look_->colorSelect, ball_);
    if (!pointDriver_) {
        pointDriver_ = std::make_shared<Cam::UI::PointManipDriver>(host);
        pointDriver_->Init();
        updateManipsOrientation();
        pointDriver_->SetRotatable(true);
        pointDriver_->SetVisible(false);
        updateManipsOrigin();
        mnp3d::Manip::DynamicEvent::Connect(pointDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPointDrag(); });
        mnp3d::Manip::EndEvent::Connect(pointDriver_->EvOnEndAction,
                                        [this] { onDragEnd(pointDriver_->GetBind3DObject()); });
    }
    if (!planeDriver_) {
        planeDriver_ = std::make_shared<Cam::UI::PlaneManipDriver>(host, normalAxis_);
        planeDriver_->Init();
        updateManipsOrientation();
        planeDriver_->SetRotatable(true);
        planeDriver_->SetVisible(true);
        updateManipsOrigin();
        planeDriver_->SetElemVisible(false);
        planeDriver_->SetPlaneVisible(false);
        planeDriver_->SetPlaneColor(PlaneColor(look_->colorSelect->GetValue()));
        planeDriver_->SetPlaneTransparency(look_->transparentSlider->GetValue());
        planeDriver_->SetPlaneLength(Shown(look_->lengthInput));
        planeDriver_->SetPlaneWidth(Shown(look_->widthInput));
        mnp3d::Manip::DynamicEvent::Connect(planeDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPlaneDrag(); });
        mnp3d::Manip::EndEvent::Connect(planeDriver_->EvOnEndAction,
                                        [this] { onDragEnd(planeDriver_->GetBind3DObject()); });
    }
    // Made after the page was shown: they show as the page says.
    refreshManipsVisibility();
}

void MovementLevelMarkupBase::refreshManipsVisibility() {
    const bool point = isPointMode();
    const bool element = holdsElement();
    const bool picking = active_ && !element && look_->elementSelect->IsActiveSelect();
    if (pointDriver_) pointDriver_->SetVisible(picking && point);
    if (ballManip_) ballManip_->SetVisible(active_ && point);
    if (planeDriver_) {
        planeDriver_->SetElemVisible(picking && !point);
        planeDriver_->SetPlaneVisible(active_ && !point && !element);
    }
}

void MovementLevelMarkupBase::updateManipsOrientation() {
    if (!pointDriver_ || !planeDriver_) return;
    if (pointDriver_->IsInteracting() || planeDriver_->IsInteracting()) return;
    const Matrix4d m = levelFrame();
    pointDriver_->SetOrientation(m);
    planeDriver_->SetOrientation(m);
}

void MovementLevelMarkupBase::placeManips(const Vector3d& global) {
    if (pointDriver_) pointDriver_->SetOrigin(global);
    if (planeDriver_) planeDriver_->SetOrigin(global);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

// ---------------------------------------------------------------- drags

Vector3d MovementLevelMarkupBase::draggedPlace(const Matrix4d& map) const { return DraggedPlaceInMetres(map, document()); }

void MovementLevelMarkupBase::onPointDrag() {
    if (!pointDriver_ || !isBuilt()) return;
    const Matrix4d map = pointDriver_->GetDynamicMap();
    if (planeDriver_) planeDriver_->SetOrientation(map);
    const Vector3d global = applyDrag(map, false);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

void MovementLevelMarkupBase::onPlaneDrag() {
    if (!planeDriver_ || !isBuilt()) return;
    const Matrix4d map = planeDriver_->GetDynamicMap();
    if (pointDriver_) pointDriver_->SetOrientation(map);
    applyDrag(map, true);
}

// ---------------------------------------------------------------- activation

void MovementLevelMarkupBase::setActive(bool active) {
    if (active == active_) return;
    notifyContextUnchanged();
    active_ = active;
    if (!isBuilt()) return;
    refreshManipsVisibility();
    if (!active) return;
    updateManipsOrientation();
    updateManipsOrigin();
    updateVisualDefaults();
}

}  // namespace Kavri::Cam::MW::UI
