#pragma once
// The values of a threading machining taken from the model: the thread's
// diameter, axial start, length, pitch and depth from the picked element
// (a point, a straight or circular edge, a cylindrical face) and the thread
// cutter, and the regime values that follow from them; every other value is
// the turning auxiliary getter's, and one nobody answers is 0.

#include "engine/framework/DefaultValueGetter.h"

#include <optional>
#include <utility>

namespace Kavri::Cam::MW::Turning {

class ThreadingDefaultGetter : public DefaultValueGetter {
public:
    explicit ThreadingDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    ThreadingDefaultGetter(const ThreadingDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    // The depth of a thread of the pitch and profile angle (whole degrees):
    // P·0.541265877 at 60°, P·0.640327 at 55°, P/2 plus a clearance by the
    // pitch at 30°; none for other angles.
    static std::optional<double> ThreadDepthFor(double pitch, int profileAngle);
    // The smaller and larger end diameters (metres) of the conical face the
    // machining's thread element lies on; none on a cylinder or without one.
    static std::optional<std::pair<double, double>> ConeEndDiameters(Machining& machining);
};

}  // namespace Kavri::Cam::MW::Turning
