#pragma once
// The grooving strategy: plunges a groove out between the limitations,
// pecking when asked, and may finish the groove's walls and bottom.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

class GrooveStrategy : public BaseMwTurningStrategyT<GrooveParametersAccessor, CamCommandId::CamCommandId(37)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningGroove;

    UniqueIdentifier GetUID() const override;
    StrategyInfo GetInfo() const override;
    // The task with its kernel input converted; none when the conversion
    // fails (the reason goes to the diagnostic log).
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Turning
