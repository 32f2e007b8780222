// The milling auxiliary defaults over the six test strategies, on small
// scenes of real solids: model heights, approach and lead heights, the
// default values of points, positions, leads and movement levels, and the
// bounds a movement level is validated against.

#include "TestNames.h"
#include "MillingTestStrategies.h"
#include "MachiningScene.h"
#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

// Every member of every instance compiles.
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestConstantCuspStrategy>;
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestFaceStrategy>;
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestPlungeStrategy>;
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestRoughStrategy>;
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestThreeAxisProfileStrategy>;
template class Kavri::Cam::MW::Milling::MillingAuxDefaultGetter<Kavri::Cam::MW::Testing::TestTwoAxisProfileStrategy>;

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;
using KVM::SSE::Vector3d;

namespace {

const kvtypes::Unit* const mm = KVUnits::Millimeter.GetUnit();
DoubleValue Mm(double value) { return DoubleValue(value, mm); }
double InMm(const DoubleValue& value) { return value.GetValueAs(mm); }
double InMm(const Height& value) { return value ? InMm(*value) : std::nan(""); }
double InMm(const VariantValue& value) { return value.IsValid() ? InMm(value.AsDoubleValue()) : std::nan(""); }
// Expects the height in millimetres, or no height.
void ExpectMm(const Height& height, std::optional<double> expected) {
    ASSERT_EQ(height.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(InMm(*height), *expected, 1e-6);
    }
}

// A document with one machining and the model objects its geometry set selects.
class Scene : public MachiningScene {
protected:
    template <class S>
    auto Typed() {
        TypeFor<S>(machining);
        return S::GetParameters(machining);
    }
    MCS& SetMcs(const LCSystem& lcs) { return Select(CommonGeometries::McsKind(), "cam mcs", std::make_unique<MCS>(lcs)); }
    SafetyZone& SetSafetyZone(double zMm) {
        return Select(CommonGeometries::SafetyZoneKind(), "cam zone",
                      std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem({0, 0, zMm / 1000.0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    }
    ModelReference Ref(const SelectableObject* object) { return doc.ReferenceOf(object); }
    // A maximum level given as a number.
    template <class Root>
    static void SetMaxLevel(Root& root, double levelMm) {
        root.Geometry->MaxZ->Numeric.SetValue(Mm(levelMm));
        root.Geometry->MaxZ->TotalOffsetMode.SetValue(false);
    }
};

using RoughGetter = MillingAuxDefaultGetter<TestRoughStrategy>;
using FaceGetter = MillingAuxDefaultGetter<TestFaceStrategy>;
using ThreeAxisGetter = MillingAuxDefaultGetter<TestThreeAxisProfileStrategy>;
using PlungeGetter = MillingAuxDefaultGetter<TestPlungeStrategy>;
using TwoAxisGetter = MillingAuxDefaultGetter<TestTwoAxisProfileStrategy>;
using ConstantCuspGetter = MillingAuxDefaultGetter<TestConstantCuspStrategy>;

// ---- Base queries --------------------------------------------------------------

TEST_F(Scene, FaceAndThreeAxisProfileHaveNoExpansionOffsetOrLevelOfTheirOwn) {
    auto face = Typed<TestFaceStrategy>();
    face.Geometry->StockAllowedExpansion.SetValue(Mm(5));
    face.Geometry->GlobalOffset.SetValue(Mm(1));
    EXPECT_EQ(InMm(FaceGetter::GetStockExpansion(machining)), 0.0);
    EXPECT_EQ(InMm(FaceGetter::GetOffset(machining).first), 0.0);
    EXPECT_EQ(InMm(FaceGetter::GetOffset(machining).second), 0.0);
    EXPECT_EQ(FaceGetter::GetStrategies(machining), FaceGetter::Strategies::None);

    Typed<TestThreeAxisProfileStrategy>();
    EXPECT_EQ(InMm(ThreeAxisGetter::GetStockExpansion(machining)), 0.0);
    EXPECT_FALSE(ThreeAxisGetter::GetMaxLevelZ(machining));
}

TEST_F(Scene, OffsetsExpansionLevelAndSubStrategyFollowTheGroups) {
    auto rough = Typed<TestRoughStrategy>();
    auto& g = *rough.Geometry.Get();
    g.GlobalOffset.SetValue(Mm(0.5));
    g.AxialOffset.SetValue(Mm(2));
    g.RadialOffset.SetValue(Mm(3));
    g.StockAllowedExpansion.SetValue(Mm(4));
    for (auto [allowance, first, second] : {std::tuple{0, 0.5, 0.5}, std::tuple{1, 2.0, 3.0}, std::tuple{7, 2.0, 3.0}}) {
        g.PartAllowance.SetValue(allowance);
        EXPECT_DOUBLE_EQ(InMm(RoughGetter::GetOffset(machining).first), first) << allowance;
        EXPECT_DOUBLE_EQ(InMm(RoughGetter::GetOffset(machining).second), second) << allowance;
    }
    EXPECT_DOUBLE_EQ(InMm(RoughGetter::GetStockExpansion(machining)), 4.0);
    SetMaxLevel(rough, 12);
    g.MaxZ->TotalOffset.SetValue(Mm(17));
    EXPECT_DOUBLE_EQ(InMm(RoughGetter::GetMaxLevelZ(machining)), 12.0);
    g.MaxZ->TotalOffsetMode.SetValue(true);
    EXPECT_DOUBLE_EQ(InMm(RoughGetter::GetMaxLevelZ(machining)), 17.0);
    for (auto [value, expected] : {std::pair{0, RoughGetter::Strategies::Rough}, std::pair{2, RoughGetter::Strategies::Flatlands},
                                   std::pair{3, RoughGetter::Strategies::Complex}, std::pair{4, RoughGetter::Strategies::None}}) {
        rough.Strategy->Strategies.SetValue(value);
        EXPECT_EQ(RoughGetter::GetStrategies(machining), expected) << value;
    }

    auto plunge = Typed<TestPlungeStrategy>();
    plunge.Strategy->Strategy.SetValue(1);
    EXPECT_EQ(PlungeGetter::GetStrategies(machining), PlungeGetter::Strategies::ConstantZ);
    auto twoAxis = Typed<TestTwoAxisProfileStrategy>();
    twoAxis.Geometry->GoingBeyondStock.SetValue(Mm(6));
    EXPECT_DOUBLE_EQ(InMm(TwoAxisGetter::GetStockExpansion(machining)), 6.0);
    Typed<TestConstantCuspStrategy>();
    EXPECT_EQ(ConstantCuspGetter::GetStrategies(machining), ConstantCuspGetter::Strategies::None);
}

// ---- Model heights ------------------------------------------------------------------

TEST_F(Scene, ElementTopsCarryThePartsAxialAllowanceAndLeaveExcludedElementsOut) {
    auto rough = Typed<TestRoughStrategy>();
    auto& low = Block("low", {0, 0, 0}, {40, 40, 50});
    auto& high = Block("high", {60, 0, 0}, {80, 20, 70});
    Part& part = SetPart({&low, &high});
    part.GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData::AxialRadial(Mm(2), Mm(1)));
    part.GetAllowanceProp().SetLocalAllowanceData(1, PartAllowanceData::Common(Mm(3)));

    EXPECT_NEAR(InMm(RoughGetter::GetElementsMaxZ(machining, nullptr, false)), 70.0, 1e-6);
    const auto records = RoughGetter::GetPartElements(machining, true);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_DOUBLE_EQ(InMm(std::get<1>(records[0])), 2.0);
    EXPECT_DOUBLE_EQ(InMm(std::get<2>(records[0])), 1.0);
    EXPECT_DOUBLE_EQ(InMm(std::get<1>(records[1])), 3.0);  // a common allowance counts both ways
    EXPECT_DOUBLE_EQ(InMm(std::get<2>(records[1])), 3.0);

    // The higher element excluded: 50 mm, 52 mm with its axial allowance.
    rough.Geometry->ExcludedGeometries.SetValue(GetObjectIdString(GenericObjectInfo(&high)) + L";");
    EXPECT_EQ(RoughGetter::GetPartElements(machining, true).size(), 1u);
    EXPECT_EQ(RoughGetter::GetPartElements(machining, false).size(), 2u);
    EXPECT_NEAR(InMm(RoughGetter::GetElementsMaxZ(machining, nullptr, false)), 50.0, 1e-6);
    EXPECT_NEAR(InMm(RoughGetter::GetElementsMaxZ(machining, nullptr, true)), 52.0, 1e-6);

    // In a turned system the top is the highest corner there.
    const MCS& turned = SetMcs(TurnedMcs().GetLCSystem());
    double top = -1e9;
    for (double x : {0.0, 0.04})
        for (double y : {0.0, 0.04})
            for (double z : {0.0, 0.05}) top = std::max(top, InFrame(turned.GetLCSystem(), {x, y, z}).z);
    EXPECT_NEAR(InMm(RoughGetter::GetElementsMaxZ(machining, const_cast<MCS*>(&turned), false)), top * 1000.0, 1e-6);

    // Source geometry from the stock: the stock is the one element.
    rough.Geometry->SourceGeometry.SetValue(1);
    EXPECT_TRUE(RoughGetter::GetGeometryElements(machining, true).empty());
    SetStock(&Block("raw", {-5, -5, 0}, {90, 45, 80}));
    EXPECT_NEAR(InMm(RoughGetter::GetElementsMaxZ(machining, nullptr, false)), 80.0, 1e-6);
}

TEST_F(Scene, StockAndFixtureTopsFollowTheirSwitches) {
    auto rough = Typed<TestRoughStrategy>();
    EXPECT_FALSE(RoughGetter::GetStockMaxZ(machining, nullptr, true, false));
    SetStock(&Block("raw", {0, 0, 0}, {100, 100, 30}));
    SetFixture(&Block("vice", {-20, 0, -10}, {0, 100, 15}));
    rough.Geometry->StockAllowedExpansion.SetValue(Mm(2));
    rough.Geometry->SafeGap.SetValue(Mm(4));
    struct Case {
        bool useStock, useFixture, onlyIfUsed;
        std::optional<double> stock, fixture;  // with expansion and gap
    };
    const std::optional<double> none;
    for (const Case& c : {Case{true, true, true, 32, 19}, Case{false, false, true, none, none},
                          Case{false, false, false, 32, 19}}) {
        rough.Geometry->UseStock.SetValue(c.useStock);
        rough.Geometry->UseFixture.SetValue(c.useFixture);
        ExpectMm(RoughGetter::GetStockMaxZ(machining, nullptr, true, c.onlyIfUsed), c.stock);
        ExpectMm(RoughGetter::GetFixtureMaxZ(machining, nullptr, true, c.onlyIfUsed), c.fixture);
    }
    EXPECT_NEAR(InMm(RoughGetter::GetStockMaxZ(machining, nullptr, false, false)), 30.0, 1e-6);
    EXPECT_NEAR(InMm(RoughGetter::GetFixtureMaxZ(machining, nullptr, false, false)), 15.0, 1e-6);
    // Face and three-axis profile have no stock switch.
    auto face = Typed<TestFaceStrategy>();
    face.Geometry->UseStock.SetValue(true);
    EXPECT_FALSE(FaceGetter::GetStockMaxZ(machining, nullptr, true, true));
    EXPECT_NEAR(InMm(FaceGetter::GetStockMaxZ(machining, nullptr, true, false)), 30.0, 1e-6);
}

TEST_F(Scene, BoundingElementsThatMeasureNothingAreLeftOut) {
    auto rough = Typed<TestRoughStrategy>();
    auto& elements = rough.Geometry->BoundingElements;
    EXPECT_FALSE(RoughGetter::GetBoundingMaxZ(machining, nullptr, true));
    auto& block = Block("bound", {0, 0, 0}, {10, 10, 30});
    const auto add = [&](const ModelReference& reference, int allowanceType, double common, double axial) {
        elements.AddNew();
        auto item = elements.GetAt(elements.GetCount() - 1);
        item->Element.SetValue(reference);
        item->AllowanceType.SetValue(allowanceType);
        item->Common.SetValue(Mm(common));
        item->Axial.SetValue(Mm(axial));
    };
    add(Ref(&block), 1, 9, 2);
    EXPECT_NEAR(InMm(RoughGetter::GetBoundingMaxZ(machining, nullptr, true)), 32.0, 1e-6);
    EXPECT_NEAR(InMm(RoughGetter::GetBoundingMaxZ(machining, nullptr, false)), 30.0, 1e-6);
    // A negative allowance lowers nothing; a reference to nothing invents no
    // height and brings no allowance.
    add(Ref(&block), 0, -4, 0);
    add(ModelReference{UidOfDocumentId("gone")}, 0, 7, 0);
    add(ModelReference{}, 0, 7, 0);
    EXPECT_NEAR(InMm(RoughGetter::GetBoundingMaxZ(machining, nullptr, true)), 32.0, 1e-6);
    // Only dangling references: no height at all, where 0 m plus 7 mm would be invented.
    elements.RemoveAt(0);
    elements.RemoveAt(0);
    EXPECT_FALSE(RoughGetter::GetBoundingMaxZ(machining, nullptr, true));
    // Other strategies have no bounding elements.
    Typed<TestPlungeStrategy>();
    EXPECT_FALSE(PlungeGetter::GetBoundingMaxZ(machining, nullptr, true));
}

TEST_F(Scene, SourceGeometryTopByKindOfSource) {
    auto rough = Typed<TestRoughStrategy>();
    auto& base = Block("base", {0, 0, 0}, {50, 50, 20});
    auto& boss = Block("boss", {10, 10, 20}, {20, 20, 40});
    Part& part = SetPart({&base, &boss});
    part.GetAllowanceProp().SetLocalAllowanceData(1, PartAllowanceData::AxialRadial(Mm(1.5), Mm(0)));
    auto& g = *rough.Geometry.Get();
    g.PartAllowance.SetBaseValue(IntValue(0, true));
    g.GlobalOffset.SetValue(Mm(3));
    // Part: the allowance the part defines while inherited, else the offset.
    EXPECT_NEAR(InMm(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, false)), 41.5, 1e-6);
    g.PartAllowance.SetValue(0);
    EXPECT_NEAR(InMm(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, false)), 43.0, 1e-6);
    // User-defined: the elements' top plus the offset; a picked face raises it
    // to the top of the body it lies on; with both checks on, the part's top.
    g.SourceGeometry.SetValue(2);
    EXPECT_FALSE(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, true));
    g.GougeCheck.SetValue(true);
    g.CollisionControl.SetValue(true);
    EXPECT_NEAR(InMm(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, true)), 40.0, 1e-6);
    g.CollisionControl.SetValue(false);
    AddSelScnObj* bottom = doc.GetElement(boss, IdentifyType::Face, 0);
    ASSERT_NE(bottom, nullptr);
    g.Elements.Add(ModelRefValue(Ref(bottom)));
    const double faceTop = InMm(RoughGetter::GetElementsMaxZ(machining, nullptr, false));
    EXPECT_NEAR(InMm(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, false)), faceTop + 3.0, 1e-6);
    EXPECT_NEAR(InMm(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, true)), std::max(faceTop + 3.0, 40.0), 1e-6);
    g.SourceGeometry.SetValue(1);
    EXPECT_FALSE(RoughGetter::GetSourceGeometryMaxZ(machining, nullptr, true));
}

