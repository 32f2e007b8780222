#pragma once
// The one turning contour of a set of bodies, or of given contour wires, in
// the turning plane of a coordinate system and within the axial and radial
// limits: bodies are outlined along the plane's normal, closed outlines are
// clipped or projected to the limit rectangle and made into regions, open
// ones closed through the limit line, and all pieces merged into their outer
// boundary.

#include "engine/convert/turning/TurningContourLimits.h"

#include "kavri/math/Vector.h"

#include <optional>
#include <vector>

namespace Kavri::Cam::MW::Turning {

// The contour body of the bodies (each placed by its matrix); `separate`
// examines each body's outline on its own. On success `result` receives the
// new body (the caller's); on failure it is not written. The bodies are not
// changed.
bool BuildTurningContour(const TurningContourSettings& settings, const std::vector<int>& bodies,
                         const std::vector<KVM::SSE::Matrix4d>& placements, int& result, bool separate);
// The contour wire of the given wires; the wires stay the caller's.
bool BuildTurningContourFromWires(const TurningContourSettings& settings, const std::vector<int>& wires, int& result);

// The contour of bodies with the cutting side 0, once the three limits are set.
class TurningContourBuilder {
public:
    // The system at the axis origin, Z along the axis, X the radial direction, Y = Z x X.
    void SetCoordinateSystem(const KV3D::Axis& axis, const KVM::SSE::Vector3d& radial);
    void SetAxialRange(const kvaux::RangeWithUnit& range) { axialRange_ = range; }
    void SetRadialRange(const kvaux::RangeWithUnit& range) { radialRange_ = range; }
    // False, result untouched, while a setting is missing.
    bool Build(const std::vector<int>& bodies, const std::vector<KVM::SSE::Matrix4d>& placements, int& result) const;

private:
    std::optional<LCSystem> system_;
    std::optional<kvaux::RangeWithUnit> axialRange_;
    std::optional<kvaux::RangeWithUnit> radialRange_;
};

}  // namespace Kavri::Cam::MW::Turning
