#pragma once
// Which face parameters are in use, and the checks of a face
// machining's values before a calculation.

#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class FaceChecker : public ParameterUsageChecker {
public:
    explicit FaceChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    FaceChecker(const FaceChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

class FaceValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

private:
    void validateDiameters(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning
