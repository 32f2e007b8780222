// The common checks, the comparisons and what the host checker does with them.

#include "ScriptedStrategy.h"

#include "engine/framework/ValidationComparisons.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;
using Auxiliary::BaseValidityChecker;

namespace {
std::vector<std::wstring> Texts(const BaseValidityChecker& checker) {
    std::vector<std::wstring> texts;
    for (const auto& m : checker.GetMessages()) texts.push_back(m.text.str());
    return texts;
}

// The name a message gives a parameter: its display name.
std::wstring Name(const BaseParameterAccessor& parameter) { return parameter.GetParameterDescriptor()->GetName().str(); }

TEST(CommonValidate, WithoutMachiningAllThreeChecksFail) {
    ScriptedValidator validator{ToolPathTaskContext(nullptr)};
    BaseValidityChecker checker;
    EXPECT_FALSE(validator.CommonValidate(checker));
    EXPECT_EQ(Texts(checker), (std::vector<std::wstring>{L"KavriCAM:MW.IValidator.Error.ProcessingNotSet",
                                                    L"KavriCAM:MW.IValidator.Error.DocumentNotSet",
                                                    L"KavriCAM:MW.IValidator.Error.InstrumentNotSet"}));
}

TEST(CommonValidate, AnswersTheVerdictOfTheWholeChecker) {
    Machining machining;
    machining.SetDocument(SomeDocument());
    machining.SetToolReference(std::make_unique<DirectToolReference>(SomeTool()));
    ScriptedValidator validator{ToolPathTaskContext(machining)};
    BaseValidityChecker checker;
    EXPECT_TRUE(validator.CommonValidate(checker));
    checker.ExpectTrue(false, L"earlier failure");
    EXPECT_FALSE(validator.CommonValidate(checker));
    EXPECT_EQ(checker.GetMessages().size(), 1u);
}

class Comparisons : public ::testing::Test {
protected:
    void SetUp() override { TypeMachining(machining); }

    // A parameter whose stored value is `value` in `unit`.
    DoubleParameterAccessor Depth(double value, const kvtypes::Unit* unit) {
        MachiningAccessor parameters(&machining.GetParameters());
        parameters.Depth.SetValue(DoubleValue(value, unit));
        return parameters.Depth;
    }
    DoubleParameterAccessor Step(double value, const kvtypes::Unit* unit) {
        MachiningAccessor parameters(&machining.GetParameters());
        parameters.Step.SetValue(DoubleValue(value, unit));
        return parameters.Step;
    }

