#pragma once
// A value computed from the model for one parameter: a number with unit, an
// integer (enumerations too), or nothing.

#include "kavri/host/Values.h"

#include <utility>
#include <variant>

namespace Kavri::Cam::MW {

class VariantValue {
public:
    // Nothing: holds IntValue 0 and is not valid.
    VariantValue() : value_(std::in_place_index<1>, IntValue(0)) {}
    VariantValue(DoubleValue value) : value_(std::in_place_index<0>, std::move(value)), valid_(true) {}
    VariantValue(IntValue value) : value_(std::in_place_index<1>, std::move(value)), valid_(true) {}

    bool IsValid() const { return valid_; }
    bool HoldsDouble() const { return value_.index() == 0; }
    bool HoldsInt() const { return value_.index() == 1; }

    // Copies of the held value; std::bad_variant_access when the other one
    // (or none) is held. The valid flag is not consulted.
    DoubleValue AsDoubleValue() const { return std::get<0>(value_); }
    IntValue AsIntValue() const { return std::get<1>(value_); }
    operator DoubleValue() const { return AsDoubleValue(); }
    operator IntValue() const { return AsIntValue(); }

private:
    std::variant<DoubleValue, IntValue> value_;
    bool valid_ = false;
};

}  // namespace Kavri::Cam::MW
