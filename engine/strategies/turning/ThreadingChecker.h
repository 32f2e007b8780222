#pragma once
// Which threading parameters are in use, and the checks of a threading
// machining's values before a calculation.

#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingChecker : public ParameterUsageChecker {
public:
    explicit ThreadingChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    ThreadingChecker(const ThreadingChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

class ThreadingValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

}  // namespace Kavri::Cam::MW::Turning
