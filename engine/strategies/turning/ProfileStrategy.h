#pragma once
// The profile strategy: finishes the part's spun outline with the insert's
// nose compensated, in one pass or several a step apart.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/ProfileParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

class ProfileStrategy : public BaseMwTurningStrategyT<ProfileParametersAccessor, CamCommandId::CamCommandId(32)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningProfile;

    // CreateTask: the task with its kernel input converted; none when the conversion
    // fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS

protected:
    // The cut tolerance the insert's corner allows, as the conversion takes it.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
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
