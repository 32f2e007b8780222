#pragma once

#include "kavri/host/ParametersType.h"
#include "kavri/win/CString.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::Auxiliary {

class ParametersCollector {
public:
    // Changes, for `type` only, the default of the parameter named by `path`:
    // one system name for a parameter of the type itself, or the names of
    // nested groups, one inside the default of the other, ending in the
    // parameter's. Other types (also those the nested defaults are typed by)
    // keep their defaults. Throws ParameterError naming the path when a name
    // is unknown or a name before the last is no nested group, and
    // ValueKindError when the value's kind differs.
    static void OverrideParametersDefaultValue(const std::shared_ptr<ParametersType>& type,
                                               const std::vector<CString>& path, const BaseValue& value);
};

}  // namespace Kavri::Cam::Auxiliary
