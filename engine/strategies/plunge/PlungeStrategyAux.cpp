#include "engine/strategies/plunge/PlungeStrategyAux.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Text.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Plunge {

namespace {

using KVM::SSE::Vector3d;

// The single-precision epsilon: the axis test is as coarse as the host's.
constexpr double kFloatEpsilon = 1.1920928955078125e-7;

bool IsBodyKind(ElemTypes kind) { return kind >= ElemTypes::Body && kind <= ElemTypes::Picture117; }

// Whether the normal lies along the axis, either way.
bool FacesAlongAxis(const Vector3d& normal, const Vector3d& axis) {
    const double n = normal.Length();
    if (n < 1e-8) return false;
    const double a = axis.Length();
    if (n < kFloatEpsilon || a < kFloatEpsilon) return true;
    const Vector3d cross = normal.Cross(axis);
    const double limit = kFloatEpsilon * n * a;
    return std::abs(cross.x) < limit && std::abs(cross.y) < limit && std::abs(cross.z) < limit;
}

namespace CF = ConverterFunctions;

// The total offset of one of the geometry group's height references in the MCS.
DoubleValue TotalOffsetOf(Machining& machining, Compound PlungeGeometryParametersAccessor::*member, MCS* mcs) {
    CompoundModelRefModel model(DocumentOf(machining), false, [&machining, member] {
        auto root = PlungeStrategy::GetParameters(machining);
        return *((*root.Geometry.Get()).*member).Get();
    });
    return model.GetTotalOffset(mcs);
}

bool Stands(const CamGeometryWrap& element, MCS* mcs) {
    const PK_BOX_s box = CF::GetBoundBox(std::vector<CamGeometryWrap>{element}, mcs);
    return std::abs(box.coord[2] - box.coord[5]) >= 1e-8;
}

}  // namespace

std::unique_ptr<Tool> PlungeStrategyAux::ConvertDrillToMillingTool(Tool* tool) {
    if (!tool || !dynamic_cast<Tools2::DrillAxialToolLogic*>(tool->GetLogic())) return nullptr;
    auto mill = std::make_unique<Tool>();
    mill->SetLogic(Tools2::GetDefaultToolLogicFactory().Create(Tools2::CylinderMillLogic::UID));
    const auto to = Tools2::CylinderMillLogic::GetParameters(*mill);
    const auto from = Tools2::DrillAxialToolLogic::GetParameters(*tool);
    to.Diameter.SetValue(from.Diameter.GetValue());
    to.CuttingLength.SetValue(from.CuttingLength.GetValue());
    to.WorkingLength.SetValue(from.WorkingLength.GetValue());
    to.Neck.SetValue(from.Neck.GetValue());
    to.NeckDiameter.SetValue(from.NeckDiameter.GetValue());
    to.InternalCoolant.SetValue(from.InternalCoolant.GetValue() != 0 ? 1 : 0);
    to.NeckOffset.SetValue(from.NeckOffset.GetValue());
    to.NeckLength.SetValue(from.NeckLength.GetValue());
    to.Teeth.SetValue(from.Teeth.GetValue());
    return mill;
}

std::vector<CamGeometryWrap> PlungeStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    if (!part) return {};
    const Vector3d axis = ConverterFunctions::GetLcs(mcs).GetZAxis();
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(*part);
    std::erase_if(geometries, [&axis](const CamGeometryWrap& geometry) {
        if (IsBodyKind(geometry.GetType())) return false;
        const std::optional<Vector3d> normal = geometry.GetNormal();
        return normal && !FacesAlongAxis(*normal, axis);
    });
    return geometries;
}

std::vector<CamGeometryWrap> PlungeStrategyAux::GetTargetElements(Machining& machining) {
    auto parameters = PlungeStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    if (geometry.SourceGeometry.GetValue() != static_cast<int>(PlungeSourceGeometry::Part))
        return CamGeometryWrap::Create(CF::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)));
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    std::vector<CamGeometryWrap> elements = GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
    CF::ExcludeGeometryByID(elements, SplitString(geometry.ExcludedGeometries.GetValue(), CString(L";")));
    return elements;
}

