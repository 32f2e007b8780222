#include "engine/framework/UncomputedOptions.h"

namespace Kavri::Cam::MW {

void RefuseUncomputed(Auxiliary::BaseValidityChecker& checker, const BaseParameterAccessor& parameter, bool chosen,
                      const CString& text) {
    auto asserted = checker.ForceAssertedParameter(parameter);
    checker.ExpectTrue(!chosen, text);
}

}  // namespace Kavri::Cam::MW
