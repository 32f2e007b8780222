#pragma once
// The checks of a two-axis profile machining's parameters before a
// calculation: every requirement is tested and each failure recorded.

#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    // MaxZ and MinZ against each other and against the machined geometry.
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Wireframe
