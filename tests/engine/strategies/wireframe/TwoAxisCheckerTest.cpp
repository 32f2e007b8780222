// Which two-axis profile parameters are in use: the rules over the strategy,
// pass form and source controls as a matrix, the single-switch rules, and the
// geometry test behind the geometry quality.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"

#include <functional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
using Params = TwoAxisProfileParametersAccessor;
using Member = std::function<BaseParameterAccessor(Params&)>;

// The members in the order of the expectation strings below.
const std::vector<Member>& MatrixMembers() {
    static const std::vector<Member> members = {
        [](Params& r) { return r.Geometry->Elements; }, [](Params& r) { return r.Geometry->PathsConnection; },
        [](Params& r) { return r.Geometry->CommonBorderOffset; }, [](Params& r) { return r.Geometry->StartPoints; },
        [](Params& r) { return r.Geometry->GoingBeyondStock; },
        [](Params& r) { return r.Strategy->MachiningOrder; }, [](Params& r) { return r.Geometry->AxialOffset; },
        [](Params& r) { return r.Geometry->RadialOffset; }, [](Params& r) { return r.Geometry->GlobalOffset; },
        [](Params& r) { return r.Geometry->SafeGap; },
        [](Params& r) { return r.Strategy->CycloidRadius; }, [](Params& r) { return r.Strategy->MaxStepoverDistance; },
        [](Params& r) { return r.Geometry->CutSide; }, [](Params& r) { return r.Strategy->ProfileInitialMachiningPosition; },
        [](Params& r) { return r.Strategy->MachiningPriority; },
        [](Params& r) { return r.Strategy->ToleranceParams->ArcFitTolerance; },
        [](Params& r) { return r.Strategy->UseAdditionalProfilePass; },
        [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->PeripheralLeadIn; },
        [](Params& r) { return r.Strategy->Zigzag; }, [](Params& r) { return r.Strategy->ClosedPassages; },
        [](Params& r) { return r.Strategy->MachiningAngle; }, [](Params& r) { return r.Strategy->ClimbStepover; },
        [](Params& r) { return r.MachiningRegimes->ClimbFeedRate; }, [](Params& r) { return r.MachiningRegimes->FeedRate; },
        [](Params& r) { return r.AuxiliaryTransformations->LinksParameters->GapSize; },
        [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->AxialLeadIn->MinCuttingWidth; },
        [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->AxialLeadIn->MaxCuttingWidth; },
        [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->AxialLeadIn->LeadInAngle; },
        [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->PeripheralLeadIn->ArcRadius; },
        [](Params& r) { return r.AuxiliaryTransformations->LinksParameters->MaxTransitionDistance; },
        [](Params& r) { return r.AuxiliaryTransformations->EntryAndExit->UseRampOnEntry; },
        [](Params& r) { return r.AuxiliaryTransformations->EntryAndExit->UseRampOnExit; },
        [](Params& r) { return r.Strategy->NumOfPasses; }, [](Params& r) { return r.Strategy->PassForm; },
    };
    return members;
}

constexpr int kRough = 0, kProfile = 1;
constexpr int kParallel = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;

struct Controls {
    int type = kRough;
    int form = kEquidistant;
    bool zigzag = false;
    int source = 0;
    int pathsConnection = 0;
    bool additionalPass = false;
};

class TwoAxisChecker : public TwoAxisScene {
protected:
    void Apply(const Controls& c) {
        auto r = Root();
        r.Strategy->StrategyType.SetValue(c.type);
        r.Strategy->PassForm.SetValue(c.form);
        r.Strategy->Zigzag.SetValue(c.zigzag);
        r.Geometry->SourceGeometry.SetValue(c.source);
        r.Geometry->PathsConnection.SetValue(c.pathsConnection);
        r.Strategy->UseAdditionalProfilePass.SetValue(c.additionalPass);
    }
    std::string Answers() {
        TwoAxisProfileChecker checker(machining);
        auto r = Root();
        std::string answers;
        for (size_t i = 0; i < MatrixMembers().size(); ++i) {
            if (i > 0 && i % 5 == 0) answers += ' ';
            answers += checker(MatrixMembers()[i](r)) ? 'Y' : 'N';
        }
        return answers;
    }
    bool InUse(const Member& member) {
        auto r = Root();
        return TwoAxisProfileChecker(machining)(member(r));
    }
};

