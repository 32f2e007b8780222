#pragma once
// A depth a strategy cuts in equal steps, as a document writes it: its form
// shows the depth the strategy measures (read only) and keeps the number of
// steps and the step from each other over it, the one typed giving the other.
// A document is read the same way, so that the form, the listing and the path
// take the same numbers; values that do not fit are refused.

#include "kavri/host/Machining.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Strategy.h"

#include <functional>
#include <optional>
#include <vector>

namespace Kavri::Cam::MW {

struct SteppedDepth {
    const DoubleParameterAccessor* depth = nullptr;
    const IntParameterAccessor* count = nullptr;
    const DoubleParameterAccessor* step = nullptr;
    // The count the strategy cuts follows the step (false: the step follows the count).
    bool countFollowsStep = true;
    // How many steps of the step (mm) the strategy counts over the depth (mm); nothing where none.
    std::function<std::optional<int>(double depthMm, double stepMm)> countOf;
    // What bounds the depth, for the message that refuses a depth typed ("the limits MinZ and MaxZ").
    const char* measuredFrom = "its geometry";
};

// Settles the three where the document writes any of them and the depth is in
// use: a depth written must be the one the strategy measures (to 0.01 mm); a
// count written gives the step over the depth where the step follows it, a step
// written the count where the count follows it; a count and a step written
// together must fit the depth. Over no depth the numbers stand as written.
WrittenValuesSettlement SettleWrittenSteps(Machining& machining, const std::vector<ParameterFullId>& written,
                                           const SteppedDepth& layers, bool depthInUse);

}  // namespace Kavri::Cam::MW
