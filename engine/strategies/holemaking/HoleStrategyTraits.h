#pragma once
// What the hole-making templates (the regime checker, its conversion,
// validation and from-source handler, and the auxiliary default getter) need
// to know of a hole strategy S besides its parameter tree.
//
// Every hole strategy's top-level group (S::GetParameters(Machining&)) has the
// nested groups "Geometry", "Strategy", "MachiningRegimes" (the shared
// HoleMakingMachiningFitsParametersAccessor) and "AuxiliaryTransformation"
// (with "EntryAndExit", "LeadInOut" and "MovementLevel"); the templates read
// them by name. A strategy tells the rest in a specialization of
// HoleStrategyTraits<S>:
//
//   static constexpr HoleRegimeColumn kRegimeColumn;   which regime rules apply
//   static auto& Holes(Geometry&);                     the geometry's hole list
//   static constexpr bool kHasSafeGap;                 the geometry has SafeGap and UseFixture
//
// and, where the regime rules read them (a rule reading a value the traits do
// not give throws std::logic_error):
//
//   static int HoleBottom(Root&);             centering, counterbore, drilling, reaming
//   static int DrillingType(Root&);           drilling: Common 0, BreakingChips 1, FullOutput 2
//   static int ThreadMillingStrategy(Root&);  thread milling: Internal 0, External 1

#include "engine/convert/HoleMakingConverter.h"

namespace Kavri::Cam::MW::HoleMaking {

// The columns of the regime usage rules, one per hole strategy.
enum class HoleRegimeColumn { Centering, Counterbore, Countersink, Drilling, Reaming, ThreadMilling, ThreadTapping };

template <class Strategy>
struct HoleStrategyTraits;

// Which hole-making parameter set of the kernel a strategy's regimes go to.
constexpr MwHoleMakingStrategyType KernelHoleTypeOf(HoleRegimeColumn column) {
    switch (column) {
        case HoleRegimeColumn::Reaming: return MwHoleMakingStrategyType::Reaming;
        case HoleRegimeColumn::ThreadTapping: return MwHoleMakingStrategyType::ThreadTapping;
        case HoleRegimeColumn::ThreadMilling: return MwHoleMakingStrategyType::ThreadMilling;
        default: return MwHoleMakingStrategyType::Drilling;
    }
}

}  // namespace Kavri::Cam::MW::HoleMaking
