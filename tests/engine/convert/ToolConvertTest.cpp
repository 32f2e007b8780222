// The machining's tool as the kernel's tool: one kind per logic, the values
// in the order each kernel constructor takes them, holders, arbors, necks and
// profile tools; every tool of the example jobs.

#include "GeometryTestSupport.h"

#include "engine/convert/ToolConverter.h"
#include "engine/convert/TurningToolConverter.h"

#include "TestData.h"

#include "kavri/host/Document.h"
#include "kavri/host/ParameterAccessors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using P = MwPoint2d;


MwToolPtr Convert(Tool& tool, bool profileMode = false, bool millingForm = false,
                  std::optional<DoubleValue> counterbore = std::nullopt) {
    return ConvertTool(tool, profileMode, nullptr, millingForm, counterbore);
}

// A copy of the kernel tool as its kind (the pointer may be a temporary).
template <class Kind>
Kind As(const MwToolPtr& tool) {
    const auto* typed = dynamic_cast<const Kind*>(tool.get());
    if (!typed) throw std::logic_error(std::string("the tool is a ") + (tool ? tool->KernelTypeName() : "null"));
    return *typed;
}

std::vector<P> ContourPoints(const MwContour& contour) {
    std::vector<P> points;
    for (const auto& e : contour.GetGeometry()) {
        if (points.empty()) points.push_back(e->GetStartPoint());
        points.push_back(e->GetEndPoint());
    }
    return points;
}

const MwContour& RevolvedContour(const cadcam::mwToolPartDefinition<double>& part) {
    const auto* solid = dynamic_cast<const cadcam::mwRevolvedSolidDefinition<double>*>(part.GetSolid());
    if (!solid) throw std::logic_error("the part is no revolved solid");
    return solid->GetContour();
}

// A logic of its own: its tool class and the side and direction it reports;
// it describes no geometry otherwise.
class TestLogic : public IToolLogic {
public:
    TestLogic(uint32_t toolClass, ToolGeometrySide side, ToolGeometryDirection direction)
        : IToolLogic(UniqueIdentifier()), class_(toolClass), side_(side), direction_(direction) {}
    ToolLogicInfo GetInfo() const override {
        ToolLogicInfo info;
        info.ToolClass = class_;
        return info;
    }
    std::shared_ptr<const ParametersType> GetParametersType() const override { return nullptr; }
    bool FillGeometry(ToolGeometryRequest& request) const override {
        if (!(request.partMask & (ToolGeometryParts::Side | ToolGeometryParts::Direction))) return false;
        request.geometrySide = side_;
        request.geometryDirection = direction_;
        return true;
    }

private:
    uint32_t class_;
    ToolGeometrySide side_;
    ToolGeometryDirection direction_;
};

std::unique_ptr<Tool> ToolOfLogic(uint32_t toolClass, uint32_t side = 0, uint32_t direction = 0) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::make_shared<TestLogic>(toolClass, static_cast<ToolGeometrySide>(side),
                                               static_cast<ToolGeometryDirection>(direction)));
    return tool;
}

// A shaped mill with a shank above its profile (the host's own shaped mill
// describes its profile only).
class ShapedMillWithShank : public Tools2::ShapedMillLogic {
public:
    Geometry2D::Curve GetNonCuttingProfile(const Parameters&) const override {
        return Geometry2D::Curve::Polyline({{0, 0.03}, {0.004, 0.03}, {0.004, 0.06}, {0, 0.06}});
    }
};

std::unique_ptr<Tool> ShapedMill() {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::make_shared<ShapedMillWithShank>());
    SetToolValue(*tool, L"Diameter", 14);
    SetToolValue(*tool, L"WorkingLength", 30);
    return tool;
}

// ---- Golden dump of every kernel tool kind -----------------------------------

