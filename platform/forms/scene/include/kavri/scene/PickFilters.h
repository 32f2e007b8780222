#pragma once
// The host's ready pick filters: each accepts the picked objects of one
// shape, judged on the geometry in a given frame (a coordinate system, or an
// axis). What every argument does is tabled in the folder's README.
// Angles are compared within 1e-6 rad, lengths within 1e-6 m.

#include "kavri/forms/Filters.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/math/LCSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SelectableObject;

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::Pemlo {

using Kavri::Thread::Specifications::ThreadSide;

// The threaded hole features of a document with the body objects they lie
// on (ThreadHole3DHelper::GetThreadHolesBodyInfo).
using ThreadHolesMap = Kavri::Cam::Algorithms::ThreadHolesBodyInfo;

// Which paths, profiles and edges a filter takes: 0 any, 1 closed only, 2 open only.
enum ClosedState : int { AnyClosedState = 0, ClosedOnly = 1, OpenOnly = 2 };

// The base of the ready filters: CanSelect of a model object.
class ShapeFilter : public CSearchFilter {
public:
    ShapeFilter(int objectType, std::string description)
        : CSearchFilter(objectType), description_(std::move(description)) {}
    bool CanSelect(const Kavri::Cam::GenericObjectInfo& candidate) const override;
    // The object when the filter accepts it, else null (also for null).
    SelectableObject* CanSelect(SelectableObject& object) const;
    SelectableObject* CanSelect(SelectableObject* object) const { return object ? CanSelect(*object) : nullptr; }
    std::string Describe() const override { return description_; }

protected:
    virtual bool Accepts(SelectableObject& object) const = 0;

private:
    std::string description_;
};

// A filter that judges shapes against a frame it keeps.
class FrameShapeFilter : public ShapeFilter {
protected:
    FrameShapeFilter(int objectType, std::string description, const LCSystem& frame)
        : ShapeFilter(objectType, std::move(description)), frame_(frame) {}

    LCSystem frame_;
};

// Faces by their surface, about the frame's Z axis: `partial` false takes
// only faces that go all round their axis. The thread side (2 internal: a
// hole wall, material outside; 1 external: a boss or shaft) narrows the
// choice; with no side both are taken. With a tool a hole must take it: a
// tap's core fits, a thread mill is narrower than the hole, any other tool
// fits.
class CylinderFaceFilterWithAxisCheck : public ShapeFilter {
public:
    CylinderFaceFilterWithAxisCheck(bool partial, const LCSystem& frame, Kavri::Cam::Tool* tool,
                                    std::optional<ThreadSide> side);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool partial_;
    LCSystem frame_;
    Kavri::Cam::Tool* tool_;
    std::optional<ThreadSide> side_;
};

// Cone faces with their axis along the frame's Z axis. The mode's bits:
// 1 a drill point (a cone closing at its apex at the bottom of a hole), 2 a
// countersink (a cone widening upwards into a hole's mouth), 4 an outer
// chamfer (material inside the cone); no kind bit: 1 and 2. Checks against
// the tool (none when there is no tool or the tool has no such value):
// 8 the cone's largest diameter at most the tool's diameter, 16 the cone's
// angle the tool's point angle within 0.5 degree (for a tap: a mouth at
// least as wide as the tap's core, so that it can enter), 32 the cone's
// height at most the tool's cutting length.
class ConeFaceFilterWithAxisCheck : public ShapeFilter {
public:
    ConeFaceFilterWithAxisCheck(bool partial, const LCSystem& frame, Kavri::Cam::Tool* tool, int mode);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool partial_;
    LCSystem frame_;
    Kavri::Cam::Tool* tool_;
    int mode_;
};

// Cone faces about the frame's Z axis on the thread's side (none: either).
class ConeFaceForThreadingFilter : public ShapeFilter {
public:
    ConeFaceForThreadingFilter(bool partial, const LCSystem& frame, std::optional<ThreadSide> side);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool partial_;
    LCSystem frame_;
    std::optional<ThreadSide> side_;
};

// Planar faces (the flag is kept as given).
class PlaneFaceFilter : public ShapeFilter {
public:
    explicit PlaneFaceFilter(bool flag);

protected:
    bool Accepts(SelectableObject& object) const override;
};

// Planar faces by their normal: mode 0 along the frame's Z axis (either
// sense), mode 1 across it (the plane holds the Z direction). The flags are
// kept as given.
class PlaneFaceWithNormalCheckFilter : public ShapeFilter {
public:
    PlaneFaceWithNormalCheckFilter(bool flag, const LCSystem& frame, int mode, bool flag2);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    LCSystem frame_;
    int mode_;
};

// Profiles (all closed) in a plane by its normal, mode as for faces; the
// threading variant also by closed state.
class PlaneProfile3DWithNormalCheckFilter : public ShapeFilter {
public:
    PlaneProfile3DWithNormalCheckFilter(const LCSystem& frame, int mode);
    PlaneProfile3DWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState, const char* name);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    LCSystem frame_;
    int mode_;
    int closedState_ = AnyClosedState;
};