// ---- Approach, retract and lead heights ---------------------------------------------

TEST_F(Scene, ApproachAndRetractMinimaByKind) {
    using enum Enums::EntryExitType;
    auto rough = Typed<TestRoughStrategy>();
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 25})});
    SetStock(&Block("raw", {-5, -5, 0}, {55, 55, 30}));
    SetTool(10);
    rough.Geometry->UseStock.SetValue(true);
    SetMaxLevel(rough, 12);
    rough.Strategy->DepthStep.SetValue(Mm(3));
    auto& level = *rough.AuxiliaryTransformation->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(10));
    level.RapidMovementGap.SetValue(Mm(20));
    level.Z.SetValue(Mm(77));
    level.WorkingMovementGap.SetValue(0);  // previous layer

    // Stock top 30 mm, elements top 25 mm, level top 12 mm, tool radius 5 mm.
    struct Case {
        Enums::EntryExitType kind;
        std::optional<double> offered, valid;
    };
    const std::optional<double> none;
    const Case cases[] = {{Auto, 45, 12}, {WorkPlane, 15, 12}, {StartEndPoint, 32, 32}, {ClearanceArea, 77, 77},
                          {ClearancePlane, none, none}, {NextLayer, none, none}, {None, none, none}, {AsEntry, none, none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ExpectMm(RoughGetter::GetApproachRetractMinZ(machining, c.kind), c.offered);
        ExpectMm(RoughGetter::GetApproachRetractValidMinZ(machining, c.kind), c.valid);
    }
    level.WorkingMovementGap.SetValue(1);
    ExpectMm(RoughGetter::GetApproachRetractMinZ(machining, WorkPlane), 12);
    level.WorkingMovementGap.SetValue(5);
    ExpectMm(RoughGetter::GetApproachRetractMinZ(machining, WorkPlane), none);

    // Flatlands: the offered heights look at the elements, the valid ones still at the stock.
    rough.Strategy->Strategies.SetValue(2);
    ExpectMm(RoughGetter::GetApproachRetractMinZ(machining, Auto), 40);
    ExpectMm(RoughGetter::GetApproachRetractMinZ(machining, WorkPlane), 12);
    rough.Geometry->UseStock.SetValue(false);
    ExpectMm(RoughGetter::GetApproachRetractValidMinZ(machining, StartEndPoint), 12);

    // Nothing in the model and no tool: the safety gap alone; the valid minimum is absent.
    auto face = Typed<TestFaceStrategy>();
    machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr);
    machining.GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    face.AuxiliaryTransformation->MovementLevel->SafetyMovementGap.SetValue(Mm(10));
    ExpectMm(FaceGetter::GetApproachRetractMinZ(machining, Auto), 10);
    Typed<TestThreeAxisProfileStrategy>();
    ExpectMm(ThreeAxisGetter::GetApproachRetractValidMinZ(machining, Auto), none);
}

