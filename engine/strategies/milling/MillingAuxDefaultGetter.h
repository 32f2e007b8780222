#pragma once
// The defaults of the milling auxiliary parameters taken from the model
// (stock, part, fixtures, selected elements, zones, coordinate systems) and
// from the machining's geometry parameters: start and end points, approach
// and retract positions, lead heights and points, transition distances,
// movement levels with their zone display, and the bounds a movement level is
// validated against. One template over the strategy S, described by its
// MillingStrategyTraits<S>. Nothing is cached: every call reads the
// machining as it is.

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/strategies/milling/MillingAuxModel.h"
#include "kavri/host/UsedValue.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW::Milling {

template <class Strategy>
class MillingAuxDefaultGetter : public DefaultValueGetter {
public:
    using Traits = MillingStrategyTraits<Strategy>;

    // The machining's sub-strategy as the approach heights see it.
    enum class Strategies : int32_t { None = 0, Rough = 1, ConstantZ = 2, Flatlands = 3, Complex = 4 };
    // How a movement level's Z must relate to a bound: within 1e-8 of it,
    // above it by more, or not below it by more.
    enum class ValidOperator : int32_t { Equal = 0, Greater = 1, GreaterOrEqual = 2 };
    using Bound = std::pair<DoubleValue, ValidOperator>;

    explicit MillingAuxDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    MillingAuxDefaultGetter(const MillingAuxDefaultGetter&) = default;

    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;

    static Strategies GetStrategies(Machining& machining);
    static DoubleValue GetStockExpansion(Machining& machining);
    // The offset added to heights (axial, or global for a global allowance) and the radial one.
    static std::pair<DoubleValue, DoubleValue> GetOffset(Machining& machining);
    static Height GetMaxLevelZ(Machining& machining);

    static std::vector<ElementRecord> GetPartElements(Machining& machining, bool excludeById);
    static std::vector<ElementRecord> GetGeometryElements(Machining& machining, bool excludeById);
    // Millimetres.
    static Height GetElementsMaxZ(Machining& machining, const LCSystem& lcs, bool withAxialAllowance);
    static Height GetElementsMaxZ(Machining& machining, MCS* mcs, bool withAxialAllowance);
    static Height GetStockMaxZ(Machining& machining, MCS* mcs, bool withExpansion, bool onlyIfUsed);
    static Height GetFixtureMaxZ(Machining& machining, MCS* mcs, bool withSafeGap, bool onlyIfUsed);
    static Height GetBoundingMaxZ(Machining& machining, MCS* mcs, bool withAllowances);
    static Height GetSourceGeometryMaxZ(Machining& machining, MCS* mcs, bool withOwnerBodies);

    static Height GetApproachRetractMinZ(Machining& machining, Enums::EntryExitType kind);
    static Height GetApproachRetractValidMinZ(Machining& machining, Enums::EntryExitType kind);
    static Height GetLeadInOutMinZ(Machining& machining);

    static std::vector<Bound> GetValidateMovementLevelZ(Machining& machining);

    // The first entry or last exit the path makes of a held choice: a
    // strategy without the automatic one starts and ends at the start-and-end
    // point instead.
    static int UsedEntryExit(int held) {
        constexpr int kAuto = static_cast<int>(Enums::EntryExitType::Auto);
        constexpr int kStartEndPoint = static_cast<int>(Enums::EntryExitType::StartEndPoint);
        return !Traits::kAutoEntryExit && held == kAuto ? kStartEndPoint : held;
    }
    // The group's first entry and last exit set to the ones used, before they are converted.
    template <class Group>
    static void TakeUsedEntryExit(Group& approach) {
        approach.FirstEntry.SetValue(UsedEntryExit(approach.FirstEntry.GetValue()));
        approach.LastExit.SetValue(UsedEntryExit(approach.LastExit.GetValue()));
    }
    // The strategy's derived value of an auxiliary parameter where it is not
    // the held one (the first entry and last exit); false for any other.
    static bool DeriveValue(ValueFromSourceContext& context);

private:
    using Root = typename Traits::Root;

    static auto GetAuxiliaryTransformation(Machining& machining) {
        auto root = Strategy::GetParameters(machining);
        return std::remove_cvref_t<decltype(Traits::AuxiliaryTransformation(root))>(Traits::AuxiliaryTransformation(root));
    }
    static DirectGeometryAccessor Geometries(Machining& machining) {
        return DirectGeometryAccessor(&machining.GetGeometrySet());
    }
    static bool UsesStock(Root& root) {
        if constexpr (Traits::kHasStockSwitch) return root.Geometry->UseStock.GetValue();
        else return false;
    }
    static bool AllowanceFromSource(Root& root) {
        if constexpr (Traits::kHasPartAllowance) return root.Geometry->PartAllowance.GetIntValue().IsFromSource();
        else return false;
    }
    static Height StockTop(Machining& machining, MCS* mcs) {
        Stock* stock = Geometries(machining).GetStock(true);
        if (!stock) return std::nullopt;
        return ConverterFunctions::GetMaxZ(*stock, mcs) + GetStockExpansion(machining);
    }
    static Height LevelTop(Machining& machining) {
        Height level = GetMaxLevelZ(machining);
        if (level) level = *level + GetOffset(machining).first;
        return level;
    }
    // The lower of level top and reference height; a tie gives the reference.
    static Height LowerOf(const Height& level, const Height& reference) {
        if (level && reference) return level->IsValueLess(*reference) ? level : reference;
        return level ? level : reference;
    }
    // The highest top of the part's elements in the MCS plus the offset.
    static Height PartTop(Machining& machining, MCS* mcs) {
        Height top;
        for (auto& [geometry, axial, radial] : GetPartElements(machining, true))
            RaiseTo(top, BoxTop(ConverterFunctions::GetBoundBox(geometry.GetPkInfos(), mcs)));
        if (top) top = *top + GetOffset(machining).first;
        return top;
    }
    static Height InheritedLevelHeight(Machining& machining, Root& root, MCS* mcs);
    // The layers below the first (depth step times layers less one) over the
    // source geometry's top and the offset.
    // (A member template: only strategies whose rule reads the layers provide them.)
    template <class T = Traits>
    static Height LayersOverSourceGeometry(Machining& machining, Root& root, MCS* mcs) {
        DoubleValue h = T::DepthStep(root) * static_cast<double>(T::LayersNumber(root) - 1);
        if (Height top = GetSourceGeometryMaxZ(machining, mcs, false)) h = h + *top + GetOffset(machining).first;
        return h;
    }
    static DoubleValue MovementLevelZ(Machining& machining, Root& root);

    SelectableObject* Referenced(const ModelRefParameterAccessor& reference) const {
        return reference.GetObjectInfo(GetDocument()).object;
    }
    static bool IsFromSource(const BaseParameterAccessor& parameter) {
        const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
        return value && value->IsFromSource();
    }
    static VariantValue Minimum(Machining& machining, int kind) {
        const Height minimum = GetApproachRetractMinZ(machining, static_cast<Enums::EntryExitType>(kind));
        return minimum ? VariantValue(*minimum) : VariantValue();
    }
    static DoubleValue Local(const KVM::SSE::Vector3d& point, MCS* mcs, int axis) {
        return Metres(HoleMaking::ToLocalPoint(point, mcs)[axis]);
    }
};

// ---- Sub-strategy, offsets, expansion, maximum level ------------------------

template <class S>
auto MillingAuxDefaultGetter<S>::GetStrategies(Machining& machining) -> Strategies {
    if constexpr (Traits::kSubStrategy == SubStrategyKind::None) {
        return Strategies::None;
    } else {
        auto root = S::GetParameters(machining);
        const int value = Traits::SubStrategy(root);
        const int kinds = Traits::kSubStrategy == SubStrategyKind::RoughStrategies ? 4 : 2;
        return value >= 0 && value < kinds ? static_cast<Strategies>(value + 1) : Strategies::None;
    }
}

template <class S>
DoubleValue MillingAuxDefaultGetter<S>::GetStockExpansion(Machining& machining) {
    if constexpr (Traits::kStockExpansion == StockExpansionKind::None) {
        return Metres(0.0);
    } else {
        auto root = S::GetParameters(machining);
        if constexpr (Traits::kStockExpansion == StockExpansionKind::StockAllowedExpansion)
            return root.Geometry->StockAllowedExpansion.GetValue();
        else
            return root.Geometry->GoingBeyondStock.GetValue();
    }
}

template <class S>
std::pair<DoubleValue, DoubleValue> MillingAuxDefaultGetter<S>::GetOffset(Machining& machining) {
    if constexpr (!Traits::kHasPartAllowance) {
        return {Metres(0.0), Metres(0.0)};
    } else {
        // The offsets used: the part's allowance while they are taken from it.
        auto root = S::GetParameters(machining);
        auto& geometry = *root.Geometry.Get();
        constexpr int kGlobal = 0;
        if (UsedIntValue(&machining, geometry.PartAllowance) == kGlobal) {
            const DoubleValue global = UsedDoubleValue(&machining, geometry.GlobalOffset);
            return {global, global};
        }
        return {UsedDoubleValue(&machining, geometry.AxialOffset), UsedDoubleValue(&machining, geometry.RadialOffset)};
    }
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetMaxLevelZ(Machining& machining) {
    if constexpr (!Traits::kHasMaxLevel) {
        return std::nullopt;
    } else {
        // The top limit the passes keep to, worked out while it is taken from the model.
        auto root = S::GetParameters(machining);
        auto& limit = *root.Geometry->MaxZ.Get();
        return UsedDoubleValue(&machining, limit.TotalOffsetMode.GetValue() ? limit.TotalOffset : limit.Numeric);
    }
}

// ---- Elements and model heights ------------------------------------------------

template <class S>
std::vector<ElementRecord> MillingAuxDefaultGetter<S>::GetPartElements(Machining& machining, bool excludeById) {
    Part* part = Geometries(machining).GetPart(true);
    if (!part) return {};
    auto root = S::GetParameters(machining);
    return PartElementRecords(*part, SplitIdentifiers(root.Geometry->ExcludedGeometries.GetValue()), excludeById);
}

template <class S>
std::vector<ElementRecord> MillingAuxDefaultGetter<S>::GetGeometryElements(Machining& machining, bool excludeById) {
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    constexpr int kPart = 0, kStock = 1;
    switch (geometry.SourceGeometry.GetValue()) {
        case kPart:
            return GetPartElements(machining, excludeById);
        case kStock: {
            Stock* stock = Geometries(machining).GetStock(true);
            if (!stock) return {};
            return {ElementRecord(CamGeometryWrap(GenericObjectInfo(stock)), Metres(0.0), Metres(0.0))};
        }
        default: {
            std::vector<ElementRecord> records;
            for (const GenericObjectInfo& info :
                 ConverterFunctions::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)))
                records.emplace_back(CamGeometryWrap(info), Metres(0.0), Metres(0.0));
            return records;
        }
    }
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetElementsMaxZ(Machining& machining, const LCSystem& lcs, bool withAxialAllowance) {
    std::optional<double> largest;
    for (auto& [geometry, axial, radial] : GetGeometryElements(machining, true)) {
        double top = ConverterFunctions::GetBoundBox(geometry.GetPkInfos(), lcs).coord[5];
        if (withAxialAllowance) top += axial.GetValueAs(KVUnits::Meter.GetUnit());
        if (!largest || top > *largest) largest = top;
    }
    if (!largest) return std::nullopt;
    return Millimetres(*largest * 1000.0);
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetElementsMaxZ(Machining& machining, MCS* mcs, bool withAxialAllowance) {
    return GetElementsMaxZ(machining, ConverterFunctions::GetLcs(mcs), withAxialAllowance);
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetStockMaxZ(Machining& machining, MCS* mcs, bool withExpansion, bool onlyIfUsed) {
    Stock* stock = Geometries(machining).GetStock(true);
    if (!stock) return std::nullopt;
    auto root = S::GetParameters(machining);
    if (onlyIfUsed && !UsesStock(root)) return std::nullopt;
    DoubleValue top = ConverterFunctions::GetMaxZ(*stock, mcs);
    if (withExpansion) top = top + GetStockExpansion(machining);
    return top;
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetFixtureMaxZ(Machining& machining, MCS* mcs, bool withSafeGap, bool onlyIfUsed) {
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    if (onlyIfUsed && !geometry.UseFixture.GetValue()) return std::nullopt;
    Fixture* fixture = Geometries(machining).GetFixture(true);
    if (!fixture) return std::nullopt;
    DoubleValue top = ConverterFunctions::GetMaxZ(*fixture, mcs);
    if (withSafeGap) top = top + geometry.SafeGap.GetValue();
    return top;
}

// A bounding element that is missing, references nothing or has nothing to
// measure is left out, allowance and all: it must not stand for a top of 0 m.
template <class S>
Height MillingAuxDefaultGetter<S>::GetBoundingMaxZ(Machining& machining, MCS* mcs, bool withAllowances) {
    if constexpr (!Traits::kHasBoundingElements) {
        return std::nullopt;
    } else {
        auto root = S::GetParameters(machining);
        auto& elements = root.Geometry->BoundingElements;
        const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
        DoubleValue largestAllowance = Metres(0.0);
        Height largestTop;
        for (int i = 0; i < elements.GetCount(); ++i) {
            auto element = elements.GetAt(i);
            if (!element) continue;
            SelectableObject* object = element->Element.GetObjectInfo(DocumentOf(machining)).object;
            if (!object || !HasExtent(object)) continue;
            if (withAllowances) {
                const DoubleValue allowance =
                    element->AllowanceType.GetValue() != 0 ? element->Axial.GetValue() : element->Common.GetValue();
                if (largestAllowance.IsValueLess(allowance)) largestAllowance = allowance;
            }
            RaiseTo(largestTop, BoxTop(ConverterFunctions::GetNABox(object, lcs)));
        }
        if (withAllowances && largestTop) return *largestTop + largestAllowance;
        return largestTop;
    }
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetSourceGeometryMaxZ(Machining& machining, MCS* mcs, bool withOwnerBodies) {
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    constexpr int kPart = 0, kUserDefined = 2;
    Height result;
    switch (geometry.SourceGeometry.GetValue()) {
        case kUserDefined: {
            if (Height elements = GetElementsMaxZ(machining, lcs, false)) result = *elements + GetOffset(machining).first;
            if (withOwnerBodies)
                for (auto& [g, axial, radial] : GetGeometryElements(machining, true)) RaiseTo(result, OwnerTop(g, lcs));
            Part* part = Geometries(machining).GetPart(true);
            if (geometry.GougeCheck.GetValue() && geometry.CollisionControl.GetValue() && part)
                RaiseTo(result, ConverterFunctions::GetMaxZ(*part, mcs));
            return result;
        }
        case kPart: {
            DoubleValue largestAllowance = Metres(0.0);
            Height partTop;
            for (auto& [g, axial, radial] : GetPartElements(machining, true)) {
                RaiseTo(partTop, BoxTop(ConverterFunctions::GetBoundBox(g.GetPkInfos(), mcs)));
                if (largestAllowance.IsValueLess(axial)) largestAllowance = axial;
            }
            if (!partTop) return std::nullopt;
            if (AllowanceFromSource(root)) return *partTop + largestAllowance;
            return *partTop + GetOffset(machining).first;
        }
        default:
            return std::nullopt;
    }
}

// ---- Approach, retract and lead heights -------------------------------------------

template <class S>
Height MillingAuxDefaultGetter<S>::GetApproachRetractMinZ(Machining& machining, Enums::EntryExitType kind) {
    auto root = S::GetParameters(machining);
    MCS* mcs = Geometries(machining).GetMCS(true);
    auto auxiliary = GetAuxiliaryTransformation(machining);
    auto& level = *auxiliary->MovementLevel.Get();

    bool useStock = UsesStock(root);
    if constexpr (Traits::kSubStrategy == SubStrategyKind::RoughStrategies) {
        constexpr int kFlatlands = 2;
        useStock = useStock && Traits::SubStrategy(root) != kFlatlands;
    }
    const Height stockTop = StockTop(machining, mcs);
    const Height elementsTop = GetElementsMaxZ(machining, mcs, true);
    const Height levelTop = LevelTop(machining);
    const Strategies strategies = GetStrategies(machining);
    const Height base = LowerOf(levelTop, useStock ? stockTop : elementsTop);

    using enum Enums::EntryExitType;
    switch (kind) {
        case Auto: {
            DoubleValue height = level.SafetyMovementGap.GetValue();
            height = height + ConverterFunctions::GetMillingToolDiameter(&machining) / 2.0;
            Height higher = elementsTop;
            if (useStock && stockTop && (!elementsTop || elementsTop->IsValueLess(*stockTop))) higher = stockTop;
            if (higher) height = height + *higher;
            return height;
        }
        case WorkPlane: {
            if (strategies != Strategies::Rough) return base;
            if constexpr (Traits::kSubStrategy != SubStrategyKind::None) {
                constexpr int kPreviousLayer = 0, kCurrentLayer = 1;
                const int gap = level.WorkingMovementGap.GetValue();
                if (gap == kCurrentLayer) return base;
                if (gap == kPreviousLayer && base) return *base + Traits::DepthStep(root);
            }
            return std::nullopt;
        }
        case StartEndPoint:
            if (!base) return std::nullopt;
            return *base + level.RapidMovementGap.GetValue();
        case ClearanceArea:
            return level.Z.GetValue();
        default:
            return std::nullopt;
    }
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetApproachRetractValidMinZ(Machining& machining, Enums::EntryExitType kind) {
    auto root = S::GetParameters(machining);
    MCS* mcs = Geometries(machining).GetMCS(true);
    auto auxiliary = GetAuxiliaryTransformation(machining);
    auto& level = *auxiliary->MovementLevel.Get();
    const bool useStock = UsesStock(root);
    const Height stockTop = StockTop(machining, mcs);
    const Height elementsTop = GetElementsMaxZ(machining, mcs, true);
    const Height base = LowerOf(LevelTop(machining), useStock ? stockTop : elementsTop);

    using enum Enums::EntryExitType;
    switch (kind) {
        case Auto:
        case WorkPlane:
            return base;
        case StartEndPoint:
            if (!base || !useStock) return base;
            return *base + level.RapidMovementGap.GetValue();
        case ClearanceArea:
            return level.Z.GetValue();
        default:
            return std::nullopt;
    }
}

template <class S>
Height MillingAuxDefaultGetter<S>::GetLeadInOutMinZ(Machining& machining) {
    auto root = S::GetParameters(machining);
    MCS* mcs = Geometries(machining).GetMCS(true);
    const Height levelTop = LevelTop(machining);
    const Height reference = UsesStock(root) ? StockTop(machining, mcs) : GetElementsMaxZ(machining, mcs, true);
    // A tie gives the level top.
    if (levelTop && reference) return reference->IsValueLess(*levelTop) ? reference : levelTop;
    return levelTop ? levelTop : reference;
}

template <class S>
bool MillingAuxDefaultGetter<S>::DeriveValue(ValueFromSourceContext& context) {
    IntValue* value = context.GetValue() ? context.GetValue()->AsInt() : nullptr;
    if (!value || !context.GetMachining()) return false;
    auto auxiliary = GetAuxiliaryTransformation(*context.GetMachining());
    auto& approach = *auxiliary->EntryAndExit->ApproachRetract.Get();
    if (!context.IsForParameter(approach.FirstEntry) && !context.IsForParameter(approach.LastExit)) return false;
    const int used = UsedEntryExit(value->GetValue());
    if (used == value->GetValue()) return false;
    value->SetValue(used);
    context.SetSource(ValueSource::Strategy);
    return true;
}

// ---- Movement-level bounds ---------------------------------------------------------

// Mended: a level inherited over bounding elements and a fixture lies a gap
// above them, so it is checked to be above the bound, not equal to it; and a
// bound is listed once.
template <class S>
auto MillingAuxDefaultGetter<S>::GetValidateMovementLevelZ(Machining& machining) -> std::vector<Bound> {
    auto root = S::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    MCS* mcs = Geometries(machining).GetMCS(true);
    auto auxiliary = GetAuxiliaryTransformation(machining);
    auto& level = *auxiliary->MovementLevel.Get();
    const DoubleValue gap = level.SafetyMovementGap.GetValue();

    const Height b = GetBoundingMaxZ(machining, mcs, true);
    const Height s = GetStockMaxZ(machining, mcs, true, true);
    const Height f = GetFixtureMaxZ(machining, mcs, true, true);
    const bool fromSource = AllowanceFromSource(root);
    Height e = GetElementsMaxZ(machining, mcs, false);
    if (e) e = *e + GetOffset(machining).first;

    std::vector<Bound> bounds;
    const auto add = [&](const Height& height, ValidOperator op) {
        if (!height) return;
        Bound bound{LevelBound(gap, *height), op};
        for (const Bound& known : bounds)
            if (known.second == op && known.first.IsValueEqual(bound.first)) return;
        bounds.push_back(bound);
    };

    constexpr int kPart = 0, kUserDefined = 2;
    const int source = geometry.SourceGeometry.GetValue();
    if (source == kPart) {
        if (level.InheritedZ.GetValue()) {
            if (b && s) {
                if (!fromSource) add(HighestOf({b, e, s}), ValidOperator::Greater);
            } else if (b && f) {
                if (!fromSource) add(HighestOf({b, e, f}), ValidOperator::Greater);
            } else if (b) {
                add(HighestOf({b, e}), ValidOperator::GreaterOrEqual);
            } else {
                add(HighestOf({e, f, s}), ValidOperator::Greater);
                if (fromSource) return bounds;
            }
        }
        if (b && s && f) add(HighestOf({b, e, s}), ValidOperator::Greater);
        else if (b && s && fromSource) add(HighestOf({b, e, s}), ValidOperator::Greater);
        else if (b && f && fromSource) add(HighestOf({b, e, f}), ValidOperator::Greater);
        else if (!b && fromSource) add(HighestOf({e, f, s}), ValidOperator::Greater);
        return bounds;
    }
    if (source != kUserDefined) return bounds;

    if (!geometry.GougeCheck.GetValue() && !geometry.CollisionControl.GetValue()) {
        add(HighestOf({e, b, f, s}), ValidOperator::Greater);
        return bounds;
    }
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const auto records = GetGeometryElements(machining, true);
    bool allKinds = !records.empty();
    Height owner;
    for (const auto& [g, axial, radial] : records) {
        const ElemTypes kind = g.GetType();
        allKinds = allKinds && (static_cast<int>(kind) == 4 || static_cast<int>(kind) == 5);
        RaiseTo(owner, OwnerTop(g, lcs));
    }
    Height start;
    if (allKinds) start = e;
    else if (owner) start = HighestOf({owner, e});
    else return bounds;
    Part* part = Geometries(machining).GetPart(true);
    add(HighestOf({start, part ? Height(ConverterFunctions::GetMaxZ(*part, mcs)) : Height(), b, s, f}),
        ValidOperator::Greater);
    return bounds;
}

// ---- Default values ------------------------------------------------------------------

template <class S>
Height MillingAuxDefaultGetter<S>::InheritedLevelHeight(Machining& machining, Root& root, MCS* mcs) {
    constexpr int kPart = 0;
    if constexpr (Traits::kInheritedZ == InheritedZRule::Rough) {
        return HighestOf({GetSourceGeometryMaxZ(machining, mcs, true), GetBoundingMaxZ(machining, mcs, true),
                          GetStockMaxZ(machining, mcs, true, true), GetFixtureMaxZ(machining, mcs, true, true)});
    } else if constexpr (Traits::kInheritedZ == InheritedZRule::ConstantCusp) {
        constexpr int kUVCurves = 1;
        if (Traits::MachiningGeometry(root) == kUVCurves) return LayersOverSourceGeometry(machining, root, mcs);
        return LevelTop(machining);
    } else if constexpr (Traits::kInheritedZ == InheritedZRule::Face) {
        auto& geometry = *root.Geometry.Get();
        if (geometry.SourceGeometry.GetValue() == kPart && !geometry.UseFixture.GetValue()) return PartTop(machining, mcs);
        DoubleValue h = Traits::TotalDepth(root) - Traits::DepthStep(root);
        if (Height level = GetMaxLevelZ(machining)) h = h + *level + GetOffset(machining).first;
        return h;
    } else {
        auto& geometry = *root.Geometry.Get();
        const IntValue allowance = geometry.PartAllowance.GetIntValue();
        bool partTop = geometry.SourceGeometry.GetValue() == kPart && !geometry.UseFixture.GetValue() &&
                       !(allowance.IsFromSource() && allowance.GetValue() == 0);
        if constexpr (Traits::kInheritedZ == InheritedZRule::PartTopOrLevel) {
            partTop = partTop && !geometry.UseStock.GetValue();
            if (partTop) return PartTop(machining, mcs);
            return LevelTop(machining);
        } else {
            static_assert(Traits::kInheritedZ == InheritedZRule::ThreeAxisProfile);
            if (partTop) return PartTop(machining, mcs);
            return LayersOverSourceGeometry(machining, root, mcs);
        }
    }
}

template <class S>
VariantValue MillingAuxDefaultGetter<S>::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = GetStrategyParameters<S>(*this);
    DirectGeometryAccessor geometries = Geometries(machining);
    MCS* mcs = geometries.GetMCS(true);
    auto auxiliary = GetAuxiliaryTransformation(machining);
    auto& entryExit = *auxiliary->EntryAndExit.Get();
    const auto is = [&parameter](const BaseParameterAccessor& member) { return Compare(parameter, member); };
    const auto geometryTop = [&]() {
        Part* part = geometries.GetPart(true);
        Stock* stock = geometries.GetStock(true);
        Fixture* fixture = geometries.GetFixture(true);
        if (!part && !stock && !fixture) return Metres(0.0);
        return ConverterFunctions::GetMaxZFromGeometry(part, stock, fixture, nullptr, mcs);
    };

    // Start and end point.
    auto& points = *entryExit.StartEndPoint.Get();
    const DoubleParameterAccessor* starts[] = {&points.StartX, &points.StartY, &points.StartZ};
    const DoubleParameterAccessor* ends[] = {&points.EndX, &points.EndY, &points.EndZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*starts[axis])) continue;
        if (!points.StartUse.GetValue()) return {};
        MovementZone* zone = geometries.GetMovementZone(true);
        if (points.StartMovementZoneUse.GetValue() && zone) {
            auto p = GetSelectedObjectPoint(zone->GetBeginPoint());
            return p ? VariantValue(Local(*p, mcs, axis)) : VariantValue();
        }
        if (auto p = GetSelectedObjectPoint(Referenced(points.StartElement))) return Local(*p, mcs, axis);
        if (IsFromSource(points.StartElement)) return axis == 2 ? geometryTop() : Metres(0.0);
        return starts[axis]->GetValue();
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!is(*ends[axis])) continue;
        if (!points.EndUse.GetValue()) return {};
        const bool asStart = points.AsStart.GetValue();
        const ModelRefParameterAccessor& element = asStart ? points.StartElement : points.EndElement;
        const bool zoneUse = asStart ? points.StartMovementZoneUse.GetValue() : points.EndMovementZoneUse.GetValue();
        MovementZone* zone = geometries.GetMovementZone(true);
        if (zoneUse && zone) {
            auto p = GetSelectedObjectPoint(asStart ? zone->GetBeginPoint() : zone->GetEndPoint());
            return p ? VariantValue(Local(*p, mcs, axis)) : VariantValue();
        }
        if (auto p = GetSelectedObjectPoint(Referenced(element))) return Local(*p, mcs, axis);
        if (asStart) return starts[axis]->GetValue();
        if (IsFromSource(points.EndElement)) return axis == 2 ? geometryTop() : Metres(0.0);
        return ends[axis]->GetValue();
    }

    // Movement level and its zone display.
    auto& level = *auxiliary->MovementLevel.Get();
    const auto displayZone = [&]() -> SafetyZone* {
        if (level.SafetyZoneUse.GetValue()) return geometries.GetSafetyZone(true);
        return dynamic_cast<SafetyZone*>(Referenced(level.Element));
    };
    const auto descriptorDefault = [&parameter]() -> const BaseValue* {
        return parameter.GetParameterDescriptor() ? parameter.GetParameterDescriptor()->GetDefaultValue() : nullptr;
    };
    if (is(level.Z)) return MovementLevelZ(machining, root);
    if (is(level.SafetyZoneSize)) {
        if (SafetyZone* zone = displayZone()) return ZoneMarkerSize(*zone);
        return descriptorDefault() ? VariantValue(*descriptorDefault()->AsDouble()) : VariantValue();
    }
    if (is(level.SafetyZoneColor)) {
        if (SafetyZone* zone = displayZone()) return ZoneColor(*zone);
        return descriptorDefault() ? VariantValue(*descriptorDefault()->AsInt()) : VariantValue();
    }
    if (is(level.SafetyZoneSymbol)) return ZoneSymbol(displayZone());
    if (is(level.SafetyZoneTransparent)) {
        if (SafetyZone* zone = displayZone()) return ZoneTransparency(*zone);
        return descriptorDefault() ? VariantValue(*descriptorDefault()->AsDouble()) : VariantValue();
    }
    if (is(level.SafetyZoneLength) || is(level.SafetyZoneWidth)) {
        const bool length = is(level.SafetyZoneLength);
        if (SafetyZone* zone = displayZone()) return length ? ZonePlaneLength(*zone) : ZonePlaneWidth(*zone);
        return ZoneExtentFromModel(geometries.GetPart(true), geometries.GetFixture(true), ConverterFunctions::GetLcs(mcs),
                                   length ? 0 : 1);
    }

    // Approach and retract positions; the end position follows the start
    // while the last exit is "as entry".
    auto& approach = *entryExit.ApproachRetract.Get();
    struct Position {
        const BoolParameterAccessor& use;
        const ModelRefParameterAccessor& element;
        const DoubleParameterAccessor* coordinates[3];
        const BoolParameterAccessor& inheritedZ;
        const IntParameterAccessor& kind;
    };
    const Position start{approach.StartPosUse, approach.StartPosElement,
                         {&approach.StartPosX, &approach.StartPosY, &approach.StartPosZ}, approach.InheritedStartPosZ,
                         approach.FirstEntry};
    const Position end{approach.EndPosUse, approach.EndPosElement,
                       {&approach.EndPosX, &approach.EndPosY, &approach.EndPosZ}, approach.InheritedEndPosZ,
                       approach.LastExit};
    const auto positionRule = [&](const Position& position, int axis) -> VariantValue {
        const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
        const DoubleValue current = position.coordinates[axis]->GetValue();
        const int kind = UsedEntryExit(position.kind.GetValue());
        if (!position.use.GetValue()) return axis == 2 ? Minimum(machining, kind) : VariantValue();
        if (SelectableObject* object = Referenced(position.element))
            return GetSelectedObjectCoordinate(object, axis, lcs, current);
        if (axis < 2) return current;
        if (position.inheritedZ.GetValue()) return Minimum(machining, kind);
        Part* part = geometries.GetPart(true);
        Stock* stock = geometries.GetStock(true);
        if (!part && !stock) return level.RapidMovementGap.GetValue();
        const Height elements = GetElementsMaxZ(machining, mcs, false);
        if (stock) {
            const DoubleValue stockTop = ConverterFunctions::GetMaxZ(*stock, mcs);
            const DoubleValue base = !elements || stockTop.IsValueGreater(*elements) ? stockTop : *elements;
            return base + level.SafetyMovementGap.GetValue();
        }
        if (elements) return *elements + level.SafetyMovementGap.GetValue();
        return current;
    };
    constexpr int kAsEntry = static_cast<int>(Enums::EntryExitType::AsEntry);
    for (int axis = 0; axis < 3; ++axis)
        if ((is(*end.coordinates[axis]) && approach.LastExit.GetValue() == kAsEntry) || is(*start.coordinates[axis]))
            return positionRule(start, axis);
    for (int axis = 0; axis < 3; ++axis)
        if (is(*end.coordinates[axis])) return positionRule(end, axis);

    // Transition distances: the tool diameter while taken from source.
    auto& transition = *auxiliary->Transition.Get();
    for (const DoubleParameterAccessor* distance : {&transition.AreaLargeMinDistanceValue, &transition.OutGroupExtMinDistanceValue,
                                                    &transition.LayerOutGroupExtMinDistanceValue})
        if (is(*distance))
            return IsFromSource(*distance) ? ConverterFunctions::GetMillingToolDiameter(&machining) : distance->GetValue();

    // Lead heights and lead groups.
    auto& leads = *auxiliary->ExtLeadInOut.Get();
    if (is(leads.LeadOutHeight))
        return IsFromSource(leads.LeadOutHeight) ? leads.LeadInHeight.GetValue() : leads.LeadOutHeight.GetValue();
    if (is(leads.LeadOutFeed))
        return IsFromSource(leads.LeadOutFeed) ? leads.LeadInFeed.GetValue() : leads.LeadOutFeed.GetValue();

    const auto leadGroup = [&](auto group, const DoubleParameterAccessor& feed, const BaseParameterAccessor& inherited,
                               const BoolParameterAccessor& inheritedZ) -> std::optional<VariantValue> {
        auto& shape = *group.Get();
        if (is(shape.Height) || is(shape.HelixHeight)) {
            const DoubleParameterAccessor& member = is(shape.Height) ? shape.Height : shape.HelixHeight;
            return VariantValue(IsFromSource(member) ? feed.GetValue() : member.GetValue());
        }
        const DoubleParameterAccessor* coordinates[] = {&shape.X, &shape.Y, &shape.Z};
        for (int axis = 0; axis < 3; ++axis) {
            if (!is(*coordinates[axis])) continue;
            if (auto p = GetSelectedObjectPoint(Referenced(shape.Element))) return VariantValue(Local(*p, mcs, axis));
            if (axis == 2 && Compare(group, inherited) && inheritedZ.GetValue())
                if (Height minimum = GetLeadInOutMinZ(machining)) return VariantValue(*minimum);
            return VariantValue(coordinates[axis]->GetValue());
        }
        return std::nullopt;
    };
    for (const auto* group : {&leads.LeadInCommon, &leads.FirstLeadIn, &leads.WithinGroupLeadIn, &leads.BetweenGroupsLeadIn,
                              &leads.BetweenLayersLeadIn, &leads.BetweenLayersGroupLeadIn, &leads.SmallAreaLeadIn,
                              &leads.LargeAreaLeadIn})
        if (auto value = leadGroup(*group, leads.LeadInFeed, leads.FirstLeadIn, leads.FirstLeadInInheritedZ)) return *value;
    for (const auto* group : {&leads.LeadOutCommon, &leads.LastLeadOut, &leads.WithinGroupLeadOut,
                              &leads.BetweenGroupsLeadOut, &leads.BetweenLayersLeadOut, &leads.BetweenLayersGroupLeadOut,
                              &leads.SmallAreaLeadOut, &leads.LargeAreaLeadOut})
        if (auto value = leadGroup(*group, leads.LeadOutFeed, leads.LastLeadOut, leads.LastLeadOutInheritedZ)) return *value;
    return {};
}

template <class S>
DoubleValue MillingAuxDefaultGetter<S>::MovementLevelZ(Machining& machining, Root& root) {
    DirectGeometryAccessor geometries = Geometries(machining);
    MCS* mcs = geometries.GetMCS(true);
    SafetyZone* zone = geometries.GetSafetyZone(true);
    auto auxiliary = GetAuxiliaryTransformation(machining);
    auto& level = *auxiliary->MovementLevel.Get();
    const auto floorInMm = [mcs](const SafetyZone& z) {
        return Millimetres(ConverterFunctions::GetMinZ(z, mcs).GetValueAs(KVUnits::Millimeter.GetUnit()));
    };
    // Up to the next whole millimetre; a height a rounding error above one stays on it.
    const auto ceilInMm = [](const DoubleValue& h) {
        return Millimetres(std::ceil(h.GetValueAs(KVUnits::Millimeter.GetUnit()) - 1e-9));
    };

    if (level.SafetyZoneUse.GetValue() && zone) return floorInMm(*zone);
    if (SelectableObject* object = level.Element.GetObjectInfo(DocumentOf(machining)).object) {
        if (const auto* elementZone = dynamic_cast<const SafetyZone*>(object)) return floorInMm(*elementZone);
        return Millimetres(ConverterFunctions::GetNABox(object, ConverterFunctions::GetLcs(mcs)).coord[2] * 1000.0);
    }
    if (level.InheritedZ.GetValue()) {
        const Height h = InheritedLevelHeight(machining, root, mcs);
        if (!h) return Millimetres(0.0);
        return (level.SafetyMovementGap.GetValue() + level.SafetyZoneGap.GetValue()) + ceilInMm(*h);
    }
    if (zone) return ConverterFunctions::GetMinZ(*zone, mcs);
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    if (!part && !stock) return Millimetres(0.0);
    return ceilInMm(ConverterFunctions::GetMaxZFromGeometry(part, stock, nullptr, nullptr, mcs));
}

}  // namespace Kavri::Cam::MW::Milling
