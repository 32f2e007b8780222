#pragma once
// What the contour turning strategies (groove, profile, rough) measure for
// the limitations of their rough geometry group when a limitation is taken
// from the model, and what their validators check of the limitations: that
// the two axial and the two radial positions differ, that the radial ones
// are not negative, and that the approach start lies outside the limits.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/convert/turning/TurningBodies.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/turning/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"

#include "kavri/host/AutoBodyArray.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"

#include <optional>
#include <vector>

namespace Kavri::Cam::MW::Turning {

// Passes when left and right differ by 1e-8 or more (in the unit of the
// left value, of the right one in the checker's right-side-unit mode).
BaseValidityChecker& ExpectNotEqual(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                    const CString& message);

// The four limitation positions in metres: the largest and the smallest Z
// along the MCS axis, and the largest and the smallest diameter about it.
struct LimitationPositions {
    DoubleValue firstAxial, secondAxial, firstRadial, secondRadial;
};

LimitationPositions StockLimitationPositions(const Stock& stock, MCS* mcs);

// The bodies a contour strategy machines: the given part geometries less the
// excluded ones (source Part), or the picked elements (UserDefined).
class RoughGeometryBodies {
public:
    RoughGeometryBodies(Machining& machining, RoughGeometryParametersAccessor& geometry,
                        std::vector<CamGeometryWrap> partGeometries);
    LimitationPositions Positions(MCS* mcs) const;

private:
    std::vector<CamGeometryWrap> geometries_;
    PlacedBodies placed_;
    std::vector<int> tags_;
    AutoBodyArray transforms_;
};

// How a strategy measures and checks its limitations.
struct LimitationRules {
    // The stock (else the target bodies) stands for a limitation taken from the model.
    bool fromStock = false;
    // A pair with a position taken from the model is checked.
    bool checkFromModel = false;
    // Grows the stock's positions (profile); none leaves them as measured.
    std::optional<DoubleValue> limitsOffset;
    // The sense the offset moves the second axial position in (rough: -1,
    // away from the first).
    double secondAxialOffsetSense = 1.0;
    // The part geometries of the part branch.
    std::vector<CamGeometryWrap> partGeometries;
};

// The two axial and the two radial limitations must stand at different
// positions (a failure on the Numeric and the TotalOffset of each, under the
// limitation's path), and the radial ones at 0 or more.
void ValidateLimitationPairs(BaseValidityChecker& checker, Machining& machining,
                             const BaseParameterAccessor& geometryGroup, RoughGeometryParametersAccessor& geometry,
                             const LimitationRules& rules);

// A used approach start strictly inside the limits is reported on its X and Z.
void ValidateStartOutsideLimits(BaseValidityChecker& checker, RoughGeometryParametersAccessor& geometry,
                                AuxiliaryApproachRetractParametersAccessor& approach);

}  // namespace Kavri::Cam::MW::Turning