// One tool of every kind, with values that tell the parameters apart.
std::vector<std::pair<std::string, MwToolPtr>> EveryKind() {
    std::vector<std::pair<std::string, MwToolPtr>> kinds;
    auto add = [&](const char* name, const wchar_t* logic, std::initializer_list<std::pair<const wchar_t*, double>> v,
                   bool millingForm = false) {
        auto tool = MakeTool(logic, v);
        kinds.emplace_back(name, Convert(*tool, false, millingForm));
    };
    add("end mill", L"CylinderMill", {{L"Diameter", 10}, {L"CuttingLength", 22}, {L"WorkingLength", 45}});
    add("end mill with neck", L"CylinderMill",
        {{L"Diameter", 10}, {L"CuttingLength", 30}, {L"WorkingLength", 60}, {L"Neck", 1}, {L"NeckDiameter", 8},
         {L"NeckOffset", 12}, {L"NeckLength", 20}});
    add("bull mill", L"BullnoseMill",
        {{L"Diameter", 12}, {L"CuttingLength", 24}, {L"WorkingLength", 50}, {L"CornerRadius", 2}});
    add("chamfer mill", L"ChamferMill",
        {{L"TipDiameter", 2}, {L"CuttingLength", 9}, {L"WorkingLength", 50}, {L"Diameter", 16}, {L"ChamferAngle", 45},
         {L"CornerRadius", 0.5}});
    add("slot mill", L"SlotMill",
        {{L"Diameter", 40}, {L"CuttingLength", 6}, {L"WorkingLength", 70}, {L"ShankDiameter", 16}, {L"CornerType", 0},
         {L"UpperCornerRadius", 0.4}, {L"LowerCornerRadius", 0.6}});
    add("lollipop mill", L"LolipopMill",
        {{L"Diameter", 8}, {L"CuttingLength", 7}, {L"WorkingLength", 40}, {L"NeckDiameter", 5}});
    add("convex-tip mill", L"ConvexTipMill",
        {{L"Diameter", 10}, {L"CuttingLength", 20}, {L"WorkingLength", 45}, {L"CornerRadius", 1}, {L"TipRadius", 30},
         {L"TipHeight", 0.5}});
    add("sphere mill", L"SphereMill", {{L"Diameter", 6}, {L"CuttingLength", 12}, {L"WorkingLength", 40}});
    add("dove mill", L"DoveMill",
        {{L"Diameter", 20}, {L"WorkingLength", 50}, {L"CuttingLength", 6}, {L"DoveAngle", 60}, {L"CornerRadius", 0.3},
         {L"ShankDiameter", 10}});
    add("thread mill", L"ThreadMill",
        {{L"Diameter", 9}, {L"CuttingLength", 15}, {L"WorkingLength", 55}, {L"CoreDiameter", 7}, {L"ShankDiameter", 10},
         {L"ProfileAngle", 60}});
    auto shaped = ShapedMill();
    kinds.emplace_back("shaped mill", Convert(*shaped));
    add("centering drill", L"CenteringAxialTool",
        {{L"Diameter", 10}, {L"CuttingLength", 15}, {L"WorkingLength", 40}, {L"TipAngle", 118}});
    add("countersink", L"CountersinkAxialTool",
        {{L"Diameter", 16}, {L"CuttingLength", 10}, {L"WorkingLength", 45}, {L"Angle", 90}});
    add("counterbore", L"CounterboreAxialTool", {{L"Diameter", 11}, {L"CuttingLength", 8}, {L"WorkingLength", 50}});
    add("drill", L"DrillAxialTool",
        {{L"Diameter", 8}, {L"CuttingLength", 40}, {L"WorkingLength", 60}, {L"PointAngle", 130}});
    add("reamer", L"ReamerAxialTool", {{L"Diameter", 8}, {L"CuttingLength", 20}, {L"WorkingLength", 70}});
    add("tap", L"TapAxialTool",
        {{L"Diameter", 8}, {L"CuttingLength", 16}, {L"Length", 60}, {L"CoreDiameter", 6.6}, {L"Pitch", 1.25},
         {L"ThreadDirection", 0}});
    add("counterbore, milling form", L"CounterboreAxialTool",
        {{L"Diameter", 11}, {L"CuttingLength", 8}, {L"WorkingLength", 50}}, true);
    Tool& turning = *Shaft().document->GetTools().front();
    kinds.emplace_back("turning cutter", Convert(turning));
    return kinds;
}

TEST(ToolConversion, EveryKindMatchesItsGoldenDump) {
    nlohmann::ordered_json actual;
    for (const auto& [name, tool] : EveryKind()) {
        ASSERT_TRUE(tool) << name;
        actual[name] = nlohmann::ordered_json::parse(ToolJson(tool))["Tool"];
    }
    const auto file = Kavri::Testing::SourcePath("tests/engine/convert/data/tool-kinds.json");
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(file) << actual.dump(2) << '\n';
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const auto golden = nlohmann::ordered_json::parse(in);
    for (const auto& [name, value] : golden.items()) EXPECT_EQ(actual[name], value) << name;
    EXPECT_EQ(actual.size(), golden.size());
}

