#include "engine/framework/ConverterFunctionsTools.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/PickedElements.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::ConverterFunctions {

using namespace Kavri::Cam::Tools2;

namespace {

// Part masks and mode of the geometry requests made here.
constexpr uint32_t kSideAndDirectionMask = ToolGeometryParts::Side | ToolGeometryParts::Direction;  // 384
constexpr uint32_t kWorkingLengthMask = ToolGeometryParts::WorkingLength;                          // 8
constexpr uint32_t kRequestMode = ToolPartSide::Cutting;                                           // 2

Tool* ToolOf(const Machining* machining) { return machining ? machining->GetTool().GetReferencedTool() : nullptr; }

}  // namespace

DoubleValue GetMillingToolDiameter(const Machining* machining) {
    bool found = false;
    return GetMillingToolDiameter(machining, found);
}

DoubleValue GetMillingToolDiameter(const Machining* machining, bool& found) {
    const Tool* tool = ToolOf(machining);
    found = tool != nullptr;
    return tool ? Tools::GetMillDiameter(*tool) : Metres(0.0);
}

DoubleValue GetMaxStepover(const Machining* machining) { return GetMillingToolDiameter(machining) * 0.4; }

std::pair<ToolGeometrySide, ToolGeometryDirection> GetGeometryParamTool(Tool* tool) {
    if (!tool || !tool->GetLogic()) return {ToolGeometrySideNone, ToolGeometryDirectionNone};
    ToolGeometryRequest request(tool, 0, kSideAndDirectionMask, kRequestMode);
    if (!tool->GetLogic()->FillGeometry(request)) return {ToolGeometrySideNone, ToolGeometryDirectionNone};
    return {request.geometrySide, request.geometryDirection};
}

std::optional<DoubleValue> GetTapThreadDiameter(Tool* tool) {
    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return std::nullopt;
    return tap->Diameter.GetValue();
}

std::optional<ThreadDirection> GetTapThreadDirection(Tool* tool) {
    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return std::nullopt;
    return static_cast<ThreadDirection>(tap->ThreadDirection.GetValue());
}

DoubleValue GetTapThreadPitch(Tool* tool) {
    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return DoubleValue(0.0, KVUnits::Millimeter);
    return tap->Pitch.GetValue();
}

std::optional<ThreadStandard> GetTapThreadStandard(Tool* tool) {
    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return std::nullopt;
    return static_cast<ThreadStandard>(tap->ThreadStandard.GetValue());
}

DoubleValue GetTapEntrancePart(Tool* tool) {
    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return Metres(0.0);
    return Metres(InMetres(tap->EntryLength) + InMetres(tap->ChamferLength));
}

std::optional<DoubleValue> GetTapMaxDepthForConicHoles(Tool* tool, const LCSystem& frame, SelectableObject* face) {
    if (!tool) return std::nullopt;
    const auto entity = Picks::EntityOf(face);
    if (!entity) return std::nullopt;
    const PK_BOX_s box = Picks::BoxInFrame(*entity->element, frame);
    const double width = std::abs(box.coord[3] - box.coord[0]);

    const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool);
    if (!tap) return std::nullopt;
    if (std::abs(width * 1000.0) < kTol) return std::nullopt;
    const double halfAngle = InDegrees(tap->EntryAngle);
    if (!(halfAngle > kTol && halfAngle < 90.0 - kTol)) return std::nullopt;

    const double threadFactor = tap->ThreadFactor.GetValue().GetValue();
    const double pitch = InMetres(tap->Pitch);
    const double allowances = InMetres(tap->ChamferLength) + InMetres(tap->ConicDepthAllowance);
    const double taper = (width - InMetres(tap->Diameter) + 2.0 * pitch * threadFactor) /
                         (2.0 * std::tan(halfAngle * std::numbers::pi / 180.0));
    return Metres(allowances + taper);
}

std::optional<DoubleValue> GetToolEnteracneAngle(Tool* tool) {
    if (!tool) return std::nullopt;
    if (const auto countersink = ToolAccessorOf<CountersinkAxialToolParametersAccessor>(tool))
        return Degrees(InDegrees(countersink->Angle));
    if (const auto tap = ToolAccessorOf<TapAxialToolParametersAccessor>(tool))
        return Degrees(2.0 * InDegrees(tap->EntryAngle));
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool))
        return Degrees(InDegrees(drill->PointAngle));
    if (IsToolOfKind<CylinderMillParametersAccessor>(tool)) return Degrees(0.0);
    return std::nullopt;
}

std::optional<DoubleValue> GetToolWorkingLength(Tool* tool) {
    if (!tool) return std::nullopt;
    if (const auto countersink = ToolAccessorOf<CountersinkAxialToolParametersAccessor>(tool))
        return Metres(InMetres(countersink->WorkingLength));
    if (const auto centering = ToolAccessorOf<CenteringAxialToolParametersAccessor>(tool))
        return Metres(InMetres(centering->WorkingLength));
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool))
        return Metres(InMetres(drill->WorkingLength));
    if (const auto chamfer = ToolAccessorOf<ChamferMillParametersAccessor>(tool))
        return Metres(InMetres(chamfer->WorkingLength));
    if (!tool->GetLogic()) return std::nullopt;
    ToolGeometryRequest request(tool, 0, kWorkingLengthMask, kRequestMode);
    if (!tool->GetLogic()->FillGeometry(request) || !request.length) return std::nullopt;
    return Metres(*request.length);
}

std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const GeometricBody* body, int face) {
    return Kavri::Cam::Algorithms::ThreadHole3DHelper::GetThreadInfoEx(body, face);
}

std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const IdentifyElem* element) {
    return Kavri::Cam::Algorithms::ThreadHole3DHelper::GetThreadInfoEx(element);
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
