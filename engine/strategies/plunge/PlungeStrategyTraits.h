#pragma once
// The plunge strategy as the milling templates see it: its traits, and the
// template instances the engine library builds once for it.

#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/strategies/milling/MillingStrategyInstances.h"
#include "engine/strategies/plunge/PlungeStrategy.h"

namespace Kavri::Cam::MW::Milling {

template <>
struct MillingStrategyTraits<Plunge::PlungeStrategy> {
    using Root = Plunge::PlungeParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::Plunge;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::RoughOrProfile;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::StockAllowedExpansion;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::Rough;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static bool Zigzag(Root& r) { return r.Strategy->Zigzag.GetValue(); }
    static int SubStrategy(Root& r) { return r.Strategy->Strategy.GetValue(); }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static int LayersNumber(Root& r) { return r.Strategy->LayersNumber.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
    static DoubleValue TotalDepth(Root& r) { return r.Strategy->TotalDepth.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

KAVRI_MILLING_STRATEGY_INSTANCES(extern, Plunge::PlungeStrategy)
