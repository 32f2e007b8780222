#pragma once
// The conversion of a face milling machining: the outline of what is faced,
// placed at the driving plane and widened by the border expansion, becomes
// the kernel's drive curves for its face passes; the layers, the angle and
// start corner, the regimes and the links follow.

#include "engine/convert/BasicMwConverter.h"

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Wireframe {

struct FaceParametersAccessor;

class FaceConverter {
public:
    // Fills the kernel object for the context's machining; false when it has
    // no tool or the stock to face gives no outline at all.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Rewrites the stages of the context's machining after the calculation.
    static void CompleteToolPath(StrategyContext& context);
};

namespace Face {

// The kernel's start corner for the passes' angle and direction.
int StartCorner(double angleDegrees, bool climb);

// How far (mm) the outline is widened by a border expansion of `percent` of
// the tool's diameter: D·(B − 60 + k)/100, k by where the tool stands against
// the border (`toolLocation`: on it 50, inside 0, outside −50).
double BorderExpansionMm(double diameter, double percent, int toolLocation);
// The largest border expansion (percent) that widens the outline by `mm`.
double BorderExpansionFor(double mm, double diameter, int toolLocation);

class Converter : public BasicMwConverter {
public:
    using BasicMwConverter::BasicMwConverter;
    // The kernel's machining angle (the user's less 90 degrees) and the
    // corner the passes start from.
    Converter& SetMachiningAngleAndStartCorner(FaceParametersAccessor& parameters);
};

}  // namespace Face
}  // namespace Kavri::Cam::MW::Wireframe
