#pragma once
// Plane objects of the model placed in space: coordinate systems,
// workplanes, points, paths and profiles. Their 2D coordinates are taken in
// the plane of a coordinate system (X and Y of the plane, metres).

#include "kavri/host/Geometry2D.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/math/LCSystem.h"

#include <memory>
#include <optional>
#include <vector>

// How a path or profile is asked for its plane or direction.
enum EGeometricMethod : int {
    GM_PlaneNormal = 18,  // the plane's normal and a point of the plane
    GM_PlaneSystem = 39,  // the plane's coordinate system
};

// A coordinate system of the model (group type 27).
class LCSystem2Dto3D : public SelScnObj {
public:
    explicit LCSystem2Dto3D(const LCSystem& lcs) : lcs_(lcs) {}
    int GetGroupType() const override { return GR_CoordinateSystem; }
    const LCSystem& GetLCSystem() const { return lcs_; }
    bool GetBox(double box[6], bool exact) const override;

private:
    LCSystem lcs_;
};

namespace Kavri::WorkplaneProp {
class CommonWorkplanesProp {
public:
    explicit CommonWorkplanesProp(const LCSystem& lcs) : lcs_(lcs) {}
    const LCSystem& GetPlane3D() const { return lcs_; }
    const LCSystem& GetLCSystem() const { return lcs_; }

private:
    LCSystem lcs_;
};
}  // namespace Kavri::WorkplaneProp

// A plane given by a coordinate system: its XY plane (group type 25).
class EuclideanWorkplane : public SelScnObj {
public:
    explicit EuclideanWorkplane(const LCSystem& lcs) : prop_(lcs) {}
    int GetGroupType() const override { return GR_Workplane; }
    const Kavri::WorkplaneProp::CommonWorkplanesProp& GetCommonWorkplanesProp() const { return prop_; }
    bool GetBox(double box[6], bool exact) const override;

private:
    Kavri::WorkplaneProp::CommonWorkplanesProp prop_;
};

// A point (group type 107), kept in global coordinates.
class Point2Dto3D : public SelScnObj {
public:
    explicit Point2Dto3D(const KVM::SSE::Vector3d& point) : point_(point) {}
    int GetGroupType() const override { return GR_Point3D; }
    const KVM::SSE::Vector3d& GetPoint() const { return point_; }
    bool GetBox(double box[6], bool exact) const override;

private:
    KVM::SSE::Vector3d point_;
};

// Curves of a plane with the plane's coordinate system; built into kernel
// wire bodies in global coordinates on first use.
class PlaneCurves {
public:
    PlaneCurves(const LCSystem& plane, std::vector<Kavri::Cam::Geometry2D::Curve> curves)
        : plane_(plane), curves_(std::move(curves)) {}
    ~PlaneCurves();
    PlaneCurves(const PlaneCurves&) = delete;
    PlaneCurves& operator=(const PlaneCurves&) = delete;

    const LCSystem& GetPlane() const { return plane_; }
    const std::vector<Kavri::Cam::Geometry2D::Curve>& GetCurves() const { return curves_; }
    // Whether every curve ends where it starts (within 1e-8 m).
    bool AllClosed() const;
    // One wire body per curve, owned here; empty when the kernel refused one.
    const std::vector<PK_BODY_t>& GetWires() const;

private:
    LCSystem plane_;
    std::vector<Kavri::Cam::Geometry2D::Curve> curves_;
    mutable bool built_ = false;
    mutable std::vector<PK_BODY_t> wires_;
};

class Path3dAdapter {
public:
    explicit Path3dAdapter(const PlaneCurves& curves) : curves_(&curves) {}
    bool IsClosed() const { return curves_->AllClosed(); }
    // The path's plane as a coordinate system; false when the path has no curve.
    bool GetPlane(EGeometricMethod method, LCSystem& plane, bool flag) const;

private:
    const PlaneCurves* curves_;
};

// A path of lines and arcs in a plane (group type 70).
class Path2Dto3D : public SelScnObj {
public:
    Path2Dto3D(const LCSystem& plane, Kavri::Cam::Geometry2D::Curve curve);
    int GetGroupType() const override { return GR_Path3D; }
    Path3dAdapter GetPath3D() const { return Path3dAdapter(curves_); }
    const Kavri::Cam::Geometry2D::Curve& GetCurve() const { return curves_.GetCurves().front(); }
    // The path's wire body (owned by the path) and its placement (the
    // identity: the wire lies in global coordinates); 0 when it cannot be made.
    int GetWireBody(KVM::SSE::Matrix4d& placement) const;
    bool GetBox(double box[6], bool exact) const override;

private:
    PlaneCurves curves_;
};

class Profile3dAdapter {
public:
    explicit Profile3dAdapter(const class Profile2Dto3D& profile) : profile_(&profile) {}
    // The profile's sheet body (its outer curves with their holes), with its
    // type and placement (the identity); false when no sheet can be made.
    bool GetBodies(std::vector<int>& bodies, BodyType& type, KVM::SSE::Matrix4d& placement) const;
    // For GM_PlaneNormal: the plane's normal and its origin.
    bool GetDirection(EGeometricMethod method, KVM::SSE::Vector3d& direction, KVM::SSE::Vector3d* point, bool* found,
                      bool flag) const;

private:
    const class Profile2Dto3D* profile_;
};

// Closed curves in a plane bounding an area (group type 166): the
// outermost curves bound it, curves inside them are holes.
class Profile2Dto3D : public SelScnObj {
public:
    Profile2Dto3D(const LCSystem& plane, std::vector<Kavri::Cam::Geometry2D::Curve> curves);
    ~Profile2Dto3D() override;
    int GetGroupType() const override { return GR_Profile3D; }
    Profile3dAdapter GetProfile() const { return Profile3dAdapter(*this); }
    const PlaneCurves& GetCurves() const { return curves_; }
    // The sheet body, owned by the profile; 0 when it cannot be made.
    PK_BODY_t GetSheet() const;
    bool GetBox(double box[6], bool exact) const override;

private:
    PlaneCurves curves_;
    mutable bool sheetBuilt_ = false;
    mutable PK_BODY_t sheet_ = PK_ENTITY_null;
};
