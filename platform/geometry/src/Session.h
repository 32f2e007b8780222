#pragma once
// The session table behind the PK_ functions: 32-bit tags over OpenCASCADE
// shapes and geometry. Internal to kv_geometry; OpenCASCADE stays out of the
// public headers.

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavri/geometry/ReadProgress.h"
#include "kavri/pk/pk.h"

namespace kvgeom {

enum class Kind : unsigned char {
  Body,
  Face,
  Loop,
  Edge,
  Vertex,
  Surface,
  Curve,
  Point,
  Transf,
  Assembly,
  Instance,
  Mesh,
};

// Topology of one body, indexed. Faces, loops (wires of faces, and the free
// wires of a wire body), edges (not degenerate) and vertices are numbered in
// the order of a deterministic walk of the shape; the numbering survives
// changes that keep the topology (moving, mirroring, reversing).
struct BodyTopology {
  TopTools_IndexedMapOfShape faces;
  TopTools_IndexedMapOfShape loops;
  TopTools_IndexedMapOfShape edges;
  TopTools_IndexedMapOfShape vertices;
  std::vector<int> loopFace;  // 1-based face index of each loop, 0 for a free wire
  // Per edge (1-based): how often faces use it (a seam twice) and the faces
  // that use it, in face order.
  std::vector<int> edgeFins;
  std::vector<std::vector<int>> edgeFaces;
};

struct BodyRec {
  TopoDS_Shape shape;
  bool indexed = false;
  BodyTopology topo;
  // Tags handed out, per 1-based index (index 0 unused); 0 = none yet.
  std::vector<int> faceTags, loopTags, edgeTags, vertexTags;
  // Attached geometry handed out for faces, edges and vertices.
  std::vector<int> faceSurfTags, edgeCurveTags, vertexPointTags;
  // Per edge: the edge runs against the FORWARD direction of its OCC edge.
  std::vector<char> edgeReversed;
};

struct MeshRec {
  std::vector<double> points;  // 3 per point
  std::vector<int> triangles;  // 3 per triangle
};

struct Entity {
  Kind kind = Kind::Body;
  // Topology: owner body and 1-based index in the body's maps.
  int body = 0;
  int index = 0;
  std::unique_ptr<BodyRec> bodyRec;  // Kind::Body
  // Geometry: either attached to a topology (owner != 0: resolved from it on
  // every use, so it follows its body) or held here.
  int owner = 0;
  Handle(Geom_Surface) surf;
  Handle(Geom_Curve) curve;
  Handle(Geom2d_Curve) curve2d;  // 2D B-curve of a spcurve
  int spSurf = 0;                // spcurve: the surface it lies on
  int spCurve = 0;               // spcurve: its 2D curve entity
  bool isSpcurve = false;
  gp_Pnt point;
  PK_TRANSF_sf_t transf{};
  std::vector<int> instances;      // assembly
  PK_INSTANCE_sf_t instance{};     // instance
  std::unique_ptr<MeshRec> mesh;   // mesh
};

class Session {
 public:
  static Session& Get();
  std::recursive_mutex& Mutex() { return mutex_; }

  int Add(Entity&& e);
  Entity* Find(int tag);
  bool Exists(int tag) const { return table_.count(tag) != 0; }
  void Erase(int tag);
  std::size_t Count() const { return table_.size(); }

  // Bodies
  int AddBody(const TopoDS_Shape& shape);
  BodyRec* FindBody(int tag);
  // Replaces the shape of a body. keepTopology: the new shape has the topology
  // of the old (moved, mirrored, reversed) and every tag stays; otherwise the
  // body's topology and attached geometry tags are dropped.
  void SetBodyShape(int tag, const TopoDS_Shape& shape, bool keepTopology);
  void DeleteBody(int tag);
  // Indexes the topology on first use.
  BodyRec& Indexed(int bodyTag);
  // Indexes it now, watched: false, nothing indexed, once `progress` says stop.
  bool Index(int bodyTag, const Kavri::Geometry::ReadProgress& progress);
  int FaceTag(int bodyTag, int index);
  int LoopTag(int bodyTag, int index);
  int EdgeTag(int bodyTag, int index);
  int VertexTag(int bodyTag, int index);

  // Geometry attached to topology (one tag per face, edge, vertex).
  int FaceSurfTag(int faceTag);
  int EdgeCurveTag(int edgeTag);
  int VertexPointTag(int vertexTag);

