#pragma once
// Whether any layer of a plunge machining has a pass to plunge along, asked
// of the kernel's fill calculation as the task asks it: where no layer has
// one, generating makes no path, and both commands refuse the machining,
// naming the section planes that would leave the tool room.

#include "kavri/host/Values.h"

#include <optional>

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::MW::Plunge {

// Why no layer has a pass, and where a section would leave the tool room;
// empty where a layer has one, or where the kernel refuses a layer outright
// (the calculation reports that itself).
struct PlungeNoRoom {
    CString message;
    bool eachLayer = false;  // the layers' own sections, else the one at the section level
};
std::optional<PlungeNoRoom> FindPlungeWithoutRoom(Machining& machining);

}  // namespace Kavri::Cam::MW::Plunge
