#pragma once
// The grooving strategy: plunges a groove out between the limitations,
// pecking when asked, and may finish the groove's walls and bottom.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

class GrooveStrategy : public BaseMwTurningStrategyT<GrooveParametersAccessor, CamCommandId::CamCommandId(37)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningGroove;

    // CreateTask: the task with its kernel input converted; none when the conversion
    // fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // A count of layers a document writes gives the step over the depth
    // measured, as typed in the form; a depth, count and step that do not fit are refused.
    WrittenValuesSettlement SettleWrittenValues(Machining& machining,
                                                const std::vector<ParameterFullId>& written) const override;

protected:
    // The extent of the area the plunges step across and the plunges the step
    // between grooves counts over it, as the page shows them.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Turning
