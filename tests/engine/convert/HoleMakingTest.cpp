// The hole-making converter: the parameter set by type, the hole lines of
// picked holes (with a thread mill's axial passes), hole tops, the plane of an
// inclined movement level and the hole-making clearance.

#include "ConvertFixture.h"
#include "GeometryTestSupport.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kvpk/Accessors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using KVM::SSE::Vector3d;
using Pt = cadcam::mwTPoint3d<double>;

DoubleValue Millimetres(double v) { return DoubleValue(v, KVUnits::Millimeter); }

mwHoleMakingBasedTpCalcParams& Holes(mwGeoLib& geoLib) {
    return geoLib.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams();
}

// The hole lines as (start, end) pairs in millimetres.
std::vector<std::pair<Pt, Pt>> Lines(const mwGeoLib& geoLib) {
    std::vector<std::pair<Pt, Pt>> out;
    for (const mwCurve& c : geoLib.GetHoleMakingLines().GetCurves()) out.emplace_back(c.GetStartPoint(), c.GetEndPoint());
    return out;
}

void ExpectPoint(const Pt& actual, const Pt& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

TEST(HoleMakingConverter, SettersWriteTheSetOfTheirType) {
    struct Case {
        int type;
        mwHoleMakingSharedParams& (*set)(mwGeoLib&);
    };
    const Case cases[] = {
        {0, [](mwGeoLib& g) -> mwHoleMakingSharedParams& { return Holes(g).GetDrillingParams(); }},
        {1, [](mwGeoLib& g) -> mwHoleMakingSharedParams& { return Holes(g).GetReamingParams(); }},
        {2, [](mwGeoLib& g) -> mwHoleMakingSharedParams& { return Holes(g).GetThreadTappingParams(); }},
        {3, [](mwGeoLib& g) -> mwHoleMakingSharedParams& { return Holes(g).GetThreadMillingParams(); }},
        {7, [](mwGeoLib& g) -> mwHoleMakingSharedParams& { return Holes(g).GetDrillingParams(); }},
    };
    for (const Case& c : cases) {
        OwnConversion o;
        HoleMakingConverter(o.context, o.geoLib, static_cast<MwHoleMakingStrategyType>(c.type))
            .SetHoleDepth(Millimetres(12))
            .SetPauseTime(DoubleValue(0.5, KVUnits::Second))
            .SetSafePoint(DoubleValue(0.002, KVUnits::Meter))
            .SetApproachFeedRate(DoubleValue(80, KVUnits::MillimeterPerMinute))
            .SetRapidRetractMode(true)
            .SetHoleBottom(1);
        const mwHoleMakingSharedParams& set = c.set(o.geoLib);
        EXPECT_TRUE(set.GetUseCustomDepthForLinesFlg()) << c.type;
        EXPECT_DOUBLE_EQ(set.GetDepth(), 12);
        EXPECT_DOUBLE_EQ(set.GetDwellTime(), 0.5);
        EXPECT_DOUBLE_EQ(set.GetSafePointDistance(), 2);
        EXPECT_DOUBLE_EQ(set.GetFeedsParams().GetApproachFeedRate(), 80);
        EXPECT_EQ(set.GetFeedsParams().GetRetractMode(), 1);
        EXPECT_TRUE(set.GetBreakthroughFlg());
    }
    OwnConversion o;
    HoleMakingConverter(o.context, o.geoLib, Drilling).SetHoleBottom(1).SetHoleBottom(0);
    EXPECT_FALSE(Holes(o.geoLib).GetDrillingParams().GetBreakthroughFlg());
}

TEST(HoleMakingConverter, IncrementalHeight) {
    struct Case {
        std::optional<DoubleValue> d;
        double expected;
    };
    for (const Case& c : {Case{Millimetres(3), 10}, Case{std::nullopt, 6}, Case{Millimetres(5), 6}}) {
        OwnConversion o;
        HoleMakingConverter(o.context, o.geoLib, Drilling)
            .SetIncrementalHeight(Millimetres(10), Millimetres(4), Millimetres(3), c.d);
        EXPECT_TRUE(o.geoLib.GetMachParam().GetLinkParams().GetClearancePlaneIncrementalHeightFlg());
        EXPECT_DOUBLE_EQ(o.geoLib.GetMachParam().GetLinkParams().GetClearancePlaneIncrementalHeight(), c.expected);
    }
}

// A point group of its own: a picked object, a diameter and a depth.
struct TestPoint {
    struct {
        GenericObjectInfo info;
        GenericObjectInfo GetObjectInfo(CKvw32Doc&) const { return info; }
    } Point;
    struct Value {
        DoubleValue value;
        DoubleValue GetValue() const { return value; }
    } Diameter, Depth;
};

TEST(HoleMakingConverter, HoleLinesFromTheTopsDownTheAxis) {
    Point2Dto3D top({0, 0, 0});
    auto drill = MakeTool(L"DrillAxialTool", {{L"Diameter", 6}});
    OwnConversion o(drill.get());
    HoleMakingConverter converter(o.context, o.geoLib, Drilling);
    converter.SetHoleLines(nullptr, {{GenericObjectInfo(&top), Millimetres(6), Millimetres(20)}}, false, {});
    auto lines = Lines(o.geoLib);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].first, {0, 0, 0});
    ExpectPoint(lines[0].second, {0, 0, -20});

    // A counterbore reaches deeper by its counterbore height.
    HoleMakingLinesSettings counterbore;
    counterbore.extraDepth = Millimetres(2);
    converter.SetHoleLines(nullptr, {{GenericObjectInfo(&top), Millimetres(6), Millimetres(20)}}, false, counterbore);
    ExpectPoint(Lines(o.geoLib)[0].second, {0, 0, -22});

    // The counterbore height comes of a counterbore tool only.
    auto cb = MakeTool(L"CounterboreAxialTool", {{L"PilotLength", 2}});
    Machining machining;
    machining.SetToolReference(std::make_unique<DirectToolReference>(cb.get()));
    EXPECT_DOUBLE_EQ(HoleMakingConverter::CounterboreExtraDepth(machining).GetValueAs(KVUnits::Meter), 0.002);
    EXPECT_DOUBLE_EQ(HoleMakingConverter::CounterboreExtraDepth(o.machining).GetValueAs(KVUnits::Meter), 0.0);

    // The template takes any point group with Point, Diameter and Depth.
    auto point = std::make_shared<TestPoint>();
    point->Point.info = GenericObjectInfo(&top);
    point->Diameter.value = Millimetres(6);
    point->Depth.value = Millimetres(5);
    Machining withDocument;
    withDocument.SetDocument(Plate().document.get());
    ToolPathTaskContext context(withDocument);
    mwGeoLib geoLib(1);
    HoleMakingConverter(context, geoLib, Drilling).SetHoleMakingLines<TestPoint>(nullptr, {point}, false);
    ASSERT_EQ(Lines(geoLib).size(), 1u);
    ExpectPoint(Lines(geoLib)[0].second, {0, 0, -5});
}

