#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

#include <array>

namespace KVM::SSE {

const Vector2d Vector2d::VX{1, 0};
const Vector2d Vector2d::VY{0, 1};
const Vector2d Vector2d::NIL{0, 0};
const Vector3d Vector3d::VX{1, 0, 0};
const Vector3d Vector3d::VY{0, 1, 0};
const Vector3d Vector3d::VZ{0, 0, 1};
const Vector3d Vector3d::NIL{0, 0, 0};
const Matrix3d Matrix3d::IDENTITY{};
const Matrix4d Matrix4d::IDENTITY{};

bool Vector2d::Normalize() {
  const double l = Length();
  if (l > kFloatEpsilon) {
    x /= l;
    y /= l;
    return true;
  }
  return false;
}

bool Vector3d::Normalize() {
  const double l = Length();
  if (l > kFloatEpsilon) {
    x /= l;
    y /= l;
    z /= l;
    return true;
  }
  return false;
}

std::ostream& operator<<(std::ostream& os, const Vector3d& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Vector2d& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}

bool AreParallel(const Vector3d& u, const Vector3d& v) {
  const double lu = u.Length();
  const double lv = v.Length();
  if (lu < kFloatEpsilon || lv < kFloatEpsilon) return true;
  const Vector3d c = u.Cross(v);
  const double lim = lu * lv * kFloatEpsilon;
  return std::abs(c.x) < lim && std::abs(c.y) < lim && std::abs(c.z) < lim;
}

Matrix3d Matrix3d::operator*(const Matrix3d& o) const {
  Matrix3d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += (*this)(i, k) * o(k, j);
      r(i, j) = s;
    }
  return r;
}

Vector2d Matrix3d::TransformPoint(const Vector2d& p) const {
  return {p.x * m[0] + p.y * m[3] + m[6], p.x * m[1] + p.y * m[4] + m[7]};
}

Vector2d Matrix3d::TransformVector(const Vector2d& v) const {
  return {v.x * m[0] + v.y * m[3], v.x * m[1] + v.y * m[4]};
}

Matrix4d Matrix4d::operator*(const Matrix4d& o) const {
  Matrix4d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(i, k) * o(k, j);
      r(i, j) = s;
    }
  return r;
}

