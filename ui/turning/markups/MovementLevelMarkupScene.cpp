// The scene side of the turning movement-level page: where the level plane
// (or point) lies and how it is turned, the drivers and the ball that show
// it, and the user's drags.

#include "ui/turning/markups/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctions.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/SceneMarkers.h"

#include <array>
#include <cmath>

namespace Kavri::Cam::MW::UI::Turning {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// The plane driver's normal: the radial axis, the level being an X.
constexpr int kNormalAxisX = 0;

Matrix4d MapToGlobal(const MCS* mcs) { return mcs ? mcs->GetLCSystem().GetMapToGlobal() : Matrix4d::IDENTITY; }

// The nine orientation members, row by row.
std::array<const DoubleParameterAccessor*, 9> OrientationMembers(AuxiliaryOrientationParametersAccessor& o) {
    return {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
}

Kavri::Color::Rgba PlaneColor(int color) {
    return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
            static_cast<uint8_t>((color >> 16) & 0xFF), 0};
}

double InMetres(const kvpf::NumericInputControl* input) {
    return kvtypes::Unit::Convert(input->GetValue(), input->GetUnit(), KVUnits::Meter);
}
}  // namespace

// ---------------------------------------------------------------- placement

// The level's frame: its orientation rows, then its place (the level's
// radius, Y, Z); in global coordinates when the machining has a frame.
Matrix4d MovementLevelMarkup::buildOrientationMatrix() {
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    auto& g = *accessor.Get();
    const auto members = OrientationMembers(*g.Orientation.Get());
    Matrix4d m = Matrix4d::IDENTITY;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m(row, column) = members[static_cast<size_t>(row * 3 + column)]->GetValue().GetValue();
    m.SetRow(3, Vector3d(0.5 * g.X.GetValueAs(KVUnits::Meter), g.Y.GetValueAs(KVUnits::Meter), g.Z.GetValueAs(KVUnits::Meter)), 1.0);
    if (MCS* mcs = getMCS()) m = m * MapToGlobal(mcs);
    return m;
}

void MovementLevelMarkup::storeOrientation(const Matrix4d& matrix, bool local) {
    Matrix4d m = matrix;
    if (MCS* mcs = getMCS(); mcs && !local) m = m * MapToGlobal(mcs).Inverse();
    bool differs = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        const auto members = OrientationMembers(*accessor.Get()->Orientation.Get());
        for (int i = 0; i < 9 && !differs; ++i) {
            const DoubleValue stored = members[static_cast<size_t>(i)]->GetValue();
            differs = !stored.IsValueEqual(DoubleValue(m(i / 3, i % 3), stored.GetUnit()));
        }
        if (!differs) return;
        for (int i = 0; i < 9; ++i) members[static_cast<size_t>(i)]->SetValue(m(i / 3, i % 3));
    }
    refreshForm();
}

void MovementLevelMarkup::updateManipPositions() {
    if (!isBuilt()) return;
    Vector3d local;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        local = Vector3d(0.5 * InMetres(c_.xInput), accessor.Get()->Y.GetValueAs(KVUnits::Meter),
                         accessor.Get()->Z.GetValueAs(KVUnits::Meter));
    }
    placeManips(localToGlobal(getMCS(), local));
}

void MovementLevelMarkup::placeManips(const Vector3d& global) {
    if (pointDriver_) pointDriver_->SetOrigin(global);
    if (planeDriver_) planeDriver_->SetOrigin(global);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

// A driver the user drags keeps its own turn until the drag ends.
void MovementLevelMarkup::updateManipOrientation() {
    if (!pointDriver_ || !planeDriver_) return;
    if (pointDriver_->IsInteracting() || planeDriver_->IsInteracting()) return;
    const Matrix4d m = buildOrientationMatrix();
    pointDriver_->SetOrientation(m);
    planeDriver_->SetOrientation(m);
}

// Back over the middle of the part (the frame's origin without part), untilted.
void MovementLevelMarkup::resetLevelToPart() {
    MCS* mcs = getMCS();
    double y = 0.0;
    double z = 0.0;
    if (Part* part = getPart()) {
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*part, ConverterFunctions::GetLcs(mcs));
        y = (box.coord[1] + box.coord[4]) * 0.5;
        z = (box.coord[2] + box.coord[5]) * 0.5;
    } else {
        const Vector3d origin = globalToLocal(mcs, ConverterFunctions::GetLcs(mcs).GetOrigin());
        y = origin.y;
        z = origin.z;
    }
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->Y.SetValueAs(y, KVUnits::Meter);
        accessor.Get()->Z.SetValueAs(z, KVUnits::Meter);
    }
    storeOrientation(Matrix4d::IDENTITY, true);
    updateManipOrientation();
    updateManipPositions();
}

// ---------------------------------------------------------------- manipulators