    Machining machining;
    BaseValidityChecker checker;
};

TEST_F(Comparisons, TolerancesAtTheirEdges) {
    using Compare = BaseValidityChecker& (*)(BaseValidityChecker&, const DoubleParameterAccessor&,
                                             const DoubleValue&, const CString&);
    struct Row {
        const char* name;
        Compare compare;
        double left;
        double right;
        bool passes;
    };
    const Compare greater = &ExpectGreater;
    const Compare coarse = &ExpectGreaterCoarse;
    const Compare greaterOrEqual = &ExpectGreaterOrEqual;
    const Compare less = &ExpectLess;
    const Compare lessOrEqual = &ExpectLessOrEqual;
    const Row rows[] = {
        {"greater by exactly the tolerance", greater, 1e-8, 0.0, false},
        {"greater by twice the tolerance", greater, 2e-8, 0.0, true},
        {"coarse greater by 5e-8", coarse, 5e-8, 0.0, false},
        {"coarse greater by 2e-7", coarse, 2e-7, 0.0, true},
        {"greater or equal, 5e-9 below", greaterOrEqual, 0.0, 5e-9, true},
        {"greater or equal, 2e-8 below", greaterOrEqual, 0.0, 2e-8, false},
        {"less or equal, 5e-9 above", lessOrEqual, 5e-9, 0.0, true},
        {"less or equal, 2e-8 above", lessOrEqual, 2e-8, 0.0, false},
        {"less, equal operands", less, 1.0, 1.0, false},
        {"less by twice the tolerance", less, 0.0, 2e-8, true},
    };
    for (const Row& row : rows) {
        BaseValidityChecker fresh;
        row.compare(fresh, Depth(row.left, KVUnits::Millimeter), DoubleValue(row.right, KVUnits::Millimeter), L"");
        EXPECT_EQ(fresh.IsValid(), row.passes) << row.name;
        EXPECT_EQ(fresh.GetMessages().size(), row.passes ? 0u : 1u) << row.name;
    }
}

TEST_F(Comparisons, ToleranceAppliesInTheUnitTheParameterIsShownIn) {
    // 5e-9 m is 5e-6 mm: above the tolerance in millimetres, below it in metres.
    ExpectGreater(checker, Depth(0.0, KVUnits::Meter), DoubleValue(-5e-9, KVUnits::Meter), L"");
    EXPECT_TRUE(checker.IsValid());
    auto rightSide = checker.WithRightSideForUnit(true);
    ExpectGreater(checker, Depth(0.0, KVUnits::Meter), DoubleValue(-5e-9, KVUnits::Meter), L"");
    EXPECT_FALSE(checker.IsValid());
}

TEST_F(Comparisons, RightSideUnitModeIsRestoredWhenItsHolderEnds) {
    {
        auto holder = checker.WithRightSideForUnit(true);
        EXPECT_TRUE(checker.IsRightSideForUnit());
    }
    EXPECT_FALSE(checker.IsRightSideForUnit());
}

TEST_F(Comparisons, AutomaticTextsNameTheRequiredOrTheViolatedRelation) {
    checker.SetPrefixForAutoMessages(L"Check: ");
    ExpectGreater(checker, Depth(0.001, KVUnits::Meter), DoubleValue(0.002, KVUnits::Meter), L"");
    checker.SetRequirementWording(false);
    ExpectGreater(checker, Depth(0.001, KVUnits::Meter), DoubleValue(0.002, KVUnits::Meter), L"");
    ExpectGreaterOrEqual(checker, Depth(1.0, KVUnits::Millimeter), DoubleValue(2.5, KVUnits::Millimeter), L"");
    const std::wstring depth = Name(MachiningAccessor(nullptr).Depth);
    EXPECT_EQ(Texts(checker), (std::vector<std::wstring>{L"Check: " + depth + L" > 2 mm",
                                                         L"Check: " + depth + L" \u2264 2 mm",
                                                         L"Check: " + depth + L" < 2.5 mm"}));
}

// A value that meets a strict relation as written but lies within the
// tolerance of the bound is told how far apart the two must lie.
TEST_F(Comparisons, AFailureWithinTheToleranceSaysHowFarApartTheValuesMustLie) {
    const std::wstring depth = Name(MachiningAccessor(nullptr).Depth);
    ExpectGreater(checker, Depth(1e-300, KVUnits::Millimeter), DoubleValue(0.0, KVUnits::Millimeter), L"");
    ExpectLess(checker, Depth(-1e-12, KVUnits::Millimeter), DoubleValue(0.0, KVUnits::Millimeter), L"");
    ExpectGreater(checker, Depth(-1.0, KVUnits::Millimeter), DoubleValue(0.0, KVUnits::Millimeter), L"");
    EXPECT_EQ(Texts(checker), (std::vector<std::wstring>{
                                  depth + L" > 0 mm, by more than 1e-08 mm (a nearer value counts as equal)",
                                  depth + L" < 0 mm, by more than 1e-08 mm (a nearer value counts as equal)",
                                  depth + L" > 0 mm"}));
}

TEST_F(Comparisons, ACallerMessageReplacesOnlyTheMainText) {
    checker.SetMirroredMessage(true);
    checker.SetValuesInMessages(true);
    ExpectGreaterOrEqual(checker, Depth(1.0, KVUnits::Millimeter), Step(2.0, KVUnits::Millimeter), L"");
    ExpectLessOrEqual(checker, Depth(3.0, KVUnits::Millimeter), Step(2.0, KVUnits::Millimeter), L"Depth too big");
    const std::wstring depth = Name(MachiningAccessor(nullptr).Depth);
    const std::wstring step = Name(MachiningAccessor(nullptr).Step);
    ASSERT_EQ(checker.GetMessages().size(), 2u);
    EXPECT_EQ(checker.GetMessages()[0].text.str(), depth + L" \u2265 " + step + L" (2 mm)");
    EXPECT_EQ(checker.GetMessages()[0].secondText.str(), step + L" \u2264 " + depth + L" (1 mm)");
    EXPECT_EQ(checker.GetMessages()[1].text.str(), L"Depth too big");
    EXPECT_EQ(checker.GetMessages()[1].secondText.str(), step + L" \u2265 " + depth + L" (3 mm)");
}

TEST_F(Comparisons, ValuesAgainstValuesAndIntegers) {
    ExpectLess(checker, DoubleValue(0.003, KVUnits::Meter), DoubleValue(2.0, KVUnits::Millimeter), L"");
    ExpectGreaterOrEqual(checker, DoubleValue(1.0, KVUnits::Millimeter), DoubleValue(1.0, KVUnits::Millimeter), L"");
    MachiningAccessor parameters(&machining.GetParameters());
    parameters.Count.SetValue(2);
    ExpectGreaterOrEqual(checker, parameters.Count, IntValue(3), L"");
    ExpectGreaterOrEqual(checker, parameters.Count, IntValue(2), L"");
    EXPECT_EQ(Texts(checker), (std::vector<std::wstring>{L"0.003 m < 0.002 m", Name(parameters.Count) + L" \u2265 3"}));
}

TEST_F(Comparisons, AssertedParametersLiveAsLongAsTheOutermostScope) {
    MachiningAccessor parameters(&machining.GetParameters());
    {
        auto forced = checker.ForceAssertedParameter(parameters.Count);
        ExpectGreater(checker, Depth(1.0, KVUnits::Millimeter), DoubleValue(2.0, KVUnits::Millimeter), L"");
        EXPECT_EQ(checker.GetNestingDepth(), 1);
        EXPECT_EQ(checker.getAssertedParametersUids(),
                  (std::vector<UniqueIdentifier>{parameters.Count.GetParameterUID(), parameters.Depth.GetParameterUID()}));
    }
    EXPECT_EQ(checker.GetNestingDepth(), 0);
    EXPECT_TRUE(checker.GetAssertedParameters().empty());
    ASSERT_EQ(checker.GetMessages().size(), 1u);
    EXPECT_EQ(checker.GetMessages()[0].parameters.front(), parameters.Count.GetParameterUID());

    ExpectGreater(checker, Depth(1.0, KVUnits::Millimeter), DoubleValue(2.0, KVUnits::Millimeter), L"");
    EXPECT_TRUE(checker.GetAssertedParameters().empty()) << "a lone comparison is its own outermost scope";
}

TEST_F(Comparisons, ScopeClosesWhenReadingAnOperandThrows) {
    // An angle limit for a length parameter cannot be converted.
    EXPECT_THROW(ExpectGreater(checker, Depth(1.0, KVUnits::Millimeter), DoubleValue(1.0, KVUnits::Degree), L""),
                 std::invalid_argument);
    EXPECT_EQ(checker.GetNestingDepth(), 0);
    EXPECT_TRUE(checker.GetAssertedParameters().empty());
}

TEST_F(Comparisons, WarningsAndInformationDoNotChangeTheVerdict) {
    {
        auto warning = checker.Warning();
        ExpectGreater(checker, Depth(1.0, KVUnits::Millimeter), DoubleValue(2.0, KVUnits::Millimeter), L"");
    }
    EXPECT_TRUE(checker.IsValid());
    EXPECT_EQ(checker.GetMessages().at(0).level, Auxiliary::AssertionLevel::Warning);
    EXPECT_EQ(checker.GetAssertionLevel(), Auxiliary::AssertionLevel::Error);
}

TEST_F(Comparisons, MessagesAreFiledUnderTheParametersPath) {
    MachiningAccessor parameters(&machining.GetParameters());
    {
        auto path = checker.WithParametersPath({&parameters.Strategy, &parameters.MachiningFits});
        checker.ExpectTrue(false, L"inside");
    }
    checker.ExpectTrue(false, L"outside");
    ASSERT_EQ(checker.GetMessages().size(), 2u);
    EXPECT_EQ(checker.GetMessages()[0].path,
              (ParameterFullId{{parameters.Strategy.GetParameterUID(), -1},
                               {parameters.MachiningFits.GetParameterUID(), -1}}));
    EXPECT_TRUE(checker.GetMessages()[1].path.empty());
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
