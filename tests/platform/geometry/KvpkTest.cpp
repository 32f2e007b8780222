// The host wrapper layer: entity handles, transforms and operation objects.

#include <gtest/gtest.h>

#include <cmath>

#include "Fixtures.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Transf.h"
#include "kavri/pk/pk_debug.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
using KVM::SSE::Matrix4d;
namespace G = Kavri::Geometry;

namespace {

bool Alive(int tag) {
  PK_LOGICAL_t is = 0;
  PK_ENTITY_is(tag, &is);
  return is != 0;
}

}  // namespace

TEST(KvpkEntity, DeleteEntitiesCompactsTheArrayAndSkipsZeros) {
  const int box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  int tags[3] = {0, box, 0};
  EXPECT_TRUE(kvpk::DeleteEntities(3, tags));
  EXPECT_EQ(tags[0], box);
  EXPECT_EQ(tags[1], box);
  EXPECT_EQ(tags[2], 0);
  EXPECT_FALSE(Alive(box));
  int zeros[2] = {0, 0};
  const auto before = kvpk::concurrency::Manager::FlushedCount();
  EXPECT_TRUE(kvpk::DeleteEntities(2, zeros));
  EXPECT_EQ(kvpk::concurrency::Manager::FlushedCount(), before);
}

TEST(KvpkEntity, DeleteEntitiesOfABadTagFlushesAndAnswersFalse) {
  int bad[1] = {31337001};
  const auto before = kvpk::concurrency::Manager::FlushedCount();
  EXPECT_FALSE(kvpk::DeleteEntities(1, bad));
  EXPECT_EQ(kvpk::concurrency::Manager::FlushedCount(), before + 1);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

TEST(KvpkEntity, UniqueEntityPtrOwnsMovesAndReleases) {
  const int a = G::MakeBox({0, 0, 0}, 1, 1, 1);
  const int b = G::MakeBox({0, 0, 0}, 1, 1, 1);
  {
    kvpk::UniqueEntityPtr<int> pa(a);
    kvpk::UniqueEntityPtr<int> pb(b);
    pa = std::move(pb);  // a is deleted, pa holds b
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(pa.get(), b);
    EXPECT_EQ(pb.get(), 0);
    kvpk::UniqueEntityPtr<int> pc(std::move(pa));
    EXPECT_EQ(pa.get(), 0);
    EXPECT_EQ(pc.get(), b);
  }
  EXPECT_FALSE(Alive(b));
  const int c = G::MakeBox({0, 0, 0}, 1, 1, 1);
  {
    kvpk::UniqueEntityPtr<int> pc(c);
    EXPECT_EQ(pc.release(), c);
  }
  EXPECT_TRUE(Alive(c));
  kvpk::UniqueEntityPtr<int> pc(c);
  pc.reset();
  EXPECT_FALSE(Alive(c));
}

TEST(KvpkEntity, MoveAssigningTheSameTagKeepsTheEntity) {
  const int a = G::MakeBox({0, 0, 0}, 1, 1, 1);
  kvpk::UniqueEntityPtr<int> p(a);
  kvpk::UniqueEntityPtr<int> q(a);  // two handles of one tag (a caller's mistake the rule absorbs)
  p = std::move(q);
  EXPECT_EQ(q.get(), 0);
  EXPECT_EQ(p.get(), a);
  EXPECT_TRUE(Alive(a));
}

TEST(KvpkEntity, SharedEntityPtrDeletesWithTheLastCopy) {
  const int a = G::MakeBox({0, 0, 0}, 1, 1, 1);
  {
    kvpk::SharedEntityPtr s(a, kvpk::kEntityOwned);
    {
      kvpk::SharedEntityPtr t = s;
      EXPECT_EQ(t.use_count(), 2);
    }
    EXPECT_TRUE(Alive(a));
  }
  EXPECT_FALSE(Alive(a));
  const int b = G::MakeBox({0, 0, 0}, 1, 1, 1);
  {
    kvpk::SharedEntityPtr s(b, kvpk::kEntityBorrowed);
  }
  EXPECT_TRUE(Alive(b));
  kvpk::SharedEntityPtr s;
  s.SetEntity(b);
  kvpk::SharedEntityPtr t = s;
  EXPECT_EQ(s.DetachEntity(true), b);  // taken over: nobody deletes it
  EXPECT_TRUE(s.IsEmpty());
  t.reset();
  EXPECT_TRUE(Alive(b));
  PK_ENTITY_delete(1, &b);
}

TEST(KvpkTransf, MatrixRoundTripsThroughTheKernelForm) {
  const Matrix4d m = Matrix4d::Rotation({1, 1, 0}, 0.3) * Matrix4d::Translation({1, 2, 3});
  kvpk::Transf t(&m, true);
  ASSERT_NE(t.GetPkTransfPtr(), 0);
  PK_TRANSF_sf_t sf;
  ASSERT_EQ(PK_TRANSF_ask(t.GetPkTransfPtr(), &sf), PK_ERROR_no_errors);
  EXPECT_NEAR(sf.matrix[0][3], 1, 1e-15);  // translation in the last column
  EXPECT_NEAR(sf.matrix[2][3], 3, 1e-15);
  EXPECT_TRUE(kvpk::Transf::MatrixOf(t.GetPkTransfPtr()).IsEqual(m, 1e-15));
  const int copy = t.GetPkTransfCopy();
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, t.GetPkTransfPtr());
  const int own = t.GetPkTransfPtr();
  {
    kvpk::Transf gone(&m, true);
  }
  EXPECT_TRUE(Alive(own));
  int c = copy;
  PK_ENTITY_delete(1, &c);
  Matrix4d singular;
  singular(1, 1) = 0;
  kvpk::Transf bad(&singular, true);
  EXPECT_EQ(bad.GetPkTransfPtr(), 0);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);  // flushed
  kvpk::Transf none(nullptr, true);
  EXPECT_EQ(none.GetPkTransfPtr(), 0);
}

TEST(KvpkOperation, BooleanResultIsDeletedUnlessTaken) {
  const int box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  const int tool = G::MakeBox({0.5, 0.5, 0.5}, 1, 1, 1);
  {
    kvpk::Boolean op;
    PK_BODY_boolean_o_t opts;
    opts.function = PK_boolean_subtract_c;
    ASSERT_TRUE(op.Run(box, 1, &tool, &opts));
    EXPECT_EQ(op.GetError(), PK_ERROR_no_errors);
    EXPECT_TRUE(op.HasRun());
    ASSERT_EQ(op.results.n_bodies, 1);
    EXPECT_EQ(kvpk::SessionBehaviour::Depth(), 0);
  }
  EXPECT_FALSE(Alive(box));  // cleared with the operation
  const int box2 = G::MakeBox({0, 0, 0}, 1, 1, 1);
  const int tool2 = G::MakeBox({0.5, 0.5, 0.5}, 1, 1, 1);
  std::vector<int> taken;
  {
    kvpk::Boolean op;
    PK_BODY_boolean_o_t opts;
    ASSERT_TRUE(op.Run(box2, 1, &tool2, &opts));
    taken = op.TakeBodies();
  }
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(Alive(taken[0]));
  PK_ENTITY_delete(1, taken.data());
}

TEST(KvpkOperation, FailedRunReleasesNothingAndClearTwiceIsHarmless) {
  const int box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  kvpk::Boolean op;
  int bad = 404040;
  const auto before = kvpk::concurrency::Manager::FlushedCount();
  EXPECT_FALSE(op.Run(box, 1, &bad, nullptr));
  EXPECT_EQ(op.GetError(), PK_ERROR_not_an_entity);
  EXPECT_EQ(kvpk::concurrency::Manager::FlushedCount(), before + 1);
  op.Clear();
  op.Clear();
  EXPECT_TRUE(Alive(box));
  PK_ENTITY_delete(1, &box);
}

