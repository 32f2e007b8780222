// The plunge unit's geometry services on the example plate and on small
// documents: part elements facing along the machine Z axis, the stock's
// section outline, nested loops collected in order, the swept-loop material
// test, and the ends of a tie between two paths.

#include "HoleFixtures.h"
#include "ModelTestSupport.h"

#include "engine/strategies/plunge/PlungeGeometry.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/pk/pk_debug.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;
namespace Plunge = Kavri::Cam::MW::Plunge;

namespace {

Geometry2D::Curve Square(double size) {
    return Geometry2D::Curve::Polyline({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}});
}

const LCSystem kUp({0, 0, 0.02}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
const LCSystem kDown({0, 0, 0.02}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
const LCSystem kUpright({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});

std::vector<const SelectableObject*> ObjectsOf(const std::vector<CamGeometryWrap>& geometries) {
    std::vector<const SelectableObject*> out;
    for (const auto& g : geometries) out.push_back(g.GetInfo().object);
    return out;
}

PK_BOX_s BoxOf(int body, const LCSystem& frame = LCSystem::GLOBAL) {
    return Algorithms::NABoxCalculator::Get(std::vector<int>{body}, {}, frame);
}

size_t PiecesOf(int wire) { return Algorithms::WireOutlineCalculator::GetDisjoinWires(wire).size(); }

DoubleValue Metres(double v) { return DoubleValue(v, KVUnits::Meter); }

TEST(PlungeServices, PartElementsThatFaceAlongTheMachineZAxis) {
    CKvw32Doc doc;
    auto& solid = AddBody(doc, "solid", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    auto& cylinder = AddBody(doc, "cylinder", Kavri::Geometry::MakeCylinder({0, 0, 0}, {1, 0, 0}, 0.005, 0.02));
    auto& profile = AddObject(doc, "profile", std::make_unique<Profile2Dto3D>(kUp, std::vector{Square(0.01)}));
    auto& flat = AddObject(doc, "flat", std::make_unique<Path2Dto3D>(kUp, Square(0.01)));
    auto& flatDown = AddObject(doc, "flatdown", std::make_unique<Path2Dto3D>(kDown, Square(0.01)));
    auto& upright = AddObject(doc, "upright", std::make_unique<Path2Dto3D>(kUpright, Square(0.01)));
    auto& part = AddObject(doc, "part", std::make_unique<Part>());
    for (SelectableObject* o : std::vector<SelectableObject*>{&solid, &upright, &flat, &cylinder, &flatDown, &profile})
        part.AddReferencedObject(o);

    EXPECT_TRUE(Plunge::PlungeStrategyAux::GetGeometriesFromPart(nullptr, nullptr).empty());
    // Bodies stay whatever their faces; contours facing up or down stay; the
    // upright contour goes. Order is the part's.
    EXPECT_EQ(ObjectsOf(Plunge::PlungeStrategyAux::GetGeometriesFromPart(&part, nullptr)),
              (std::vector<const SelectableObject*>{&solid, &flat, &cylinder, &flatDown, &profile}));
    // In a machine frame lying on its side only the upright contour faces along Z.
    MCS side(kUpright);
    EXPECT_EQ(ObjectsOf(Plunge::PlungeStrategyAux::GetGeometriesFromPart(&part, &side)),
              (std::vector<const SelectableObject*>{&solid, &upright, &cylinder}));
}

TEST(PlungeServices, StockOutlineAtALevelOfTheMachineFrame) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    // The raw block spans (-1, -1, 0) to (121, 81, 28) mm; the MCS lies at Z 20 mm.
    struct Case {
        DoubleValue level;
        bool cuts;
    } cases[] = {{Metres(0), true}, {DoubleValue(4, KVUnits::Millimeter), true}, {Metres(-0.019), true},
                 {Metres(0.01), false}, {Metres(-0.03), false}};
    for (const Case& c : cases) {
        const kvpk::UniqueEntityPtr<int> outline =
            Plunge::SectionStockOutline(&job.stock, &job.mcs, c.level, DoubleValue(0.01, KVUnits::Millimeter));
        ASSERT_EQ(static_cast<bool>(outline), c.cuts) << c.level.GetValueAs(KVUnits::Meter);
        if (!outline) continue;
        const PK_BOX_s box = BoxOf(outline.get(), job.mcs.GetLCSystem());
        const double z = c.level.GetValueAs(KVUnits::Meter);
        const double expected[6] = {-0.001, -0.001, z, 0.121, 0.081, z};
        for (size_t a = 0; a < 6; ++a) EXPECT_NEAR(box.coord[a], expected[a], 1e-7) << a;
    }
    EXPECT_FALSE(Plunge::SectionStockOutline(nullptr, &job.mcs, Metres(0), Metres(1e-5)));

    // In a turned and tilted frame the outline lies in the frame's plane at the level.
    const LCSystem& turned = TurnedMcs().GetLCSystem();
    const double level = InFrame(turned, {0.06, 0.04, 0.014}).z;
    const kvpk::UniqueEntityPtr<int> tilted = Plunge::SectionStockOutline(&job.stock, &TurnedMcs(), Metres(level), Metres(1e-5));
    ASSERT_TRUE(tilted);
    const PK_BOX_s box = BoxOf(tilted.get(), turned);
    EXPECT_NEAR(box.coord[2], level, 1e-7);
    EXPECT_NEAR(box.coord[5], level, 1e-7);
}

TEST(PlungeServices, NestedLoopsAreCollectedDepthFirstUntilOneIsRefused) {
    const PlateJob& job = Plate();
    const NoEntityLeftBehind check;
    // The plate cut at 10 mm: its outer edge and nine holes, one tree.
    LCSystem plane;
    plane.SetOrigin({0, 0, 0.01});
    const kvpk::UniqueEntityPtr<int> section(Algorithms::GetSectedBodiesOutline(
        {job.plate.GetBody(0)->GetBodyTag()}, {}, plane, 1e-6));
    ASSERT_TRUE(section);
    const Algorithms::PlanarWireNestedTree tree(section.get());
    ASSERT_TRUE(tree.IsValid());
    ASSERT_EQ(tree.GetRoot().children.size(), 9u);
    {
        Algorithms::OrientedNestedWireCollector collector({0, 0, -1});
        EXPECT_TRUE(Plunge::CollectNestedWires(tree, collector));
        const kvpk::UniqueEntityPtr<int> loops(collector.ReleaseWireBody(false, false));
        EXPECT_EQ(PiecesOf(loops.get()), 10u);
    }
    {
        // From one node only that node and what lies below it.
        Algorithms::OrientedNestedWireCollector collector({0, 0, 1});
        EXPECT_TRUE(Plunge::CollectNestedWires(tree.GetRoot().children[2], collector));
        const kvpk::UniqueEntityPtr<int> loops(collector.ReleaseWireBody(false, false));
        EXPECT_EQ(PiecesOf(loops.get()), 1u);
    }
    {
        // A node the collector cannot take ends the walk: its later siblings
        // are not visited.
        Algorithms::PlanarWireNestedTree::Node root = tree.GetRoot();
        root.children.insert(root.children.begin() + 1, Algorithms::PlanarWireNestedTree::Node{0, 0, 1, 0, {}});
        Algorithms::OrientedNestedWireCollector collector({0, 0, 1});
        EXPECT_FALSE(Plunge::CollectNestedWires(root, collector));
        const kvpk::UniqueEntityPtr<int> loops(collector.ReleaseWireBody(false, false));
        EXPECT_EQ(PiecesOf(loops.get()), 2u);  // the outer edge and the first hole
    }
}

// The loops of the plate's top face (face 2) by their edge count and the
// radius of their first edge when it is a circle.
int TopLoop(int edgeCount, double radius) {
    const PlateJob& job = Plate();
    const int top = job.Element(IdentifyType::Face, 2)->GetEntity();
    for (int i = 0; i < job.doc.CountElements(job.plate, IdentifyType::Loop); ++i) {
        const int loop = job.Element(IdentifyType::Loop, i)->GetEntity();
        PK_FACE_t face = 0;
        int count = 0;
        PK_EDGE_t* edges = nullptr;
        PK_LOOP_ask_face(loop, &face);
        PK_LOOP_ask_edges(loop, &count, &edges);
        const auto circle = count > 0 ? Algorithms::CircleGeometryHelper::GetEdgeCircleParams(edges[0]) : std::nullopt;
        PK_MEMORY_free(edges);
        if (face != top || count != edgeCount) continue;
        if (radius == 0 || (circle && std::abs(circle->radius - radius) < 1e-9)) return loop;
    }
    return 0;
}

TEST(PlungeServices, ARegionSweptFromALoopMeetsTheBodyOrNot) {
    const PlateJob& job = Plate();
    PKBodyInfo plate;
    plate.body = kvpk::SharedEntityPtr(job.plate.GetBody(0)->GetBodyTag(), kvpk::kEntityBorrowed);
    const int boss = TopLoop(1, 0.012), hole = TopLoop(1, 0.004), pocket = TopLoop(8, 0);
    ASSERT_NE(boss, 0);
    ASSERT_NE(hole, 0);
    ASSERT_NE(pocket, 0);
    const NoEntityLeftBehind check;
    const int entities = PK_SESSION_count_entities();
    struct Case {
        const char* what;
        int loop;
        double up, down;  // mm swept above and below the top face
        bool meets;
    } cases[] = {
        {"the boss's foot, upwards into the boss", boss, 3, 0, true},
        {"a through hole's rim, upwards into the air", hole, 3, 0, false},
        {"the pocket's rim, upwards", pocket, 3, 0, false},
        {"the pocket's rim, down past its floor", pocket, 0, 10, true},
        {"no loop: undecided, taken as material", 0, 3, 0, true},
    };
    for (const Case& c : cases) {
        const ConverterFunctions::ExtrudeData data{{0, 0, 1}, {c.up, L"mm"}, {c.down, L"mm"}, nullptr};
        EXPECT_EQ(Plunge::LoopBoundsMaterial(plate, c.loop, Matrix4d::IDENTITY, data), c.meets) << c.what;
        EXPECT_EQ(PK_SESSION_count_entities(), entities) << c.what;
    }
    // The loop placed 10 mm higher: the boss's foot then lies in the boss.
    const ConverterFunctions::ExtrudeData up{{0, 0, 1}, {3, L"mm"}, {0, L"mm"}, nullptr};
    EXPECT_FALSE(Plunge::LoopBoundsMaterial(plate, boss, Matrix4d::Translation({0, 0, 0.01}), up));
    // The plate moved by its placement (the hole away, the top 2 mm higher):
    // the hole's rim now sweeps into solid plate.
    PKBodyInfo moved = plate;
    moved.placement = Matrix4d::Translation({-0.02, 0, 0.002});
    EXPECT_TRUE(Plunge::LoopBoundsMaterial(moved, hole, Matrix4d::IDENTITY, up));
}

TEST(PlungeServices, TieEndsInMillimetresWithTheToolAlongZ) {
    Machining machining;
    ToolPathTaskContext context(machining);
    mwGeoLib link(1);
    EXPECT_TRUE(Plunge::PlungeTieConverter::SetLinkPositions(context, link, {0.01, -0.02, 0.0305}, {0.1, 0.2, -0.003}));
    const mwLink2ToolpathsParams& tie =
        link.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
    const auto near = [](const cadcam::mwTPoint3d<double>& p, double x, double y, double z) {
        return std::abs(p.x() - x) < 1e-9 && std::abs(p.y() - y) < 1e-9 && std::abs(p.z() - z) < 1e-9;
    };
    EXPECT_TRUE(near(tie.GetFirstToolpathEndPosition(), 10, -20, 30.5));
    EXPECT_TRUE(near(tie.GetSecondToolpathStartPosition(), 100, 200, -3));
    EXPECT_TRUE(near(tie.GetFirstToolpathEndOrientation(), 0, 0, 1));
    EXPECT_TRUE(near(tie.GetSecondToolpathStartOrientation(), 0, 0, 1));
}

TEST(PlungeServices, ADrillPlungesAsTheFlatMillOfItsSizes) {
    Tool drill;
    drill.SetLogic(std::make_shared<Tools2::DrillAxialToolLogic>());
    const auto d = Tools2::DrillAxialToolLogic::GetParameters(drill);
    d.Diameter.SetValueAs(8, KVUnits::Millimeter);
    d.CuttingLength.SetValueAs(30, KVUnits::Millimeter);
    d.WorkingLength.SetValueAs(45, KVUnits::Millimeter);
    d.PointAngle.SetValueAs(118, KVUnits::Degree);
    d.Neck.SetValue(true);
    d.NeckDiameter.SetValueAs(7, KVUnits::Millimeter);
    d.InternalCoolant.SetValue(3);
    d.NeckOffset.SetValueAs(32, KVUnits::Millimeter);
    d.NeckLength.SetValueAs(10, KVUnits::Millimeter);
    d.Teeth.SetValue(2);

    const std::unique_ptr<Tool> mill = Plunge::PlungeStrategyAux::ConvertDrillToMillingTool(&drill);
    ASSERT_TRUE(mill);
    ASSERT_TRUE(dynamic_cast<Tools2::CylinderMillLogic*>(mill->GetLogic()));
    const auto m = Tools2::CylinderMillLogic::GetParameters(*mill);
    EXPECT_DOUBLE_EQ(m.Diameter.GetValueAs(KVUnits::Millimeter), 8);
    EXPECT_DOUBLE_EQ(m.CuttingLength.GetValueAs(KVUnits::Millimeter), 30);
    EXPECT_DOUBLE_EQ(m.WorkingLength.GetValueAs(KVUnits::Millimeter), 45);
    EXPECT_TRUE(m.Neck.GetValue());
    EXPECT_DOUBLE_EQ(m.NeckDiameter.GetValueAs(KVUnits::Millimeter), 7);
    EXPECT_EQ(m.InternalCoolant.GetValue(), 1);  // any coolant channel is "on"
    EXPECT_DOUBLE_EQ(m.NeckOffset.GetValueAs(KVUnits::Millimeter), 32);
    EXPECT_DOUBLE_EQ(m.NeckLength.GetValueAs(KVUnits::Millimeter), 10);
    EXPECT_EQ(m.Teeth.GetValue(), 2);
    // The drill is left as it was.
    EXPECT_TRUE(dynamic_cast<Tools2::DrillAxialToolLogic*>(drill.GetLogic()));

    Tool endMill;
    endMill.SetLogic(std::make_shared<Tools2::CylinderMillLogic>());
    EXPECT_FALSE(Plunge::PlungeStrategyAux::ConvertDrillToMillingTool(&endMill));
    EXPECT_FALSE(Plunge::PlungeStrategyAux::ConvertDrillToMillingTool(nullptr));
}

TEST(PlungeServices, OnlyVoidsADrillSegmentReachesStayOpen) {
    namespace G = Kavri::Geometry;
    // A 60 x 30 mm plate with two 10 mm pockets through it, cut at 5 mm.
    const kvpk::UniqueEntityPtr<int> plate(G::Subtract(G::MakeBox({0, 0, 0}, 0.06, 0.03, 0.01),
                                                       {G::MakeBox({0.01, 0.01, 0}, 0.01, 0.01, 0.01),
                                                        G::MakeBox({0.04, 0.01, 0}, 0.01, 0.01, 0.01)}));
    LCSystem plane;
    plane.SetOrigin({0, 0, 0.005});
    const kvpk::UniqueEntityPtr<int> outline(
        Algorithms::GetSectedBodiesOutline(std::vector<int>{plate.get()}, {0}, plane, 1e-6));
    ASSERT_EQ(PiecesOf(outline.get()), 3u);
    const kvpk::UniqueEntityPtr<int> intoFirst(G::MakeSegmentWire({0.015, 0.015, 0.02}, {0.015, 0.015, -0.001}));
    const kvpk::UniqueEntityPtr<int> beside(G::MakeSegmentWire({0.03, 0.015, 0.02}, {0.03, 0.015, -0.001}));

    struct Case {
        std::vector<int> segments;
        size_t loops;
        double firstVoidX;  // a point in the first pocket: inside the material or not
    } cases[] = {{{}, 1, 0.015}, {{intoFirst.get()}, 2, 0.015}, {{beside.get()}, 1, 0.015}};
    for (const Case& c : cases) {
        const kvpk::UniqueEntityPtr<int> drilled = Plunge::ExcludeDrilledVoids(outline.get(), c.segments);
        ASSERT_TRUE(drilled);
        EXPECT_EQ(PiecesOf(drilled.get()), c.loops) << c.segments.size();
        // The outer boundary is the plate's all the same.
        const PK_BOX_s box = BoxOf(drilled.get());
        EXPECT_NEAR(box.coord[0], 0.0, 1e-7);
        EXPECT_NEAR(box.coord[3], 0.06, 1e-7);
    }
    // What cannot be taken apart gives nothing, and the caller keeps its outline.
    const kvpk::UniqueEntityPtr<int> open(G::MakePolylineWire({{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}}));
    EXPECT_FALSE(Plunge::ExcludeDrilledVoids(open.get(), {intoFirst.get()}));
    EXPECT_FALSE(Plunge::ExcludeDrilledVoids(0, {intoFirst.get()}));
}

TEST(PlungeServices, DrillCylindersAreCutFromTheStockAndAFailedCutKeepsIt) {
    namespace G = Kavri::Geometry;
    std::vector<kvpk::UniqueEntityPtr<int>> stock;
    stock.emplace_back(G::MakeBox({0, 0, 0}, 0.02, 0.02, 0.01));
    stock.emplace_back(G::MakeBox({0.1, 0, 0}, 0.02, 0.02, 0.01));
    std::vector<kvpk::UniqueEntityPtr<int>> cylinders;
    cylinders.emplace_back(G::MakeCylinder({0.01, 0.01, 0.012}, {0, 0, -1}, 0.002, 0.02));
    std::size_t uncut = 9;
    std::vector<kvpk::UniqueEntityPtr<int>> drilled = Plunge::SubtractBodies(stock, cylinders, uncut);
    EXPECT_EQ(uncut, 0u);
    ASSERT_EQ(drilled.size(), 2u);  // the first pierced, the second untouched
    EXPECT_TRUE(stock.empty());
    EXPECT_TRUE(cylinders.front()) << "the tools stay the caller's";

    // A tool the kernel cannot take (no such body) leaves every stock body whole, counted.
    std::vector<kvpk::UniqueEntityPtr<int>> gone;
    gone.emplace_back(987654);
    std::vector<kvpk::UniqueEntityPtr<int>> whole = Plunge::SubtractBodies(drilled, gone, uncut);
    gone.front().release();
    EXPECT_EQ(whole.size(), 2u);
    EXPECT_EQ(uncut, 2u);

    std::vector<kvpk::UniqueEntityPtr<int>> none;
    EXPECT_EQ(Plunge::SubtractBodies(whole, none, uncut).size(), 2u);
}

class MaterialSide : public ::testing::TestWithParam<holetest::NamedFrame> {};

// Picked faces decide the material side in the machining frame, whatever
// the frame's turn: a face encloses material when what lies above its bottom
// stays within it and no inner loop of it rises into material.
TEST_P(MaterialSide, AFaceEnclosesTheMaterialAboveIt) {
    namespace G = Kavri::Geometry;
    holetest::HoleJob job(GetParam().frame);
    // 40 x 40 x 10 mm with a 10 x 10 x 5 mm boss on top and a 10 x 10 mm
    // pocket 5 mm deep beside it.
    auto& block = job.AddSolid(G::Subtract(
        G::Unite(G::MakeBox({0, 0, 0}, 0.04, 0.04, 0.01), {G::MakeBox({0.005, 0.005, 0.01}, 0.01, 0.01, 0.005)}),
        {G::MakeBox({0.025, 0.025, 0.005}, 0.01, 0.01, 0.01)}));
    const auto info = [](SelectableObject* object) { return GenericObjectInfo(object); };
    struct Case {
        const char* face;
        double z;
        bool encloses;
    } cases[] = {
        {"bottom", 0.0, true},          // the whole block stands on it
        {"pocket floor", 0.005, false}, // the block around the pocket is wider
        {"top around the boss", 0.01, false},  // its inner loop rises into the boss
        {"boss top", 0.015, false},     // nothing above it
    };
    for (const Case& c : cases) {
        SelectableObject* face = job.PlaneAt(block, c.z);
        ASSERT_TRUE(face) << c.face;
        EXPECT_EQ(Plunge::EnclosesMaterial(info(face), job.Frame()), c.encloses) << c.face;
    }
    // A column's top has nothing above it; cut below the column instead (a
    // plane of the wrong frame) it would seem to hold the whole column.
    auto& column = job.AddSolid(G::MakeBox({0.06, 0, 0}, 0.01, 0.01, 0.01));
    EXPECT_FALSE(Plunge::EnclosesMaterial(info(job.PlaneAt(column, 0.01)), job.Frame()));
    // Nothing picked, or a point with no body under it: undecided, false.
    EXPECT_FALSE(Plunge::EnclosesMaterial(info(nullptr), job.Frame()));
    EXPECT_FALSE(Plunge::EnclosesMaterial(info(&job.AddPoint({0, 0, 0})), job.Frame()));
}

INSTANTIATE_TEST_SUITE_P(Frames, MaterialSide, ::testing::ValuesIn(holetest::Frames()),
                         [](const auto& p) { return p.param.name; });

}  // namespace

}  // namespace KAVRI_UNIT_ID
