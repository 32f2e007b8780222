#pragma once
// What the profile and rough conversions share: the turning method and
// pattern, the tool's reference point and mirror, the stock remain, the
// outlines spun from the targets, the area outside the fixture, the stock
// containment, the cutting side and the containment by the part or the
// limitations. Instantiated for ProfileStrategy and RoughStrategy. The start
// (tool, method, tool frame) serves the groove conversion too.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/EnumDescriptorSets.h"
#include "kavri/math/LCSystem.h"
#include "kavri/host/CamObjects.h"
#include "kavri/math/Vector.h"
#include "kavri/win/CString.h"

#include "engine/strategies/ConversionHooks.h"

#include <vector>

namespace Kavri::Cam {
class Tool;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class ParameterUsageChecker;
class TurningConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Turning {

// Checks the machining has a tool, else says `noTool` in `reason` and gives
// false; then sets the kernel to compute a turning path.
bool StartTurningConversion(ToolPathTaskContext& context, mwGeoLib& geoLib, const wchar_t* noTool, CString& reason);

// The frames a turning conversion works in, once the tool's reference point
// is set.
struct TurningToolFrame {
    KVM::SSE::Matrix4d mirror;  // the machine frame's mirror to the tool's side
    LCSystem lcs;               // the machine frame, mirrored
};
// Sets the tool's reference point and gives the frames for it.
TurningToolFrame PlaceTurningTool(TurningConverter& turning, Tool* tool, MW::Enums::RotationDirection spindle,
                                  const DoubleValue& tilt, bool fixTracePoint, const LCSystem& machineLcs);

// How one strategy's conversion differs in the shared part.
struct ContourConversionOptions {
    int pattern;          // the kernel's turning pattern
    int toleranceDegree;  // the degree of the turning tolerance for the geometry quality
    // The part's elements the strategy takes.
    std::vector<CamGeometryWrap> (*partGeometries)(Part* part, MCS* mcs);
    const wchar_t* noOutline;  // the reason when the geometry gives no outline
    const wchar_t* noStock;    // the reason when the stock to bound by is missing
};

// What the strategy's own values are set against.
struct ContourConversionFrame {
    KVM::SSE::Matrix4d mirror;  // the machine frame's mirror to the tool's side
    int side = 0;               // the kernel's cutting side: 0 outside, 1 inside, 2 face
};

// The kernel's cutting side that is the face.
inline constexpr int kContourFaceSide = 2;

// Fills the shared part of the kernel object; false, with what to do about it
// in `reason`, when there is no tool, no stock where the strategy bounds by
// it (rough always, profile with UseStock), or the geometry gives no outline
// or containment. `usage` is the strategy's checker.
template <class Strategy>
bool ConvertContourGeometry(ToolPathTaskContext& context, mwGeoLib& geoLib, ParameterUsageChecker& usage,
                            const ContourConversionOptions& options, ContourConversionFrame& frame, CString& reason);


}  // namespace Kavri::Cam::MW::Turning