class PlaneProfile3DWithNormalCheckForThreadingFilter : public PlaneProfile3DWithNormalCheckFilter {
public:
    PlaneProfile3DWithNormalCheckForThreadingFilter(const LCSystem& frame, int mode, int closedState);
};

// Paths in a plane by its normal (mode as for faces) and closed state.
class PlanePathWithNormalCheckFilter : public ShapeFilter {
public:
    PlanePathWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState, const char* name = nullptr);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    LCSystem frame_;
    int mode_;
    int closedState_;
};

class PlanePathWithNormalCheckForThreadingFilter : public PlanePathWithNormalCheckFilter {
public:
    PlanePathWithNormalCheckForThreadingFilter(const LCSystem& frame, int mode, int closedState);
};

// Closed paths in a plane normal to the frame's Z axis (the flag is kept).
class ClosedPlanePathWithNormalCheckFilter : public PlanePathWithNormalCheckFilter {
public:
    ClosedPlanePathWithNormalCheckFilter(bool flag, const LCSystem& frame);
};

// Paths (ClosedPath3DFilter), profiles (ClosedProfile3DFilter) and body
// edges (ClosedEdgeFilter): only closed ones when `closed` is true, any
// when it is false.
class ClosedPath3DFilter : public ShapeFilter {
public:
    explicit ClosedPath3DFilter(bool closed);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool closed_;
};

class ClosedProfile3DFilter : public ShapeFilter {
public:
    explicit ClosedProfile3DFilter(bool closed);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool closed_;
};

class ClosedEdgeFilter : public ShapeFilter {
public:
    explicit ClosedEdgeFilter(bool closed);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    bool closed_;
};

// Loops of faces by kind: 1 a face's outer loop, 2 an inner loop (a hole in it).
class LoopOutInCheckFilter : public ShapeFilter {
public:
    explicit LoopOutInCheckFilter(int loopType);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    int loopType_;
};

