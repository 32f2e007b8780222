// Model extents in a machine frame, safety heights and fixture gaps.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"

#include <gtest/gtest.h>
#include "TestData.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

const DoubleValue kZero(0.0, KVUnits::Meter);

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

// A box body object referenced by a new stock (or part) of the document.
template <class T>
T& Holding(CKvw32Doc& doc, const std::string& id, const Vector3d& corner, const Vector3d& size) {
    auto& body = AddBody(doc, id + "-body", Kavri::Geometry::MakeBox(corner, size.x, size.y, size.z));
    auto& holder = AddObject(doc, id, std::make_unique<T>());
    holder.AddReferencedObject(&body);
    return holder;
}

// The highest Z of a box's corners in the frame.
double TopOfBox(const Vector3d& min, const Vector3d& max, const LCSystem& frame) {
    double top = -1e300;
    for (int i = 0; i < 8; ++i)
        top = std::max(top, InFrame(frame, {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}).z);
    return top;
}

}  // namespace

TEST(ConverterExtents, ExtentsOfThePlateJobInGlobalMachineAndTurnedFrames) {
    const PlateJob& job = Plate();
    const struct {
        const char* what;
        DoubleValue value;
        double expected;
    } cases[] = {
        {"part max Z", CF::GetMaxZ(job.part, nullptr), 0.026},
        {"part min Z in MCS", CF::GetMinZ(job.part, &job.mcs), -0.02},
        {"part max Z in MCS", CF::GetMaxZ(job.part, &job.mcs), 0.006},
        {"stock min X", CF::GetMinX(job.stock, nullptr), -0.001},
        {"stock max Y", CF::GetMaxY(job.stock, nullptr), 0.081},
        {"stock min Y", CF::GetMinY(job.stock, &job.mcs), -0.001},
        {"fixture max X", CF::GetMaxX(job.fixture, nullptr), 0.135},
        {"fixture max Z in MCS", CF::GetMaxZ(job.fixture, &job.mcs), -0.005},
        {"zone min X", CF::GetMinX(job.zone, nullptr), -0.04},
        {"zone max Z in MCS", CF::GetMaxZ(job.zone, &job.mcs), 0.05},
        {"stock max Z turned", CF::GetMaxZ(job.stock, &TurnedMcs()),
         TopOfBox({-0.001, -0.001, 0}, {0.121, 0.081, 0.028}, TurnedMcs().GetLCSystem())},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value.GetValue(), c.expected, 1e-7) << c.what;
        EXPECT_EQ(c.value.GetUnit(), KVUnits::Meter.GetUnit()) << c.what;
    }
    // Bodies given by tags: the plate's body alone.
    const std::vector<int> bodies = {job.plate.GetBody(0)->GetBodyTag()};
    EXPECT_NEAR(CF::GetMaxZ(bodies, {}, &job.mcs).GetValue(), 0.006, 1e-7);
    EXPECT_NEAR(CF::GetMinZ(bodies, {}, nullptr).GetValue(), 0.0, 1e-7);
}

