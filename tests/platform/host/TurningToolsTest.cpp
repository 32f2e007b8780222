#include "kavri/geometry/Algorithms.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningToolContour.h"
#include "kavri/host/TurningTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::ToolLogics;
using Geometry2D::Curve;
using KVM::SSE::Vector2d;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<Tool> MakeTool(std::shared_ptr<IToolLogic> logic) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::move(logic));
    return tool;
}

void Set(Tool& tool, const wchar_t* name, const BaseValue& value) {
    auto d = tool.GetParameters().GetType()->FindDescriptorByName(CString(name));
    ASSERT_TRUE(d) << CString(name).ToUtf8();
    tool.GetParameters().SetValue(d, value);
}

void SetMm(Tool& tool, const wchar_t* name, double mm) { Set(tool, name, DoubleValue(mm, KVUnits::Millimeter)); }
void SetDeg(Tool& tool, const wchar_t* name, double deg) { Set(tool, name, DoubleValue(deg, KVUnits::Degree)); }

std::vector<const Geometry2D::Arc*> Arcs(const Curve& curve) {
    std::vector<const Geometry2D::Arc*> arcs;
    for (const auto& s : curve)
        if (s->GetKind() == Geometry2D::SegmentKind::Arc) arcs.push_back(static_cast<const Geometry2D::Arc*>(s.get()));
    return arcs;
}

// Every segment starts where the one before ends, the last ends at the first.
void ExpectClosed(const Curve& curve) {
    ASSERT_FALSE(curve.IsEmpty());
    for (int i = 0; i < curve.GetCount(); ++i) {
        const Vector2d gap = curve.GetAt((i + 1) % curve.GetCount()).GetStart() - curve.GetAt(i).GetEnd();
        EXPECT_LT(gap.Length(), 1e-12) << "after segment " << i;
    }
}

Curve Contour(Tool& tool, uint32_t side) {
    ToolGeometryRequest request(&tool, 0, ToolGeometryParts::Contour, side);
    EXPECT_TRUE(request.Fill());
    return request.contour;
}

}  // namespace

// The identifiers the product-data tables name for the host's turning tools.
TEST(TurningToolLogics, IdentifiersAndParametersOfTheHost) {
    EXPECT_EQ(TurningCutter::UID, UniqueIdentifier::FromString(L"6659157b-c180-47be-be31-ed0752d613e8"));
    EXPECT_EQ(GrooveTurningCutter::UID, UniqueIdentifier::FromString(L"9e289392-3776-43ff-a4f9-35d5c73e444d"));
    const struct {
        std::shared_ptr<const ParametersType> type;
        const wchar_t* uid;
        const wchar_t* name;
    } cases[] = {
        {TurningCutter::GetType(), L"a65ca893-be15-4c84-b885-5842d77f4ec5", L"PlateType"},
        {TurningCutter::GetType(), L"a0670d1e-bdbc-4c9b-bb47-3d9d7f05f373", L"ToolSide"},
        {TurningCutter::GetType(), L"26b7f070-35f7-4984-aa92-47bad774867a", L"TwoEdge.Direction"},
        {TurningCutter::GetType(), L"30caabd0-5f21-4373-bca4-ccf61cde7b47", L"Rhombic.Direction"},
        {TurningCutter::GetType(), L"6e1f031d-bc32-44a3-ae87-3450a6508090", L"Rhombic.EnteringAngle"},
        {TurningCutter::GetType(), L"0d58e1a6-c7bc-46ca-8b4f-445f4ad8d407", L"Parallelogram.InsertCornerRadius"},
        {TurningCutter::GetType(), L"232e7caf-7ad8-431b-9471-4f2b49fc15fa", L"Polygonal.PlateFromHolderExtension"},
        {TurningCutter::GetType(), L"04d6ba00-ecc2-4998-a061-add35945fd4a", L"Triangle.HolderThickness"},
        {ParallelogramGrooveParametersAccessor::GetType(), L"4b3e1232-1431-445e-86de-eff8fd435365", L"PlateType"},
        {ParallelogramGrooveParametersAccessor::GetType(), L"2c8f1b4e-8dd4-451b-b38b-ad5c5bb91dbd", L"CutterExtension"},
    };
    for (const auto& c : cases) {
        const auto d = c.type->FindDescriptor(UniqueIdentifier::FromString(c.uid));
        ASSERT_TRUE(d) << CString(c.uid).ToUtf8();
        EXPECT_EQ(d->GetSystemName(), CString(c.name));
    }
    // One parameter per identifier: a value written by identifier is the one the tool reads.
    for (const auto& type : {TurningCutter::GetType(), ParallelogramGrooveParametersAccessor::GetType(),
                             ThreadCutterParametersAccessor::GetType()}) {
        std::set<std::wstring> ids;
        for (const auto& d : type->GetDescriptors()) EXPECT_TRUE(ids.insert(d->GetUID().ToString()).second);
    }
}

