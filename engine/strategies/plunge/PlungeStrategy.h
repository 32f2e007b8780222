#pragma once
// The plunge strategy: the tool plunges along its axis, layer by layer from
// the top, along passes the kernel fills each layer with; the layers are tied
// into one path by link moves.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/plunge/PlungeParametersAccessor.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeStrategy : public BaseMwStrategyT<PlungeParametersAccessor, CamCommandId::CamCommandId(31)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::Plunge;

    // CreateTask: the layered task with its three kernel objects filled; none, with the
    // reason in the diagnostic log, when the layers cannot be cut.
    KAVRI_MW_STRATEGY_MEMBERS

protected:
    bool handleDerivedValue(ValueFromSourceContext& context) const override;

public:
};

}  // namespace Kavri::Cam::MW::Plunge