void MovementLevelMarkup::updateManips(IManipulatorContext& context) {
    if (!isBuilt()) return;
    mnp3d::IManipHost* host = context.GetManipHost();
    if (!ballManip_) ballManip_ = MakeMarkerBall(host, c_.sizeInput, c_.colorSelect, ball_);
    if (!pointDriver_) {
        pointDriver_ = std::make_shared<Cam::UI::PointManipDriver>(host);
        pointDriver_->Init();
        updateManipOrientation();
        pointDriver_->SetRotatable(true);
        pointDriver_->SetVisible(false);
        updateManipPositions();
        mnp3d::Manip::DynamicEvent::Connect(pointDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPointDragged(); });
        mnp3d::Manip::EndEvent::Connect(pointDriver_->EvOnEndAction,
                                        [this] { onDragEnded(pointDriver_->GetBind3DObject()); });
    }
    if (!planeDriver_) {
        planeDriver_ = std::make_shared<Cam::UI::PlaneManipDriver>(host, kNormalAxisX);
        planeDriver_->Init();
        updateManipOrientation();
        planeDriver_->SetRotatable(true);
        planeDriver_->SetVisible(true);
        updateManipPositions();
        planeDriver_->SetElemVisible(false);
        planeDriver_->SetPlaneVisible(false);
        planeDriver_->SetPlaneColor(PlaneColor(c_.colorSelect->GetValue()));
        planeDriver_->SetPlaneTransparency(c_.transparentSlider->GetValue());
        planeDriver_->SetPlaneLength(DoubleValue(c_.lengthInput->GetValue(), c_.lengthInput->GetUnit()));
        planeDriver_->SetPlaneWidth(DoubleValue(c_.widthInput->GetValue(), c_.widthInput->GetUnit()));
        mnp3d::Manip::DynamicEvent::Connect(planeDriver_->EvOnDynamicUserAction,
                                            [this](CKVAssocReference<const GeomFixes::GeomFix>) { onPlaneDragged(); });
        mnp3d::Manip::EndEvent::Connect(planeDriver_->EvOnEndAction,
                                        [this] { onDragEnded(planeDriver_->GetBind3DObject()); });
    }
    // Made after the page was shown: they show as the page says.
    refreshManipsVisibility();
}

// ---------------------------------------------------------------- drags

// The dragged frame: its turn becomes the level's orientation, its place Y, Z
// and (doubled) the X input. Answers the place in global coordinates (metres).
Vector3d MovementLevelMarkup::applyDrag(const Matrix4d& map, bool clearInherited) {
    storeOrientation(map, false);
    CKvw32Doc* doc = document();
    const kvtypes::Unit* unit = doc ? doc->GetLinearUnit() : LinConv::UserUnit(nullptr);
    const Vector3d dragged = map.GetTranslation();
    const Vector3d global(kvtypes::Unit::Convert(dragged.x, unit, KVUnits::Meter),
                          kvtypes::Unit::Convert(dragged.y, unit, KVUnits::Meter),
                          kvtypes::Unit::Convert(dragged.z, unit, KVUnits::Meter));
    const Vector3d local = globalToLocal(getMCS(), global);
    const double diameter = 2.0 * local.x;
    if (clearInherited) {
        bool cleared = false;
        {
            MovementLevelAccessor accessor = getMovementLevelAccessor();
            auto& g = *accessor.Get();
            cleared = g.InheritedX.GetValue() && std::abs(diameter - g.X.GetValueAs(KVUnits::Meter)) >= kvpf::kValueTolerance;
            if (cleared) g.InheritedX.SetValue(false);
        }
        if (cleared) updateMarkupDialog();
    }
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->Y.SetValueAs(local.y, KVUnits::Meter);
        accessor.Get()->Z.SetValueAs(local.z, KVUnits::Meter);
    }
    // A plain write: the input's own handler takes the level as the user's.
    const double x = kvtypes::Unit::Convert(diameter, KVUnits::Meter, c_.xInput->GetUnit());
    if (std::abs(x - c_.xInput->GetValue()) >= kvpf::kValueTolerance) c_.xInput->SetValue(x);
    updateWarning();
    return global;
}

void MovementLevelMarkup::onPointDragged() {
    if (!pointDriver_ || !isBuilt()) return;
    const Matrix4d map = pointDriver_->GetDynamicMap();
    if (planeDriver_) planeDriver_->SetOrientation(map);
    const Vector3d global = applyDrag(map, false);
    if (ballManip_ && ball_) ball_->Position() = LinConv::ModelToUserPoint(ballManip_->GetDocument(), global);
}

void MovementLevelMarkup::onPlaneDragged() {
    if (!planeDriver_ || !isBuilt()) return;
    const Matrix4d map = planeDriver_->GetDynamicMap();
    if (pointDriver_) pointDriver_->SetOrientation(map);
    applyDrag(map, true);
}

// A drag dropped onto a scene object makes it the level's element.
void MovementLevelMarkup::onDragEnded(SelectableObject* boundTo) {
    if (!boundTo || !isBuilt()) return;
    c_.elementSelect->SetSingleObject(boundTo);
    updateMarkupDialog();
}

// ---------------------------------------------------------------- appearance handlers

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

void MovementLevelMarkup::onSafetyZoneColorChanged() {
    const int color = c_.colorSelect->GetValue();
    if (planeDriver_) planeDriver_->SetPlaneColor(PlaneColor(color));
    if (ball_) ball_->SetColor(color);
}

}  // namespace Kavri::Cam::MW::UI::Turning
