#pragma once
// A strategy's validator: checks the parameters of one machining on the
// host's validity checker.

#include "engine/framework/ParameterUsageChecker.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/ValidityChecker.h"

#include <memory>

namespace Kavri::Cam::MW {

class IValidator {
public:
    explicit IValidator(ToolPathTaskContext&& context) : context_(std::move(context)) {}
    virtual ~IValidator() = default;

    // The strategy's usage checker over the same machining.
    virtual std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() = 0;
    // The strategy's own checks; true when they all passed.
    virtual bool Validate(Auxiliary::BaseValidityChecker& checker) const = 0;

    // What every machining needs: a machining, its document and its tool.
    // Answers the checker's verdict after these checks.
    bool CommonValidate(Auxiliary::BaseValidityChecker& checker) const;

    const ToolPathTaskContext& GetContext() const { return context_; }

private:
    ToolPathTaskContext context_;
};

}  // namespace Kavri::Cam::MW
