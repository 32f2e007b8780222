#include "Fixtures.h"

#include "kavri/geometry/Solids.h"

namespace geomtest {

namespace G = Kavri::Geometry;

Plate::Plate() {
  kvpk::UniqueEntityPtr<int> plate(G::MakeBox({0, 0, 0}, kX, kY, kZ));
  kvpk::UniqueEntityPtr<int> drill(G::MakeCylinder({kDrillX, kDrillY, -0.01}, {0, 0, 1}, kDrillR, kZ + 0.02));
  kvpk::UniqueEntityPtr<int> sink(G::MakeCylinder({kSinkX, kSinkY, -0.01}, {0, 0, 1}, kSinkR, kZ + 0.02));
  // 90 degree countersink: radius 4 mm at depth 4 mm, 8 mm at the top, and
  // continued 1 mm above the plate.
  kvpk::UniqueEntityPtr<int> cone(
      G::MakeCone({kSinkX, kSinkY, kZ - (kSinkTopR - kSinkR)}, {0, 0, 1}, kSinkR, kSinkTopR + 0.001, kSinkTopR - kSinkR + 0.001));
  body.reset(G::Subtract(plate.get(), {drill.get(), sink.get(), cone.get()}));
}

kvpk::UniqueEntityPtr<int> BlindHolePlate() {
  kvpk::UniqueEntityPtr<int> plate(G::MakeBox({0, 0, 0}, 0.06, 0.06, 0.03));
  kvpk::UniqueEntityPtr<int> drill(G::MakeCylinder({0.03, 0.03, 0.018}, {0, 0, 1}, 0.005, 0.02));
  return kvpk::UniqueEntityPtr<int>(G::Subtract(plate.get(), {drill.get()}));
}

std::vector<int> Take(int n, int* array) {
  std::vector<int> v(array, array + n);
  PK_MEMORY_free(array);
  return v;
}

std::vector<int> Faces(int body) {
  int n = 0;
  PK_FACE_t* f = nullptr;
  EXPECT_EQ(PK_BODY_ask_faces(body, &n, &f), PK_ERROR_no_errors);
  return Take(n, f);
}

std::vector<int> Edges(int body) {
  int n = 0;
  PK_EDGE_t* e = nullptr;
  EXPECT_EQ(PK_BODY_ask_edges(body, &n, &e), PK_ERROR_no_errors);
  return Take(n, e);
}

PK_CLASS_t SurfaceClass(int face) {
  PK_SURF_t s = 0;
  PK_CLASS_t c = PK_CLASS_null;
  EXPECT_EQ(PK_FACE_ask_surf(face, &s), PK_ERROR_no_errors);
  EXPECT_EQ(PK_ENTITY_ask_class(s, &c), PK_ERROR_no_errors);
  return c;
}

std::vector<int> FacesOfClass(int body, PK_CLASS_t klass) {
  std::vector<int> out;
  for (int f : Faces(body))
    if (SurfaceClass(f) == klass) out.push_back(f);
  return out;
}

Vector3d V(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }
PK_VECTOR_t P(const Vector3d& v) { return PK_VECTOR_t{{v.x, v.y, v.z}}; }

void ExpectNoPendingError() {
  const auto e = kvpk::concurrency::Manager::PeekLastError();
  EXPECT_EQ(e.code, PK_ERROR_no_errors) << e.function << ": " << e.message;
  kvpk::concurrency::Manager::flushLastError(false);
}

}  // namespace geomtest
