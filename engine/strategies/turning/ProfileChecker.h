#pragma once
// Which profile parameters are in use, and the checks of a profile
// machining's values before a calculation.

#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class ProfileChecker : public ParameterUsageChecker {
public:
    explicit ProfileChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    ProfileChecker(const ProfileChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

class ProfileValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning
