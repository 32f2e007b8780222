#pragma once
// The plunge strategy: the tool plunges along its axis, layer by layer from
// the top, along passes the kernel fills each layer with; the layers are tied
// into one path by link moves.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/plunge/PlungeParametersAccessor.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeStrategy : public BaseMwStrategyT<PlungeParametersAccessor, CamCommandId::CamCommandId(31)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::Plunge;

    UniqueIdentifier GetUID() const override;
    StrategyInfo GetInfo() const override;
    // The layered task with its three kernel objects filled; none, with the
    // reason in the diagnostic log, when the layers cannot be cut.
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Plunge
