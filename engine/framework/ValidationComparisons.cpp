#include "engine/framework/ValidationComparisons.h"

#include "kavri/host/UsedValue.h"

#include <cmath>

namespace Kavri::Cam::MW {
namespace {
using Auxiliary::LeftSide;
using Auxiliary::RightSide;

constexpr double kTolerance = 1e-8;
constexpr double kCoarseTolerance = 1e-7;

// The relation a failure text names: the required one, or the one that holds instead.
CString ChosenRelation(const BaseValidityChecker& checker, const wchar_t* required, const wchar_t* violated) {
    return CString(checker.IsRequirementWording() ? required : violated);
}

const kvtypes::Unit* UnitForParameterAndValue(const BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                              const DoubleValue& right) {
    return checker.IsRightSideForUnit() ? right.GetUnit() : checker.getUnit(left);
}

const kvtypes::Unit* UnitForParameters(const BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleParameterAccessor& right) {
    return checker.getUnit(checker.IsRightSideForUnit() ? right : left);
}

const kvtypes::Unit* UnitForValues(const BaseValidityChecker& checker, const DoubleValue& left,
                                   const DoubleValue& right) {
    return (checker.IsRightSideForUnit() ? right : left).GetUnit();
}

// A parameter's number as the calculation gets it, in `unit`: taken from
// source, or worked out by the strategy from other parameters (a count of
// layers from the depth and the step), the value in use is checked, not the
// number stored.
double Used(const BaseValidityChecker& checker, const DoubleParameterAccessor& parameter, const kvtypes::Unit* unit) {
    Machining* machining = checker.GetMachining();
    return (machining ? ResolvedDoubleValue(*machining, parameter) : parameter.GetValue()).GetValueAs(unit);
}

double Used(const BaseValidityChecker& checker, const IntParameterAccessor& parameter) {
    Machining* machining = checker.GetMachining();
    return static_cast<double>(machining ? ResolvedIntValue(*machining, parameter) : parameter.GetValue());
}

using Condition = bool (*)(double difference);

BaseValidityChecker& Record(BaseValidityChecker& checker, bool passed, const CString& message,
                            const AutoMessage& automatic) {
    return checker.ExpectTrue(passed, message.IsEmpty() ? automatic.main : message, automatic.second);
}

bool Greater(double d);
bool GreaterCoarse(double d);
bool Less(double d);

// A strict relation that fails only by the tolerance (1e-300 > 0 holds, but
// counts as equal): the text says how far apart the values must lie, so that
// it does not state a rule the value meets.
AutoMessage Nearness(AutoMessage automatic, Condition passes, double difference, const kvtypes::Unit* unit) {
    const bool strict = passes == &Greater || passes == &GreaterCoarse || passes == &Less;
    const bool meetsAsWritten = passes == &Less ? difference < 0 : difference > 0;
    if (!strict || !meetsAsWritten || passes(difference)) return automatic;
    const double tolerance = passes == &GreaterCoarse ? kCoarseTolerance : kTolerance;
    automatic.main += FormatString(L", by more than %g", tolerance) +
                      (unit ? CString(L" ") + CString(unit->GetSymbol()) : CString()) +
                      CString(L" (a nearer value counts as equal)");
    return automatic;
}

// `value`, when given, is the parameter's value in use in place of the stored one.
BaseValidityChecker& CompareParameterWithValue(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                               const DoubleValue& right, const CString& message,
                                               const wchar_t* required, const wchar_t* violated, Condition passes,
                                               const DoubleValue* value = nullptr) {
    BaseValidityChecker::CheckScope scope(checker);
    const kvtypes::Unit* unit = UnitForParameterAndValue(checker, left, right);
    AutoMessage automatic = makeAutoMessage(checker, left, right, unit, ChosenRelation(checker, required, violated));
    double difference = (value ? value->GetValueAs(unit) : Used(checker, left, unit)) - right.GetValueAs(unit);
    return Record(checker, passes(difference), message, Nearness(automatic, passes, difference, unit));
}

BaseValidityChecker& CompareParameters(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleParameterAccessor& right, const CString& message,
                                       const wchar_t* required, const wchar_t* violated, Condition passes) {
    BaseValidityChecker::CheckScope scope(checker);
    const kvtypes::Unit* unit = UnitForParameters(checker, left, right);
    double l = Used(checker, left, unit);
    double r = Used(checker, right, unit);
    AutoMessage automatic =
        makeAutoMessage(checker, left, right, l, r, unit, ChosenRelation(checker, required, violated));
    return Record(checker, passes(l - r), message, Nearness(automatic, passes, l - r, unit));
}

BaseValidityChecker& CompareValues(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                   const CString& message, const wchar_t* required, const wchar_t* violated,
                                   Condition passes) {
    BaseValidityChecker::CheckScope scope(checker);
    const kvtypes::Unit* unit = UnitForValues(checker, left, right);
    AutoMessage automatic = makeAutoMessage(checker, left, right, unit, ChosenRelation(checker, required, violated));
    double difference = left.GetValueAs(unit) - right.GetValueAs(unit);
    return Record(checker, passes(difference), message, Nearness(automatic, passes, difference, unit));
}

bool Greater(double d) { return d > kTolerance; }
bool GreaterCoarse(double d) { return d > kCoarseTolerance; }
bool GreaterOrEqual(double d) { return d > -kTolerance; }
bool Less(double d) { return d < -kTolerance; }
bool LessOrEqual(double d) { return d < kTolerance; }

CString InParentheses(BaseValidityChecker& checker, double number, const kvtypes::Unit* unit) {
    return CString(L" (") + checker.getMessage(number, unit, RightSide) + CString(L")");
}
}  // namespace

BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                   const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::Greater, Relation::LessOrEqual, Greater);
}

BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                   const DoubleValue& value, const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::Greater, Relation::LessOrEqual, Greater,
                                     &value);
}

BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                   const CString& message) {
    return CompareValues(checker, left, right, message, Relation::Greater, Relation::LessOrEqual, Greater);
}

BaseValidityChecker& ExpectGreaterCoarse(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                         const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::Greater, Relation::LessOrEqual,
                                     GreaterCoarse);
}

BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                          const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::GreaterOrEqual, Relation::Less,
                                     GreaterOrEqual);
}

BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                          const DoubleParameterAccessor& right, const CString& message) {
    return CompareParameters(checker, left, right, message, Relation::GreaterOrEqual, Relation::Less, GreaterOrEqual);
}

BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleValue& left,
                                          const DoubleValue& right, const CString& message) {
    return CompareValues(checker, left, right, message, Relation::GreaterOrEqual, Relation::Less, GreaterOrEqual);
}

BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                          const IntValue& right, const CString& message) {
    BaseValidityChecker::CheckScope scope(checker);
    AutoMessage automatic = makeAutoMessage(checker, left, right, nullptr,
                                            ChosenRelation(checker, Relation::GreaterOrEqual, Relation::Less));
    double difference = Used(checker, left) - static_cast<double>(right.GetValue());
    return Record(checker, GreaterOrEqual(difference), message, automatic);
}

// An integer parameter against a bound: compared as doubles, the bound's number taken as it is.
namespace {
BaseValidityChecker& CompareInteger(BaseValidityChecker& checker, const IntParameterAccessor& left, double right,
                                    const CString& message, const wchar_t* required, const wchar_t* violated,
                                    bool (*passes)(double)) {
    BaseValidityChecker::CheckScope scope(checker);
    const double rounded = std::round(right);
    AutoMessage automatic = makeAutoMessage(checker, left, IntValue(static_cast<int>(rounded)), nullptr,
                                            ChosenRelation(checker, required, violated));
    if (rounded != right) {
        automatic.main = checker.PrefixForAutoMessages() + checker.getMessage(left, nullptr, LeftSide) +
                         ChosenRelation(checker, required, violated) + FormatString(L"%g", right);
    }
    return Record(checker, passes(Used(checker, left) - right), message, automatic);
}
}  // namespace

BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const IntParameterAccessor& left, const IntValue& right,
                                   const CString& message) {
    return CompareInteger(checker, left, right.GetValue(), message, Relation::Greater, Relation::LessOrEqual, Greater);
}

BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                          const DoubleValue& right, const CString& message) {
    return CompareInteger(checker, left, right.GetValue(), message, Relation::GreaterOrEqual, Relation::Less,
                          GreaterOrEqual);
}

BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                       const DoubleValue& right, const CString& message) {
    return CompareInteger(checker, left, right.GetValue(), message, Relation::LessOrEqual, Relation::Greater, LessOrEqual);
}

BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::Less, Relation::GreaterOrEqual, Less);
}

BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                const CString& message) {
    return CompareValues(checker, left, right, message, Relation::Less, Relation::GreaterOrEqual, Less);
}

BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                       const CString& message) {
    return CompareValues(checker, left, right, message, Relation::LessOrEqual, Relation::Greater, LessOrEqual);
}

BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                const DoubleParameterAccessor& right, const CString& message) {
    return CompareParameters(checker, left, right, message, Relation::Less, Relation::GreaterOrEqual, Less);
}

BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleValue& right, const CString& message) {
    return CompareParameterWithValue(checker, left, right, message, Relation::LessOrEqual, Relation::Greater,
                                     LessOrEqual);
}

BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleParameterAccessor& right, const CString& message) {
    return CompareParameters(checker, left, right, message, Relation::LessOrEqual, Relation::Greater, LessOrEqual);
}

AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                            const DoubleValue& right, const kvtypes::Unit* unit, const CString& relation) {
    return {checker.PrefixForAutoMessages() + checker.getMessage(left, nullptr, LeftSide) + relation +
                checker.getMessage(right, unit, RightSide),
            CString()};
}

AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                            const DoubleParameterAccessor& right, double leftNumber, double rightNumber,
                            const kvtypes::Unit* unit, const CString& relation) {
    AutoMessage texts;
    texts.main = checker.PrefixForAutoMessages() + checker.getMessage(left, nullptr, LeftSide) + relation +
                 checker.getMessage(right, unit, RightSide);
    if (checker.IsValuesInMessages()) texts.main += InParentheses(checker, rightNumber, unit);
    if (checker.IsMirroredMessage()) {
        texts.second = checker.PrefixForAutoMessages() + checker.getMessage(right, nullptr, LeftSide) +
                       BaseValidityChecker::inverseMathOperation(relation) + checker.getMessage(left, unit, RightSide);
        if (checker.IsValuesInMessages()) texts.second += InParentheses(checker, leftNumber, unit);
    }
    return texts;
}

AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                            const kvtypes::Unit* unit, const CString& relation) {
    return {checker.PrefixForAutoMessages() + checker.getMessage(left, nullptr, LeftSide) + relation +
                checker.getMessage(right, unit, RightSide),
            CString()};
}

AutoMessage makeAutoMessage(BaseValidityChecker& checker, const IntParameterAccessor& left, const IntValue& right,
                            const kvtypes::Unit* unit, const CString& relation) {
    CString number = FormatString(L"%d", right.GetValue());
    if (unit) number += CString(L" ") + CString(unit->GetSymbol());
    return {checker.PrefixForAutoMessages() + checker.getMessage(left, nullptr, LeftSide) + relation + number,
            CString()};
}

}  // namespace Kavri::Cam::MW
