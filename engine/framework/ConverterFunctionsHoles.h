#pragma once
// Measurements of picked hole features for the hole-making strategies: the
// faces' diameters, angles, tops and depths, how deep centering tools and
// drills may enter, counterbore and countersink sizes and checks, and the
// inclined plane of a pick.
//
// Lengths are metres (DoubleValue with the metre unit); each function names
// its angle unit. Picks that do not fit, missing tools and kernel errors give
// the neutral answer each function names (0, false or nothing); kernel errors
// are flushed, never reported.

#include "kavri/host/CamObjects.h"
#include "kavri/host/Tool.h"
#include "kavri/math/LCSystem.h"

#include <optional>
#include <utility>

namespace Kavri::Cam::MW {

// Whether the object is a picked face of a cylinder, or of a plane.
bool IsCylindricalFace(SelectableObject* object);
bool IsPlanarFace(SelectableObject* object);

// The point and normal of a picked planar face (global coordinates); false
// for anything else. The frame is not used.
bool GetFacePlane(SelectableObject* object, const LCSystem& frame, KVM::SSE::Vector3d& point,
                  KVM::SSE::Vector3d& normal);
// The origin and Z axis of a picked workplane; false for anything else.
bool GetWorkplanePlane(SelectableObject* object, KVM::SSE::Vector3d& origin, KVM::SSE::Vector3d& normal);
// Whether the planar face has at least two circular edges of at least the
// diameter centred on the line through the point along the direction (the
// floor of a counterbore with its pilot hole). A diameter of 0 is true.
bool HasCoaxialCircles(SelectableObject* face, const KVM::SSE::Vector3d& point, double diameter,
                       const KVM::SSE::Vector3d& direction);

namespace ConverterFunctions {

// ---- Hole faces -----------------------------------------------------------

// Twice the radius of a picked cylindrical face; 0 m for anything else.
DoubleValue GetCylinderDiameter(const SelectableObject* object);
// The semi-angle of a picked conical face in radians; 0 for anything else.
DoubleValue GetConeHalfAngle(const SelectableObject* object);
// The angle of a taper in degrees, to the hundredth: a conical face's
// half-angle, else the angle between the frame's Z axis and the diagonal of
// the object's box from its maximum to its minimum corner. 0 degrees for an
// object without extent.
DoubleValue GetConicalAngle(const SelectableObject* object, const LCSystem& frame);
// For a picked face of the surface class (PK_CLASS_cyl or PK_CLASS_cone):
// the point where the surface's axis reaches the top of the face along the
// frame's Z (global coordinates), the axis (turned by the body's placement),
// the diameter (the surface's radius at its location, doubled) and the face's
// height along the frame's Z. Only the numbers of the two values are set.
// False, with nothing written, for a pick of another kind.
bool GetFaceParams(SelectableObject* face, int surfaceClass, const LCSystem& frame, KVM::SSE::Vector3d& point,
                   KVM::SSE::Vector3d& axis, DoubleValue& diameter, DoubleValue& depth);
// How far the hole of the cylindrical or conical face reaches into the solid:
// the distance along the hole's axis, from the axis point at the top of the
// face into the hole, to the first material of the solid. Empty for a hole
// that is open at its far end or a pick that is no such face.
std::optional<DoubleValue> IsHoleDeadEnd(const SelScnObj* solid, SelectableObject* face, const LCSystem& frame);

// ---- Depth rules of centering and drilling --------------------------------

// How deep a centering tool or a drill can enter the face before one of its
// cutting cones touches the face's rim or conical wall; at most the face's
// height. 0 m for other tools.
DoubleValue GetCenteringCylHoleDepth(const SelectableObject* face, const LCSystem& frame, Tool* tool);
// The same question for a drill alone, at most its working length and the
// face's height.
DoubleValue GetDrillingDepthForCylHole(const SelectableObject* face, const LCSystem& frame, Tool* tool);
// Depth and diameter for drilling a conical face, taking the tool's point and
// a blind end in the part into account. Empty without tool or face, for a
// face that is no cone or has no width, for a tool without entrance angle,
// and for a blind end exactly at the bottom of a cone opening against Z.
std::optional<std::pair<DoubleValue, DoubleValue>> GetDrillingParamsForConicHole(SelectableObject* face,
                                                                                 const LCSystem& frame, Tool* tool,
                                                                                 const Part* part);

// ---- Counterbores and countersinks ----------------------------------------

// The depth at which a countersink, drill or chamfer mill cuts the diameter.
DoubleValue GetCountersinkHoleDepth(DoubleValue diameter, Tool* tool);
// The diameter such a tool cuts at the depth.
DoubleValue GetCountersinkHoleDiameter(DoubleValue depth, Tool* tool);
// A cylinder face's diameter; for a planar face square to the direction the
// largest (or smallest) diameter of its circular edges; 0 m otherwise.
DoubleValue GetFaceDiameter(const SelectableObject* face, const KVM::SSE::Vector3d& direction, bool largest);
// Diameter and depth of a counterbore given by a cylinder face or a point,
// and optionally a second point or a plane.
std::pair<DoubleValue, DoubleValue> GetCounterboreHoleParams(SelectableObject* first, SelectableObject* second,
                                                             const LCSystem& frame);
// The diameter of the circle a countersink pick gives: a conical face's wide
// rim (cone true), else a path or profile of one circle or a circular edge;
// empty for a pick without such a circle.
std::optional<DoubleValue> GetPickedCircleDiameter(SelectableObject* object, bool cone);
// Whether the counterbore picks fit the counterbore tool.
bool IsCounterboreHoleValid(SelectableObject* first, SelectableObject* second, const LCSystem& frame, Tool* tool);

// ---- Inclined plane -------------------------------------------------------

// The unit normal (turned upwards) and a point of the plane that the pick
// gives, in the MCS's coordinates (global without one); empty unless the
// plane is really inclined.
std::optional<std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d>> GetNotZNormal(SelectableObject* object,
                                                                                const MCS* mcs);

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
