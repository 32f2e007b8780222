#pragma once
// The three-axis profile strategy as the milling templates see it: its
// traits, and the template instances the engine library builds once for it
// (the regime checker, the auxiliary default getter, the regime conversion).

#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/strategies/milling/MillingStrategyInstances.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"

namespace Kavri::Cam::MW::Milling {

// No stock switch and no maximum level: the curves themselves set the
// heights, raised by the layers.
template <>
struct MillingStrategyTraits<Wireframe::ThreeAxisProfileStrategy> {
    using Root = Wireframe::ThreeAxisProfileParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::FaceOrThreeAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::None;
    static constexpr bool kHasStockSwitch = false;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = false;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::ThreeAxisProfile;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.ProfileAuxiliaryTransformation; }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static int LayersNumber(Root& r) { return r.Strategy->LayersNumber.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

KAVRI_MILLING_STRATEGY_INSTANCES(extern, Wireframe::ThreeAxisProfileStrategy)
