#pragma once
// Which parameters of centering, countersink and counterbore are in use, and
// the values their own parameters take from the tool and the cutting regime;
// every other parameter goes to the strategy's hole auxiliary default getter.

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"

namespace Kavri::Cam::MW::HoleMaking {

// SafeGap is in use with UseFixture, TotalHoleDepth with the common depth,
// ExitValue (where the strategy has one) with the Exit bottom, DiveStep and
// MinimumDistance (drilling) with a pecking cycle; of the leads, which run
// straight along the axis, only the switches and heights (and the tool's entry
// part for reaming and tapping); of the movement level the safety zone's use
// while the height is inherited, its own plane while it is not; everything
// else is in use.
template <class Strategy>
class HoleCutterChecker : public ParameterUsageChecker {
public:
    explicit HoleCutterChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    bool Check(BaseParameterAccessor parameter) override;
};

using HoleCenteringChecker = HoleCutterChecker<HoleCenteringStrategy>;
using HoleCountersinkChecker = HoleCutterChecker<HoleCountersinkStrategy>;
using HoleCounterboreChecker = HoleCutterChecker<HoleCounterboreStrategy>;
using HoleDrillingChecker = HoleCutterChecker<HoleDrillingStrategy>;
using HoleReamingChecker = HoleCutterChecker<HoleReamingStrategy>;
using HoleThreadTappingChecker = HoleCutterChecker<HoleThreadTappingStrategy>;

// ExitValue: a centring tool's working length (0 for other tools), in the
// unit of the current value.
class HoleCenteringDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleCenteringDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleCenteringDefaultGetter(const HoleCenteringDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// TotalHoleDepth: the smaller of 1 mm and the tool's working length.
class HoleCountersinkDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleCountersinkDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleCountersinkDefaultGetter(const HoleCountersinkDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// The process feed's total: the feed rate; the plunge spindle speed's total:
// its percentage of the spindle speed. Both in the unit of the current total.
class HoleCounterboreDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleCounterboreDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleCounterboreDefaultGetter(const HoleCounterboreDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// ExitValue: a drill's point height (0 for other tools), in the unit of the
// current value.
class HoleDrillingDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleDrillingDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleDrillingDefaultGetter(const HoleDrillingDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// ExitValue: a reamer's entry part (0 for other tools); the process feed's
// total: the feed rate. Both in the unit of the current value.
class HoleReamingDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleReamingDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleReamingDefaultGetter(const HoleReamingDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

// ThreadPitch: the tap's pitch; ExitValue: a tap's entrance part (0 for other
// tools); the plunge feed's total and the feed rate: the thread step (the
// tap's pitch as a number per turn, 5 without a tool).
class HoleThreadTappingDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleThreadTappingDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleThreadTappingDefaultGetter(const HoleThreadTappingDefaultGetter&) = default;
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::HoleMaking
