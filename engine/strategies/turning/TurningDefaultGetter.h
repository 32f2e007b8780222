#pragma once
// The values taken from the model of the strategy parameters of the contour
// turning strategies (groove, profile, rough): the part allowance, the axial
// and radial limitations, the processing diameter, the link and transfer
// feeds, the spindle direction and the rough total depth; every other
// parameter goes to the turning auxiliary getter. Also the axial and radial
// ranges the limitations span, and the processing area between stock and
// part that the total depth measures. One template over the strategy S,
// described by its TurningStrategyTraits<S>.

#include "engine/convert/turning/TurningBodies.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/TurningAreaProcessing.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"

#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/RangeWithUnit.h"
#include "kavri/host/Text.h"
#include "kavri/kvpk/Transf.h"

namespace Kavri::Cam::MW::Turning {

// The spindle direction a turning tool cuts with (0 clockwise, 1
// counter-clockwise) from its side and direction, the effective cutting side
// (0 outside, 1 inside, 2 face) and the tilt in degrees; 1 for any tilt but
// 0, 90 and -90 degrees.
int SpindleDirectionOf(int side, int direction, int cuttingSide, double tiltDegrees);
// The effective cutting side of a tool for the geometry's CuttingSide (0
// Auto, 1 Outside, 2 Inside, 3 Face); Auto is detected from the tool's tip
// when `detect`, else outside.
int EffectiveCuttingSide(Tool& tool, int cuttingSide, const DoubleValue& tilt, bool detect);

template <class Strategy>
class TurningDefaultGetter : public DefaultValueGetter {
public:
    using Traits = TurningStrategyTraits<Strategy>;
    static constexpr TurningFamily kFamily = Traits::kFamily;
    static_assert(IsContourFamily(kFamily), "the strategy default getter serves groove, profile and rough");

