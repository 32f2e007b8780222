#pragma once
// The curve-following pattern (8) of the wireframe-based method: the tool
// follows drive curves in space, beside them or on them, in passes and
// layers, riding over the check meshes where a curve would cut them.

#include "calc/CalcRegistry.h"

namespace kvmw::calc {

cadcam::mwToolPath CurvePasses(CalcContext& context);

}  // namespace kvmw::calc
