#pragma once
// Boxes of selected objects and of lists of placed bodies in a coordinate
// system, extreme points and the nearest distance from a system's Z axis,
// and the identifier string of a referenced object.
//
// Boxes are PK_BOX_s (minimum X, Y, Z, then maximum X, Y, Z) in metres in the
// coordinates of the system asked for; the zero box stands for nothing to
// measure. A null MCS pointer stands for the global system.

#include "engine/framework/CamGeometryWrap.h"

#include "kavri/geometry/ReadProgress.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"
#include "kavri/win/CString.h"

#include <vector>

namespace Kavri::Cam::MW {

// The string by which geometry lists recognise a referenced object: the ids
// of its representation key's chain joined by "_", else the object's own id,
// else the empty string.
CString GetObjectIdString(GenericObjectInfo info);

namespace ConverterFunctions {

// The box of the object in the frame, faces parallel to the frame's axes.
PK_BOX_s GetNABox(const SelectableObject* object, const LCSystem& frame);
// The extent of a picked element along the frame's axis; 0 m for anything
// that has no identification element.
DoubleValue GetSizeByAxis(const SelectableObject* object, const LCSystem& frame, kvmath::CartesianCoord axis);

// The box of the bodies, each moved by its placement. A watched measure
// gives the zero box once the progress says stop.
PK_BOX_s GetBoundBox(const std::vector<PKBodyInfo>& bodies, const LCSystem& frame,
                     const Kavri::Geometry::ReadProgress& progress = {});
PK_BOX_s GetBoundBox(const std::vector<PKBodyInfo>& bodies, const MCS* mcs,
                     const Kavri::Geometry::ReadProgress& progress = {});
PK_BOX_s GetBoundBox(const std::vector<CamGeometryWrap>& geometries, const MCS* mcs,
                     const Kavri::Geometry::ReadProgress& progress = {});
// The box of the bodies of the elements, placed as the part uses them.
PK_BOX_s GetBoundBox(const std::vector<GenericObjectInfo>& elements, const MCS* mcs, const Part* part);

// The extreme point of the bodies (global coordinates): per body the point
// farthest along the frame's X axis (ties by Y, then Z), and of those the one
// farthest from the frame's origin; the origin when no body gives a point.
// The first of equally far points wins.
KVM::SSE::Vector3d FindExtreme(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame);
// The same with the directions Y, X, Z.
KVM::SSE::Vector3d FindYExtreme(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame);
// The smallest distance of the bodies from the frame's Z axis, metres; the
// largest finite double when there is none.
double FindNearestZDistance(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame);

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
