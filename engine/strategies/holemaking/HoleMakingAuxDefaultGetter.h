#pragma once
// The values a hole strategy's auxiliary parameters take from the model: the
// safe gap over the fixture, the cut tolerance, the movement level's height
// and its safety zone's display, the approach and retract positions and the
// start and end points. One template for every hole strategy S, described by
// its HoleStrategyTraits<S>; an empty answer for any other parameter.

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/strategies/milling/MillingAuxModel.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

template <class Strategy>
class HoleMakingAuxDefaultGetter : public DefaultValueGetter {
public:
    using Traits = HoleStrategyTraits<Strategy>;

    explicit HoleMakingAuxDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleMakingAuxDefaultGetter(const HoleMakingAuxDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;

private:
    static DoubleValue Mm(const DoubleValue& value) {
        return DoubleValue(value.GetValueAs(KVUnits::Millimeter.GetUnit()), KVUnits::Millimeter.GetUnit());
    }
    static DoubleValue CeilMm(const DoubleValue& value) {
        return CeilMillimetres(value.GetValueAs(KVUnits::Meter.GetUnit()));
    }
    static bool IsFromSource(const BaseParameterAccessor& parameter) {
        const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
        return value && value->IsFromSource();
    }
    static VariantValue DescriptorDefault(const BaseParameterAccessor& parameter) {
        const BaseValue* value =
            parameter.GetParameterDescriptor() ? parameter.GetParameterDescriptor()->GetDefaultValue() : nullptr;
        if (value && value->AsDouble()) return *value->AsDouble();
        if (value && value->AsInt()) return *value->AsInt();
        return {};
    }
    SelectableObject* Referenced(const ModelRefParameterAccessor& reference) const {
        return reference.GetObjectInfo(GetDocument()).object;
    }
    static DoubleValue Metres(double value) { return DoubleValue(value, KVUnits::Meter.GetUnit()); }
};

template <class Strategy>
VariantValue HoleMakingAuxDefaultGetter<Strategy>::GetDefaultValue(BaseParameterAccessor parameter) {
    namespace CF = ConverterFunctions;
    Machining& machining = GetMachining();
    auto root = GetStrategyParameters<Strategy>(*this);
    DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const auto is = [&parameter](const BaseParameterAccessor& member) { return Compare(parameter, member); };

    auto& geometry = *root.Geometry.Get();
    auto& holes = Traits::Holes(geometry);
    MCS* mcs = geometries.GetMCS(true);
    SafetyZone* zone = geometries.GetSafetyZone(true);
    const LCSystem& system = CF::GetLcs(mcs);
    CKvw32Doc& document = GetDocument();

    if constexpr (Traits::kHasSafeGap) {
        if (is(geometry.SafeGap)) {
            DoubleValue gap = DescriptorDefault(geometry.SafeGap);
            if (Fixture* fixture = geometries.GetFixture(true)) gap = CF::GetFixtureSafeGap(fixture);
            gap.ConvertToUnit(geometry.SafeGap.GetValue().GetUnit());
            return gap;
        }
    }

    auto& strategy = *root.Strategy.Get();
    if (is(strategy.CutTolerance)) {
        const double d = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter.GetUnit()) / 20.0;
        const DoubleValue current = strategy.CutTolerance.GetValue();
        if (d > 1e-8 && current.GetValueAs(KVUnits::Millimeter.GetUnit()) - d > 1e-8)
            return DoubleValue(d, KVUnits::Millimeter.GetUnit());
        return current;
    }

    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    Part* part = geometries.GetPart(true);

