#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/milling/MillingTargetElements.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/host/Text.h"


namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;

namespace {

// The model of a compound height of the machining's geometry group.
CompoundModelRefModel ModelOf(Machining& machining, Compound TwoAxisProfileGeometryParametersAccessor::*member) {
    return CompoundModelRefModel(DocumentOf(machining), false, [&machining, member] {
        auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
        return *((*parameters.Geometry.Get()).*member).Get();
    });
}

// The section level: its total offset in the MCS, or the value taken from
// the model when its number is marked so.
DoubleValue SectionLevel(Machining& machining, TwoAxisProfileGeometryParametersAccessor& geometry, MCS* mcs) {
    if (geometry.SectionLevel.Get()->Numeric.GetValue().IsFromSource())
        return TwoAxisProfileDefaultGetter(machining).GetDefaultValue(geometry.SectionLevel).AsDoubleValue();
    return ModelOf(machining, &TwoAxisProfileGeometryParametersAccessor::SectionLevel).GetTotalOffset(mcs);
}

// The top of the picked elements refined by what they are: bodies and
// curves rising in Z keep the box's top; faces and loops stand for the body
// they lie on; flat curves reach up to the part.
DoubleValue RefinedTop(Machining& machining, std::vector<CamGeometryWrap>& targets, MCS* mcs, DoubleValue top) {
    auto kinds = CF::GetCountTypes(targets);
    const auto has = [&kinds](int kind) { return kinds.count(static_cast<ElemTypes>(kind)) > 0; };
    if (TriangleBased::ElementsGiveTheirTop(kinds, mcs)) return top;
    if (has(6) || has(7)) {
        const LCSystem& lcs = CF::GetLcs(mcs);
        bool any = false;
        double highest = 0.0;
        for (int kind : {6, 7}) {
            if (!has(kind)) continue;
            for (const CamGeometryWrap& element : kinds.at(static_cast<ElemTypes>(kind))) {
                const SelScnObj* owner = element.GetInfo().GetGeometryOwner();
                if (!owner) continue;
                const double z = CF::GetNABox(owner, lcs).coord[5];
                if (!any || z > highest) highest = z;
                any = true;
            }
        }
        if (any) top.SetValueAs(highest, KVUnits::Meter.GetUnit());
        return top;
    }
    if (Part* part = DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true)) {
        const DoubleValue partTop = CF::GetMaxZ(*part, mcs);
        if (top.IsValueLess(partTop)) return partTop;
    }
    return top;
}
}  // namespace

std::vector<CamGeometryWrap> TwoAxisProfileStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    return Plunge::PlungeStrategyAux::GetGeometriesFromPart(part, mcs);
}

std::vector<CamGeometryWrap> TwoAxisProfileStrategyAux::GetPartElements(Machining& machining) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Part* part = geometries.GetPart(true);
    if (!part) return {};
    std::vector<CamGeometryWrap> elements = GetGeometriesFromPart(part, geometries.GetMCS(true));
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    CF::ExcludeGeometryByID(elements, SplitString(parameters.Geometry->ExcludedGeometries.GetValue(), CString(L";")));
    return elements;
}

std::vector<CamGeometryWrap> TwoAxisProfileStrategyAux::GetTargetElements(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    const int partSource = static_cast<int>(TwoAxisSourceGeometry::Part);
    return ChosenOrPartElements(machining, geometry, partSource, [&machining] { return GetPartElements(machining); });
}

DoubleValue TwoAxisProfileStrategyAux::GetLimitUsed(Machining& machining, bool top) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    Compound& group = top ? geometry.MaxZ : geometry.MinZ;
    if (group.Get()->Numeric.GetValue().IsFromSource())
        return TwoAxisProfileDefaultGetter(machining).GetDefaultValue(group.Get()->Numeric).AsDoubleValue();
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    return ModelOf(machining, top ? &TwoAxisProfileGeometryParametersAccessor::MaxZ
                                  : &TwoAxisProfileGeometryParametersAccessor::MinZ)
        .GetTotalOffset(mcs);
}

DoubleValue TwoAxisProfileStrategyAux::GetSectionLevelUsed(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    return SectionLevel(machining, *parameters.Geometry.Get(), DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
}

bool TwoAxisProfileStrategyAux::UsesStock(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    if (!DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true)) return false;
    return geometry.UseStock.GetValue() ||
           parameters.Strategy->StrategyType.GetValue() == static_cast<int>(TwoAxisStrategyType::Rough);
}

bool TwoAxisProfileStrategyAux::StockSwitchIsTheUsers(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    return DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true) &&
           parameters.Strategy->StrategyType.GetValue() == static_cast<int>(TwoAxisStrategyType::Profile);
}

std::pair<DoubleValue, DoubleValue> TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(Machining& machining) {
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    TwoAxisProfileChecker checker(machining);
    if (!checker(geometry.MaxZ) && !checker(geometry.MinZ)) {
        const DoubleValue section = GetSectionLevelUsed(machining);
        return {section, section};
    }
    return {GetLimitUsed(machining, false), GetLimitUsed(machining, true)};
}

std::pair<DoubleValue, DoubleValue> TwoAxisProfileStrategyAux::GetMinMaxZ(Machining& machining) {
    TwoAxisProfileChecker checker(machining);
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    const auto beyond =
        checker(geometry.GoingBeyondStock) ? std::optional(geometry.GoingBeyondStock.GetValue()) : std::nullopt;
    if (auto range = TriangleBased::UsedStockZRange(machining, UsesStock(machining), beyond)) return *range;
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);

    std::vector<CamGeometryWrap> targets = GetTargetElements(machining);
    if (targets.empty()) return {Metres(0.0), Metres(0.0)};
    DoubleValue top = Metres(CF::GetBoundBox(targets, mcs).coord[5]);
    const DoubleValue section = SectionLevel(machining, geometry, mcs);
    if (geometry.SourceGeometry.GetValue() == static_cast<int>(TwoAxisSourceGeometry::UserDefined))
        top = RefinedTop(machining, targets, mcs, top);
    return {section, top};
}

}  // namespace Kavri::Cam::MW::Wireframe