// The members the turning strategies and forms read by position.
TEST(TurningToolLogics, AccessorMembersSitWhereTheirReadersFindThem) {
    ThreadCutterParametersAccessor thread(nullptr);
    const auto& threadType = *ThreadCutterParametersAccessor::GetType();
    const struct {
        const BaseParameterAccessor& member;
        int position;
        ValueKind kind;
    } cases[] = {
        {thread.Hand, 0, ValueKind::Int},         {thread.ProfileAngle, 2, ValueKind::Int},
        {thread.Depth, 6, ValueKind::Double},     {thread.Angle, 9, ValueKind::Double},
        {thread.PitchRange, 13, ValueKind::Bool}, {thread.MinPitch, 14, ValueKind::Double},
        {thread.MaxPitch, 15, ValueKind::Double},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(threadType.IndexOf(*c.member.GetParameterDescriptor()), c.position);
        EXPECT_EQ(c.member.GetParameterDescriptor()->GetKind(), c.kind) << c.position;
    }
    // An accessor over no set still names its parameters.
    EXPECT_FALSE(thread.Angle.GetParameterUID().IsNull());

    ParallelogramGrooveParametersAccessor groove(nullptr);
    EXPECT_EQ(ParallelogramGrooveParametersAccessor::GetType()->IndexOf(*groove.PlaneAngle.GetParameterDescriptor()), 7);
    EXPECT_EQ(groove.PlaneAngle.GetParameterUID(), UniqueIdentifier::FromString(L"ba6aa78f-dcc1-4691-b38f-564115c23e8c"));
}

TEST(TurningToolLogics, FactoryMakesTurningLogicsOfToolClassTwo) {
    const auto& factory = Tools2::GetDefaultToolLogicFactory();
    for (const wchar_t* name : {L"TurningCutter", L"GrooveTurningCutter", L"ThreadTurningCutter"}) {
        const auto logic = factory.Create(CString(name));
        ASSERT_TRUE(logic) << CString(name).ToUtf8();
        EXPECT_EQ(logic->GetInfo().ToolClass, static_cast<uint32_t>(ToolClass::Turning));
        EXPECT_EQ(factory.Create(logic->GetUID())->GetInfo().Name, CString(name));
    }
}

// Side and direction come from the tool's parameters; values outside the
// enumerations give no answer.
TEST(TurningToolLogics, SideAndDirectionRequest) {
    const struct {
        int side, direction;
        bool answered;
        ToolGeometrySide wantSide;
        ToolGeometryDirection wantDirection;
    } cases[] = {
        {1, 2, true, ToolGeometrySideRight, ToolGeometryDirectionRadial},
        {2, 3, true, ToolGeometrySideLeft, ToolGeometryDirectionRadialTurned},
        {2, 1, true, ToolGeometrySideLeft, ToolGeometryDirectionAxial},
        {5, 2, true, ToolGeometrySideNone, ToolGeometryDirectionRadial},
        {0, 9, false, ToolGeometrySideNone, ToolGeometryDirectionNone},
    };
    for (const auto& c : cases) {
        auto tool = MakeTool(std::make_shared<GrooveTurningCutter>());
        auto a = GrooveTurningCutter::GetParameters(*tool);
        a.ToolSide.SetValue(c.side);
        a.Direction.SetValue(c.direction);
        ToolGeometryRequest request(tool.get(), 0, ToolGeometryParts::Side | ToolGeometryParts::Direction,
                                    ToolPartSide::Cutting);
        EXPECT_EQ(request.Fill(), c.answered) << c.side << "/" << c.direction;
        EXPECT_EQ(request.geometrySide, c.wantSide);
        EXPECT_EQ(request.geometryDirection, c.wantDirection);
        EXPECT_TRUE(request.contour.IsEmpty());
    }
}

