// The groove and profile machinings: which parameters are in use, the
// groove's values taken from the model, the validators' limitation and value
// rules, and the strategies as the factory offers them.

#include "TestNames.h"
#include "TurningScene.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/ValidityChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }
double InMm(const VariantValue& v) { return v.AsDoubleValue().GetValueAs(KVUnits::Millimeter); }

std::vector<std::string> Messages(const Auxiliary::BaseValidityChecker& checker) {
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) texts.push_back(message.text.ToUtf8());
    return texts;
}
int Count(const std::vector<std::string>& texts, const std::string& part) {
    int n = 0;
    for (const auto& t : texts) n += t.find(part) != std::string::npos;
    return n;
}

struct GrooveScene : TurningScene {
    GrooveScene() { machining.GetParameters().SetType(GrooveParametersAccessor::GetType()); }
    GrooveParametersAccessor Root() { return GetGrooveParameters(machining); }
};
struct ProfileScene : TurningScene {
    ProfileScene() { machining.GetParameters().SetType(ProfileParametersAccessor::GetType()); }
    ProfileParametersAccessor Root() { return GetProfileParameters(machining); }
};

// A limitation set to a plain number.
void Set(AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& limitation, double mm) {
    limitation->Numeric.SetValue(Mm(mm));
    limitation->TotalOffsetMode.SetValue(false);
}

std::unique_ptr<Tool> GrooveCutter(double widthMm, int side = 1, int direction = 2) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::make_shared<ToolLogics::GrooveTurningCutter>());
    auto p = ToolLogics::GrooveTurningCutter::GetParameters(*tool);
    p.InsertWidth.SetValue(Mm(widthMm));
    p.ToolSide.SetValue(side);
    p.Direction.SetValue(direction);
    return tool;
}
}  // namespace

TEST(GrooveProfileStrategies, FactoryOffersBothAtTheirCommandNumbers) {
    auto groove = std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::TurningGroove));
    auto profile = std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::TurningProfile));
    ASSERT_TRUE(groove && profile);
    EXPECT_EQ(groove->GetCommandId(), 37);
    EXPECT_EQ(profile->GetCommandId(), 32);
    ASSERT_EQ(profile->GetInfo().PreferredTools.size(), 2u);
    EXPECT_EQ(profile->GetInfo().PreferredTools[0].ToolLogic, ToolLogics::GrooveTurningCutter::UID);
}

TEST(GrooveUsage, SwitchesBringTheirValuesIntoUse) {
    GrooveScene scene;
    auto root = scene.Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.AuxiliaryTransformations->EntryAndExit.Get();
    auto& leads = *root.AuxiliaryTransformations->LeadInOut.Get();
    GrooveChecker checker(scene.machining);
    const struct {
        const char* name;
        std::function<void()> set;
        const BaseParameterAccessor& parameter;
        bool inUse;
    } cases[] = {
        {"new: limits offset", [] {}, g.LimitsOffset, true},
        {"no stock: limits offset", [&] { g.UseStock.SetValue(false); }, g.LimitsOffset, false},
        {"groove: step", [] {}, s.StepBetweenGrooves, true},
        {"profile: step", [&] { s.StrategyType.SetValue(1); }, s.StepBetweenGrooves, false},
        {"profile: chip breaking", [] {}, s.ChipBreaking, false},
        {"profile: local exit", [] {}, s.LoclalExit, false},
        // The dependants follow their switches whatever the strategy type.
        {"profile, breaking on: dive step", [&] { s.ChipBreaking.SetValue(true); }, s.DiveStep, true},
        {"breaking off: rebound", [&] { s.ChipBreaking.SetValue(false); }, s.ReboundValue, false},
        {"exit off: wall offset", [] {}, s.OffsetFromWall, false},
        {"exit on: exit angle", [&] { s.LoclalExit.SetValue(true); }, s.ExitAngle, true},
        {"global: global offset", [] {}, g.GlobalOffset, true},
        {"global: radial offset", [] {}, g.RadialOffset, false},
        {"radial-axial: axial offset", [&] { g.PartAllowance.SetValue(1); }, g.AxialOffset, true},
        {"other allowance: global offset", [&] { g.PartAllowance.SetValue(5); }, g.GlobalOffset, false},
        {"other allowance: radial offset", [] {}, g.RadialOffset, false},
        {"no clearance: holder clearance", [] {}, g.HolderClearance, false},
        // Read by no conversion and shown on no page.
        {"groove cutting side", [] {}, g.GrooveCuttingSide, false},
        {"arc interpolation", [] {}, s.ArcInterpolation, false},
        {"arc fit", [] {}, s.ArcFitTolerance, false},
        {"always: total depth", [] {}, s.TotalDepth, true},
        {"exit as entry, entry from a point", [&] { links.FirstEntryLink.SetValue(1); }, links.ExitLinkPoint, true},
        {"exit as entry, no entry point", [&] { links.FirstEntryLink.SetValue(0); }, links.ExitLinkPoint, false},
        // A groove is left without a lead-out, whatever is set.
        {"lead-out on: its switch", [&] { leads.LeadOutUse.SetValue(true); }, leads.LeadOutUse, false},
        {"lead-out on: its source", [] {}, leads.LeadOutInherited, false},
        {"last exit's lead-out on", [&] { leads.LastExitLeadOutUse.SetValue(true); }, leads.LastExitLeadOutLength, false},
        {"lead-in on: its switch", [] {}, leads.LeadInUse, true},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(checker(c.parameter), c.inUse) << c.name;
    }
    // The same parameter of another machining is no rule's.
    GrooveScene other;
    auto otherRoot = other.Root();
    otherRoot.Geometry->UseStock.SetValue(false);
    EXPECT_TRUE(checker(otherRoot.Geometry->LimitsOffset));
}

