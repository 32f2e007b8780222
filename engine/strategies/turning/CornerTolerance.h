#pragma once
// The cut tolerance a turning pass keeps to: a tenth of the insert's corner
// radius at most, as a rounder tolerance would leave the corner's shape in
// the part. The strategies answer it as the value used, the conversion reads
// that value and the pages show it.

#include "engine/framework/ValueFromSourceContext.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {

// The cut tolerance bounded by a tenth of the corner radius (millimetres);
// a sharp corner bounds nothing.
double FaceCutTolerance(double tolerance, double cornerRadius);

// A tenth of the corner radius of the machining's tool in millimetres;
// nothing without a tool or for a sharp corner.
std::optional<double> CornerToleranceLimitMm(Machining& machining);

// Answers a request for `tolerance` whose held number the corner lowers with
// the lowered one, taken from the tool; false for any other request.
bool TakeCornerBoundedTolerance(ValueFromSourceContext& context, const DoubleParameterAccessor& tolerance);

}  // namespace Kavri::Cam::MW::Turning
