#pragma once
// The kind of a selected model element.

#include <cstdint>

namespace Kavri::Cam::MW {

enum ElemTypes : int32_t {
    Undefined = -1,
    Body = 0,        // a body object whose first body is not of body type 4
    BodyType4 = 1,   // a body object whose first body is of body type 4
    Picture336 = 2,
    Picture117 = 3,
    Profile = 4,
    Path = 5,
    Face = 6,
    Loop = 7,
    Edge = 8,
};

}  // namespace Kavri::Cam::MW