TEST(KvpkOperation, AnExceptionInTheKernelCallCounts900AndLeavesTheBehaviour) {
  const int box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  const int tool = G::MakeBox({0.5, 0.5, 0.5}, 1, 1, 1);
  const auto tidies = kvpk::Session::TidyCount();
  kvpk::testing::ThrowOnNextCall("PK_BODY_boolean_2");
  kvpk::Boolean op;
  EXPECT_FALSE(op.Run(box, 1, &tool, nullptr));
  EXPECT_EQ(op.GetError(), PK_ERROR_exception);
  EXPECT_FALSE(op.HasRun());
  EXPECT_EQ(kvpk::Session::TidyCount(), tidies + 1);
  EXPECT_EQ(kvpk::SessionBehaviour::Depth(), 0);
  EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
  EXPECT_TRUE(Alive(box));
  EXPECT_TRUE(Alive(tool));
  int both[2] = {box, tool};
  PK_ENTITY_delete(2, both);
}

TEST(KvpkOperation, RunningTwiceReleasesTheFirstResult) {
  std::vector<int> lines;
  std::vector<PK_INTERVAL_t> ivs;
  for (int i = 0; i < 2; ++i) {
    PK_LINE_sf_t sf{PK_AXIS1_sf_t{P({0, 0, double(i)}), P({1, 0, 0})}};
    PK_LINE_t l;
    PK_LINE_create(&sf, &l);
    lines.push_back(l);
    ivs.push_back(PK_INTERVAL_t{{0, 1}});
  }
  kvpk::CurveMakeWire op;
  op.options.allow_disjoint = PK_LOGICAL_true;
  ASSERT_TRUE(op.Run(lines, ivs));
  const int first = op.body;
  ASSERT_NE(first, 0);
  ASSERT_TRUE(op.Run(lines, ivs));
  EXPECT_FALSE(Alive(first));
  const int second = op.TakeBody();
  op.Clear();
  EXPECT_TRUE(Alive(second));
  PK_ENTITY_delete(1, &second);
  PK_ENTITY_delete(2, lines.data());
}

TEST(KvpkOperation, EdgeMakeWireAndSectionOperations) {
  kvpk::UniqueEntityPtr<int> box(G::MakeBox({0, 0, 0}, 1, 1, 1));
  auto edges = Edges(box.get());
  kvpk::EdgeMakeWire wire;
  wire.options.allow_disjoint = PK_LOGICAL_true;
  ASSERT_TRUE(wire.Run(static_cast<int>(edges.size()), edges.data()));
  kvpk::UniqueEntityPtr<int> w(wire.TakeBody());
  PK_BODY_type_t type;
  PK_BODY_ask_type(w.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_wire_c);

  PK_PLANE_sf_t sf{PK_AXIS2_sf_t{P({0.5, 0, 0}), P({1, 0, 0}), P({0, 1, 0})}};
  PK_PLANE_t plane;
  PK_PLANE_create(&sf, &plane);
  kvpk::UniqueEntityPtr<int> planeOwner(plane);
  kvpk::BodySectionWithSurf section;
  EXPECT_EQ(section.options.o_t_version, 5);
  EXPECT_EQ(section.options.result_type, 26620);
  ASSERT_TRUE(section.Run(box.release(), plane));
  auto front = section.TakeFront();
  ASSERT_EQ(front.size(), 1u);
  EXPECT_EQ(section.results.n_back_bodies, 1);
  const int back = section.results.back_bodies[0];
  section.Clear();
  EXPECT_FALSE(Alive(back));  // not taken: deleted
  EXPECT_TRUE(Alive(front[0]));
  PK_ENTITY_delete(1, front.data());
}

TEST(KvpkOperation, BooleanExSubtractsWithItsExtension) {
  const int box = G::MakeBox({0, 0, 0}, 1, 1, 1);
  const int tool = G::MakeCylinder({0.5, 0.5, -1}, {0, 0, 1}, 0.2, 3);
  kvpk::BooleanEx<1> op;
  op.options.function = PK_boolean_subtract_c;
  op.extensions[0].imprint_mode = 21992;
  EXPECT_EQ(op.options.extension, &op.extensions[0]);
  ASSERT_TRUE(op.Run(box, 1, &tool));
  auto bodies = op.TakeBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(FacesOfClass(bodies[0], PK_CLASS_cyl).size(), 1u);
  PK_ENTITY_delete(1, bodies.data());
}

}  // namespace KAVRI_UNIT_ID
