#pragma once
// The path to one parameter inside nested groups and lists: each element names
// a parameter by identifier and, for an item of a list, the item's index.

#include "kavri/host/UniqueIdentifier.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace Kavri::Cam {

struct ParameterFullIdElement {
    UniqueIdentifier id;
    int32_t index = -1;  // -1: not an item of a list

    friend bool operator==(const ParameterFullIdElement&, const ParameterFullIdElement&) = default;
    friend std::strong_ordering operator<=>(const ParameterFullIdElement&, const ParameterFullIdElement&) = default;
};

using ParameterFullId = std::vector<ParameterFullIdElement>;

}  // namespace Kavri::Cam
