#pragma once
// The checks of a three-axis profile machining's parameters before a
// calculation: every requirement is tested and each failure recorded.

#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileValidator : public IValidator {
public:
    using IValidator::IValidator;

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

}  // namespace Kavri::Cam::MW::Wireframe
