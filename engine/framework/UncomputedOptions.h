#pragma once
// Options the calculation kernel does not compute. A validator refuses such a
// choice as an error on its parameter, with a text that says what to choose
// instead; the generation runs the validator first, so `validate` and
// `generate` refuse the machining with the same text. A parameter that is not
// in use is never refused (the checker drops the failure).

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/win/CString.h"

namespace Kavri::Cam::MW {

// Records an error on the parameter when `chosen` holds.
void RefuseUncomputed(Auxiliary::BaseValidityChecker& checker, const BaseParameterAccessor& parameter, bool chosen,
                      const CString& text);

}  // namespace Kavri::Cam::MW
