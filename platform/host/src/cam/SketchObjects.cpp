#include "kavri/host/SketchObjects.h"

#include "KernelHelpers.h"

namespace {

using KVM::SSE::Vector3d;

bool FillPointBox(const Vector3d& p, double box[6]) {
    box[0] = box[3] = p.x;
    box[1] = box[4] = p.y;
    box[2] = box[5] = p.z;
    return true;
}

bool BodyBox(PK_BODY_t body, double box[6]) {
    const auto placed = Kavri::Cam::Kernel::PlacedBox(body, KVM::SSE::Matrix4d::IDENTITY);
    if (!placed) return false;
    std::copy(placed->begin(), placed->end(), box);
    return true;
}

}  // namespace

bool LCSystem2Dto3D::GetBox(double box[6], bool) const { return FillPointBox(lcs_.GetOrigin(), box); }

bool EuclideanWorkplane::GetBox(double box[6], bool) const { return FillPointBox(prop_.GetPlane3D().GetOrigin(), box); }

bool Point2Dto3D::GetBox(double box[6], bool) const { return FillPointBox(point_, box); }

PlaneCurves::~PlaneCurves() {
    for (PK_BODY_t wire : wires_)
        if (wire != PK_ENTITY_null) PK_ENTITY_delete(1, &wire);
}

bool PlaneCurves::AllClosed() const {
    if (curves_.empty()) return false;
    for (const auto& curve : curves_) {
        if (curve.IsEmpty()) return false;
        const auto gap = curve.GetAt(curve.GetCount() - 1).GetEnd() - curve.GetAt(0).GetStart();
        if (gap.Length() > 1e-8) return false;
    }
    return true;
}

const std::vector<PK_BODY_t>& PlaneCurves::GetWires() const {
    if (!built_) {
        built_ = true;
        for (const auto& curve : curves_) {
            const PK_BODY_t wire = Kavri::Cam::Kernel::MakeWire(curve, plane_);
            if (wire == PK_ENTITY_null) {
                for (PK_BODY_t made : wires_) PK_ENTITY_delete(1, &made);
                wires_.clear();
                break;
            }
            wires_.push_back(wire);
        }
    }
    return wires_;
}

bool Path3dAdapter::GetPlane(EGeometricMethod, LCSystem& plane, bool) const {
    if (curves_->GetCurves().empty()) return false;
    plane = curves_->GetPlane();
    return true;
}

Path2Dto3D::Path2Dto3D(const LCSystem& plane, Kavri::Cam::Geometry2D::Curve curve)
    : curves_(plane, [&] {
          std::vector<Kavri::Cam::Geometry2D::Curve> curves;
          curves.push_back(std::move(curve));
          return curves;
      }()) {}

int Path2Dto3D::GetWireBody(KVM::SSE::Matrix4d& placement) const {
    placement = KVM::SSE::Matrix4d::IDENTITY;
    const auto& wires = curves_.GetWires();
    return wires.empty() ? PK_ENTITY_null : wires.front();
}

bool Path2Dto3D::GetBox(double box[6], bool) const {
    KVM::SSE::Matrix4d placement;
    return BodyBox(GetWireBody(placement), box);
}

bool Profile3dAdapter::GetBodies(std::vector<int>& bodies, BodyType& type, KVM::SSE::Matrix4d& placement) const {
    const PK_BODY_t sheet = profile_->GetSheet();
    if (sheet == PK_ENTITY_null) return false;
    bodies.push_back(sheet);
    type = BodyType::Sheet;
    placement = KVM::SSE::Matrix4d::IDENTITY;
    return true;
}

bool Profile3dAdapter::GetDirection(EGeometricMethod method, Vector3d& direction, Vector3d* point, bool* found,
                                    bool) const {
    if (found) *found = false;
    if (method != GM_PlaneNormal || profile_->GetCurves().GetCurves().empty()) return false;
    const LCSystem& plane = profile_->GetCurves().GetPlane();
    direction = plane.GetZAxis().Normalized();
    if (point) *point = plane.GetOrigin();
    if (found) *found = true;
    return true;
}

Profile2Dto3D::Profile2Dto3D(const LCSystem& plane, std::vector<Kavri::Cam::Geometry2D::Curve> curves)
    : curves_(plane, std::move(curves)) {}

Profile2Dto3D::~Profile2Dto3D() {
    if (sheet_ != PK_ENTITY_null) PK_ENTITY_delete(1, &sheet_);
}

PK_BODY_t Profile2Dto3D::GetSheet() const {
    if (!sheetBuilt_) {
        sheetBuilt_ = true;
        const auto& wires = curves_.GetWires();
        if (!wires.empty() &&
            KV_PK_SHEET_make_from_wires(static_cast<int>(wires.size()), wires.data(), nullptr, nullptr,
                                        PK_ENTITY_null, PK_LOGICAL_true, &sheet_, 0, nullptr, PK_LOGICAL_false,
                                        nullptr) != PK_ERROR_no_errors) {
            Kavri::Cam::Kernel::Flush();
            sheet_ = PK_ENTITY_null;
        }
    }
    return sheet_;
}

bool Profile2Dto3D::GetBox(double box[6], bool) const { return BodyBox(GetSheet(), box); }