 private:
  Session() = default;
  void DropTopologyTags(BodyRec& rec);
  std::recursive_mutex mutex_;
  std::unordered_map<int, Entity> table_;
  // The instances of each part, so that deleting a body need not look
  // through every entity of the session.
  std::unordered_multimap<int, int> instancesOfPart_;
  int next_ = 1;
};

using Lock = std::lock_guard<std::recursive_mutex>;

// Records the calling thread's last error and answers the code.
PK_ERROR_code_t Fail(PK_ERROR_code_t code, const char* function, const std::string& message);

// Lookups that fail with the right code (and record it) when the tag is not
// live or is of the wrong kind.
struct Lookup {
  const char* function;
  PK_ERROR_code_t code = PK_ERROR_no_errors;
  Entity* Any(int tag);
  Entity* Of(int tag, Kind kind, const char* what);
  Entity* Body(int tag) { return Of(tag, Kind::Body, "a body"); }
  Entity* Topol(int tag);  // body, face, loop, edge or vertex
};

// Shapes of topology entities (with their body's current placement).
TopoDS_Shape ShapeOf(const Entity& e);
TopoDS_Face FaceOf(const Entity& e);
TopoDS_Wire LoopOf(const Entity& e);
// The OCC edge in the PK direction of the entity (FORWARD, or REVERSED when
// the edge was reversed).
TopoDS_Edge EdgeOf(const Entity& e);
TopoDS_Vertex VertexOf(const Entity& e);
bool EdgeIsReversed(const Entity& e);

// Geometry of geometry entities (resolved through their owner when attached).
Handle(Geom_Surface) SurfOf(const Entity& e);
Handle(Geom_Curve) CurveOf(const Entity& e);
gp_Pnt PointOf(const Entity& e);

PK_CLASS_t ClassOfSurface(const Handle(Geom_Surface)& s);
PK_CLASS_t ClassOfCurve(const Handle(Geom_Curve)& c);
PK_CLASS_t ClassOf(const Entity& e);
PK_BODY_type_t BodyTypeOf(const TopoDS_Shape& shape);

// Kernel arrays.
template <typename T>
T* AllocArray(std::size_t n) {
  if (n == 0) return nullptr;
  return static_cast<T*>(std::calloc(n, sizeof(T)));
}
template <typename T>
T* CopyArray(const std::vector<T>& v) {
  T* a = AllocArray<T>(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) a[i] = v[i];
  return a;
}

// Conversions
inline gp_Pnt ToPnt(const PK_VECTOR_t& v) { return gp_Pnt(v.coord[0], v.coord[1], v.coord[2]); }
inline PK_VECTOR_t ToVec(const gp_Pnt& p) { return PK_VECTOR_t{{p.X(), p.Y(), p.Z()}}; }
inline PK_VECTOR_t ToVec(const gp_XYZ& p) { return PK_VECTOR_t{{p.X(), p.Y(), p.Z()}}; }
inline PK_VECTOR_t ToVec(const gp_Dir& p) { return PK_VECTOR_t{{p.X(), p.Y(), p.Z()}}; }
inline PK_VECTOR_t ToVec(const gp_Vec& p) { return PK_VECTOR_t{{p.X(), p.Y(), p.Z()}}; }
bool ToDir(const PK_VECTOR_t& v, gp_Dir& d);
bool ToAx2(const PK_AXIS2_sf_t& a, class gp_Ax2& out);
bool ToAx3(const PK_AXIS2_sf_t& a, class gp_Ax3& out);
PK_AXIS2_sf_t FromAx3(const class gp_Ax3& a);

// Transforms: a similarity as gp_Trsf (answers false for anything else), and
// the general affine map.
bool TransfToTrsf(const PK_TRANSF_sf_t& t, gp_Trsf& out);
gp_GTrsf TransfToGTrsf(const PK_TRANSF_sf_t& t);
PK_TRANSF_sf_t TrsfToTransf(const gp_Trsf& t);
// The transform of a transform tag (0: identity). False with the error set when
// the tag is bad.
bool LookupTransf(Lookup& lk, int tag, PK_TRANSF_sf_t& out);
bool IsIdentity(const PK_TRANSF_sf_t& t);
// Moves a shape by a general transform (copy).
TopoDS_Shape MoveShape(const TopoDS_Shape& s, const PK_TRANSF_sf_t& t);

// Runs body and turns OCC exceptions into an error code; memory running out
// is thrown on as std::bad_alloc.
template <typename F>
PK_ERROR_code_t Guarded(const char* function, F&& body);

}  // namespace kvgeom

#include "Session.inl"
