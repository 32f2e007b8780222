#include "kavri/host/GeometricBody.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/TurningTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Tools2;

namespace {

// What a member holds: a length, an angle, a plain number, an integer, a truth value.
char KindOf(const ParameterDescriptor& d) {
    const BaseValue* v = d.GetDefaultValue();
    switch (v->GetKind()) {
        case ValueKind::Int: return 'I';
        case ValueKind::Bool: return 'B';
        case ValueKind::ModelRef: return 'R';
        case ValueKind::Double:
            if (!v->AsDouble()->HasUnit()) return 'N';
            return v->AsDouble()->GetUnitType() == kvtypes::UnitType::Length ? 'L' : 'A';
        default: return '?';
    }
}

std::unique_ptr<Tool> MakeTool(std::shared_ptr<IToolLogic> logic) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::move(logic));
    return tool;
}

}  // namespace

// The members the converters read, by position: the kind each must have.
// Members only exchanged with other systems may follow them.
TEST(ToolLogics, MembersSitWherePartsReadThem) {
    const struct {
        std::shared_ptr<const ParametersType> type;
        std::string kinds;  // one letter per position
    } cases[] = {
        {CylinderMillParametersAccessor::GetType(), "LLLBLILLI"},
        {BullnoseMillParametersAccessor::GetType(), "LLLLBLILLI"},
        {ChamferMillParametersAccessor::GetType(), "LLLLALBLILLI"},
        {SlotMillParametersAccessor::GetType(), "LLLLILLAALLI"},
        {LolipopMillParametersAccessor::GetType(), "LLLLI"},
        {ConvexTipMillParametersAccessor::GetType(), "LLLLLLI"},
        {SphereMillParametersAccessor::GetType(), "LLLBLILLI"},
        {DoveMillParametersAccessor::GetType(), "LLLALLI"},
        {ThreadMillParametersAccessor::GetType(), "LLLILLABILLNNILNILI"},
        {ShapedMillParametersAccessor::GetType(), "RLLI"},
        {CenteringAxialToolParametersAccessor::GetType(), "LLLALLA"},
        {CountersinkAxialToolParametersAccessor::GetType(), "LLLAL"},
        {CounterboreAxialToolParametersAccessor::GetType(), "LLLLLL"},
        {DrillAxialToolParametersAccessor::GetType(), "LLLABLILLI"},
        {ReamerAxialToolParametersAccessor::GetType(), "LLLLAI"},
        {TapAxialToolParametersAccessor::GetType(), "LLLLLLLILIANNL"},
    };
    for (const auto& c : cases) {
        std::string kinds;
        for (const auto& d : c.type->GetDescriptors()) kinds += KindOf(*d);
        EXPECT_EQ(kinds.substr(0, c.kinds.size()), c.kinds) << c.type->GetName().ToUtf8();
    }
}

namespace {
// Binds the given member names, in order, against the cylinder mill's type.
struct BindingProbe : ToolParametersAccessorBase {
    BindingProbe(Parameters* parameters, const std::vector<const wchar_t*>& names)
        : ToolParametersAccessorBase(parameters, CylinderMillParametersAccessor::GetType()) {
        for (const wchar_t* name : names) Bind(name);
        Finish();
    }
};
}  // namespace