TEST(ProfileUsage, SwitchesBringTheirValuesIntoUse) {
    ProfileScene scene;
    auto root = scene.Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    ProfileChecker checker(scene.machining);
    const struct {
        const char* name;
        std::function<void()> set;
        const BaseParameterAccessor& parameter;
        bool inUse;
    } cases[] = {
        {"new: limits offset", [] {}, g.LimitsOffset, false},
        {"stock: limits offset", [&] { g.UseStock.SetValue(true); }, g.LimitsOffset, true},
        {"one pass: step", [] {}, s.StepBetweenPasses, false},
        {"one pass: number", [] {}, s.MultiPassesNumber, false},
        {"passes: number", [&] { s.MultiPasses.SetValue(true); }, s.MultiPassesNumber, true},
        {"arcs: arc fit", [] {}, s.ArcFitTolerance, true},
        {"no arcs: arc fit", [&] { s.ArcInterpolation.SetValue(false); }, s.ArcFitTolerance, false},
        {"no fixture: gap", [] {}, g.SafeGap, false},
        {"fixture: gap", [&] { g.UseFixture.SetValue(true); }, g.SafeGap, true},
        // The limitations from the model carry the offset into the fixture's area.
        {"fixture, no stock: limits offset", [&] { g.UseStock.SetValue(false); }, g.LimitsOffset, true},
        {"no fixture, limitations from the model: limits offset", [&] { g.UseFixture.SetValue(false); }, g.LimitsOffset,
         false},
        {"one limitation typed: limits offset", [&] { Set(g.FirstRadialLimitation, 34); }, g.LimitsOffset, true},
        {"fixture, limitations typed: limits offset",
         [&] {
             for (auto* limitation : {&g.FirstAxialLimitation, &g.SecondAxialLimitation, &g.FirstRadialLimitation,
                                      &g.SecondRadialLimitation})
                 Set(*limitation, 5);
         },
         g.LimitsOffset, false},
        {"radial-axial: radial offset", [&] { g.PartAllowance.SetValue(1); }, g.RadialOffset, true},
        {"radial-axial: global offset", [] {}, g.GlobalOffset, false},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(checker(c.parameter), c.inUse) << c.name;
    }
}

