#pragma once
// Centering, countersink and counterbore as the host sees them: strategy
// information, the generic task over the unit's conversion, the validator,
// the completion of the computed path and the values their parameters take
// from the model.

#include "engine/parameters/holemaking/HoleCutterParametersAccessors.h"
#include "engine/strategies/holemaking/HoleAxialStrategyT.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleCenteringValidator;
class HoleCenteringDefaultGetter;
class HoleCountersinkValidator;
class HoleCountersinkDefaultGetter;
class HoleCounterboreValidator;
class HoleCounterboreDefaultGetter;

class HoleCenteringStrategy
    : public HoleAxialStrategyT<HoleCenteringStrategy, HoleCenteringParametersAccessor, CamCommandId::CamCommandId(41),
                                HoleCenteringValidator, HoleCenteringDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCentering;
    static constexpr const wchar_t* kTaskKind = L"Centering";

    StrategyInfo GetInfo() const override;
};

class HoleCountersinkStrategy
    : public HoleAxialStrategyT<HoleCountersinkStrategy, HoleCountersinkParametersAccessor, CamCommandId::CamCommandId(42),
                                HoleCountersinkValidator, HoleCountersinkDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCountersink;
    static constexpr const wchar_t* kTaskKind = L"Countersink";

    StrategyInfo GetInfo() const override;
};

class HoleCounterboreStrategy
    : public HoleAxialStrategyT<HoleCounterboreStrategy, HoleCounterboreParametersAccessor, CamCommandId::CamCommandId(43),
                                HoleCounterboreValidator, HoleCounterboreDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCounterbore;
    static constexpr const wchar_t* kTaskKind = L"Counterbore";

    StrategyInfo GetInfo() const override;
};

template <>
struct HoleStrategyTraits<HoleCenteringStrategy> {
    using Root = HoleCenteringParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Centering;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

template <>
struct HoleStrategyTraits<HoleCountersinkStrategy> {
    using Root = HoleCountersinkParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Countersink;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
};

template <>
struct HoleStrategyTraits<HoleCounterboreStrategy> {
    using Root = HoleCounterboreParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Counterbore;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleCounterboreGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

}  // namespace Kavri::Cam::MW::HoleMaking
