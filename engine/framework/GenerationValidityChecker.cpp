#include "engine/framework/GenerationValidityChecker.h"

namespace Kavri::Cam::MW {

int LogLevelOf(Auxiliary::AssertionLevel level) {
    switch (level) {
        case Auxiliary::AssertionLevel::Information: return LogLevel::Information;
        case Auxiliary::AssertionLevel::Warning: return LogLevel::Warning;
        default: return LogLevel::Error;
    }
}

void GenerationValidityChecker::OnMessage(const CString& message) {
    context_->GetLog().Write(LogLevelOf(GetAssertionLevel()), message);
}

bool GenerationValidityChecker::IsParameterUsed(const BaseParameterAccessor& parameter) {
    return (*usageChecker_)(parameter);
}

}  // namespace Kavri::Cam::MW
