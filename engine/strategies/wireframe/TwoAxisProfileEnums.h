#pragma once
// The values of the two-axis profile strategy's own enumerated parameters
// that its code switches on.

#include <cstdint>

namespace Kavri::Cam::MW::Wireframe {

// TwoAxisProfileStrategy.StrategyType: clear the region, or follow the contour.
enum class TwoAxisStrategyType : int32_t { Rough = 0, Profile = 1 };

// TwoAxisProfileStrategy.PassForm (there is no value 3).
enum class TwoAxisPassForm : int32_t { ParallelPasses = 0, Equidistant = 1, Spiral = 2, Adaptive = 4, Cycloid = 5 };

// TwoAxisProfileGeometry.SourceGeometry (1, the stock, is no longer offered).
enum class TwoAxisSourceGeometry : int32_t { Part = 0, Stock = 1, UserDefined = 2 };

// TwoAxisProfileStrategy.ProfileInitialMachiningPosition.
enum class TwoAxisInitialMachiningPosition : int32_t { Top = 2, Bottom = 3 };

}  // namespace Kavri::Cam::MW::Wireframe
