#pragma once
// The lengths of a tap's entry: the entrance part (the tapered lead of the
// thread) and the sharp part (the chamfer at the tip). They lengthen the
// depth of a picked hole wall and may count in the lead heights.

#include "kavri/host/Values.h"

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::MW::HoleMaking {

struct TapEntry {
    DoubleValue entrance;
    DoubleValue sharp;
};

// Both lengths of an axial tap; both 0 m without a tool or for any other
// kind of tool (a drill put into a tapping machining has no entry to count).
TapEntry GetTapEntry(Tool* tool);

}  // namespace Kavri::Cam::MW::HoleMaking
