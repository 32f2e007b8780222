#pragma once
// What every layer of a plunge task shares, prepared once when the task is
// made: the layer stepping, the target bodies and contours, the fixture and
// stock bodies (all placed in the machining frame) and the pre-drilled holes;
// and the step that completes a copy of the fill-layer prototype for one
// layer (drive curves, fixture curves, stock, drill points, heights).

#include "engine/strategies/plunge/PlungeSectionInfo.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/kvpk/Entity.h"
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

// Straight wires from the top to the bottom of the holes that open a void for
// the tool: bare points (no diameter), and holes at least as wide as the tool
// less twice the maximum stepover.
std::vector<kvpk::UniqueEntityPtr<int>> MakeDrillSegments(Machining& machining, const std::vector<DrillHole>& holes);

// The targets less the tools, each target cut by copies of the tools of its
// own. A target the kernel cannot cut stays in the result whole (it is stock
// that is there all the same) and is counted in `uncut`.
std::vector<kvpk::UniqueEntityPtr<int>> SubtractBodies(std::vector<kvpk::UniqueEntityPtr<int>>& targets,
                                                       const std::vector<kvpk::UniqueEntityPtr<int>>& tools,
                                                       std::size_t& uncut);

// The outline of a section in which only the voids (regions inside the
// material) that a drill segment reaches stay open; the others are filled,
// since the tool has no way into them. Empty when the outline cannot be
// taken apart into regions: the caller keeps its own outline then.
kvpk::UniqueEntityPtr<int> ExcludeDrilledVoids(int outline, const std::vector<int>& segments);

// The layers' input. Everything the calculation thread reads is taken here,
// on the thread that makes the task, so the layers never read the document.
struct PlungeLayerFillerContext {
    explicit PlungeLayerFillerContext(Machining& machining);

    std::vector<PKBodyInfo> targetBodies;    // filled by the fill-layer conversion
    std::vector<PKBodyInfo> targetContours;  // oriented wires, filled by the fill-layer conversion
    PlungeSectionInfo sectionInfo;
    std::vector<PKBodyInfo> fixtureBodies;
    std::vector<PKBodyInfo> stockBodies;  // owned copies in the machining frame, drilled holes cut out
    std::vector<DrillHole> drillHoles;
    std::vector<kvpk::SharedEntityPtr> drillSegments;
    // What the layers' run reports: stock bodies the drill holes could not be cut from.
    std::vector<CString> warnings;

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
