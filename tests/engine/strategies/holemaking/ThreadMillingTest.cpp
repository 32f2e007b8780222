// Thread milling: its usage rules and defaults from the tool, the profile
// thread heights, the axial-pass range, the validator's texts, the strategy's
// information, task and pass direction, and its values from source.

#include "TestNames.h"
#include "HoleTestScene.h"

#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/scene/PickFilters.h"
#include "kavri/geometry/Solids.h"

#include <cmath>

#include <gtest/gtest.h>

#include <climits>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {
DoubleValue Degrees(double v) { return DoubleValue(v, KVUnits::Degree.GetUnit()); }

// A multi-turn thread mill of the pitch and teeth.
Tools2::ThreadMillParametersAccessor MultiTurn(HoleScene& scene, double pitchMm, int teeth) {
    auto mill = scene.SetThreadMill(1);
    mill.Pitch.SetValue(Mm(pitchMm));
    mill.Teeth.SetValue(teeth);
    return mill;
}
}  // namespace

TEST(ThreadMillingDefaults, ProfileThreadHeights) {
    struct Case {
        double angle, pitch, height;
    };
    const Case cases[] = {{60, 1.5, 0.8118988155}, {55, 2, 1.280654}, {30, 1.5, 0.9}, {30, 1.0, 0.65},
                          {30, 6, 3.5},           {30, 14, 8.0},      {45, 1.5, 0.0}, {30, 0, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(HoleThreadMillingDefaultGetter::GetGOSTThreadHeight(Degrees(c.angle), Mm(c.pitch)), c.height, 1e-9)
            << c.angle << " deg, " << c.pitch << " mm";
    // The pitch is read in millimetres whatever its unit.
    EXPECT_NEAR(HoleThreadMillingDefaultGetter::GetGOSTThreadHeight(Degrees(60), DoubleValue(0.0015, KVUnits::Meter.GetUnit())),
                0.8118988155, 1e-9);
}

TEST(ThreadMillingDefaults, AxialPassesFromToolAndHoles) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    HoleThreadMillingDefaultGetter getter(scene.machining);
    auto& passes = p.Strategy->AxialPasses;
    EXPECT_EQ(getter(passes).AsIntValue().GetValue(), 1);  // no tool

    MultiTurn(scene, 1.5, 4);
    EXPECT_EQ(getter(passes).AsIntValue().GetValue(), 1);  // no holes
    scene.AddHole(p.Geometry->ThreadMillingHoles, nullptr, 10, 12);
    scene.AddHole(p.Geometry->ThreadMillingHoles, nullptr, 10, 20);
    EXPECT_EQ(getter(passes).AsIntValue().GetValue(), 4);  // the deepest hole, 20 mm
    EXPECT_NEAR(InMm(getter(p.Strategy->HoleDepthFromToolLength).AsDoubleValue()), 6.0, 1e-12);

    // A tool of no pitch or no teeth reaches nothing: the descriptor's default.
    MultiTurn(scene, 0.0, 4);
    EXPECT_EQ(getter(passes).AsIntValue().GetValue(), 1);
    MultiTurn(scene, 1.5, 0);
    EXPECT_EQ(getter(passes).AsIntValue().GetValue(), 1);
}

// The lead shapes in use are those the conversion sends: a line's length; a
// helix's flip with its width and length or its diameter and sweep; the
// tangential extension on an external thread; never the tool's entry part.
TEST(ThreadMillingCheckers, LeadShapesAsSent) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    auto& l = *p.AuxiliaryTransformation->LeadInOut.Get();
    HoleThreadMillingChecker checker(scene.machining);
    const auto used = [&](const BaseParameterAccessor& member) { return checker(member); };

    p.Geometry->ThreadMillingStrategy.SetValue(0);
    l.LeadInType.SetValue(3);
    l.LeadInMovementParams.SetValue(1);
    EXPECT_TRUE(used(l.LeadInArcSweep) && used(l.LeadInArcDiameterPercent) && used(l.LeadInFlip));
    EXPECT_FALSE(used(l.LeadInWidth));
    EXPECT_FALSE(used(l.LeadInLength));
    EXPECT_FALSE(used(l.LeadInTanExtParams));
    EXPECT_FALSE(used(l.LeadInTanExtPercent));
    EXPECT_FALSE(used(l.LeadInUseToolEntryPart));
    l.LeadInMovementParams.SetValue(0);
    EXPECT_TRUE(used(l.LeadInWidth) && used(l.LeadInLength));
    EXPECT_FALSE(used(l.LeadInArcSweep));
    l.LeadInType.SetValue(1);
    EXPECT_TRUE(used(l.LeadInLength));
    EXPECT_FALSE(used(l.LeadInWidth) || used(l.LeadInFlip) || used(l.LeadInMovementParams));

    p.Geometry->ThreadMillingStrategy.SetValue(1);
    l.LeadOutTanExtParams.SetValue(0);
    EXPECT_TRUE(used(l.LeadOutTanExtParams) && used(l.LeadOutTanExtPercent));
    EXPECT_FALSE(used(l.LeadOutTanExtValue));
    l.LeadOutTanExtParams.SetValue(1);
    EXPECT_TRUE(used(l.LeadOutTanExtValue));
    EXPECT_FALSE(used(l.LeadOutTanExtPercent));
    l.LeadOutUse.SetValue(false);
    EXPECT_FALSE(used(l.LeadOutTanExtValue) || used(l.LeadOutArcSweep) || used(l.LeadOutLength));
}

