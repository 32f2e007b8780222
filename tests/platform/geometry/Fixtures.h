#pragma once
// Solids and helpers shared by the geometry tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Error.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace geomtest {

using KVM::SSE::Vector3d;

// Plate 0.1 x 0.06 x 0.02 m on the origin with a drilled through hole
// (radius 5 mm at x 0.03, y 0.03) and a countersunk through hole (radius 4 mm
// at x 0.07, y 0.03, countersink 90 degrees to radius 8 mm at the top).
struct Plate {
  kvpk::UniqueEntityPtr<int> body;
  static constexpr double kX = 0.1, kY = 0.06, kZ = 0.02;
  static constexpr double kDrillX = 0.03, kDrillY = 0.03, kDrillR = 0.005;
  static constexpr double kSinkX = 0.07, kSinkY = 0.03, kSinkR = 0.004, kSinkTopR = 0.008;
  Plate();
};

// A plate 0.06 x 0.06 x 0.03 m with a blind hole of radius 5 mm, 0.012 m deep
// (flat bottom), at x 0.03, y 0.03.
kvpk::UniqueEntityPtr<int> BlindHolePlate();

// The kernel arrays of a query as a vector (freed).
std::vector<int> Take(int n, int* array);
std::vector<int> Faces(int body);
std::vector<int> Edges(int body);
// Faces of the body whose surface has the class.
std::vector<int> FacesOfClass(int body, PK_CLASS_t klass);
PK_CLASS_t SurfaceClass(int face);

Vector3d V(const PK_VECTOR_t& v);
PK_VECTOR_t P(const Vector3d& v);

// Fails the test when a kernel error is pending, and clears it.
void ExpectNoPendingError();

}  // namespace geomtest
