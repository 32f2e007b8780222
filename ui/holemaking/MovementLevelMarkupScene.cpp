// The scene side of the hole movement-level page: where the level plane (or
// point) lies and how it is turned, the drivers and the ball that show it,
// the user's drags, and the test that lights the warning beside Z.

#include "ui/holemaking/MovementLevelMarkup.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/TurningAuxModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/SceneMarkers.h"

#include <array>
#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr double kTolerance = 1e-8;
constexpr int kNormalAxisZ = 2;

DoubleValue Metres(double value) { return DoubleValue(value, KVUnits::Meter); }

Matrix4d MapToGlobal(const MCS* mcs) { return mcs ? mcs->GetLCSystem().GetMapToGlobal() : Matrix4d::IDENTITY; }

// The nine orientation members, row by row.
std::array<const DoubleParameterAccessor*, 9> OrientationMembers(AuxiliaryOrientationParametersAccessor& o) {
    return {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
}

Kavri::Color::Rgba PlaneColor(int color) {
    return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
            static_cast<uint8_t>((color >> 16) & 0xFF), 0};
}
}  // namespace

// ---------------------------------------------------------------- placement

Vector3d MovementLevelMarkup::globalToLocal(const Vector3d& point) { return UI::globalToLocal(getMCS(), point); }

Matrix4d MovementLevelMarkup::getPlaneMatrix() {
    MovementLevelAccessor accessor = getAccessor();
    AuxiliaryMovementLevelParametersAccessor& g = *accessor.Get();
    const auto members = OrientationMembers(*g.Orientation.Get());
    Matrix4d m = Matrix4d::IDENTITY;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m(row, column) = members[static_cast<size_t>(row * 3 + column)]->GetValue().GetValue();
    m.SetRow(3, Vector3d(g.X.GetValueAs(KVUnits::Meter), g.Y.GetValueAs(KVUnits::Meter), g.Z.GetValueAs(KVUnits::Meter)), 1.0);
    if (MCS* mcs = getMCS()) m = m * MapToGlobal(mcs);
    return m;
}

void MovementLevelMarkup::setOrientation(const Matrix4d& matrix, bool isLocal) {
    Matrix4d m = matrix;
    if (MCS* mcs = getMCS(); mcs && !isLocal) m = m * MapToGlobal(mcs).Inverse();
    MovementLevelAccessor accessor = getAccessor();
    const auto members = OrientationMembers(*accessor.Get()->Orientation.Get());
    bool differs = false;
    for (int i = 0; i < 9 && !differs; ++i) {
        const DoubleValue stored = members[static_cast<size_t>(i)]->GetValue();
        differs = !stored.IsValueEqual(DoubleValue(m(i / 3, i % 3), stored.GetUnit()));
    }
    if (!differs) return;
    for (int i = 0; i < 9; ++i) members[static_cast<size_t>(i)]->SetValue(m(i / 3, i % 3));
    refreshForm();
}

void MovementLevelMarkup::updateManipsOrigin() {
    if (!isBuilt()) return;
    MovementLevelAccessor accessor = getAccessor();
    const Vector3d local(accessor.Get()->X.GetValueAs(KVUnits::Meter), accessor.Get()->Y.GetValueAs(KVUnits::Meter),
                         zInputMetres());
    placeManips(localToGlobal(getMCS(), local));
}

void MovementLevelMarkup::placeManips(const Vector3d& global) {
    if (pointDriver_) pointDriver_->SetOrigin(global);
    if (planeDriver_) planeDriver_->SetOrigin(global);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

// A driver the user drags keeps its own turn until the drag ends.
void MovementLevelMarkup::updateManipsOrientation() {
    if (!pointDriver_ || !planeDriver_) return;
    if (pointDriver_->IsInteracting() || planeDriver_->IsInteracting()) return;
    const Matrix4d m = getPlaneMatrix();
    pointDriver_->SetOrientation(m);
    planeDriver_->SetOrientation(m);
}

void MovementLevelMarkup::resetPlane() {
    MCS* mcs = getMCS();
    double x = 0.0;
    double y = 0.0;
    if (Part* part = getPart()) {
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*part, ConverterFunctions::GetLcs(mcs));
        x = (box.coord[0] + box.coord[3]) * 0.5;
        y = (box.coord[1] + box.coord[4]) * 0.5;
    } else {
        const Vector3d origin = globalToLocal(mcs ? mcs->GetLCSystem().GetOrigin() : Vector3d());
        x = origin.x;
        y = origin.y;
    }
    {
        MovementLevelAccessor accessor = getAccessor();
        accessor.Get()->X.SetValueAs(x, KVUnits::Meter);
        accessor.Get()->Y.SetValueAs(y, KVUnits::Meter);
    }
    setOrientation(Matrix4d::IDENTITY, true);
    updateManipsOrientation();
    updateManipsOrigin();
}

