#pragma once
// Lengths in the units the forms and markups convert between (values in a
// unit, Metres(2.0) and the like, come from the engine's UnitHelpers.h).

#include "engine/framework/UnitHelpers.h"
#include "kavri/forms/Controls.h"
#include "kavri/host/Units.h"
#include "kavri/host/Values.h"

namespace Kavri::Cam::MW::UI {

inline const kvtypes::Unit* Millimetre() { return KVUnits::Millimeter; }
inline const kvtypes::Unit* Metre() { return KVUnits::Meter; }

// The value an input shows, in its own unit.
inline DoubleValue Shown(const kvpf::NumericInputControl* input) {
    return DoubleValue(input->GetValue(), input->GetUnit());
}
// The value an input shows, in metres.
inline double InMetres(const kvpf::NumericInputControl* input) {
    return kvtypes::Unit::Convert(input->GetValue(), input->GetUnit(), Metre());
}

}  // namespace Kavri::Cam::MW::UI
