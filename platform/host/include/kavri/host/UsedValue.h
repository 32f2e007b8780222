#pragma once
// The value a machining's parameter is used with and where it comes from:
// the value the machining holds, the value its strategy works out from the
// source (the model, the tool, the part's allowance, the fixture) while the
// parameter is taken from source, or the type's default. Forms, listings and
// checks read through here, so that each shows the number the calculation
// gets, in the parameter's own unit.

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParameterFullId.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/Values.h"

#include <memory>
#include <string>

namespace Kavri::Cam {

class Machining;
class Parameters;

enum class ValueOrigin { Stored, Source, Default };

struct UsedValue {
    // Null when the parameter has neither a value nor a default, or the path leads nowhere.
    std::unique_ptr<BaseValue> value;
    ValueOrigin origin = ValueOrigin::Default;
    // What a value of origin Source was worked out from.
    ValueSource source = ValueSource::Model;
    // The unit the number is meant in where it is not the value's own
    // (the strategy's word; empty: the value's unit).
    CString unitText;
    // Why the strategy could not work out a value taken from source (the value is then the held one).
    std::string failure;
};

// "model", "tool", "part allowance", "fixture" or "strategy".
const char* ValueSourceName(ValueSource source);

// The value used of the parameter at `path` in the machining's parameter set.
// Nested groups along the path are stored as the strategy's own accessors
// store them when they read, so that every reader sees the same sets.
UsedValue ResolveUsedValue(Machining& machining, const ParameterFullId& path);

// The same for the parameter `id` of `set`, a group anywhere in the
// machining's parameter tree (the set itself or a nested group of it).
UsedValue ResolveUsedValue(Machining& machining, const Parameters& set, const UniqueIdentifier& id);

// The number used of a parameter the accessor reads: worked out by the
// strategy while the parameter is taken from source, else the one it holds.
// Without machining, or where the strategy gives none, the held value.
DoubleValue UsedDoubleValue(Machining* machining, const DoubleParameterAccessor& parameter);
int UsedIntValue(Machining* machining, const IntParameterAccessor& parameter);

// The number used of any parameter the accessor reads, as ResolveUsedValue
// gives it: also a value the strategy works out from other parameters. The
// held value where the resolver gives none.
DoubleValue ResolvedDoubleValue(Machining& machining, const DoubleParameterAccessor& parameter);
int ResolvedIntValue(Machining& machining, const IntParameterAccessor& parameter);

}  // namespace Kavri::Cam
