#pragma once
// The triangle-mesh constant-cusp strategy: finishing passes over triangle
// meshes spaced so that the scallop left between them stays even, as
// offset or parallel passes (Mesh), passes limited to a slope band (Angles)
// or passes along surface curves (UVCurves).

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/trianglebased/ConstantCuspParametersAccessor.h"

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspStrategy
    : public BaseMwStrategyT<ConstantCuspParametersAccessor, CamCommandId::CamCommandId(22)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TriangleBasedConstantCusp;

    // CreateTask: the generic task, its kernel object filled by the conversion; none when
    // the machining has no tool (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS

protected:
    bool handleDerivedValue(ValueFromSourceContext& context) const override;

public:
    // Shaped mills are offered for UV-curve machining only.
    StrategyInfo GetInfoForMachining(const Machining& machining) const override;
    // Types the set; references that old sets kept in a plain list become
    // target elements.
    void RegisterParameters(Parameters& parameters) const override;
};

}  // namespace Kavri::Cam::MW::TriangleBased
