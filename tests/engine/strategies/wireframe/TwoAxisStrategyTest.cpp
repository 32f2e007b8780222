// The two-axis profile strategy as the host reaches it: its information, the
// registration and migration of stored sets, the task it hands out, values
// recomputed from the model, and the milling templates run for it.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/wireframe/TwoAxisProfileCycloidTask.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/strategies/wireframe/TwoAxisProfileValidator.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/kernel/mwGeoLib.h"

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
using Params = TwoAxisProfileParametersAccessor;

// The diagnostic entries written while `action` runs.
std::vector<std::pair<int, std::wstring>> DiagnosticsOf(const std::function<void()>& action) {
    std::vector<std::pair<int, std::wstring>> lines;
    auto previous = Kavri::Diagnostics::SetSink([&](int level, std::wstring_view text) { lines.emplace_back(level, text); });
    action();
    Kavri::Diagnostics::SetSink(previous);
    return lines;
}

class TwoAxisStrategy : public TwoAxisScene {
protected:
    // Regenerates `value` through the host's slot for the member at the path.
    bool Regenerate(std::initializer_list<const BaseParameterAccessor*> path, BaseValue& value) {
        return MachiningScene::Regenerate(strategy, path, value);
    }

    TwoAxisProfileStrategy strategy;
};

TEST(TwoAxisStrategyInfo, IdentityTextsAndToolLogics) {
    TwoAxisProfileStrategy strategy;
    EXPECT_EQ(strategy.GetUID().ToString(), L"F85674DA-7CB1-4186-99B9-F443D38D9500");
    EXPECT_EQ(strategy.GetCommandId(), 23);
    EXPECT_EQ(strategy.GetParametersType(), TwoAxisProfileParametersAccessor::GetType());
    const StrategyInfo info = strategy.GetInfo();
    EXPECT_EQ(info.Uid, TwoAxisProfileStrategy::UID);
    EXPECT_EQ(info.Category, 1u);
    EXPECT_EQ(info.Name, L"KavriCAM:TwoAxisProfileStrategy.TwoAxisProfile");
    EXPECT_EQ(info.Description, L"KavriCAM:TwoAxisProfileStrategy.TwoAxisProfile.Description");
    EXPECT_EQ(info.IconPath, L"KavriCAM/MwWireframeTwoAxisProfileMachining");
    const UniqueIdentifier logics[] = {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                                       Tools2::SphereMillLogic::UID,   Tools2::ChamferMillLogic::UID,
                                       Tools2::SlotMillLogic::UID,     Tools2::DoveMillLogic::UID,
                                       Tools2::LolipopMillLogic::UID,  Tools2::ShapedMillLogic::UID};
    ASSERT_EQ(info.PreferredTools.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(info.PreferredTools[i].ToolLogic, logics[i]) << i;

    // The engine's factory makes it.
    std::unique_ptr<IStrategy> made(StrategyFactory().CreateStrategy(TwoAxisProfileStrategy::UID));
    EXPECT_TRUE(dynamic_cast<TwoAxisProfileStrategy*>(made.get()));
}

TEST(TwoAxisStrategyMigration, StockSourceOfOldSetsBecomesPickedElements) {
    const auto current = TwoAxisProfileParametersAccessor::GetType();
    // The current type under an older version, or under another identifier.
    const auto typeAs = [&](const UniqueIdentifier& id, uint32_t version) {
        return std::make_shared<ParametersType>(current->GetName(), id, version, current->GetDescriptors());
    };
    const UniqueIdentifier other = UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000AB");
    struct Case {
        const char* what;
        UniqueIdentifier id;
        uint32_t version;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"version 138 from the stock", current->GetUID(), 138, 1, 2},
        {"version 139 keeps the stock", current->GetUID(), 139, 1, 1},
        {"version 138 from the part", current->GetUID(), 138, 0, 0},
        {"another type is only re-typed", other, 138, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters set(typeAs(c.id, c.version));
        TwoAxisProfileParametersAccessor(&set).Geometry->SourceGeometry.SetValue(c.stored);
        TwoAxisProfileStrategy().RegisterParameters(set);
        EXPECT_EQ(set.GetType(), current);
        EXPECT_EQ(TwoAxisProfileParametersAccessor(&set).Geometry->SourceGeometry.GetValue(), c.expected);
    }
}

TEST_F(TwoAxisStrategy, TaskByPassFormAndNoneWhenTheConversionFails) {
    // No tool: no task, and the reason in the diagnostic log.
    machining.SetName(CString(L"pocket 1"));
    std::shared_ptr<IToolPathTask> task;
    auto lines = DiagnosticsOf([&] { task = strategy.CreateTask(ToolPathTaskContext(machining)); });
    EXPECT_FALSE(task);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 500);
    EXPECT_NE(lines[0].second.find(L"\"pocket 1\""), std::wstring::npos);
    EXPECT_NE(lines[0].second.find(L"no tool"), std::wstring::npos);

    SetTool(6.0);
    SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    auto level = Root().Geometry->SectionLevel;
    level->TotalOffsetMode.SetValue(false);
    level->Numeric.SetValue(Mm(10.0));
    for (const auto& [form, cycloid] : {std::pair{1, false}, {0, false}, {2, false}, {4, false}, {5, true}}) {
        SCOPED_TRACE(form);
        Root().Strategy->PassForm.SetValue(form);
        task = strategy.CreateTask(ToolPathTaskContext(machining));
        ASSERT_TRUE(task);
        EXPECT_EQ(dynamic_cast<TwoAxisProfileCycloidTask*>(task.get()) != nullptr, cycloid);
        // The conversion filled the task's own kernel object.
        auto& geoLib = dynamic_cast<IMwToolPathTask&>(*task).GetGeoLib();
        EXPECT_EQ(geoLib.GetMachParam().GetTpCalcMethodsParams().GetMethod(), 3);
    }
    EXPECT_TRUE(dynamic_cast<TwoAxisProfileValidator*>(strategy.CreateValidator(ToolPathTaskContext(machining)).get()));
}

