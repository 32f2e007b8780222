// The contours of a two-axis machining: picked profiles oriented about the
// machining direction with their islands the other way, the bodies checked
// for collisions, and the re-orientation of loose loops.

#include "engine/strategies/wireframe/TwoAxisProfileContours.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/Linq.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/convert/NurbsConverter.h"
#include "kavri/kernel/mwGeoLib.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Operation.h"
#include "../../../support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kavri::Cam::MW::Wireframe {
namespace KAVRI_UNIT_ID {

namespace {

using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;

// The signed areas (mm², counter-clockwise about +Z positive) of the loops
// of a wire as the kernel receives them: one curve per connected piece.
std::vector<double> LoopAreas(int wire) {
    Machining machining;
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib(1);
    std::vector<double> areas;
    const auto curves = NurbsConverter(context, geoLib).ConvertWires(wire, false, false);
    if (!curves) return areas;
    for (const mwCurve& curve : curves->GetCurves()) {
        const auto& p = curve.GetControlPoints();
        double area = 0;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) area += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
        areas.push_back(area / 2);
    }
    std::sort(areas.begin(), areas.end(), [](double l, double r) { return std::abs(l) > std::abs(r); });
    return areas;
}

struct MillingContours : testing::Test {
    static void SetUpTestSuite() {
        job = new LoadedDocument(LoadDocument(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json")));
    }
    static void TearDownTestSuite() {
        delete job;
        job = nullptr;
    }
    static CamGeometryWrap Element(const std::string& id) {
        auto* object = dynamic_cast<SelectableObject*>(job->document->FindObject(UidOfDocumentId(id)));
        if (!object) throw std::logic_error("no element " + id);
        return CamGeometryWrap(GenericObjectInfo(object));
    }
    static Part* ThePart() {
        for (const auto& m : job->document->GetMachinings())
            if (Part* part = DirectGeometryAccessor(&m->GetGeometrySet()).GetPart(true)) return part;
        return nullptr;
    }
    static ContourRequest Request(std::vector<CamGeometryWrap> elements) {
        ContourRequest request;
        request.Geometries = std::move(elements);
        request.Document = job->document.get();
        request.Lcs = LCSystem::FromOriginZX({0, 0, 0.03}, {0, 0, 1}, {1, 0, 0});
        return request;
    }
    static LoadedDocument* job;
};
LoadedDocument* MillingContours::job = nullptr;

TEST_F(MillingContours, APocketRunsAgainstTheMachiningDirectionItsIslandsAlongIt) {
    ContourSet set = CollectContours(Request({Element("pocket-outline")}));
    ASSERT_EQ(set.Wires.size(), 1u);
    EXPECT_EQ(begin(set.Bodies), end(set.Bodies));
    EXPECT_EQ(begin(set.CheckBodies), end(set.CheckBodies));  // collisions not checked
    const std::vector<double> areas = LoopAreas(set.Wires[0].body.get());
    ASSERT_EQ(areas.size(), 5u);
    EXPECT_LT(areas[0], -1000.0);  // the pocket's boundary, clockwise about +Z
    for (std::size_t i = 1; i < areas.size(); ++i) EXPECT_GT(areas[i], 0.0) << "island " << i;
    EXPECT_TRUE(set.Wires[0].placement.IsIdentity(1e-12));
}

TEST_F(MillingContours, CycloidContoursAreWidenedByTheOffset) {
    ContourRequest request = Request({Element("block-outline")});
    const ContourSet plain = CollectContours(request);
    request.IsCycloid = true;
    request.Offset = DoubleValue(10.0, KVUnits::Millimeter);
    const ContourSet widened = CollectContours(request);
    ASSERT_EQ(plain.Wires.size(), 1u);
    ASSERT_EQ(widened.Wires.size(), 1u);
    const auto extent = [](const PKBodyInfo& info) {
        const PK_BOX_s box = Algo::NABoxCalculator::Get({info.body.get()}, {0}, LCSystem::GLOBAL);
        return box.coord[3] - box.coord[0];
    };
    // 170 mm wide; the offset moves the outline 10 mm to one side all round.
    EXPECT_NEAR(std::abs(extent(widened.Wires[0]) - extent(plain.Wires[0])), 0.02, 1e-6);
}

TEST_F(MillingContours, ContoursAreCheckedAgainstThePartsBodies) {
    ContourRequest request = Request({Element("block-outline"), Element("slot-centre")});
    Part* part = ThePart();
    ASSERT_NE(part, nullptr);
    request.PartGeometries = TwoAxisProfileStrategyAux::GetGeometriesFromPart(part, nullptr);
    request.CheckCollisions = true;
    const ContourSet set = CollectContours(request);
    EXPECT_EQ(set.Wires.size(), 2u);
    std::vector<PKBodyInfo> checked;
    for (const PKBodyInfo& info : set.CheckBodies) checked.push_back(info);
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(kvpk::BodyAccessor(checked.front().body.get()).GetType(), PK_BODY_type_solid_c);

    // Without contours among them the part's own bodies are cut, and checked.
    request.Geometries = request.PartGeometries;
    request.SourceIsPart = true;
    const ContourSet part2 = CollectContours(request);
    EXPECT_TRUE(part2.Wires.empty());
    EXPECT_EQ(part2.CheckBodies, part2.Bodies);
    EXPECT_NE(begin(part2.Bodies), end(part2.Bodies));
}

// A wire of two closed loops with the same box: a square and the diamond
// through the middles of its sides.
kvpk::UniqueEntityPtr<int> SquareAndDiamond() {
    const auto loop = [](std::vector<Vector3d> corners) {
        corners.push_back(corners.front());
        std::vector<int> curves;
        std::vector<PK_INTERVAL_t> intervals;
        EXPECT_TRUE(Algo::CreatePolyline(corners, curves, intervals));
        kvpk::CurveMakeWire make;
        EXPECT_TRUE(make.Run(curves, intervals));
        return make.TakeBody();
    };
    const int square = loop({{0, 0, 0}, {0.02, 0, 0}, {0.02, 0.02, 0}, {0, 0.02, 0}});
    const int diamond = loop({{0.01, 0, 0}, {0.02, 0.01, 0}, {0.01, 0.02, 0}, {0, 0.01, 0}});
    EXPECT_TRUE(kvpk::BodyAccessor::Combine(square, 1, &diamond));
    return kvpk::UniqueEntityPtr<int>(square);
}

TEST(OrientLoops, TheLaterOfTwoEqualBoxesIsTheOuterLoop) {
    const kvpk::UniqueEntityPtr<int> wire = SquareAndDiamond();
    const kvpk::SharedEntityPtr oriented = OrientLoops(wire.get(), {0, 0, 1}, true);
    ASSERT_TRUE(oriented);
    // The diamond (200 mm², the later piece) is the outer loop: against the
    // direction; the square (400 mm²) runs along it.
    const std::vector<double> areas = LoopAreas(oriented.get());
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 400.0, 1e-6);
    EXPECT_NEAR(areas[1], -200.0, 1e-6);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Wireframe
