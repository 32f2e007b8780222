// The movement level's gaps, kinds and level, and the default leads, on
// every turning strategy: each in use exactly while a link or a lead that is
// on takes it (links in the work plane take no height, a lead that is off no
// default).

#include "TurningScene.h"

#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/FaceChecker.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/ThreadingChecker.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace T = Kavri::Cam::MW::Turning;
using Kavri::Cam::MW::Testing::TurningScene;

namespace {

constexpr int kAsEntry = 0, kWorkPlane = 2, kStartEndPoint = 3, kClearancePlane = 4, kClearanceArea = 5;

// The links' kinds: the first entry, the last exit, the transition; and
// whether the level follows the safety zone (where there is one).
struct Kinds {
    int first = kWorkPlane, last = kAsEntry, transition = kWorkPlane;
    bool zoneUse = true;
};

// What a setting says is in use, by name; a name left out is out of use.
struct Expected {
    bool rapid = false, safety = false, level = false, zone = false, inherit = false;
};

// One strategy: its parameter type, accessor and checker, over the same
// members of the auxiliary group.
struct Strategy {
    const char* name;
    // Sets the kinds (and the part-off's pecks) on a fresh machining and
    // answers the checker's verdicts.
    std::function<Expected(const Kinds&, bool zone, bool pecks)> levelInUse;
    std::function<std::vector<bool>(const std::function<void(T::AuxiliaryLeadInOutParametersAccessor&)>&)> leadsInUse;
    bool groove = false, safetyGapAlways = false, pecksForLinks = false;
};

template <class S>
using Root = typename T::TurningStrategyTraits<S>::Root;

template <class S, class Checker>
Strategy Of(const char* name) {
    Strategy s;
    s.name = name;
    s.levelInUse = [](const Kinds& k, bool zone, bool pecks) {
        TurningScene scene;
        if (zone) scene.AddPointZone("zone", {30, 0, 5});
        scene.machining.GetParameters().SetType(Root<S>::GetType());
        auto root = S::GetParameters(scene.machining);
        auto& aux = *root.AuxiliaryTransformations.Get();
        auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
        approach.FirstEntry.SetValue(k.first);
        approach.LastExit.SetValue(k.last);
        aux.Transition->Type.SetValue(k.transition);
        aux.MovementLevel->SafetyZoneUse.SetValue(k.zoneUse);
        if constexpr (requires { root.Strategy->MultipleCuts; }) root.Strategy->MultipleCuts.SetValue(pecks);
        Checker checker(scene.machining);
        auto& level = *aux.MovementLevel.Get();
        const bool rapid = checker(level.RapidMovementGap);
        EXPECT_EQ(checker(level.RapidMovementType), rapid);
        const bool levelUsed = checker(level.X);
        EXPECT_EQ(checker(level.Element), levelUsed);
        return Expected{rapid, checker(level.SafetyMovementGap), levelUsed, checker(level.SafetyZoneUse),
                        checker(level.InheritedX)};
    };
    s.leadsInUse = [](const std::function<void(T::AuxiliaryLeadInOutParametersAccessor&)>& set) {
        TurningScene scene;
        scene.machining.GetParameters().SetType(Root<S>::GetType());
        auto root = S::GetParameters(scene.machining);
        auto& leads = *root.AuxiliaryTransformations->LeadInOut.Get();
        set(leads);
        Checker checker(scene.machining);
        EXPECT_EQ(checker(leads.DefaultLeadInAngle), checker(leads.DefaultLeadInLength));
        EXPECT_EQ(checker(leads.DefaultLeadOutAngle), checker(leads.DefaultLeadOutLength));
        return std::vector<bool>{checker(leads.DefaultLeadInLength), checker(leads.DefaultLeadOutLength),
                                 checker(leads.AsDefaultLeadIn)};
    };
    return s;
}

std::vector<Strategy> Strategies() {
    std::vector<Strategy> all = {Of<T::CutOffStrategy, T::CutOffChecker>("part-off"), Of<T::FaceStrategy, T::FaceChecker>("face"),
                                 Of<T::GrooveStrategy, T::GrooveChecker>("groove"),
                                 Of<T::ProfileStrategy, T::ProfileChecker>("finish"),
                                 Of<T::RoughStrategy, T::RoughChecker>("rough"),
                                 Of<T::ThreadingStrategy, T::ThreadingChecker>("thread")};
    all[0].pecksForLinks = true;
    all[2].groove = true;
    all[5].safetyGapAlways = true;
    return all;
}

}  // namespace

