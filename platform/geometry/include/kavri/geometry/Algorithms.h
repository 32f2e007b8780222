#pragma once
// The host's geometry algorithms (Kavri::Cam::Algorithms, Kavri::GeomFixes) at
// the level of kernel tags. The host CAM model adds the overloads for its own
// objects (parts, stocks, fixtures, picked elements, body infos) in the same
// namespaces; that is why the calculators are namespaces, not classes.
//
// Lengths are metres. Bodies come with a parallel list of transform tags
// (0: no transform; a shorter list counts as 0 for the missing entries).
// Functions that make bodies hand them to the caller (owned); kernel errors
// are flushed and give the empty answer each function names.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kavri/geometry/ReadProgress.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace Kavri::Cam::Algorithms {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// ---------------------------------------------------------------------------
// Boxes

namespace NABoxCalculator {

// The exact extents (no tolerances added) of the transformed bodies in the
// coordinates of the system: minimum X, Y, Z then maximum X, Y, Z. The list
// may name faces as well: a face counts with its body's placement and the
// transform of its own entry. Mapping
// into the system uses the inverse of its map-to-global matrix, so systems
// with scaled or skewed axes are honoured. Empty lists, or bodies without
// geometry, give the zero box.
PK_BOX_s Get(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& system);
// Watched: the zero box once the progress says stop.
PK_BOX_s Get(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& system,
             const Kavri::Geometry::ReadProgress& progress);
// The smallest non-aligned box of the transformed bodies: its basis set (the
// box centre, its axis and reference direction) and its extents about it.
// Zero (basis of the global system) when there is nothing to measure.
PK_NABOX_sf_t Get(const std::vector<int>& bodies, const std::vector<int>& transforms);

}  // namespace NABoxCalculator

// Largest and smallest distance of the transformed bodies from the Z axis of
// the system (exact for the kernel's geometry). The smallest is 0 when the
// axis passes through material. 0 when there is nothing to measure.
double GetMaxRadiusOnZAxis(const std::vector<int>& bodies, const std::vector<int>& transforms,
                           const LCSystem& system);
double GetMinRadiusOnZAxis(const std::vector<int>& bodies, const std::vector<int>& transforms,
                           const LCSystem& system);

// ---------------------------------------------------------------------------
// Circles

namespace CircleGeometryHelper {

// Centre (basis location), axis and radius of a circle curve; false for a
// curve that is not a circle (or a bad tag, the error flushed).
bool GetCircleParams(int curve, PK_CIRCLE_sf_s& circle);
// The circle of an edge lying on a circle (in global coordinates).
std::optional<PK_CIRCLE_sf_s> GetEdgeCircleParams(int edge);
// The circle of a wire body whose edges all lie on one circle.
std::optional<PK_CIRCLE_sf_s> GetWireCircleParams(int wire, const Matrix4d& placement = Matrix4d::IDENTITY);
// The two rim circles of a conical face: first the wide end, then the narrow
// end (empty when the narrow end is a point). Empty for other faces.
std::pair<std::optional<PK_CIRCLE_sf_s>, std::optional<PK_CIRCLE_sf_s>> GetConeCircleParams(int face);

}  // namespace CircleGeometryHelper

// ---------------------------------------------------------------------------
// Wires, outlines and sheets

// The widest gap between one curve's end and the next one's start that still
// joins them into a wire (metres): a document's arc whose ends lie farther
// off its circle is refused, curves are made into wires and a sheet's
// boundary is walked round with it, so that what is taken is closed.
inline constexpr double kCurveJoinTolerance = 1e-6;

namespace WireOutlineCalculator {

// The outline of a body as a new wire body, moved by the placement: a copy of
// a wire body; the boundary of a sheet (all its laminar edges); for a solid
// its silhouette seen along the placement's Z axis. Empty on failure.
kvpk::UniqueEntityPtr<int> Get(int body, const Matrix4d& placement = Matrix4d::IDENTITY);
// The outline wire of the faces of a sheet, moved by the transform tag.
kvpk::UniqueEntityPtr<int> GetFromSheet(int sheet, int transform);
// The wire of a body's outline split into its connected pieces.
std::vector<kvpk::UniqueEntityPtr<int>> GetDisjoinWires(int body, const Matrix4d& placement = Matrix4d::IDENTITY);
// The spun outline of the bodies about the system's Z axis: the boundary of
// the region that the bodies sweep in the half plane of the system's X axis
// (x >= 0) when turned about Z, as one closed wire body in global
// coordinates. Bodies that are not turned parts are cut at `samples` angles
// first, then between them until no point of their surfaces lies outside
// the outline by more than half the tolerance.
kvpk::UniqueEntityPtr<int> GetSpun(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                   const LCSystem& system, double tolerance, int samples = 16);
// A planar wire offset in its plane by distance (positive: outwards for a
// closed wire running counter-clockwise about its normal). Empty on failure.
kvpk::UniqueEntityPtr<int> Expand(int wire, double distance);
// As Expand, with the side taken from the wire's own orientation about the
// normal of its plane (counter-clockwise loops grow, clockwise ones shrink).
kvpk::UniqueEntityPtr<int> ExpandOrientation(int wire, double distance);
// As Expand; sharp: corners extended to meet instead of rounded.
kvpk::UniqueEntityPtr<int> ExpandSharp(int wire, double distance, bool sharp);

}  // namespace WireOutlineCalculator

