#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "kavri/host/Text.h"
#include "kavri/kvpk/Info.h"
#include "kavri/pk/pk.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

std::vector<CamGeometryWrap> ConstantCuspStrategyAux::GetTargetElements(Machining& machining) {
    auto parameters = ConstantCuspStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    if (geometry.SourceGeometry.GetValue() != static_cast<int>(CuspSourceGeometry::Part))
        return CamGeometryWrap::Create(CF::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)));
    const bool uvCurves = geometry.MachiningGeometry.GetValue() == static_cast<int>(CuspMachiningGeometry::UVCurves);
    return LessExcluded(GetGeometriesFromPart(uvCurves, DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true)),
                        geometry.ExcludedGeometries.GetValue());
}

std::vector<CamGeometryWrap> ConstantCuspStrategyAux::GetGeometriesFromPart(bool uvCurvesOnly, Part* part) {
    if (!part) return {};
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(*part);
    const auto end = uvCurvesOnly ? RemoveGeometriesByKind(geometries, {1}) : RemoveGeometriesByKind(geometries, {0, 1, 2, 3});
    geometries.erase(end, geometries.end());
    return geometries;
}

std::pair<DoubleValue, DoubleValue> ConstantCuspStrategyAux::GetMinMaxZ(Machining& machining) {
    ConstantCuspChecker checker(machining);
    auto parameters = ConstantCuspStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    if (Stock* stock = geometries.GetStock(true); stock && checker(geometry.UseStock) && geometry.UseStock.GetValue())
        return StockZRange(*stock, mcs,
                           checker(geometry.StockAllowedExpansion) ? std::optional(geometry.StockAllowedExpansion.GetValue())
                                                                   : std::nullopt);
    // No targets is no height range, as for the rough strategy: not the box of nothing.
    const std::vector<CamGeometryWrap> targets = GetTargetElements(machining);
    if (targets.empty()) return {Metres(0.0), Metres(0.0)};
    const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
    return {Metres(box.coord[2]), Metres(box.coord[5])};
}

KV3D::Axis ConstantCuspStrategyAux::GetNormal(PKBodyInfo& body) {
    KV3D::Axis axis{};
    kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(body.body.get(), &body.placement, 1e-6);
    if (!copy) return axis;
    int count = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(copy.get(), &count, &faces) == PK_ERROR_no_errors && count > 0) {
        const kvpk::FaceInfo face(faces[0]);
        const std::array<double, 4> box = face.GetUVBox();
        const KVM::SSE::Vector2d middle((box[0] + box[2]) * 0.5, (box[1] + box[3]) * 0.5);
        if (!face.GetNormal(middle, axis)) axis = KV3D::Axis{};
    }
    PK_MEMORY_free(faces);
    return axis;
}

}  // namespace Kavri::Cam::MW::TriangleBased