TEST_F(Scene, LeadInOutMinimumIsTheLowerOfStockOrElementsAndTheLevel) {
    auto rough = Typed<TestRoughStrategy>();
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 70})});
    rough.Geometry->UseStock.SetValue(true);
    rough.Geometry->StockAllowedExpansion.SetValue(Mm(2));
    rough.Geometry->PartAllowance.SetValue(1);
    rough.Geometry->AxialOffset.SetValue(Mm(1));
    SetMaxLevel(rough, 40);
    // No stock: the level, although the elements reach higher.
    ExpectMm(RoughGetter::GetLeadInOutMinZ(machining), 41);
    SetStock(&Block("raw", {-5, -5, 0}, {55, 55, 50}));
    ExpectMm(RoughGetter::GetLeadInOutMinZ(machining), 41);
    SetMaxLevel(rough, 60);
    ExpectMm(RoughGetter::GetLeadInOutMinZ(machining), 52);
    // Without the stock switch the elements count.
    rough.Geometry->UseStock.SetValue(false);
    ExpectMm(RoughGetter::GetLeadInOutMinZ(machining), 61);
    SetMaxLevel(rough, 75);
    ExpectMm(RoughGetter::GetLeadInOutMinZ(machining), 70);
    Typed<TestThreeAxisProfileStrategy>();
    machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr);
    ExpectMm(ThreeAxisGetter::GetLeadInOutMinZ(machining), std::nullopt);
}

