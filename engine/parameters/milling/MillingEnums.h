#pragma once
// Enumerations the milling groups and their users switch on.

#include <cstdint>

namespace Kavri::Cam::MW::Enums {

// How a milling path is entered first or left last, and the transition kinds.
enum class EntryExitType : int32_t {
    AsEntry = 0,
    Auto = 1,
    WorkPlane = 2,
    StartEndPoint = 3,
    ClearancePlane = 4,
    ClearanceArea = 5,
    NextLayer = 6,
    None = 10,
};

}  // namespace Kavri::Cam::MW::Enums

namespace Kavri::Cam::MW {

// "As entry" as an integer parameter stores it.
inline constexpr int kAsEntry = static_cast<int>(Enums::EntryExitType::AsEntry);

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Milling {

// The value lists of the milling lead groups.
enum class LeadInTypes : int32_t { Auto = 0, Line = 1, Arc = 2, Helical = 3, Zigzag = 4, Profile = 5, User = 6, Common = 10 };
enum class LeadInActivationTypes : int32_t { FirstEntry = 0, WithinGroup = 1, BetweenGroups = 2, BetweenLayers = 3, BetweenAreas = 4 };
enum class LeadInPriorityTypes : int32_t { Line = 0, Helical = 1, Zigzag = 2, Profile = 3 };
enum class LineShapes : int32_t { Vertical = 0, Horizontal = 1, Tangential = 2, Slant = 3, Orthogonal = 4, Smooth = 5 };
enum class ExtensionTypes : int32_t { VerticalArc = 0, HorizontalArc = 1, TangentialLine = 2, OrthogonalLine = 3 };
enum class WorkingMovementGap : int32_t { PreviousLayer = 0, CurrentLayer = 1 };
enum class AuxiliaryTransitionMovementType : int32_t { Horizontal = 0, Direct = 1, Arc = 2, Surface = 3, Spline = 4, Step = 5 };

}  // namespace Kavri::Cam::MW::Milling
