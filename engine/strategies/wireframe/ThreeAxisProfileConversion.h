#pragma once
// The conversion of a three-axis profile machining: the drive curves and the
// bodies the tool is checked against, the side the tool keeps to, passes and
// layers with their order, the containment, the regimes and the links.

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"

#include <optional>

#include "engine/strategies/ConversionHooks.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileConverter {
public:
    // Fills the kernel object for the context's machining; false, with
    // nothing written, when it has no tool.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Rewrites the stages of the context's machining after the calculation.
    static void CompleteToolPath(StrategyContext& context);
};

namespace ThreeAxis {

class Converter : public BasicMwConverter {
public:
    Converter(ToolPathTaskContext& context, mwGeoLib& geoLib)
        : BasicMwConverter(context, geoLib), general(context, geoLib), nurbs(context, geoLib), links(context, geoLib) {}

    // The one-way direction: 4 without a value (no direction of its own),
    // 0 for clockwise, 1 for counter-clockwise; other values write nothing.
    Converter& SetOneWayDirection(std::optional<int> direction);
    // The projection axis and the 2D containment curves of the area
    // elements, in the machining coordinate system; nothing without them.
    Converter& SetContainmentCurves();

    GeneralParametersConverter general;
    NurbsConverter nurbs;
    LinkParametersConverter links;
};

// What the drive curves of the machining are built from (the tool is checked
// against no body: the caller says whether it is).
DriveCurvesInput DriveCurvesInputOf(Machining& machining, NurbsConverter& nurbs);

}  // namespace ThreeAxis
}  // namespace Kavri::Cam::MW::Wireframe