TEST(TurningLinkUsage, TheLevelsValuesAreInUseWhileALinkAsksForThem) {
    struct Case {
        const char* name;
        Kinds kinds;
        bool zone;
        Expected expected;
    };
    const Case cases[] = {
        {"every link in the work plane", {}, true, {}},
        {"entry at the start-end point", {kStartEndPoint}, true, {.rapid = true}},
        {"exit at the clearance plane", {kWorkPlane, kClearancePlane}, true, {.safety = true}},
        // Following the zone, the level has no geometry's level to inherit.
        {"entry at the clearance area, exit as the entry", {kClearanceArea, kAsEntry}, true, {.level = true, .zone = true}},
        {"entry in the work plane, exit as the entry", {kWorkPlane, kAsEntry, kWorkPlane}, false, {}},
        {"clearance area without a safety zone", {kClearanceArea}, false, {.level = true, .inherit = true}},
        {"clearance area, the zone not followed",
         {kClearanceArea, kAsEntry, kWorkPlane, false},
         true,
         {.level = true, .zone = true, .inherit = true}},
        {"links at the start-end point", {kWorkPlane, kAsEntry, kStartEndPoint}, true, {.rapid = true}},
        {"links at the clearance plane", {kWorkPlane, kAsEntry, kClearancePlane}, true, {.safety = true}},
        {"links at the clearance area", {kWorkPlane, kAsEntry, kClearanceArea}, true, {.level = true, .zone = true}},
    };
    for (const Strategy& s : Strategies())
        for (const Case& c : cases)
            for (const bool pecks : {false, true}) {
                SCOPED_TRACE(std::string(s.name) + ", " + c.name + (pecks ? ", pecks" : ""));
                Expected want = c.expected;
                // The part-off has links between passes only between its pecks.
                if (s.pecksForLinks && !pecks && c.kinds.first == kWorkPlane && c.kinds.last != kClearancePlane)
                    want = {};
                if (s.safetyGapAlways) want.safety = true;
                const Expected got = s.levelInUse(c.kinds, c.zone, pecks);
                EXPECT_EQ(got.rapid, want.rapid);
                EXPECT_EQ(got.safety, want.safety);
                EXPECT_EQ(got.level, want.level);
                EXPECT_EQ(got.zone, want.zone);
                EXPECT_EQ(got.inherit, want.inherit);
            }
}

TEST(TurningLinkUsage, ADefaultLeadIsInUseWhileALeadThatIsOnTakesIt) {
    using Leads = T::AuxiliaryLeadInOutParametersAccessor;
    constexpr int kAsDefaultLeadIn = 0, kAsDefaultLeadOut = 1, kUser = 2;
    struct Case {
        const char* name;
        std::function<void(Leads&)> set;
        std::vector<bool> inUse;  // the default lead-in, the default lead-out, the switch that repeats the lead-in
        std::vector<bool> inGroove;  // where the groove differs: it takes no lead-out
    };
    const Case cases[] = {
        {"no lead on", [](Leads&) {}, {false, false, false}, {}},
        {"the links' lead-in from the default lead-in",
         [](Leads& l) { l.LeadInUse.SetValue(true); }, {true, false, false}, {}},
        {"the links' lead-in of its own",
         [](Leads& l) {
             l.LeadInUse.SetValue(true);
             l.LeadInInherited.SetValue(kUser);
         },
         {false, false, false}, {}},
        {"the first entry's lead-in from the default lead-out",
         [](Leads& l) {
             l.FirstEntryLeadInUse.SetValue(true);
             l.FirstEntryLeadInInherited.SetValue(kAsDefaultLeadOut);
         },
         {false, true, true}, {}},
        {"the default lead-out repeating the lead-in it takes",
         [](Leads& l) {
             l.FirstEntryLeadInUse.SetValue(true);
             l.FirstEntryLeadInInherited.SetValue(kAsDefaultLeadOut);
             l.AsDefaultLeadIn.SetValue(true);
         },
         {true, false, true}, {}},
        {"the links' lead-out from the default lead-out",
         [](Leads& l) { l.LeadOutUse.SetValue(true); }, {false, true, true}, {false, false, false}},
        {"the last exit's lead-out from the default lead-in",
         [](Leads& l) {
             l.LastExitLeadOutUse.SetValue(true);
             l.LastExitLeadOutInherited.SetValue(kAsDefaultLeadIn);
         },
         {true, false, false}, {false, false, false}},
    };
    for (const Strategy& s : Strategies())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            EXPECT_EQ(s.leadsInUse(c.set), s.groove && !c.inGroove.empty() ? c.inGroove : c.inUse);
        }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// Inside a bore and on a face the links take the level's heights as
// outside, an inside thread's too (within the bore's room).
TEST(TurningLinkUsage, InsideABoreAndOnAFaceTheLinksTakeTheGaps) {
    constexpr int kInside = 2, kFace = 3;
    for (const int side : {kInside, kFace}) {
        TurningScene scene;
        scene.machining.GetParameters().SetType(T::RoughParametersAccessor::GetType());
        auto root = T::GetRoughParameters(scene.machining);
        root.Geometry->CuttingSide.SetValue(side);
        auto& aux = *root.AuxiliaryTransformations.Get();
        aux.EntryAndExit->ApproachRetract->FirstEntry.SetValue(kStartEndPoint);
        aux.EntryAndExit->ApproachRetract->LastExit.SetValue(kClearancePlane);
        aux.Transition->Type.SetValue(kClearanceArea);
        T::RoughChecker checker(scene.machining);
        EXPECT_TRUE(checker(aux.MovementLevel->RapidMovementGap)) << side;
        EXPECT_TRUE(checker(aux.MovementLevel->SafetyMovementGap)) << side;
        EXPECT_TRUE(checker(aux.MovementLevel->X)) << side;
    }
    TurningScene scene;
    scene.machining.GetParameters().SetType(T::ThreadingParametersAccessor::GetType());
    auto root = T::GetThreadingParameters(scene.machining);
    root.Strategy->StrategyType.SetValue(static_cast<int>(T::ThreadingStrategyType::Inside));
    auto& aux = *root.AuxiliaryTransformations.Get();
    aux.EntryAndExit->ApproachRetract->FirstEntry.SetValue(kStartEndPoint);
    aux.EntryAndExit->ApproachRetract->LastExit.SetValue(kClearanceArea);
    T::ThreadingChecker checker(scene.machining);
    EXPECT_TRUE(checker(aux.MovementLevel->RapidMovementGap));
    EXPECT_TRUE(checker(aux.MovementLevel->RapidMovementType));
    EXPECT_TRUE(checker(aux.MovementLevel->SafetyMovementGap));
    EXPECT_TRUE(checker(aux.MovementLevel->X));
}

}  // namespace KAVRI_UNIT_ID
