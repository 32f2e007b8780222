#pragma once
// The values taken from the model of the auxiliary parameters all turning
// strategies share: movement level and safety-zone display, approach and
// retract positions, leads, and start and end points. One template over the
// strategy S, described by its TurningStrategyTraits<S>; the strategy's own
// getter (Traits::OwnGetter) gives the geometry values the rules start from.
// Nothing is cached: every query reads the machining as it is.

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/strategies/milling/MillingAuxModel.h"
#include "engine/parameters/turning/TurningEnums.h"
#include "engine/strategies/turning/TurningAuxModel.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"
#include "engine/task/StartEndPointPasses.h"

#include "kavri/host/CamObjects.h"

#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace Kavri::Cam::MW::Turning {

template <class Strategy>
class TurningAuxDefaultGetter : public DefaultValueGetter {
public:
    using Traits = TurningStrategyTraits<Strategy>;
    static constexpr TurningFamily kFamily = Traits::kFamily;

    explicit TurningAuxDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    TurningAuxDefaultGetter(const TurningAuxDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    // The X (a diameter) of an approach or retract by its entry or exit type:
    // the rapid or safety level, the clearance area, or the machined diameter.
    VariantValue GetApropachRetractX(int entryExitType);
    // The geometry objects the strategy machines.
    static std::vector<SelectableObject*> GetGeometryElements(Machining& machining);

private:
    using Root = typename Traits::Root;
    static constexpr int kAsEntry = 0, kStartEndPoint = 3, kClearancePlane = 4, kClearanceArea = 5;

    std::unique_ptr<DefaultValueGetter> MakeStrategyDefaultGetter() const {
        return std::make_unique<typename Traits::OwnGetter>(GetMachining());
    }
    DirectGeometryAccessor Geometries() const { return DirectGeometryAccessor(&GetMachining().GetGeometrySet()); }
    SelectableObject* Referenced(const ModelRefParameterAccessor& reference) const {
        return reference.GetObjectInfo(GetDocument()).object;
    }
    static bool IsFromSource(const BaseParameterAccessor& parameter) {
        const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
        return value && value->IsFromSource();
    }
    // The axis position the start and end Z inherit.
    VariantValue AxisPosition(Root& root);
    VariantValue MovementLevelX(Root& root);
    // The largest of the two answers of the own getter; throws
    // std::bad_variant_access when either is no length.
    static DoubleValue Larger(const VariantValue& a, const VariantValue& b) {
        const DoubleValue x = a.AsDoubleValue(), y = b.AsDoubleValue();
        return x.IsValueGreater(y) ? x : y;
    }
};

template <class S>
std::vector<SelectableObject*> TurningAuxDefaultGetter<S>::GetGeometryElements(Machining& machining) {
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    CKvw32Doc& document = DocumentOf(machining);
    if constexpr (kFamily == TurningFamily::Threading) {
        return {geometry.Element.GetObjectInfo(document).object};
    } else {
        const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
        const int source = geometry.SourceGeometry.GetValue();
        if (source == 0) {
            if (Part* part = geometries.GetPart(true)) return {part};
            return {};
        }
        if (source == 1) {
            if (Stock* stock = geometries.GetStock(true)) return {stock};
            return {};
        }
        if constexpr (IsContourFamily(kFamily)) {
            std::vector<SelectableObject*> objects;
            for (const GenericObjectInfo& info : ConverterFunctions::ConvertModelRefValues(geometry.Elements, document))
                objects.push_back(info.object);
            return objects;
        } else {
            return {geometry.Element.GetObjectInfo(document).object};
        }
    }
}

template <class S>
VariantValue TurningAuxDefaultGetter<S>::AxisPosition(Root& root) {
    auto own = MakeStrategyDefaultGetter();
    auto& geometry = *root.Geometry.Get();
    if constexpr (IsContourFamily(kFamily)) {
        try {
            return Larger((*own)(geometry.FirstAxialLimitation), (*own)(geometry.SecondAxialLimitation));
        } catch (const std::bad_variant_access&) {
            return {};
        }
    } else {
        return (*own)(geometry.Axis);
    }
}

template <class S>
VariantValue TurningAuxDefaultGetter<S>::GetApropachRetractX(int type) {
    auto root = S::GetParameters(GetMachining());
    auto& level = *Traits::Auxiliary(root)->MovementLevel.Get();
    DoubleValue base(0.0, KVUnits::Meter);
    try {
        auto own = MakeStrategyDefaultGetter();
        auto& geometry = *root.Geometry.Get();
        if constexpr (kFamily == TurningFamily::CutOff || kFamily == TurningFamily::Face)
            base = (*own)(geometry.OuterDiameter).AsDoubleValue();
        else if constexpr (IsContourFamily(kFamily))
            base = Larger((*own)(geometry.FirstRadialLimitation), (*own)(geometry.SecondRadialLimitation));
    } catch (const std::bad_variant_access&) {
        return {};
    }
    // An incremental gap is measured from the diameter: half of it is added.
    auto gap = [&](const IntParameterAccessor& type, const DoubleParameterAccessor& gap) {
        constexpr int kAbsolute = 0;
        if (type.GetValue() == kAbsolute) return gap.GetValue();
        return base + gap.GetValue() / 2.0;
    };
    switch (type) {
        case kStartEndPoint: return gap(level.RapidMovementType, level.RapidMovementGap);
        case kClearancePlane: return gap(level.SafetyMovementType, level.SafetyMovementGap);
        case kClearanceArea: return level.X.GetValue();
        default: return base;
    }
}

template <class S>
VariantValue TurningAuxDefaultGetter<S>::MovementLevelX(Root& root) {
    Machining& machining = GetMachining();
    auto& level = *Traits::Auxiliary(root)->MovementLevel.Get();
    auto& geometry = *root.Geometry.Get();
    const DirectGeometryAccessor geometries = Geometries();
    MCS* mcs = geometries.GetMCS(true);
    constexpr bool face = kFamily == TurningFamily::Face;
    constexpr double f = face ? 1.0 : 2.0;
    const auto millimetres = [](double metres) { return DoubleValue(metres * 1000.0, KVUnits::Millimeter); };

    // A contour machining on the face cutting side links along Z, as a face
    // does: the level taken from a zone or an element is then a Z.
    bool alongZ = face;
    if constexpr (IsContourFamily(kFamily))
        alongZ = geometry.CuttingSide.GetValue() == static_cast<int>(CuttingSideType::Face);
    const int along = alongZ ? 2 : 0;
    const double scale = alongZ ? 1.0 : 2.0;
    SafetyZone* zone = geometries.GetSafetyZone(true);
    if (level.SafetyZoneUse.GetValue() && zone) return millimetres(scale * GetSafetyZonePosition(*zone, mcs)[along]);
    if (SelectableObject* element = Referenced(level.Element)) {
        if (auto* picked = dynamic_cast<SafetyZone*>(element))
            return millimetres(scale * GetSafetyZonePosition(*picked, mcs)[along]);
        const PK_BOX_s box = ConverterFunctions::GetNABox(element, ConverterFunctions::GetLcs(mcs));
        return millimetres(scale * box.coord[along]);
    }
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    Fixture* fixture = geometries.GetFixture(true);
    const DoubleValue zero(0.0, KVUnits::Meter);

    if (!level.InheritedX.GetValue()) {
        if (zone) {
            if (alongZ) return ConverterFunctions::GetMinZ(*zone, mcs);
            return f * ConverterFunctions::GetMinX(*zone, mcs);
        }
        double m = 0.0;
        if constexpr (face) {
            m = ConverterFunctions::GetMaxZFromGeometry(part, nullptr, nullptr, nullptr, mcs).GetValueAs(KVUnits::Meter);
        } else if constexpr (IsContourFamily(kFamily)) {
            m = ConverterFunctions::GetMaxXFromGeometry(part, nullptr, geometry.UseFixture.GetValue() ? fixture : nullptr,
                                                        nullptr, mcs, zero, geometry.SafeGap.GetValue())
                    .GetValueAs(KVUnits::Meter);
        } else {
            m = ConverterFunctions::GetMaxXFromGeometry(part, nullptr, nullptr, nullptr, mcs, zero, zero)
                    .GetValueAs(KVUnits::Meter);
        }
        if (m == 0.0) return DoubleValue(face ? 100.0 : 200.0, KVUnits::Millimeter);
        return CeilMillimetres(f * m);
    }

    // Inherited: the candidates of the elements, the stock, the fixture and the base.
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    bool left = false;
    if constexpr (face) left = geometry.MaterialSide.GetValue() == 2;
    // Keeps the larger (the smaller for a face machined from the left).
    const auto better = [left](double candidate, double current) { return left ? candidate < current : candidate > current; };
    std::optional<double> elements;
    for (SelectableObject* object : GetGeometryElements(machining)) {
        const PK_BOX_s box = ConverterFunctions::GetNABox(object, lcs);
        double candidate = 0.0;
        if constexpr (face) candidate = left ? box.coord[5] : box.coord[2];
        else candidate = 2.0 * box.coord[3];
        if (!elements || better(candidate, *elements)) elements = candidate;
    }
    std::optional<double> fromStock;
    bool useStock = true;
    if constexpr (kFamily == TurningFamily::CutOff || kFamily == TurningFamily::Face || kFamily == TurningFamily::Groove ||
                  kFamily == TurningFamily::Profile)
        useStock = geometry.UseStock.GetValue();
    if (stock && useStock) {
        if constexpr (kFamily == TurningFamily::Threading) {
            fromStock = 2.0 * ConverterFunctions::GetMaxX(*stock, mcs).GetValueAs(KVUnits::Meter);
        } else {
            const double offset = geometry.LimitsOffset.GetValue().GetValueAs(KVUnits::Meter);
            if constexpr (face)
                fromStock = left ? ConverterFunctions::GetMinZ(*stock, mcs).GetValueAs(KVUnits::Meter) - offset
                                 : ConverterFunctions::GetMaxZ(*stock, mcs).GetValueAs(KVUnits::Meter) + offset;
            else
                fromStock = 2.0 * (ConverterFunctions::GetMaxX(*stock, mcs).GetValueAs(KVUnits::Meter) + offset);
        }
    }
    std::optional<double> fromFixture;
    if constexpr (IsContourFamily(kFamily)) {
        if (geometry.UseFixture.GetValue() && fixture)
            fromFixture = 2.0 * (ConverterFunctions::GetMaxX(*fixture, mcs).GetValueAs(KVUnits::Meter) +
                                 geometry.SafeGap.GetValue().GetValueAs(KVUnits::Meter));
    }
    double base = 0.0;
    if constexpr (kFamily == TurningFamily::CutOff) {
        base = geometry.OuterDiameter.Get()->TotalOffset.GetValue().GetValueAs(KVUnits::Meter);
    } else if constexpr (face) {
        base = geometry.Axis.Get()->TotalOffset.GetValue().GetValueAs(KVUnits::Meter);
    } else if constexpr (kFamily == TurningFamily::Threading) {
        base = geometry.Diameter.GetValue().GetValueAs(KVUnits::Meter);
    } else {
        base = std::max(geometry.FirstRadialLimitation.Get()->TotalOffset.GetValue().GetValueAs(KVUnits::Meter),
                        geometry.SecondRadialLimitation.Get()->TotalOffset.GetValue().GetValueAs(KVUnits::Meter));
    }
    double result = base;
    if (elements) {
        if constexpr (IsContourFamily(kFamily)) {
            result = *elements;
            if (fromStock && *fromStock > result) result = *fromStock;
            if (fromFixture && *fromFixture > result) result = *fromFixture;
        } else {
            result = better(base, *elements) ? base : *elements;
            if (fromStock && better(*fromStock, result)) result = *fromStock;
        }
    }
    return CeilMillimetres(result);
}

template <class S>
VariantValue TurningAuxDefaultGetter<S>::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = S::GetParameters(machining);
    auto* auxiliary = Traits::Auxiliary(root);
    auto& level = *auxiliary->MovementLevel.Get();
    auto& entryExit = *auxiliary->EntryAndExit.Get();
    auto& approach = *entryExit.ApproachRetract.Get();
    auto& leads = *auxiliary->LeadInOut.Get();
    auto& points = *entryExit.StartEndPoint.Get();
    const DirectGeometryAccessor geometries = Geometries();
    MCS* mcs = geometries.GetMCS(true);
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };

    // Movement level and the display of its safety zone.
    if (is(level.X)) return MovementLevelX(root);
    const auto zoneOfLevel = [&]() -> SafetyZone* {
        if (level.SafetyZoneUse.GetValue()) return geometries.GetSafetyZone(true);
        return dynamic_cast<SafetyZone*>(Referenced(level.Element));
    };
    const auto descriptorDefault = [&parameter]() -> const BaseValue* {
        return parameter.GetParameterDescriptor() ? parameter.GetParameterDescriptor()->GetDefaultValue() : nullptr;
    };
    if (is(level.SafetyZoneMode)) {
        const SafetyZone* zone = zoneOfLevel();
        constexpr int kPlaneZone = 2;
        return IntValue(zone && zone->GetType() != kPlaneZone ? 1 : 0);
    }
    if (is(level.SafetyZoneSize)) {
        if (const SafetyZone* zone = zoneOfLevel()) return Milling::ZoneMarkerSize(*zone);
        return *descriptorDefault()->AsDouble();
    }
    if (is(level.SafetyZoneColor)) {
        if (const SafetyZone* zone = zoneOfLevel()) return Milling::ZoneColor(*zone);
        return *descriptorDefault()->AsInt();
    }
    if (is(level.SafetyZoneSymbol)) return Milling::ZoneSymbol(zoneOfLevel());
    if (is(level.SafetyZoneTransparent)) {
        if (const SafetyZone* zone = zoneOfLevel()) return Milling::ZoneTransparency(*zone);
        return *descriptorDefault()->AsDouble();
    }
    if (is(level.SafetyZoneLength) || is(level.SafetyZoneWidth)) {
        const int axis = is(level.SafetyZoneLength) ? 0 : 1;
        if (const SafetyZone* zone = zoneOfLevel())
            return axis == 0 ? Milling::ZonePlaneLength(*zone) : Milling::ZonePlaneWidth(*zone);
        return Milling::ZoneExtentFromModel(geometries.GetPart(true), geometries.GetFixture(true), lcs, axis);
    }

    // Approach and retract positions; an exit as the entry answers the start's.
    const bool exitAsEntry = approach.LastExit.GetValue() == kAsEntry;
    if (is(approach.StartPosX) || (exitAsEntry && is(approach.EndPosX))) {
        if (SelectableObject* object = Referenced(approach.StartPosElement)) return GetElementCoordinate(object, 0, lcs);
        if (approach.InheritedStartPosX.GetValue()) return GetApropachRetractX(approach.FirstEntry.GetValue());
        return approach.StartPosX.GetValue();
    }
    if (is(approach.StartPosZ) || (exitAsEntry && is(approach.EndPosZ))) {
        if (SelectableObject* object = Referenced(approach.StartPosElement)) return GetElementCoordinate(object, 2, lcs);
        if (approach.InheritedStartPosZ.GetValue()) return AxisPosition(root);
        return approach.StartPosZ.GetValue();
    }
    if (is(approach.EndPosX)) {
        if (SelectableObject* object = Referenced(approach.EndPosElement)) return GetElementCoordinate(object, 0, lcs);
        if (approach.InheritedEndPosX.GetValue()) return GetApropachRetractX(approach.LastExit.GetValue());
        return approach.EndPosX.GetValue();
    }
    if (is(approach.EndPosZ)) {
        if (SelectableObject* object = Referenced(approach.EndPosElement)) return GetElementCoordinate(object, 2, lcs);
        if (approach.InheritedEndPosZ.GetValue()) return AxisPosition(root);
        return approach.EndPosZ.GetValue();
    }

    // Leads.
    if (is(leads.DefaultLeadOutLength))
        return leads.AsDefaultLeadIn.GetValue() ? leads.DefaultLeadInLength.GetValue() : leads.DefaultLeadOutLength.GetValue();
    if (is(leads.DefaultLeadOutAngle))
        return leads.AsDefaultLeadIn.GetValue() ? leads.DefaultLeadInAngle.GetValue() : leads.DefaultLeadOutAngle.GetValue();
    const struct {
        const IntParameterAccessor& inherited;
        const DoubleParameterAccessor& length;
        const DoubleParameterAccessor& angle;
    } ownLeads[] = {{leads.FirstEntryLeadInInherited, leads.FirstEntryLeadInLength, leads.FirstEntryLeadInAngle},
                    {leads.LastExitLeadOutInherited, leads.LastExitLeadOutLength, leads.LastExitLeadOutAngle},
                    {leads.LeadInInherited, leads.LeadInLength, leads.LeadInAngle},
                    {leads.LeadOutInherited, leads.LeadOutLength, leads.LeadOutAngle}};
    for (const auto& lead : ownLeads) {
        const bool length = is(lead.length);
        if (!length && !is(lead.angle)) continue;
        switch (lead.inherited.GetValue()) {
            case 0: return length ? leads.DefaultLeadInLength.GetValue() : leads.DefaultLeadInAngle.GetValue();
            case 1: return length ? leads.DefaultLeadOutLength.GetValue() : leads.DefaultLeadOutAngle.GetValue();
            default: return length ? lead.length.GetValue() : lead.angle.GetValue();
        }
    }

    // Start and end points, in the machine system, X doubled.
    const auto local = [&](const KVM::SSE::Vector3d& p, int axis) {
        const KVM::SSE::Vector3d l = HoleMaking::ToLocalPoint(p, mcs);
        return DoubleValue((axis == 0 ? 2.0 : 1.0) * l[axis], KVUnits::Meter);
    };
    const auto pointOf = [](SelectableObject* object) -> std::optional<KVM::SSE::Vector3d> {
        auto* scene = object ? object->AsSelScnObj() : nullptr;
        return scene ? Convert::GetObjectPoint(scene) : std::nullopt;
    };
    const auto modelExtent = [&](int axis) -> DoubleValue {
        Part* part = geometries.GetPart(true);
        Stock* stock = geometries.GetStock(true);
        Fixture* fixture = geometries.GetFixture(true);
        if (axis == 1 || (!part && !stock && !fixture)) return DoubleValue(0.0, KVUnits::Meter);
        if (axis == 0) return 2.0 * ConverterFunctions::GetMaxXFromGeometry(part, stock, fixture, nullptr, mcs);
        return ConverterFunctions::GetMaxZFromGeometry(part, stock, fixture, nullptr, mcs);
    };
    const DoubleParameterAccessor* starts[] = {&points.StartX, &points.StartY, &points.StartZ};
    const DoubleParameterAccessor* ends[] = {&points.EndX, &points.EndY, &points.EndZ};
    MovementZone* movementZone = geometries.GetMovementZone(true);
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*starts[axis])) continue;
        if (!points.StartUse.GetValue()) return {};
        if (points.StartMovementZoneUse.GetValue() && movementZone) {
            const auto p = pointOf(movementZone->GetBeginPoint());
            return p ? VariantValue(local(*p, axis)) : VariantValue();
        }
        if (const auto p = pointOf(Referenced(points.StartElement))) return local(*p, axis);
        if (IsFromSource(points.StartElement)) return modelExtent(axis);
        return starts[axis]->GetValue();
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*ends[axis])) continue;
        if (!points.EndUse.GetValue()) return {};
        const bool asStart = points.AsStart.GetValue();
        const bool zoneUse = asStart ? points.StartMovementZoneUse.GetValue() : points.EndMovementZoneUse.GetValue();
        if (zoneUse && movementZone) {
            const auto p = pointOf(asStart ? movementZone->GetBeginPoint() : movementZone->GetEndPoint());
            return p ? VariantValue(local(*p, axis)) : VariantValue();
        }
        if (const auto p = pointOf(Referenced(asStart ? points.StartElement : points.EndElement))) return local(*p, axis);
        if (asStart) return starts[axis]->GetValue();
        if (IsFromSource(points.EndElement)) return modelExtent(axis);
        return ends[axis]->GetValue();
    }
    return {};
}

}  // namespace Kavri::Cam::MW::Turning