// ---- Milling creators -------------------------------------------------------------

TEST(ToolConversion, NeckProfileRunsFromTheCuttingPartToTheFullDiameter) {
    auto tool = MakeTool(L"CylinderMill", {{L"Diameter", 10}, {L"CuttingLength", 30}, {L"WorkingLength", 60},
                                          {L"Neck", 1}, {L"NeckDiameter", 8}, {L"NeckOffset", 12},
                                          {L"NeckLength", 20}});
    const auto& mill = As<cadcam::mwEndMill>(Convert(*tool));
    ASSERT_TRUE(mill.HasNonCuttingPart());
    EXPECT_DOUBLE_EQ(mill.GetOverallLength(), 60);
    const std::vector<P> expected{{0, 0}, {4, 0}, {4, 20}, {5, 20}, {5, 38}, {0, 38}};
    const std::vector<P> points = ContourPoints(RevolvedContour(mill.GetNonCuttingPart()));
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-9) << i;
    }
    // The dove mill's neck is one cylinder of its shank, twice the height above the cut.
    auto dove = MakeTool(L"DoveMill", {{L"Diameter", 20}, {L"WorkingLength", 50}, {L"CuttingLength", 6},
                                       {L"ShankDiameter", 10}, {L"DoveAngle", 60}});
    const std::vector<P> neck = ContourPoints(RevolvedContour(As<cadcam::mwDoveMill>(Convert(*dove)).GetNonCuttingPart()));
    ASSERT_EQ(neck.size(), 6u);
    EXPECT_NEAR(neck[4].y(), 88, 1e-9);
    EXPECT_NEAR(neck[4].x(), 5, 1e-9);
}

TEST(ToolConversion, ChamferCornerTypeFromItsCornerRadius) {
    for (const auto& [radius, type] : {std::pair{1e-8, 0}, std::pair{1.1e-8, 1}, std::pair{0.0, 0}, std::pair{2.0, 1}}) {
        auto tool = MakeTool(L"ChamferMill", {{L"TipDiameter", 2}, {L"Diameter", 16}, {L"CornerRadius", radius}});
        EXPECT_EQ(As<cadcam::mwChamferMill>(Convert(*tool)).GetCornerRadiusType(), type) << radius;
    }
}

TEST(ToolConversion, SlotMillFormByCornerType) {
    struct Case {
        int cornerType;
        int kernelType;
        std::vector<double> values;
    };
    for (const Case& c : {Case{1, 3, {1.5, 1.0, 30, 45}}, Case{0, 1, {0.4, 0.6}}, Case{2, 1, {0.4, 0.6}},
                          Case{-1, 1, {0.4, 0.6}}}) {
        auto tool = MakeTool(L"SlotMill", {{L"CornerType", c.cornerType}, {L"UpperCornerRadius", 0.4},
                                           {L"LowerCornerRadius", 0.6}, {L"UpperChamferAngle", 30},
                                           {L"LowerChamferAngle", 45}, {L"UpperChamferLength", 1.0},
                                           {L"LowerChamferLength", 1.5}});
        const auto& slot = As<cadcam::mwSlotMill>(Convert(*tool));
        EXPECT_EQ(slot.GetCornerRadiusType(), c.kernelType) << c.cornerType;
        EXPECT_EQ(slot.GetCornerValues(), c.values) << c.cornerType;
    }
}

TEST(ToolConversion, ToolsOfNoKnownKindGiveNoTool) {
    for (uint32_t toolClass : {0u, 4u, 1u, 3u}) {
        auto tool = ToolOfLogic(toolClass);
        EXPECT_FALSE(Convert(*tool)) << toolClass;
    }
    Tool bare;
    EXPECT_FALSE(Convert(bare));
}

TEST(ToolConversion, KernelRefusesSizesItCannotBuildFrom) {
    auto tool = MakeTool(L"CylinderMill", {{L"Diameter", -2}});
    try {
        Convert(*tool);
        FAIL() << "no refusal";
    } catch (const misc::mwException& e) {
        EXPECT_NE(std::string(e.what()).find("diameter -2"), std::string::npos) << e.what();
    }
}

// ---- Holders, arbors and profile tools ------------------------------------------

