#pragma once
// The two-axis profile strategy as the milling templates see it: its traits,
// and the template instances the engine library builds once for it (the
// regime checker, the auxiliary default getter, the regime conversion).

#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/strategies/milling/MillingStrategyInstances.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"

namespace Kavri::Cam::MW::Milling {

template <>
struct MillingStrategyTraits<Wireframe::TwoAxisProfileStrategy> {
    using Root = Wireframe::TwoAxisProfileParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::TwoAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::RoughOrProfile;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::GoingBeyondStock;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::PartTopOrLevel;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformations; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static bool Zigzag(Root& r) { return r.Strategy->Zigzag.GetValue(); }
    static int SubStrategy(Root& r) { return r.Strategy->StrategyType.GetValue(); }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

KAVRI_MILLING_STRATEGY_INSTANCES(extern, Wireframe::TwoAxisProfileStrategy)
