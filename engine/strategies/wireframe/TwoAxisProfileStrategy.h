#pragma once
// The two-axis profile strategy: contours taken from the part or from picked
// elements, cut at a section level, are roughed or profiled layer by layer;
// the cycloid pass form runs a task of its own.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileStrategy
    : public BaseMwStrategyT<TwoAxisProfileParametersAccessor, CamCommandId::CamCommandId(23)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::WireframeTwoAxisProfile;

    // CreateTask: the cycloid task for the cycloid pass form, the generic task otherwise,
    // its kernel object filled by the conversion; none when the conversion
    // fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS

    // Types the set; a set stored before version 139 that took its contours
    // from the stock (SourceGeometry 1) takes them from picked elements now.
    void RegisterParameters(Parameters& parameters) const override;
    // A count of layers a document writes gives the step over the depth
    // measured, as typed in the form; a depth, count and step that do not fit are refused.
    WrittenValuesSettlement SettleWrittenValues(Machining& machining,
                                                const std::vector<ParameterFullId>& written) const override;

protected:
    // The total depth between the height limits the passes keep to, and the
    // member of the layer pair that follows from it; and the auxiliary values
    // the milling getter works out.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Wireframe