// Every plate kind draws a closed insert with one arc at its cutting corner,
// the tip point at the origin and the insert on the side away from the axis.
TEST(TurningToolLogics, EveryPlateKindDrawsItsInsertAtTheTipPoint) {
    const struct {
        PlateType plate;
        double noseRadius;  // mm, of the defaults
        int arcs;
    } cases[] = {
        {PlateType::TwoEdge, 0.4, 1},   {PlateType::Rhombic, 0.8, 1},   {PlateType::Parallelogram, 0.4, 1},
        {PlateType::Triangle, 0.4, 1},  {PlateType::Circle, 6.0, 2},    {PlateType::Polygonal, 0.8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.plate));
        auto tool = MakeTool(std::make_shared<TurningCutter>());
        Set(*tool, L"PlateType", IntValue(static_cast<int>(c.plate)));
        const Curve insert = Contour(*tool, ToolPartSide::Cutting);
        ExpectClosed(insert);
        const auto arcs = Arcs(insert);
        ASSERT_EQ(static_cast<int>(arcs.size()), c.arcs);
        const double r = c.noseRadius / 1000.0;
        EXPECT_NEAR(arcs.front()->GetRadius(), r, 1e-12);
        EXPECT_NEAR(GetRadiusCorner(tool.get()).GetValueAs(KVUnits::Millimeter), c.noseRadius, 1e-9);
        // The tip point is the nose centre less its radius along both axes.
        EXPECT_NEAR((arcs.front()->GetCenter() - Vector2d(r, r)).Length(), 0.0, 1e-12);
        EXPECT_GT(insert.GetBoundRect().left, -1e-12);
        ExpectClosed(Contour(*tool, ToolPartSide::NonCutting));
    }
}

// The outline's points, arcs as chords of a degree at most.
std::vector<Vector2d> Points(const Curve& curve) {
    std::vector<Vector2d> out;
    for (const auto& s : curve) {
        out.push_back(s->GetStart());
        if (s->GetKind() != Geometry2D::SegmentKind::Arc) continue;
        const auto& arc = static_cast<const Geometry2D::Arc&>(*s);
        const Vector2d a = arc.GetStart() - arc.GetCenter();
        const int n = 1 + static_cast<int>(std::abs(arc.GetSweep()) / (kPi / 180));
        for (int i = 1; i < n; ++i) {
            const double t = arc.GetSweep() * i / n;
            out.push_back(arc.GetCenter() + Vector2d(a.x * std::cos(t) - a.y * std::sin(t), a.x * std::sin(t) + a.y * std::cos(t)));
        }
    }
    out.push_back(out.front());
    return out;
}

// The lowest Y where the outline crosses the line at X; none when it misses it.
std::optional<double> LowestAt(const std::vector<Vector2d>& outline, double x) {
    std::optional<double> low;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vector2d a = outline[i], b = outline[i + 1];
        if (std::min(a.x, b.x) > x || std::max(a.x, b.x) < x || std::abs(b.x - a.x) < 1e-15) continue;
        const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        low = low ? std::min(*low, y) : y;
    }
    return low;
}

