#pragma once
// What the links between holes keep clear of: the part, faceted in the
// machine coordinate system. Thread milling's path linker and the drilled-hole
// cycles raise their links over the same mesh.

#include "engine/framework/ToolPathTaskContext.h"

class mwGeoLib;

namespace Kavri::Cam::MW::HoleMaking {

// Hands the context's part to the kernel object as the check surfaces of its
// links; nothing without a part or with a coordinate system that cannot be
// inverted.
void SetPartAsLinkObstacle(ToolPathTaskContext& context, mwGeoLib& geo);

}  // namespace Kavri::Cam::MW::HoleMaking