TEST_F(TwoAxisChecker, RuleMatrixOverStrategyPassFormAndSource) {
    // Members: elements, paths connection, border offset, start points, beyond
    // stock | order, axial, radial, global offset, safe gap | cycloid radius,
    // max stepover, cut side, initial position, priority | arc fit, additional
    // pass, peripheral lead-in, zigzag, closed passages | angle, climb
    // stepover, climb feed, feed, gap (a cycloid's link height) | min and max
    // cutting width, ramp angle, arc radius, max transition (never) | ramp on
    // entry, on exit, passes, pass form.
    struct Case {
        const char* what;
        Controls controls;
        const char* expected;
    };
    const Case cases[] = {
        {"rough equidistant (new)", {}, "NNNNN YNNYY NYNNY YYNYY NNNYN NNNNN NNNY"},
        {"profile cycloid on picked elements", {.type = kProfile, .form = kCycloid, .source = 2, .pathsConnection = 3},
         "YNNNN NNNYN YNYNN YNNNN NNNYY NNNNN NNNY"},
        {"profile equidistant from a start point", {.type = kProfile, .form = kEquidistant, .source = 2, .pathsConnection = 3},
         "YYNYN NNNYY NYYYY YNNYN NNNYN NNNNN NNYY"},
        {"rough adaptive zigzag", {.form = kAdaptive, .zigzag = true}, "NNNNN NNNYY NYNNY YNNYN NYYNN NNNNN NNNY"},
        {"rough parallel with an additional pass", {.form = kParallel, .additionalPass = true},
         "NNNNN NNNYY NYNNY YNNYN YNNYN NNNNN NNNY"},
        {"rough spiral with an additional pass", {.form = kSpiral, .additionalPass = true},
         "NNNNN YNNYY NYNNY YYNNY NNNYN NNNNN NNNY"},
        {"profile spiral from the part", {.type = kProfile, .form = kSpiral}, "NYNNN NNNYY NYYNN YNNNN NNNYN NNNNN NNYY"},
        {"rough with start points set is no profile", {.pathsConnection = 3}, "NNNNN YNNYY NYNNY YYNYY NNNYN NNNNN NNNY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.controls);
        EXPECT_EQ(Answers(), c.expected);
    }
}

// The cutter compensation goes with a profile's passes, the cycloid's aside.
TEST_F(TwoAxisChecker, CutterCompensationOnlyForAProfile) {
    const Member compensation = [](Params& r) -> BaseParameterAccessor { return r.Strategy->CutterRadiusCompensation; };
    for (const auto& [controls, used] : {std::pair{Controls{}, false}, {Controls{.type = kProfile, .form = kEquidistant}, true},
                                         {Controls{.type = kProfile, .form = kCycloid}, false}}) {
        Apply(controls);
        EXPECT_EQ(InUse(compensation), used) << controls.type << " " << controls.form;
    }
}

TEST_F(TwoAxisChecker, SingleSwitchRules) {
    using Set = std::function<void(Params&)>;
    const auto lead = [](Params& r) { return r.AuxiliaryTransformations->LeadInOut.Get(); };
    struct Case {
        const char* what;
        Set set;
        Member member;
        bool expected;
    };
    const Case cases[] = {
        // The borders are the area elements': without one the tool stays at none.
        {"border offset off the border", [](Params& r) {
             r.Geometry->CommonBorder.SetValue(0);
             r.Geometry->AreaElements.Add(AggregateValue(Kavri::Cam::Parameters(AreaElementParametersAccessor::GetType())));
         },
         [](Params& r) { return r.Geometry->CommonBorderOffset; }, true},
        {"no area elements: no border", [](Params& r) { r.Geometry->CommonBorder.SetValue(0); },
         [](Params& r) { return r.Geometry->CommonBorder; }, false},
        {"no area elements: no border offset", [](Params& r) { r.Geometry->CommonBorder.SetValue(0); },
         [](Params& r) { return r.Geometry->CommonBorderOffset; }, false},
        {"radial-axial allowance: axial", [](Params& r) { r.Geometry->PartAllowance.SetValue(1); },
         [](Params& r) { return r.Geometry->AxialOffset; }, true},
        {"radial-axial allowance: global", [](Params& r) { r.Geometry->PartAllowance.SetValue(1); },
         [](Params& r) { return r.Geometry->GlobalOffset; }, false},
        {"no arc fitting", [](Params& r) { r.Strategy->ToleranceParams->ArcInterpolation.SetValue(false); },
         [](Params& r) { return r.Strategy->ToleranceParams->ArcFitTolerance; }, false},
        {"user plane: no gap", [](Params& r) { r.AuxiliaryTransformations->LinksParameters->SafeTransitionDefinition.SetValue(1); },
         [](Params& r) { return r.AuxiliaryTransformations->LinksParameters->GapSize; }, false},
        {"no fixture: no safe gap", [](Params& r) { r.Geometry->UseFixture.SetValue(false); },
         [](Params& r) { return r.Geometry->SafeGap; }, false},
        // The axial lead-in and the lead pair reach no calculation: only a
        // cycloid's completion reads the pair's two lengths.
        {"profile ramp: the axial lead-in is read by nothing", [&](Params& r) { lead(r)->AxialLeadIn->LeadInType.SetValue(4); },
         [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->AxialLeadIn->MinCuttingWidth; }, false},
        {"section lead-in of a rough: no length", [&](Params& r) { lead(r)->LeadIn->Type.SetValue(4); },
         [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->LeadIn->Length; }, false},
        {"cycloid: the lead-in's length", [](Params& r) { r.Strategy->PassForm.SetValue(kCycloid); },
         [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->LeadIn->Length; }, true},
        {"cycloid: the lead-out's length", [](Params& r) { r.Strategy->PassForm.SetValue(kCycloid); },
         [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->LeadOut->Length; }, true},
        {"cycloid: no lead-out direction", [&](Params& r) {
             r.Strategy->PassForm.SetValue(kCycloid);
             lead(r)->LeadOut->Type.SetValue(4);
         },
         [](Params& r) { return r.AuxiliaryTransformations->LeadInOut->LeadOut->DirectionAngle; }, false},
        {"profile: no ramp on entry", [](Params& r) { r.Strategy->StrategyType.SetValue(kProfile); },
         [](Params& r) { return r.AuxiliaryTransformations->EntryAndExit->UseRampOnEntry; }, false},
        {"extra pass off: no overlap", [](Params& r) { r.Strategy->UseAdditionalProfilePass.SetValue(false); },
         [](Params& r) { return r.Strategy->ClosedPassesOverlapLength; }, false},
        {"extra pass on: its spacing", [](Params& r) { r.Strategy->UseAdditionalProfilePass.SetValue(true); },
         [](Params& r) { return r.Strategy->AdditionalProfilePassStepOver; }, true},
        {"extra pass on a parallel rough: no order", [](Params& r) {
             r.Strategy->UseAdditionalProfilePass.SetValue(true);
             r.Strategy->PassForm.SetValue(kParallel);
         },
         [](Params& r) { return r.Strategy->MachiningPassMachiningOrder; }, false},
        {"no transition type is converted", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->TransitionTypes->LinksBetweenZones->Exit; }, false},
        // A rough links by its layer and area pairs, a movement type read
        // under its work plane only, and the plain pair with the adaptive
        // links only while adaptive.
        {"rough: the layer pair", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->Transition->LayerTransitionType; }, true},
        {"rough: no group pairs", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->Transition->InGroupTransitionType; }, false},
        {"rough: no large area's gap", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->Transition->AreaLargeExtMinDistancePercent; }, false},
        {"rough: no area movement off the work plane", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->Transition->AreaMovementType; }, false},
        {"rough: the area movement on the work plane",
         [](Params& r) { r.AuxiliaryTransformations->Transition->AreaTransitionType.SetValue(2); },
         [](Params& r) { return r.AuxiliaryTransformations->Transition->AreaMovementType; }, true},
        {"rough: no plain type unless adaptive", [](Params&) {},
         [](Params& r) { return r.AuxiliaryTransformations->Transition->TransitionType; }, false},
        {"adaptive rough: the links' gap", [](Params& r) { r.Strategy->PassForm.SetValue(kAdaptive); },
         [](Params& r) { return r.AuxiliaryTransformations->Transition->AdaptiveGap; }, true},
        {"adaptive rough: no plain movement type", [](Params& r) { r.Strategy->PassForm.SetValue(kAdaptive); },
         [](Params& r) { return r.AuxiliaryTransformations->Transition->MovementType; }, false},
        {"profile: its group pairs as before", [](Params& r) { r.Strategy->StrategyType.SetValue(kProfile); },
         [](Params& r) { return r.AuxiliaryTransformations->Transition->InGroupTransitionType; }, true},
        {"stock used but absent", [](Params& r) { r.Geometry->UseStock.SetValue(true); },
         [](Params& r) { return r.Geometry->GoingBeyondStock; }, false},
        {"section level is named by no rule", [](Params& r) { r.Strategy->PassForm.SetValue(kCycloid); },
         [](Params& r) { return r.Geometry->SectionLevel; }, true},
        // Passes cut from the part's own section keep off the part whatever the switch holds.
        {"part source: no gouge switch", [](Params& r) { r.Geometry->SourceGeometry.SetValue(0); },
         [](Params& r) { return r.Geometry->GougeCheck; }, false},
        {"picked elements: the gouge switch", [](Params& r) { r.Geometry->SourceGeometry.SetValue(2); },
         [](Params& r) { return r.Geometry->GougeCheck; }, true},
        {"picked elements: the collision switch either way", [](Params& r) { r.Geometry->SourceGeometry.SetValue(0); },
         [](Params& r) { return r.Geometry->CollisionControl; }, true},
        // A limit's typed total or its number, as the mode picks.
        {"typed total: not its number", [](Params& r) {
             r.Geometry->MinZ->TotalOffsetMode.SetValue(true);
             r.Geometry->MinZ->TotalOffset.SetValue(DoubleValue(12.0, KVUnits::Millimeter));
         },
         [](Params& r) { return r.Geometry->MinZ->Numeric; }, false},
        {"typed total: the total", [](Params& r) {
             r.Geometry->MaxZ->TotalOffsetMode.SetValue(true);
             r.Geometry->MaxZ->TotalOffset.SetValue(DoubleValue(21.0, KVUnits::Millimeter));
         },
         [](Params& r) { return r.Geometry->MaxZ->TotalOffset; }, true},
        {"number mode: not the total", [](Params& r) { r.Geometry->SectionLevel->TotalOffsetMode.SetValue(false); },
         [](Params& r) { return r.Geometry->SectionLevel->TotalOffset; }, false},
        {"number mode: the number", [](Params& r) { r.Geometry->SectionLevel->TotalOffsetMode.SetValue(false); },
         [](Params& r) { return r.Geometry->SectionLevel->Numeric; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machining.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), true);
        auto r = Root();
        c.set(r);
        EXPECT_EQ(InUse(c.member), c.expected);
    }
}

// The lead group's ramp and heights count as the conversion reads them: a
// rough and a cycloid take the ramp and its heights, a profile the feed
// heights of its leads; of a ramp, the members its type reads.
TEST_F(TwoAxisChecker, RampMembersFollowTheBranchAndTheRampType) {
    constexpr int kAuto = 0, kHelical = 3, kZigzag = 4, kProfileRamp = 5;
    using Leads = Kavri::Cam::MW::Milling::AuxiliaryLeadInOutParametersAccessor;
    using Of = std::function<const BaseParameterAccessor&(Leads&)>;
    struct Case {
        int type, form, ramp;
        bool byPitch;
        Of member;
        bool expected;
    };
    const Case cases[] = {
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInAngle; }, true},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInTypePriorities; }, true},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInConeAngle; }, false},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInMaxDiameterPercent; }, false},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInHeight; }, true},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInFeed; }, false},
        {kRough, kEquidistant, kAuto, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInArcSweep; }, false},
        {kRough, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInConeAngle; }, true},
        {kRough, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInMaxDiameterPercent; }, true},
        {kRough, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInMaxDiameterValue; }, false},
        {kRough, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInPitch; }, false},
        {kRough, kEquidistant, kHelical, true, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInPitch; }, true},
        {kRough, kEquidistant, kHelical, true, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInAngle; }, false},
        {kRough, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInTypePriorities; }, false},
        {kRough, kAdaptive, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInConeAngle; }, false},
        {kRough, kAdaptive, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInFeed; }, true},
        {kRough, kEquidistant, kZigzag, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInMinLengthPercent; }, true},
        {kRough, kEquidistant, kZigzag, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInMinDiameterPercent; }, false},
        {kRough, kEquidistant, kProfileRamp, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInWidthPercent; }, true},
        {kRough, kCycloid, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInType; }, false},
        {kRough, kCycloid, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInConeAngle; }, false},
        {kRough, kCycloid, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInHeight; }, true},
        {kProfile, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInType; }, false},
        {kProfile, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadInHeight; }, false},
        {kProfile, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadOutHeight; }, false},
        {kProfile, kEquidistant, kHelical, false, [](Leads& l) -> const BaseParameterAccessor& { return l.LeadOutFeed; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", pass form " << c.form << ", ramp " << c.ramp
                                        << (c.byPitch ? " by pitch" : "") << ", case " << (&c - cases));
        machining.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), true);
        auto r = Root();
        r.Strategy->StrategyType.SetValue(c.type);
        r.Strategy->PassForm.SetValue(c.form);
        auto& leads = *r.AuxiliaryTransformations->ExtLeadInOut.Get();
        leads.LeadInType.SetValue(c.ramp);
        leads.LeadInIsPitch.SetValue(c.byPitch);
        EXPECT_EQ(TwoAxisProfileChecker(machining).Check(c.member(leads)), c.expected);
    }
}