TEST_F(TwoAxisStrategy, ValuesFromTheModel) {
    SetTool(10.0);
    auto r = Root();
    auto& s = *r.Strategy.Get();
    DoubleValue step = Mm(0.0);
    ASSERT_TRUE(Regenerate({&r.Strategy, &s.CycloidStep}, step));
    EXPECT_DOUBLE_EQ(InMm(step), 1.0);

    // The regime's members go to the regime handling: the tool's diameter.
    DoubleValue diameter = Mm(0.0);
    ASSERT_TRUE(Regenerate({&r.MachiningRegimes, &r.MachiningRegimes->Diameter}, diameter));
    EXPECT_DOUBLE_EQ(InMm(diameter), 10.0);

    // An enumeration from the part.
    Part& part = SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::AxialRadial(Mm(0.2), Mm(0.7)));
    IntValue allowance(0, true);
    ASSERT_TRUE(Regenerate({&r.Geometry, &r.Geometry->PartAllowance}, allowance));
    EXPECT_EQ(allowance.GetValue(), 1);

    // A lead point of the auxiliary groups is listed too.
    auto& leads = *r.AuxiliaryTransformations->ExtLeadInOut.Get();
    DoubleValue z = Mm(-1.0);
    EXPECT_TRUE(Regenerate({&r.AuxiliaryTransformations, &r.AuxiliaryTransformations->ExtLeadInOut, &leads.LargeAreaLeadOut,
                            &leads.LargeAreaLeadOut->Z},
                           z));

    // Neither listed nor served by the regime: not handled.
    IntValue passes(1);
    EXPECT_FALSE(Regenerate({&r.Strategy, &s.NumOfPasses}, passes));
    // A set of an older version is not regenerated at all.
    machining.GetParameters().SetType(std::make_shared<ParametersType>(
        Params::GetType()->GetName(), Params::GetType()->GetUID(), 381, Params::GetType()->GetDescriptors()), false);
    EXPECT_FALSE(Regenerate({&r.Strategy, &s.CycloidStep}, step));
}

// ---- The milling templates over the real strategy ----------------------------