namespace SheetConverter {

// The planar sheets bounded by the closed wires of a wire body (holes inside
// outer loops), moved by the transform tag. Empty on failure.
std::vector<kvpk::UniqueEntityPtr<int>> GetFromWire(int wire, int transform);

}  // namespace SheetConverter

// The normal of a planar wire (or of the plane of a planar sheet), turned so
// that its first closed loop runs counter-clockwise about it; the zero vector
// when it has none.
Vector3d GetPlanarContourNormal(int entity);
bool IsWirePlanar(int wire);
// A copy of the wire whose closed loops are oriented about the direction:
// outer loops counter-clockwise about it, holes clockwise (against true: the
// opposite). Open wires keep their order, oriented head to tail. Empty when
// the wire is not planar.
kvpk::SharedEntityPtr GetOrientedWire(int wire, const Vector3d& direction, bool against);
// The same for a wire of several disjoint pieces.
kvpk::SharedEntityPtr GetOrientedWireByDisjoinedBody(int wire, const Vector3d& direction, bool against);

// A straight wire body between two points (empty when they coincide).
kvpk::UniqueEntityPtr<int> CreateSegment(const Vector3d& start, const Vector3d& end);
// Lines and intervals of a polyline through the points (the caller owns the
// lines); false when fewer than two distinct points are given.
bool CreatePolyline(const std::vector<Vector3d>& points, std::vector<int>& curves,
                    std::vector<PK_INTERVAL_t>& intervals);
// A solid cylinder standing on the location along the axis.
kvpk::UniqueEntityPtr<int> CreateCylinder(double radius, double height, const PK_AXIS2_sf_s& axes);

// ---------------------------------------------------------------------------
// Sections

enum class SectedBodiesResult : int {
  Above = 0,  // the material on the positive side of the plane (along its Z)
  Below = 1,  // the material on the negative side
};

// The bodies cut by the XY plane of the system: copies of the pieces on the
// wanted side. The bodies themselves are not changed.
std::vector<int> GetSectedBodies(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                 const LCSystem& plane, SectedBodiesResult kind = SectedBodiesResult::Above);
// The outline of the section of the bodies by the XY plane of the system (of
// the union of their sections, where the bodies are solids): one
// wire body (of several pieces when the section has several loops), 0 when
// the plane misses them. tolerance joins the section curves.
int GetSectedBodiesOutline(const std::vector<int>& bodies, const std::vector<int>& transforms,
                           const LCSystem& plane, double tolerance);
// The same outline without the loops a tool coming down along the plane's Z
// cannot reach: those with material of the bodies above the plane beside them
// on their open side (a cavity under a dome). Bodies without solids give the
// plain outline.
int GetSectedBodiesOpenOutline(const std::vector<int>& bodies, const std::vector<int>& transforms,
                               const LCSystem& plane, double tolerance);

// ---------------------------------------------------------------------------
// Nested planar loops

// The loops of a planar wire body arranged by nesting: each node is one
// closed loop; its children are the loops directly inside it. Valid when the
// wire is planar and all its pieces are closed.
class PlanarWireNestedTree {
 public:
  struct Node {
    int loop = -1;   // index into Loops(); -1 for a root that only groups loops
    int wire = 0;    // the loop as a closed wire body (owned by the tree)
    int depth = -1;  // 0 for outermost loops
    double area = 0; // unsigned area of the loop
    std::vector<Node> children;
  };

  explicit PlanarWireNestedTree(int wire);
  ~PlanarWireNestedTree();
  PlanarWireNestedTree(const PlanarWireNestedTree&) = delete;
  PlanarWireNestedTree& operator=(const PlanarWireNestedTree&) = delete;

  bool IsValid() const { return valid_; }
  // The outermost loops.
  const std::vector<Node>& GetRoots() const { return roots_; }
  // The one outermost loop, or a grouping node (loop -1, depth -1) holding
  // every outermost loop as a child when there are several.
  const Node& GetRoot() const { return root_; }
  const std::vector<int>& Loops() const { return loops_; }
  // The plane's normal, turned towards +Z (then +Y, +X).
  const Vector3d& Normal() const { return normal_; }

 private:
  bool valid_ = false;
  std::vector<int> loops_;
  std::vector<Node> roots_;
  Node root_;
  Vector3d normal_;
};

