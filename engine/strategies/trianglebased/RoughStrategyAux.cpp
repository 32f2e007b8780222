#include "engine/strategies/trianglebased/RoughStrategyAux.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/milling/MillingTargetElements.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "kavri/host/Text.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

namespace {

bool IsFlat(const CamGeometryWrap& element, MCS* mcs) {
    const PK_BOX_s box = CF::GetBoundBox(std::vector<CamGeometryWrap>{element}, mcs);
    const double extent = box.coord[2] - box.coord[5];
    return extent > -1e-8 && extent < 1e-8;
}
}  // namespace

std::vector<CamGeometryWrap>::iterator RemoveGeometriesByKind(std::vector<CamGeometryWrap>& geometries,
                                                              std::initializer_list<int> kinds) {
    return std::stable_partition(geometries.begin(), geometries.end(), [kinds](const CamGeometryWrap& g) {
        const int kind = static_cast<int>(g.GetType());
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return true;
        return (kind == 4 || kind == 5) && g.IsWireClosed(true);
    });
}

std::vector<CamGeometryWrap> RoughStrategyAux::GetGeometriesFromPart(Part* part) {
    if (!part) return {};
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(*part);
    geometries.erase(RemoveGeometriesByKind(geometries, {0, 1, 2, 3}), geometries.end());
    return geometries;
}

std::vector<CamGeometryWrap> RoughStrategyAux::GetTargetElements(Machining& machining) {
    auto parameters = RoughStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    return ChosenOrPartElements(machining, geometry, static_cast<int>(RoughSourceGeometry::Part), [&] {
        return LessExcluded(GetGeometriesFromPart(DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true)),
                            geometry.ExcludedGeometries.GetValue());
    });
}

std::pair<DoubleValue, DoubleValue> RoughStrategyAux::GetLimitsUsed(Machining& machining) {
    RoughParametersAccessor parameters = RoughStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    RoughDefaultGetter defaults(machining);
    CKvw32Doc& document = DocumentOf(machining);
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    DoubleValue top = CompoundModelRefModel(document, false, [&parameters] { return *parameters.Geometry->MaxZ.Get(); })
                          .GetTotalOffset(mcs);
    DoubleValue bottom = CompoundModelRefModel(document, false, [&parameters] { return *parameters.Geometry->MinZ.Get(); })
                             .GetTotalOffset(mcs);
    if (geometry.MinZ->Numeric.GetValue().IsFromSource()) bottom = defaults(geometry.MinZ).AsDoubleValue();
    if (geometry.MaxZ->Numeric.GetValue().IsFromSource()) top = defaults(geometry.MaxZ).AsDoubleValue();
    return {bottom, top};
}

std::pair<DoubleValue, DoubleValue> RoughStrategyAux::GetMinMaxZ(Machining& machining) {
    RoughChecker checker(machining);
    auto parameters = RoughStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Part* part = geometries.GetPart(true);

    const bool usesStock = checker(geometry.UseStock) && geometry.UseStock.GetValue();
    if (auto range = UsedStockZRange(machining, usesStock,
                                     checker(geometry.StockAllowedExpansion)
                                         ? std::optional(geometry.StockAllowedExpansion.GetValue())
                                         : std::nullopt))
        return *range;

    std::vector<CamGeometryWrap> targets = GetTargetElements(machining);
    if (targets.empty()) return {Metres(0.0), Metres(0.0)};
    const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
    DoubleValue bottom = Metres(box.coord[2]);
    DoubleValue top = Metres(box.coord[5]);
    if (geometry.SourceGeometry.GetValue() == static_cast<int>(RoughSourceGeometry::Part)) return {bottom, top};

    auto kinds = CF::GetCountTypes(targets);
    const auto has = [&kinds](int kind) { return kinds.count(static_cast<ElemTypes>(kind)) > 0; };
    if (ElementsGiveTheirTop(kinds, mcs)) return {bottom, top};

    if (has(6) || has(7)) {
        // Faces and loops stand for the bodies they lie on.
        const LCSystem& lcs = CF::GetLcs(mcs);
        bool any = false;
        double low = 0.0, high = 0.0;
        for (int kind : {6, 7}) {
            if (!has(kind)) continue;
            for (const CamGeometryWrap& element : kinds.at(static_cast<ElemTypes>(kind))) {
                const SelScnObj* owner = element.GetInfo().GetGeometryOwner();
                if (!owner) continue;
                const PK_BOX_s ownerBox = CF::GetNABox(owner, lcs);
                low = any ? std::min(low, ownerBox.coord[2]) : ownerBox.coord[2];
                high = any ? std::max(high, ownerBox.coord[5]) : ownerBox.coord[5];
                any = true;
            }
        }
        if (!any) return {bottom, top};
        const bool keepBottom = geometry.SourceGeometry.GetValue() == static_cast<int>(RoughSourceGeometry::UserDefined) &&
                                geometry.MinZ->Numeric.GetValue().IsFromSource();
        return {keepBottom ? bottom : Metres(low), Metres(high)};
    }

    // Flat faces, wires and edges reach out to the part.
    if (part) {
        const DoubleValue partBottom = CF::GetMinZ(*part, mcs);
        const DoubleValue partTop = CF::GetMaxZ(*part, mcs);
        if (bottom.IsValueGreater(partBottom)) bottom = partBottom;
        if (top.IsValueLess(partTop)) top = partTop;
    }
    return {bottom, top};
}

std::pair<DoubleValue, DoubleValue> StockZRange(Stock& stock, MCS* mcs, const std::optional<DoubleValue>& expansion) {
    DoubleValue bottom = CF::GetMinZ(stock, mcs);
    DoubleValue top = CF::GetMaxZ(stock, mcs);
    if (expansion) {
        bottom = bottom - *expansion;
        top = top + *expansion;
    }
    return {bottom, top};
}

std::optional<std::pair<DoubleValue, DoubleValue>> UsedStockZRange(Machining& machining, bool used,
                                                                   const std::optional<DoubleValue>& expansion) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Stock* stock = geometries.GetStock(true);
    if (!stock || !used) return std::nullopt;
    return StockZRange(*stock, geometries.GetMCS(true), expansion);
}

bool ElementsGiveTheirTop(std::map<ElemTypes, std::vector<CamGeometryWrap>>& kinds, MCS* mcs) {
    const auto has = [&kinds](int kind) { return kinds.count(static_cast<ElemTypes>(kind)) > 0; };
    if (has(0) || has(2) || has(3)) return true;
    if (!has(1)) return false;
    const auto& curves = kinds.at(static_cast<ElemTypes>(1));
    return std::any_of(curves.begin(), curves.end(), [mcs](const CamGeometryWrap& curve) { return !IsFlat(curve, mcs); });
}

std::vector<CamGeometryWrap> LessExcluded(std::vector<CamGeometryWrap> elements, const CString& excluded) {
    std::vector<CString> ids;
    for (CString& id : SplitString(excluded, CString(L";")))
        if (!id.IsEmpty()) ids.push_back(std::move(id));
    CF::ExcludeGeometryByID(elements, ids);
    return elements;
}

}  // namespace Kavri::Cam::MW::TriangleBased

namespace Kavri::Cam::MW::TriangleBased {

std::vector<PreferredToolInfo>::iterator RemoveToolLogic(std::vector<PreferredToolInfo>::iterator first,
                                                         std::vector<PreferredToolInfo>::iterator last,
                                                         const UniqueIdentifier& id) {
    return std::remove_if(first, last, [&id](const PreferredToolInfo& entry) { return entry.ToolLogic == id; });
}

}  // namespace Kavri::Cam::MW::TriangleBased