    if (is(level.Z)) {
        if (level.SafetyZoneUse.GetValue() && zone) return Mm(CF::GetMinZ(*zone, mcs));
        if (SelectableObject* element = Referenced(level.Element)) {
            if (const auto* elementZone = dynamic_cast<const SafetyZone*>(element)) return Mm(CF::GetMinZ(*elementZone, mcs));
            return DoubleValue(CF::GetNABox(element, system).coord[2] * 1000.0, KVUnits::Millimeter.GetUnit());
        }
        Fixture* fixture = nullptr;
        DoubleValue gap = Metres(0.0);
        if constexpr (Traits::kHasSafeGap) {
            if (geometry.UseFixture.GetValue()) fixture = geometries.GetFixture(true);
            gap = geometry.SafeGap.GetValue();
        }
        if (!level.InheritedZ.GetValue()) {
            const DoubleValue v =
                zone ? CF::GetMinZ(*zone, mcs) : CF::GetMaxZFromGeometry(part, nullptr, fixture, nullptr, mcs, Metres(0.0), gap);
            return CeilMm(v);
        }
        const std::optional<DoubleValue> top = GetHolesExtent(mcs, holes, document);
        const std::optional<DoubleValue> lead = GetLeadInOutMaxHeight(auxiliary.LeadInOut);
        std::optional<DoubleValue> base;
        if (fixture) base = CF::GetMaxZFromGeometry(part, nullptr, fixture, nullptr, mcs, Metres(0.0), gap);
        else if (part) base = CF::GetMaxZ(*part, mcs);
        if (base) {
            if (lead && top && base->IsValueLessEqual(*top + *lead)) return *top + *lead;
            return CeilMm(*base);
        }
        if (top) return CeilMm(lead ? *top + *lead : *top);
        if (lead) return Mm(*lead);
        return DoubleValue(0.0, KVUnits::Millimeter.GetUnit());
    }

    // The safety zone whose display the level shows.
    const auto displayZone = [&]() -> SafetyZone* {
        if (level.SafetyZoneUse.GetValue()) return zone;
        return dynamic_cast<SafetyZone*>(Referenced(level.Element));
    };
    if (is(level.SafetyZoneMode)) {
        constexpr int kPlaneZoneType = 2;
        SafetyZone* shown = displayZone();
        return IntValue(shown && shown->GetType() != kPlaneZoneType ? 1 : 0);
    }
    if (is(level.SafetyZoneSize)) {
        if (SafetyZone* shown = displayZone()) return Milling::ZoneMarkerSize(*shown);
        return DescriptorDefault(level.SafetyZoneSize);
    }
    if (is(level.SafetyZoneColor)) {
        if (SafetyZone* shown = displayZone()) return Milling::ZoneColor(*shown);
        return DescriptorDefault(level.SafetyZoneColor);
    }
    if (is(level.SafetyZoneSymbol)) return Milling::ZoneSymbol(displayZone());
    if (is(level.SafetyZoneTransparent)) {
        if (SafetyZone* shown = displayZone()) return Milling::ZoneTransparency(*shown);
        return DescriptorDefault(level.SafetyZoneTransparent);
    }
    if (is(level.SafetyZoneLength) || is(level.SafetyZoneWidth)) {
        const bool length = is(level.SafetyZoneLength);
        if (SafetyZone* shown = displayZone()) return length ? Milling::ZonePlaneLength(*shown) : Milling::ZonePlaneWidth(*shown);
        return Milling::ZoneExtentFromModel(part, geometries.GetFixture(true), system, length ? 0 : 1);
    }