TEST(GrooveSpindleDirection, FollowsItsTiltTable) {
    // side, direction, kind (0 outside, 1 inside, 2 face), tilt: clockwise (0) or not (1).
    const struct {
        int side, direction, kind;
        double tilt;
        int expected;
    } rows[] = {
        {1, 2, 0, 0, 0}, {1, 2, 1, 0, 1}, {1, 2, 2, 0, 0}, {1, 3, 0, 0, 1}, {1, 3, 1, 0, 0}, {1, 1, 0, 0, 1},
        {2, 1, 0, 90, 0}, {1, 1, 0, 90, 1}, {1, 1, 1, 90, 0}, {3, 1, 0, 90, 1},
        {1, 1, 0, -90, 0}, {2, 1, 0, -90, 1}, {2, 1, 2, -90, 1}, {1, 1, 2, -90, 0},
        {1, 2, 0, 45, 1}, {1, 2, 0, 1e-9, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GrooveSpindleDirection(r.side, r.direction, r.kind, r.tilt), r.expected)
            << "side " << r.side << " direction " << r.direction << " kind " << r.kind << " tilt " << r.tilt;
}

TEST(GrooveDefaults, StepWallOffsetSpindleAndFallbacks) {
    GrooveScene scene;
    Machining& m = scene.machining;
    auto root = scene.Root();
    auto& s = *root.Strategy.Get();
    GrooveDefaultGetter getter(m);
    EXPECT_DOUBLE_EQ(InMm(getter(s.TotalDepth)), 0.0) << "neither part nor stock";
    EXPECT_EQ(getter(root.MachiningRegimes->SpindleDirection).AsIntValue().GetValue(), 1) << "no tool";
    // What nobody knows is a plain 0, never empty.
    const VariantValue unknown = getter(s.ChipBreaking);
    ASSERT_TRUE(unknown.IsValid());
    EXPECT_DOUBLE_EQ(unknown.AsDoubleValue().GetValue(), 0.0);

    auto tool = GrooveCutter(4.0);
    scene.SetTool(tool.get());
    EXPECT_DOUBLE_EQ(InMm(getter(s.StepBetweenGrooves)), 2.0);
    EXPECT_DOUBLE_EQ(InMm(getter(s.OffsetFromWall)), 1.0);
    // The wall offset halves the step as the user set it.
    s.StepBetweenGrooves.SetValue(Mm(3.0));
    EXPECT_DOUBLE_EQ(InMm(getter(s.OffsetFromWall)), 1.5);
    // Tilt 0, a tool towards the axis (direction 2), cut into the face: clockwise.
    root.Geometry->CuttingSide.SetValue(static_cast<int>(CuttingSideType::Face));
    EXPECT_EQ(getter(root.MachiningRegimes->SpindleDirection).AsIntValue().GetValue(), 0);
    root.Geometry->CuttingSide.SetValue(static_cast<int>(CuttingSideType::Inside));
    EXPECT_EQ(getter(root.MachiningRegimes->SpindleDirection).AsIntValue().GetValue(), 1);
}

TEST(GrooveDefaults, LimitationsFromTheStockGrownByTheLimitsOffset) {
    GrooveScene scene;
    scene.AddStock("stock", Kavri::Geometry::MakeCylinder({0, 0, -0.05}, {0, 0, 1}, 0.030, 0.052));
    auto root = scene.Root();
    auto& g = *root.Geometry.Get();
    g.LimitsOffset.SetValue(Mm(1.0));
    GrooveDefaultGetter getter(scene.machining);
    EXPECT_NEAR(InMm(getter(g.FirstRadialLimitation)), 62.0, 1e-6);
    EXPECT_NEAR(InMm(getter(g.FirstAxialLimitation->Numeric)), 3.0, 1e-6);
    EXPECT_NEAR(InMm(getter(g.SecondAxialLimitation->TotalOffset)), -49.0, 1e-6);
    // The solid bar reaches the axis: no offset comes off a limit below half of it.
    g.SecondRadialLimitation->Numeric.SetValue(Mm(0.2));
    EXPECT_NEAR(InMm(getter(g.SecondRadialLimitation)), 0.0, 1e-6);
    g.SecondRadialLimitation->Numeric.SetValue(Mm(4.0));
    EXPECT_NEAR(InMm(getter(g.SecondRadialLimitation)), -2.0, 1e-6);
    // The ranges hold the limitations as stored: radii, unordered.
    Set(g.FirstRadialLimitation, 20.0);
    Set(g.SecondRadialLimitation, 40.0);
    EXPECT_NEAR(getter.GetRadialRange().GetMaxAs(KVUnits::Meter), 0.010, 1e-12);
    EXPECT_NEAR(getter.GetRadialRange().GetMinAs(KVUnits::Meter), 0.020, 1e-12);
}

// The turning strategy and auxiliary getters over the real machinings: their
// rules start from the limitations the groove getter and the profile's own
// measure on the model.
TEST(GrooveProfileDefaults, TurningGettersStartFromTheMeasuredLimitations) {
    enum { WorkPlane = 2, ClearancePlane = 4 };
    GrooveScene groove;
    groove.AddStock("stock", Kavri::Geometry::MakeCylinder({0, 0, -0.05}, {0, 0, 1}, 0.030, 0.05));
    auto g = groove.Root();
    auto& level = *g.AuxiliaryTransformations->MovementLevel.Get();
    level.SafetyMovementType.SetValue(1);
    level.SafetyMovementGap.SetValue(Mm(50.0));
    TurningAuxDefaultGetter<GrooveStrategy> grooveAux(groove.machining);
    EXPECT_NEAR(InMm(grooveAux.GetApropachRetractX(WorkPlane)), 60.0, 1e-9);
    EXPECT_NEAR(InMm(grooveAux.GetApropachRetractX(ClearancePlane)), 85.0, 1e-9);

    ProfileScene profile;
    Part& part = profile.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, -0.04}, {0, 0, 1}, 0.01, 0.04));
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(Mm(0.3)));
    auto p = profile.Root();
    TurningDefaultGetter<ProfileStrategy> getter(profile.machining);
    EXPECT_DOUBLE_EQ(InMm(getter(p.Geometry->GlobalOffset)), 0.3);
    // Without the stock in use the part gives the limitations.
    EXPECT_NEAR(InMm(getter(p.Geometry->FirstRadialLimitation)), 20.0, 1e-6);
    EXPECT_NEAR(InMm(getter(p.Geometry->SecondAxialLimitation)), -40.0, 1e-6);
    EXPECT_NEAR(InMm(TurningAuxDefaultGetter<ProfileStrategy>(profile.machining).GetApropachRetractX(WorkPlane)), 20.0,
                1e-9);
}

