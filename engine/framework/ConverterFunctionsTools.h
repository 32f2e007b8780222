#pragma once
// Values of a machining's tool for defaults, checks and conversions: milling
// diameter and stepover, geometry side and direction, tap thread data,
// entrance angle and working length of axial tools, the deepest position of a
// tap in a conic hole, and the thread data of a threaded hole face.
//
// Lengths are metres and angles degrees unless a function says otherwise.
// A missing tool, logic or face, or a tool of another kind, gives the neutral
// answer each function names; nothing throws on its own account.

#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/math/LCSystem.h"

#include <optional>
#include <utility>

namespace Kavri::Cam::MW {

// Whether the tool's parameter set is of the kind whose accessor is given
// (the identifiers of the two parameter types are compared).
template <class KindAccessor>
bool IsToolOfKind(const Tool* tool) {
    if (!tool) return false;
    const auto& type = tool->GetParameters().GetType();
    return type && type->GetUID() == KindAccessor::GetType()->GetUID();
}

// The kind's accessor over the tool's parameters, or nothing for a missing
// tool or a tool of another kind.
template <class KindAccessor>
std::optional<KindAccessor> ToolAccessorOf(Tool* tool) {
    if (!IsToolOfKind<KindAccessor>(tool)) return std::nullopt;
    return KindAccessor(&tool->GetParameters());
}

namespace ConverterFunctions {

// The tool's milling diameter (0 m without machining or tool); `found` tells
// whether the machining has a tool.
DoubleValue GetMillingToolDiameter(const Machining* machining);
DoubleValue GetMillingToolDiameter(const Machining* machining, bool& found);
// The largest stepover: 0.4 of the milling diameter.
DoubleValue GetMaxStepover(const Machining* machining);

// The geometry side and direction the tool's logic reports; both 0 without
// tool or logic, or when the logic does not answer.
std::pair<ToolGeometrySide, ToolGeometryDirection> GetGeometryParamTool(Tool* tool);

// Thread data of a tap; empty (the pitch 0 mm) for a missing tool or a tool
// that is no tap.
std::optional<DoubleValue> GetTapThreadDiameter(Tool* tool);
std::optional<Tools2::ThreadDirection> GetTapThreadDirection(Tool* tool);
DoubleValue GetTapThreadPitch(Tool* tool);
std::optional<Tools2::ThreadStandard> GetTapThreadStandard(Tool* tool);
// The entry length plus the chamfer length of a tap; 0 m for other tools.
DoubleValue GetTapEntrancePart(Tool* tool);
// How deep a tap reaches in the conic face: the tap's two allowances plus the
// depth at which its entry taper meets the face's width along the frame's X.
// Empty without tool, face or element, for a tool that is no tap, for a face
// without width, or for an entry half-angle outside (0, 90) degrees.
std::optional<DoubleValue> GetTapMaxDepthForConicHoles(Tool* tool, const LCSystem& frame, SelectableObject* face);

// The full entrance angle of an axial tool in degrees: a countersink's cone,
// twice a tap's entry half-angle, a drill's point; 0 degrees for a cylinder
// mill; empty for other tools or without tool.
std::optional<DoubleValue> GetToolEnteracneAngle(Tool* tool);
// The working length in metres: the member of a countersink, centering tool,
// drill or chamfer mill, else what the tool's logic reports; empty when
// neither answers.
std::optional<DoubleValue> GetToolWorkingLength(Tool* tool);

// Thread data of a threaded hole face, as the host's thread-hole helper gives it.
std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const GeometricBody* body, int face);
std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const IdentifyElem* element);

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
