#pragma once
// What every layer of a plunge task shares, prepared once when the task is
// made: the layer stepping, the target bodies and contours, the fixture and
// stock bodies (all placed in the machining frame) and the pre-drilled holes;
// and the step that completes a copy of the fill-layer prototype for one
// layer (drive curves, fixture curves, stock, drill points, heights).

#include "engine/strategies/plunge/PlungeSectionInfo.h"
#include "engine/task/ToolPathTaskContext.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <vector>

class mwGeoLib;

namespace Kavri::Cam::MW::Plunge {

// One pre-drilled point as a hole in the machining frame: from the stock's
// top above the point down to its depth below it.
struct DrillHole {
    KVM::SSE::Vector3d top;
    KVM::SSE::Vector3d bottom;
    double radius = 0.0;  // metres
};

// The machining's pre-drilled holes; none when they are not in use or there
// is no stock. Points that are not picked points are skipped.
std::vector<DrillHole> CollectDrillHoles(Machining& machining);

// The layers' input. Everything the calculation thread reads is taken here,
// on the thread that makes the task, so the layers never read the document.
struct PlungeLayerFillerContext {
    explicit PlungeLayerFillerContext(Machining& machining);

    std::vector<PKBodyInfo> targetBodies;    // filled by the fill-layer conversion
    std::vector<PKBodyInfo> targetContours;  // oriented wires, filled by the fill-layer conversion
    PlungeSectionInfo sectionInfo;
    std::vector<PKBodyInfo> fixtureBodies;
    std::vector<PKBodyInfo> stockBodies;
    std::vector<DrillHole> drillHoles;

    // Values of the machining read once: what the layers are cut with.
    bool eachLayer = false;       // contours per layer, else from one section
    bool rough = true;            // Rough, else Profile
    bool useFixture = true;
    bool useStock = true;
    bool drillPointsInUse = false;
    double sectionLevel = 0.0;    // metres, machining frame (one-section mode)
    double layerAllowance = 0.0;  // metres: axial or global allowance, stored value
    double heightOffset = 0.0;    // metres: the allowance the fill heights take (resolved)
    double depthStep = 0.0;       // metres
    double targetTolerance = 1e-5;  // metres, from the geometry quality
    double outlineTolerance = 1e-5;
    int geometryQuality = 0;
};

// Completes the copy of the fill-layer prototype for the layer. Always true.
bool FillLayer(ToolPathTaskContext& context, mwGeoLib& layer, const PlungeLayerFillerContext& input, uint64_t index);

}  // namespace Kavri::Cam::MW::Plunge
