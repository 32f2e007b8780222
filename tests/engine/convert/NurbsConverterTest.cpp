// Wires, faces and bodies as the kernel's NURBS.

#include "GeometryTestSupport.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"

#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using KVM::SSE::Vector3d;
using Pt = cadcam::mwTPoint3d<double>;

struct Nurbs {
    OwnConversion conversion;
    NurbsConverter converter{conversion.context, conversion.geoLib};
};

void ExpectPoint(const Pt& actual, const Pt& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

TEST(NurbsConverter, ClosedWireAsOneCurveOrOnePerEdge) {
    Nurbs n;
    const kvpk::UniqueEntityPtr<int> square(
        Kavri::Geometry::MakePolylineWire({{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}, {0, 0, 0}}));
    const auto joined = n.converter.ConvertWires(square.get(), false, false);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->Size(), 1u);
    const mwCurve& loop = joined->GetCurve(0);
    ExpectPoint(loop.GetStartPoint(), loop.GetEndPoint());
    double far = 0;
    for (const auto& p : loop.GetControlPoints()) far = std::max(far, std::hypot(p.x, p.y));
    EXPECT_NEAR(far, std::sqrt(200.0), 1e-6) << "millimetres";

    const auto edges = n.converter.ConvertWires(square.get(), true, true);
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->Size(), 4u);
    EXPECT_EQ(kvpk::BodyAccessor(square.get()).GetEdgesCount(), 4) << "the caller's wire is left as it was";
}

TEST(NurbsConverter, WiresOfSeveralPiecesAndBodiesThatAreNoWires) {
    Nurbs n;
    const kvpk::UniqueEntityPtr<int> first(Kavri::Geometry::MakeSegmentWire({0, 0, 0}, {0.01, 0, 0}));
    const int second = Kavri::Geometry::MakeSegmentWire({0, 0.02, 0}, {0.01, 0.02, 0});
    ASSERT_TRUE(kvpk::BodyAccessor::Combine(first.get(), 1, &second));
    const int before = PK_SESSION_count_entities();
    const auto pieces = n.converter.ConvertWires(first.get(), false, true);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(PK_SESSION_count_entities(), before) << "the pieces are not left behind";
    EXPECT_EQ(pieces->Size(), 2u);
    EXPECT_EQ(kvpk::BodyAccessor(first.get()).GetComponentsCount(), 2);

    const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    EXPECT_FALSE(n.converter.ConvertWires(box.get(), false, false));
    EXPECT_FALSE(n.converter.ConvertWires(0, false, false));
}

TEST(NurbsConverter, RationalCurvesKeepTheirWeights) {
    Nurbs n;
    const kvpk::UniqueEntityPtr<int> circle(Kavri::Geometry::MakeCircleWire({0, 0, 0}, {0, 0, 1}, 0.005));
    const auto curves = n.converter.ConvertWires(circle.get(), false, false);
    ASSERT_TRUE(curves);
    ASSERT_EQ(curves->Size(), 1u);
    double lowestWeight = 1.0;
    for (const auto& p : curves->GetCurve(0).GetControlPoints()) lowestWeight = std::min(lowestWeight, p.w);
    EXPECT_LT(lowestWeight, 0.99);
    const mwCurve& c = curves->GetCurve(0);
    const Pt middle = c.EvaluatePoint((c.GetStartParameter() + c.GetEndParameter()) / 3);
    EXPECT_NEAR(std::hypot(middle.x(), middle.y()), 5.0, 1e-6);
}