// Loops of planar faces whose normal lies along the frame's Z axis.
class LoopWithNormalCheckFilter : public FrameShapeFilter {
public:
    explicit LoopWithNormalCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

// Elements that do not lie along the axis: a plane (of a profile, path or
// face) is parallel to the axis when it holds the axis direction, a cylinder
// or cone face when its own axis is the axis direction, a straight edge when
// it runs along it, a circular edge when its plane holds it, a loop as its
// face. Other shapes are not parallel. The closed state applies to
// profiles and paths; the flags are kept as given.
class NotParallelAxisCheckFilter : public ShapeFilter {
public:
    enum class Kind { Profile, Path, Face, Edge, Loop };
    NotParallelAxisCheckFilter(Kind kind, const KVM::SSE::Vector3d& axis, int closedState, const char* name);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    Kind kind_;
    KVM::SSE::Vector3d axis_;
    int closedState_;
};

class ProfileNotParallelAxisCheckFilter : public NotParallelAxisCheckFilter {
public:
    ProfileNotParallelAxisCheckFilter(const KVM::SSE::Vector3d& axis, int closedState, bool flag);
};
class PathNotParallelAxisCheckFilter : public NotParallelAxisCheckFilter {
public:
    PathNotParallelAxisCheckFilter(const KVM::SSE::Vector3d& axis, int closedState, bool flag);
};
class FaceNotParallelAxisCheckFilter : public NotParallelAxisCheckFilter {
public:
    FaceNotParallelAxisCheckFilter(const KVM::SSE::Vector3d& axis, bool flag);
};
class EdgeNotParallelAxisCheckFilter : public NotParallelAxisCheckFilter {
public:
    EdgeNotParallelAxisCheckFilter(const KVM::SSE::Vector3d& axis, bool flag);
};
class LoopNotParallelAxisCheckFilter : public NotParallelAxisCheckFilter {
public:
    LoopNotParallelAxisCheckFilter(const KVM::SSE::Vector3d& axis, bool flag);
};

// Circular edges, paths of one circle and profiles of one circle, in a
// plane normal to the frame's Z axis.
class CirclePlaneEdgeWithNormalCheckFilter : public FrameShapeFilter {
public:
    explicit CirclePlaneEdgeWithNormalCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

class CirclePlanePathWithNormalCheckFilter : public FrameShapeFilter {
public:
    explicit CirclePlanePathWithNormalCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

class CirclePlaneProfileWithNormalCheckFilter : public FrameShapeFilter {
public:
    explicit CirclePlaneProfileWithNormalCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

// Circular edges (plane by mode as for faces, closed state) that bound a
// face the checker accepts.
class CirclePlaneEdgeForThreadingFilter : public ShapeFilter {
public:
    CirclePlaneEdgeForThreadingFilter(std::shared_ptr<CSearchFilter> checker, const LCSystem& frame, int mode,
                                      int closedState);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    std::shared_ptr<CSearchFilter> checker_;
    LCSystem frame_;
    int mode_;
    int closedState_;
};

// Straight edges: mode 0 across the frame's Z axis, mode 1 in a plane
// through the Z axis; the second kind also by closed state (a straight edge
// is open).
class PlaneLineEdgeFilter : public ShapeFilter {
public:
    PlaneLineEdgeFilter(const LCSystem& frame, int mode, int closedState = AnyClosedState,
                        const char* name = "PlaneLineEdgeFilter");

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    LCSystem frame_;
    int mode_;
    int closedState_;
};

class PlaneLineEdgeWithNormalCheckFilter : public PlaneLineEdgeFilter {
public:
    PlaneLineEdgeWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState);
};

// Body objects made of solids only.
class SolidBodyRepFilter : public ShapeFilter {
public:
    SolidBodyRepFilter();

protected:
    bool Accepts(SelectableObject& object) const override;
};

// Body objects made of sheets that lie in one plane (mode as for faces).
class FlatBodyRepFilter : public ShapeFilter {
public:
    FlatBodyRepFilter(const LCSystem& frame, int mode);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    LCSystem frame_;
    int mode_;
};

// Edges picked on a profile or path that the inner filter accepts.
class EdgeOnProfileOrPathFilter : public ShapeFilter {
public:
    explicit EdgeOnProfileOrPathFilter(std::shared_ptr<CSearchFilter> inner);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    std::shared_ptr<CSearchFilter> inner_;
};

// Points (PointCheckFilter) and body vertices (VertexCoordCheckFilter)
// away from the frame's Z axis, where a radius can be measured.
class PointCheckFilter : public FrameShapeFilter {
public:
    explicit PointCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

class VertexCoordCheckFilter : public FrameShapeFilter {
public:
    explicit VertexCoordCheckFilter(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject& object) const override;
};

// Thread features (ThreadWithParamsFilter) and threaded hole features of
// the map, or faces of their threads (ThreadHoleWithParamsFilter), of the
// direction given (0 right-hand, 1 left-hand; none: both). A thread's side is
// that of its first face: internal on a hole's wall, external on a boss.
// With a tool, an internal thread must take it: a tap's core, or the cutting
// diameter of another tool, narrower than the wall. The angle is kept as given.
class ThreadWithParamsFilter : public ShapeFilter {
public:
    ThreadWithParamsFilter(Kavri::Cam::Tool* tool, std::optional<ThreadSide> side,
                           std::optional<Kavri::Cam::Tools2::ThreadDirection> direction, std::optional<int> angle);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    Kavri::Cam::Tool* tool_;
    std::optional<ThreadSide> side_;
    std::optional<Kavri::Cam::Tools2::ThreadDirection> direction_;
};

class ThreadHoleWithParamsFilter : public ShapeFilter {
public:
    ThreadHoleWithParamsFilter(Kavri::Cam::Tool* tool, const ThreadHolesMap& holes,
                               std::optional<Kavri::Cam::Tools2::ThreadDirection> direction, std::optional<int> angle);

protected:
    bool Accepts(SelectableObject& object) const override;

private:
    Kavri::Cam::Tool* tool_;
    ThreadHolesMap holes_;
    std::optional<Kavri::Cam::Tools2::ThreadDirection> direction_;
};

// Hole features by their axis: documents carry no plain hole features (a
// threaded hole is a thread), so this filter accepts nothing.
class HoleFilterWithAxisCheck : public ShapeFilter {
public:
    explicit HoleFilterWithAxisCheck(const LCSystem& frame);

protected:
    bool Accepts(SelectableObject&) const override { return false; }
};

}  // namespace Kavri::Cam::Pemlo
