#pragma once
// Solids of a tool part, made by revolving its profile about the tool axis.

#include "kavri/host/Geometry2D.h"
#include "kavri/host/Tool.h"

namespace Kavri::Cam {

// Appends the solid of `profile` revolved about the Y axis of the profile
// plane (the tool axis, mapped to Z) to the request's bodies; false when the
// profile encloses no area.
bool FillRevolvedBodies(ToolGeometryRequest& request, const Geometry2D::Curve& profile);

}  // namespace Kavri::Cam
