#pragma once
// The integer values of the three-axis profile enumerations that the code reads.

namespace Kavri::Cam::MW::Wireframe {

enum class ThreeAxisSourceGeometry { Part = 0, UserDefined = 2 };
enum class ThreeAxisMachiningSide { Left = 0, Right = 1, Center = 2, Outside = 3, Inside = 4 };
enum class ThreeAxisSortingOptions { FromTop = 0, FromBottom = 1 };
enum class ThreeAxisToolPointContact { Auto = 0, User = 4 };
enum class ThreeAxisOrder { Levels = 0, Regions = 1 };

}  // namespace Kavri::Cam::MW::Wireframe
