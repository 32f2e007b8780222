#pragma once
// A number with the identifier of its unit, as tool properties and zone
// properties store lengths.

#include "kavri/host/Units.h"

#include <string>

namespace kvaux {

class RealParameter {
public:
    RealParameter() = default;
    RealParameter(double value, std::wstring unitId) : value_(value), unitId_(std::move(unitId)) {}

    double GetValue() const { return value_; }
    const std::wstring& GetUnitId() const { return unitId_; }
    // The value in `unit`; the stored number unconverted when either unit is
    // unknown or the unit types differ.
    double GetValueAs(const kvtypes::Unit* unit) const;

private:
    double value_ = 0.0;
    std::wstring unitId_ = L"m";
};

}  // namespace kvaux
