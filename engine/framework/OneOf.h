#pragma once
// Whether a choice is one of several: the rule tables of the usage checkers
// test enum values this way.

#include <algorithm>
#include <initializer_list>

namespace Kavri::Cam::MW {

inline bool OneOf(int value, std::initializer_list<int> candidates) {
    return std::find(candidates.begin(), candidates.end(), value) != candidates.end();
}

}  // namespace Kavri::Cam::MW
