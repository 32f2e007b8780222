#pragma once
// What the triangle-mesh converters (rough, constant cusp) start from: the
// converters they write through, the machining's model read once, the
// common border of the area containment and the global allowance.

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/CamObjects.h"

namespace Kavri::Cam::MW::TriangleBased {

// The converters one triangle-mesh conversion writes through.
class MeshStrategyConverters : public BasicMwConverter {
public:
    MeshStrategyConverters(ToolPathTaskContext& context, mwGeoLib& geoLib)
        : BasicMwConverter(context, geoLib),
          general(context, geoLib),
          meshes(context, geoLib),
          curves(context, geoLib),
          heights(context, geoLib, 0),
          regimes(context, geoLib),
          links(context, geoLib) {}

    mwTriangleMeshBasedTpCalcParams& Mesh() const {
        return GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    }

    GeneralParametersConverter general;
    MeshConverter meshes;
    NurbsConverter curves;
    HeightParamsConverter heights;
    MachiningRegimesConverter regimes;
    LinkParametersConverter links;
};

// The machining of one conversion and what its options are read through.
template <class Strategy, class Checker, class DefaultGetter>
struct MeshConversionModel {
    explicit MeshConversionModel(ToolPathTaskContext& context)
        : machining(*context.GetMachining()),
          tool(machining.GetTool().GetReferencedTool()),
          access(&machining.GetGeometrySet()),
          parameters(Strategy::GetParameters(machining)),
          geometry(*parameters.Geometry.Get()),
          strategy(*parameters.Strategy.Get()),
          checker(machining),
          defaults(machining),
          part(access.GetPart(true)),
          mcs(access.GetMCS(true)),
          toMcs(ConverterFunctions::GetLcs(mcs).GetMapFromGlobal()) {}

    Machining& machining;
    Tool* tool;
    DirectGeometryAccessor access;
    decltype(Strategy::GetParameters(std::declval<Machining&>())) parameters;
    std::remove_reference_t<decltype(*parameters.Geometry.Get())>& geometry;
    std::remove_reference_t<decltype(*parameters.Strategy.Get())>& strategy;
    Checker checker;
    DefaultGetter defaults;
    Part* part;
    MCS* mcs;
    KVM::SSE::Matrix4d toMcs;
};

// The 2D containment's common border: how it is offset (0 inside, 1 on, 2
// outside) and by how much (millimetres).
inline void SetCommonBorder(mwSharedMiscParams& misc, int common, double offsetMillimetres) {
    if (common == 0) misc.SetOffset2dContainmentMethod(2);
    if (common == 1) misc.SetOffset2dContainmentMethod(0);
    if (common == 2) misc.SetOffset2dContainmentMethod(1);
    misc.SetOffset2dContainmentValue(offsetMillimetres);
}

// The global allowance, when in use, set as the stock remain and kept in
// `allowance` (its other values `zero`); tells whether it is taken from the
// source, false when not in use.
template <class Geometry, class InUse, class DefaultGetter>
bool SetGlobalAllowance(Geometry& geometry, const InUse& inUse, DefaultGetter& defaults,
                        GeneralParametersConverter& general, AllowanceData& allowance, const DoubleValue& zero) {
    if (!inUse(geometry.GlobalOffset)) return false;
    const DoubleValue g = defaults.GetValue(geometry.GlobalOffset);
    general.SetStockRemain(g);
    allowance = AllowanceData{0, g, zero, zero};
    return geometry.GlobalOffset.GetValue().IsFromSource();
}

}  // namespace Kavri::Cam::MW::TriangleBased