// Wherever the holder and the insert's cutting edge stand at one distance
// from the axis, the holder keeps behind the edge (on its +Y side): it never
// stands proud of the edge that cuts a face or a shoulder.
TEST(TurningToolLogics, HoldersKeepBehindTheInsertsCuttingEdges) {
    struct Case {
        const char* name;
        std::shared_ptr<IToolLogic> logic;
        std::vector<std::pair<const wchar_t*, double>> values;  // lengths in mm, angles in degrees
    };
    const Case cases[] = {
        {"rhombic 80, entering 95", std::make_shared<TurningCutter>(),
         {{L"Rhombic.EnteringAngle", 95}, {L"Rhombic.RadiusCorner", 0.8}}},
        {"rhombic 35, entering 93", std::make_shared<TurningCutter>(),
         {{L"Rhombic.SharpeningAngle", 35}, {L"Rhombic.EnteringAngle", 93}, {L"Rhombic.InscribedCircle", 9.525}}},
        {"rhombic, holder 1 mm behind the tip", std::make_shared<TurningCutter>(),
         {{L"Rhombic.EnteringAngle", 107.5}, {L"Rhombic.HolderExtension", 1}}},
        {"two-edge bit", std::make_shared<TurningCutter>(), {{L"PlateType", 0}}},
        {"triangle", std::make_shared<TurningCutter>(), {{L"PlateType", 3}}},
        {"groove blade", std::make_shared<GrooveTurningCutter>(), {{L"InsertWidth", 3}, {L"InsertLength", 26}}},
        {"thread insert", std::make_shared<ThreadTurningCutter>(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = MakeTool(c.logic);
        for (const auto& [name, value] : c.values) {
            const auto d = tool->GetParameters().GetType()->FindDescriptorByName(CString(name));
            ASSERT_TRUE(d);
            if (std::wstring(name) == L"PlateType")
                Set(*tool, name, IntValue(static_cast<int>(value)));
            else if (std::wstring(name).find(L"Angle") != std::wstring::npos)
                SetDeg(*tool, name, value);
            else
                SetMm(*tool, name, value);
        }
        const auto insert = Points(Contour(*tool, ToolPartSide::Cutting));
        const auto holder = Points(Contour(*tool, ToolPartSide::NonCutting));
        const KVRect box = Contour(*tool, ToolPartSide::Cutting).GetBoundRect();
        int compared = 0;
        for (int i = 0; i <= 2000; ++i) {
            const double x = box.left + (box.right - box.left) * i / 2000;
            // The edge that cuts a face or a shoulder: where the insert runs
            // within 1 mm of its lowest point (the tip's level).
            const auto edge = LowestAt(insert, x), back = LowestAt(holder, x);
            if (!edge || !back || *edge > box.lower + 0.001) continue;
            ++compared;
            EXPECT_GE(*back, *edge - 1e-5) << "at " << x * 1000 << " mm from the tip";
        }
        EXPECT_GT(compared, 0) << "the holder stands beside the insert somewhere";
    }
}

TEST(TurningToolLogics, RhombicInsertFollowsItsAnglesAndSize) {
    auto tool = MakeTool(std::make_shared<TurningCutter>());
    SetMm(*tool, L"Rhombic.RadiusCorner", 0);
    SetDeg(*tool, L"Rhombic.EnteringAngle", 90);
    SetDeg(*tool, L"Rhombic.SharpeningAngle", 80);
    SetMm(*tool, L"Rhombic.InscribedCircle", 12.7);
    const Curve insert = Contour(*tool, ToolPartSide::Cutting);
    ASSERT_EQ(insert.GetCount(), 4);
    // The main edge runs straight out from the axis, the second edge at 80 degrees beyond it.
    const Vector2d main = insert.GetAt(0).GetEnd() - insert.GetAt(0).GetStart();
    const Vector2d second = insert.GetAt(3).GetStart() - insert.GetAt(3).GetEnd();
    EXPECT_NEAR(std::atan2(main.y, main.x), 0.0, 1e-12);
    EXPECT_NEAR(std::atan2(second.y, second.x), 80.0 * kPi / 180.0, 1e-12);
    // The distance between opposite edges is the inscribed circle.
    EXPECT_NEAR(insert.GetBoundRect().Height(), 0.0127, 1e-12);
}

// A left-hand tool is the mirror image across the X axis; a tool turned over
// mirrors it back.
TEST(TurningToolLogics, HandAndDirectionMirrorTheTool) {
    auto right = MakeTool(std::make_shared<TurningCutter>());
    const KVRect r = Contour(*right, ToolPartSide::Cutting).GetBoundRect();
    const KVRect rh = Contour(*right, ToolPartSide::NonCutting).GetBoundRect();

    auto left = MakeTool(std::make_shared<TurningCutter>());
    Set(*left, L"ToolSide", IntValue(2));
    const KVRect l = Contour(*left, ToolPartSide::Cutting).GetBoundRect();
    const KVRect lh = Contour(*left, ToolPartSide::NonCutting).GetBoundRect();
    EXPECT_NEAR(l.left, r.left, 1e-12);
    EXPECT_NEAR(l.upper, -r.lower, 1e-12);
    EXPECT_NEAR(l.lower, -r.upper, 1e-12);
    EXPECT_NEAR(lh.upper, -rh.lower, 1e-12);

    Set(*left, L"Rhombic.Direction", IntValue(3));
    const KVRect turned = Contour(*left, ToolPartSide::Cutting).GetBoundRect();
    EXPECT_NEAR(turned.upper, r.upper, 1e-12);
    EXPECT_NEAR(turned.lower, r.lower, 1e-12);

    // Pointing along the axis: a quarter turn, the shank along +Y.
    Set(*right, L"Rhombic.Direction", IntValue(1));
    const KVRect axial = Contour(*right, ToolPartSide::NonCutting).GetBoundRect();
    EXPECT_NEAR(axial.upper, rh.right, 1e-12);
    EXPECT_NEAR(axial.left, -rh.upper, 1e-12);
}

TEST(TurningToolLogics, GrooveBladeHasItsWidthAndCornerRadii) {
    auto tool = MakeTool(std::make_shared<GrooveTurningCutter>());
    auto a = GrooveTurningCutter::GetParameters(*tool);
    a.InsertWidth.SetValueAs(4, KVUnits::Millimeter);
    a.FirstRadius.SetValueAs(0.3, KVUnits::Millimeter);
    a.SecondRadius.SetValueAs(0.1, KVUnits::Millimeter);

    a.RadiusType.SetValue(static_cast<int>(RadiusType::Same));
    const Curve same = Contour(*tool, ToolPartSide::Cutting);
    auto arcs = Arcs(same);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0]->GetRadius(), 0.0003, 1e-12);
    EXPECT_NEAR(arcs[1]->GetRadius(), 0.0003, 1e-12);

    a.RadiusType.SetValue(static_cast<int>(RadiusType::Separate));
    const Curve blade = Contour(*tool, ToolPartSide::Cutting);
    arcs = Arcs(blade);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[1]->GetRadius(), 0.0001, 1e-12);
    // The front lies at the tip across the width; the sides narrow behind it.
    const auto& front = blade.GetAt(blade.GetCount() - 1);
    EXPECT_NEAR(front.GetStart().x, 0.0, 1e-12);
    EXPECT_NEAR(front.GetEnd().x, 0.0, 1e-12);
    EXPECT_NEAR(blade.GetBoundRect().lower, 0.0, 1e-12);
    EXPECT_LT(blade.GetBoundRect().upper, 0.004);
    EXPECT_GT(blade.GetBoundRect().upper, 0.0039);

    Machining machining;
    machining.SetToolReference(std::make_unique<DirectToolReference>(tool.get()));
    EXPECT_NEAR(Tools::GetInsertWidth(&machining).GetValueAs(KVUnits::Millimeter), 4.0, 1e-9);
    EXPECT_EQ(Tools::GetInsertWidth(nullptr).GetValueAs(KVUnits::Meter), 0.0);
}