namespace {

// A groove machining with limits 10 mm apart both ways.
struct LimitedGroove : GrooveScene {
    LimitedGroove() {
        auto r = Root();
        Set(r.Geometry->FirstAxialLimitation, -10.0);
        Set(r.Geometry->SecondAxialLimitation, -20.0);
        Set(r.Geometry->FirstRadialLimitation, 40.0);
        Set(r.Geometry->SecondRadialLimitation, 30.0);
    }
    std::vector<std::string> Validate(bool& valid) {
        Auxiliary::BaseValidityChecker checker;
        valid = GrooveValidator{ToolPathTaskContext(machining)}.Validate(checker);
        return Messages(checker);
    }
};

}  // namespace

TEST(GrooveValidation, ValueRowsAndTheirConditions) {
    using G = GrooveGeometryParametersAccessor;
    using S = GrooveStrategyParametersAccessor;
    const auto deg = [](double v) { return DoubleValue(v, KVUnits::Degree); };
    const struct {
        const char* name;
        std::function<void(G&, S&)> set;
        const char* message;  // a part of the failure; none: no failure at all
    } cases[] = {
        {"new", [](G&, S&) {}, nullptr},
        {"exit angle 90", [&](G&, S& s) { s.ExitAngle.SetValue(deg(90)); }, "ExitAngle"},
        {"exit angle 0", [&](G&, S& s) { s.ExitAngle.SetValue(deg(0)); }, "ExitAngle"},
        {"exit angle 89.9", [&](G&, S& s) { s.ExitAngle.SetValue(deg(89.9)); }, nullptr},
        {"tilt -360", [&](G&, S& s) { s.TurningParams->TiltAngle.SetValue(deg(-360)); }, nullptr},
        {"tilt 360.001", [&](G&, S& s) { s.TurningParams->TiltAngle.SetValue(deg(360.001)); }, "TiltAngle"},
        {"no layers", [](G&, S& s) { s.LayersNumber.SetValue(0); }, "LayersNumber"},
        {"tolerance 0.0001", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(0.0001)); }, nullptr},
        {"tolerance 0.00009", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(0.00009)); }, "CutTolerance"},
        // The dive step bounds the tolerance only while chip breaking uses it.
        {"tolerance = dive step", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(5.0)); }, nullptr},
        {"tolerance = dive step, breaking",
         [](G&, S& s) {
             s.CutTolerance.SetValue(DoubleValue(5.0));
             s.ChipBreaking.SetValue(true);
         },
         "CutTolerance < KavriCAM:MW.Turning.GrooveStrategy.DiveStep"},
        // A step or wall offset taken from the model is not checked at all.
        {"step 0 from the model",
         [](G&, S& s) {
             DoubleValue v = Mm(0);
             v.SetFromSource(true);
             s.StepBetweenGrooves.SetValue(v);
         },
         nullptr},
        {"step 0 set", [](G&, S& s) { s.StepBetweenGrooves.SetValue(Mm(0)); }, "StepBetweenGrooves"},
        {"wall offset = dive step", [](G&, S& s) { s.OffsetFromWall.SetValue(Mm(5)); }, "OffsetFromWall"},
        {"wall offset below it", [](G&, S& s) { s.OffsetFromWall.SetValue(Mm(4.9)); }, nullptr},
        // The clearance checked is the one the conversion sends: the geometry's.
        {"geometry clearance -1", [](G& g, S&) { g.HolderClearance.SetValue(Mm(-1)); }, "HolderClearance"},
        {"turning clearance -1", [](G&, S& s) { s.TurningParams->HolderClearance.SetValue(Mm(-1)); }, nullptr},
    };
    for (const auto& c : cases) {
        LimitedGroove scene;
        auto root = scene.Root();
        c.set(*root.Geometry.Get(), *root.Strategy.Get());
        bool valid = false;
        const auto texts = scene.Validate(valid);
        if (!c.message) {
            EXPECT_TRUE(valid) << c.name;
            for (const auto& text : texts) ADD_FAILURE() << c.name << ": " << text;
        } else {
            EXPECT_FALSE(valid) << c.name;
            EXPECT_GE(Count(texts, c.message), 1) << c.name;
        }
    }
}