    auto& entryExit = *auxiliary.EntryAndExit.Get();
    auto& approach = *entryExit.ApproachRetract.Get();
    constexpr int kAsEntry = 0;
    const DoubleParameterAccessor* startPos[] = {&approach.StartPosX, &approach.StartPosY, &approach.StartPosZ};
    const DoubleParameterAccessor* endPos[] = {&approach.EndPosX, &approach.EndPosY, &approach.EndPosZ};
    const BoolParameterAccessor* inheritedStart[] = {&approach.InheritedStartPosX, &approach.InheritedStartPosY,
                                                     &approach.InheritedStartPosZ};
    const BoolParameterAccessor* inheritedEnd[] = {&approach.InheritedEndPosX, &approach.InheritedEndPosY,
                                                   &approach.InheritedEndPosZ};
    // The position from a hole: its X or Y, or the level's height above it for the kind.
    const auto fromHole = [&](int axis, int index, int kind) -> VariantValue {
        if (axis < 2) {
            const auto point = GetHolePoint(holes, index, document, system);
            return point ? VariantValue(Metres((*point)[axis])) : VariantValue();
        }
        const auto z = GetMovementLevelZ(kind, holes, index, level, document, mcs, zone);
        return z ? VariantValue(*z) : VariantValue();
    };
    const bool retractAsEntry = approach.LastExit.GetValue() == kAsEntry;
    for (int axis = 0; axis < 3; ++axis) {
        const bool asEntry = retractAsEntry && is(*endPos[axis]);
        if (!asEntry && !is(*startPos[axis])) continue;
        if (approach.StartPosUse.GetValue()) {
            if (SelectableObject* element = Referenced(approach.StartPosElement))
                return GetElementCoordinate(element, axis, system, startPos[axis]->GetValue());
            if (!inheritedStart[axis]->GetValue()) return startPos[axis]->GetValue();
        }
        return fromHole(axis, asEntry ? -1 : 0, approach.FirstEntry.GetValue());
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*endPos[axis])) continue;
        if (approach.EndPosUse.GetValue()) {
            if (SelectableObject* element = Referenced(approach.EndPosElement))
                return GetElementCoordinate(element, axis, system, endPos[axis]->GetValue());
            if (!inheritedEnd[axis]->GetValue()) return endPos[axis]->GetValue();
        }
        return fromHole(axis, -1, approach.LastExit.GetValue());
    }

    auto& points = *entryExit.StartEndPoint.Get();
    const auto geometryTop = [&]() {
        Stock* stock = geometries.GetStock(true);
        Fixture* fixture = geometries.GetFixture(true);
        if (!part && !stock && !fixture) return Metres(0.0);
        return CF::GetMaxZFromGeometry(part, stock, fixture, nullptr, mcs);
    };
    const auto local = [mcs](const KVM::SSE::Vector3d& p, int axis) { return Metres(ToLocalPoint(p, mcs)[axis]); };
    const DoubleParameterAccessor* starts[] = {&points.StartX, &points.StartY, &points.StartZ};
    const DoubleParameterAccessor* ends[] = {&points.EndX, &points.EndY, &points.EndZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*starts[axis]) || !points.StartUse.GetValue()) continue;
        MovementZone* movement = geometries.GetMovementZone(true);
        if (points.StartMovementZoneUse.GetValue() && movement) {
            if (auto p = Milling::GetSelectedObjectPoint(movement->GetBeginPoint())) return local(*p, axis);
            continue;
        }
        if (auto p = Milling::GetSelectedObjectPoint(Referenced(points.StartElement))) return local(*p, axis);
        if (IsFromSource(points.StartElement)) return axis == 2 ? geometryTop() : Metres(0.0);
        return starts[axis]->GetValue();
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*ends[axis]) || !points.EndUse.GetValue()) continue;
        const bool asStart = points.AsStart.GetValue();
        const ModelRefParameterAccessor& element = asStart ? points.StartElement : points.EndElement;
        const bool zoneUse = asStart ? points.StartMovementZoneUse.GetValue() : points.EndMovementZoneUse.GetValue();
        MovementZone* movement = geometries.GetMovementZone(true);
        if (zoneUse && movement) {
            if (auto p = Milling::GetSelectedObjectPoint(asStart ? movement->GetBeginPoint() : movement->GetEndPoint()))
                return local(*p, axis);
            continue;
        }
        if (auto p = Milling::GetSelectedObjectPoint(Referenced(element))) return local(*p, axis);
        if (asStart) return starts[axis]->GetValue();
        if (IsFromSource(points.EndElement)) return axis == 2 ? geometryTop() : Metres(0.0);
        return ends[axis]->GetValue();
    }
    return {};
}

}  // namespace Kavri::Cam::MW::HoleMaking
