#pragma once
// Small kernel steps of the turning conversion: vectors to and from the
// kernel, points compared, curves joined into a wire, planes, and the section
// of a copied body by a surface. Kernel errors are flushed and give the
// empty answer named.

#include "engine/framework/NumericTolerance.h"

#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

#include <cmath>
#include <vector>

namespace Kavri::Cam::MW {

inline PK_VECTOR_t PkVector(const KVM::SSE::Vector3d& v) { return {{v.x, v.y, v.z}}; }
inline KVM::SSE::Vector3d FromPkVector(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }
// Whether two points differ by more than kTol along an axis.
inline bool PointsDiffer(const KVM::SSE::Vector3d& a, const KVM::SSE::Vector3d& b) {
    return std::abs(a.x - b.x) > kTol || std::abs(a.y - b.y) > kTol || std::abs(a.z - b.z) > kTol;
}

// The curves joined into one wire (copies of them) with the curve-to-wire
// options of the turning contours: tolerance 1e-6, every logical option off
// except those asked for, and the orientation token given.
kvpk::UniqueEntityPtr<int> JoinCurvesToWire(const std::vector<int>& curves, const std::vector<PK_INTERVAL_t>& intervals,
                                            int orientation, bool allowDisjoint = false);
// The curves and intervals of a body's edges in kernel order; an edge whose
// geometry cannot be read gives curve 0 and the interval (0, 0).
void AskEdgeCurves(int body, std::vector<int>& curves, std::vector<PK_INTERVAL_t>& intervals);

// A plane through the location with the normal and reference direction.
kvpk::UniqueEntityPtr<int> CreatePkPlane(const PK_PLANE_sf_t& plane);
kvpk::UniqueEntityPtr<int> CreatePkPlane(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& normal,
                                         const KVM::SSE::Vector3d& reference);
// Sections a copy of the body by the surface: the bodies on the side the
// surface normal points to are appended to `front`, the others to `back`
// (both the caller's). The body itself never changes; false, lists
// unchanged, when the section fails.
bool SectionBodyBySurface(int body, int surface, std::vector<int>& front, std::vector<int>& back);

}  // namespace Kavri::Cam::MW