TEST_F(TwoAxisChecker, BeyondStockCountsWithAStock) {
    SetStock(&Block("stock", {0, 0, 0}, {100, 60, 30}));
    Root().Geometry->UseStock.SetValue(true);
    EXPECT_TRUE(InUse([](Params& r) { return r.Geometry->GoingBeyondStock; }));
    // A profile whose switch is off keeps to its contours; a rough clears the
    // stock whatever its switch holds, and so takes the expansion.
    Root().Geometry->UseStock.SetValue(false);
    Root().Strategy->StrategyType.SetValue(kProfile);
    EXPECT_FALSE(InUse([](Params& r) { return r.Geometry->GoingBeyondStock; }));
    Root().Strategy->StrategyType.SetValue(kRough);
    EXPECT_TRUE(InUse([](Params& r) { return r.Geometry->GoingBeyondStock; }));
}

// The stock switch is the user's only on a profile with a stock: without
// one there is none to cut, a rough always cuts it.
TEST_F(TwoAxisChecker, TheStockSwitchIsTheUsersOnAProfileWithAStock) {
    const Member useStock = [](Params& r) { return r.Geometry->UseStock; };
    Apply({.type = kProfile});
    EXPECT_FALSE(InUse(useStock)) << "no stock";
    SetStock(&Block("stock", {0, 0, 0}, {100, 60, 30}));
    EXPECT_TRUE(InUse(useStock)) << "a profile";
    Apply({.type = kRough});
    EXPECT_FALSE(InUse(useStock)) << "a rough";
    Apply({.type = kProfile, .form = kCycloid});
    EXPECT_TRUE(InUse(useStock)) << "a cycloid starts at the stock's top by it";
}

