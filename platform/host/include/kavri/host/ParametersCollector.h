#pragma once

#include "kavri/host/ParametersType.h"
#include "kavri/win/CString.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::Auxiliary {

class ParametersCollector {
public:
    // Changes, for `type` only, the default of the parameter named by `path`:
    // one system name for a parameter of the type itself, or two for a
    // parameter inside the default of one of its nested groups. Other types
    // (also those the nested default is typed by) keep their defaults.
    // Throws ParameterError naming the path when a name is unknown, the first
    // of two names is no nested group, or the value's kind differs.
    static void OverrideParametersDefaultValue(const std::shared_ptr<ParametersType>& type,
                                               const std::vector<CString>& path, const BaseValue& value);
};

}  // namespace Kavri::Cam::Auxiliary
