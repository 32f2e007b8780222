// The turning contour of bodies and of contour wires within the limits: the
// shaft's half-section as one region, open wires closed through the limit
// line, the limits' geometry, and nothing left behind.

#include "ModelTestSupport.h"

#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/convert/turning/TurningContourAssembly.h"
#include "engine/convert/turning/TurningContourGeometry.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/AutoBodyArray.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/kvpk/Accessors.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using namespace Turning;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
using Testing::NoEntityLeftBehind;

kvaux::RangeWithUnit Mm(double a, double b) { return kvaux::RangeWithUnit(a, b, KVUnits::Millimeter); }

// The largest distance (m) of the body's edges, sampled, from the polyline
// through (x, z) points (metres) in the XZ plane; and the largest |y|.
double DistanceFromPolyline(int body, const std::vector<std::pair<double, double>>& xz) {
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    AskEdgeCurves(body, curves, intervals);
    double worst = 0.0;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        for (int i = 0; i <= 8; ++i) {
            const double t = intervals[k].value[0] + (intervals[k].value[1] - intervals[k].value[0]) * i / 8.0;
            PK_VECTOR_t p;
            if (PK_CURVE_eval(curves[k], t, 0, &p) != PK_ERROR_no_errors) return 1e9;
            double best = 1e9;
            for (std::size_t j = 1; j < xz.size(); ++j) {
                const double ax = xz[j - 1].first, az = xz[j - 1].second, dx = xz[j].first - ax, dz = xz[j].second - az;
                const double l2 = dx * dx + dz * dz;
                const double s = std::clamp(l2 > 0 ? ((p.coord[0] - ax) * dx + (p.coord[2] - az) * dz) / l2 : 0.0, 0.0, 1.0);
                best = std::min(best, std::hypot(p.coord[0] - ax - s * dx, p.coord[2] - az - s * dz));
            }
            worst = std::max({worst, best, std::abs(p.coord[1])});
        }
    }
    return worst;
}

TEST(TurningContourAssembly, TheShaftGivesOneRegionOnItsHalfSection) {
    const LoadedDocument shaft = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    const auto bodies = CollectSequence(shaft.document->GetObjectsOf<Part>().front()->GetPKBodyInfos());
    ASSERT_EQ(bodies.size(), 1u);
    NoEntityLeftBehind noLeak;
    // The global frame: Z the shaft's axis; limits beyond the shaft.
    const TurningContourSettings settings{LCSystem::GLOBAL, Mm(-10, 110), Mm(0, 60), 0};
    int result = 0;
    ASSERT_TRUE(BuildTurningContour(settings, {bodies[0].body.get()}, {bodies[0].placement}, result, false));
    kvpk::UniqueEntityPtr<int> contour(result);
    PK_BODY_type_t type = 0;
    ASSERT_EQ(PK_BODY_ask_type(contour.get(), &type), PK_ERROR_no_errors);
    EXPECT_EQ(type, PK_BODY_type_sheet_c);
    EXPECT_EQ(kvpk::BodyAccessor(contour.get()).GetComponentsCount(), 1) << "one region";
    const std::vector<std::pair<double, double>> halfSection{
        {0, 0},          {0.019, 0},      {0.02, 0.001},   {0.02, 0.03},   {0.015, 0.03},  {0.015, 0.048},
        {0.013, 0.048},  {0.013, 0.052},  {0.015, 0.052},  {0.015, 0.07},  {0.009, 0.07},  {0.009, 0.073},
        {0.01, 0.073},   {0.01, 0.099},   {0.009, 0.1},    {0, 0.1},       {0, 0}};
    EXPECT_LT(DistanceFromPolyline(contour.get(), halfSection), 1e-6);
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get({contour.get()}, {}, LCSystem::GLOBAL);
    EXPECT_NEAR(box.coord[0], 0.0, 1e-6);
    EXPECT_NEAR(box.coord[3], 0.02, 1e-6);
    EXPECT_NEAR(box.coord[2], 0.0, 1e-6);
    EXPECT_NEAR(box.coord[5], 0.1, 1e-6);
}

TEST(TurningContourAssembly, ABuilderWithoutAllLimitsBuildsNothing) {
    TurningContourBuilder builder;
    builder.SetCoordinateSystem({{0, 0, 0}, {0, 0, 1}}, {1, 0, 0});
    builder.SetAxialRange(Mm(0, 10));
    int result = -1;
    EXPECT_FALSE(builder.Build({}, {}, result));
    EXPECT_EQ(result, -1) << "the result is not written";
    EXPECT_FALSE(BuildTurningContour({LCSystem::GLOBAL, Mm(0, 10), Mm(0, 10), 0}, {}, {}, result, false))
        << "no outline at all";
}