// Collects loops of a tree with alternating orientation about a direction:
// loops at even depth counter-clockwise about it, at odd depth clockwise.
class OrientedNestedWireCollector {
 public:
  explicit OrientedNestedWireCollector(const Vector3d& direction);
  ~OrientedNestedWireCollector();
  OrientedNestedWireCollector(const OrientedNestedWireCollector&) = delete;
  OrientedNestedWireCollector& operator=(const OrientedNestedWireCollector&) = delete;

  // Takes an oriented copy of the node's loop (a grouping node takes
  // nothing); false when the loop cannot be taken. Children are not visited.
  bool operator()(const PlanarWireNestedTree::Node& node);
  // Takes the root and every node below it, depth first; false at the first
  // refusal.
  bool CollectAll(const PlanarWireNestedTree& tree);
  // One wire body of all loops taken, owned by the caller (0 when none), as
  // disjoint pieces. reverse: every loop the other way round. separate is
  // accepted for the callers; the loops always stay separate pieces.
  int ReleaseWireBody(bool reverse, bool separate);

 private:
  Vector3d direction_;
  std::vector<int> taken_;
};

// Collects the regions that the loops of a nesting tree bound, as planar
// faces of sheet bodies the collector owns: a loop at even depth bounds
// material (its face has the loops directly inside it as holes) and goes to
// the first list; a loop at odd depth bounds a void (the face that fills it)
// and goes to the second.
class VoidZonesCollector {
 public:
  VoidZonesCollector() = default;
  ~VoidZonesCollector();
  VoidZonesCollector(const VoidZonesCollector&) = delete;
  VoidZonesCollector& operator=(const VoidZonesCollector&) = delete;

  // Takes the node's face (a grouping node takes nothing); false when the
  // face cannot be made. Children are not visited.
  bool operator()(const PlanarWireNestedTree::Node& node);
  const std::vector<int>& GetFaces() const { return faces_; }
  const std::vector<int>& GetVoidFaces() const { return voids_; }

 private:
  std::vector<int> sheets_;
  std::vector<int> faces_;
  std::vector<int> voids_;
};

// Applies the collector to the node and then, depth first, to every node
// below it; false at the first refusal.
bool CollectVoidZones(const PlanarWireNestedTree::Node& node, VoidZonesCollector& collector);

namespace WireOutlineCalculator {
// The outline of the union of planar faces that lie in one plane: one wire
// body owned by the caller; empty for no faces, faces in different planes or
// a union that cannot be made.
kvpk::UniqueEntityPtr<int> GetFromPlanarFaces(const std::vector<int>& faces);
}  // namespace WireOutlineCalculator

}  // namespace Kavri::Cam::Algorithms

// The host's geometry helper at the level of tags (the host adds its
// object-level helpers, such as GetBodyInfosEnum, to this namespace).
namespace Kavri::Cam::GeometryHelper {

// The spun outline of the bodies (each placed by its matrix) about the axis
// of the frame, in the half plane of its reference direction: see
// Algorithms::WireOutlineCalculator::GetSpun. wire receives a new wire body
// (owned by the caller) on success; 0 otherwise.
bool GetSpunOutline(const std::vector<int>& bodies, const std::vector<KVM::SSE::Matrix4d>& placements,
                    const PK_AXIS2_sf_s& axis, double tolerance, int& wire);
// The section of the body of revolution of a planar sheet (placed by the
// matrix) about the axis, by the plane through the axis at the angle
// (radians, 0 the plane of the axis and its reference direction): a sheet
// in that plane on both sides of the axis. Empty on failure.
kvpk::UniqueEntityPtr<int> GetCutRotationBody(int sheet, const KVM::SSE::Matrix4d& placement,
                                              const PK_AXIS2_sf_s& axis, double angle);
// A planar wire offset by distance (Algorithms::WireOutlineCalculator::Expand);
// sharpCorners: corners are extended to meet instead of rounded.
kvpk::UniqueEntityPtr<int> GetExpandWire(int wire, double distance, bool sharpCorners);
// The outline wire of a sheet moved by the transform tag.
kvpk::UniqueEntityPtr<int> GetWireFromSheet(int sheet, int transform);

}  // namespace Kavri::Cam::GeometryHelper

namespace Kavri::GeomFixes {

// The hits of a ray with bodies, nearest first.
class RayAndBodyIntersect {
 public:
  struct Result {
    double squaredDistance = 0;  // from the ray origin
    KVM::SSE::Vector3d point;
    int body = 0;
    int face = 0;  // the face hit (tag of the untransformed body's face)
  };

  RayAndBodyIntersect(const KVM::SSE::Vector3d& origin, const KVM::SSE::Vector3d& direction);
  // Every hit at or ahead of the origin (within 1e-9 m), sorted by distance;
  // answers whether the query could be made (false for a zero direction or a
  // bad tag, the error flushed).
  bool Get(const std::vector<int>& bodies, const std::vector<int>& transforms, std::vector<Result>& results) const;

 private:
  KVM::SSE::Vector3d origin_;
  KVM::SSE::Vector3d direction_;
};

}  // namespace Kavri::GeomFixes