void MovementLevelMarkup::setVisualEnabled(bool enabled) {
    if (!isBuilt()) return;
    for (kvpf::BaseControl* control :
         std::initializer_list<kvpf::BaseControl*>{c_.modeSelect, c_.sizeInput, c_.colorSelect, c_.symbolSelect,
                                                   c_.transparentGroup, c_.lengthInput, c_.widthInput})
        control->SetEnabled(enabled);
}

// ---------------------------------------------------------------- manipulators

void MovementLevelMarkup::updateManips(IManipulatorContext& context) {
    if (!isBuilt()) return;
    mnp3d::IManipHost* host = context.GetManipHost();
    if (!ballManip_) {
        ballManip_ = MakeMarkerBall(host, c_.sizeInput, c_.colorSelect, ball_);
    }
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
        planeDriver_ = std::make_shared<Cam::UI::PlaneManipDriver>(host, kNormalAxisZ);
        planeDriver_->Init();
        updateManipsOrientation();
        planeDriver_->SetRotatable(true);
        planeDriver_->SetVisible(true);
        updateManipsOrigin();
        planeDriver_->SetElemVisible(false);
        planeDriver_->SetPlaneVisible(false);
        planeDriver_->SetPlaneColor(PlaneColor(c_.colorSelect->GetValue()));
        planeDriver_->SetPlaneTransparency(c_.transparentSlider->GetValue());
        planeDriver_->SetPlaneLength(DoubleValue(c_.lengthInput->GetValue(), c_.lengthInput->GetUnit()));
        planeDriver_->SetPlaneWidth(DoubleValue(c_.widthInput->GetValue(), c_.widthInput->GetUnit()));
        mnp3d::Manip::DynamicEvent::Connect(planeDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPlaneDrag(); });
        mnp3d::Manip::EndEvent::Connect(planeDriver_->EvOnEndAction,
                                        [this] { onDragEnd(planeDriver_->GetBind3DObject()); });
    }
    // Made after the page was shown: they show as the page says.
    refreshManipsVisibility();
}

// ---------------------------------------------------------------- drags

// The dragged frame: its turn becomes the level's orientation, its place X, Y
// and the Z input. Answers the place in global coordinates (metres).
Vector3d MovementLevelMarkup::applyDrag(const Matrix4d& map, bool clearInheritedOnLift) {
    setOrientation(map, false);
    CKvw32Doc* doc = document();
    const kvtypes::Unit* unit = doc ? doc->GetLinearUnit() : LinConv::UserUnit(nullptr);
    const Vector3d dragged = map.GetTranslation();
    const Vector3d global(kvtypes::Unit::Convert(dragged.x, unit, KVUnits::Meter),
                          kvtypes::Unit::Convert(dragged.y, unit, KVUnits::Meter),
                          kvtypes::Unit::Convert(dragged.z, unit, KVUnits::Meter));
    const Vector3d local = globalToLocal(global);
    if (clearInheritedOnLift) {
        MovementLevelAccessor accessor = getAccessor();
        if (accessor.Get()->InheritedZ.GetValue() &&
            std::abs(local.z - accessor.Get()->Z.GetValueAs(KVUnits::Meter)) >= kTolerance) {
            accessor.Get()->InheritedZ.SetValue(false);
            updateMarkupDialog();
        }
    }
    {
        MovementLevelAccessor accessor = getAccessor();
        accessor.Get()->X.SetValueAs(local.x, KVUnits::Meter);
        accessor.Get()->Y.SetValueAs(local.y, KVUnits::Meter);
    }
    // A plain write: the input's own handler takes the level as the user's.
    const double z = kvtypes::Unit::Convert(local.z, KVUnits::Meter, c_.zInput->GetUnit());
    if (std::abs(z - c_.zInput->GetValue()) >= kTolerance) c_.zInput->SetValue(z);
    updateWarning();
    return global;
}

