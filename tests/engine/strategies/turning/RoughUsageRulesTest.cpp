// The turning rough usage checker's rules, one row each: the parameters a
// rule governs and whether they are in use in a few settings of the
// parameters that control them (each setting on a fresh machining).

#include "TestNames.h"
#include "TurningScene.h"

#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/RoughStrategy.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {

using Root = RoughParametersAccessor;

struct Setting {
    const char* name;
    std::function<void(Root&)> set;
    bool inUse;
};

struct Rule {
    int number;
    std::function<std::vector<BaseParameterAccessor>(Root&)> asked;
    std::vector<Setting> settings;
};

std::function<void(Root&)> Forms(int passForm, int pattern) {
    return [passForm, pattern](Root& r) {
        r.Strategy->PassForm.SetValue(passForm);
        r.Strategy->Pattern.SetValue(pattern);
    };
}
std::function<void(Root&)> Links(int first, int last) {
    return [first, last](Root& r) {
        auto& entryExit = *r.AuxiliaryTransformations->EntryAndExit.Get();
        entryExit.FirstEntryLink.SetValue(first);
        entryExit.LastExitLink.SetValue(last);
    };
}
// The links' lead-in on or off, from the default lead-in or of its own.
std::function<void(Root&)> LeadIn(bool use, int inherited) {
    return [use, inherited](Root& r) {
        auto& leads = *r.AuxiliaryTransformations->LeadInOut.Get();
        leads.LeadInUse.SetValue(use);
        leads.LeadInInherited.SetValue(inherited);
    };
}
std::function<void(Root&)> Allowance(int kind) {
    return [kind](Root& r) { r.Geometry->PartAllowance.SetValue(kind); };
}