TEST(ConverterExtents, HighestTopOfThePresentObjects) {
    const PlateJob& job = Plate();
    EXPECT_EQ(CF::GetMaxZFromGeometry(nullptr, nullptr, nullptr, nullptr, &job.mcs).GetValue(), 0.0);
    const struct {
        const char* what;
        DoubleValue value;
        double expected;
    } cases[] = {
        {"zone above all", CF::GetMaxZFromGeometry(&job.part, &job.stock, &job.fixture, &job.zone, nullptr), 0.07},
        {"zone in MCS", CF::GetMaxZFromGeometry(&job.part, &job.stock, &job.fixture, &job.zone, &job.mcs), 0.05},
        {"stock above part", CF::GetMaxZFromGeometry(&job.part, &job.stock, &job.fixture, nullptr, &job.mcs), 0.008},
        {"stock allowance", CF::GetMaxZFromGeometry(&job.part, &job.stock, &job.fixture, nullptr, &job.mcs, Mm(2), kZero),
         0.010},
        {"fixture allowance",
         CF::GetMaxZFromGeometry(&job.part, &job.stock, &job.fixture, nullptr, &job.mcs, Mm(2), Mm(20)), 0.015},
        {"part alone", CF::GetMaxZFromGeometry(&job.part, nullptr, nullptr, nullptr, &job.mcs), 0.006},
        {"max X with zone", CF::GetMaxXFromGeometry(&job.part, &job.stock, &job.fixture, &job.zone, nullptr), 0.16},
        {"max X fixture", CF::GetMaxXFromGeometry(&job.part, &job.stock, &job.fixture, nullptr, nullptr), 0.135},
        {"max X stock allowance",
         CF::GetMaxXFromGeometry(&job.part, &job.stock, &job.fixture, nullptr, nullptr, Mm(20), kZero), 0.141},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.value.GetValue(), c.expected, 1e-7) << c.what;

    // The machining's own objects; the zone only when asked for.
    const MachiningGetterWrap machining(job.doc.GetMachinings().front().get());
    EXPECT_NEAR(CF::GetMaxZFromGeometry(machining, true, kZero, kZero).GetValue(), 0.05, 1e-7);
    EXPECT_NEAR(CF::GetMaxZFromGeometry(machining, false, kZero, kZero).GetValue(), 0.008, 1e-7);
    EXPECT_EQ(CF::GetMaxZFromGeometry(MachiningGetterWrap(nullptr), true, kZero, kZero).GetValue(), 0.0);
}

TEST(ConverterExtents, ALaterTopMustBeHigherByMoreThanTheTolerance) {
    CKvw32Doc doc;
    auto& part = Holding<Part>(doc, "part", {0, 0, 0}, {0.01, 0.01, 0.05});
    auto& stock = Holding<Stock>(doc, "stock", {0, 0, 0}, {0.01, 0.01, 0.05 + 5e-9});
    EXPECT_DOUBLE_EQ(CF::GetMaxZFromGeometry(&part, &stock, nullptr, nullptr, nullptr).GetValue(), 0.05);
    auto& higher = Holding<Stock>(doc, "higher", {0, 0, 0}, {0.01, 0.01, 0.05 + 2e-8});
    EXPECT_DOUBLE_EQ(CF::GetMaxZFromGeometry(&part, &higher, nullptr, nullptr, nullptr).GetValue(), 0.05 + 2e-8);
}

TEST(ConverterExtents, ZRangeOfTheUnionOfBoxes) {
    const PlateJob& job = Plate();
    CKvw32Doc doc;
    const Part& empty = AddObject(doc, "empty", std::make_unique<Part>());
    SelectableObject* hole = job.Element(IdentifyType::Face, 6);  // Z 0 to 20 mm
    SelectableObject* path = job.Find<Path2Dto3D>("engraving");   // at Z 20 mm
    SelectableObject* workplane = job.Find<EuclideanWorkplane>("top");
    const struct {
        const char* what;
        const Part* part;
        const Stock* stock;
        std::vector<SelectableObject*> objects;
        const LCSystem& frame;
        std::optional<DoubleValue> allowance;
        double low, high;
    } cases[] = {
        {"nothing", nullptr, nullptr, {}, LCSystem::GLOBAL, std::nullopt, 0, 0},
        {"part", &job.part, nullptr, {}, LCSystem::GLOBAL, std::nullopt, 0, 0.026},
        {"part in MCS", &job.part, nullptr, {}, job.mcs.GetLCSystem(), std::nullopt, -0.02, 0.006},
        {"stock allowance widens Z only", &job.part, &job.stock, {}, LCSystem::GLOBAL, Mm(2), -0.002, 0.030},
        {"degenerate part is replaced", &empty, &job.stock, {}, LCSystem::GLOBAL, std::nullopt, 0, 0.028},
        {"objects only", nullptr, nullptr, {path, hole}, LCSystem::GLOBAL, std::nullopt, 0, 0.02},
        {"a point box is replaced", nullptr, nullptr, {workplane, hole}, job.mcs.GetLCSystem(), std::nullopt, -0.02, 0},
    };
    for (const auto& c : cases) {
        const auto [low, high] = CF::GetMinMaxZFromGeometry(c.part, c.stock, c.objects, c.frame, c.allowance);
        EXPECT_NEAR(low.GetValue(), c.low, 1e-7) << c.what;
        EXPECT_NEAR(high.GetValue(), c.high, 1e-7) << c.what;
    }
    // Z range of the union in the turned frame: the stock's box corners there.
    const auto [low, high] =
        CF::GetMinMaxZFromGeometry(nullptr, &job.stock, {}, TurnedMcs().GetLCSystem(), std::nullopt);
    EXPECT_NEAR(high.GetValue(), TopOfBox({-0.001, -0.001, 0}, {0.121, 0.081, 0.028}, TurnedMcs().GetLCSystem()), 1e-7);
    EXPECT_LT(low.GetValue(), high.GetValue());
}

