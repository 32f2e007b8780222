#pragma once
// The triangle-mesh constant-cusp strategy as the milling templates see it:
// its traits, and the template instances the engine library builds once for it.

#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/strategies/milling/MillingStrategyInstances.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"

namespace Kavri::Cam::MW::Milling {

template <>
struct MillingStrategyTraits<TriangleBased::ConstantCuspStrategy> {
    using Root = TriangleBased::ConstantCuspParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::ConstantCusp;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::StockAllowedExpansion;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::ConstantCusp;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static bool Zigzag(Root& r) { return r.Strategy->ZigZag.GetValue(); }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static int MachiningGeometry(Root& r) { return r.Geometry->MachiningGeometry.GetValue(); }
    static int LayersNumber(Root& r) { return r.Strategy->Layers->LayersNumber.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->Layers->DepthStep.GetValue(); }
    static DoubleValue TotalDepth(Root& r) { return r.Strategy->Layers->TotalDepth.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

KAVRI_MILLING_STRATEGY_INSTANCES(extern, TriangleBased::ConstantCuspStrategy)
