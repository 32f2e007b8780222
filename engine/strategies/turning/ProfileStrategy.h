#pragma once
// The profile strategy: finishes the part's spun outline with the insert's
// nose compensated, in one pass or several a step apart.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/ProfileParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

class ProfileStrategy : public BaseMwTurningStrategyT<ProfileParametersAccessor, CamCommandId::CamCommandId(32)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningProfile;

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

class ProfileStrategyAux {
public:
    // The picked elements, or the part's turning elements less the excluded ones.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // The part's elements a turning machining takes (as the cut-off's).
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
};

// The machining's profile parameters (the set typed by the strategy).
ProfileParametersAccessor GetProfileParameters(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