TEST(NurbsConverter, JoinCurvesTurnsTheNextCurveToMeet) {
    const mwCurve a = NurbsConverter::MakeLineCurve({0, 0, 0}, {0.01, 0, 0});
    struct Case {
        const char* what;
        Vector3d b0, b1;
        Pt start, end;
    };
    for (const Case& c : {Case{"tail to head", {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0, 0}, {10, 10, 0}},
                          Case{"head to tail", {0, 0.01, 0}, {0, 0, 0}, {0, 10, 0}, {10, 0, 0}},
                          Case{"head to head", {0, 0, 0}, {0, 0.01, 0}, {0, 10, 0}, {10, 0, 0}},
                          Case{"tail to tail", {0.01, 0.01, 0}, {0.01, 0, 0}, {0, 0, 0}, {10, 10, 0}},
                          Case{"apart", {0.05, 0, 0}, {0.05, 0.01, 0}, {0, 0, 0}, {50, 10, 0}}}) {
        const mwCurve joined = NurbsConverter::JoinCurves(a, NurbsConverter::MakeLineCurve(c.b0, c.b1));
        ExpectPoint(joined.GetStartPoint(), c.start);
        ExpectPoint(joined.GetEndPoint(), c.end);
        const auto [s, e] = NurbsConverter::GetCurveEnds(joined);
        EXPECT_NEAR(s.x, c.start.x() / 1000, 1e-9) << c.what;
        EXPECT_NEAR(e.y, c.end.y() / 1000, 1e-9) << c.what;
    }
}

TEST(NurbsConverter, ArcsProjectTheirCentreIntoTheirPlane) {
    const mwCurve arc = NurbsConverter::MakeArcCurve({0.01, 0, 0}, {0, 0.01, 0}, {0, 0, 0.003}, {0, 0, 2});
    ExpectPoint(arc.GetStartPoint(), {10, 0, 0});
    ExpectPoint(arc.GetEndPoint(), {0, 10, 0});
    const Pt mid = arc.EvaluatePoint((arc.GetStartParameter() + arc.GetEndParameter()) / 2);
    EXPECT_NEAR(std::hypot(mid.x(), mid.y()), 10, 1e-9);
    EXPECT_NEAR(mid.z(), 0, 1e-12);
    EXPECT_GT(mid.x(), 0);

    mwCurvArray three;
    for (double x : {1.0, 2.0, 3.0}) three.AddCurve(NurbsConverter::MakeLineCurve({0, 0, 0}, {x, 0, 0}));
    const auto reversed = NurbsConverter::ReverseCurveOrder(&three);
    ASSERT_EQ(reversed->Size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ExpectPoint(reversed->GetCurve(i).GetEndPoint(), {1000.0 * (3 - i), 0, 0});
        ExpectPoint(reversed->GetCurve(i).GetStartPoint(), {0, 0, 0});
    }
    EXPECT_FALSE(NurbsConverter::ReverseCurveOrder(nullptr));
}

// A 100 x 60 x 20 mm plate with through holes of 10 mm at the given centres.
PK_BODY_t HoledPlate(const std::vector<Vector3d>& centres) {
    const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.1, 0.06, 0.02));
    std::vector<PK_BODY_t> tools;
    for (const Vector3d& c : centres) tools.push_back(Kavri::Geometry::MakeCylinder(c, {0, 0, 1}, 0.005, 0.04));
    const PK_BODY_t plate = Kavri::Geometry::Subtract(box.get(), tools);
    for (PK_BODY_t t : tools) kvpk::UniqueEntityPtr<int> drop(t);
    return plate;
}

// The top face of a plate (the planar face at 20 mm).
PK_FACE_t TopFace(PK_BODY_t plate) {
    for (PK_FACE_t face : kvpk::BodyAccessor(plate).GetFaces()) {
        const kvpk::FaceInfo info(face);
        if (info.GetSurfaceClass() != PK_CLASS_plane) continue;
        PK_PLANE_sf_t sf{};
        PK_PLANE_ask(info.GetSurface(), &sf);
        if (std::abs(sf.basis_set.location.coord[2] - 0.02) < 1e-9 && std::abs(sf.basis_set.axis.coord[2]) > 0.5)
            return face;
    }
    return 0;
}

TEST(NurbsConverter, FaceWithAHoleIsATrimmedSurfaceWhoseMeshLeavesTheHoleOpen) {
    Nurbs n;
    const kvpk::UniqueEntityPtr<int> plate(HoledPlate({{0.03, 0.03, -0.01}}));
    const PK_FACE_t top = TopFace(plate.get());
    ASSERT_NE(top, 0);
    const auto surface = n.converter.ConvertFace(top);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetTrimLoops().size(), 2u);
    const auto& mesh = surface->GetMesh();
    ASSERT_GT(mesh.GetNumberOfTriangles(), 0u);
    double area = 0;
    for (const auto& t : mesh.GetTriangles()) {
        const Pt& a = mesh.GetPoints()[t.points[0]];
        const Pt& b = mesh.GetPoints()[t.points[1]];
        const Pt& c = mesh.GetPoints()[t.points[2]];
        for (const Pt* p : {&a, &b, &c}) {
            EXPECT_NEAR(p->z(), 20, 0.1);
            EXPECT_GT(p->x(), -0.1);
            EXPECT_LT(p->x(), 100.1);
            EXPECT_GE(std::hypot(p->x() - 30, p->y() - 30), 5 - 0.1) << "inside the hole";
        }
        const Pt centroid((a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3, 0);
        EXPECT_GE(std::hypot(centroid.x() - 30, centroid.y() - 30), 5 - 0.1);
        area += std::abs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
    }
    EXPECT_NEAR(area, 100 * 60 - std::numbers::pi * 25, 2.0);
}

TEST(NurbsConverter, BodiesFaceByFaceInTheirPlace) {
    Nurbs n;
    const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    const KVM::SSE::Matrix4d moved = KVM::SSE::Matrix4d::Translation({0, 0, 0.1});
    const auto surfaces = n.converter.ConvertBody(box.get(), &moved);
    ASSERT_TRUE(surfaces);
    EXPECT_EQ(surfaces->Size(), 6u);
    for (const mwSurface& s : surfaces->GetSurfaces()) {
        cadcam::mwTPoint3d<double> lo, hi;
        ASSERT_TRUE(s.GetMesh().GetBounds(lo, hi));
        EXPECT_GE(lo.z(), 100 - 1e-6);
    }
    EXPECT_FALSE(n.converter.ConvertBody(0, nullptr));
    EXPECT_FALSE(n.converter.ConvertFace(box.get())) << "a body is no face";
}

TEST(NurbsConverter, TrimLoopsInTheOrderOfTheirNumbers) {
    const kvpk::UniqueEntityPtr<int> plate(HoledPlate({{0.03, 0.03, -0.01}, {0.07, 0.03, -0.01}}));
    FaceOutputSurfTrimmed output;
    ASSERT_TRUE(output.Run(TopFace(plate.get())));
    const PK_TRIM_DATA_t& trim = output.trimData;
    const auto original = NurbsConverter::ConvertTrimLoops(trim);
    ASSERT_TRUE(original);
    ASSERT_EQ(original->size(), 3u);
    // Renumbered 2, 0, 1: the loops come in the order of the new numbers.
    std::vector<int> numbers(trim.trim_loop, trim.trim_loop + trim.n_spcurves);
    for (int& number : numbers) number = number == 0 ? 2 : number - 1;
    PK_TRIM_DATA_t renumbered = trim;
    renumbered.trim_loop = numbers.data();
    const auto loops = NurbsConverter::ConvertTrimLoops(renumbered);
    ASSERT_TRUE(loops);
    ASSERT_EQ(loops->size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loops->at(i).GetCurve().GetControlPoints(), original->at((i + 1) % 3).GetCurve().GetControlPoints());

    // A trimming curve the kernel cannot read gives no loops at all.
    std::vector<int> curves(trim.spcurves, trim.spcurves + trim.n_spcurves);
    curves[1] = plate.get();
    PK_TRIM_DATA_t broken = trim;
    broken.spcurves = curves.data();
    EXPECT_FALSE(NurbsConverter::ConvertTrimLoops(broken));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
