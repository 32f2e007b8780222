#pragma once
// The ends of one tie between two computed tool paths, written into a copy
// of a link prototype (the kernel's link-two-tool-paths calculation).

#include "engine/task/ToolPathTaskContext.h"

#include "kavri/math/Vector.h"

class mwGeoLib;

namespace Kavri::Cam::MW::Plunge {

// The end of the first path and the start of the second (host points in
// metres, written in kernel millimetres), each with the tool along +Z
// whatever the machining's coordinate system. Always true.
bool SetTieEndpoints(ToolPathTaskContext& context, mwGeoLib& link, const KVM::SSE::Vector3d& end,
                     const KVM::SSE::Vector3d& start);

}  // namespace Kavri::Cam::MW::Plunge
