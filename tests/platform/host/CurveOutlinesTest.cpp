#include "kavri/host/CurveOutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using Geometry2D::Curve;
using KVM::SSE::Vector2d;

namespace {

constexpr double kPi = std::numbers::pi;

// Signed area enclosed by a closed curve: positive when it runs counter-clockwise.
double Area(const Curve& curve) {
    double area = 0.0;
    for (const auto& s : curve) {
        area += s->GetStart().Cross(s->GetEnd()) / 2.0;
        if (s->GetKind() == Geometry2D::SegmentKind::Arc) {
            const auto& arc = static_cast<const Geometry2D::Arc&>(*s);
            const double r = arc.GetRadius(), a = arc.GetSweep();
            area += r * r / 2.0 * (a - std::sin(a));  // the segment between chord and arc
        }
    }
    return area;
}

void ExpectClosed(const Curve& curve) {
    ASSERT_FALSE(curve.IsEmpty());
    for (int i = 0; i < curve.GetCount(); ++i)
        EXPECT_LT((curve.GetAt((i + 1) % curve.GetCount()).GetStart() - curve.GetAt(i).GetEnd()).Length(), 1e-9)
            << "after segment " << i;
}

// A profile of a body of revolution from the axis: out at the bottom, up, back to the axis.
Curve Step(double radius, double bottom, double top) {
    return Curve::Polyline({{0, bottom}, {radius, bottom}, {radius, top}, {0, top}});
}

int ArcCount(const Curve& curve) {
    int n = 0;
    for (const auto& s : curve) n += s->GetKind() == Geometry2D::SegmentKind::Arc;
    return n;
}

}  // namespace

// Holder and extension profiles as the tool conversions hand them: the
// outline of both, once, counter-clockwise.
TEST(GetOutlineCurve, UnionOfTwoProfiles) {
    const Curve extension = Step(0.006, 0.0, 0.025);
    const Curve holder = Step(0.010, 0.020, 0.040);
    const Curve outline = GeometryHelper::GetOutlineCurve(extension, holder);
    ExpectClosed(outline);
    EXPECT_NEAR(Area(outline), 0.006 * 0.025 + 0.010 * 0.020 - 0.006 * 0.005, 1e-12);
    const KVRect b = outline.GetBoundRect();
    EXPECT_NEAR(b.left, 0.0, 1e-12);
    EXPECT_NEAR(b.right, 0.010, 1e-12);
    EXPECT_NEAR(b.lower, 0.0, 1e-12);
    EXPECT_NEAR(b.upper, 0.040, 1e-12);

    // Arcs stay arcs.
    Curve rounded;
    rounded.AddLine({0, 0}, {0.004, 0});
    rounded.AddArc({0.004, 0.002}, {0.004, 0}, {0.006, 0.002}, false);
    rounded.AddLine({0.006, 0.002}, {0.006, 0.025});
    rounded.AddLine({0.006, 0.025}, {0, 0.025});
    const Curve withArc = GeometryHelper::GetOutlineCurve(rounded, holder);
    EXPECT_EQ(ArcCount(withArc), 1);
    EXPECT_NEAR(Area(withArc), Area(outline) - 0.002 * 0.002 * (1 - kPi / 4), 1e-12);
}

TEST(GetOutlineCurve, EmptyAndSeparateProfiles) {
    const Curve holder = Step(0.010, 0.020, 0.040);
    EXPECT_NEAR(Area(GeometryHelper::GetOutlineCurve(Curve(), holder)), 0.010 * 0.020, 1e-12);
    EXPECT_TRUE(GeometryHelper::GetOutlineCurve(Curve(), Curve()).IsEmpty());
    // A line encloses nothing.
    EXPECT_TRUE(GeometryHelper::GetOutlineCurve(Curve::Polyline({{0, 0}, {0.01, 0}}), Curve()).IsEmpty());

    // Regions that do not meet: each its loop, the larger first.
    const Curve small = Step(0.004, 0.0, 0.005);
    const Curve both = GeometryHelper::GetOutlineCurve(small, holder);
    EXPECT_NEAR(Area(both), 0.004 * 0.005 + 0.010 * 0.020, 1e-12);
    EXPECT_GE(both.GetAt(0).GetStart().y, 0.020 - 1e-12);
}

// Growing a profile of revolution rounds its outer corners and stops at the axis.
TEST(GetExpandCurve, GrowsAllRoundAndStopsAtTheAxis) {
    const Curve profile = Step(0.005, 0.0, 0.010);
    const Curve grown = GeometryHelper::GetExpandCurve(profile, kvaux::RealParameter(1.0, L"mm"));
    ExpectClosed(grown);
    const KVRect b = grown.GetBoundRect();
    EXPECT_NEAR(b.left, 0.0, 1e-9);
    EXPECT_NEAR(b.right, 0.006, 1e-9);
    EXPECT_NEAR(b.lower, -0.001, 1e-9);
    EXPECT_NEAR(b.upper, 0.011, 1e-9);
    EXPECT_EQ(ArcCount(grown), 2);
    EXPECT_NEAR(Area(grown), 0.006 * 0.012 - 2 * 1e-6 * (1 - kPi / 4), 1e-12);

    // Away from the axis nothing is cut; a negative length shrinks.
    const Curve ring = Curve::Polyline({{0.002, 0}, {0.005, 0}, {0.005, 0.010}, {0.002, 0.010}});
    EXPECT_NEAR(GeometryHelper::GetExpandCurve(ring, kvaux::RealParameter(0.001, L"m")).GetBoundRect().left, 0.001, 1e-9);
    const Curve shrunk = GeometryHelper::GetExpandCurve(ring, kvaux::RealParameter(-0.5, L"mm"));
    EXPECT_NEAR(Area(shrunk), 0.002 * 0.009, 1e-12);
}

TEST(GetExpandCurve, NothingToGrow) {
    EXPECT_TRUE(GeometryHelper::GetExpandCurve(Curve(), kvaux::RealParameter(1.0, L"mm")).IsEmpty());
    EXPECT_TRUE(GeometryHelper::GetExpandCurve(Curve::Polyline({{0, 0}, {0.01, 0}}), kvaux::RealParameter(1.0, L"mm")).IsEmpty());
    // Shrunk to nothing.
    EXPECT_TRUE(GeometryHelper::GetExpandCurve(Step(0.002, 0, 0.002), kvaux::RealParameter(-2.0, L"mm")).IsEmpty());
}

}  // namespace KAVRI_UNIT_ID
