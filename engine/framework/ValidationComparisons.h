#pragma once
// Numeric conditions on parameters, stated on the host's validity checker.
// Each comparison reads both operands in one unit, tests them with a fixed
// tolerance, composes the text of a failure from the operands (unless the
// caller gives one) and records the outcome with ExpectTrue. Each returns the
// checker, so that checks chain.
//
// The comparison unit is the unit the checker shows the left parameter in,
// or the right operand's unit while the checker's right-side-unit mode is on.

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/win/CString.h"

namespace Kavri::Cam::MW {

using Auxiliary::BaseValidityChecker;

namespace Relation {
inline const wchar_t* const Greater = L" > ";
inline const wchar_t* const GreaterOrEqual = L" \u2265 ";
inline const wchar_t* const Less = L" < ";
inline const wchar_t* const LessOrEqual = L" \u2264 ";
}  // namespace Relation

// The message argument that leaves the text of a failure to the comparison.
inline const CString none;
// The longest length, in millimetres, a length parameter accepts.
inline constexpr double kLongest = 100000.0;

// The parameter's name as the user sees it, for the text of a failure.
inline CString NameOf(const BaseParameterAccessor& parameter) { return parameter.GetParameterDescriptor()->GetName(); }

// Passes when left − right > 1e-8.
BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                   const DoubleValue& right, const CString& message);
// The parameter's value in use given (taken from source where the stored one is stale), reported on the parameter.
BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                   const DoubleValue& value, const DoubleValue& right, const CString& message);
BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                   const CString& message);
// Passes when left − right > 1e-7.
BaseValidityChecker& ExpectGreaterCoarse(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                         const DoubleValue& right, const CString& message);
// Pass when left − right > −1e-8.
BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                          const DoubleValue& right, const CString& message);
BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                          const DoubleParameterAccessor& right, const CString& message);
BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const DoubleValue& left,
                                          const DoubleValue& right, const CString& message);
// Integers compared as doubles, without unit.
BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                          const IntValue& right, const CString& message);
// Integers against a bound, compared as doubles; the bound's number is taken as it is.
BaseValidityChecker& ExpectGreater(BaseValidityChecker& checker, const IntParameterAccessor& left, const IntValue& right,
                                   const CString& message);
BaseValidityChecker& ExpectGreaterOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                          const DoubleValue& right, const CString& message);
BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const IntParameterAccessor& left,
                                       const DoubleValue& right, const CString& message);
// Pass when left − right < −1e-8.
BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                const DoubleValue& right, const CString& message);
BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                const CString& message);
BaseValidityChecker& ExpectLess(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                const DoubleParameterAccessor& right, const CString& message);
// Pass when left − right < 1e-8.
BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleValue& right, const CString& message);
BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                                       const DoubleParameterAccessor& right, const CString& message);
BaseValidityChecker& ExpectLessOrEqual(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                       const CString& message);

// The two composed texts of a failed comparison: the main one, and (for two
// parameters in the checker's mirrored mode) the same relation told from the
// right-hand parameter.
struct AutoMessage {
    CString main;
    CString second;
};

AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                            const DoubleValue& right, const kvtypes::Unit* unit, const CString& relation);
AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleParameterAccessor& left,
                            const DoubleParameterAccessor& right, double leftNumber, double rightNumber,
                            const kvtypes::Unit* unit, const CString& relation);
AutoMessage makeAutoMessage(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                            const kvtypes::Unit* unit, const CString& relation);
AutoMessage makeAutoMessage(BaseValidityChecker& checker, const IntParameterAccessor& left, const IntValue& right,
                            const kvtypes::Unit* unit, const CString& relation);

}  // namespace Kavri::Cam::MW
