#pragma once
// Scaling a shape read in another length unit, in steps that can be broken
// off.

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

namespace kvgeom {

// The shape scaled by `factor` about the origin, its geometry copied; null
// when the modeller fails. The parts of a compound that share nothing are
// scaled one by one, so that a break through `range` takes effect between
// them; the caller asks whether it did.
TopoDS_Shape ScaledShape(const TopoDS_Shape& shape, double factor, const Message_ProgressRange& range);

}  // namespace kvgeom