// ---- Default values --------------------------------------------------------------------

// The picked vertex of the body at the global point (metres), or null.
AddSelScnObj* VertexAt(CKvw32Doc& doc, CKVBodyRepresentation& body, const Vector3d& point) {
    for (int i = 0; i < doc.CountElements(body, IdentifyType::Vertex); ++i) {
        AddSelScnObj* vertex = doc.GetElement(body, IdentifyType::Vertex, i);
        Vector3d p;
        if (ConverterFunctions::GetVertexPoint(vertex, p) && (p - point).Length() < 1e-9) return vertex;
    }
    return nullptr;
}
double InM(const VariantValue& value) {
    return value.IsValid() ? value.AsDoubleValue().GetValueAs(KVUnits::Meter.GetUnit()) : std::nan("");
}

TEST_F(Scene, StartAndEndPointsTakeTheSelectedPointInTheMcs) {
    auto face = Typed<TestFaceStrategy>();
    auto& points = *face.AuxiliaryTransformation->EntryAndExit->StartEndPoint.Get();
    auto& body = Block("corner", {10, 20, 30}, {20, 30, 40});
    AddSelScnObj* vertex = VertexAt(doc, body, {0.01, 0.02, 0.03});
    ASSERT_NE(vertex, nullptr);
    SetMcs(LCSystem({0.005, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    FaceGetter getter(machining);

    points.StartElement.SetValue(Ref(vertex));
    EXPECT_FALSE(getter(points.StartX).IsValid());  // the start point is off
    points.StartUse.SetValue(true);
    EXPECT_NEAR(InM(getter(points.StartX)), 0.005, 1e-12);
    EXPECT_NEAR(InM(getter(points.StartY)), 0.02, 1e-12);
    EXPECT_NEAR(InM(getter(points.StartZ)), 0.03, 1e-12);

    // The end as the start, without a point of its own: the start's current values.
    points.EndUse.SetValue(true);
    points.AsStart.SetValue(true);
    points.StartElement.SetValue(ModelReference{});
    points.StartX.SetValue(Mm(7));
    EXPECT_DOUBLE_EQ(InMm(getter(points.EndX)), 7.0);
    EXPECT_DOUBLE_EQ(InMm(getter(points.StartX)), 7.0);  // no element, not from source: its own value

    // A movement zone without a begin point gives nothing; the element is not consulted.
    Select(CommonGeometries::MovementZoneKind(), "moves", std::make_unique<MovementZone>());
    points.StartMovementZoneUse.SetValue(true);
    points.StartElement.SetValue(Ref(vertex));
    EXPECT_FALSE(getter(points.StartY).IsValid());

    // In a turned system.
    points.StartMovementZoneUse.SetValue(false);
    const MCS& turned = SetMcs(TurnedMcs().GetLCSystem());
    (void)turned;
    EXPECT_NEAR(InM(getter(points.StartZ)), InFrame(TurnedMcs().GetLCSystem(), {0.01, 0.02, 0.03}).z, 1e-12);
}

TEST_F(Scene, ApproachPositionsComeFromTheirElementOrTheModel) {
    using enum Enums::EntryExitType;
    auto rough = Typed<TestRoughStrategy>();
    auto& approach = *rough.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    auto& level = *rough.AuxiliaryTransformation->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(5));
    level.RapidMovementGap.SetValue(Mm(25));
    level.Z.SetValue(Mm(90));
    RoughGetter getter(machining);

    // Off: no X; Z is the minimum of the first entry.
    approach.FirstEntry.SetValue(static_cast<int>(ClearanceArea));
    EXPECT_FALSE(getter(approach.StartPosX).IsValid());
    EXPECT_DOUBLE_EQ(InMm(getter(approach.StartPosZ)), 90.0);
    approach.FirstEntry.SetValue(static_cast<int>(ClearancePlane));
    EXPECT_FALSE(getter(approach.StartPosZ).IsValid());

    // On, no element, Z not inherited: the rapid gap without part and stock ...
    approach.StartPosUse.SetValue(true);
    approach.InheritedStartPosZ.SetValue(false);
    EXPECT_DOUBLE_EQ(InMm(getter(approach.StartPosZ)), 25.0);
    // ... else the higher of stock and elements plus the safety gap.
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 60})});
    SetStock(&Block("raw", {-5, -5, 0}, {55, 55, 50}));
    EXPECT_NEAR(InMm(getter(approach.StartPosZ)), 65.0, 1e-6);

    // A point element gives the coordinates; the end position follows the start while "as entry".
    Point2Dto3D& point = AddObject(doc, "point", std::make_unique<Point2Dto3D>(Vector3d{0.011, 0.012, 0.013}));
    approach.StartPosElement.SetValue(Ref(&point));
    EXPECT_NEAR(InM(getter(approach.StartPosX)), 0.011, 1e-12);
    EXPECT_NEAR(InM(getter(approach.StartPosZ)), 0.013, 1e-12);
    EXPECT_NEAR(InM(getter(approach.EndPosY)), 0.012, 1e-12);
    approach.LastExit.SetValue(static_cast<int>(StartEndPoint));
    EXPECT_FALSE(getter(approach.EndPosY).IsValid());  // the end position is off

    // Parameters no rule names have no default here.
    EXPECT_FALSE(getter(rough.AuxiliaryTransformation->EntryAndExit->StartFromHomePosition).IsValid());
}