    explicit TurningDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    TurningDefaultGetter(const TurningDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    // The limitations' total offsets: axial positions along the MCS Z axis
    // (minimum the second, maximum the first), radial ones as radii; metres.
    kvaux::RangeWithUnit GetAxialRange() const;
    kvaux::RangeWithUnit GetRadialRange() const;

    // The region between stock and part within the ranges (Processing area
    // search); its extent across (along X) and along (Z) the axis, in the
    // unit of the total depth.
    bool findAreaProcessing(const LCSystem& lcs, AutoBodyArray& region) const;
    DoubleValue getAxialAreaProcessing(const LCSystem& lcs) const;
    DoubleValue getRadialAreaProcessing(const LCSystem& lcs) const;

private:
    using Root = typename Traits::Root;
    using Limitation = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

    DirectGeometryAccessor Geometries() const { return DirectGeometryAccessor(&GetMachining().GetGeometrySet()); }
    static bool UsesStock(Root& root) {
        if constexpr (kFamily == TurningFamily::Profile) return root.Geometry->UseStock.GetValue();
        else return true;
    }
    // The limitation's default from the stock or (profile) the part geometry,
    // in the unit of its Numeric.
    template <class StockQuery, class BodyQuery>
    DoubleValue LimitationDefault(Root& root, Limitation& limitation, StockQuery stockQuery, BodyQuery bodyQuery) const;
    const kvtypes::Unit* TotalDepthUnit() const;
    // The limitation's total offset in metres, values taken from the model
    // read as the model gives them (a range of stored zeros is no range).
    double EffectiveTotalOffset(const CompoundModelRefModel& model, CompoundModelRefParametersAccessor& limitation,
                                MCS* mcs) const;
};

// ---- Ranges ------------------------------------------------------------------

template <class S>
kvaux::RangeWithUnit TurningDefaultGetter<S>::GetAxialRange() const {
    auto root = S::GetParameters(GetMachining());
    auto* geometry = root.Geometry.Get();
    MCS* mcs = Geometries().GetMCS(true);
    CompoundModelRefModel first(GetDocument(), false, [geometry] { return *geometry->FirstAxialLimitation.Get(); });
    CompoundModelRefModel second(GetDocument(), false, [geometry] { return *geometry->SecondAxialLimitation.Get(); });
    return kvaux::RangeWithUnit(EffectiveTotalOffset(second, *geometry->SecondAxialLimitation.Get(), mcs),
                                EffectiveTotalOffset(first, *geometry->FirstAxialLimitation.Get(), mcs),
                                KVUnits::Meter);
}

template <class S>
kvaux::RangeWithUnit TurningDefaultGetter<S>::GetRadialRange() const {
    auto root = S::GetParameters(GetMachining());
    auto* geometry = root.Geometry.Get();
    MCS* mcs = Geometries().GetMCS(true);
    CompoundModelRefModel first(GetDocument(), true, [geometry] { return *geometry->FirstRadialLimitation.Get(); });
    CompoundModelRefModel second(GetDocument(), true, [geometry] { return *geometry->SecondRadialLimitation.Get(); });
    return kvaux::RangeWithUnit(EffectiveTotalOffset(second, *geometry->SecondRadialLimitation.Get(), mcs) * 0.5,
                                EffectiveTotalOffset(first, *geometry->FirstRadialLimitation.Get(), mcs) * 0.5,
                                KVUnits::Meter);
}

template <class S>
double TurningDefaultGetter<S>::EffectiveTotalOffset(const CompoundModelRefModel& model,
                                                     CompoundModelRefParametersAccessor& limitation,
                                                     MCS* mcs) const {
    const DoubleValue stored = model.GetTotalOffset(mcs);
    if (!stored.IsFromSource()) return stored.GetValueAs(KVUnits::Meter);
    TurningDefaultGetter self(*this);
    if (limitation.TotalOffsetMode.GetValue()) return self.GetValue(limitation.TotalOffset).GetValueAs(KVUnits::Meter);
    // The stored sum less its stored offset is the geometry's fixed part.
    const double fixed = stored.GetValueAs(KVUnits::Meter) - limitation.Numeric.GetValue().GetValueAs(KVUnits::Meter);
    return self.GetValue(limitation.Numeric).GetValueAs(KVUnits::Meter) + fixed;
}

// ---- Limitations -----------------------------------------------------------------

template <class S>
template <class StockQuery, class BodyQuery>
DoubleValue TurningDefaultGetter<S>::LimitationDefault(Root& root, Limitation& limitation, StockQuery stockQuery,
                                                       BodyQuery bodyQuery) const {
    auto& numeric = limitation.Get()->Numeric;
    DoubleValue value = *numeric.GetParameterDescriptor()->GetDefaultValue()->AsDouble();
    const DirectGeometryAccessor geometries = Geometries();
    MCS* mcs = geometries.GetMCS(true);
    Stock* stock = geometries.GetStock(true);
    if (stock && UsesStock(root)) {
        value = stockQuery(*stock, mcs);
    } else if constexpr (kFamily == TurningFamily::Profile) {
        auto& geometry = *root.Geometry.Get();
        PlacedBodies bodies;
        if (geometry.SourceGeometry.GetValue() == 0) {
            if (Part* part = geometries.GetPart(true)) {
                std::vector<CamGeometryWrap> elements = CamGeometryWrap::Create(*part);
                ConverterFunctions::ExcludeGeometryByID(elements,
                                                        SplitString(geometry.ExcludedGeometries.GetValue(), L";"));
                for (const CamGeometryWrap& element : elements)
                    for (const PKBodyInfo& body : element.GetPkInfos()) bodies.push_back(body);
            }
        } else {
            GetBodiesOfObject(ConverterFunctions::ConvertModelRefValues(geometry.Elements, GetDocument()), bodies);
        }
        std::vector<int> tags;
        AutoBodyArray transforms;
        for (const PKBodyInfo& body : bodies) {
            tags.push_back(body.body.get());
            transforms.push_back(body.placement.IsIdentity() ? 0 : kvpk::Transf::Convert(body.placement));
        }
        value = bodyQuery(tags, transforms.Tags(), mcs);
    }
    if (numeric.GetValue().HasUnit() && value.HasUnit()) value.ConvertToUnit(numeric.GetValue().GetUnit());
    value.SetFromSource(false);
    return value;
}

template <class S>
const kvtypes::Unit* TurningDefaultGetter<S>::TotalDepthUnit() const {
    if constexpr (kFamily == TurningFamily::Rough) {
        auto root = S::GetParameters(GetMachining());
        const DoubleValue depth = root.Strategy->TotalDepth.GetValue();
        if (depth.HasUnit()) return depth.GetUnit();
    }
    return KVUnits::Millimeter;
}

// ---- Processing area -------------------------------------------------------------

template <class S>
bool TurningDefaultGetter<S>::findAreaProcessing(const LCSystem& lcs, AutoBodyArray& region) const {
    const DirectGeometryAccessor geometries = Geometries();
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    if (!part || !stock) return false;
    return FindAreaProcessing(*part, *stock, lcs, GetAxialRange(), GetRadialRange(), region);
}

template <class S>
DoubleValue TurningDefaultGetter<S>::getAxialAreaProcessing(const LCSystem& lcs) const {
    AutoBodyArray region;
    const auto extent = findAreaProcessing(lcs, region) ? RegionExtent(region, lcs, 0) : std::nullopt;
    const kvaux::RangeWithUnit range = GetAxialRange();
    return AreaExtentIn(extent ? *extent : std::pair{range.GetMinAs(KVUnits::Meter), range.GetMaxAs(KVUnits::Meter)},
                        TotalDepthUnit(), false);
}

template <class S>
DoubleValue TurningDefaultGetter<S>::getRadialAreaProcessing(const LCSystem& lcs) const {
    AutoBodyArray region;
    const auto extent = findAreaProcessing(lcs, region) ? RegionExtent(region, lcs, 2) : std::nullopt;
    const kvaux::RangeWithUnit range = GetRadialRange();
    return AreaExtentIn(extent ? *extent : std::pair{range.GetMinAs(KVUnits::Meter), range.GetMaxAs(KVUnits::Meter)},
                        TotalDepthUnit(), true);
}

// ---- The query -------------------------------------------------------------------

template <class S>
VariantValue TurningDefaultGetter<S>::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& fits = *root.MachiningRegimes.Get();
    const DirectGeometryAccessor geometries = Geometries();
    Part* part = geometries.GetPart(true);
    MCS* mcs = geometries.GetMCS(true);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    const auto isLimitation = [&](Limitation& l) { return CompareAny(parameter, l, l.Get()->Numeric, l.Get()->TotalOffset); };
    const auto descriptorDefault = [&parameter]() -> const BaseValue* {
        return parameter.GetParameterDescriptor() ? parameter.GetParameterDescriptor()->GetDefaultValue() : nullptr;
    };
    constexpr bool withOffset = kFamily == TurningFamily::Profile || kFamily == TurningFamily::Rough;

