#pragma once
// The cut-off strategy: parts the turned workpiece off the bar with a radial
// plunge at one axial position, pecked when asked.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/FaceParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

class FaceStrategy : public BaseMwTurningStrategyT<FaceParametersAccessor, CamCommandId::CamCommandId(33)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningFace;

    // CreateTask: the task with its kernel input converted; none when the conversion is
    // missing or fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // Types the set; a set stored before version 67 kept picked geometry as
    // SourceGeometry 1, which reads 2 now.
    void RegisterParameters(Parameters& parameters) const override;
    // A count of passes a document writes gives the step over the depth
    // measured, as typed in the form; a depth, count and step that do not fit are refused.
    WrittenValuesSettlement SettleWrittenValues(Machining& machining,
                                                const std::vector<ParameterFullId>& written) const override;

protected:
    // The depth from the stock's end to the face and the passes of the step
    // between passes over it, and the cut tolerance the insert's corner
    // allows, as the conversion takes them.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Turning