// The rows the table above leaves out, one each: a value past the bound (or
// a lead switched on with a negative value) reports the rule's text; the
// bound itself (or the lead switched off) does not.
TEST(GrooveValidation, StepReboundClearanceAndLeadRows) {
    using Root = GrooveParametersAccessor;
    using Leads = Turning::AuxiliaryLeadInOutParametersAccessor;
    const auto deg = [](double v) { return DoubleValue(v, KVUnits::Degree); };
    const auto leads = [](Root& r) -> Leads& { return *r.AuxiliaryTransformations->LeadInOut.Get(); };
    // A lead length checked only while its lead is used; its angle at the bound 0.
    const auto usedLength = [&](BoolParameterAccessor Leads::*use, DoubleParameterAccessor Leads::*length) {
        return [=](Root& r, bool past) {
            (leads(r).*use).SetValue(past);
            (leads(r).*length).SetValue(Mm(-0.001));
        };
    };
    const auto usedAngle = [&](BoolParameterAccessor Leads::*use, DoubleParameterAccessor Leads::*angle) {
        return [=](Root& r, bool past) {
            (leads(r).*use).SetValue(true);
            (leads(r).*angle).SetValue(deg(past ? -0.001 : 0));
        };
    };
    const auto value = [&](DoubleParameterAccessor Leads::*member, bool angle) {
        return [=](Root& r, bool past) { (leads(r).*member).SetValue(angle ? deg(past ? -0.001 : 0) : Mm(past ? -0.001 : 0)); };
    };
    const struct {
        const char* row;
        std::function<void(Root&, bool past)> set;
        const char* text;
    } rows[] = {
        {"1", [](Root& r, bool past) { r.Strategy->DiveStep.SetValue(Mm(past ? 0 : 0.001)); }, "DiveStep > 0 mm"},
        {"2", [](Root& r, bool past) { r.Strategy->ReboundValue.SetValue(Mm(past ? -0.001 : 0)); }, "ReboundValue \u2265 0 mm"},
        {"7", [](Root& r, bool past) { r.Geometry->HolderClearance.SetValue(Mm(past ? -0.001 : 0)); },
         "HolderClearance \u2265 0 mm"},
        {"12", [](Root& r, bool past) { r.Strategy->StepBetweenGrooves.SetValue(Mm(past ? 100000.001 : 100000)); },
         "StepBetweenGrooves \u2264 100000 mm"},
        {"26", value(&Leads::DefaultLeadInLength, false), "DefaultLeadInLength \u2265 0 mm"},
        {"27", value(&Leads::DefaultLeadInAngle, true), "DefaultLeadInAngle \u2265 0 \u00b0"},
        {"28", value(&Leads::DefaultLeadOutLength, false), "DefaultLeadOutLength \u2265 0 mm"},
        {"29", value(&Leads::DefaultLeadOutAngle, true), "DefaultLeadOutAngle \u2265 0 \u00b0"},
        {"30", usedLength(&Leads::FirstEntryLeadInUse, &Leads::FirstEntryLeadInLength), "FirstEntryLeadInLength \u2265 0 mm"},
        {"31", usedAngle(&Leads::FirstEntryLeadInUse, &Leads::FirstEntryLeadInAngle), "FirstEntryLeadInAngle \u2265 0 \u00b0"},
        {"32", usedLength(&Leads::LastExitLeadOutUse, &Leads::LastExitLeadOutLength), "LastExitLeadOutLength \u2265 0 mm"},
        {"33", usedAngle(&Leads::LastExitLeadOutUse, &Leads::LastExitLeadOutAngle), "LastExitLeadOutAngle \u2265 0 \u00b0"},
        {"34", usedLength(&Leads::LeadInUse, &Leads::LeadInLength), "LeadInLength \u2265 0 mm"},
        {"35", usedAngle(&Leads::LeadInUse, &Leads::LeadInAngle), "LeadInAngle \u2265 0 \u00b0"},
        {"36", usedLength(&Leads::LeadOutUse, &Leads::LeadOutLength), "LeadOutLength \u2265 0 mm"},
        {"37", usedAngle(&Leads::LeadOutUse, &Leads::LeadOutAngle), "LeadOutAngle \u2265 0 \u00b0"},
    };
    for (const auto& row : rows) {
        for (const bool past : {true, false}) {
            LimitedGroove scene;
            auto root = scene.Root();
            row.set(root, past);
            bool valid = past;
            const auto texts = scene.Validate(valid);
            EXPECT_EQ(Count(texts, row.text), past ? 1 : 0)
                << "row " << row.row << (past ? ", past the bound" : ", at the bound") << ": " << row.text << "\n"
                << testing::PrintToString(texts);
        }
    }
}

