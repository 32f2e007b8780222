#pragma once
// The host's local coordinate system: an origin followed by X, Y and Z axis
// vectors, all in global coordinates (metres for the origin).

#include "kavri/math/Vector.h"

class LCSystem {
 public:
  KVM::SSE::Vector3d origin{0, 0, 0};
  KVM::SSE::Vector3d xAxis{1, 0, 0};
  KVM::SSE::Vector3d yAxis{0, 1, 0};
  KVM::SSE::Vector3d zAxis{0, 0, 1};

  LCSystem() = default;
  LCSystem(const KVM::SSE::Vector3d& o, const KVM::SSE::Vector3d& x, const KVM::SSE::Vector3d& y,
           const KVM::SSE::Vector3d& z)
      : origin(o), xAxis(x), yAxis(y), zAxis(z) {}
  // Origin, Z axis and X reference direction; Y = Z x X. The axes are taken as
  // given (not normalised).
  static LCSystem FromOriginZX(const KVM::SSE::Vector3d& o, const KVM::SSE::Vector3d& z,
                               const KVM::SSE::Vector3d& x);

  // The global system: origin zero, unit axes.
  static const LCSystem GLOBAL;

  const KVM::SSE::Vector3d& GetOrigin() const { return origin; }
  const KVM::SSE::Vector3d& GetXAxis() const { return xAxis; }
  const KVM::SSE::Vector3d& GetYAxis() const { return yAxis; }
  const KVM::SSE::Vector3d& GetZAxis() const { return zAxis; }
  void SetOrigin(const KVM::SSE::Vector3d& o) { origin = o; }

  // The 4x4 matrix that maps coordinates of this system to global ones
  // (row-vector convention: rows X, Y, Z, origin).
  KVM::SSE::Matrix4d GetMapToGlobal() const;
  // Its inverse: global coordinates into this system.
  KVM::SSE::Matrix4d GetMapFromGlobal() const;
  KVM::SSE::Vector3d GlobalToLocal(const KVM::SSE::Vector3d& p) const;
  KVM::SSE::Vector3d LocalToGlobal(const KVM::SSE::Vector3d& p) const;

  // The matrix that moves this system onto the other one: a point given in
  // global coordinates relative to this system goes to the same relative place
  // of the other (this's map from global, then the other's map to global).
  KVM::SSE::Matrix4d GetMovementTo(const LCSystem& other) const;
  // Moves the system by the matrix (origin as a point, axes as directions).
  LCSystem& operator*=(const KVM::SSE::Matrix4d& m);
  // The foot of the point on the line through the origin along the Z axis.
  KVM::SSE::Vector3d ProjectOnZAxis(const KVM::SSE::Vector3d& p) const;
  // Makes the axes unit length and orthogonal (Z kept, then X, then Y = Z x X);
  // when an axis is degenerate the corresponding axis of the fallback is used.
  void Normalise(const LCSystem& fallback);

  bool operator==(const LCSystem&) const = default;
};