// Accessor members bind by position and must carry their parameter's name:
// an accessor out of step with its type fails when it is built, never reads
// another parameter.
TEST(ToolLogics, AccessorMembersMustMatchTheirTypeByName) {
    const std::vector<const wchar_t*> all{L"Diameter",     L"CuttingLength",   L"WorkingLength",
                                          L"Neck",         L"NeckDiameter",    L"InternalCoolant",
                                          L"NeckOffset",   L"NeckLength",      L"Teeth"};
    Parameters set(CylinderMillParametersAccessor::GetType());
    EXPECT_NO_THROW(BindingProbe(&set, all));

    const struct {
        const char* name;
        std::vector<const wchar_t*> names;
        std::string message;
    } faults[] = {
        {"swapped", {L"CuttingLength", L"Diameter"}, "member CuttingLength stands where type CylinderMill has Diameter"},
        {"one short", {all.begin(), all.end() - 1}, "binds 8 members but type CylinderMill has 9"},
        {"one over", [&] { auto v = all; v.push_back(L"Extra"); return v; }(), "member Extra stands where type CylinderMill has Shoulder"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        try {
            BindingProbe(&set, f.names);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }

    // Every host accessor is in step with its own type.
    const std::vector<std::function<void(Parameters*)>> accessors = {
        [](Parameters* p) { CylinderMillParametersAccessor{p}; },
        [](Parameters* p) { BullnoseMillParametersAccessor{p}; },
        [](Parameters* p) { ChamferMillParametersAccessor{p}; },
        [](Parameters* p) { SlotMillParametersAccessor{p}; },
        [](Parameters* p) { LolipopMillParametersAccessor{p}; },
        [](Parameters* p) { ConvexTipMillParametersAccessor{p}; },
        [](Parameters* p) { SphereMillParametersAccessor{p}; },
        [](Parameters* p) { DoveMillParametersAccessor{p}; },
        [](Parameters* p) { ThreadMillParametersAccessor{p}; },
        [](Parameters* p) { ShapedMillParametersAccessor{p}; },
        [](Parameters* p) { CenteringAxialToolParametersAccessor{p}; },
        [](Parameters* p) { CountersinkAxialToolParametersAccessor{p}; },
        [](Parameters* p) { CounterboreAxialToolParametersAccessor{p}; },
        [](Parameters* p) { DrillAxialToolParametersAccessor{p}; },
        [](Parameters* p) { ReamerAxialToolParametersAccessor{p}; },
        [](Parameters* p) { TapAxialToolParametersAccessor{p}; },
        [](Parameters* p) { ToolLogics::ParallelogramGrooveParametersAccessor{p}; },
        [](Parameters* p) { ToolLogics::ThreadCutterParametersAccessor{p}; },
    };
    for (size_t i = 0; i < accessors.size(); ++i) EXPECT_NO_THROW(accessors[i](&set)) << "accessor " << i;
}

TEST(ToolLogics, FactoryMakesEveryLogicByNameAndIdentifier) {
    const auto& factory = GetDefaultToolLogicFactory();
    ASSERT_EQ(factory.GetEntries().size(), 19u);  // 16 milling and axial logics, 3 turning logics
    for (const auto& e : factory.GetEntries()) {
        auto byName = factory.Create(CString(e.name));
        auto byId = factory.Create(e.uid);
        ASSERT_TRUE(byName && byId) << CString(e.name).ToUtf8();
        EXPECT_EQ(byName->GetUID(), e.uid);
        EXPECT_EQ(byName->GetParametersType()->GetUID(), byId->GetParametersType()->GetUID());
    }
    EXPECT_EQ(factory.Create(CString(L"NoSuchMill")), nullptr);
    EXPECT_EQ(factory.Create(DrillAxialToolLogic::UID)->GetInfo().ToolClass, 3u);
    EXPECT_EQ(factory.Create(SphereMillLogic::UID)->GetInfo().ToolClass, 1u);
}

// The logic identifiers by which the product-data link recognises and creates tools.
TEST(ToolLogics, IdentifiersAreTheHostTypesOfTheExchangeTables) {
    const struct {
        const UniqueIdentifier& uid;
        const wchar_t* expected;
    } cases[] = {
        {CylinderMillLogic::UID, L"ae471e72-676d-4739-9418-bc4000adb986"},
        {SphereMillLogic::UID, L"ff27a19f-c951-4843-a071-a58362e2e8ac"},
        {ChamferMillLogic::UID, L"15b235f5-797d-4b11-9198-c56cff12ee8c"},
        {BullnoseMillLogic::UID, L"02a4b72e-c9d0-472d-98d4-3f132716f72f"},
        {ConvexTipMillLogic::UID, L"59ec1418-a0af-46ec-9de4-fad3f6d085bb"},
        {DoveMillLogic::UID, L"e281adfc-7df5-4072-919c-bb03e6cf757a"},
        {LolipopMillLogic::UID, L"b246796d-ca34-4408-ba02-b63be6d5c6e2"},
        {SlotMillLogic::UID, L"fd6a6f13-3edc-4aa5-ab4f-0c70f11abaf3"},
        {ThreadMillLogic::UID, L"07d06913-c5f0-4956-8625-f5288447035c"},
        {DrillAxialToolLogic::UID, L"7195b558-6eb6-47c9-91ac-95309f54f438"},
        {CenteringAxialToolLogic::UID, L"cacdb2e3-90b9-47f5-9007-bd4083b56d66"},
        {CountersinkAxialToolLogic::UID, L"d69e459d-62c0-4e15-a323-b1009fc8156c"},
        {ReamerAxialToolLogic::UID, L"d97f3b7c-5a3b-43b5-9f63-1ca6fbd17bed"},
        {CounterboreAxialToolLogic::UID, L"b4040cb7-305b-4fa3-9195-7a8ad8e2c693"},
        {TapAxialToolLogic::UID, L"b6153a16-71fd-4290-80ba-c4b27368ca63"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.uid, UniqueIdentifier::FromString(c.expected)) << CString(c.expected).ToUtf8();
}

TEST(ToolLogics, DrillProfileHasItsPointAndItsShankAbove) {
    auto tool = MakeTool(std::make_shared<DrillAxialToolLogic>());
    auto drill = DrillAxialToolLogic::GetParameters(*tool);
    drill.Diameter.SetValueAs(10, KVUnits::Millimeter);
    drill.PointAngle.SetValueAs(90, KVUnits::Degree);
    drill.CuttingLength.SetValueAs(30, KVUnits::Millimeter);
    drill.WorkingLength.SetValueAs(50, KVUnits::Millimeter);

    ToolGeometryRequest cutting(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    ASSERT_TRUE(cutting.Fill());
    const KVRect c = cutting.contour.GetBoundRect();
    EXPECT_NEAR(c.right, 0.005, 1e-12);
    EXPECT_NEAR(c.upper, 0.030, 1e-12);
    // The point: the first segment runs from the tip on the axis to the full
    // radius 5 mm higher (half-angle 45 degrees).
    EXPECT_EQ(cutting.contour.GetAt(0).GetStart(), KVM::SSE::Vector2d(0, 0));
    EXPECT_NEAR(cutting.contour.GetAt(0).GetEnd().y, 0.005, 1e-12);

    ToolGeometryRequest shank(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::NonCutting);
    ASSERT_TRUE(shank.Fill());
    EXPECT_NEAR(shank.contour.GetBoundRect().lower, 0.030, 1e-12);
    EXPECT_NEAR(shank.contour.GetBoundRect().upper, 0.050, 1e-12);

    EXPECT_NEAR(GetDrillingAxialToolConicPartHeight(*tool).GetValueAs(KVUnits::Millimeter), 5.0, 1e-9);
    EXPECT_NEAR(Tools::GetMillDiameter(*tool).GetValueAs(KVUnits::Millimeter), 10.0, 1e-9);
}

// A thread mill goes down the hole on its neck: above its cutting part it is
// as wide as its core, not its shank, up to its working length.
TEST(ToolLogics, ThreadMillStandsOnItsNeck) {
    auto tool = MakeTool(std::make_shared<ThreadMillLogic>());
    auto mill = ThreadMillLogic::GetParameters(*tool);
    mill.Diameter.SetValueAs(6, KVUnits::Millimeter);
    mill.CuttingLength.SetValueAs(1.5, KVUnits::Millimeter);
    mill.WorkingLength.SetValueAs(30, KVUnits::Millimeter);
    mill.CoreDiameter.SetValueAs(4, KVUnits::Millimeter);
    mill.ShankDiameter.SetValueAs(6, KVUnits::Millimeter);

    ToolGeometryRequest neck(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::NonCutting);
    ASSERT_TRUE(neck.Fill());
    const KVRect r = neck.contour.GetBoundRect();
    EXPECT_NEAR(r.right, 0.002, 1e-12);
    EXPECT_NEAR(r.lower, 0.0015, 1e-12);
    EXPECT_NEAR(r.upper, 0.030, 1e-12);
}

TEST(ToolLogics, RequestsAnswerWhatTheirPartMaskAsks) {
    auto mill = MakeTool(std::make_shared<BullnoseMillLogic>());
    BullnoseMillLogic::GetParameters(*mill).Teeth.SetValue(5);

    ToolGeometryRequest length(mill.get(), 0, ToolGeometryParts::WorkingLength, ToolPartSide::Cutting);
    ASSERT_TRUE(length.Fill());
    EXPECT_NEAR(*length.length, 0.040, 1e-12);

    ToolGeometryRequest teeth(mill.get(), 0, ToolGeometryParts::TeethNumber, 0);
    ASSERT_TRUE(teeth.Fill());
    EXPECT_EQ(teeth.property, 5);

    // Milling tools report no geometry side or direction.
    ToolGeometryRequest sideAndDirection(mill.get(), 0, 384, 2);
    EXPECT_FALSE(sideAndDirection.Fill());
    EXPECT_EQ(sideAndDirection.geometrySide, ToolGeometrySideNone);

    // A tool without logic describes nothing.
    Tool bare;
    ToolGeometryRequest none(&bare, 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    EXPECT_FALSE(none.Fill());
    EXPECT_NEAR(Tools::GetMillDiameter(bare).GetValue(), 0.0, 0.0);
}

TEST(ToolLogics, BodiesAreTheProfileTurnedAboutTheToolAxis) {
    auto tool = MakeTool(std::make_shared<SphereMillLogic>());
    auto sphere = SphereMillLogic::GetParameters(*tool);
    sphere.Diameter.SetValueAs(12, KVUnits::Millimeter);
    sphere.CuttingLength.SetValueAs(20, KVUnits::Millimeter);

    ToolGeometryRequest request(tool.get(), 0, ToolGeometryParts::Bodies, ToolPartSide::Cutting);
    ASSERT_TRUE(request.Fill());
    ASSERT_EQ(request.bodies.size(), 1u);
    EXPECT_EQ(request.bodies[0]->GetBodyType(), BodyType::Solid);
    PK_BOX_t box{};
    ASSERT_EQ(PK_TOPOL_find_box(request.bodies[0]->GetBodyTag(), &box), PK_ERROR_no_errors);
    EXPECT_NEAR(box.coord[3], 0.006, 1e-6);   // radius across X
    EXPECT_NEAR(box.coord[2], 0.0, 1e-6);     // the ball's bottom at the tip
    EXPECT_NEAR(box.coord[5], 0.020, 1e-6);   // up to the cutting length
}

}  // namespace KAVRI_UNIT_ID
