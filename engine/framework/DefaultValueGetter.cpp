#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW {

DoubleValue DefaultValueGetter::GetValue(DoubleParameterAccessor parameter) {
    DoubleValue stored = parameter.GetValue();
    if (!stored.IsFromSource()) return stored;
    return GetDefaultValue(parameter).AsDoubleValue();
}

IntValue DefaultValueGetter::GetValue(IntParameterAccessor parameter) {
    IntValue stored = parameter.GetIntValue();
    if (!stored.IsFromSource()) return stored;
    return GetDefaultValue(parameter).AsIntValue();
}

}  // namespace Kavri::Cam::MW
