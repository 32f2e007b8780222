#pragma once
// The checks of a thread-milling machining before its path is computed: the
// thread against the tool, each hole against the thread and the tool, the
// strategy's steps and passes, the cutting regime and the auxiliary movements.

#include "engine/framework/IValidator.h"
#include "kavri/host/Machining.h"

#include <utility>

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadMillingValidator : public IValidator {
public:
    explicit HoleThreadMillingValidator(ToolPathTaskContext&& context) : IValidator(std::move(context)) {}

    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;
    // Records every violation; false without machining or document, else the checker's verdict.
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;

    // The range (minimum, maximum) of axial passes a multi-turn thread mill
    // can make over the thread length; the maximum is unbounded (INT_MAX)
    // without a thread mill, for fewer than two teeth, without holes to
    // measure, and for a pitch that is not above zero.
    static std::pair<int, int> GetRangeAxialPasses(Machining& machining);
};

// "<name> should be" (translated) followed by the relation, the bound and the unit.
CString MakeLeadInMessage(const BaseParameterAccessor& parameter, const CString& relation, double bound,
                          const CString& unit);
CString MakeLeadOutMessage(const BaseParameterAccessor& parameter, const CString& relation, double bound,
                           const CString& unit);

}  // namespace Kavri::Cam::MW::HoleMaking