TEST(TurningContourLimits, OpenWiresAreClosedThroughTheLimitLine) {
    NoEntityLeftBehind noLeak;
    // Limits: Z 0 to 40 mm, diameters 20 to 60 mm (radii 10 to 30 mm).
    TurningContourSettings settings{LCSystem::GLOBAL, Mm(0, 40), Mm(20, 60), 0};
    const auto corners = LimitRectangle(settings);
    EXPECT_NEAR(corners[0].x, 0.01, 1e-12);
    EXPECT_NEAR(corners[2].x, 0.03, 1e-12);
    EXPECT_NEAR(corners[2].z, 0.04, 1e-12);

    // A step at radius 20 mm from Z 5 to 25 mm, its ends at radius 20 mm:
    // closed through the radial line at the largest radius (sides 0 and 2).
    kvpk::UniqueEntityPtr<int> step =
        MakePolylineWire({{0.02, 0, 0.005}, {0.015, 0, 0.01}, {0.015, 0, 0.02}, {0.02, 0, 0.025}});
    ASSERT_TRUE(step);
    EXPECT_TRUE(HasSameRadiusAtAxialEnds(settings, step.get()));
    EXPECT_FALSE(IsFlatAcrossAxis(settings, step.get()));
    for (int side : {0, 2}) {
        settings.cuttingSide = side;
        kvpk::UniqueEntityPtr<int> closed = CloseWireToLimit(settings, step.get());
        ASSERT_TRUE(closed) << "side " << side;
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get({closed.get()}, {}, LCSystem::GLOBAL);
        EXPECT_NEAR(box.coord[3], 0.03, 1e-9) << "side " << side;
        EXPECT_NEAR(box.coord[0], 0.015, 1e-9);
    }
    settings.cuttingSide = 1;
    kvpk::UniqueEntityPtr<int> inside = CloseWireToLimit(settings, step.get());
    ASSERT_TRUE(inside);
    EXPECT_NEAR(Algorithms::NABoxCalculator::Get({inside.get()}, {}, LCSystem::GLOBAL).coord[0], 0.01, 1e-9);

    // A wire across the axis at one axial position: closed to the largest axial limit.
    settings.cuttingSide = 1;
    kvpk::UniqueEntityPtr<int> flat = MakePolylineWire({{0.012, 0, 0.01}, {0.025, 0, 0.01}});
    ASSERT_TRUE(flat);
    EXPECT_TRUE(IsFlatAcrossAxis(settings, flat.get()));
    kvpk::UniqueEntityPtr<int> toLimit = CloseWireToLimit(settings, flat.get());
    ASSERT_TRUE(toLimit);
    EXPECT_NEAR(Algorithms::NABoxCalculator::Get({toLimit.get()}, {}, LCSystem::GLOBAL).coord[5], 0.04, 1e-9);
}

TEST(TurningContourGeometry, PolylinesSheetsAndOutlines) {
    NoEntityLeftBehind noLeak;
    // Coincident points are skipped; fewer than two distinct points give nothing.
    EXPECT_FALSE(MakePolylineWire({{0, 0, 0}, {0, 0, 5e-9}}));
    kvpk::UniqueEntityPtr<int> square =
        MakePolylineWire({{0, 0, 0}, {0.01, 0, 0}, {0.01, 0, 0.01}, {0.01, 0, 0.01}, {0, 0, 0.01}, {0, 0, 0}});
    ASSERT_TRUE(square);
    EXPECT_EQ(kvpk::BodyAccessor(square.get()).GetEdgesCount(), 4);

    // Two separate squares give two sheets; the caller's list is replaced.
    kvpk::UniqueEntityPtr<int> other =
        MakePolylineWire({{0.02, 0, 0}, {0.03, 0, 0}, {0.03, 0, 0.01}, {0.02, 0, 0.01}, {0.02, 0, 0}});
    std::vector<int> sheets{12345};
    ASSERT_TRUE(MakeSheetFromWires({square.get(), other.get()}, {{0, 0, 0}, {0, 1, 0}}, sheets));
    AutoBodyArray own(sheets);
    EXPECT_EQ(own.size(), 2u);

    // The outline of a box seen along Y: its side as one closed wire.
    kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, -0.01, 0}, 0.02, 0.02, 0.03));
    std::vector<int> outlines;
    ASSERT_TRUE(MakeBodiesOutline({{0, 0, 0}, {0, 1, 0}}, {box.get()}, {0}, outlines));
    AutoBodyArray wires(outlines);
    ASSERT_EQ(wires.size(), 1u);
    const PK_BOX_s extent = Algorithms::NABoxCalculator::Get({wires[0]}, {}, LCSystem::GLOBAL);
    EXPECT_NEAR(extent.coord[3], 0.02, 1e-9);
    EXPECT_NEAR(extent.coord[5], 0.03, 1e-9);
    EXPECT_NEAR(extent.coord[4], 0.0, 1e-9) << "in the plane through the view origin";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
