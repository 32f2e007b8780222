// The session: no entity is left behind, and calls from several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Fixtures.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Transf.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
namespace G = Kavri::Geometry;

namespace {

// Asks everything of a body; answers how many kernel errors were met.
int AskEverything(int body) {
  int errors = 0;
  for (int f : Faces(body)) {
    kvpk::FaceInfo info(f);
    errors += !info.IsValid();
    for (int loop : kvpk::FaceAccessor(f).GetLoops()) errors += kvpk::LoopAccessor(loop).GetEdges().empty();
  }
  for (int e : Edges(body)) {
    PK_CURVE_t c;
    PK_CLASS_t cls;
    errors += PK_EDGE_ask_geometry(e, PK_LOGICAL_true, &c, &cls, nullptr, nullptr, nullptr) != 0;
    PK_VERTEX_t vs[2];
    errors += PK_EDGE_ask_vertices(e, vs) != 0;
    for (int v : vs)
      if (v) errors += !kvpk::VertexInfo(v).IsValid();
  }
  const KVM::SSE::Matrix4d m = KVM::SSE::Matrix4d::Translation({1, 2, 3});
  kvpk::Transf t(&m, true);
  Kavri::Cam::Algorithms::NABoxCalculator::Get({body}, {t.GetPkTransfPtr()}, LCSystem::GLOBAL);
  PK_VECTOR_t p;
  errors += PK_BODY_find_extreme(body, P({0, 0, 1}), P({1, 0, 0}), P({0, 1, 0}), nullptr, &p, nullptr) != 0;
  return errors;
}

}  // namespace

TEST(Session, QueriesLeaveNoEntitiesBehind) {
  const int before = PK_SESSION_count_entities();
  {
    Plate plate;
    EXPECT_EQ(AskEverything(plate.body.get()), 0);
    PK_ENTITY_t copy = 0;
    ASSERT_EQ(PK_ENTITY_copy(plate.body.get(), &copy), PK_ERROR_no_errors);
    kvpk::UniqueEntityPtr<int> c(copy);
    EXPECT_EQ(AskEverything(copy), 0);
  }
  EXPECT_EQ(PK_SESSION_count_entities(), before);
}

TEST(Session, CallsFromSeveralThreads) {
  const int before = PK_SESSION_count_entities();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&failures, k] {
      for (int i = 0; i < 3; ++i) {
        Plate plate;
        if (!plate.body) {
          ++failures;
          continue;
        }
        failures += AskEverything(plate.body.get());
        const PK_BOX_s b = Kavri::Cam::Algorithms::NABoxCalculator::Get({plate.body.get()}, {}, LCSystem::GLOBAL);
        if (std::abs(b.coord[3] - Plate::kX) > 1e-9) ++failures;
        // A failure on one thread stays on that thread.
        PK_BODY_type_t t;
        PK_BODY_ask_type(100000000 + k, &t);
        if (kvpk::concurrency::Manager::flushLastError(true) != PK_ERROR_not_an_entity) ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(PK_SESSION_count_entities(), before);
}

}  // namespace KAVRI_UNIT_ID
