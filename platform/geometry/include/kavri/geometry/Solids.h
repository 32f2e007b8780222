#pragma once
// Bodies for documents and tests: primitives, profiles swept or turned,
// and bodies read from STEP, BREP and STL files. Every function answers a new
// body tag owned by the caller (delete it with PK_ENTITY_delete or hand it to
// a kvpk::UniqueEntityPtr / SharedEntityPtr), or 0 with the thread's last
// kernel error set (kvpk::concurrency::Manager) when it cannot make one.
// Lengths are metres.

#include <string>
#include <vector>

#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace Kavri::Geometry {

using KVM::SSE::Vector3d;

// Axis-aligned box from its minimum corner and its sizes.
PK_BODY_t MakeBox(const Vector3d& corner, double dx, double dy, double dz);
// Cylinder standing on base (the centre of its bottom) along axis.
PK_BODY_t MakeCylinder(const Vector3d& base, const Vector3d& axis, double radius, double height);
// Truncated cone: radius r1 at base, r2 at base + height along axis.
PK_BODY_t MakeCone(const Vector3d& base, const Vector3d& axis, double r1, double r2, double height);
PK_BODY_t MakeSphere(const Vector3d& centre, double radius);
PK_BODY_t MakeTorus(const Vector3d& centre, const Vector3d& axis, double majorRadius, double minorRadius);
// A closed planar polygon (first point not repeated) swept by the vector.
PK_BODY_t MakePrism(const std::vector<Vector3d>& polygon, const Vector3d& sweep);
// A copy of the body swept by the vector: a sheet gives a solid, a wire a
// sheet. The body itself is kept.
PK_BODY_t ExtrudeBody(PK_BODY_t body, const Vector3d& sweep);
// A closed planar polygon turned about the axis through origin by angle
// (radians; 2 pi for a full turn).
PK_BODY_t MakeRevolved(const std::vector<Vector3d>& polygon, const Vector3d& axisOrigin,
                       const Vector3d& axisDirection, double angle);
// A planar sheet bounded by a closed polygon.
PK_BODY_t MakePlanarSheet(const std::vector<Vector3d>& polygon);
// A wire body through the points (closed when the last equals the first).
PK_BODY_t MakePolylineWire(const std::vector<Vector3d>& points);
// A full circle as a wire body.
PK_BODY_t MakeCircleWire(const Vector3d& centre, const Vector3d& normal, double radius);
// A straight wire body from a to b.
PK_BODY_t MakeSegmentWire(const Vector3d& a, const Vector3d& b);

// Boolean helpers over PK_BODY_boolean_2 that keep the inputs: answer a new
// body, 0 when the boolean fails or leaves nothing.
PK_BODY_t Subtract(PK_BODY_t target, const std::vector<PK_BODY_t>& tools);
PK_BODY_t Unite(PK_BODY_t target, const std::vector<PK_BODY_t>& tools);
PK_BODY_t Intersect(PK_BODY_t target, const std::vector<PK_BODY_t>& tools);

// Coordinates lie within this distance of the origin (metres): products and
// differences of them stay finite. The readers below refuse a file with a
// point beyond it.
constexpr double kMaxCoordinate = 1e6;

// Files. A file holding several solids or sheets gives one body of all of
// them (use PK_BODY_disjoin to split). Errors name the file and the reason.
struct ReadResult {
  PK_BODY_t body = 0;
  std::string error;   // empty on success
  std::string reason;  // the error without the file's name: "no such file", "not a readable STEP file", ...
  explicit operator bool() const { return body != 0; }
};
// STEP: the file's own length unit is converted to metres.
ReadResult ReadStep(const std::string& path);
// BREP (OpenCASCADE's own format) carries no unit: lengths are multiplied by
// unitToMetre (1 for files written in metres, 0.001 for millimetres).
ReadResult ReadBrep(const std::string& path, double unitToMetre = 1.0);
// STL (text or binary) carries no unit: lengths are multiplied by
// unitToMetre (0.001 by default: STL files are usually millimetres). A closed
// mesh gives a solid, an open one a sheet. A binary file whose triangle count
// does not match its size is refused before anything is read.
ReadResult ReadStl(const std::string& path, double unitToMetre = 0.001);
// By extension (.step/.stp, .brep/.brp, .stl, any case) with the defaults above.
ReadResult ReadFile(const std::string& path);

// Writers (lengths written as they are in metres for BREP; STEP in
// millimetres with its unit declared). Answer an error text, empty on success.
std::string WriteBrep(PK_BODY_t body, const std::string& path);
std::string WriteStep(PK_BODY_t body, const std::string& path);

}  // namespace Kavri::Geometry
