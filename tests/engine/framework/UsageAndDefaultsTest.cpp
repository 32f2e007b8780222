// Usage checkers and default-value getters: parameter identity, the call
// operators, the effective value of a parameter and the computed value itself.

#include "FrameworkTestGroups.h"

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/ParameterUsageChecker.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
// In use: everything but Count. Exposes the comparisons.
class CountUnusedChecker : public ParameterUsageChecker {
public:
    using ParameterUsageChecker::ParameterUsageChecker;
    using ParameterUsageChecker::Compare;
    using ParameterUsageChecker::CompareAny;
    bool Check(BaseParameterAccessor parameter) override {
        lastAsked = parameter.GetParameterUID();
        return !Compare(parameter, MachiningAccessor(&GetMachining().GetParameters()).Count);
    }
    UniqueIdentifier lastAsked;
};

// Answers `answer` for every parameter and counts the questions.
class FixedGetter : public DefaultValueGetter {
public:
    FixedGetter(Machining& machining, VariantValue answer) : DefaultValueGetter(machining), answer_(std::move(answer)) {}
    VariantValue GetDefaultValue(BaseParameterAccessor) override {
        ++asked;
        return answer_;
    }
    int asked = 0;

private:
    VariantValue answer_;
};

class UsageAndDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        TypeMachining(machining);
        TypeMachining(other);
    }
    Machining machining;
    Machining other;
};

TEST_F(UsageAndDefaults, SameParameterMeansSameIdentifierInTheSameSet) {
    MachiningAccessor mine(&machining.GetParameters());
    MachiningAccessor theirs(&other.GetParameters());
    CountUnusedChecker checker(machining);
    EXPECT_TRUE(CountUnusedChecker::Compare(mine.Depth, DoubleParameterAccessor(mine.Depth)));
    EXPECT_FALSE(CountUnusedChecker::Compare(mine.Depth, theirs.Depth));
    EXPECT_FALSE(CountUnusedChecker::Compare(mine.Depth, mine.Step));
    EXPECT_TRUE(CountUnusedChecker::CompareAny(mine.Depth, mine.Count, mine.Depth));
    EXPECT_FALSE(CountUnusedChecker::CompareAny(mine.Depth, mine.Count, theirs.Depth));
}

TEST_F(UsageAndDefaults, CallOperatorAnswersTheCheckForACopy) {
    MachiningAccessor parameters(&machining.GetParameters());
    CountUnusedChecker checker(machining);
    EXPECT_FALSE(checker(parameters.Count));
    EXPECT_TRUE(checker(parameters.Depth));
    EXPECT_EQ(checker.lastAsked, parameters.Depth.GetParameterUID());
    EXPECT_EQ(parameters.Count.GetParameters(), &machining.GetParameters());
}

TEST_F(UsageAndDefaults, ToolAndDocumentOfTheMachining) {
    CountUnusedChecker checker(machining);
    EXPECT_EQ(checker.GetTool(), nullptr);
    EXPECT_THROW(checker.GetDocument(), std::logic_error);
}

TEST(VariantValue, EmptyDoubleAndIntegerStates) {
    VariantValue empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.AsIntValue().GetValue(), 0);
    EXPECT_THROW(empty.AsDoubleValue(), std::bad_variant_access);

    VariantValue value = VariantValue(IntValue(4));
    value = VariantValue(DoubleValue(2.5, KVUnits::Millimeter));
    EXPECT_TRUE(value.IsValid());
    EXPECT_DOUBLE_EQ(static_cast<DoubleValue>(value).GetValueAs(KVUnits::Meter), 0.0025);
    EXPECT_THROW(value.AsIntValue(), std::bad_variant_access);
}

TEST_F(UsageAndDefaults, EffectiveValueAsksTheGetterOnlyForValuesFromSource) {
    MachiningAccessor parameters(&machining.GetParameters());
    parameters.Depth.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    FixedGetter getter(machining, VariantValue(DoubleValue(7.0, KVUnits::Millimeter)));
    EXPECT_DOUBLE_EQ(getter.GetValue(parameters.Depth).GetValue(), 3.0);
    EXPECT_EQ(getter.asked, 0);

    DoubleValue fromSource(3.0, KVUnits::Millimeter);
    fromSource.SetFromSource(true);
    parameters.Depth.SetValue(fromSource);
    EXPECT_DOUBLE_EQ(getter.GetValue(parameters.Depth).GetValue(), 7.0);
    EXPECT_EQ(getter.asked, 1);
}

TEST_F(UsageAndDefaults, EffectiveValueOfTheWrongKindThrows) {
    MachiningAccessor parameters(&machining.GetParameters());
    DoubleValue depth(3.0, KVUnits::Millimeter);
    depth.SetFromSource(true);
    parameters.Depth.SetValue(depth);
    parameters.Count.SetBaseValue(IntValue(5, true));

    FixedGetter empty(machining, VariantValue());
    EXPECT_THROW(empty.GetValue(parameters.Depth), std::bad_variant_access);
    EXPECT_EQ(empty.GetValue(parameters.Count).GetValue(), 0);

    FixedGetter number(machining, VariantValue(DoubleValue(1.0)));
    EXPECT_THROW(number.GetValue(parameters.Count), std::bad_variant_access);
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