TEST(HoleMakingConverter, SmallZeroAndUnusablePointsAreLeftOut) {
    Point2Dto3D a({0, 0, 0}), b({0.01, 0, 0}), c({0.02, 0, 0});
    auto drill = MakeTool(L"DrillAxialTool", {{L"Diameter", 6}});
    struct Case {
        bool skip;
        std::vector<double> xs;  // the hole lines left, by their X in millimetres
    };
    for (const Case& test : {Case{true, {10, 20}}, Case{false, {0, 10, 20}}}) {
        OwnConversion o(drill.get());
        const std::vector<HolePoint> holes{
            {GenericObjectInfo(&a), Millimetres(5.99), Millimetres(10)},  // narrower than the tool
            {GenericObjectInfo(&b), Millimetres(6), Millimetres(10)},
            {GenericObjectInfo(), Millimetres(6), Millimetres(10)},       // nothing picked
            {GenericObjectInfo(&b), Millimetres(6), Millimetres(0)},      // no depth
            {GenericObjectInfo(&c), Millimetres(0), Millimetres(10)},     // no diameter: never small
        };
        HoleMakingConverter(o.context, o.geoLib, Drilling).SetHoleLines(nullptr, holes, test.skip, {});
        std::vector<double> xs;
        for (const auto& line : Lines(o.geoLib)) xs.push_back(std::round(line.first.x()));
        EXPECT_EQ(xs, test.xs) << test.skip;
    }
    // No line at all leaves the kernel's lines as they were.
    OwnConversion o(drill.get());
    mwCurvArray kept;
    kept.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({0, 0, 0}, {1, 0, 0})));
    o.geoLib.SetHoleMakingLines(kept);
    HoleMakingConverter(o.context, o.geoLib, Drilling)
        .SetHoleLines(nullptr, {{GenericObjectInfo(&a), Millimetres(6), Millimetres(0)}}, false, {});
    EXPECT_EQ(o.geoLib.GetHoleMakingLines().Size(), 1u);
}

