#include "engine/framework/ValueFromSourceContext.h"

namespace Kavri::Cam::MW {

ValueFromSourceContext::ValueFromSourceContext(StrategyRegenerateContext& strategyContext,
                                               ValueFromSourceRegenerateContext& valueContext)
    : MachiningGetterWrap(strategyContext.GetMachining()),
      strategyContext_(&strategyContext),
      valueContext_(&valueContext) {}

bool ValueFromSourceContext::isFor(const BaseParameterAccessor& parameter) {
    if (parameter.GetParameterUID() != valueContext_->GetParameterId()) return false;
    Parameters* current = GetCurParametersWithCache();
    return current && parameter.GetParameters() == current;
}

bool ValueFromSourceContext::isFor(std::initializer_list<const BaseParameterAccessor*> path) const {
    const ParameterFullId& requested = valueContext_->GetPath();
    if (path.size() == 0 || requested.size() != path.size()) return false;
    size_t i = 0;
    for (const BaseParameterAccessor* accessor : path) {
        if (!accessor || accessor->GetParameterUID() != requested[i].id) return false;
        ++i;
    }
    return true;
}

Parameters* ValueFromSourceContext::GetCurParametersWithCache() {
    if (!curParameters_) curParameters_ = valueContext_->GetCurParameters();
    return curParameters_;
}

}  // namespace Kavri::Cam::MW