// One lead height is sent, the safe point of the end the pass starts at;
// the task links the threads by the transition kind alone, so no movement
// shape is in use whatever the transition, and no tolerance or pause.
TEST(ThreadMillingCheckers, TheStartingLeadsHeightAndNoMovementShape) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    auto& l = *p.AuxiliaryTransformation->LeadInOut.Get();
    auto& t = *p.AuxiliaryTransformation->Transition.Get();
    HoleThreadMillingChecker checker(scene.machining);
    for (int spindle : {0, 1}) {
        p.MachiningRegimes->SpindleDirection.SetValue(spindle);
        const bool fromEnd = HoleThreadMillingStrategy::IsPathStartFromHoleEnd(scene.machining);
        EXPECT_EQ(checker(l.LeadOutHeight), fromEnd) << spindle;
        EXPECT_EQ(checker(l.LeadInHeight), !fromEnd) << spindle;
    }
    t.HoleTransitionType.SetValue(2);
    t.AreaTransitionType.SetValue(2);
    EXPECT_FALSE(checker(t.HoleMovementType));
    EXPECT_FALSE(checker(t.AreaMovementType));
    EXPECT_TRUE(checker(t.AreaTransitionType));
    // Nor a tolerance or a dwell: the runs are exact arcs and helices.
    EXPECT_FALSE(checker(p.Strategy->CutTolerance));
    EXPECT_FALSE(checker(p.Strategy->PauseTime));
}