TEST(TurningToolLogics, ThreadInsertPointsItsVAtTheAxis) {
    auto tool = MakeTool(std::make_shared<ThreadTurningCutter>());
    auto a = ThreadTurningCutter::GetParameters(*tool);
    a.ProfileAngle.SetValue(60);
    a.InsertWidth.SetValueAs(6, KVUnits::Millimeter);
    a.RadiusCorner.SetValueAs(0, KVUnits::Millimeter);
    Curve v = Contour(*tool, ToolPartSide::Cutting);
    // The apex at the origin, the flanks at 30 degrees to the X axis.
    EXPECT_EQ(v.GetAt(0).GetStart(), Vector2d());
    const Vector2d flank = v.GetAt(0).GetEnd();
    EXPECT_NEAR(std::atan2(-flank.y, flank.x), kPi / 6.0, 1e-12);
    EXPECT_NEAR(v.GetBoundRect().Height(), 0.006, 1e-12);

    // Angle 0: the V turns a quarter turn and points along -Y.
    a.Angle.SetValueAs(0, KVUnits::Degree);
    v = Contour(*tool, ToolPartSide::Cutting);
    EXPECT_NEAR(v.GetBoundRect().lower, 0.0, 1e-12);
    EXPECT_NEAR(v.GetBoundRect().Width(), 0.006, 1e-12);
}

