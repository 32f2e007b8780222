#pragma once
// The conversion of a triangle-mesh constant-cusp machining: fills the
// kernel object of its task, and rewrites the computed path's stages
// afterwards. Also the collection of the machining's bodies with their
// allowances, which the conversion hands to the kernel.

#include "engine/framework/ConverterFunctionsBodies.h"

#include <vector>

#include "engine/strategies/ConversionHooks.h"

class mwCurvArray;

namespace Kavri::Cam {
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class NurbsConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspConverter {
public:
    // Fills the kernel object for the context's machining; false, with only
    // the output type written, when the machining has no tool. Stores on the
    // way the values the kernel cannot take as set (UseStock without stock,
    // pass form and section leads outside Mesh, top and bottom starts of UV
    // curves, automatic first entry and last exit).
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    static void CompleteToolPath(StrategyContext& context);
};

struct BodySelection {
    std::vector<CamGeometryAllowance> Geometries;
    std::vector<bool> ReverseFlags;  // one per geometry
    bool CollectCheckBodies = false;
    bool UseReverseFlags = false;
    Part* MachiningPart = nullptr;
};

struct CollectedBodies {
    std::vector<PkBodyInfoAllowance> Bodies;
    std::vector<PKBodyInfo> CheckBodies;
};

// The machining bodies with their allowances (reversed copies where asked),
// and the bodies for gouge and collision checks: the owning bodies of picked
// faces, or the part's bodies when only the part is checked. Global placements.
CollectedBodies CollectBodyInfoAllowances(const BodySelection& selection);

// Appends the curves of a copy of the wire, moved by the placement and then
// into the MCS, restarted `start` metres along it when that is not 0. A
// reversed wire gives its curves reversed and in the opposite order, so that
// the chain still runs end to start.
void AddControlCurves(int wire, const KVM::SSE::Matrix4d& placement, const KVM::SSE::Matrix4d& toMcs, bool reverse,
                      double start, NurbsConverter& curves, mwCurvArray& target);

}  // namespace Kavri::Cam::MW::TriangleBased
