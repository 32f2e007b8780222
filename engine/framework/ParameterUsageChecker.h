#pragma once
// Base of the strategies' usage checkers: answers whether a parameter of one
// machining is in use under the machining's current values.

#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/ParameterIdentity.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW {

class ParameterUsageChecker {
public:
    explicit ParameterUsageChecker(Machining& machining) : machining_(machining) {}
    ParameterUsageChecker(const ParameterUsageChecker&) = default;
    ParameterUsageChecker& operator=(const ParameterUsageChecker&) = delete;
    virtual ~ParameterUsageChecker() = default;

    // True when the parameter is in use: the rules every strategy shares, then the strategy's own.
    bool operator()(BaseParameterAccessor parameter);
    // True when the parameter is in use by the strategy's own rules.
    virtual bool Check(BaseParameterAccessor parameter) = 0;
    // The constant-cusp leads take an arc's fillet and every profile lead's height too.
    virtual bool TakesCuspLeadShapes() const { return false; }

    Machining& GetMachining() const { return machining_; }
    CKvw32Doc& GetDocument() const { return DocumentOf(machining_); }
    Tool* GetTool() const { return ToolOf(machining_); }

protected:
    static bool Compare(BaseParameterAccessor a, BaseParameterAccessor b) { return IsSameParameter(a, b); }
    template <class... Candidates>
    static bool CompareAny(BaseParameterAccessor parameter, Candidates... candidates) {
        return IsAnyOfParameters(parameter, candidates...);
    }

private:
    Machining& machining_;
};

}  // namespace Kavri::Cam::MW