TEST(GrooveValidation, WallOffsetBoundIsHalfTheInsertWhileTheDiveStepIsFromTheModel) {
    LimitedGroove scene;
    auto tool = GrooveCutter(4.0);
    scene.SetTool(tool.get());
    auto s = scene.Root().Strategy;
    DoubleValue step = Mm(5);
    step.SetFromSource(true);
    s->DiveStep.SetValue(step);
    s->OffsetFromWall.SetValue(Mm(2.0));
    bool valid = true;
    EXPECT_EQ(Count(scene.Validate(valid), "OffsetFromWall"), 1);
    s->OffsetFromWall.SetValue(Mm(1.9));
    EXPECT_EQ(Count(scene.Validate(valid), "OffsetFromWall"), 0);
}

TEST(GrooveValidation, EqualLimitationsFailOnEachOfTheirFields) {
    LimitedGroove scene;
    auto g = scene.Root().Geometry;
    Set(g->SecondAxialLimitation, -10.0);
    bool valid = true;
    auto texts = scene.Validate(valid);
    EXPECT_FALSE(valid);
    const std::string axial =
        "KavriCAM:MW.Turning.RoughGeometry.FirstAxialLimitation \u2260 KavriCAM:MW.Turning.RoughGeometry."
        "SecondAxialLimitation (-10 mm)";
    EXPECT_EQ(Count(texts, axial), 4);
    EXPECT_EQ(Count(texts, "RadialLimitation"), 0);
    // A negative radial limitation fails its own non-negative check on both fields.
    Set(g->SecondAxialLimitation, -20.0);
    Set(g->SecondRadialLimitation, -4.0);
    texts = scene.Validate(valid);
    EXPECT_EQ(Count(texts, "SecondRadialLimitation \u2265 0"), 2);
    EXPECT_EQ(Count(texts, "FirstRadialLimitation \u2265 0"), 0);
}

TEST(GrooveValidation, LimitationsFromTheModelAreCheckedOnlyWhereTheyStandForSomething) {
    // A face groove on a stock, every limitation from the model: no pair is checked.
    GrooveScene scene;
    scene.AddStock("stock", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.02, 0.0));
    auto g = scene.Root().Geometry;
    g->CuttingSide.SetValue(static_cast<int>(CuttingSideType::Face));
    Auxiliary::BaseValidityChecker checker;
    GrooveValidator{ToolPathTaskContext(scene.machining)}.Validate(checker);
    EXPECT_EQ(Count(Messages(checker), "Limitation"), 0);
}