TEST_F(TwoAxisStrategy, RegimeRulesAsForEveryTwoAxisProfile) {
    SetTool(10.0);
    using Regimes = Milling::MillingMachiningFitsParametersAccessor;
    const std::vector<std::function<BaseParameterAccessor(Regimes&)>> members = {
        [](Regimes& r) { return r.CuttingSpeed; }, [](Regimes& r) { return r.SpindleSpeed; },
        [](Regimes& r) { return r.SpindleDirection; }, [](Regimes& r) { return r.FeedRate; },
        [](Regimes& r) { return r.RapidFeedRate; }, [](Regimes& r) { return r.Diameter; },
        [](Regimes& r) { return r.TeethNum; }, [](Regimes& r) { return r.TeethFeedRate; },
        [](Regimes& r) { return r.ClimbFeedRate; }, [](Regimes& r) { return r.ConventionalFeedRate; },
        [](Regimes& r) { return r.IsAdaptiveLinkFeedRate; }, [](Regimes& r) { return r.MinAdaptiveFeedRate; },
        [](Regimes& r) { return r.MaxAdaptiveFeedRate; }, [](Regimes& r) { return r.AdaptiveLinkFeedRate; },
        [](Regimes& r) { return r.UseMinAngularFeedRate; }, [](Regimes& r) { return r.MinAngularFeedRate; },
        [](Regimes& r) { return r.ZPosFeedRate; }, [](Regimes& r) { return r.ZNegFeedRate; },
        [](Regimes& r) { return r.IsRapidApproachFeedRate; }, [](Regimes& r) { return r.ApproachFeedRate; },
        [](Regimes& r) { return r.CompoundRetractFeedRate; }, [](Regimes& r) { return r.PlungeSpindleSpeed; },
        [](Regimes& r) { return r.PlungeFeedRate; }, [](Regimes& r) { return r.PlungeAndLeadOutFeedRate; },
        [](Regimes& r) { return r.IsRapidLeadOutFeedRate; }, [](Regimes& r) { return r.LeadOutFeedRate; },
        [](Regimes& r) { return r.CompoundRetractFeedRate->IsRapidRetractFeedRate; },
        [](Regimes& r) { return r.CompoundRetractFeedRate->UseLeadOutFeedRate; },
        [](Regimes& r) { return r.CompoundRetractFeedRate->RetractFeedRate; },
    };
    // The two-axis rows of the milling regime table.
    struct Case {
        int passForm;
        bool zigzag;
        int strategyType;
        const char* expected;
    };
    for (const Case& c : {Case{1, false, 0, "YYYYY YYYNN NNNNN NNNNN NYYNY YYNY"}, Case{5, false, 0, "YYYYY YYYNN YYNNN NNNNN YYNNY NYNY"},
                          Case{4, true, 1, "YYYNY YYYYY NNNYN NNNNY YNYNN NYNY"}}) {
        SCOPED_TRACE(c.expected);
        auto r = Root();
        r.Strategy->PassForm.SetValue(c.passForm);
        r.Strategy->Zigzag.SetValue(c.zigzag);
        r.Strategy->StrategyType.SetValue(c.strategyType);
        r.MachiningRegimes->IsAdaptiveLinkFeedRate.SetValue(true);
        r.MachiningRegimes->UseMinAngularFeedRate.SetValue(true);
        Milling::MillingMachiningRegimesChecker<TwoAxisProfileStrategy> checker(machining);
        std::string answers;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0 && i % 5 == 0) answers += ' ';
            answers += checker(members[i](*r.MachiningRegimes.Get())) ? 'Y' : 'N';
        }
        EXPECT_EQ(answers, c.expected);
    }

    // The regime conversion: the rough strategy plunges at the plunge feed.
    auto r = Root();
    r.Strategy->PassForm.SetValue(1);
    r.Strategy->StrategyType.SetValue(0);
    r.MachiningRegimes->SpindleSpeed.SetValue(DoubleValue(2400.0, KVUnits::RevolutionsPerMinute.GetUnit()));
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    ASSERT_TRUE(MachiningRegimesConverter::ConvertMillingRegimes<TwoAxisProfileStrategy>(context, geoLib));
    EXPECT_DOUBLE_EQ(geoLib.GetMachParam().GetSpindleSpeed(), 2400.0);
}

TEST_F(TwoAxisStrategy, MovementLevelFromThePartTop) {
    SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    auto r = Root();
    r.Geometry->PartAllowance.SetValue(1);
    r.Geometry->UseFixture.SetValue(false);
    auto& level = *r.AuxiliaryTransformations->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(1.0));
    level.SafetyZoneGap.SetValue(Mm(0.0));
    // The strategy's getter hands the level to the milling auxiliary defaults.
    EXPECT_DOUBLE_EQ(InMm(TwoAxisProfileDefaultGetter(machining)(level.Z).AsDoubleValue()), 21.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
