#pragma once
// Which rough parameters are in use, and the checks of a rough machining's
// values before a calculation.

#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class RoughChecker : public ParameterUsageChecker {
public:
    explicit RoughChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    RoughChecker(const RoughChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

class RoughValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning
