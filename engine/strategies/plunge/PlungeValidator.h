#pragma once
// The checks of a plunge machining's parameters before a calculation: every
// requirement is tested and each failure recorded.

#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Plunge
