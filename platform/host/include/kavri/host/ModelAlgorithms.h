#pragma once
// The host's geometry algorithms for objects of the CAM model: boxes in a
// coordinate system, radii about its Z axis and outline wires. They measure
// the placed bodies the objects stand for, through the tag-level algorithms
// of kv_geometry. Lengths are metres.

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Identification.h"

#include <vector>

namespace Kavri::Cam::Algorithms {

namespace NABoxCalculator {
// The extents of the object in the system's coordinates (the zero box when
// there is nothing to measure). A point-like object (point, workplane,
// coordinate system, vertex) gives the box of its point.
PK_BOX_s Get(const Part& part, const LCSystem& system);
PK_BOX_s Get(const Stock& stock, const LCSystem& system);
PK_BOX_s Get(const Fixture& fixture, const LCSystem& system);
PK_BOX_s Get(const IdentifyElem& element, const LCSystem& system);
PK_BOX_s Get(const Path2Dto3D& path, const LCSystem& system);
PK_BOX_s Get(const Profile2Dto3D& profile, const LCSystem& system);
PK_BOX_s Get(const EuclideanWorkplane& workplane, const LCSystem& system);
PK_BOX_s Get(const LCSystem2Dto3D& lcs, const LCSystem& system);
}  // namespace NABoxCalculator

// Distances from the Z axis of the machine coordinate system (global without
// one), in metres.
DoubleValue GetMaxRadiusOnZAxis(const Part& part, const MCS* mcs);
DoubleValue GetMinRadiusOnZAxis(const Part& part, const MCS* mcs);
DoubleValue GetMaxRadiusOnZAxis(const Stock& stock, const MCS* mcs);
DoubleValue GetMinRadiusOnZAxis(const Stock& stock, const MCS* mcs);
// The largest distance of the element, the workplane's origin or the profile
// from the system's Z axis, in metres.
double GetMaxRadiusOnZAxis(const IdentifyElem& element, const LCSystem& system);
double GetMaxRadiusOnZAxis(const EuclideanWorkplane& workplane, const LCSystem& system);
double GetMaxRadiusOnZAxis(const Profile2Dto3D& profile, const LCSystem& system);

namespace WireOutlineCalculator {
// The outline wire of a picked element in global coordinates: the edge
// itself, the loop, the boundary of a face. Empty for a vertex or on failure.
kvpk::UniqueEntityPtr<int> Get(const IdentifyElem& element);
// One wire per curve of the profile, in global coordinates.
std::vector<kvpk::UniqueEntityPtr<int>> Get(const Profile2Dto3D& profile);
// The outline of a placed body.
kvpk::UniqueEntityPtr<int> Get(const PKBodyInfo& body);
}  // namespace WireOutlineCalculator

namespace SheetConverter {
// The sheet a picked face or loop bounds, in the coordinates of its body, with
// the body's placement: a sheet copy of the face, the planar sheet inside the
// loop. Empty (placement untouched) for other elements or on failure.
kvpk::UniqueEntityPtr<int> MakeSheetFromContour(const IdentifyElem& element, KVM::SSE::Matrix4d& placement);
}  // namespace SheetConverter

}  // namespace Kavri::Cam::Algorithms
