#pragma once
// Query and construction wrappers of the host wrapper: non-aligned boxes,
// distances, clashes, planar outer boundaries, outlines of sheets seen edge
// on, meshes from facets and faceting.

#include <optional>
#include <vector>

#include "kavri/geometry/ReadProgress.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace kvpk {

// PK_TOPOL_find_nabox over topologies with their transforms.
class TopolNABox {
 public:
  PK_TOPOL_find_nabox_o_t options;
  PK_NABOX_sf_t result{};
  PK_ERROR_code_t error = PK_ERROR_no_errors;

  // Fixes the box's axes (location, Z axis, X reference direction).
  void SetAxis2(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& axis,
                const KVM::SSE::Vector3d& refDirection);
  // Fixes only the box's Z axis.
  void SetAxis1(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& axis);
  bool Run(int count, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs);
  const PK_NABOX_sf_t& GetResult() const { return result; }
};

// The smallest distance from a topology to a geometry (or topology), with the
// wrapper's default options.
class TopolRangeGeom {
 public:
  PK_TOPOL_range_o_t options;
  PK_range_result_t result = PK_range_result_not_found_c;
  PK_range_r_t range{};
  PK_ERROR_code_t error = PK_ERROR_no_errors;

  bool Run(PK_TOPOL_t topol, PK_ENTITY_t geometry);
  PK_range_result_t GetResult() const { return result; }
  double GetDistance() const { return range.distance; }
};

// PK_TOPOL_clash; an exception inside the kernel call tidies the kernel
// thread (PK_THREAD_tidy) and counts as error 1015.
class TopolClash {
 public:
  PK_TOPOL_clash_o_t options;
  std::vector<PK_TOPOL_clash_t> clashes;
  PK_ERROR_code_t error = PK_ERROR_no_errors;

  bool Run(int nTargets, const PK_TOPOL_t* targets, const PK_TRANSF_t* targetTransfs, int nTools,
           const PK_TOPOL_t* tools, const PK_TRANSF_t* toolTransfs);
};

namespace common {

struct FindOuterOptions {
  KVM::SSE::Vector3d point;
  KVM::SSE::Vector3d normal{0, 0, 1};
  bool haveNormal = false;
  bool wantSheet = false;  // a sheet body; else a wire body
  double tolerance = 1e-6;
  // The plane of the boundary: through point with the normal.
  void SetNormal(const KVM::SSE::Vector3d& p, const KVM::SSE::Vector3d& n) {
    point = p;
    normal = n;
    haveNormal = true;
  }
};

}  // namespace common

// The outer boundary of planar bodies (sheets, closed wires) in a plane: the
// boundary of their union without its holes, as one sheet or wire body (of
// several pieces when the union falls apart). The result is owned by the
// finder until detached.
class FindPlanarOuter {
 public:
  common::FindOuterOptions options;
  FindPlanarOuter() = default;
  FindPlanarOuter(const FindPlanarOuter&) = delete;
  FindPlanarOuter& operator=(const FindPlanarOuter&) = delete;
  ~FindPlanarOuter();

  bool Run(const std::vector<PK_BODY_t>& bodies, const std::vector<PK_TRANSF_t>& transforms);
  PK_BODY_t GetResult() const { return result_; }
  PK_BODY_t DetachResult() {
    const PK_BODY_t r = result_;
    result_ = 0;
    return r;
  }
  PK_ERROR_code_t GetError() const { return error_; }

 private:
  PK_BODY_t result_ = 0;
  PK_ERROR_code_t error_ = PK_ERROR_no_errors;
};

// The sheet bounded by the outermost closed loops that the edges form in the
// plane normal to the axis (holes left out). Run answers the kernel's code
// (0 success); the sheet is owned until detached.
class FindOuterSheet {
 public:
  FindOuterSheet() = default;
  FindOuterSheet(const FindOuterSheet&) = delete;
  FindOuterSheet& operator=(const FindOuterSheet&) = delete;
  ~FindOuterSheet();

