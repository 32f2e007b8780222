#pragma once
// The face pattern (4) of the wireframe-based method: parallel passes over
// the area the drive curves outline, in layers down to their plane.

#include "calc/CalcRegistry.h"

namespace kvmw::calc {

cadcam::mwToolPath FacePasses(CalcContext& context);

}  // namespace kvmw::calc