void MovementLevelMarkup::onPointDrag() {
    if (!pointDriver_ || !isBuilt()) return;
    const Matrix4d map = pointDriver_->GetDynamicMap();
    if (planeDriver_) planeDriver_->SetOrientation(map);
    const Vector3d global = applyDrag(map, false);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

void MovementLevelMarkup::onPlaneDrag() {
    if (!planeDriver_ || !isBuilt()) return;
    const Matrix4d map = planeDriver_->GetDynamicMap();
    if (pointDriver_) pointDriver_->SetOrientation(map);
    applyDrag(map, true);
}

// A drag dropped onto a scene object makes it the level's element.
void MovementLevelMarkup::onDragEnd(SelectableObject* boundTo) {
    if (!boundTo || !isBuilt()) return;
    if (CKvw32Doc* doc = document()) getAccessor().Get()->Element.SetValue(doc->ReferenceOf(boundTo));
    c_.elementSelect->SetSingleObject(boundTo);
    updateMarkupDialog();
}

// ---------------------------------------------------------------- visual handlers

void MovementLevelMarkup::onSafetyZoneModeChanged() {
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

void MovementLevelMarkup::onVisualColorChanged() {
    const int color = c_.colorSelect->GetValue();
    if (planeDriver_) planeDriver_->SetPlaneColor(PlaneColor(color));
    if (ball_) ball_->SetColor(color);
}

void MovementLevelMarkup::onVisualLengthChanged() {
    if (planeDriver_) planeDriver_->SetPlaneLength(DoubleValue(c_.lengthInput->GetValue(), c_.lengthInput->GetUnit()));
}

void MovementLevelMarkup::onVisualWidthChanged() {
    if (planeDriver_) planeDriver_->SetPlaneWidth(DoubleValue(c_.widthInput->GetValue(), c_.widthInput->GetUnit()));
}

// ---------------------------------------------------------------- level test

bool MovementLevelMarkup::isLevelTooLow() {
    if (!isBuilt()) return false;
    const std::optional<DoubleValue> holes = getHolesTopZ();
    const std::optional<DoubleValue> lead = getLeadInOutHeight();
    Part* part = getPart();
    Fixture* fixture = getFixture();
    if (!part && !fixture && !holes && !lead) return false;
    DoubleValue top = ConverterFunctions::GetMaxZFromGeometry(part, nullptr, fixture, nullptr, getMCS(), Metres(0.0), getSafeGap());
    std::optional<DoubleValue> h = holes && lead ? std::optional<DoubleValue>(*holes + *lead) : holes ? holes : lead;
    if (h && top.IsValueLess(*h)) top = *h;
    // The obstacle counts up to the next whole millimetre.
    const double ceiling = Turning::CeilMillimetres(top.GetValueAs(KVUnits::Meter)).GetValueAs(KVUnits::Millimeter);
    const double level = kvtypes::Unit::Convert(c_.zInput->GetValue(), c_.zInput->GetUnit(), KVUnits::Millimeter);
    return level - ceiling < -kTolerance;
}

bool MovementLevelMarkup::isPlaneBelowAnyHole(const std::vector<Vector3d>& holeStarts) {
    CKvw32Doc* doc = document();
    if (!doc || holeStarts.empty()) return false;
    MovementLevelAccessor accessor = getAccessor();
    const auto plane = MW::HoleMakingConverter::GetNotZNormal(accessor.Get(), *doc, getMCS(), getSafetyZone());
    if (!plane) return false;
    const auto& [n, p] = *plane;
    if (std::abs(n.z) < kTolerance) return false;
    for (const Vector3d& hole : holeStarts) {
        const double planeZ = p.z - (n.x * (hole.x - p.x) + n.y * (hole.y - p.y)) / n.z;
        if (planeZ - hole.z < -kTolerance) return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking
