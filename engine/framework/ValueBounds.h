#pragma once
// The limits every strategy's values keep, by the kind of value rather than
// parameter by parameter: a count (of layers, passes, cuts) at most
// kMostCount; a part allowance no deeper into the part than the milling
// tool's radius and no larger than the part; a step no finer than the
// part's size in kMostSteps steps; a milling depth step no deeper than the
// tool's flutes and no finer than the part's size in kMostLayers layers; an
// expansion, offset or clearance of the machined area no larger than the
// part; a feed above 0 no slower than kSlowestFeed mm/min.
// Beyond them a calculation either never ends or gives what nobody
// machines; validate and generate both refuse them in these words, naming
// the limit.

#include "engine/framework/ParameterUsageChecker.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ValidityChecker.h"

#include <optional>

namespace Kavri::Cam::MW {

inline constexpr int kMostCount = 1000;
inline constexpr double kMostSteps = 10000.0;
inline constexpr double kMostLayers = 200.0;
inline constexpr double kSlowestFeed = 0.01;  // mm/min
// A constant-cusp finish's passes each run over the whole part: at most this
// many over its size (0.4 mm on a 120 mm part, about 25 s of calculation).
inline constexpr double kMostCuspPasses = 300.0;

// States the limits on the checker for every parameter of the machining's
// set in use; answers whether all of them hold.
bool ExpectValuesWithinBounds(Auxiliary::BaseValidityChecker& checker, Machining& machining,
                              ParameterUsageChecker& usage);

// The largest side of the part's box in the machining's frame (mm; the
// stock's without a part), the size the limits above are measured by;
// nothing without either.
std::optional<double> PartSizeOf(Machining& machining);

}  // namespace Kavri::Cam::MW