// A plate 20 mm thick with a 10 mm hole through at (30, 30), held as a body
// object so that its faces can be picked.
struct PickedPlate {
    PickedPlate() {
        const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.1, 0.06, 0.02));
        const kvpk::UniqueEntityPtr<int> hole(Kavri::Geometry::MakeCylinder({0.03, 0.03, -0.01}, {0, 0, 1}, 0.005, 0.04));
        body = &representation.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::Subtract(box.get(), {hole.get()})),
                                       KVM::SSE::Matrix4d::IDENTITY);
    }
    // A face of the surface class, picked.
    std::unique_ptr<SelFace> Pick(PK_CLASS_t surfaceClass) {
        const auto faces = kvpk::BodyAccessor(body->GetBodyTag()).GetFaces();
        for (size_t i = 0; i < faces.size(); ++i)
            if (kvpk::FaceInfo(faces[i]).GetSurfaceClass() == surfaceClass)
                return std::make_unique<SelFace>(representation, *body, static_cast<int>(i), faces[i]);
        return nullptr;
    }
    CKVBodyRepresentation representation{false};
    GeometricBody* body = nullptr;
};

TEST(HoleMakingConverter, TopPointsOfPickedHoles) {
    PickedPlate plate;
    auto cylinder = plate.Pick(PK_CLASS_cyl);
    auto plane = plate.Pick(PK_CLASS_plane);
    ASSERT_TRUE(cylinder && plane);
    auto top = HoleMakingConverter::GetFromPoint(cylinder.get(), LCSystem::GLOBAL);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->x, 0.03, 1e-9);
    EXPECT_NEAR(top->y, 0.03, 1e-9);
    EXPECT_NEAR(top->z, 0.02, 1e-9);
    // Seen from a frame whose Z points down, the top is the hole's lower end.
    const LCSystem down({0, 0, 0.05}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    top = HoleMakingConverter::GetFromPoint(cylinder.get(), down);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->z, 0.0, 1e-9);
    EXPECT_FALSE(HoleMakingConverter::GetFromPoint(plane.get(), LCSystem::GLOBAL));
    EXPECT_FALSE(HoleMakingConverter::GetFromPoint(nullptr, LCSystem::GLOBAL));
    Point2Dto3D point({1, 2, 3});
    EXPECT_EQ(*HoleMakingConverter::GetFromPoint(&point, LCSystem::GLOBAL), Vector3d(1, 2, 3));
    // The centre of a circular profile; a straight path has none.
    CKvw32Doc& document = *Plate().document;
    auto* boss = dynamic_cast<SelectableObject*>(document.FindObject(UidOfDocumentId("boss-outline")));
    top = HoleMakingConverter::GetFromPoint(boss, LCSystem::GLOBAL);
    ASSERT_TRUE(top);
    EXPECT_NEAR((*top - Vector3d(0.06, 0.022, 0.02)).Length(), 0, 1e-9);
    auto* line = dynamic_cast<SelectableObject*>(document.FindObject(UidOfDocumentId("engraving")));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(HoleMakingConverter::GetFromPoint(line, LCSystem::GLOBAL));

    // A surface the kernel cannot read gives no point, not the origin.
    kvpk::FaceInfo unreadable;
    unreadable.surface = plate.body->GetBodyTag();
    unreadable.surfaceClass = PK_CLASS_cyl;
    EXPECT_FALSE(HoleAxisLocation(unreadable));
    unreadable.surfaceClass = PK_CLASS_cone;
    EXPECT_FALSE(HoleAxisLocation(unreadable));
}

