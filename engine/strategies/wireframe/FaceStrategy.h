#pragma once
// The face milling strategy: the top of the part, of the stock or of picked
// elements is faced down to a driving plane, in layers, within the outline or
// its enclosing rectangle.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/wireframe/FaceParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

class FaceStrategy : public BaseMwStrategyT<FaceParametersAccessor, CamCommandId::CamCommandId(38)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::WireframeFace;

    KAVRI_MW_STRATEGY_MEMBERS

    // Types the set; a set stored before version 107 has its shape, stock
    // and element members moved from the former geometry members.
    void RegisterParameters(Parameters& parameters) const override;

protected:
    // The total depth down to the driving plane and the member of the layer
    // pair that follows from it, as the conversion takes them; and the
    // auxiliary values the milling getter works out.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::Wireframe
