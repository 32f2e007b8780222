#pragma once
// The values taken from the model of a groove machining's parameters: the
// groove depth, the step between plunges and the wall offset, the spindle
// direction, the limitations and the limits offset; everything else is the
// turning strategy getter's, and a value nobody knows is a plain 0.

#include "engine/framework/DefaultValueGetter.h"

#include "kavri/host/RangeWithUnit.h"

namespace Kavri::Cam::MW::Turning {

class GrooveDefaultGetter : public DefaultValueGetter {
public:
    explicit GrooveDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    GrooveDefaultGetter(const GrooveDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    // The limitations' positions (metres; radial ones as radii), unordered.
    kvaux::RangeWithUnit GetAxialRange() const;
    kvaux::RangeWithUnit GetRadialRange() const;
};

// How a groove is cut for the geometry's CuttingSide (0 Auto, 1 Outside, 2
// Inside, 3 Face): 0 outside, 1 inside, 2 face. Auto: from the blade's angle
// signed by the tool's side and direction, plus the tilt, against the
// spindle's sense.
int GrooveCuttingKind(Tool& tool, int cuttingSide, double tiltDegrees);
// The spindle direction (0 clockwise, 1 counter-clockwise) a groove tool of
// the side and direction cuts the kind with at the tilt (degrees); 1 for
// any tilt but 0, 90 and -90.
int GrooveSpindleDirection(int side, int direction, int kind, double tiltDegrees);

}  // namespace Kavri::Cam::MW::Turning