Vector3d Matrix4d::TransformPoint(const Vector3d& p) const {
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

Vector3d Matrix4d::TransformVector(const Vector3d& v) const {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

void Matrix4d::SetRow(int r, const Vector3d& v, double w) {
  (*this)(r, 0) = v.x;
  (*this)(r, 1) = v.y;
  (*this)(r, 2) = v.z;
  (*this)(r, 3) = w;
}

Matrix4d Matrix4d::Transposed() const {
  Matrix4d t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t(i, j) = (*this)(j, i);
  return t;
}

namespace {
// The 2x2 minors of the upper (s) and lower (c) two rows, from which both the
// determinant and the inverse follow.
struct Minors {
  double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;

  explicit Minors(const std::array<double, 16>& a)
      : s0(a[0] * a[5] - a[4] * a[1]),
        s1(a[0] * a[6] - a[4] * a[2]),
        s2(a[0] * a[7] - a[4] * a[3]),
        s3(a[1] * a[6] - a[5] * a[2]),
        s4(a[1] * a[7] - a[5] * a[3]),
        s5(a[2] * a[7] - a[6] * a[3]),
        c0(a[8] * a[13] - a[12] * a[9]),
        c1(a[8] * a[14] - a[12] * a[10]),
        c2(a[8] * a[15] - a[12] * a[11]),
        c3(a[9] * a[14] - a[13] * a[10]),
        c4(a[9] * a[15] - a[13] * a[11]),
        c5(a[10] * a[15] - a[14] * a[11]) {}

  double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

double Matrix4d::Determinant() const { return Minors(m).Determinant(); }

Matrix4d Matrix4d::Inverse(bool* ok) const {
  const auto& a = m;
  const Minors minors(m);
  const auto& [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = minors;
  const double det = minors.Determinant();
  if (det == 0.0 || !std::isfinite(det)) {
    if (ok) *ok = false;
    return IDENTITY;
  }
  const double inv = 1.0 / det;
  Matrix4d b;
  b.m[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
  b.m[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
  b.m[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
  b.m[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
  b.m[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
  b.m[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
  b.m[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
  b.m[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
  b.m[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
  b.m[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
  b.m[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
  b.m[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
  b.m[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
  b.m[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
  b.m[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
  b.m[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
  if (ok) *ok = true;
  return b;
}

bool Matrix4d::IsEqual(const Matrix4d& o, double tol) const {
  for (std::size_t i = 0; i < 16; ++i)
    if (std::abs(m[i] - o.m[i]) > tol) return false;
  return true;
}

Matrix4d Matrix4d::Translation(const Vector3d& t) {
  Matrix4d r;
  r.SetRow(3, t, 1.0);
  return r;
}

Matrix4d Matrix4d::Scaling(double s) {
  Matrix4d r;
  r(0, 0) = r(1, 1) = r(2, 2) = s;
  return r;
}

Matrix4d Matrix4d::Rotation(const Vector3d& axis, double angle) {
  Vector3d a = axis;
  a.Normalize();
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // Column-vector rotation R; row-vector storage is its transpose.
  const double r00 = t * a.x * a.x + c, r01 = t * a.x * a.y - s * a.z, r02 = t * a.x * a.z + s * a.y;
  const double r10 = t * a.x * a.y + s * a.z, r11 = t * a.y * a.y + c, r12 = t * a.y * a.z - s * a.x;
  const double r20 = t * a.x * a.z - s * a.y, r21 = t * a.y * a.z + s * a.x, r22 = t * a.z * a.z + c;
  Matrix4d r;
  r(0, 0) = r00; r(1, 0) = r01; r(2, 0) = r02;
  r(0, 1) = r10; r(1, 1) = r11; r(2, 1) = r12;
  r(0, 2) = r20; r(1, 2) = r21; r(2, 2) = r22;
  return r;
}

Matrix4d Matrix4d::FromAxes(const Vector3d& origin, const Vector3d& x, const Vector3d& y,
                            const Vector3d& z) {
  Matrix4d r;
  r.SetRow(0, x, 0.0);
  r.SetRow(1, y, 0.0);
  r.SetRow(2, z, 0.0);
  r.SetRow(3, origin, 1.0);
  return r;
}

Matrix4d Matrix4d::Mirror(const Vector3d& point, const Vector3d& normal) {
  Vector3d n = normal;
  n.Normalize();
  const double d = n.Dot(point);
  Matrix4d r;
  r.SetRow(0, {1 - 2 * n.x * n.x, -2 * n.x * n.y, -2 * n.x * n.z}, 0);
  r.SetRow(1, {-2 * n.x * n.y, 1 - 2 * n.y * n.y, -2 * n.y * n.z}, 0);
  r.SetRow(2, {-2 * n.x * n.z, -2 * n.y * n.z, 1 - 2 * n.z * n.z}, 0);
  r.SetRow(3, {2 * d * n.x, 2 * d * n.y, 2 * d * n.z}, 1);
  return r;
}

std::ostream& operator<<(std::ostream& os, const Matrix4d& m) {
  os << '[';
  for (int r = 0; r < 4; ++r) {
    os << (r ? "; " : "");
    for (int c = 0; c < 4; ++c) os << (c ? " " : "") << m(r, c);
  }
  return os << ']';
}

}  // namespace KVM::SSE

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

const LCSystem LCSystem::GLOBAL{};

LCSystem LCSystem::FromOriginZX(const Vector3d& o, const Vector3d& z, const Vector3d& x) {
  return LCSystem(o, x, z.Cross(x), z);
}

Matrix4d LCSystem::GetMapToGlobal() const { return Matrix4d::FromAxes(origin, xAxis, yAxis, zAxis); }

Matrix4d LCSystem::GetMapFromGlobal() const { return GetMapToGlobal().Inverse(); }

Vector3d LCSystem::GlobalToLocal(const Vector3d& p) const { return GetMapFromGlobal().TransformPoint(p); }

Vector3d LCSystem::LocalToGlobal(const Vector3d& p) const { return GetMapToGlobal().TransformPoint(p); }

Matrix4d LCSystem::GetMovementTo(const LCSystem& other) const {
  return GetMapFromGlobal() * other.GetMapToGlobal();
}

LCSystem& LCSystem::operator*=(const Matrix4d& m) {
  origin = m.TransformPoint(origin);
  xAxis = m.TransformVector(xAxis);
  yAxis = m.TransformVector(yAxis);
  zAxis = m.TransformVector(zAxis);
  return *this;
}

Vector3d LCSystem::ProjectOnZAxis(const Vector3d& p) const {
  const double l2 = zAxis.LengthSquared();
  if (l2 <= 0.0) return origin;
  return origin + zAxis * ((p - origin).Dot(zAxis) / l2);
}

void LCSystem::Normalise(const LCSystem& fallback) {
  Vector3d z = zAxis;
  if (!z.Normalize()) z = fallback.zAxis.Normalized();
  Vector3d x = xAxis - z * xAxis.Dot(z);
  if (!x.Normalize()) {
    x = fallback.xAxis - z * fallback.xAxis.Dot(z);
    if (!x.Normalize()) {
      x = fallback.yAxis.Cross(z);
      x.Normalize();
    }
  }
  zAxis = z;
  xAxis = x;
  yAxis = z.Cross(x);
}
