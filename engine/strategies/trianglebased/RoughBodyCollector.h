#pragma once
// The bodies a triangle-mesh rough machining hands to the kernel: its targets
// with their allowances, bodies to check for gouges and collisions, and the
// bounding elements' bodies to machine or to keep away from.
//
// A face or loop listed among the bounding elements with less allowance than
// the target it lies on is cut into a working copy of that target as a pocket
// as deep as the allowance difference, so that the one allowance the kernel
// leaves on the body leaves the face's own allowance on the face.

#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/parameters/shared/BoundingElementParametersAccessor.h"
#include "engine/strategies/trianglebased/RoughConverter.h"

#include <memory>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam {
class MCS;
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::TriangleBased {

struct RoughBodySelection {
    CKvw32Doc* Document = nullptr;   // resolves the bounding elements' references
    MCS* Mcs = nullptr;              // the machining's; global coordinates without one
    Part* MachiningPart = nullptr;   // may be null
    std::vector<std::shared_ptr<BoundingElementParametersAccessor>> BoundingElements;
    std::vector<CamGeometryAllowance> Geometries;  // the targets with their allowances
    bool CollectCheckBodies = false;               // gouge check or collision control is on
};

// The four body lists, every placement in the machining coordinate system.
// Nothing is reported: a union or pocket that fails leaves the body as it was.
RoughCollectedBodies CollectRoughBodies(RoughBodySelection selection);

// Whether the parent leaves strictly more material than the element in some
// direction (lengths compared in millimetres).
bool AllowanceExceeds(const AllowanceData& element, const AllowanceData& parent);

}  // namespace Kavri::Cam::MW::TriangleBased