TEST_F(Scene, TransitionDistancesAndLeadsFollowTheirSources) {
    auto plunge = Typed<TestPlungeStrategy>();
    auto& transition = *plunge.AuxiliaryTransformation->Transition.Get();
    auto& leads = *plunge.AuxiliaryTransformation->ExtLeadInOut.Get();
    SetTool(10);
    PlungeGetter getter(machining);

    EXPECT_DOUBLE_EQ(InMm(getter(transition.AreaLargeMinDistanceValue)), 10.0);
    EXPECT_DOUBLE_EQ(InMm(getter(transition.OutGroupExtMinDistanceValue)), 10.0);
    transition.AreaLargeMinDistanceValue.SetValue(Mm(3));
    EXPECT_DOUBLE_EQ(InMm(getter(transition.AreaLargeMinDistanceValue)), 3.0);

    leads.LeadInHeight.SetValue(Mm(7));
    leads.LeadOutFeed.SetValue(Mm(4));
    EXPECT_DOUBLE_EQ(InMm(getter(leads.LeadOutHeight)), 7.0);
    EXPECT_DOUBLE_EQ(InMm(getter(leads.LeadOutFeed)), 4.0);
    DoubleValue fromSource = Mm(0);
    fromSource.SetFromSource(true);
    leads.SmallAreaLeadOut->Height.SetValue(fromSource);
    EXPECT_DOUBLE_EQ(InMm(getter(leads.SmallAreaLeadOut->Height)), 4.0);  // the lead-out feed, not its height
    leads.LeadInFeed.SetValue(Mm(6));
    EXPECT_DOUBLE_EQ(InMm(getter(leads.BetweenLayersLeadIn->HelixHeight)), 6.0);

    // The first lead-in's Z inherits the lead minimum; other groups keep their own.
    leads.FirstLeadIn->Z.SetValue(Mm(2));
    leads.WithinGroupLeadIn->Z.SetValue(Mm(3));
    SetMaxLevel(plunge, 33);
    EXPECT_DOUBLE_EQ(InMm(getter(leads.FirstLeadIn->Z)), 33.0);
    EXPECT_DOUBLE_EQ(InMm(getter(leads.WithinGroupLeadIn->Z)), 3.0);
    leads.FirstLeadInInheritedZ.SetValue(false);
    EXPECT_DOUBLE_EQ(InMm(getter(leads.FirstLeadIn->Z)), 2.0);

    // A lead point from a picked point; an edge whose geometry cannot be read
    // gives no point, so the group keeps its own value.
    Point2Dto3D& point = AddObject(doc, "point", std::make_unique<Point2Dto3D>(Vector3d{0.021, 0, 0}));
    leads.LargeAreaLeadOut->Element.SetValue(Ref(&point));
    EXPECT_NEAR(InM(getter(leads.LargeAreaLeadOut->X)), 0.021, 1e-12);
    auto& body = Block("body", {0, 0, 0}, {10, 10, 10});
    GeometricBody& solid = *body.GetSolids().front();
    AddSelScnObj* face = doc.GetElement(body, IdentifyType::Face, 0);
    auto& broken = AddObject(doc, "broken edge",
                             std::make_unique<AddSelScnObj>(body, solid, IdentifyType::Edge, 0, face->GetEntity()));
    leads.LargeAreaLeadOut->Element.SetValue(ModelReference{broken.GetUID()});
    leads.LargeAreaLeadOut->X.SetValue(Mm(9));
    EXPECT_DOUBLE_EQ(InMm(getter(leads.LargeAreaLeadOut->X)), 9.0);
}