// A thread mill of pass length L (its pitch) and N teeth on a thread of
// pitch P, from a top at the origin along Z.
struct ThreadPasses {
    ThreadPasses(double L, int N, double P) : tool(MakeTool(L"ThreadMill", {{L"Pitch", L}, {L"Teeth", double(N)}})) {
        o = std::make_unique<OwnConversion>(tool.get());
        Holes(o->geoLib).GetThreadMillingParams().SetPitch(P);
    }
    void Run(double depth, const ThreadMillingPasses& passes) {
        HoleMakingLinesSettings settings;
        settings.passes = passes;
        HoleMakingConverter(o->context, o->geoLib, ThreadMilling)
            .SetHoleLines(nullptr, {{GenericObjectInfo(&top), Millimetres(10), Millimetres(depth)}}, false, settings);
    }
    std::unique_ptr<Tool> tool;
    std::unique_ptr<OwnConversion> o;
    Point2Dto3D top{{0, 0, 0}};
};

TEST(HoleMakingConverter, ThreadPassesCoverTheHole) {
    ThreadPasses t(1.5, 4, 1.5);
    t.Run(12, {});
    auto lines = Lines(t.o->geoLib);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[0].first, {0, 0, -4.5});
    ExpectPoint(lines[0].second, {0, 0, -6});
    ExpectPoint(lines[1].first, {0, 0, -10.5});
    ExpectPoint(lines[1].second, {0, 0, -12});

    ThreadMillingPasses fromEnd;
    fromEnd.fromHoleEnd = true;
    t.Run(12, fromEnd);
    lines = Lines(t.o->geoLib);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[0].first, {0, 0, -10.5});
    ExpectPoint(lines[1].second, {0, 0, -6});

    // Through the exit: the last pass breaks through by one pitch.
    ThreadMillingPasses exit;
    exit.exit = true;
    exit.exitValue = Millimetres(3);
    t.Run(12, exit);
    const auto& set = Holes(t.o->geoLib).GetThreadMillingParams();
    EXPECT_TRUE(set.GetBreakthroughFlg());
    EXPECT_DOUBLE_EQ(set.GetBreakthroughDistance(), 1.5) << "millimetres";
    ExpectPoint(Lines(t.o->geoLib).back().second, {0, 0, -15});

    // A shallow hole takes one pass.
    t.Run(3, {});
    lines = Lines(t.o->geoLib);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].second, {0, 0, -3});
}

