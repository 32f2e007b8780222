// Exact two-dimensional contours: centres moved onto the bisector, chains
// rebuilt so that every joint is exact, host profiles scaled and placed.

#include "engine/convert/ContourConverter.h"
#include "engine/task/GeoLibReport.h"

#include "kavri/kernel/mwException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using P = MwPoint2d;
using Geometry2D::Curve;
using KVM::SSE::Vector2d;

void ExpectPoint(const P& actual, const P& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Start and end of every element of a contour.
std::vector<std::pair<P, P>> Ends(const MwContour& contour) {
    std::vector<std::pair<P, P>> out;
    for (const auto& e : contour.GetGeometry()) out.emplace_back(e->GetStartPoint(), e->GetEndPoint());
    return out;
}

TEST(IntersectLines, ParallelWithinTheToleranceOfTheCrossProduct) {
    struct Case {
        P d, e;
        bool found;
    };
    // Line A along the X axis, line B through (3, 5): they meet at (3, 0).
    for (const Case& c : {Case{{1, 0}, {1, 1e-9}, false}, Case{{1, 0}, {0, 2e-8}, true}, Case{{2, 0}, {-4, 0}, false},
                          Case{{1, 0}, {0, 1}, true}}) {
        P out(99, 99);
        EXPECT_EQ(IntersectLines({0, 0}, c.d, {3, 5}, c.e, out), c.found);
        if (c.found)
            ExpectPoint(out, {3, 0}, 1e-6);
        else
            ExpectPoint(out, {99, 99});
    }
}

TEST(MakeContiniousArc, MovesTheCentreAlongTheChordOntoTheBisector) {
    const MwArc arc = MakeContiniousArc({4, 3}, {0, 0}, {10, 0}, false);
    ExpectPoint(arc.GetCenter(), {5, 3});
    EXPECT_NEAR(arc.GetRadius(), std::sqrt(34.0), 1e-12);
    const MwArc clockwise = MakeContiniousArc({4, 3}, {0, 0}, {10, 0}, true);
    EXPECT_LT(clockwise.GetSweep(), 0);
    EXPECT_GT(arc.GetSweep(), 0);
    EXPECT_NEAR(std::abs(arc.GetSweep()) + std::abs(clockwise.GetSweep()), 360.0, 1e-9);
    // The arc form keeps the existing arc's centre side and direction.
    const MwArc moved = MakeContiniousArc(clockwise, {0, 0}, {10, 0.001});
    EXPECT_TRUE(moved.IsClockwise());
    EXPECT_NEAR((moved.GetStartPoint() - moved.GetCenter()).Length(), (moved.GetEndPoint() - moved.GetCenter()).Length(),
                1e-12);
}

TEST(MakeContiniousArc, EndsWithoutABisector) {
    // A closed arc keeps its centre: a full circle.
    const MwArc full = MakeContiniousArc({0, 0}, {5, 0}, {5, 0}, false);
    ExpectPoint(full.GetCenter(), {0, 0});
    EXPECT_NEAR(full.GetSweep(), 360.0, 1e-9);
    // Ends that are close but apart offer no centre: the kernel's refusal,
    // never an unset point.
    try {
        MakeContiniousArc({0, 0}, {5, 0}, {5, 0.00005}, false);
        FAIL() << "no exception";
    } catch (const misc::mwException& e) {
        EXPECT_NE(std::string(e.what()).find("Provided start/end points are in different distance from center"),
                  std::string::npos);
    }
}

TEST(MakeContiniousContour, EveryElementEndsWhereTheNextBegins) {
    MwContour open;
    open.AddLine({0, 0}, {10, 0});
    open.AddLine({10.001, 0}, {10, 5});
    auto ends = Ends(MakeContiniousContour(open, false));
    ASSERT_EQ(ends.size(), 2u);
    ExpectPoint(ends[0].second, {10.001, 0});
    ExpectPoint(ends[1].first, {10.001, 0});
    ExpectPoint(ends[1].second, {10, 5});
    ends = Ends(MakeContiniousContour(open, true));
    ExpectPoint(ends[1].second, {0, 0});

    MwContour single;
    single.AddLine({1, 2}, {3, 4});
    ends = Ends(MakeContiniousContour(single, true));
    ASSERT_EQ(ends.size(), 1u);
    ExpectPoint(ends[0].first, {1, 2});
    ExpectPoint(ends[0].second, {1, 2});

    EXPECT_TRUE(MakeContiniousContour(MwContour(), true).IsEmpty());
    MwContour holed;
    holed.AddGeometry(MwElementPtr());
    EXPECT_THROW(MakeContiniousContour(holed, false), misc::mwException);
}

TEST(MakeContiniousContour, ArcsAreRebuiltWithTheirDirection) {
    MwContour contour;
    contour.AddArc(MwArc({0, 0}, {10, 0}, {0, 10}, false));
    contour.AddLine({0, 10.002}, {10, 0});
    const MwContour out = MakeContiniousContour(contour, true);
    const auto* arc = dynamic_cast<const MwArc*>(out.GetGeometry()[0].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_FALSE(arc->IsClockwise());
    ExpectPoint(arc->GetEndPoint(), {0, 10.002});
    ExpectPoint(out.GetGeometry()[1]->GetEndPoint(), {10, 0});
}

TEST(GeoLibReport, TransmitWritesNothing) {
    const auto file = std::filesystem::temp_directory_path() / "kavri-transmit-test.bin";
    std::filesystem::remove(file);
    EXPECT_TRUE(GeoLibReport::Transmit(mwGeoLib(1), L"name", std::filesystem::path(file)));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(MakeMwContour, ScalesToMillimetresAndStandsOnTheBaseHeight) {
    const Curve profile = Curve::Polyline({{0, 0.02}, {0.005, 0.02}, {0.005, 0.05}});
    auto ends = Ends(MakeMwContour(profile, 0.0));
    ExpectPoint(ends[0].first, {0, 0});
    ExpectPoint(ends[1].second, {5, 30});
    ends = Ends(MakeMwContour(profile, 0.1));
    ExpectPoint(ends[0].first, {0, 100});
    ExpectPoint(ends[1].second, {5, 130});
    EXPECT_TRUE(MakeMwContour(Curve(), 0.5).IsEmpty());
}

// An arc whose sweep is the given angle, from (r, 0) about the origin.
Curve ArcOfSweep(double sweep, double r = 1.0) {
    Curve c;
    c.AddArc({0, 0}, {r, 0}, {r * std::cos(sweep), r * std::sin(sweep)}, sweep < 0);
    return c;
}

TEST(MakeMwContour, DropsDegenerateArcsAndKeepsClockwiseOnes) {
    EXPECT_TRUE(MakeMwContour(ArcOfSweep(5e-9), 0.0).IsEmpty());
    const MwContour cw = MakeMwContour(ArcOfSweep(-2e-8, 10.0), 0.0);
    ASSERT_EQ(cw.GetGeometryCount(), 1u);
    EXPECT_TRUE(dynamic_cast<const MwArc&>(*cw.GetGeometry()[0]).IsClockwise());
}

TEST(MakeChainedMwContour, ClosesGapsAtTheNextStart) {
    // Three lines whose last stops 0.1 mm short of the first start.
    Curve triangle;
    triangle.AddLine({0, 0}, {0.01, 0});
    triangle.AddLine({0.01, 0}, {0, 0.01});
    triangle.AddLine({0, 0.01}, {0, 0.0001});
    const auto ends = Ends(MakeChainedMwContour(triangle, true, {}));
    ASSERT_EQ(ends.size(), 3u);
    ExpectPoint(ends[2].second, {0, 0});
    for (size_t i = 0; i + 1 < ends.size(); ++i) EXPECT_EQ(ends[i].second, ends[i + 1].first);

    Curve one;
    one.AddLine({0.001, 0.002}, {0.003, 0.004});
    const auto single = Ends(MakeChainedMwContour(one, true, {}));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].first, single[0].second);
    // The converter is the caller's.
    const auto shifted = Ends(MakeChainedMwContour(one, false, [](const Vector2d& p) { return P(p.x, -p.y); }));
    ExpectPoint(shifted[0].second, {0.003, -0.004});
}

TEST(MakeChainedMwContour, LeavesDegenerateArcsOutOfTheChain) {
    // A zero-radius arc between two lines: the kernel could make a full
    // circle of it; its neighbours meet across it instead.
    Curve curve;
    curve.AddLine({0, 0}, {0.01, 0});
    curve.AddArc({0.01, 0}, {0.01, 0}, {0.01, 0}, false);
    curve.AddLine({0.01, 0}, {0.01, 0.01});
    const MwContour chained = MakeChainedMwContour(curve, false, {});
    ASSERT_EQ(chained.GetGeometryCount(), 2u);
    for (const auto& e : chained.GetGeometry()) EXPECT_EQ(dynamic_cast<const MwArc*>(e.get()), nullptr);
    ExpectPoint(chained.GetGeometry()[0]->GetEndPoint(), {10, 0});
    EXPECT_FALSE(MakeMwSegment(curve.GetAt(1), {10, 0}, {10, 0}, {}));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
