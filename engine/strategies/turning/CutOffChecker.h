#pragma once
// Which cut-off parameters are in use, and the checks of a cut-off
// machining's values before a calculation.

#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class CutOffChecker : public ParameterUsageChecker {
public:
    explicit CutOffChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    CutOffChecker(const CutOffChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

class CutOffValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    void validateDiameter(Auxiliary::BaseValidityChecker& checker) const;
    void validateBladeReach(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning
