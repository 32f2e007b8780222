#pragma once
// The face milling strategy as the milling templates see it: its traits, and
// the template instances the engine library builds once for it (the regime
// checker, the auxiliary default getter, the regime conversion).

#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/strategies/milling/MillingStrategyInstances.h"
#include "engine/strategies/wireframe/FaceStrategy.h"

namespace Kavri::Cam::MW::Milling {

// The face strategy consults neither its stock switch nor a part allowance:
// it cuts down to its driving plane.
template <>
struct MillingStrategyTraits<Wireframe::FaceStrategy> {
    using Root = Wireframe::FaceParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::FaceOrThreeAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::None;
    static constexpr bool kHasStockSwitch = false;
    static constexpr bool kHasPartAllowance = false;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::Face;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
    static DoubleValue TotalDepth(Root& r) { return r.Strategy->TotalDepth.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

KAVRI_MILLING_STRATEGY_INSTANCES(extern, Wireframe::FaceStrategy)