// Values that make no insert leave the profile unanswered; side and direction
// still answer.
TEST(TurningToolLogics, AnInsertOfImpossibleValuesIsNoAnswer) {
    auto tool = MakeTool(std::make_shared<TurningCutter>());
    SetDeg(*tool, L"Rhombic.SharpeningAngle", 180);
    ToolGeometryRequest contour(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    EXPECT_FALSE(contour.Fill());
    ToolGeometryRequest sideAndContour(tool.get(), 0, ToolGeometryParts::Contour | ToolGeometryParts::Side,
                                       ToolPartSide::Cutting);
    EXPECT_TRUE(sideAndContour.Fill());
    EXPECT_EQ(GetRadiusCorner(tool.get()).GetValueAs(KVUnits::Meter), 0.0);

    Set(*tool, L"PlateType", IntValue(17));
    EXPECT_FALSE(ToolGeometryRequest(tool.get(), 0, ToolGeometryParts::Contour, ToolPartSide::NonCutting).Fill());
    EXPECT_EQ(GetRadiusCorner(nullptr).GetValueAs(KVUnits::Meter), 0.0);
}

// The bodies are the profiles swept by the insert's and the holder's thickness.
TEST(TurningToolLogics, BodiesAreTheProfilesSweptByTheirThickness) {
    auto tool = MakeTool(std::make_shared<TurningCutter>());
    SetMm(*tool, L"Rhombic.ThicknessPlate", 5);
    SetMm(*tool, L"Rhombic.HolderThickness", 25);
    for (const auto& [side, thickness] : {std::pair(ToolPartSide::Cutting, 0.005), std::pair(ToolPartSide::NonCutting, 0.025)}) {
        ToolGeometryRequest request(tool.get(), 0, ToolGeometryParts::Bodies, side);
        ASSERT_TRUE(request.Fill());
        ASSERT_EQ(request.bodies.size(), 1u);
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get({request.bodies[0]->GetBodyTag()}, {}, LCSystem::GLOBAL);
        EXPECT_NEAR(box.coord[2], -thickness, 1e-9);
        EXPECT_NEAR(box.coord[5], 0.0, 1e-9);
        const KVRect profile = Contour(*tool, side).GetBoundRect();
        EXPECT_NEAR(box.coord[1], profile.lower, 1e-4);  // arcs as chords
        EXPECT_NEAR(box.coord[3], profile.right, 1e-9);
    }
}

// The contour service hands the tool in its drawing frame; the adjustment the
// calculation makes (minus the export origin, half a turn) brings the tip
// point to the origin with the axis along X.
TEST(TurningToolContour, AdjustedContoursHaveTheTipAtTheOrigin) {
    auto tool = MakeTool(std::make_shared<TurningCutter>());
    SetMm(*tool, L"Rhombic.HolderWorkingWidth", 32);
    SetMm(*tool, L"Rhombic.ThicknessPlate", 4);
    SetMm(*tool, L"Rhombic.HolderThickness", 25);
    SetDeg(*tool, L"Rhombic.EnteringAngle", 93);
    const Vector2d origin = GetExportOrigin(*tool);
    EXPECT_NEAR((origin - Vector2d(0.032, 0)).Length(), 0, 1e-15);

    const TurningToolContourData data = GetTurningToolContourData(*tool, true);
    EXPECT_EQ(data.hand, 1);
    EXPECT_NEAR(data.toolThickness, 0.004, 1e-15);
    EXPECT_NEAR(data.holderThickness, 0.025, 1e-15);
    EXPECT_NEAR(data.clearanceAngle, 93.0, 1e-12);
    EXPECT_FALSE(data.twoContourHolder);
    // The shank's back side lies on the drawing's Y axis.
    EXPECT_NEAR(data.holderContour.GetBoundRect().left, 0.0, 1e-15);

    const TurningToolContourData adjusted = AdjustTurningToolContourData(data, -origin, kPi);
    const Curve insert = Contour(*tool, ToolPartSide::Cutting);
    const auto nose = Arcs(insert).front()->GetCenter();
    const auto adjustedNose = Arcs(adjusted.toolContour).front()->GetCenter();
    // A quarter turn clockwise of the tool frame: (x, y) -> (y, -x).
    EXPECT_NEAR((adjustedNose - Vector2d(nose.y, -nose.x)).Length(), 0.0, 1e-15);
    ExpectClosed(adjusted.toolContour);
    ExpectClosed(adjusted.holderContour);

    EXPECT_TRUE(GetTurningToolContourData(*tool, false).holderContour.IsEmpty());
}

TEST(TurningToolContour, RoundShankHolderIsGivenAsHeadAndBar) {
    auto tool = MakeTool(std::make_shared<GrooveTurningCutter>());
    auto a = GrooveTurningCutter::GetParameters(*tool);
    a.ToolSide.SetValue(2);
    a.HolderType.SetValue(static_cast<int>(HolderType::Round));
    const TurningToolContourData data = GetTurningToolContourData(*tool, true);
    EXPECT_EQ(data.hand, -1);
    ASSERT_TRUE(data.twoContourHolder);
    ExpectClosed(data.holderHeadContour);
    ExpectClosed(data.holderShankContour);
    // Head and bar together span the holder.
    const KVRect all = data.holderContour.GetBoundRect();
    const KVRect head = data.holderHeadContour.GetBoundRect();
    const KVRect bar = data.holderShankContour.GetBoundRect();
    EXPECT_NEAR(std::min(head.lower, bar.lower), all.lower, 1e-15);
    EXPECT_NEAR(std::max(head.upper, bar.upper), all.upper, 1e-15);
    EXPECT_NEAR(head.upper, bar.lower, 1e-15);
}

TEST(TurningToolContour, OtherToolsHaveNoTurningContours) {
    auto mill = MakeTool(Tools2::GetDefaultToolLogicFactory().Create(CString(L"CylinderMill")));
    const TurningToolContourData data = GetTurningToolContourData(*mill, true);
    EXPECT_TRUE(data.toolContour.IsEmpty());
    EXPECT_TRUE(data.holderContour.IsEmpty());
    EXPECT_EQ(GetExportOrigin(*mill), Vector2d());
}

// The tracking point is the tip point in the drawing frame; its centre the
// nose centre there.
TEST(MachiningTrackingPoint, TurningToolsTrackTheirTipPoint) {
    Machining machining;
    EXPECT_EQ(machining.GetToolTrackingPoint(KVUnits::Millimeter), Vector2d());
    auto tool = MakeTool(std::make_shared<TurningCutter>());
    SetMm(*tool, L"Rhombic.HolderWorkingWidth", 32);
    SetMm(*tool, L"Rhombic.RadiusCorner", 0.8);
    machining.SetToolReference(std::make_unique<DirectToolReference>(tool.get()));
    const Vector2d t = machining.GetToolTrackingPoint(KVUnits::Millimeter);
    const Vector2d c = machining.GetToolTrackingPointCenter(KVUnits::Millimeter);
    EXPECT_NEAR((t - Vector2d(32, 0)).Length(), 0, 1e-9);
    // Nose centre (0.8, 0.8) of the tool frame, a quarter turn on.
    EXPECT_NEAR((c - t - Vector2d(-0.8, 0.8)).Length(), 0, 1e-9);
    EXPECT_NEAR(machining.GetToolTrackingPoint().x, 0.032, 1e-12);

    auto mill = MakeTool(Tools2::GetDefaultToolLogicFactory().Create(CString(L"CylinderMill")));
    machining.SetToolReference(std::make_unique<DirectToolReference>(mill.get()));
    EXPECT_EQ(machining.GetToolTrackingPointCenter(), Vector2d());
}

// A mill tracks the point its machining sets, else its tip; a turning tool
// keeps its insert's tip whatever the machining holds.
TEST(MachiningTrackingPoint, MillsTrackThePointTheMachiningSets) {
    Machining machining;
    machining.SetMillTrackingPoint(Vector2d(0.003, 0.002));
    EXPECT_EQ(machining.GetToolTrackingPoint(), Vector2d()) << "no tool, no point";
    auto mill = MakeTool(Tools2::GetDefaultToolLogicFactory().Create(CString(L"CylinderMill")));
    machining.SetToolReference(std::make_unique<DirectToolReference>(mill.get()));
    EXPECT_NEAR((machining.GetToolTrackingPoint(KVUnits::Millimeter) - Vector2d(3, 2)).Length(), 0, 1e-12);
    EXPECT_NEAR((machining.GetToolTrackingPointCenter(KVUnits::Millimeter) - Vector2d(3, 2)).Length(), 0, 1e-12);

    auto turning = MakeTool(std::make_shared<TurningCutter>());
    SetMm(*turning, L"Rhombic.HolderWorkingWidth", 32);
    machining.SetToolReference(std::make_unique<DirectToolReference>(turning.get()));
    EXPECT_NEAR((machining.GetToolTrackingPoint(KVUnits::Millimeter) - Vector2d(32, 0)).Length(), 0, 1e-9);
}

}  // namespace KAVRI_UNIT_ID
