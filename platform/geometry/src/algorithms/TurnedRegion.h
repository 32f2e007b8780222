#pragma once
// The region solids sweep in a half plane when turned about an axis.

#include <TopoDS_Shape.hxx>

#include <optional>
#include <vector>

namespace kvgeom {

// Plane regions united into one shape, with the seams of faces on one
// surface removed; nullopt when the modeller fails.
std::optional<TopoDS_Shape> UniteRegions(const std::vector<TopoDS_Shape>& regions, double tolerance);

// What the solids (in the turning frame: Z the axis) sweep in the XZ half
// plane x >= 0 when turned about Z, as plane faces in that plane. Solids of
// revolution give their exact section; others are cut by half planes at
// `samples` angles and, where a point of their surface falls outside the
// sections' union by more than half the tolerance, at angles bisecting the
// gap it falls in, until none does (or the gaps are a ten-thousandth of a
// radian): the region lies inside the solids by no more than half the
// tolerance.
// `reach` bounds the solids' distance from the axis, [z0, z1] their extent
// along it. Nullopt when the modeller fails; an empty shape when the solids
// have no section.
// Whether the solids' region is the same at every tolerance (from the
// fine fuse of the sections up) and number of samples: solids turned about
// Z are cut once, whatever either says.
bool RegionAtAnyTolerance(const std::vector<TopoDS_Shape>& solids, double tolerance);

std::optional<TopoDS_Shape> TurnedRegion(const std::vector<TopoDS_Shape>& solids, double tolerance, int samples,
                                         double reach, double z0, double z1);

}  // namespace kvgeom
