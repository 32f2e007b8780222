// kvpk wrappers: entity ownership, transforms, information records and the
// operation objects.

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

#include "Session.h"
#include "Shapes.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Transf.h"

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

namespace kvpk {

bool DeleteEntities(int count, int* tags) {
  if (count <= 0 || !tags) return true;
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (tags[i] != 0) tags[n++] = tags[i];
  if (n == 0) return true;
  if (PK_ENTITY_delete(n, tags) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return false;
  }
  return true;
}

SharedEntityPtr::Block::~Block() {
  if (owned.load() && tag) DeleteEntities(1, &tag);
}

void SharedEntityPtr::AttachEntity(int tag, int mode) {
  if (tag == 0) {
    block_.reset();
    return;
  }
  auto b = std::make_shared<Block>();
  b->tag = tag;
  b->owned = mode != kEntityBorrowed;
  block_ = std::move(b);
}

int SharedEntityPtr::DetachEntity(bool takeOver) {
  if (!block_) return 0;
  const int tag = block_->tag;
  if (takeOver) block_->owned = false;
  block_.reset();
  return tag;
}

PK_CLASS_t EntityAccessor::GetClass() const {
  PK_CLASS_t c = PK_CLASS_null;
  if (PK_ENTITY_ask_class(tag_, &c) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return PK_CLASS_null;
  }
  return c;
}

bool EntityAccessor::IsValid() const {
  PK_LOGICAL_t is = PK_LOGICAL_false;
  PK_ENTITY_is(tag_, &is);
  return is != 0;
}

int TopolAccessor::GetBody() const {
  PK_BODY_t b = 0;
  if (PK_TOPOL_ask_body(tag_, &b) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return 0;
  }
  return b;
}

// ---------------------------------------------------------------------------
// Transf

PK_TRANSF_sf_t Transf::ToKernel(const Matrix4d& m) {
  PK_TRANSF_sf_t sf{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) sf.matrix[i][j] = m(j, i);
  return sf;
}

Matrix4d Transf::FromKernel(const PK_TRANSF_sf_t& sf) {
  Matrix4d m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m(j, i) = sf.matrix[i][j];
  return m;
}

Transf::Transf(const Matrix4d* matrix, bool rowVector) {
  if (!matrix) return;
  matrix_ = rowVector ? *matrix : matrix->Transposed();
  const PK_TRANSF_sf_t sf = ToKernel(matrix_);
  if (PK_TRANSF_create(&sf, &tag_) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    tag_ = 0;
  }
}

Transf::~Transf() {
  if (tag_) DeleteEntities(1, &tag_);
}

PK_TRANSF_t Transf::GetPkTransfCopy() const {
  if (!tag_) return 0;
  PK_ENTITY_t copy = 0;
  if (PK_ENTITY_copy(tag_, &copy) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return 0;
  }
  return copy;
}

PK_TRANSF_t Transf::Convert(const Matrix4d& matrix) {
  const PK_TRANSF_sf_t sf = ToKernel(matrix);
  PK_TRANSF_t t = 0;
  if (PK_TRANSF_create(&sf, &t) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return 0;
  }
  return t;
}

Matrix4d Transf::MatrixOf(PK_TRANSF_t transf) {
  if (!transf) return Matrix4d::IDENTITY;
  PK_TRANSF_sf_t sf;
  if (PK_TRANSF_ask(transf, &sf) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return Matrix4d::IDENTITY;
  }
  return FromKernel(sf);
}

// ---------------------------------------------------------------------------
// Information records

bool FaceInfo::init() {
  valid = false;
  surface = 0;
  surfaceClass = PK_CLASS_null;
  orientation = true;
  PK_LOGICAL_t o = PK_LOGICAL_true;
  if (PK_FACE_ask_oriented_surf(face, &surface, &o) != PK_ERROR_no_errors ||
      PK_SURF_ask_class(surface, &surfaceClass) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    surface = 0;
    surfaceClass = PK_CLASS_null;
    return false;
  }
  orientation = o != 0;
  valid = true;
  return true;
}

std::optional<Vector2d> FaceInfo::GetUV(const Vector3d& point, std::optional<double> tolerance) const {
  PK_UV_t uv;
  if (PK_FACE_parameterise_vector(face, PK_VECTOR_t{{point.x, point.y, point.z}}, &uv) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return std::nullopt;
  }
  if (tolerance) {
    PK_VECTOR_t p, n;
    if (PK_FACE_eval_normal(face, uv, &p, &n) != PK_ERROR_no_errors) {
      concurrency::Manager::flushLastError(true);
      return std::nullopt;
    }
    const Vector3d q(p.coord[0], p.coord[1], p.coord[2]);
    if ((q - point).Length() > *tolerance) return std::nullopt;
  }
  return Vector2d(uv.param[0], uv.param[1]);
}

bool FaceInfo::GetNormal(const Vector2d& uv, KV3D::Axis& axis) const {
  PK_VECTOR_t p, n;
  if (PK_FACE_eval_normal(face, PK_UV_t{{uv.x, uv.y}}, &p, &n) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return false;
  }
  axis.location = Vector3d(p.coord[0], p.coord[1], p.coord[2]);
  axis.direction = Vector3d(n.coord[0], n.coord[1], n.coord[2]);
  return true;
}

std::array<double, 4> FaceInfo::GetUVBox() const {
  PK_UVBOX_t b;
  if (PK_FACE_find_uvbox(face, &b) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return {0, 0, 0, 0};
  }
  return {b.param[0], b.param[1], b.param[2], b.param[3]};
}

bool VertexInfo::init() {
  valid = false;
  point = Vector3d();
  PK_POINT_t p = 0;
  PK_POINT_sf_t sf;
  if (PK_VERTEX_ask_point(vertex, &p) != PK_ERROR_no_errors || PK_POINT_ask(p, &sf) != PK_ERROR_no_errors) {
    concurrency::Manager::flushLastError(true);
    return false;
  }
  point = Vector3d(sf.position.coord[0], sf.position.coord[1], sf.position.coord[2]);
  valid = true;
  return true;
}

bool WireInfo::init() {
  using namespace kvgeom;
  valid = false;
  closed = false;
  edgeCount = pieceCount = 0;
  length = 0;
  Lock lock(kvgeom::Session::Get().Mutex());
  Lookup lk{"kvpk::WireInfo"};
  Entity* e = lk.Body(wire);
  if (!e) {
    concurrency::Manager::flushLastError(true);
    return false;
  }
  const TopoDS_Shape shape = e->bodyRec->shape;
  if (BodyTypeOf(shape) != PK_BODY_type_wire_c) return false;
  BodyRec& r = kvgeom::Session::Get().Indexed(wire);
  edgeCount = r.topo.edges.Extent();
  for (int i = 1; i <= edgeCount; ++i) length += EdgeLength(TopoDS::Edge(r.topo.edges(i)));
  const auto pieces = Components(shape);
  pieceCount = static_cast<int>(pieces.size());
  closed = pieceCount > 0;
  for (const auto& p : pieces) {
    // A piece is closed when every vertex joins exactly two edge ends.
    TopTools_IndexedDataMapOfShapeListOfShape ve;
    TopExp::MapShapesAndAncestors(p, TopAbs_VERTEX, TopAbs_EDGE, ve);
    for (int i = 1; i <= ve.Extent(); ++i) {
      int ends = 0;
      // The list names a closed edge once per use of the vertex: count each edge once.
      TopTools_MapOfShape counted;
      for (TopTools_ListIteratorOfListOfShape it(ve(i)); it.More(); it.Next()) {
        if (!counted.Add(it.Value())) continue;
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(it.Value()), a, b);
        if (a.IsSame(ve.FindKey(i))) ++ends;
        if (b.IsSame(ve.FindKey(i))) ++ends;
      }
      if (ends != 2) closed = false;
    }
    if (ve.Extent() == 0) closed = false;
  }
  valid = true;
  return true;
}

