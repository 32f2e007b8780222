#pragma once
// The conversion of a two-axis profile machining: fills the kernel object of
// its task, and rewrites the computed path's stages afterwards.

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/NurbsConverter.h"

#include "kavri/host/Enumerable.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/kvpk/Entity.h"

#include <cstdint>
#include <memory>

#include "engine/strategies/ConversionHooks.h"

class mwWireframeBasedTpCalcParams;

namespace Kavri::Cam {
class Machining;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileConverter {
public:
    // Fills the kernel object for the context's machining; false when it
    // cannot be filled (no tool, no outline at the section level, no stock
    // section where the stock is cut beyond). Corrects a few parameter values
    // of the machining on the way.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib);
    // Rewrites the stages of the context's machining after the calculation.
    static void CompleteToolPath(StrategyContext& context);
};

// The outline of the placed bodies cut by the plane at `level` along the Z
// axis of the MCS (global without one), owned by the caller; empty when the
// plane misses them. Level and tolerance are lengths. With `reachable`, the
// loops a tool coming down the Z axis cannot reach (under material of the
// bodies above the level) are left out.
kvpk::UniqueEntityPtr<int> SectionBodiesOutline(std::shared_ptr<IEnumerable<PKBodyInfo>> bodies, MCS* mcs,
                                                DoubleValue level, DoubleValue tolerance, bool reachable = false);

// The machined bodies' section at `level` as the passes follow it: cut just
// below the level (else at it; `liftMetres` moves it back onto the level
// along the MCS's Z axis), in world coordinates, its loops turned by their
// nesting. With `holesOnly` only the loops inside the material (bores,
// pockets) and the islands within them: what a profile inside the solids
// follows. `found` is false where the level meets no reachable material;
// `wire` is empty then, and when the solids have no hole there.
struct BodiesSection {
    kvpk::UniqueEntityPtr<int> wire;
    double liftMetres = 0;
    bool found = false;
};
BodiesSection OrientedSectionOf(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies, MCS* mcs,
                                const DoubleValue& level, const DoubleValue& tolerance, bool holesOnly);

struct ContourRequest;

// What CollectContours takes for the machining: its elements (the part's,
// less the excluded ones, or the picked ones), frame, cutting side and offset.
ContourRequest ContourRequestOf(Machining& machining);

// Whether the passes cut inside the machined loops: Inside, or Auto when every
// machined element is a contour (profile or path); else they keep outside.
bool CutsInside(Machining& machining);

// Whether the machining profiles inside the solids it cuts from (CutSide
// Inside, in use): it follows their bores, not their outer outline.
bool ProfilesBores(Machining& machining);

namespace TwoAxis {

// The converters one conversion of a two-axis profile machining writes
// through, all over the same context and kernel object, and the kernel
// options that depend on the machining's geometry.
class Converter : public BasicMwConverter {
public:
    Converter(ToolPathTaskContext& context, mwGeoLib& geoLib);

    // The 2D containment of the area elements (none for the cycloid pass
    // form or without area elements).
    void SetContainment();
    // Inside 1 → 1, Outside 2 → 0; Auto 0 → 1 when every machined element is
    // a contour (profile or path), else 0.
    void SetCuttingSide(std::int32_t cutSide);
    // The order of passes (multiPass) or of regions and levels.
    void SetMachiningPriority(bool multiPass, std::int32_t priority);
    // The picked start points (points and vertices) in MCS millimetres.
    void SetStartPoints();

    mwWireframeBasedTpCalcParams& Wireframe() const;

    GeneralParametersConverter general;
    NurbsConverter curves;
    HeightParamsConverter heights;
    MachiningRegimesConverter regimes;
    LinkParametersConverter links;
};

}  // namespace TwoAxis
}  // namespace Kavri::Cam::MW::Wireframe
