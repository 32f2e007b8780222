#pragma once
// Coordinate systems of the geometry queries: the system of a machining's
// machine coordinate system (global without one), the matrix of a system and
// the system of the non-aligned box of kernel topologies.

#include "kavri/host/CamObjects.h"
#include "kavri/math/LCSystem.h"

#include <vector>

namespace Kavri::Cam::MW::ConverterFunctions {

// The system of the MCS, or LCSystem::GLOBAL for a null pointer. The
// reference lives as long as the MCS object.
const LCSystem& GetLcs(const MCS* mcs);

// The matrix that maps coordinates of the system to global ones (row-vector
// convention, translation in the fourth row).
KVM::SSE::Matrix4d GetMapToGlobal(const LCSystem& lcs);

// The system of the topologies' non-aligned box: origin at the box basis,
// X along its reference direction, Z along its axis, Y = Z x X. False (out
// untouched) when the kernel cannot box the topologies.
bool GetLCSystem(const std::vector<int>& topologies, LCSystem& out);

}  // namespace Kavri::Cam::MW::ConverterFunctions
