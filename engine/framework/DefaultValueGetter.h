#pragma once
// Base of the strategies' default-value getters: computes from the model the
// value of a parameter that takes its value from the source.

#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/VariantValue.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW {

class DefaultValueGetter {
public:
    explicit DefaultValueGetter(Machining& machining) : machining_(machining) {}
    DefaultValueGetter(const DefaultValueGetter&) = default;
    DefaultValueGetter& operator=(const DefaultValueGetter&) = delete;
    virtual ~DefaultValueGetter() = default;

    VariantValue operator()(BaseParameterAccessor parameter) { return GetDefaultValue(std::move(parameter)); }
    // The value computed from the model; an invalid VariantValue when there is none.
    virtual VariantValue GetDefaultValue(BaseParameterAccessor parameter) = 0;

    // The parameter's effective value: computed when it is taken from the
    // source, else the stored one. Throws std::bad_variant_access when the
    // computation answers with another kind of value.
    DoubleValue GetValue(DoubleParameterAccessor parameter);
    IntValue GetValue(IntParameterAccessor parameter);

    Machining& GetMachining() const { return machining_; }
    CKvw32Doc& GetDocument() const { return DocumentOf(machining_); }

protected:
    static bool Compare(BaseParameterAccessor a, BaseParameterAccessor b) { return IsSameParameter(a, b); }
    template <class... Candidates>
    static bool CompareAny(BaseParameterAccessor parameter, Candidates... candidates) {
        return IsAnyOfParameters(parameter, candidates...);
    }

private:
    Machining& machining_;
};

}  // namespace Kavri::Cam::MW
