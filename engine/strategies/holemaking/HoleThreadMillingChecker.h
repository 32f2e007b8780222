#pragma once
// Which thread-milling parameters are in use, the values its parameters take
// from the tool and the holes, and the thread height of a standard profile.

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "kavri/host/ToolLogics.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// The machining's tool as a thread mill; none without a tool or for a tool of
// another kind.
std::optional<Tools2::ThreadMillParametersAccessor> GetThreadMill(const Machining& machining);

// How a thread mill states its thread: multi-turn (kind 1), and whether the
// thread is given by pitch or by threads per inch. All false without a thread mill.
struct ThreadMillThreadKind {
    bool multiTurn = false;
    bool byPitch = false;
    bool byTpi = false;
};
ThreadMillThreadKind ClassifyThreadMill(const std::optional<Tools2::ThreadMillParametersAccessor>& mill);

class HoleThreadMillingChecker : public ParameterUsageChecker {
public:
    explicit HoleThreadMillingChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    bool Check(BaseParameterAccessor parameter) override;
};

class HoleThreadMillingDefaultGetter : public DefaultValueGetter {
public:
    explicit HoleThreadMillingDefaultGetter(Machining& machining) : DefaultValueGetter(machining) {}
    HoleThreadMillingDefaultGetter(const HoleThreadMillingDefaultGetter&) = default;

    // The depth and axial passes that follow from the tool, the thread's pitch,
    // threads per inch and height; the hole auxiliary defaults for the rest.
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;

    // A hole's own thread value (its pitch, threads per inch or thread height)
    // in effect: the stored one unless it is taken from source, else the
    // geometry's `shared` value where that is typed, else the model's.
    DoubleValue HoleValue(const DoubleParameterAccessor& own, const DoubleParameterAccessor* shared);

    // The thread height in millimetres of a 60, 55 or 30 degree profile (0 for
    // any other angle).
    static double GetGOSTThreadHeight(const DoubleValue& angle, const DoubleValue& pitch);

private:
    VariantValue AxialPasses(HoleThreadMillingParametersAccessor& root, const BaseParameterAccessor& parameter);
    DoubleValue ThreadPitch(HoleThreadMillingParametersAccessor& root);
    DoubleValue ThreadsPerInch();
    DoubleValue ThreadHeight(HoleThreadMillingParametersAccessor& root, const BaseParameterAccessor& parameter);
};

}  // namespace Kavri::Cam::MW::HoleMaking