// ---- Movement level ---------------------------------------------------------------------

TEST_F(Scene, MovementLevelHeightFromZoneElementOrModel) {
    auto rough = Typed<TestRoughStrategy>();
    auto& level = *rough.AuxiliaryTransformation->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(5));
    level.SafetyZoneGap.SetValue(Mm(2));
    RoughGetter getter(machining);

    // Inherited with nothing in the model: 0 mm, without the gaps.
    EXPECT_DOUBLE_EQ(InMm(getter(level.Z)), 0.0);

    // Source geometry 40 mm, stock 42.3 mm with its expansion, fixture 10 mm: 43 + 5 + 2.
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 40})});
    SetStock(&Block("raw", {-5, -5, 0}, {55, 55, 40.3}));
    SetFixture(&Block("vice", {-30, 0, 0}, {-10, 50, 10}));
    rough.Geometry->UseStock.SetValue(true);
    rough.Geometry->UseFixture.SetValue(true);
    rough.Geometry->StockAllowedExpansion.SetValue(Mm(2));
    EXPECT_NEAR(InMm(getter(level.Z)), 50.0, 1e-9);

    // Not inherited, no zone: the ceiling of the model's top (stock 40.3 mm).
    level.InheritedZ.SetValue(false);
    EXPECT_NEAR(InMm(getter(level.Z)), 41.0, 1e-9);

    // An element: a horizontal face's lower Z.
    auto& table = Block("table", {100, 0, 25}, {120, 20, 26});
    level.Element.SetValue(Ref(doc.GetElement(table, IdentifyType::Face, 0)));
    const double faceLow = InMm(Millimetres(ConverterFunctions::GetNABox(doc.GetElement(table, IdentifyType::Face, 0),
                                                                       LCSystem::GLOBAL).coord[2] * 1000.0));
    EXPECT_NEAR(InMm(getter(level.Z)), faceLow, 1e-9);

    // The machining's safety zone, in use: its floor, whatever else is set.
    SetSafetyZone(12.5);
    level.SafetyZoneUse.SetValue(true);
    EXPECT_NEAR(InMm(getter(level.Z)), 12.5, 1e-9);
}