TEST_F(TwoAxisChecker, AnotherMachiningsParameterIsNotRecognised) {
    Apply({.form = kCycloid});
    Machining other;
    other.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), true);
    auto theirs = TwoAxisProfileStrategy::GetParameters(other);
    TwoAxisProfileChecker checker(machining);
    EXPECT_FALSE(checker(Root().Geometry->SafeGap));
    EXPECT_TRUE(checker(theirs.Geometry->SafeGap));
}

TEST_F(TwoAxisChecker, GeometryQualityCountsForBodiesStockOrFixture) {
    const Member quality = [](Params& r) { return r.Geometry->GeometryQuality; };
    Root().Geometry->UseFixture.SetValue(false);
    EXPECT_FALSE(InUse(quality)) << "no part, nothing picked";

    auto& body = Block("plate", {0, 0, 0}, {100, 60, 20});
    Part& part = SetPart({&body});
    EXPECT_TRUE(InUse(quality)) << "the part's body";

    // The part's only body excluded by its identifier.
    std::vector<CamGeometryWrap> elements = CamGeometryWrap::Create(part);
    ASSERT_EQ(elements.size(), 1u);
    Root().Geometry->ExcludedGeometries.SetValue(GetObjectIdString(elements[0].GetInfo()) + L";");
    EXPECT_FALSE(InUse(quality)) << "excluded";

    // Picked elements add to the part's.
    PickElements({&Block("boss", {10, 10, 20}, {20, 20, 30})});
    EXPECT_TRUE(InUse(quality)) << "a picked body";

    Root().Geometry->ExcludedGeometries.SetValue(CString());
    Root().Geometry->SourceGeometry.SetValue(0);
    Root().Geometry->UseStock.SetValue(true);
    EXPECT_TRUE(InUse(quality)) << "stock";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
