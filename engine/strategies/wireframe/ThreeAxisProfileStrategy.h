#pragma once
// The three-axis profile strategy: the tool follows drive curves in space
// (picked edges and paths, or the part's), offset to one side, with extra
// passes beside the curve and layers above it.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/wireframe/ThreeAxisProfileParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileStrategy
    : public BaseMwStrategyT<ThreeAxisProfileParametersAccessor, CamCommandId::CamCommandId(24)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::WireframeThreeAxisProfile;

    KAVRI_MW_STRATEGY_MEMBERS

protected:
    bool handleDerivedValue(ValueFromSourceContext& context) const override;

public:
    // Types the set; a set stored before version 94 has its single drive
    // element moved into the element list.
    void RegisterParameters(Parameters& parameters) const override;
};

}  // namespace Kavri::Cam::MW::Wireframe
