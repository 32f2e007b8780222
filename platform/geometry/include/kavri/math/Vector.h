#pragma once
// Plain value types of the host's math library (KVM::SSE): 2D and 3D vectors of
// doubles and 3x3 / 4x4 matrices.
//
// Matrices follow the row-vector convention of the host model: a point p maps to
//   p' = p.x * row0 + p.y * row1 + p.z * row2 + row3
// so the translation sits in the fourth row (storage positions 12, 13, 14) and a
// direction maps with the first three rows only. Storage is row-major: element
// (r, c) is m[r * 4 + c]. A * B applies A first, then B.

#include <array>
#include <cmath>
#include <cstddef>
#include <ostream>

namespace KVM::SSE {

struct Vector2d {
  double x = 0.0;
  double y = 0.0;

  constexpr Vector2d() = default;
  constexpr Vector2d(double x_, double y_) : x(x_), y(y_) {}

  static const Vector2d VX;
  static const Vector2d VY;
  static const Vector2d NIL;

  constexpr double& operator[](std::size_t i) { return i == 0 ? x : y; }
  constexpr double operator[](std::size_t i) const { return i == 0 ? x : y; }

  constexpr Vector2d operator+(const Vector2d& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2d operator-(const Vector2d& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2d operator-() const { return {-x, -y}; }
  constexpr Vector2d operator*(double s) const { return {x * s, y * s}; }
  constexpr Vector2d operator/(double s) const { return {x / s, y / s}; }
  Vector2d& operator+=(const Vector2d& o) { x += o.x; y += o.y; return *this; }
  Vector2d& operator-=(const Vector2d& o) { x -= o.x; y -= o.y; return *this; }
  Vector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2d&) const = default;

  constexpr double Dot(const Vector2d& o) const { return x * o.x + y * o.y; }
  constexpr double Cross(const Vector2d& o) const { return x * o.y - y * o.x; }
  double Length() const { return std::sqrt(x * x + y * y); }
  constexpr double LengthSquared() const { return x * x + y * y; }
  // Divides by the length when the length exceeds the single-precision epsilon;
  // answers whether it did.
  bool Normalize();
  Vector2d Normalized() const { Vector2d v = *this; v.Normalize(); return v; }
};

inline constexpr Vector2d operator*(double s, const Vector2d& v) { return v * s; }

struct Vector3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vector3d() = default;
  constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  static const Vector3d VX;
  static const Vector3d VY;
  static const Vector3d VZ;
  static const Vector3d NIL;

  constexpr double& operator[](std::size_t i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double operator[](std::size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3d operator+(const Vector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3d operator-(const Vector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3d operator-() const { return {-x, -y, -z}; }
  constexpr Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  Vector3d& operator+=(const Vector3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3d& operator-=(const Vector3d& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  Vector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3d&) const = default;

  constexpr double Dot(const Vector3d& o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vector3d Cross(const Vector3d& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr double LengthSquared() const { return x * x + y * y + z * z; }
  // Divides by the length when the length exceeds the single-precision epsilon
  // (1.1920928955078125e-7); answers whether it did.
  bool Normalize();
  Vector3d Normalized() const { Vector3d v = *this; v.Normalize(); return v; }
  // Every component within tol of the other's.
  bool IsEqual(const Vector3d& o, double tol) const {
    return std::abs(x - o.x) <= tol && std::abs(y - o.y) <= tol && std::abs(z - o.z) <= tol;
  }
};

inline constexpr Vector3d operator*(double s, const Vector3d& v) { return v * s; }
inline constexpr double Dot(const Vector3d& a, const Vector3d& b) { return a.Dot(b); }
inline constexpr Vector3d Cross(const Vector3d& a, const Vector3d& b) { return a.Cross(b); }

std::ostream& operator<<(std::ostream& os, const Vector3d& v);
std::ostream& operator<<(std::ostream& os, const Vector2d& v);

// The single-precision epsilon that the host uses for length and parallel tests.
inline constexpr double kFloatEpsilon = 1.1920928955078125e-7;

// Two vectors are parallel when either is shorter than kFloatEpsilon, or every
// component of u x v is below |u| |v| kFloatEpsilon in size (either sense).
bool AreParallel(const Vector3d& u, const Vector3d& v);

// 3x3 matrix, row-vector convention for 2D homogeneous points
// (p' = p.x * row0 + p.y * row1 + row2).
struct Matrix3d {
  std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  static const Matrix3d IDENTITY;

  constexpr double& operator()(int r, int c) { return m[static_cast<std::size_t>(r * 3 + c)]; }
  constexpr double operator()(int r, int c) const { return m[static_cast<std::size_t>(r * 3 + c)]; }
  Matrix3d operator*(const Matrix3d& o) const;
  Vector2d TransformPoint(const Vector2d& p) const;
  Vector2d TransformVector(const Vector2d& v) const;
  bool operator==(const Matrix3d&) const = default;
};

struct Matrix4d {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static const Matrix4d IDENTITY;

  constexpr double& operator[](std::size_t i) { return m[i]; }
  constexpr double operator[](std::size_t i) const { return m[i]; }
  constexpr double& operator()(int r, int c) { return m[static_cast<std::size_t>(r * 4 + c)]; }
  constexpr double operator()(int r, int c) const { return m[static_cast<std::size_t>(r * 4 + c)]; }
  double* data() { return m.data(); }
  const double* data() const { return m.data(); }

  // A * B: A applied first, then B (row-vector convention).
  Matrix4d operator*(const Matrix4d& o) const;
  Matrix4d& operator*=(const Matrix4d& o) { *this = *this * o; return *this; }
  bool operator==(const Matrix4d&) const = default;

  Vector3d TransformPoint(const Vector3d& p) const;
  Vector3d TransformVector(const Vector3d& v) const;
  Vector3d GetRow(int r) const { return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2)}; }
  void SetRow(int r, const Vector3d& v, double w);
  Vector3d GetTranslation() const { return GetRow(3); }

  // General 4x4 inverse; a singular matrix gives the identity and *ok false.
  Matrix4d Inverse(bool* ok = nullptr) const;
  Matrix4d Transposed() const;
  double Determinant() const;
  // Every element within tol of the other's.
  bool IsEqual(const Matrix4d& o, double tol) const;
  bool IsIdentity(double tol = 1e-12) const { return IsEqual(IDENTITY, tol); }

  static Matrix4d Translation(const Vector3d& t);
  static Matrix4d Scaling(double s);
  // Rotation by angle (radians) about the axis through the origin (right hand).
  static Matrix4d Rotation(const Vector3d& axis, double angle);
  // Rows X, Y, Z and origin: maps the system's coordinates to global ones.
  static Matrix4d FromAxes(const Vector3d& origin, const Vector3d& x, const Vector3d& y,
                           const Vector3d& z);
  // Reflection in the plane through point with the given normal.
  static Matrix4d Mirror(const Vector3d& point, const Vector3d& normal);
};

std::ostream& operator<<(std::ostream& os, const Matrix4d& m);

}  // namespace KVM::SSE

namespace KV3D {

// An origin point followed by a direction: a view axis, a normal at a point, or
// a plane given by a point and its normal.
struct Axis {
  KVM::SSE::Vector3d location;
  KVM::SSE::Vector3d direction;
};

}  // namespace KV3D