TEST(ToolConversion, HolderAndArborFromTheToolsParts) {
    auto tool = MakeTool(L"CylinderMill", {{L"Diameter", 10}, {L"CuttingLength", 22}, {L"WorkingLength", 45}});
    EXPECT_TRUE(MakeHolder(*tool).IsEmpty());
    EXPECT_TRUE(MakeArbor(*tool).IsEmpty());
    EXPECT_TRUE(As<cadcam::mwEndMill>(Convert(*tool)).GetHolder().IsEmpty());

    // Shank 30 mm over the 45 mm tool, mounted 100 mm out: the holder starts
    // at 100 - 45 - 30 = 25 mm.
    const auto block = Geometry2D::Curve::Polyline({{0, 0}, {0.02, 0}, {0.02, 0.04}, {0, 0.04}});
    tool->GetToolShankProp().Set(Geometry2D::Curve::Polyline({{0, 0}, {0.005, 0}, {0.005, 0.03}, {0, 0.03}}),
                                 kvaux::RealParameter(30, L"mm"));
    tool->GetHolderProp().Set(block, kvaux::RealParameter(0.04, L"m"));
    tool->GetAssemblyProp().SetToolHeight(kvaux::RealParameter(0.1, L"m"));
    const cadcam::mwHolderDefinition<double> holder = MakeHolder(*tool);
    ASSERT_FALSE(holder.IsEmpty());
    const std::vector<P> points = ContourPoints(RevolvedContour(holder));
    EXPECT_NEAR(points.front().y(), 25, 1e-9);
    EXPECT_NEAR(points[2].y(), 65, 1e-9);
    const std::vector<P> arbor = ContourPoints(RevolvedContour(MakeArbor(*tool)));
    EXPECT_NEAR(arbor[2].y(), 30, 1e-9);

    // Holder and extension together: one revolved outline of both, the holder
    // holding the 60 mm extension by its top.
    tool->GetExtensionProp().Set(Geometry2D::Curve::Polyline({{0, 0}, {0.01, 0}, {0.01, 0.06}, {0, 0.06}}),
                                 kvaux::RealParameter(0.06, L"m"));
    double top = 0;
    for (const P& p : ContourPoints(RevolvedContour(MakeHolder(*tool)))) top = std::max(top, p.y());
    EXPECT_NEAR(top, 25 + 60 + 40, 1e-6);
    // An assembly that sets the extension's height holds it that far up instead.
    tool->GetAssemblyProp().SetExtensionHeight(kvaux::RealParameter(0.05, L"m"));
    top = 0;
    for (const P& p : ContourPoints(RevolvedContour(MakeHolder(*tool)))) top = std::max(top, p.y());
    EXPECT_NEAR(top, 25 + 50 + 40, 1e-6);
}

TEST(ToolConversion, ShapedMillsByTheirProfileModel) {
    const auto facets = ShapedToolFacets{FacetParams(0.1, 8, 0.1, 8, FacetParamType(16)),
                                         FacetParams(1.0, 8, 1.0, 8, FacetParamType(16))};
    // Without a profile model: the revolved profiles; the kernel object is left alone.
    auto tool = ShapedMill();
    mwGeoLib geoLib(1);
    cadcam::mwGenericRevolvedTool shaped = MakeShapedTool(*tool, facets, &geoLib);
    ASSERT_EQ(shaped.GetParts().size(), 2u);
    EXPECT_NE(dynamic_cast<const cadcam::mwRevolvedSolidDefinition<double>*>(shaped.GetParts()[0]->GetSolid()), nullptr);
    EXPECT_EQ(geoLib.GetMachParam().GetToolGeometryForCuttingPart(), 0);

    // A body object as the model: mesh parts, each with its lowest point at 0,
    // and the kernel object told so.
    CKvw32Doc* document = Plate().document.get();
    tool->SetDocument(document);
    Tools2::ShapedMillParametersAccessor(&tool->GetParameters())
        .ProfileModel.SetValue(ModelReference{UidOfDocumentId("plate")});
    shaped = MakeShapedTool(*tool, facets, nullptr);
    ASSERT_EQ(shaped.GetParts().size(), 2u);
    const auto* mesh = dynamic_cast<const cadcam::mwMeshSolidDefinition<double>*>(shaped.GetParts()[0]->GetSolid());
    ASSERT_NE(mesh, nullptr);
    cadcam::mwTPoint3d<double> lo, hi;
    ASSERT_TRUE(mesh->GetMesh().GetBounds(lo, hi));
    EXPECT_NEAR(lo.z(), 0, 1e-6);
    EXPECT_NEAR(hi.x(), 7, 0.1);
    EXPECT_EQ(geoLib.GetMachParam().GetToolGeometryForCuttingPart(), 0) << "no kernel object was given";
    MakeShapedTool(*tool, facets, &geoLib);
    EXPECT_EQ(geoLib.GetMachParam().GetToolGeometryForCuttingPart(), 1);
    EXPECT_EQ(geoLib.GetMachParam().GetToolGeometryForNonCuttingPart(), 1);

    // A logic that describes no parts gives the empty generic tool.
    auto other = ToolOfLogic(1);
    EXPECT_TRUE(MakeShapedTool(*other, facets, nullptr).GetParts().empty());
    EXPECT_TRUE(As<cadcam::mwGenericRevolvedTool>(MakeRevolvedTool(*other)).GetParts().empty());
}

