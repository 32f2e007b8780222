#pragma once
// Short names for the units the engine's checks, defaults and conversions are
// written in: Millimetres(2.0) is a value of 2 mm, InMillimetres(value) the
// number of millimetres in a value or in a parameter's value. Kept apart from
// MwUnits.h, which brings the kernel's geometry with it.

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Text.h"
#include "kavri/host/Units.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <cmath>

namespace Kavri::Cam::MW {

inline const kvtypes::Unit* Mm() { return KVUnits::Millimeter.GetUnit(); }
inline const kvtypes::Unit* Deg() { return KVUnits::Degree.GetUnit(); }

inline DoubleValue Millimetres(double value) { return DoubleValue(value, Mm()); }
inline DoubleValue Metres(double value) { return DoubleValue(value, KVUnits::Meter.GetUnit()); }
inline DoubleValue Degrees(double value) { return DoubleValue(value, Deg()); }
// A number without unit (a count, a ratio).
inline DoubleValue Number(double value) { return DoubleValue(value); }

inline double InMillimetres(const DoubleValue& value) { return value.GetValueAs(Mm()); }
inline double InMillimetres(const DoubleParameterAccessor& parameter) { return parameter.GetValueAs(Mm()); }
inline double InMetres(const DoubleValue& value) { return value.GetValueAs(KVUnits::Meter.GetUnit()); }
inline double InMetres(const DoubleParameterAccessor& parameter) { return parameter.GetValueAs(KVUnits::Meter.GetUnit()); }
inline double InDegrees(const DoubleValue& value) { return value.GetValueAs(Deg()); }
inline double InDegrees(const DoubleParameterAccessor& parameter) { return parameter.GetValueAs(Deg()); }

// The value in the unit of the parameter's current value (kept as it is when
// either has no unit).
inline DoubleValue InUnitOf(DoubleValue value, const DoubleParameterAccessor& parameter) {
    if (const kvtypes::Unit* unit = parameter.GetValue().GetUnit(); unit && value.HasUnit()) value.ConvertToUnit(unit);
    return value;
}

// A length in metres as millimetres rounded up to a whole millimetre; lengths
// within 1e-6 mm above a whole millimetre count as that millimetre
// (9.000000000000002 mm is 9 mm, not 10).
inline DoubleValue CeilMillimetres(double metres) {
    const double mm = metres * 1000.0;
    const double whole = std::round(mm);
    const double ceiling = std::abs(mm - whole) <= 1e-6 ? whole : std::ceil(mm);
    return DoubleValue(ceiling, Mm());
}

// The unit's symbol for a message, empty for no unit.
inline CString UnitName(const kvtypes::Unit* unit) { return unit ? CString(unit->GetSymbol().c_str()) : CString(); }

// A length per something as the catalogues write it: the text of `formatKey`
// ("%ls/rev") filled with the symbol of `length` ("in/rev").
inline CString LengthPerText(const wchar_t* formatKey, const kvtypes::Unit* length) {
    return FormatString(Kavri::I18n::Translate(formatKey).GetString(), UnitName(length).GetString());
}
// A feed per turn in `length` per revolution.
inline CString LengthPerRevolutionText(const kvtypes::Unit* length) {
    return LengthPerText(L"KavriCAM:MW.HoleMakingMachiningFitsForm.LengthPerRevolution", length);
}

}  // namespace Kavri::Cam::MW
