#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/framework/ConverterFunctionsZones.h"
#include "engine/parameters/Linq.h"
#include "engine/task/FormatDouble.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwCurve.h"

#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace Algo = Kavri::Cam::Algorithms;

DoubleValue DeclaredDefault(const DoubleParameterAccessor& parameter) {
    return *parameter.GetParameterDescriptor()->GetDefaultValue()->AsDouble();
}

CString InUnit(const DoubleValue& value, const kvtypes::Unit* unit) {
    return FormatDouble(unit ? value.GetValueAs(unit) : value.GetValue(), 4, true);
}

CString LimitMessage(const wchar_t* key, const wchar_t* text, const DoubleValue& value, const kvtypes::Unit* unit) {
    return FormatString(TranslatedFormat(key, text).GetString(), InUnit(value, unit).GetString(), UnitName(unit).GetString());
}

std::vector<CString> SplitIds(const CString& text) {
    std::vector<CString> ids;
    for (CString& id : Kavri::SplitString(text, CString(L";")))
        if (!id.IsEmpty()) ids.push_back(std::move(id));
    return ids;
}

std::shared_ptr<IEnumerable<PKBodyInfo>> Sequence(std::vector<PKBodyInfo> bodies) {
    return std::make_shared<FromVectorEnumerable<PKBodyInfo>>(std::move(bodies));
}

std::vector<PKBodyInfo> BodiesOf(const std::vector<PkBodyInfoAllowance>& items) {
    std::vector<PKBodyInfo> bodies;
    for (const PkBodyInfoAllowance& item : items) bodies.push_back(item.BodyInfo);
    return bodies;
}

std::vector<PKBodyInfo> ToVector(const std::shared_ptr<IEnumerable<PKBodyInfo>>& sequence) {
    std::vector<PKBodyInfo> out;
    for (const PKBodyInfo& body : sequence) out.push_back(body);
    return out;
}

void AddContainmentWire(const ContainmentWireContext& context, kvpk::UniqueEntityPtr<int>& wire, bool isCommon,
                        int commonBorder, int border, double commonOffset, double offset) {
    if (context.dropVertical && Algo::IsWirePlanar(wire.get())) {
        const double along = Algo::GetPlanarContourNormal(wire.get()).Dot(context.mcsZ);
        if (along > -1e-8 && along < 1e-8) return;
    }
    if (!isCommon) {
        const double r = context.toolRadius, o = offset, c = commonOffset;
        const int common = commonBorder;
        double d = 0.0;
        if (border == 0) d = common == 0 ? o - c : common == 1 ? o + r : common == 2 ? o + c + r : o;
        if (border == 1) d = common == 0 ? c + r : common == 1 ? 0.0 : -(c + r);
        if (border == 2) d = common == 0 ? -(o + c + r) : common == 1 ? -(o + r) : common == 2 ? c - o : -o;
        if (std::fabs(d) >= 1e-8)
            if (kvpk::UniqueEntityPtr<int> expanded = Algo::WireOutlineCalculator::Expand(wire.get(), d))
                wire = std::move(expanded);
    }
    TransformPkBodyByMatrix(wire.get(), &context.toMcs, 1e-6);
    if (auto converted = context.curves->ConvertWires(wire.get(), false, true)) context.target->AddCurves(*converted);
}

std::vector<kvpk::UniqueEntityPtr<int>> AreaElementWires(const GenericObjectInfo& info) {
    std::vector<kvpk::UniqueEntityPtr<int>> wires;
    if (auto* profile = dynamic_cast<Profile2Dto3D*>(info.object)) {
        for (auto& wire : Algo::WireOutlineCalculator::Get(*profile)) wires.push_back(std::move(wire));
    } else if (info.object && info.object->AsIdentify()) {
        if (auto wire = Algo::WireOutlineCalculator::Get(*info.object->AsIdentify())) wires.push_back(std::move(wire));
    }
    return wires;
}

DoubleValue LinkGapDefault(Milling::LinksParametersBaseParametersAccessor& links,
                           const DirectGeometryAccessor& geometries, const Part* part) {
    constexpr int kFromSafeZone = 2;
    DoubleValue gap = DeclaredDefault(links.GapSize);
    SafetyZone* zone = geometries.GetSafetyZone(true);
    if (links.SafeTransitionDefinition.GetValue() == kFromSafeZone && zone)
        gap = ConverterFunctions::GetGapSizeSafetyZone(part, geometries.GetStock(true), zone, geometries.GetMCS(true));
    return InUnitOf(gap, links.GapSize);
}

DoubleValue ClearancePlaneDefault(Milling::LinksParametersBaseParametersAccessor& links,
                                  const DirectGeometryAccessor& geometries, const Part* part) {
    const DoubleValue zero(0.0, KVUnits::Millimeter.GetUnit());
    return InUnitOf(ConverterFunctions::GetMaxZFromGeometry(part, geometries.GetStock(true), geometries.GetFixture(true),
                                                            nullptr, geometries.GetMCS(true), zero, zero),
                    links.ClearancePlaneHeight);
}

}  // namespace Kavri::Cam::MW::TriangleBased