TEST(ThreadMillingDefaults, ThreadFromTheTool) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    auto& geometry = *p.Geometry.Get();
    HoleThreadMillingChecker checker(scene.machining);
    HoleThreadMillingDefaultGetter getter(scene.machining);

    // No tool: neither the thread nor the multi-turn parameters are in use.
    for (const BaseParameterAccessor* member :
         {static_cast<const BaseParameterAccessor*>(&geometry.ThreadPitch), static_cast<const BaseParameterAccessor*>(&geometry.TPI),
          static_cast<const BaseParameterAccessor*>(&p.Strategy->HoleDepthFromToolLength),
          static_cast<const BaseParameterAccessor*>(&p.Strategy->AxialPasses),
          static_cast<const BaseParameterAccessor*>(&p.Strategy->SetAxialPasses)})
        EXPECT_FALSE(checker(*member));
    p.Strategy->HoleDepth.SetValue(1);
    EXPECT_TRUE(checker(p.Strategy->CommonHoleDepth));
    EXPECT_DOUBLE_EQ(InMm(getter(geometry.ThreadPitch).AsDoubleValue()), 0.0);

    // A single-turn tool without thread range: pitch from its profile.
    auto mill = scene.SetThreadMill(0, 8);
    mill.CoreDiameter.SetValue(Mm(6.5));
    mill.ProfileAngle.SetValue(Degrees(60));
    EXPECT_TRUE(checker(geometry.ThreadPitch));
    EXPECT_FALSE(checker(geometry.TPI));
    EXPECT_DOUBLE_EQ(InMm(getter(geometry.ThreadPitch).AsDoubleValue()), 0.87);  // 1.5 * tan 30 deg, to 0.01

    // A multi-turn tool given in threads per inch: TPI in use, the hole's height from its TPI.
    mill = MultiTurn(scene, 1.27, 5);
    mill.PitchKind.SetValue(1);
    mill.TPI.SetValue(DoubleValue(18.0));
    mill.ProfileAngle.SetValue(Degrees(60));
    EXPECT_FALSE(checker(geometry.ThreadPitch));
    EXPECT_TRUE(checker(geometry.TPI));
    EXPECT_TRUE(checker(p.Strategy->AxialPasses));
    EXPECT_FALSE(checker(p.Strategy->CommonHoleDepth));
    EXPECT_DOUBLE_EQ(getter(geometry.TPI).AsDoubleValue().GetValue(), 18.0);
    scene.AddHole(geometry.ThreadMillingHoles, nullptr);
    auto hole = geometry.ThreadMillingHoles.GetAt(0);
    hole->TPI.SetValue(DoubleValue(20.0));
    EXPECT_NEAR(InMm(getter(hole->ThreadHeight).AsDoubleValue()), 1.27 * 0.541265877, 1e-9);
    EXPECT_NEAR(getter(hole->TPI).AsDoubleValue().GetValue(), 18.0, 1e-12);  // any hole's TPI by identifier

    // Steps and passes follow their switches.
    EXPECT_TRUE(checker(p.Strategy->CutsStep));
    EXPECT_FALSE(checker(p.Strategy->DistanceStep));
    p.Strategy->StepSelectionMethod.SetValue(2);
    EXPECT_TRUE(checker(p.Strategy->MinDistance));
    EXPECT_FALSE(checker(p.Strategy->MultiPassesSpacing));
}