TEST(ContourValidation, StartPointStrictlyInsideTheLimitsFailsFourTimes) {
    const struct {
        double x, z;
        bool use;
        int failures;
    } cases[] = {{35, -15, true, 4}, {35, -15, false, 0}, {40, -15, true, 0}, {35, -20, true, 0}, {50, -15, true, 0}};
    for (const auto& c : cases) {
        LimitedGroove scene;
        auto root = scene.Root();
        auto& approach = *root.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
        approach.StartPosUse.SetValue(c.use);
        approach.StartPosX.SetValue(Mm(c.x));
        approach.StartPosZ.SetValue(Mm(c.z));
        bool valid = true;
        const auto texts = scene.Validate(valid);
        EXPECT_EQ(Count(texts, "StartPos"), c.failures) << c.x << " " << c.z << " " << c.use;
    }
}

TEST(ProfileValidation, RowsAndTheCornerRadiusBound) {
    using G = ProfileGeometryParametersAccessor;
    using S = ProfileStrategyParametersAccessor;
    const struct {
        const char* name;
        std::function<void(G&, S&)> set;
        double cornerMm;  // negative: no tool
        const char* message;
    } cases[] = {
        {"new", [](G&, S&) {}, -1, nullptr},
        {"step 0", [](G&, S& s) { s.StepBetweenPasses.SetValue(Mm(0)); }, -1, "StepBetweenPasses"},
        {"step 100000", [](G&, S& s) { s.StepBetweenPasses.SetValue(Mm(100000)); }, -1, nullptr},
        {"no passes", [](G&, S& s) { s.MultiPassesNumber.SetValue(0); }, -1, "MultiPassesNumber"},
        {"arc fit 0.1", [](G&, S& s) { s.ArcFitTolerance.SetValue(DoubleValue(0.1)); }, -1, nullptr},
        {"arc fit 2", [](G&, S& s) { s.ArcFitTolerance.SetValue(DoubleValue(2.0)); }, -1, nullptr},
        {"arc fit 0.05", [](G&, S& s) { s.ArcFitTolerance.SetValue(DoubleValue(0.05)); }, -1, "ArcFitTolerance"},
        {"arc fit 2.5", [](G&, S& s) { s.ArcFitTolerance.SetValue(DoubleValue(2.5)); }, -1, "ArcFitTolerance"},
        {"tolerance = a tenth of 0.4", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(0.04)); }, 0.4, nullptr},
        // The pass keeps to the tenth: a larger tolerance is lowered, not refused.
        {"tolerance above it", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(0.05)); }, 0.4, nullptr},
        {"sharp corner", [](G&, S& s) { s.CutTolerance.SetValue(DoubleValue(0.5)); }, 0.0, nullptr},
        {"clearance -1", [](G& g, S&) { g.HolderClearance.SetValue(Mm(-1)); }, -1, "HolderClearance"},
    };
    for (const auto& c : cases) {
        ProfileScene scene;
        auto root = scene.Root();
        Set(root.Geometry->FirstAxialLimitation, 0.0);
        Set(root.Geometry->SecondAxialLimitation, -50.0);
        Set(root.Geometry->FirstRadialLimitation, 40.0);
        Set(root.Geometry->SecondRadialLimitation, 0.0);
        std::unique_ptr<Tool> tool;
        if (c.cornerMm >= 0) {
            tool = std::make_unique<Tool>();
            tool->SetLogic(std::make_shared<ToolLogics::TurningCutter>());
            Parameters& p = tool->GetParameters();
            for (const auto& d : p.GetType()->GetDescriptors())
                if (d->GetSystemName() == CString(L"Rhombic.RadiusCorner")) p.SetValue(d, Mm(c.cornerMm));
            scene.SetTool(tool.get());
        }
        c.set(*root.Geometry.Get(), *root.Strategy.Get());
        Auxiliary::BaseValidityChecker checker;
        const bool valid = ProfileValidator{ToolPathTaskContext(scene.machining)}.Validate(checker);
        const auto texts = Messages(checker);
        if (!c.message) {
            EXPECT_TRUE(valid) << c.name;
            for (const auto& text : texts) ADD_FAILURE() << c.name << ": " << text;
        } else {
            EXPECT_FALSE(valid) << c.name;
            EXPECT_GE(Count(texts, c.message), 1) << c.name;
        }
    }
}

}  // namespace KAVRI_UNIT_ID