    // Part allowance.
    if (is(geometry.PartAllowance)) {
        if (!part) return *descriptorDefault()->AsInt();
        return IntValue(part->GetAllowanceProp().GetGlobalAllowanceData().GetType(), true);
    }
    const auto allowance = [&](const DoubleParameterAccessor& offset, const DoubleValue& (PartAllowanceData::*kind)() const)
        -> VariantValue {
        if (!part) return *descriptorDefault()->AsDouble();
        DoubleValue value = (part->GetAllowanceProp().GetGlobalAllowanceData().*kind)();
        if (offset.GetValue().HasUnit()) value.ConvertToUnit(offset.GetValue().GetUnit());
        return value;
    };
    if (is(geometry.GlobalOffset)) return allowance(geometry.GlobalOffset, &PartAllowanceData::GetCommonAllowance);
    if (is(geometry.RadialOffset)) return allowance(geometry.RadialOffset, &PartAllowanceData::GetRadialAllowance);
    if (is(geometry.AxialOffset)) {
        const bool global = part && part->GetAllowanceProp().GetGlobalAllowanceData().GetType() == 0;
        return allowance(geometry.AxialOffset,
                         global ? &PartAllowanceData::GetCommonAllowance : &PartAllowanceData::GetAxialAllowance);
    }