TEST(ThreadMillingAxialPassRange, FromLengthPitchAndTeeth) {
    struct Case {
        const char* what;
        int kind, teeth;
        int depthMode;                   // 0 Specified, 1 Common
        double fromTool, common, pitch;  // mm
        std::vector<double> depths;      // mm, Specified holes
        int maximum;
    };
    const Case cases[] = {
        {"two teeth round up", 1, 2, 1, 10, 5, 1.5, {}, 7},
        {"three teeth round down", 1, 3, 1, 10, 5, 1.5, {}, 6},
        {"an exact multiple, two teeth", 1, 2, 1, 12, 5, 1.5, {}, 8},
        {"an exact multiple, three teeth", 1, 3, 1, 12, 5, 1.5, {}, 8},
        {"a single-turn tool measures the common depth", 0, 3, 1, 10, 4.5, 1.5, {}, 3},
        {"the shallowest hole", 1, 4, 0, 0, 0, 2, {12, 8, 15}, 4},
        {"no holes", 1, 4, 0, 0, 0, 2, {}, INT_MAX},
        {"one tooth", 1, 1, 1, 10, 5, 1.5, {}, INT_MAX},
        {"a pitch of zero", 1, 3, 1, 10, 5, 0, {}, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoleScene scene;
        auto p = scene.Type<HoleThreadMillingStrategy>();
        auto mill = scene.SetThreadMill(c.kind);
        mill.Teeth.SetValue(c.teeth);
        mill.Pitch.SetValue(Mm(1.5));
        p.Strategy->HoleDepth.SetValue(c.depthMode);
        p.Strategy->HoleDepthFromToolLength.SetValue(Mm(c.fromTool));
        p.Strategy->CommonHoleDepth.SetValue(Mm(c.common));
        p.Geometry->ThreadPitch.SetValue(Mm(c.pitch));
        for (double depth : c.depths) scene.AddHole(p.Geometry->ThreadMillingHoles, nullptr, 10, depth);
        EXPECT_EQ(HoleThreadMillingValidator::GetRangeAxialPasses(scene.machining).second, c.maximum);
    }
    HoleScene bare;
    bare.Type<HoleThreadMillingStrategy>();
    EXPECT_EQ(HoleThreadMillingValidator::GetRangeAxialPasses(bare.machining), std::make_pair(1, INT_MAX));
}

namespace {
bool Contains(const std::vector<std::string>& texts, const std::string& wanted) {
    for (const auto& t : texts)
        if (t == wanted) return true;
    return false;
}
}  // namespace

TEST(ThreadMillingValidator, HoleTextsCarryTheHolesNumber) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    auto& geometry = *p.Geometry.Get();
    auto mill = scene.SetThreadMill(0, 8);
    mill.ThreadRange.SetValue(true);
    mill.MinPitch.SetValue(Mm(1.0));
    mill.MaxPitch.SetValue(Mm(2.0));
    geometry.Offset.SetValue(Mm(0.2));
    scene.AddHole(geometry.ThreadMillingHoles, nullptr);  // unresolvable: skipped, its number used up
    scene.AddHole(geometry.ThreadMillingHoles, &scene.AddPoint("a", {10, 10, 0}), 10.41);
    scene.AddHole(geometry.ThreadMillingHoles, &scene.AddPoint("b", {30, 10, 0}), 10.4);
    for (int i = 1; i < 3; ++i) {
        auto hole = geometry.ThreadMillingHoles.GetAt(i);
        hole->ThreadHeight.SetValue(Mm(1.0));
        hole->Pitch.SetValue(Mm(i == 1 ? 1.5 : 2.5));
    }

    Auxiliary::BaseValidityChecker checker;
    HoleThreadMillingValidator validator{ToolPathTaskContext(scene.machining)};
    EXPECT_FALSE(validator.Validate(checker));
    const auto texts = Texts(checker);
    EXPECT_TRUE(Contains(texts, "Hole 3: the diameter should be > 10.4000 mm"));
    EXPECT_FALSE(Contains(texts, "Hole 2: the diameter should be > 10.4000 mm"));
    EXPECT_TRUE(Contains(texts, "Hole 3: the thread pitch should be \u2264 2.0000 mm"));
    EXPECT_FALSE(Contains(texts, "Hole 1: the diameter should be > 10.4000 mm"));
    EXPECT_TRUE(checker.GetParametersPath().empty());

    // An external thread: any positive diameter passes.
    geometry.ThreadMillingStrategy.SetValue(1);
    Auxiliary::BaseValidityChecker external;
    validator.Validate(external);
    for (const auto& text : Texts(external)) EXPECT_EQ(text.find("diameter"), std::string::npos) << text;

    Auxiliary::BaseValidityChecker none;
    EXPECT_FALSE(HoleThreadMillingValidator(ToolPathTaskContext(nullptr)).Validate(none));
    EXPECT_TRUE(none.GetMessages().empty());
}

TEST(ThreadMillingValidator, UserAxialPassesBoundTheDepths) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    MultiTurn(scene, 1.5, 4);
    auto& strategy = *p.Strategy.Get();
    strategy.AxialPassesMethod.SetValue(1);
    strategy.AxialPasses.SetValue(2);
    scene.AddHole(p.Geometry->ThreadMillingHoles, &scene.AddPoint("a", {10, 10, 0}), 20, 13);
    Auxiliary::BaseValidityChecker checker;
    HoleThreadMillingValidator(ToolPathTaskContext(scene.machining)).Validate(checker);
    EXPECT_TRUE(Contains(Texts(checker), "Hole 1: the depth should be \u2264 12.7500 mm"));
}

TEST(ThreadMillingValidator, LeadsAndGaps) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    auto& leads = *p.AuxiliaryTransformation->LeadInOut.Get();
    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    leads.LeadInUse.SetValue(true);
    leads.LeadInHeight.SetValue(Mm(2));
    leads.LeadInType.SetValue(3);
    leads.LeadInMovementParams.SetValue(1);
    leads.LeadInArcDiameterPercent.SetValue(DoubleValue(0.0));
    leads.LeadOutUse.SetValue(true);
    leads.LeadOutHeight.SetValue(Mm(3));
    level.SafetyMovementGap.SetValue(Mm(3));
    level.RapidMovementGap.SetValue(Mm(3.5));
    Auxiliary::BaseValidityChecker checker;
    HoleThreadMillingValidator(ToolPathTaskContext(scene.machining)).Validate(checker);
    const auto texts = Texts(checker);
    EXPECT_TRUE(Contains(texts, "KavriCAM:MW.Parameters.AuxiliaryLeadInOut.LeadInArcDiameterPercent should be > 0.0000 %"));
    int gaps = 0;
    for (const auto& message : checker.GetMessages())
        for (const auto& id : message.parameters) gaps += id == level.SafetyMovementGap.GetParameterUID();
    EXPECT_EQ(gaps, 1);  // 3 mm is not above the 3 mm lead-out; the rapid gap of 3.5 is
}