TEST_F(Scene, InheritedLevelOverThePartTopPerStrategy) {
    // A part of two blocks, tops 30.2 and 20 mm.
    SetPart({&Block("high", {0, 0, 0}, {10, 10, 30.2}), &Block("low", {20, 0, 0}, {30, 10, 20})});
    struct Case {
        const char* what;
        std::function<VariantValue()> z;
        double expected;
    };
    const auto zOf = [](auto root, auto getter, double gap) {
        using Traits = typename decltype(getter)::Traits;
        auto& level = *Traits::AuxiliaryTransformation(root)->MovementLevel.Get();
        level.SafetyMovementGap.SetValue(Mm(gap));
        level.SafetyZoneGap.SetValue(Mm(0));
        return getter(level.Z);
    };
    const Case cases[] = {
        {"plunge from the part", [&] {
             auto p = Typed<TestPlungeStrategy>();
             p.Geometry->PartAllowance.SetValue(0);
             return zOf(p, PlungeGetter(machining), 1);
         }, 32},
        {"plunge with an inherited global allowance: the level", [&] {
             auto p = Typed<TestPlungeStrategy>();
             SetMaxLevel(p, 7.5);
             return zOf(p, PlungeGetter(machining), 1);
         }, 9},
        {"two-axis profile from the part", [&] {
             auto t = Typed<TestTwoAxisProfileStrategy>();
             t.Geometry->PartAllowance.SetValue(1);
             return zOf(t, TwoAxisGetter(machining), 1);
         }, 32},
        {"three-axis profile from the part", [&] { return zOf(Typed<TestThreeAxisProfileStrategy>(), ThreeAxisGetter(machining), 1); }, 32},
        {"face from the part", [&] { return zOf(Typed<TestFaceStrategy>(), FaceGetter(machining), 1); }, 32},
        {"plunge over the stock: the level instead", [&] {
             auto p = Typed<TestPlungeStrategy>();
             p.Geometry->PartAllowance.SetValue(0);
             p.Geometry->UseStock.SetValue(true);
             SetMaxLevel(p, 7.5);
             return zOf(p, PlungeGetter(machining), 1);
         }, 9},
        {"constant cusp over UV curves, one layer, no source top: the gaps", [&] {
             auto c = Typed<TestConstantCuspStrategy>();
             c.Geometry->MachiningGeometry.SetValue(1);
             c.Geometry->SourceGeometry.SetValue(2);
             c.Strategy->Layers->LayersNumber.SetValue(1);
             return zOf(c, ConstantCuspGetter(machining), 3);
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(InMm(c.z()), c.expected, 1e-9);
    }
    // Not inherited, no safety zone: the ceiling of the 30.2 mm top.
    auto plunge = Typed<TestPlungeStrategy>();
    plunge.AuxiliaryTransformation->MovementLevel->InheritedZ.SetValue(false);
    EXPECT_DOUBLE_EQ(InMm(PlungeGetter(machining)(plunge.AuxiliaryTransformation->MovementLevel->Z)), 31.0);

    // The face from a part without elements: no height, 0 mm.
    auto face = Typed<TestFaceStrategy>();
    SetPart({});
    face.AuxiliaryTransformation->MovementLevel->SafetyMovementGap.SetValue(Mm(5));
    EXPECT_DOUBLE_EQ(InMm(FaceGetter(machining)(face.AuxiliaryTransformation->MovementLevel->Z)), 0.0);
}

TEST_F(Scene, SafetyZoneDisplayFromTheZoneOrTheModel) {
    auto face = Typed<TestFaceStrategy>();
    auto& level = *face.AuxiliaryTransformation->MovementLevel.Get();
    FaceGetter getter(machining);
    level.SafetyZoneUse.SetValue(true);

    // Without a zone: the descriptor defaults, symbol Square, 50 mm without part and fixture.
    EXPECT_DOUBLE_EQ(getter(level.SafetyZoneSize).AsDoubleValue().GetValue(), 10.0);
    EXPECT_EQ(getter(level.SafetyZoneColor).AsIntValue().GetValue(), 0x40FFFF);
    EXPECT_EQ(getter(level.SafetyZoneSymbol).AsIntValue().GetValue(), 1);
    EXPECT_DOUBLE_EQ(getter(level.SafetyZoneTransparent).AsDoubleValue().GetValue(), 0.9);
    EXPECT_DOUBLE_EQ(InMm(getter(level.SafetyZoneLength)), 50.0);
    // Part 100 mm and fixture 150 mm along X: 1.2 times the larger.
    SetPart({&Block("part", {0, 0, 0}, {100, 40, 10})});
    SetFixture(&Block("vice", {-20, -50, 0}, {130, -40, 10}));
    EXPECT_NEAR(InMm(getter(level.SafetyZoneLength)), 180.0, 1e-9);
    EXPECT_NEAR(InMm(getter(level.SafetyZoneWidth)), 48.0, 1e-9);

    // With a zone: its own properties.
    SafetyZone& zone = SetSafetyZone(0);
    zone.GetBaseProp().SetColor(0xFF112233u);
    zone.GetPointProp().SetVisualSize({4, L"mm"});
    zone.GetPlaneProp().SetSize({200, L"mm"}, {80, L"mm"});
    zone.GetPlaneProp().SetTransparency(0.25);
    // The zone's 0xRRGGBB as the colour select reads it: red + green x 256 + blue x 65536.
    EXPECT_EQ(getter(level.SafetyZoneColor).AsIntValue().GetValue(), 0x332211);
    EXPECT_DOUBLE_EQ(getter(level.SafetyZoneSize).AsDoubleValue().GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(InMm(getter(level.SafetyZoneLength)), 200.0);
    EXPECT_DOUBLE_EQ(InMm(getter(level.SafetyZoneWidth)), 80.0);
    EXPECT_DOUBLE_EQ(getter(level.SafetyZoneTransparent).AsDoubleValue().GetValue(), 0.25);
    for (auto [style, symbol] : {std::pair{0, 1}, std::pair{9, 1}, std::pair{3, 2}, std::pair{1, 0}, std::pair{8, 7}}) {
        zone.GetPointProp().SetDrawStyle(style);
        EXPECT_EQ(getter(level.SafetyZoneSymbol).AsIntValue().GetValue(), symbol) << style;
    }
}

// ---- Movement-level bounds ----------------------------------------------------------------

TEST(MovementLevelBound, GapPlusTheCeilingInWholeMillimetres) {
    const DoubleValue gap = Mm(10);
    for (auto [height, bound] : {std::pair{Mm(25), 35.0}, std::pair{Mm(25.2), 36.0},
                                 std::pair{DoubleValue(0.0251, KVUnits::Meter.GetUnit()), 36.0}, std::pair{Mm(-3.5), 7.0},
                                 std::pair{Mm(12.0), 22.0}, std::pair{Mm(12.0001), 23.0}})
        EXPECT_NEAR(InMm(LevelBound(gap, height)), bound, 1e-9) << InMm(height);
}

TEST_F(Scene, MovementLevelBoundsOfTheRoughStrategy) {
    using Op = RoughGetter::ValidOperator;
    auto rough = Typed<TestRoughStrategy>();
    auto& g = *rough.Geometry.Get();
    auto& level = *rough.AuxiliaryTransformation->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(10));
    g.PartAllowance.SetValue(0);  // typed, not from source
    // Elements 25 mm, bounding element 30 mm, stock 40 mm, fixture 20 mm.
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 25})});
    g.BoundingElements.AddNew();
    g.BoundingElements.GetAt(0)->Element.SetValue(Ref(&Block("bound", {0, 0, 0}, {5, 5, 30})));
    SetStock(&Block("raw", {-5, -5, 0}, {55, 55, 40}));
    SetFixture(&Block("vice", {-30, 0, 0}, {-10, 50, 20}));
    g.UseFixture.SetValue(true);

    struct Case {
        const char* what;
        bool useStock, inheritedZ, fromSource;
        std::vector<std::pair<double, Op>> expected;
    };
    const Case cases[] = {
        // Listed once, where the same bound used to be listed twice.
        {"bounding, stock and fixture", true, true, false, {{50, Op::Greater}}},
        {"bounding, stock and fixture, allowance from source", true, true, true, {{50, Op::Greater}}},
        // The inherited level lies a gap above bounding elements and fixture: above the bound, not on it.
        {"bounding and fixture", false, true, false, {{40, Op::Greater}}},
        {"bounding and fixture, allowance from source", false, true, true, {{40, Op::Greater}}},
        {"bounding and fixture, level typed", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.UseStock.SetValue(c.useStock);
        level.InheritedZ.SetValue(c.inheritedZ);
        g.PartAllowance.SetBaseValue(IntValue(0, c.fromSource));
        const auto bounds = RoughGetter::GetValidateMovementLevelZ(machining);
        ASSERT_EQ(bounds.size(), c.expected.size());
        for (size_t i = 0; i < bounds.size(); ++i) {
            EXPECT_NEAR(InMm(bounds[i].first), c.expected[i].first, 1e-9);
            EXPECT_EQ(bounds[i].second, c.expected[i].second);
        }
    }

    // Bounding only: at least the bound while inherited, nothing otherwise.
    g.UseStock.SetValue(false);
    g.UseFixture.SetValue(false);
    level.InheritedZ.SetValue(true);
    auto bounds = RoughGetter::GetValidateMovementLevelZ(machining);
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_NEAR(InMm(bounds[0].first), 40.0, 1e-9);
    EXPECT_EQ(bounds[0].second, Op::GreaterOrEqual);
    level.InheritedZ.SetValue(false);
    EXPECT_TRUE(RoughGetter::GetValidateMovementLevelZ(machining).empty());

    // User-defined source with both checks off: the highest of elements, bounding, fixture and stock.
    g.SourceGeometry.SetValue(2);
    g.UseStock.SetValue(true);
    bounds = RoughGetter::GetValidateMovementLevelZ(machining);
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_NEAR(InMm(bounds[0].first), 50.0, 1e-9);
    // With a check on and no selected geometry: nothing.
    g.GougeCheck.SetValue(true);
    EXPECT_TRUE(RoughGetter::GetValidateMovementLevelZ(machining).empty());
    g.SourceGeometry.SetValue(1);
    EXPECT_TRUE(RoughGetter::GetValidateMovementLevelZ(machining).empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
