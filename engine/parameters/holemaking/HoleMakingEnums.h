#pragma once
// The value lists of the hole-making strategies' own enumerated parameters,
// with the program's enumerations of the same values.

#include "kavri/host/EnumDescriptors.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

enum class HoleDepthType : int { Specified = 0, Common = 1 };
enum class HoleBottom : int { Specified = 0, Exit = 1 };
enum class HoleDrillingStrategyType : int { Common = 0, BreakingChips = 1, FullOutput = 2 };

enum class ThreadMillingStrategy : int { Internal = 0, External = 1 };
enum class AxialPassesMethods : int { Auto = 0, User = 1 };
enum class StepSelectionMethod : int { Cuts = 0, Distance = 1, LeftoverPart = 2 };

// Lists under "KavriCAM:MW.HoleMaking.Drilling": each value's text is the
// translation of that prefix + "." + list name + "." + value name. Built once,
// at first use; every call answers the same list.
std::shared_ptr<EnumDescriptors> GetHoleDepthTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetHoleBottomDescriptors();
std::shared_ptr<EnumDescriptors> GetHoleDrillingStrategyTypeDescriptors();

// Lists of thread milling, under "KavriCAM:MW.HoleMaking.ThreadMilling".
std::shared_ptr<EnumDescriptors> GetAxialPassesMethodsDescriptors();
std::shared_ptr<EnumDescriptors> GetStepSelectionMethodDescriptors();
std::shared_ptr<EnumDescriptors> GetThreadMillingStrategyDescriptors();

}  // namespace Kavri::Cam::MW::HoleMaking
