#pragma once
// Accessors of the host wrapper: bodies, faces, edges, loops and wire bodies.
// They hold a tag and ask the kernel when asked; kernel errors are flushed and
// give the empty answer of each operation.

#include <optional>
#include <vector>

#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace kvpk {

class BodyAccessor : public TopolAccessor {
 public:
  using TopolAccessor::TopolAccessor;
  PK_BODY_type_t GetType() const;  // PK_BODY_type_unspecified_c on error
  int GetFacesCount() const;
  int GetEdgesCount() const;
  int GetVerticesCount() const;
  int GetComponentsCount() const;  // connected pieces
  std::vector<PK_FACE_t> GetFaces() const;
  std::vector<PK_EDGE_t> GetEdges() const;
  // Whether the body is a valid body of the kernel (its shape passes the
  // modeller's checks). local: only the faces and edges, not their contacts.
  bool Check(bool local) const;
  // Splits the body into its connected pieces (the body is the first piece):
  // a kernel array (PK_MEMORY_free) and its count. False on a kernel error.
  bool Disjoin(int& count, PK_BODY_t*& pieces) const;
  std::vector<PK_BODY_t> Disjoin() const;
  // Puts the tools into the target without a boolean (PK_BODY_combine); the
  // tools are consumed.
  static bool Combine(PK_BODY_t target, int count, const PK_BODY_t* tools);
};

class FaceAccessor : public TopolAccessor {
 public:
  using TopolAccessor::TopolAccessor;
  PK_SURF_t GetSurface() const;
  // A point inside the face and its parameters.
  bool GetInteriorPoint(KVM::SSE::Vector2d* uv, KVM::SSE::Vector3d* point = nullptr) const;
  std::vector<PK_LOOP_t> GetLoops() const;
};

class EdgeAccessor : public TopolAccessor {
 public:
  using TopolAccessor::TopolAccessor;
  // The edge's types; nothing for a bad tag.
  std::optional<PK_EDGE_types_t> GetType() const;
  PK_CURVE_t GetCurve() const;
  // Start and end in the edge's direction.
  bool GetEnds(KVM::SSE::Vector3d& start, KVM::SSE::Vector3d& end) const;
  double GetLength() const;
};

class LoopAccessor : public TopolAccessor {
 public:
  using TopolAccessor::TopolAccessor;
  PK_LOOP_type_t GetLoopType() const;  // PK_LOOP_type_unclear_c on error
  std::vector<PK_EDGE_t> GetEdges() const;
  PK_FACE_t GetFace() const;
};

// The edges of a wire body in wire order. reversed[i]: edge i runs against
// the direction of travel along the wire.
struct WireEdgesInfo {
  std::vector<PK_EDGE_t> edges;
  std::vector<bool> reversed;
  bool closed = false;     // one piece, ending where it starts
  int pieces = 0;          // connected pieces (their edges follow each other)
  bool branched = false;   // a vertex joins more than two edge ends
};

// Makes a wire body of curves and intervals for CutByPoints2 (0 on failure).
class IWireGenerator {
 public:
  virtual ~IWireGenerator() = default;
  virtual PK_BODY_t Make(const std::vector<PK_CURVE_t>& curves, const std::vector<PK_INTERVAL_t>& intervals) const = 0;
};

// Operations on a wire body. The order of its edges is found once
// (InitOrderedEdges, also on first use) and kept until ResetOrderedEdges:
// pieces one after the other, each from one end to the other (closed pieces
// from their first edge in kernel order), travelling along the first edge of
// the piece in kernel order.
class BaseWireAccessor : public BodyAccessor {
 public:
  using BodyAccessor::BodyAccessor;

  void ResetOrderedEdges();
  bool InitOrderedEdges();
  const WireEdgesInfo& GetInfo();
  // Start and end of the wire (one piece only) and whether it is closed.
  bool AskEnds(KVM::SSE::Vector3d& start, KVM::SSE::Vector3d& end, unsigned char& closed);
  // Reverses edges so that every edge of each piece runs along the first
  // ordered edge of the piece (the first edge keeps its direction); the order
  // is found again afterwards.
  bool PropagateOrientation();
  // Edge attributes of the body reversed with the edges. This kernel keeps no
  // attributes: answers whether the body is a live wire body.
  bool ReverseEdgeAttributes(PK_BODY_t body);
  // Length of all edges.
  double FindLength();
  // Point and unit tangent (in the direction of travel) at the length along
  // the wire (one piece), clamped to the wire.
  bool EvalByLength(double length, KVM::SSE::Vector3d& point, KVM::SSE::Vector3d& tangent);
  // The edge curves and parameter intervals between two lengths along the
  // wire, in the order of travel (reverse: from `to` back to `from`). The
  // curves are the edges' own curves: they live as long as the wire body.
  bool CutGeometryByLength(double from, double to, bool reverse, std::vector<PK_CURVE_t>& curves,
                           std::vector<PK_INTERVAL_t>& intervals);
  // The curves and intervals of all edges: ordered true in the order of
  // travel, else in the kernel's edge order. The curves live with the wire.
  bool AskGeometry(bool ordered, std::vector<PK_CURVE_t>& curves, std::vector<PK_INTERVAL_t>& intervals);
  // A new wire body of the part of the wire between the points. A closed
  // wire: index 0 runs from p1 to p2 in the direction of travel, index 1 from
  // p2 to p1. An open wire with two points: index 0 the part between them,
  // index 1 the rest; with one point: index 0 before it, index 1 after it.
  // The points are taken at their nearest places on the wire (snap false:
  // they must lie on it within 1e-6 m). The wire is made by the generator, or
  // by the kernel when it is null. Empty on failure.
  UniqueEntityPtr<int> CutByPoints2(const KVM::SSE::Vector3d& p1, std::optional<KVM::SSE::Vector3d> p2, int index,
                                    const IWireGenerator* generator, bool snap);
  // The points where wires of the first set meet wires of the second (within
  // 1e-7 m, each point once). Answers whether any was found.
  static bool IntersectWire(int n1, const PK_BODY_t* wires1, int n2, const PK_BODY_t* wires2,
                            std::vector<KVM::SSE::Vector3d>& points);

 protected:
  // Travel data of the ordered edges: curve, interval, whether travel runs
  // from the low to the high parameter, and the edge length.
  struct Travel {
    PK_CURVE_t curve = 0;
    PK_INTERVAL_t interval{{0, 0}};
    bool forward = true;
    double length = 0;
  };
  bool TravelData(std::vector<Travel>& out);
  WireEdgesInfo info_;
  bool inited_ = false;
};

class WireAccessor : public BaseWireAccessor {
 public:
  using BaseWireAccessor::BaseWireAccessor;
};

}  // namespace kvpk
