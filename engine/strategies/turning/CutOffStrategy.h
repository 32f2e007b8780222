#pragma once
// The cut-off strategy: parts the turned workpiece off the bar with a radial
// plunge at one axial position, pecked when asked.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/CutOffParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

class CutOffStrategy : public BaseMwTurningStrategyT<CutOffParametersAccessor, CamCommandId::CamCommandId(36)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningCutOff;

    // CreateTask: the task with its kernel input converted; none when the conversion is
    // missing or fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // Types the set; a set stored before version 68 kept picked geometry as
    // SourceGeometry 1, which reads 2 now.
    void RegisterParameters(Parameters& parameters) const override;

protected:
    // The tilt the blade is converted with, whatever the set holds.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Turning