TEST(ThreadMillingStrategy, PassStartsAtTheHoleEnd) {
    // Internal/external, thread direction, cutting direction: the spindle direction that starts at the end.
    const int table[8][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 0},
                             {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 1, 0, 0}, {1, 1, 1, 1}};
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    for (const auto& row : table) {
        p.Geometry->ThreadMillingStrategy.SetValue(row[0]);
        p.Geometry->ThreadDirection.SetValue(row[1]);
        p.Strategy->CuttingDirection.SetValue(row[2]);
        for (int spindle : {0, 1, 2}) {
            p.MachiningRegimes->SpindleDirection.SetValue(spindle);
            EXPECT_EQ(HoleThreadMillingStrategy::IsPathStartFromHoleEnd(scene.machining), spindle == row[3])
                << row[0] << row[1] << row[2] << " spindle " << spindle;
        }
    }
}

TEST(ThreadMillingStrategy, InformationAndTask) {
    const HoleThreadMillingStrategy strategy;
    const StrategyInfo info = strategy.GetInfo();
    EXPECT_EQ(info.Uid, HoleThreadMillingStrategy::UID);
    EXPECT_EQ(info.Category, 3u);
    ASSERT_EQ(info.PreferredTools.size(), 1u);
    EXPECT_EQ(strategy.GetCommandId(), 45);

    // Without a thread mill: no task, and the reason in the log.
    std::wstring logged;
    auto previous = Kavri::Diagnostics::SetSink([&logged](int, std::wstring_view text) { logged += text; });
    HoleScene scene;
    scene.Type<HoleThreadMillingStrategy>();
    scene.SetMill(8);
    EXPECT_EQ(strategy.CreateTask(ToolPathTaskContext(scene.machining)), nullptr);
    Kavri::Diagnostics::SetSink(previous);
    EXPECT_NE(logged.find(L"needs a thread mill"), std::wstring::npos);
}