TEST(ConverterExtents, RadialRangeAboutTheMachineZAxis) {
    const LoadedDocument shaft = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    const Stock& bar = *shaft.document->GetObjectsOf<Stock>().front();
    const MCS& mcs = *shaft.document->GetObjectsOf<MCS>().front();
    auto [inner, outer] = CF::GetZAxisRadiusRange(bar, &mcs);
    EXPECT_NEAR(inner.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(outer.GetValue(), 0.0225, 1e-7);
    const Part& part = *shaft.document->GetObjectsOf<Part>().front();
    std::tie(inner, outer) = CF::GetZAxisRadiusRange(part, &mcs);
    EXPECT_NEAR(outer.GetValue(), 0.02, 1e-7);

    // A ring whose every point lies 30 mm from the axis: (0, 30 mm).
    CKvw32Doc doc;
    auto& ring = AddBody(doc, "ring", Kavri::Geometry::MakeCircleWire({0, 0, 0.01}, {0, 0, 1}, 0.03));
    auto& stock = AddObject(doc, "stock", std::make_unique<Stock>());
    stock.AddReferencedObject(&ring);
    std::tie(inner, outer) = CF::GetZAxisRadiusRange(stock, nullptr);
    EXPECT_EQ(inner.GetValue(), 0.0);
    EXPECT_NEAR(outer.GetValue(), 0.03, 1e-7);
}

TEST(ConverterZones, SafetyHeightIsTheZoneOrTheStockTop) {
    const PlateJob& job = Plate();
    EXPECT_EQ(CF::GetGapSizeSafetyZone(nullptr, nullptr, &job.zone, &job.mcs).GetValue(), 0.0);
    const MCS high(LCSystem({0, 0, 0.05}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const struct {
        const char* what;
        DoubleValue value;
        double expected;
    } cases[] = {
        {"stock top, global", CF::GetGapSizeSafetyZone(&job.part, &job.stock, nullptr, nullptr), 0.028},
        {"stock top, MCS", CF::GetGapSizeSafetyZone(&job.part, &job.stock, nullptr, &job.mcs), 0.008},
        {"part top without stock", CF::GetGapSizeSafetyZone(&job.part, nullptr, nullptr, &job.mcs), 0.006},
        {"stock below the MCS", CF::GetGapSizeSafetyZone(&job.part, &job.stock, nullptr, &high), 0.0},
        {"zone, global", CF::GetGapSizeSafetyZone(&job.part, &job.stock, &job.zone, nullptr), 0.07},
        // The zone's height is measured in the frame of the stock's top.
        {"zone, MCS", CF::GetGapSizeSafetyZone(&job.part, &job.stock, &job.zone, &job.mcs), 0.05},
        {"zone, turned", CF::GetGapSizeSafetyZone(&job.part, &job.stock, &job.zone, &TurnedMcs()),
         std::max(InFrame(turned, {0.06, 0.04, 0.07}).z,
                  TopOfBox({-0.001, -0.001, 0}, {0.121, 0.081, 0.028}, turned))},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value.GetValue(), c.expected, 1e-7) << c.what;
        EXPECT_EQ(c.value.GetUnit(), KVUnits::Meter.GetUnit()) << c.what;
    }
    const MachiningGetterWrap machining(job.doc.GetMachinings().front().get());
    EXPECT_NEAR(CF::GetGapSizeSafetyZone(machining).GetValue(), 0.05, 1e-7);
}

TEST(ConverterZones, ZoneHeightAgainstTheStockTop) {
    CKvw32Doc doc;
    auto& low = Holding<Stock>(doc, "low", {0, 0, 0}, {0.01, 0.01, 0.08});
    auto& tall = Holding<Stock>(doc, "tall", {0, 0, 0}, {0.01, 0.01, 0.12});
    auto& zone = AddObject(doc, "zone", std::make_unique<SafetyZone>(
                                            SafetyZoneType::Plane, LCSystem({0, 0, 0.1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    EXPECT_NEAR(CF::GetGapSizeSafetyZone(nullptr, &low, &zone, nullptr).GetValue(), 0.1, 1e-9);
    EXPECT_NEAR(CF::GetGapSizeSafetyZone(nullptr, &tall, &zone, nullptr).GetValue(), 0.12, 1e-9);

    // A workplane facing down is turned over (X and Z reversed) before the
    // stock is measured in it: 50 mm of zone above -20 mm of stock.
    auto& down = AddObject(doc, "down", std::make_unique<EuclideanWorkplane>(
                                            LCSystem({0, 0, 0.1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1})));
    auto& above = AddObject(doc, "above", std::make_unique<SafetyZone>(
                                              SafetyZoneType::Point, LCSystem({0, 0, 0.15}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    above.AddReferencedObject(&down);
    EXPECT_NEAR(CF::GetGapSizeSafetyZone(nullptr, &low, &above, nullptr).GetValue(), 0.05, 1e-9);

    // A point moves the frame's origin: heights count from the point.
    auto& point = AddObject(doc, "point", std::make_unique<Point2Dto3D>(Vector3d(0.03, 0.04, 0.02)));
    auto& placed = AddObject(doc, "placed", std::make_unique<SafetyZone>(
                                                SafetyZoneType::Point, LCSystem({0, 0, 0.15}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    placed.AddReferencedObject(&point);
    EXPECT_NEAR(CF::GetGapSizeSafetyZone(nullptr, &low, &placed, nullptr).GetValue(), 0.13, 1e-9);
}

TEST(ConverterZones, DistanceOfTheZoneReferenceFromTheZAxis) {
    CKvw32Doc doc;
    auto& point = AddObject(doc, "point", std::make_unique<Point2Dto3D>(Vector3d(0.03, 0.04, 0.5)));
    auto& far = AddObject(doc, "far", std::make_unique<Point2Dto3D>(Vector3d(1, 1, 0)));
    auto& body = AddBody(doc, "body", Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1));
    auto& zone = AddObject(doc, "zone", std::make_unique<SafetyZone>(SafetyZoneType::Point, LCSystem::GLOBAL));
    EXPECT_EQ(CF::GetDistanceBetweenSafetyZoneAndZAxis(&zone, nullptr).GetValue(), 0.0);
    zone.AddReferencedObject(&body);  // neither point nor workplane: skipped
    zone.AddReferencedObject(&point);
    zone.AddReferencedObject(&far);  // only the first point counts
    EXPECT_NEAR(CF::GetDistanceBetweenSafetyZoneAndZAxis(&zone, nullptr).GetValue(), 0.05, 1e-12);
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const Vector3d p(0.03, 0.04, 0.5);
    EXPECT_NEAR(CF::GetDistanceBetweenSafetyZoneAndZAxis(&zone, &TurnedMcs()).GetValue(),
                (p - turned.ProjectOnZAxis(p)).Length(), 1e-12);
    EXPECT_EQ(CF::GetDistanceBetweenSafetyZoneAndZAxis(nullptr, nullptr).GetValue(), 0.0);

    auto& workplane = AddObject(doc, "plane", std::make_unique<EuclideanWorkplane>(
                                                  LCSystem({0, 0.02, 0.3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    auto& byPlane = AddObject(doc, "byplane", std::make_unique<SafetyZone>(SafetyZoneType::Point, LCSystem::GLOBAL));
    byPlane.AddReferencedObject(&workplane);
    EXPECT_NEAR(CF::GetDistanceBetweenSafetyZoneAndZAxis(&byPlane, nullptr).GetValue(), 0.02, 1e-12);
}

TEST(ConverterZones, FixtureSafetyDistance) {
    EXPECT_EQ(CF::GetFixtureSafeGap(nullptr).GetValue(), 0.0);
    EXPECT_NEAR(CF::GetFixtureSafeGap(&Plate().fixture).GetValueAs(KVUnits::Meter), 0.002, 1e-12);
}

}  // namespace KAVRI_UNIT_ID