std::pair<DoubleValue, DoubleValue> PlungeStrategyAux::GetMinMaxZ(Machining& machining) {
    auto parameters = PlungeStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    PlungeChecker checker(machining);
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Part* part = geometries.GetPart(true);
    Stock* stock = geometry.UseStock.GetValue() ? geometries.GetStock(true) : nullptr;

    if (stock && checker(geometry.UseStock)) {
        DoubleValue low = CF::GetMinZ(*stock, mcs);
        DoubleValue high = CF::GetMaxZ(*stock, mcs);
        if (checker(geometry.StockAllowedExpansion)) {
            low = low - geometry.StockAllowedExpansion.GetValue();
            high = high + geometry.StockAllowedExpansion.GetValue();
        }
        return {low, high};
    }
    std::vector<CamGeometryWrap> targets = GetTargetElements(machining);
    if (targets.empty()) return {Metres(0.0), Metres(0.0)};
    const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
    DoubleValue low = Metres(box.coord[2]);
    DoubleValue high = Metres(box.coord[5]);
    if (geometry.SourceGeometry.GetValue() != static_cast<int>(PlungeSourceGeometry::UserDefined)) return {low, high};

    auto kinds = CF::GetCountTypes(targets);
    const auto has = [&kinds](int kind) { return kinds.count(static_cast<ElemTypes>(kind)) > 0; };
    bool standing = false;
    if (has(1))
        for (const CamGeometryWrap& element : kinds.at(static_cast<ElemTypes>(1)))
            if (Stands(element, mcs)) {
                standing = true;
                break;
            }
    if (has(0) || has(3) || has(2) || standing) return {low, high};

    // Flat contours: from the section level up.
    low = TotalOffsetOf(machining, &PlungeGeometryParametersAccessor::SectionLevel, mcs);
    if (geometry.SectionLevel->Numeric.GetValue().IsFromSource())
        low = PlungeDefaultGetter(machining).GetDefaultValue(geometry.SectionLevel).AsDoubleValue();
    if (!has(6) && !has(7)) {
        if (part && high.IsValueLess(CF::GetMaxZ(*part, mcs))) high = CF::GetMaxZ(*part, mcs);
    } else {
        // Faces and loops stand for the bodies they lie on.
        const LCSystem& lcs = CF::GetLcs(mcs);
        bool any = false;
        double top = 0.0;
        for (int kind : {6, 7}) {
            if (!has(kind)) continue;
            for (const CamGeometryWrap& element : kinds.at(static_cast<ElemTypes>(kind)))
                if (const SelScnObj* owner = element.GetInfo().GetGeometryOwner()) {
                    const double ownerTop = CF::GetNABox(owner, lcs).coord[5];
                    top = any ? std::max(top, ownerTop) : ownerTop;
                    any = true;
                }
        }
        if (any) high = Metres(top);
    }
    return {low, high};
}

std::pair<DoubleValue, DoubleValue> PlungeStrategyAux::GetMinMaxZFromParameters(Machining& machining) {
    auto parameters = PlungeStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    PlungeChecker checker(machining);
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    const DoubleValue section = TotalOffsetOf(machining, &PlungeGeometryParametersAccessor::SectionLevel, mcs);
    DoubleValue high = TotalOffsetOf(machining, &PlungeGeometryParametersAccessor::MaxZ, mcs);
    DoubleValue low = TotalOffsetOf(machining, &PlungeGeometryParametersAccessor::MinZ, mcs);
    if (!checker(geometry.MaxZ) && !checker(geometry.MinZ)) return {section, section};
    PlungeDefaultGetter defaults(machining);
    if (geometry.MaxZ->Numeric.GetValue().IsFromSource())
        high = defaults.GetDefaultValue(geometry.MaxZ).AsDoubleValue();
    if (geometry.MinZ->Numeric.GetValue().IsFromSource()) low = defaults.GetDefaultValue(geometry.MinZ).AsDoubleValue();
    return {low, high};
}

}  // namespace Kavri::Cam::MW::Plunge