TEST(ThreadMillingStrategy, HolePitchFromTheTypedGeometryPitchElseTheTool) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    MultiTurn(scene, 1.5, 4);
    auto& geometry = *p.Geometry.Get();
    scene.AddHole(geometry.ThreadMillingHoles, nullptr);
    auto hole = geometry.ThreadMillingHoles.GetAt(0);
    const HoleThreadMillingStrategy strategy;
    const auto regenerate = [&](const BaseParameterAccessor& member, BaseValue& value) {
        ParameterFullId id{{p.Geometry.GetParameterUID(), -1},
                           {geometry.ThreadMillingHoles.GetParameterUID(), 0},
                           {member.GetParameterUID(), -1}};
        StrategyRegenerateContext strategyContext(&scene.machining);
        ValueFromSourceRegenerateContext valueContext(&scene.machining.GetParameters(), id, &value);
        return strategy.RegenerateValueFromSource(strategyContext, valueContext);
    };
    DoubleValue pitch = Mm(0);
    ASSERT_TRUE(regenerate(hole->Pitch, pitch));
    EXPECT_DOUBLE_EQ(InMm(pitch), 1.5);  // the geometry's pitch follows the tool
    geometry.ThreadPitch.SetValue(DoubleValue(0.00125, KVUnits::Meter.GetUnit()));
    ASSERT_TRUE(regenerate(hole->Pitch, pitch));
    EXPECT_EQ(pitch.GetUnit(), KVUnits::Meter.GetUnit());  // taken over whole
    EXPECT_DOUBLE_EQ(pitch.GetValue(), 0.00125);

    // A hole's start from its point, in the machine system.
    scene.SetMcs(LCSystem({0, 0, 0.005}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    hole->Point.SetValue(scene.Ref(&scene.AddPoint("p", {3, 4, 20})));
    DoubleValue z = Mm(0);
    ASSERT_TRUE(regenerate(hole->FromZ, z));
    EXPECT_NEAR(InMm(z), 15.0, 1e-9);
}

TEST(CylinderFaceFilter, HolesAndBossesByThreadSide) {
    using Kavri::Thread::Specifications::ThreadSide;
    using KVM::SSE::Vector3d;
    HoleScene scene;
    // A 60 x 40 x 10 mm block with a 10 mm hole through it and a 12 mm boss on top.
    int block = Kavri::Geometry::MakeBox({0, 0, 0}, 0.06, 0.04, 0.01);
    block = Kavri::Geometry::Subtract(block, {Kavri::Geometry::MakeCylinder({0.015, 0.02, -0.001}, {0, 0, 1}, 0.005, 0.012)});
    block = Kavri::Geometry::Unite(block, {Kavri::Geometry::MakeCylinder({0.045, 0.02, 0.01}, {0, 0, 1}, 0.006, 0.005)});
    auto& body = AddBody(scene.doc, "block", block);
    SelectableObject* hole = nullptr;
    SelectableObject* boss = nullptr;
    for (int i = 0; AddSelScnObj* face = scene.doc.GetElement(body, IdentifyType::Face, i); ++i) {
        double box[6];
        if (!face->GetBox(box, true)) continue;
        const double width = box[3] - box[0];
        if (std::abs(width - 0.010) < 1e-6 && box[2] < 0.001) hole = face;
        if (std::abs(width - 0.012) < 1e-6 && box[5] - box[2] > 0.004) boss = face;
    }
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(boss, nullptr);
    SelectableObject* top = scene.doc.GetElement(body, IdentifyType::Face, 0);

    auto small = std::make_unique<Tool>();
    small->SetLogic(std::make_shared<Tools2::ThreadMillLogic>());
    Tools2::ThreadMillLogic::GetParameters(*small).Diameter.SetValue(Mm(8));
    auto wide = std::make_unique<Tool>();
    wide->SetLogic(std::make_shared<Tools2::ThreadMillLogic>());
    Tools2::ThreadMillLogic::GetParameters(*wide).Diameter.SetValue(Mm(10));

    const LCSystem frame;
    const Pemlo::CylinderFaceFilterWithAxisCheck internal(false, frame, small.get(), ThreadSide::Internal);
    const Pemlo::CylinderFaceFilterWithAxisCheck external(false, frame, small.get(), ThreadSide::External);
    const Pemlo::CylinderFaceFilterWithAxisCheck tooWide(false, frame, wide.get(), ThreadSide::Internal);
    const Pemlo::CylinderFaceFilterWithAxisCheck anySide(false, frame, nullptr, std::nullopt);
    EXPECT_EQ(internal.CanSelect(hole), hole);
    EXPECT_EQ(internal.CanSelect(boss), nullptr);
    EXPECT_EQ(external.CanSelect(boss), boss);
    EXPECT_EQ(anySide.CanSelect(boss), boss);
    EXPECT_EQ(external.CanSelect(hole), nullptr);
    EXPECT_EQ(tooWide.CanSelect(hole), nullptr);  // not wider than the tool
    EXPECT_EQ(anySide.CanSelect(hole), hole);
    EXPECT_EQ(anySide.CanSelect(top), top == hole || top == boss ? top : nullptr);
    EXPECT_EQ(anySide.CanSelect(nullptr), nullptr);

    // A frame whose Z lies across the cylinders refuses them, whole or partial faces alike.
    const LCSystem side({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(Pemlo::CylinderFaceFilterWithAxisCheck(false, side, nullptr, std::nullopt).CanSelect(hole), nullptr);
    EXPECT_EQ(Pemlo::CylinderFaceFilterWithAxisCheck(true, side, nullptr, std::nullopt).CanSelect(hole), nullptr);
}

TEST(ThreadMillingValidator, SingularMachineSystemIsReported) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    scene.AddHole(p.Geometry->ThreadMillingHoles, &scene.AddPoint("a", {10, 10, 0}));
    scene.SetMcs(LCSystem({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(HoleThreadMillingValidator(ToolPathTaskContext(scene.machining)).Validate(checker));
    EXPECT_TRUE(Contains(Texts(checker), CString(SingularSystemMessage()).ToUtf8()));
}

}  // namespace KAVRI_UNIT_ID
