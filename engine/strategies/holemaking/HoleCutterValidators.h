#pragma once
// The checks of a centering, counterbore or countersink machining before its
// path is computed: each hole against its depth, diameter, pick and tool, the
// strategy page, the cutting regime and the auxiliary movements.

#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleCenteringValidator : public IValidator {
public:
    explicit HoleCenteringValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    // Records every violation; false without machining or document, else the checker's verdict.
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

// A pick that is no counterbore for the tool is told but never makes the
// validation fail; a tool wider than its counterbore does.
class HoleCounterboreValidator : public IValidator {
public:
    explicit HoleCounterboreValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

// Each countersink against the tool's cone and the picked geometry; what the
// tool cannot reach is a warning.
class HoleCountersinkValidator : public IValidator {
public:
    explicit HoleCountersinkValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

}  // namespace Kavri::Cam::MW::HoleMaking
