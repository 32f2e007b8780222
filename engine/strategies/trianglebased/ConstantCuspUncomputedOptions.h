#pragma once
// The constant-cusp choices the calculation does not compute, refused as
// errors on their parameters (UncomputedOptions.h).

#include "kavri/host/Machining.h"
#include "kavri/host/ValidityChecker.h"

namespace Kavri::Cam::MW::TriangleBased {

void RefuseUncomputedCuspOptions(Auxiliary::BaseValidityChecker& checker, Machining& machining);

}  // namespace Kavri::Cam::MW::TriangleBased