// ---------------------------------------------------------------------------
// Operations

namespace detail {
void RecordException(const char* what) {
  kvgeom::Fail(PK_ERROR_exception, "kvpk::Operation", std::string("exception in a kernel call: ") + what);
}
}  // namespace detail

namespace common {

namespace {
void FreeTracking(PK_TOPOL_track_r_t& t) {
  if (PK_TOPOL_track_r_f(&t) != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
}
void FreeMemory(void* p) {
  if (p && PK_MEMORY_free(p) != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
}
void DeleteBodies(int& n, PK_BODY_t*& bodies) {
  if (n != 0 && bodies) {
    DeleteEntities(n, bodies);
    FreeMemory(bodies);
  }
  n = 0;
  bodies = nullptr;
}
}  // namespace

void ClearData(BooleanData& d) {
  FreeTracking(d.tracking);
  DeleteBodies(d.results.n_bodies, d.results.bodies);
  if (PK_boolean_r_f(&d.results) != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
  d.results.result = PK_boolean_result_empty_c;
}

void ClearData(BodySectionWithSurfData& d) {
  FreeTracking(d.tracking);
  DeleteBodies(d.results.n_front_bodies, d.results.front_bodies);
  DeleteBodies(d.results.n_back_bodies, d.results.back_bodies);
  if (PK_section_r_f(&d.results) != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
}

void ClearData(CurveMakeWireData& d) {
  FreeTracking(d.tracking);
  if (d.body) DeleteEntities(1, &d.body);
  d.body = 0;
  FreeMemory(d.newEdges);
  FreeMemory(d.edgeIndex);
  d.newEdges = nullptr;
  d.edgeIndex = nullptr;
  d.nNewEdges = 0;
}

void ClearData(EdgeMakeWireData& d) {
  FreeTracking(d.tracking);
  if (d.body) DeleteEntities(1, &d.body);
  d.body = 0;
}

void ClearData(BodyDisjoinData& d) {
  FreeTracking(d.tracking);
  FreeMemory(d.bodies);
  d.bodies = nullptr;
  d.nBodies = 0;
}

void ClearData(DeleteRedundantData& d) { FreeTracking(d.tracking); }

void ClearData(SheetData& d) {
  FreeTracking(d.tracking);
  DeleteBodies(d.nBodies, d.bodies);
}

}  // namespace common

bool Boolean::Run(PK_BODY_t target, int nTools, const PK_BODY_t* tools, const PK_BODY_boolean_o_t* options) {
  return RunCall([&] {
    SessionBehaviour scope;
    scope.Enter(25842, 340000);
    const PK_ERROR_code_t code = PK_BODY_boolean_2(target, nTools, tools, options, &tracking, &results);
    scope.Leave();
    return code;
  });
}

std::vector<PK_BODY_t> Boolean::TakeBodies() {
  std::vector<PK_BODY_t> out(results.bodies, results.bodies + results.n_bodies);
  if (results.bodies) PK_MEMORY_free(results.bodies);
  results.bodies = nullptr;
  results.n_bodies = 0;
  return out;
}

bool BodySectionWithSurf::Run(PK_BODY_t target, PK_SURF_t surface) {
  return RunCall([&] { return PK_BODY_section_with_surf(target, surface, &options, &results); });
}

std::vector<PK_BODY_t> BodySectionWithSurf::TakeFront() {
  std::vector<PK_BODY_t> out(results.front_bodies, results.front_bodies + results.n_front_bodies);
  if (results.front_bodies) PK_MEMORY_free(results.front_bodies);
  results.front_bodies = nullptr;
  results.n_front_bodies = 0;
  return out;
}

std::vector<PK_BODY_t> BodySectionWithSurf::TakeBack() {
  std::vector<PK_BODY_t> out(results.back_bodies, results.back_bodies + results.n_back_bodies);
  if (results.back_bodies) PK_MEMORY_free(results.back_bodies);
  results.back_bodies = nullptr;
  results.n_back_bodies = 0;
  return out;
}

bool CurveMakeWire::Run(int nCurves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals) {
  return RunCall([&] {
    return PK_CURVE_make_wire_body_2(nCurves, curves, intervals, &options, &body, &nNewEdges, &newEdges, &edgeIndex);
  });
}

bool EdgeMakeWire::Run(int nEdges, const PK_EDGE_t* edges) {
  return RunCall([&] { return PK_EDGE_make_wire_body(nEdges, edges, &options, &body, &tracking); });
}

bool BodyDisjoin::Run(PK_BODY_t body) {
  try {
    if (hasRun) Clear();
    error = PK_BODY_disjoin(body, &nBodies, &bodies);
    hasRun = true;
  } catch (...) {
    Session::Tidy();
    error = PK_ERROR_exception;
    throw;
  }
  if (error == PK_ERROR_no_errors) return true;
  concurrency::Manager::flushLastError(true);
  return false;
}

bool Sheet::Run(int nFaces, const PK_FACE_t* faces) {
  return RunCall([&] { return PK_FACE_make_sheet_bodies(nFaces, faces, &options, &tracking, &nBodies, &bodies); });
}

std::vector<PK_BODY_t> Sheet::TakeBodies() {
  std::vector<PK_BODY_t> out(bodies, bodies + nBodies);
  if (bodies) PK_MEMORY_free(bodies);
  bodies = nullptr;
  nBodies = 0;
  return out;
}

}  // namespace kvpk