TEST(HoleMakingConverter, ThreadPassesRefuseSizesThatAreNotAboveZero) {
    struct Case {
        double L;
        int N;
        double P;
        int count;
        const char* named;
    };
    for (const Case& c : {Case{1.5, 4, 0, 0, "pitch"}, Case{0, 4, 1.5, 0, "Pitch"}, Case{1.5, 0, 1.5, 0, "Teeth"},
                          Case{-1, 4, 1.5, 0, "Pitch"}, Case{1.5, 4, 1.5, 50000, "passes"}}) {
        ThreadPasses t(c.L, c.N, c.P);
        ThreadMillingPasses passes;
        passes.method = c.count ? 1 : 0;
        passes.count = c.count;
        try {
            t.Run(12, passes);
            ADD_FAILURE() << "no refusal for " << c.named;
        } catch (const misc::mwException& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    // A thread given in threads per inch: 25.4 / TPI millimetres a turn.
    ThreadPasses tpi(1.5, 4, 0);
    auto& set = Holes(tpi.o->geoLib).GetThreadMillingParams();
    set.SetThreadType(1);
    set.SetTPI(0);
    EXPECT_THROW(tpi.Run(12, {}), misc::mwException);
    set.SetTPI(25.4 / 1.5);
    tpi.Run(12, {});
    EXPECT_EQ(Lines(tpi.o->geoLib).size(), 2u);
}

TEST(HoleMakingConverter, PlaneOfAnInclinedMovementLevel) {
    Parameters set(AuxiliaryMovementLevelParametersAccessor::GetType());
    AuxiliaryMovementLevelParametersAccessor level(&set);
    level.X.SetValue(Millimetres(1));
    level.Y.SetValue(Millimetres(2));
    level.Z.SetValue(Millimetres(30));
    auto orient = [&](double x, double y, double z) {
        level.Orientation.Get()->Rzx.SetValue(x);
        level.Orientation.Get()->Rzy.SetValue(y);
        level.Orientation.Get()->Rzz.SetValue(z);
    };
    CKvw32Doc& document = *Plate().document;
    orient(0, 0, -1);
    EXPECT_FALSE(HoleMakingConverter::GetNotZNormal(&level, document, nullptr, nullptr));
    orient(1, 0, -1);
    const auto plane = HoleMakingConverter::GetNotZNormal(&level, document, nullptr, nullptr);
    ASSERT_TRUE(plane);
    EXPECT_NEAR(plane->first.x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(plane->first.z, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(plane->second.z, 0.03, 1e-12);
    level.SafetyZoneMode.SetValue(1);
    EXPECT_FALSE(HoleMakingConverter::GetNotZNormal(&level, document, nullptr, nullptr));
}

TEST(HoleMakingConverter, ClearanceAlongTheLevelsPlane) {
    Parameters set(AuxiliaryMovementLevelParametersAccessor::GetType());
    AuxiliaryMovementLevelParametersAccessor level(&set);
    level.Z.SetValue(Millimetres(30));
    level.X.SetValue(Millimetres(10));
    level.SafetyMovementType.SetValue(1);
    struct Case {
        Vector3d normal;
        int axis;
        double height;
    };
    for (const Case& c : {Case{{0, 0, 1}, 2, 30}, Case{{1, 0, 5e-9}, 2, 30}, Case{{0, 1, 1}, 3, 30 * std::sqrt(0.5)}}) {
        level.Orientation.Get()->Rzx.SetValue(c.normal.x);
        level.Orientation.Get()->Rzy.SetValue(c.normal.y);
        level.Orientation.Get()->Rzz.SetValue(c.normal.z);
        Conversion conversion("bare");
        LinkParametersConverter(conversion.context, conversion.geoLib).SetHoleMakingClearance(&level);
        const mwLinkParams& links = conversion.Links();
        EXPECT_EQ(links.GetClearanceType(), 0);
        EXPECT_EQ(links.GetClearanceAxis(), c.axis) << c.normal.z;
        EXPECT_EQ(links.GetClearancePlaneHeightDefinition(), 1);
        EXPECT_NEAR(links.GetClearancePlaneHeight(), c.height, 1e-9);
        EXPECT_EQ(links.GetIncrementalClearanceMode(), 0);
        EXPECT_FALSE(links.GetUserDefinedExitFeedDistanceFlg());
        EXPECT_DOUBLE_EQ(links.GetRetractPlaneIncremental(), 0);
        if (c.axis == 3) {
            EXPECT_DOUBLE_EQ(links.GetAngleStepForRapidMoves(), 360.0);
            EXPECT_TRUE(links.GetConnectToClearanceAlongToolAxisFlag());
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