// ---- Hole-making tools ------------------------------------------------------------

TEST(HoleMakingTools, DefaultAndMillingForms) {
    auto countersink = MakeTool(L"CountersinkAxialTool", {{L"Diameter", 16}, {L"Angle", 90}});
    EXPECT_DOUBLE_EQ(As<cadcam::mwDrill>(Convert(*countersink)).GetPointAngle(), 180.0);
    auto centering = MakeTool(L"CenteringAxialTool", {{L"TipAngle", 118}});
    EXPECT_DOUBLE_EQ(As<cadcam::mwDrill>(Convert(*centering)).GetPointAngle(), 118.0);

    auto counterbore = MakeTool(L"CounterboreAxialTool", {{L"Diameter", 11}});
    struct Case {
        std::optional<DoubleValue> diameter;
        double expected;
    };
    for (const Case& c : {Case{DoubleValue(12, KVUnits::Millimeter), 12}, Case{std::nullopt, 11},
                          Case{DoubleValue(0, KVUnits::Millimeter), 11}, Case{DoubleValue(-1, KVUnits::Millimeter), 11}})
        EXPECT_DOUBLE_EQ(As<cadcam::mwEndMill>(Convert(*counterbore, false, true, c.diameter)).GetDiameter(),
                         c.expected);
    // Reamers and taps have no milling form.
    auto reamer = MakeTool(L"ReamerAxialTool");
    EXPECT_STREQ(Convert(*reamer, false, true)->KernelTypeName(), "mwReamer");
    auto tap = MakeTool(L"TapAxialTool");
    EXPECT_STREQ(Convert(*tap, false, true)->KernelTypeName(), "mwThreadTapTool");
}

TEST(HoleMakingTools, TapDirectionAndCoreDiameter) {
    for (const auto& [direction, kernel] : {std::pair{0, 1}, std::pair{1, 0}}) {
        auto tap = MakeTool(L"TapAxialTool", {{L"ThreadDirection", direction}});
        EXPECT_EQ(As<cadcam::mwThreadTapTool>(Convert(*tap)).GetThreadDirection(), kernel);
    }
    auto tap = MakeTool(L"TapAxialTool", {{L"CoreDiameter", 6.6}});
    EXPECT_EQ(As<cadcam::mwThreadTapTool>(Convert(*tap)).GetCoreDiameterType(), 1);
    EXPECT_DOUBLE_EQ(As<cadcam::mwThreadTapTool>(Convert(*tap)).GetCoreDiameter(), 6.6);
    DoubleValue fromThread(6.6, KVUnits::Millimeter);
    fromThread.SetFromSource(true);
    Tools2::TapAxialToolParametersAccessor(&tap->GetParameters()).CoreDiameter.SetValue(fromThread);
    EXPECT_EQ(As<cadcam::mwThreadTapTool>(Convert(*tap)).GetCoreDiameterType(), 0);
}

