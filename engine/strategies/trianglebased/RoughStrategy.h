#pragma once
// The triangle-mesh rough strategy: material above the part, taken as
// triangle meshes, is cleared layer by layer down to the part's allowance;
// the cycloid pass form runs a task of its own, one layer at a time.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/trianglebased/RoughParametersAccessor.h"

namespace Kavri::Cam::MW::TriangleBased {

class RoughStrategy : public BaseMwStrategyT<RoughParametersAccessor, CamCommandId::CamCommandId(21)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TriangleBasedRough;

    // CreateTask: the layered cycloid task for the cycloid pass form, the generic task
    // otherwise, its kernel object filled by the conversion; none when the
    // machining has no tool (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // Shaped mills are offered for the Rough sub-strategy only.
    StrategyInfo GetInfoForMachining(const Machining& machining) const override;
    // Types the set, carrying over what older versions stored differently.
    void RegisterParameters(Parameters& parameters) const override;

protected:
    // The total depth between the height limits the layers are cut between,
    // and the member of the layer pair that follows from it.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
