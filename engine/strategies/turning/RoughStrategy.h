#pragma once
// The rough strategy: clears the stock down to the part plus its allowance,
// layer by layer, in passes along or across the axis, in passes that follow
// the part's outline, or adaptively.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/RoughParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

class RoughStrategy : public BaseMwTurningStrategyT<RoughParametersAccessor, CamCommandId::CamCommandId(25)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningRough;

    // CreateTask: the task with its kernel input converted; none when the conversion
    // fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // A count of layers a document writes gives the step over the depth
    // measured, as typed in the form; a depth, count and step that do not fit are refused.
    WrittenValuesSettlement SettleWrittenValues(Machining& machining,
                                                const std::vector<ParameterFullId>& written) const override;
    // The total depth the part and stock give, and the layers the step takes over it.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

class TurningRoughStrategyAux {
public:
    // The part's elements roughing takes (as the cut-off's).
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
};

// The machining's rough parameters (the set typed by the strategy).
RoughParametersAccessor GetRoughParameters(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