TEST(HoleMakingTools, ProfileFormsAndNeckedDrills) {
    for (const wchar_t* logic : {L"CenteringAxialTool", L"CountersinkAxialTool", L"CounterboreAxialTool",
                                 L"DrillAxialTool", L"ReamerAxialTool", L"TapAxialTool"}) {
        auto tool = MakeTool(logic);
        const auto& generic = As<cadcam::mwGenericRevolvedTool>(Convert(*tool, true));
        EXPECT_EQ(generic.GetParts().size(), 2u);
    }
    // The cutting part keeps its place; a counterbore's shank stands on its top.
    auto counterbore = MakeTool(L"CounterboreAxialTool", {{L"CuttingLength", 8}});
    const auto& generic = As<cadcam::mwGenericRevolvedTool>(Convert(*counterbore, true));
    double low = 1e9;
    for (const P& p : ContourPoints(RevolvedContour(*generic.GetParts()[1]))) low = std::min(low, p.y());
    EXPECT_NEAR(low, -8, 1e-9);

    auto necked = MakeTool(L"DrillAxialTool", {{L"Neck", 1}});
    EXPECT_STREQ(Convert(*necked)->KernelTypeName(), "mwGenericRevolvedTool");
    // A necked drill whose logic describes no profile gives no tool (not a plain drill).
    auto empty = MakeTool(L"DrillAxialTool", {{L"Neck", 1}, {L"Diameter", 0}, {L"CuttingLength", 0}, {L"WorkingLength", 0}});
    EXPECT_FALSE(Convert(*empty));
}

// ---- Turning tools -----------------------------------------------------------------

TEST(TurningTools, MirrorDecisionFromSideAndDirection) {
    struct Case {
        uint32_t side, direction;
        bool reflect;
    };
    for (const Case& c : {Case{2, 2, true}, Case{2, 1, false}, Case{1, 2, false}, Case{1, 3, true}, Case{0, 0, true}}) {
        auto tool = ToolOfLogic(2, c.side, c.direction);
        EXPECT_EQ(TurningConverter::IsReflectTool(*tool), c.reflect) << c.side << " " << c.direction;
    }
}

TEST(TurningTools, ContoursAreClosedChainsAndHandsAreMapped) {
    TurningToolContourData data;
    data.toolContour = Geometry2D::Curve::Polyline({{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.0099}});
    data.holderContour = data.toolContour;
    data.holderThickness = 0.02;
    data.toolThickness = 0.005;
    for (const auto& [hand, kernel] : {std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{5, 1}}) {
        data.hand = hand;
        const auto& tool = As<cadcam::mwContourTurningTool>(MakeTurningToolFromContours(data));
        const auto* solid = dynamic_cast<const cadcam::mwContourTurningSolidDefinition<double>*>(tool.GetHolder().GetSolid());
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->GetHand(), kernel) << hand;
        EXPECT_EQ(solid->GetShank(), 0);
        EXPECT_DOUBLE_EQ(solid->GetLength(), 20);
        EXPECT_DOUBLE_EQ(tool.GetLength(), 5);
        const std::vector<P> points = ContourPoints(tool.GetContour());
        EXPECT_EQ(points.front(), points.back()) << "closed exactly";
    }
    // Head and bar both there: the two-contour holder; one missing: the plain one.
    data.twoContourHolder = true;
    data.holderHeadContour = data.toolContour;
    const auto holder = [&] {
        const auto& tool = As<cadcam::mwContourTurningTool>(MakeTurningToolFromContours(data));
        return dynamic_cast<const cadcam::mwContourTurningSolidDefinition<double>&>(*tool.GetHolder().GetSolid()).GetShank();
    };
    EXPECT_EQ(holder(), 0);
    data.holderShankContour = data.toolContour;
    EXPECT_EQ(holder(), 1);
}

TEST(TurningTools, EveryToolOfTheShaftConvertsWithItsTipNearTheOrigin) {
    for (const auto& tool : Shaft().document->GetTools()) {
        const MwToolPtr converted = Convert(*tool);
        const auto& turning = As<cadcam::mwContourTurningTool>(converted);
        double nearest = 1e9;
        for (const P& p : ContourPoints(turning.GetContour())) nearest = std::min(nearest, p.Length());
        EXPECT_LT(nearest, 1.0) << CString(tool->GetName()).ToUtf8();  // the tip within its corner
        // Profile mode keeps the host's origin: the contour moves by the
        // turned export origin.
        const auto& profile = As<cadcam::mwContourTurningTool>(Convert(*tool, true));
        const KVM::SSE::Vector2d origin = GetExportOrigin(*tool) * 1000.0;
        const P shift = ContourPoints(profile.GetContour()).front() - ContourPoints(turning.GetContour()).front();
        EXPECT_NEAR(shift.Length(), origin.Length(), 1e-6);
    }
}

TEST(ToolConversion, EveryToolOfThePlateConverts) {
    for (const auto& tool : Plate().document->GetTools()) {
        const MwToolPtr converted = Convert(*tool);
        ASSERT_TRUE(converted) << CString(tool->GetName()).ToUtf8();
        EXPECT_GT(converted->GetDiameter(), 0);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
