#pragma once
// Information records of the host wrapper: faces, vertices and wires.
// Kernel errors met while filling them are flushed; the record then reports
// itself invalid and answers its empty values.

#include <array>
#include <optional>
#include <vector>

#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace kvpk {

class FaceInfo {
 public:
  FaceInfo() = default;
  // Sets the face and initialises.
  explicit FaceInfo(PK_FACE_t face) : face(face) { init(); }

  // Fills the surface tag, its class and the face orientation from the face.
  bool init();

  PK_FACE_t face = 0;
  PK_SURF_t surface = 0;
  PK_CLASS_t surfaceClass = PK_CLASS_null;
  bool orientation = true;  // the face normal is the surface normal
  bool valid = false;

  PK_FACE_t GetFace() const { return face; }
  PK_SURF_t GetSurface() const { return surface; }
  PK_CLASS_t GetSurfaceClass() const { return surfaceClass; }
  bool IsValid() const { return valid; }

  // Face parameters of the point of the face's surface nearest to point; with
  // a tolerance, nothing when the point lies farther than that from it.
  std::optional<KVM::SSE::Vector2d> GetUV(const KVM::SSE::Vector3d& point,
                                          std::optional<double> tolerance) const;
  // Point and face normal (material outside) at the parameters.
  bool GetNormal(const KVM::SSE::Vector2d& uv, KV3D::Axis& axis) const;
  // Parameter box: minimum u, minimum v, maximum u, maximum v (zeros when
  // invalid).
  std::array<double, 4> GetUVBox() const;
};

class VertexInfo {
 public:
  VertexInfo() = default;
  explicit VertexInfo(PK_VERTEX_t vertex) : vertex(vertex) { init(); }
  bool init();

  PK_VERTEX_t vertex = 0;
  KVM::SSE::Vector3d point;
  bool valid = false;

  const KVM::SSE::Vector3d& GetPoint() const { return point; }
  bool IsValid() const { return valid; }
};

// Facts about a wire body: its edges, whether every piece of it is closed,
// its length.
class WireInfo {
 public:
  WireInfo() = default;
  explicit WireInfo(PK_BODY_t wire) : wire(wire) { init(); }
  bool init();

  PK_BODY_t wire = 0;
  int edgeCount = 0;
  int pieceCount = 0;
  bool closed = false;  // every piece is a closed loop
  double length = 0.0;
  bool valid = false;

  bool IsClosed() const { return closed; }
  bool IsValid() const { return valid; }
  int GetEdgeCount() const { return edgeCount; }
  double GetLength() const { return length; }
};

}  // namespace kvpk
