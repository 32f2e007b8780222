#pragma once
// One request to recompute a value taken from the model, as a strategy's
// handler sees it: the machining, the parameter set, the value to fill and
// which parameter it is.

#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/UnitSystems.h"

#include <initializer_list>

namespace Kavri::Cam::MW {

class ValueFromSourceContext : public MachiningGetterWrap {
public:
    ValueFromSourceContext(StrategyRegenerateContext& strategyContext, ValueFromSourceRegenerateContext& valueContext);

    // The parameter set being regenerated and the value to fill.
    Parameters* GetParameters() const { return valueContext_->GetParameters(); }
    BaseValue* GetValue() const { return valueContext_->GetValue(); }
    // The set that holds the parameter (asked anew on every call).
    Parameters* GetCurParameters() const { return valueContext_->GetCurParameters(); }
    const ParameterDescriptor* GetParameterDescriptor() const { return valueContext_->GetParameterDescriptor(); }
    // Names what the value was worked out from when it is not the model.
    void SetSource(ValueSource source) { valueContext_->SetSource(source); }

    const kvtypes::UnitAccessor& LinearUnits() const { return *linearUnits_; }
    const kvtypes::UnitAccessor& AngularUnits() const { return *angularUnits_; }
    const KVUnitSystem& Units() const { return *unitSystem_; }

    // Whether the request is for exactly this parameter of exactly this set:
    // one identifier used in several nested groups is told apart by the group.
    bool IsForParameter(const BaseParameterAccessor& parameter) { return isFor(parameter); }
    // Whether the request's identifier path is the identifiers of these
    // accessors, in order; an empty list never is.
    bool IsForParameterPath(std::initializer_list<const BaseParameterAccessor*> path) const { return isFor(path); }

private:
    bool isFor(const BaseParameterAccessor& parameter);
    bool isFor(std::initializer_list<const BaseParameterAccessor*> path) const;
    Parameters* GetCurParametersWithCache();

    StrategyRegenerateContext* strategyContext_;
    ValueFromSourceRegenerateContext* valueContext_;
    Parameters* curParameters_ = nullptr;
    const kvtypes::UnitAccessor* linearUnits_ = &KVUnits::Millimeter;
    const kvtypes::UnitAccessor* angularUnits_ = &KVUnits::Degree;
    const KVUnitSystem* unitSystem_ = &CamUnitSystems::Mw;
};

}  // namespace Kavri::Cam::MW
