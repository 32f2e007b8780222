#include <gtest/gtest.h>

#include <cmath>

#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

namespace KAVRI_UNIT_ID {

using KVM::SSE::AreParallel;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace {

void ExpectNear(const Vector3d& a, const Vector3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Matrix4d, IdentityHasOnesAtPositions0_5_10_15) {
  const Matrix4d& m = Matrix4d::IDENTITY;
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0 : 0.0);
}

TEST(Matrix4d, RowVectorConventionPutsTranslationInFourthRow) {
  Matrix4d m = Matrix4d::Translation({1, 2, 3});
  EXPECT_EQ(m[12], 1.0);
  EXPECT_EQ(m[13], 2.0);
  EXPECT_EQ(m[14], 3.0);
  ExpectNear(m.TransformPoint({1, 1, 1}), {2, 3, 4});
  ExpectNear(m.TransformVector({1, 1, 1}), {1, 1, 1});
}

TEST(Matrix4d, ProductAppliesLeftFirst) {
  const Matrix4d r = Matrix4d::Rotation({0, 0, 1}, M_PI / 2);
  const Matrix4d t = Matrix4d::Translation({10, 0, 0});
  // Rotate (1,0,0) to (0,1,0), then move by 10 in X.
  ExpectNear((r * t).TransformPoint({1, 0, 0}), {10, 1, 0});
  // Move first: (11,0,0), then rotate to (0,11,0).
  ExpectNear((t * r).TransformPoint({1, 0, 0}), {0, 11, 0});
}

TEST(Matrix4d, InverseOfGeneralMatrix) {
  Matrix4d m = Matrix4d::Rotation({1, 2, 3}, 0.7) * Matrix4d::Scaling(2.5) * Matrix4d::Translation({1, -2, 5});
  m(0, 1) += 0.3;  // a shear as well
  bool ok = false;
  const Matrix4d inv = m.Inverse(&ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE((m * inv).IsEqual(Matrix4d::IDENTITY, 1e-12));
  Matrix4d singular;
  singular(2, 2) = 0;
  singular.Inverse(&ok);
  EXPECT_FALSE(ok);
}

TEST(Matrix4d, MirrorReflectsInPlane) {
  const Matrix4d m = Matrix4d::Mirror({1, 0, 0}, {1, 0, 0});
  ExpectNear(m.TransformPoint({3, 4, 5}), {-1, 4, 5});
  EXPECT_LT(m.Determinant(), 0);
}

TEST(Vector3d, ParallelTestUsesSinglePrecisionEpsilon) {
  EXPECT_TRUE(AreParallel({0, 0, 1}, {0, 0, -3}));
  EXPECT_TRUE(AreParallel({0, 0, 0}, {1, 0, 0}));  // a zero vector is parallel to anything
  EXPECT_FALSE(AreParallel({0, 0, 1}, {0, 1e-3, 1}));
  EXPECT_TRUE(AreParallel({0, 0, 1}, {0, 1e-8, 1}));
}

TEST(LCSystem, MapToGlobalHasAxesAsRows) {
  const LCSystem s({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  const Matrix4d m = s.GetMapToGlobal();
  ExpectNear(m.GetRow(0), {0, 1, 0});
  ExpectNear(m.GetRow(3), {1, 2, 3});
  ExpectNear(s.LocalToGlobal({1, 0, 0}), {1, 3, 3});
  ExpectNear(s.GlobalToLocal({1, 3, 3}), {1, 0, 0});
}

TEST(LCSystem, MovementFromGlobalIsTheMapToGlobal) {
  const LCSystem s({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  EXPECT_TRUE(LCSystem::GLOBAL.GetMovementTo(s).IsEqual(s.GetMapToGlobal(), 1e-15));
  // Moving s onto itself is the identity.
  EXPECT_TRUE(s.GetMovementTo(s).IsEqual(Matrix4d::IDENTITY, 1e-12));
}

TEST(LCSystem, ProjectOnZAxisAndNormalise) {
  LCSystem s({0, 0, 1}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4});
  ExpectNear(s.ProjectOnZAxis({0.03, 0.04, 0.5}), {0, 0, 0.5});
  s.Normalise(LCSystem::GLOBAL);
  ExpectNear(s.xAxis, {1, 0, 0});
  ExpectNear(s.yAxis, {0, 1, 0});
  ExpectNear(s.zAxis, {0, 0, 1});
}

}  // namespace KAVRI_UNIT_ID