TEST(TurningRoughUsage, EachRuleAnswersForItsParameters) {
    constexpr int kParallel = 0, kEquidistant = 1, kAdaptive = 4, kAxial = 0, kRadial = 1;
    constexpr int kNoEntry = 0, kFromPoint = 1, kAsEntry = 0, kNoExit = 1, kToPoint = 2;
    const Rule rules[] = {
        {1, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->OffsetForm}; },
         {{"equidistant", Forms(kEquidistant, kAxial), true},
          {"parallel", Forms(kParallel, kAxial), false},
          {"adaptive", Forms(kAdaptive, kAxial), false}}},
        {2, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->Pattern}; },
         {{"parallel", Forms(kParallel, kRadial), true}, {"equidistant", Forms(kEquidistant, kAxial), false}}},
        {3, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Geometry->GlobalOffset}; },
         {{"global", Allowance(0), true}, {"radial and axial", Allowance(1), false}}},
        {4, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Geometry->RadialOffset, r.Geometry->AxialOffset}; },
         {{"radial and axial", Allowance(1), true}, {"global", Allowance(0), false}}},
        {5, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->Zigzag}; },
         {{"adaptive", Forms(kAdaptive, kAxial), false},
          {"parallel radial", Forms(kParallel, kRadial), true},
          {"a damaged pass form 2", Forms(2, kAxial), true}}},
        {6, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->MachiningPriority}; },
         {{"adaptive", Forms(kAdaptive, kAxial), false},
          {"parallel radial", Forms(kParallel, kRadial), false},
          {"parallel axial", Forms(kParallel, kAxial), true},
          {"equidistant with a radial pattern", Forms(kEquidistant, kRadial), true}}},
        {7, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->RemoveCuspsType}; },
         {{"parallel axial", Forms(kParallel, kAxial), true},
          {"parallel radial", Forms(kParallel, kRadial), false},
          {"equidistant with an axial pattern", Forms(kEquidistant, kAxial), false}}},
        {8, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Strategy->ArcFitTolerance}; },
         {{"arcs", [](Root& r) { r.Strategy->ArcInterpolation.SetValue(true); }, true},
          {"no arcs", [](Root& r) { r.Strategy->ArcInterpolation.SetValue(false); }, false}}},
        {9, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Geometry->HolderClearance}; },
         {{"clearance on", [](Root& r) { r.Geometry->UseHolderClearance.SetValue(true); }, true},
          {"clearance off", [](Root& r) { r.Geometry->UseHolderClearance.SetValue(false); }, false}}},
        {10, [](Root& r) { return std::vector<BaseParameterAccessor>{r.Geometry->SafeGap}; },
         {{"fixture on", [](Root& r) { r.Geometry->UseFixture.SetValue(true); }, true},
          {"fixture off", [](Root& r) { r.Geometry->UseFixture.SetValue(false); }, false}}},
        {11, [](Root& r) { return std::vector<BaseParameterAccessor>{r.AuxiliaryTransformations->EntryAndExit->EntryLinkPoint}; },
         {{"from a point", Links(kFromPoint, kNoExit), true}, {"no entry link", Links(kNoEntry, kToPoint), false}}},
        {12, [](Root& r) { return std::vector<BaseParameterAccessor>{r.AuxiliaryTransformations->EntryAndExit->ExitLinkPoint}; },
         {{"to a point", Links(kNoEntry, kToPoint), true},
          {"as the entry, from a point", Links(kFromPoint, kAsEntry), true},
          {"as the entry, no entry link", Links(kNoEntry, kAsEntry), false},
          {"no exit link", Links(kFromPoint, kNoExit), false}}},
        {13, [](Root& r) {
             return std::vector<BaseParameterAccessor>{r.AuxiliaryTransformations->Transition->AdaptiveLinkLength,
                                                       r.MachiningRegimes->TransferFeedRate};
         },
         {{"adaptive", Forms(kAdaptive, kAxial), true}, {"parallel", Forms(kParallel, kAxial), false}}},
        // A lead's source while it is on; its length and angle while it is
        // on and not the default of its kind, which the calculation takes then.
        {15, [](Root& r) { return std::vector<BaseParameterAccessor>{r.AuxiliaryTransformations->LeadInOut->LeadInInherited}; },
         {{"on", LeadIn(true, 0), true}, {"off", LeadIn(false, 2), false}}},
        {16, [](Root& r) {
             return std::vector<BaseParameterAccessor>{r.AuxiliaryTransformations->LeadInOut->LeadInLength,
                                                       r.AuxiliaryTransformations->LeadInOut->LeadInAngle};
         },
         {{"of its own", LeadIn(true, 2), true},
          {"as the default lead-out", LeadIn(true, 1), true},
          {"as the default lead-in", LeadIn(true, 0), false},
          {"off", LeadIn(false, 2), false}}},
        // What no turning conversion takes: the home positions, link kinds and
        // ramps of the entry and exit group, the strategy group's own holder clearance.
        {17, [](Root& r) {
             auto& entryExit = *r.AuxiliaryTransformations->EntryAndExit.Get();
             auto& turning = *r.Strategy->TurningParams.Get();
             return std::vector<BaseParameterAccessor>{entryExit.StartFromHomePosition, entryExit.FirstEntryLink,
                                                       entryExit.UseRampOnEntry, entryExit.UseRampOnExit,
                                                       entryExit.LastExitLink, entryExit.ReturnToHomePosition,
                                                       turning.UseHolderClearance, turning.HolderClearance};
         },
         {{"entry from a point", Links(kFromPoint, kToPoint), false}, {"no entry link", Links(kNoEntry, kAsEntry), false}}},
        // Anything else is always in use.
        {14, [](Root& r) {
             return std::vector<BaseParameterAccessor>{r.Strategy->CutTolerance, r.Strategy->RemoveCusps,
                                                       r.MachiningRegimes->FeedRate};
         },
         {{"adaptive", Forms(kAdaptive, kRadial), true}, {"a damaged pass form 2", Forms(2, kRadial), true}}},
    };
    for (const Rule& rule : rules) {
        for (const Setting& setting : rule.settings) {
            TurningScene scene;
            scene.machining.GetParameters().SetType(RoughParametersAccessor::GetType());
            Root root = GetRoughParameters(scene.machining);
            setting.set(root);
            RoughChecker checker(scene.machining);
            for (const BaseParameterAccessor& parameter : rule.asked(root))
                EXPECT_EQ(checker.Check(parameter), setting.inUse)
                    << "rule " << rule.number << ", " << setting.name << ": "
                    << parameter.GetParameterDescriptor()->GetName().ToUtf8();
        }
    }
}

// A parameter of another machining's set with the same identifier is not the
// one a rule governs: it is in use.
TEST(TurningRoughUsage, AnotherMachiningsParameterMatchesNoRule) {
    TurningScene scene, other;
    for (TurningScene* s : {&scene, &other}) s->machining.GetParameters().SetType(RoughParametersAccessor::GetType());
    GetRoughParameters(scene.machining).Strategy->PassForm.SetValue(4);
    GetRoughParameters(other.machining).Strategy->PassForm.SetValue(4);
    Root elsewhere = GetRoughParameters(other.machining);
    EXPECT_FALSE(RoughChecker(other.machining).Check(elsewhere.Strategy->OffsetForm));
    EXPECT_TRUE(RoughChecker(scene.machining).Check(elsewhere.Strategy->OffsetForm));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
