#pragma once
// The checks of a drilling, reaming or thread-tapping machining before its
// path is computed: each hole against its depth, diameter, pick and tool, the
// strategy page, the cutting regime and the auxiliary movements.

#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::HoleMaking {

// A cone is drilled only by a narrower tool whose point fits it; pecking
// needs a peck depth above 0.
class HoleDrillingValidator : public IValidator {
public:
    explicit HoleDrillingValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    // Records every violation; false without machining or document, else the checker's verdict.
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

// Only cylinders along Z are reamed, at least once.
class HoleReamingValidator : public IValidator {
public:
    explicit HoleReamingValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

// A blind hole must be as deep as the thread; a cone is told (not failed)
// when it is narrower or shallower than the tap's entry needs.
class HoleThreadTappingValidator : public IValidator {
public:
    explicit HoleThreadTappingValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
};

}  // namespace Kavri::Cam::MW::HoleMaking
