#pragma once
// A parameter group bound to a parameter set of its own, for the tests that
// hand one group to a converter or a getter.

#include "kavri/host/Parameters.h"

namespace Kavri::Cam::MW::Testing {

template <class Group>
struct Bound {
    Parameters set{Group::GetType()};
    Group group{&set};
    Group* operator->() { return &group; }
    Group& operator*() { return group; }
    Group* get() { return &group; }
};

}  // namespace Kavri::Cam::MW::Testing
