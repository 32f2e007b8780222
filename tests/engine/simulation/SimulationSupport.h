#pragma once
// Small fixtures of the simulation tests: box meshes, tools with their parts.

#include "TestTools.h"

#include "engine/simulation/MwVerifierSession.h"

#include "kavri/host/Tool.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace Kavri::Cam::MW::Testing {

// An axis-aligned box in millimetres, faces turned outwards.
mwvMeshPtr BoxMesh(float x0, float y0, float z0, float x1, float y1, float z1);

// An end mill 10 mm across, 50 mm long, with a 20 mm shank, an extension of
// 10 mm and a holder, mounted 100 mm out (each part only when asked for).
std::unique_ptr<Tool> MountedEndMill(bool extension, bool holder);

}  // namespace Kavri::Cam::MW::Testing
