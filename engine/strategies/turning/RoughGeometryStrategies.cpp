#include "engine/strategies/turning/RoughGeometryStrategies.h"

#include "engine/framework/NumericTolerance.h"
#include "engine/parameters/turning/TurningEnums.h"
#include "engine/strategies/ChosenElements.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kPartSource = 0;

// Whether some referenced object of the part ends with another allowance of
// the kind than the part's global one.
bool ObjectsDiffer(const Part& part, const DoubleValue& (PartAllowanceData::*kind)() const) {
    const PartAllowanceProp& allowances = part.GetAllowanceProp();
    const double global = (allowances.GetGlobalAllowanceData().*kind)().GetValueAs(KVUnits::Meter);
    const int count = static_cast<int>(part.GetReferencedObjects().size());
    for (int i = 0; i < count; ++i)
        if (std::abs((allowances.GetFinalAllowanceData(i).*kind)().GetValueAs(KVUnits::Meter) - global) >= kTol)
            return true;
    return false;
}
}  // namespace

bool DiffersFromIdentity(const KVM::SSE::Matrix4d& m) {
    for (std::size_t i = 0; i < 16; ++i)
        if (std::abs(m[i] - KVM::SSE::Matrix4d::IDENTITY[i]) > kTol) return true;
    return false;
}

std::vector<CamGeometryWrap> RoughGeometryTargets(Machining& machining, RoughGeometryParametersAccessor& geometry,
                                                  std::vector<CamGeometryWrap> partGeometries) {
    if (geometry.SourceGeometry.GetValue() != kPartSource)
        return CamGeometryWrap::Create(ConverterFunctions::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)));
    ConverterFunctions::ExcludeGeometryByID(partGeometries, SplitString(geometry.ExcludedGeometries.GetValue(), L";"));
    return partGeometries;
}

void ExpectChosenRoughGeometry(Auxiliary::BaseValidityChecker& checker, Machining& machining,
                               const BaseParameterAccessor& geometryGroup, RoughGeometryParametersAccessor& geometry) {
    // With the part as the source the part's geometries are not asked for.
    ExpectChosenElements(checker, geometryGroup, geometry, kPartSource, RoughGeometryTargets(machining, geometry, {}),
                         TranslatedFormat(L"KavriCAM:MW.Turning.Geometry.NoChosenElements",
                                          L"The geometry is taken from chosen elements, and none is chosen: pick "
                                          L"the outlines or bodies to turn, or machine the part."));
}

void SetRoughGeometryStockRemain(GeneralParametersConverter& general, Part* part,
                                 RoughGeometryParametersAccessor& geometry, ParameterUsageChecker& usage,
                                 DefaultValueGetter& getter) {
    const Part* comparedPart = geometry.SourceGeometry.GetValue() == kPartSource ? part : nullptr;
    if (usage(geometry.GlobalOffset)) {
        if (comparedPart && ObjectsDiffer(*comparedPart, &PartAllowanceData::GetCommonAllowance))
            general.SetStockRemain(DoubleValue(0.0, KVUnits::Meter));
        else
            general.SetStockRemain(getter.GetValue(geometry.GlobalOffset));
    }
    if (usage(geometry.RadialOffset) && usage(geometry.AxialOffset)) {
        if (comparedPart && ObjectsDiffer(*comparedPart, &PartAllowanceData::GetRadialAllowance))
            general.SetStockRemain(DoubleValue(0.0, KVUnits::Meter));
        else
            general.SetRadialAxialStockRemain(getter.GetValue(geometry.RadialOffset), getter.GetValue(geometry.AxialOffset));
    }
}

int ApplyRoughGeometryCuttingSide(TurningConverter& turning, mwGeoLib& geoLib, int cuttingSide, Tool* tool,
                                  RotationDirection spindle, const DoubleValue& tilt) {
    mwTurningTpCalcParams& kernel = geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    switch (static_cast<CuttingSideType>(cuttingSide)) {
    case CuttingSideType::Auto: turning.SetCuttingSide(tool, spindle, tilt); break;
    case CuttingSideType::Outside: kernel.SetCuttingSide(0); break;
    case CuttingSideType::Inside: kernel.SetCuttingSide(1); break;
    case CuttingSideType::Face:
        kernel.SetExtendProfileToStock(2);
        kernel.SetCuttingSide(2);
        break;
    }
    return kernel.GetCuttingSide();
}

}  // namespace Kavri::Cam::MW::Turning