    // Regimes.
    if (is(fits.ProcessingDiameter)) {
        // Both limitations in the diameter's unit before they are compared.
        const DoubleValue a = GetValue(geometry.SecondRadialLimitation.Get()->Numeric);
        const DoubleValue b = GetValue(geometry.FirstRadialLimitation.Get()->Numeric);
        const kvtypes::Unit* unit = fits.ProcessingDiameter.GetValue().GetUnit();
        const double x = unit ? a.GetValueAs(unit) : a.GetValue(), y = unit ? b.GetValueAs(unit) : b.GetValue();
        return DoubleValue(std::max(x, y), unit);
    }
    const auto feedIn = [&](const DoubleParameterAccessor& target) -> VariantValue {
        DoubleValue feed = fits.FeedRate.GetValue();
        if (target.GetValue().HasUnit()) feed.ConvertToUnit(target.GetValue().GetUnit());
        feed.SetFromSource(false);
        return feed;
    };
    if (is(fits.RapidFeed)) return feedIn(fits.RapidFeed);
    if constexpr (kFamily == TurningFamily::Rough) {
        if (is(fits.TransferFeedRate)) return feedIn(fits.TransferFeedRate);
    }
    if constexpr (withOffset) {
        if (is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();
    }

    // Limitations.
    const auto offset = [&]() {
        if constexpr (withOffset) return geometry.LimitsOffset.GetValue();
        else return DoubleValue(0.0, KVUnits::Meter);
    };
    const auto maxZ = [](const Stock& stock, const MCS* m) { return ConverterFunctions::GetMaxZ(stock, m); };
    const auto minZ = [](const Stock& stock, const MCS* m) { return ConverterFunctions::GetMinZ(stock, m); };
    const auto maxZOf = [](const std::vector<int>& b, const std::vector<int>& t, const MCS* m) {
        return ConverterFunctions::GetMaxZ(b, t, m);
    };
    const auto minZOf = [](const std::vector<int>& b, const std::vector<int>& t, const MCS* m) {
        return ConverterFunctions::GetMinZ(b, t, m);
    };
    const auto maxR = [](const Stock& stock, const MCS* m) { return Algorithms::GetMaxRadiusOnZAxis(stock, m); };
    const auto minR = [](const Stock& stock, const MCS* m) { return Algorithms::GetMinRadiusOnZAxis(stock, m); };
    const auto maxROf = [](const std::vector<int>& b, const std::vector<int>& t, const MCS* m) {
        return DoubleValue(Algorithms::GetMaxRadiusOnZAxis(b, t, ConverterFunctions::GetLcs(m)), KVUnits::Meter);
    };
    const auto minROf = [](const std::vector<int>& b, const std::vector<int>& t, const MCS* m) {
        return DoubleValue(Algorithms::GetMinRadiusOnZAxis(b, t, ConverterFunctions::GetLcs(m)), KVUnits::Meter);
    };
    if (isLimitation(geometry.FirstAxialLimitation)) {
        DoubleValue v = LimitationDefault(root, geometry.FirstAxialLimitation, maxZ, maxZOf);
        if constexpr (withOffset) v = v + offset();
        return v;
    }
    if (isLimitation(geometry.SecondAxialLimitation)) {
        DoubleValue v = LimitationDefault(root, geometry.SecondAxialLimitation, minZ, minZOf);
        if constexpr (kFamily == TurningFamily::Rough) v = v - offset();
        else if constexpr (kFamily == TurningFamily::Profile) v = v + offset();
        return v;
    }
    if (isLimitation(geometry.FirstRadialLimitation)) {
        DoubleValue v = 2.0 * LimitationDefault(root, geometry.FirstRadialLimitation, maxR, maxROf);
        if constexpr (withOffset) v = v + 2.0 * offset();
        return v;
    }
    if (isLimitation(geometry.SecondRadialLimitation)) {
        DoubleValue v = 2.0 * LimitationDefault(root, geometry.SecondRadialLimitation, minR, minROf);
        if constexpr (withOffset) {
            const DoubleValue numeric = geometry.SecondRadialLimitation.Get()->Numeric.GetValue();
            const kvtypes::Unit* u = numeric.GetUnit();
            if (numeric.GetValueAs(u) - 0.5 * offset().GetValueAs(u) > -1e-8) v = v - 2.0 * offset();
        }
        return v;
    }

    // Spindle direction.
    if (is(fits.SpindleDirection)) {
        Tool* tool = machining.GetTool().GetReferencedTool();
        if (!tool) return IntValue(1);
        const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
        const DoubleValue tilt = root.Strategy->TurningParams.Get()->TiltAngle.GetValue();
        bool detect = kFamily == TurningFamily::Profile;
        if constexpr (kFamily == TurningFamily::Rough) detect = root.Strategy->PassForm.GetValue() == 0;
        const int m = EffectiveCuttingSide(*tool, geometry.CuttingSide.GetValue(), tilt, detect);
        return IntValue(SpindleDirectionOf(side, direction, m, tilt.GetValueAs(KVUnits::Degree)));
    }

    // Total depth of the rough strategy.
    if constexpr (kFamily == TurningFamily::Rough) {
        if (is(root.Strategy->TotalDepth)) {
            LCSystem lcs = ConverterFunctions::GetLcs(mcs);
            Tool* tool = machining.GetTool().GetReferencedTool();
            const int side = tool ? static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first) : 0;
            if ((fits.SpindleDirection.GetValue() == 0) == (side == 1)) {
                LCSystem turned = lcs;
                turned.xAxis = -lcs.xAxis;
                turned.yAxis = -lcs.yAxis;
                lcs *= lcs.GetMovementTo(turned);
            }
            if (!part && !geometries.GetStock(true)) return DoubleValue(0.0);
            return root.Strategy->Pattern.GetValue() == 1 ? getRadialAreaProcessing(lcs) : getAxialAreaProcessing(lcs);
        }
    }

    const VariantValue auxiliary = TurningAuxDefaultGetter<S>(machining)(parameter);
    return auxiliary.IsValid() ? auxiliary : VariantValue();
}

}  // namespace Kavri::Cam::MW::Turning
