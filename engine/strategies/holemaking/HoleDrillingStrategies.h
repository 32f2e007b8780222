#pragma once
// Drilling, reaming and thread tapping as the host sees them: strategy
// information, the generic task over the hole conversion, the validator, the
// completion of the computed path and the values their parameters take from
// the model. Tapping also answers the host's feed and speed requests itself.

#include "engine/parameters/holemaking/HoleDrillingFamilyParametersAccessors.h"
#include "engine/strategies/holemaking/HoleAxialStrategyT.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleDrillingValidator;
class HoleDrillingDefaultGetter;
class HoleReamingValidator;
class HoleReamingDefaultGetter;
class HoleThreadTappingValidator;
class HoleThreadTappingDefaultGetter;

class HoleDrillingStrategy
    : public HoleAxialStrategyT<HoleDrillingStrategy, HoleDrillingParametersAccessor, CamCommandId::CamCommandId(35),
                                HoleDrillingValidator, HoleDrillingDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleDrilling;
    static constexpr const wchar_t* kTaskKind = L"Drilling";

    StrategyInfo GetInfo() const override;
};

class HoleReamingStrategy
    : public HoleAxialStrategyT<HoleReamingStrategy, HoleReamingParametersAccessor, CamCommandId::CamCommandId(39),
                                HoleReamingValidator, HoleReamingDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleReaming;
    static constexpr const wchar_t* kTaskKind = L"Reaming";

    StrategyInfo GetInfo() const override;
};

class HoleThreadTappingStrategy
    : public HoleAxialStrategyT<HoleThreadTappingStrategy, HoleThreadTappingParametersAccessor, CamCommandId::CamCommandId(40),
                                HoleThreadTappingValidator, HoleThreadTappingDefaultGetter> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleThreadTapping;
    static constexpr const wchar_t* kTaskKind = L"Thread tapping";

    StrategyInfo GetInfo() const override;
    // Fills feed, rapid feed and spindle speed from the cutting regime for a
    // request of any of them; false without machining or such a request.
    bool GetData(StrategyDataContext& context) const override;
    // Writes the feed (first) or the spindle speed back; never the rapid feed.
    bool SetData(StrategyDataContext& context) const override;
    // The tap's feed is a length per turn.
    CString fakeFeedrateUnit() const override;
    // The feed rate and the totals that follow it are lengths per turn.
    CString GetValueUnitText(Machining& machining, const ParameterFullId& path,
                             const kvtypes::Unit* length) const override;

    // The feed a tap takes per turn: its pitch in millimetres, as a number
    // without unit; 5 without machining or tool.
    static DoubleValue GetThreadStepDefValue(Machining* machining);
};

template <>
struct HoleStrategyTraits<HoleDrillingStrategy> {
    using Root = HoleDrillingParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Drilling;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
    static int DrillingType(Root& root) { return root.Strategy.Get()->Type.GetValue(); }
};

template <>
struct HoleStrategyTraits<HoleReamingStrategy> {
    using Root = HoleReamingParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Reaming;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

template <>
struct HoleStrategyTraits<HoleThreadTappingStrategy> {
    using Root = HoleThreadTappingParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::ThreadTapping;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

}  // namespace Kavri::Cam::MW::HoleMaking
