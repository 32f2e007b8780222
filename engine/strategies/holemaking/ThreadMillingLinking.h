#pragma once
// The link calculation between the tool paths of two consecutive holes of a
// thread-milling machining: a prototype kernel object with everything every
// link shares (check surfaces, method, link settings, tool, feeds and
// speeds), and the ends and kind of one link written into a copy of it.

#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/math/Vector.h"

class mwGeoLib;

namespace Kavri::Cam::MW::HoleMaking {

// Fills the link prototype: the part (in the machine coordinate system) as
// the link's check surfaces, the existing-tool-path method linking two paths,
// the tool and the cutting regime's spindle, rapid, feed and plunge feed.
// False, with nothing written, when the machining has no tool.
bool ConfigureThreadMillingLinker(ToolPathTaskContext& context, mwGeoLib& prototype);

// Writes one link into a copy of the prototype: from the end of one path to
// the start of the next (points in metres, machine coordinate system) and
// by the transition kind (2 Movement: straight; 3 RapidMovement: over the
// first end's height; 4 SafeMovement: straight when the movement level's
// safety movement is direct, else over the first end's height; 5 SafeZone:
// over the movement level's Z). Other kinds keep the prototype's link type.
bool SetThreadMillingLinkEnds(ToolPathTaskContext& context, mwGeoLib& link, const KVM::SSE::Vector3d& from,
                              const KVM::SSE::Vector3d& to, int kind);

}  // namespace Kavri::Cam::MW::HoleMaking
