#pragma once
// The validity checker of a generation request: every message of the
// validator goes to the request's log, at the level of its assertion.

#include "engine/framework/ParameterUsageChecker.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/ValidityChecker.h"

namespace Kavri::Cam::MW {

class GenerationValidityChecker : public Auxiliary::BaseValidityChecker {
public:
    GenerationValidityChecker(StrategyContext* context, ParameterUsageChecker* usageChecker)
        : context_(context), usageChecker_(usageChecker) {}

protected:
    void OnMessage(const CString& message) override;
    bool IsParameterUsed(const BaseParameterAccessor& parameter) override;

private:
    StrategyContext* context_;
    ParameterUsageChecker* usageChecker_;
};

// The log level of an assertion level: information 300, warning 400, else 500.
int LogLevelOf(Auxiliary::AssertionLevel level);

}  // namespace Kavri::Cam::MW
