#pragma once
// Which groove parameters are in use, the part geometry a groove machining
// works on, and the checks of its values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

class GrooveChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(GrooveChecker)
};

class GrooveValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
    void validateGrooveCut(Auxiliary::BaseValidityChecker& checker) const;
    // The bound of the wall offset: half the insert width while the dive
    // step is taken from the model, else the dive step.
    DoubleValue getDiveStep() const;
};

class GrooveStrategyAux {
public:
    // The part's solids (element kind 0), in order; empty without a part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
};

// The machining's groove parameters (the set typed by the strategy).
GrooveParametersAccessor GetGrooveParameters(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