  PK_ERROR_code_t Run(int nEdges, const PK_EDGE_t* edges, const KV3D::Axis& axis);
  PK_BODY_t GetResult() const { return result_; }
  PK_BODY_t DetachResult() {
    const PK_BODY_t r = result_;
    result_ = 0;
    return r;
  }

 private:
  PK_BODY_t result_ = 0;
};

// Outlines of sheets that are seen edge on.
class BodyOutline {
 public:
  // Whether the body (moved by the transform) is a planar sheet whose plane
  // contains the viewing direction.
  static bool IsDegenerateSheet(PK_BODY_t body, PK_TRANSF_t transf, const KVM::SSE::Vector3d& direction);
  // The outline of such a sheet seen along the axis: the straight wire of its
  // extent, in the plane through the axis origin normal to its direction.
  static UniqueEntityPtr<int> RunDegenerateSheet(PK_BODY_t body, PK_TRANSF_t transf, const KV3D::Axis& axis);
};

// A triangle source for MeshFromFacets.
class IFacetReader {
 public:
  struct Description {
    int kind = 1;  // 1: triangles of point indices
    int pointCount = 0;
    const KVM::SSE::Vector3d* points = nullptr;
    const KVM::SSE::Vector3d* normals = nullptr;  // may be null
    int indexCount = 0;                           // three per triangle
    const int* indices = nullptr;
  };
  virtual ~IFacetReader() = default;
  virtual int GetPointCount() const = 0;
  virtual int GetIndexCount() const = 0;
  virtual bool GetDescription(Description& description) const = 0;
};

// A kernel mesh entity of the reader's triangles. The mesh belongs to the
// caller (delete it with PK_ENTITY_delete when done).
class MeshFromFacets {
 public:
  PK_MESH_t mesh = 0;
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool Run(const IFacetReader& reader);
  PK_MESH_t GetResult() const { return mesh; }
};

// Facet table types of FacetFromBody.
inline constexpr int kFacetTableFinData = 22454;     // 3 data indices per triangle
inline constexpr int kFacetTableDataPoint = 22455;   // data index -> point index
inline constexpr int kFacetTableDataNormal = 22456;  // data index -> normal index
inline constexpr int kFacetTablePointVec = 22459;    // 3 doubles per point
inline constexpr int kFacetTableNormalVec = 22460;   // 3 doubles per normal
inline constexpr int kFacetTableFacetFace = 22461;   // face tag per triangle

struct FacetOptions {
  int maxFacetSides = 0;  // 0: any; 3: triangles
  bool isCurveChordTol = false;
  double curveChordTol = 0.0;  // metres
  bool isCurveChordAng = false;
  double curveChordAng = 0.0;  // radians
  bool isSurfacePlaneTol = false;
  double surfacePlaneTol = 0.0;  // metres
  bool isSurfacePlaneAng = false;
  double surfacePlaneAng = 0.0;  // radians
  int matchMode = 22800;
  int qualityMode = 22510;
  int densityMode = 24110;
  // Which tables to answer (fin data, data point, data normal, point vectors,
  // normal vectors, facet face, and four the kernel keeps for other uses).
  bool wantTable[10] = {false, false, false, false, false, false, false, false, false, false};
};

struct FacetTable {
  int type = 0;
  std::vector<int> ints;        // index tables
  std::vector<double> doubles;  // vector tables (3 per entry)
  int Length() const { return static_cast<int>(ints.empty() ? doubles.size() / 3 : ints.size()); }
};

// Faceting of bodies into facet tables (global coordinates, metres). With no
// table chosen in the options every table is answered.
class FacetFromBody {
 public:
  FacetOptions options;
  // Told how far the faceting is through the faces; once it says stop, Run
  // fails with PK_ERROR_interrupted.
  Kavri::Geometry::ReadProgress progress;
  PK_ERROR_code_t error = PK_ERROR_no_errors;

  bool Run(int count, const PK_BODY_t* bodies, const PK_TRANSF_t* transfs);
  const std::vector<FacetTable>& GetTables() const { return tables_; }
  const FacetTable* FindTable(int type) const;
  // Releases the tables.
  void flush() { tables_.clear(); }

 private:
  std::vector<FacetTable> tables_;
};

}  // namespace kvpk
