#pragma once
// The call log a pick-filter set should hold, written as the calls made: a
// plain text for a set operation ("Clear", "SetMode 4") or a filter for each
// AddFilter, described as the set logs it.

#include "kavri/forms/Filters.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Kavri::Testing {

inline std::vector<std::string> FilterCalls(
    std::initializer_list<std::variant<std::string, std::shared_ptr<CSearchFilter>>> calls) {
    std::vector<std::string> out;
    for (const auto& call : calls) {
        if (const auto* text = std::get_if<std::string>(&call))
            out.push_back(*text);
        else
            out.push_back("AddFilter " + std::get<std::shared_ptr<CSearchFilter>>(call)->Describe());
    }
    return out;
}

}  // namespace Kavri::Testing
