// The turning tool against the spindle: the side and direction predicates,
// the kernel's cutting side, the tool's reference point and tilt, and the
// one-to-one turning parameters.

#include "engine/convert/turning/TurningConverter.h"

#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/TurningToolConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/host/TurningToolContour.h"
#include "kavri/host/TurningTools.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

constexpr int kRadial = 2;
constexpr int kRightSide = 1;
constexpr int kLeftSide = 2;

std::pair<int, int> SideAndDirection(Tool* tool) {
    const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
    return {static_cast<int>(side), static_cast<int>(direction)};
}

// Only tools the tool conversion makes a turning tool of are set up.
bool IsTurningTool(Tool* tool) {
    return tool && tool->GetLogic() &&
           tool->GetLogic()->GetInfo().ToolClass == static_cast<uint32_t>(ToolClass::Turning);
}

bool IsClockwise(RotationDirection r) { return r == RotationDirection::Clockwise; }

// Turned counter-clockwise by the angle (radians).
Vector2d Turned(const Vector2d& p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// The centres of the arcs of the tool's cutting contour; nothing when the
// logic fills no contour.
std::vector<Vector2d> ArcCenters(Tool* tool) {
    std::vector<Vector2d> centers;
    if (!tool || !tool->GetLogic()) return centers;
    ToolGeometryRequest request(tool, 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    if (!request.Fill()) return centers;
    for (const auto& segment : request.contour)
        if (segment->GetKind() == Geometry2D::SegmentKind::Arc)
            centers.push_back(static_cast<const Geometry2D::Arc&>(*segment).GetCenter());
    return centers;
}

// The centre nearest to (or farthest from) the contour origin; the first of
// equally near (far) ones; (0, 0) without arcs.
Vector2d PickCenter(const std::vector<Vector2d>& centers, bool farthest) {
    Vector2d best{0, 0};
    double bestDistance = 0.0;
    bool any = false;
    for (const Vector2d& c : centers) {
        const double d = c.LengthSquared();
        if (!any || (farthest ? d > bestDistance : d < bestDistance)) {
            best = c, bestDistance = d, any = true;
        }
    }
    return best;
}

int SideFromValue(double v) {
    if (-kTol < v && v < kTol) return mwTurningTpCalcParams::FRONT;
    return v < -kTol ? mwTurningTpCalcParams::INSIDE : mwTurningTpCalcParams::OUTSIDE;
}
}  // namespace

bool TurningConverter::IsClockwiseAndRight(Tool& tool, RotationDirection r) {
    const int direction = SideAndDirection(&tool).second;
    return (direction != kRadial) != !IsClockwise(r);
}

bool TurningConverter::IsDirectionRelevant(Tool& tool, RotationDirection r) {
    const int side = SideAndDirection(&tool).first;
    return (side == kRightSide) != IsClockwise(r);
}

bool TurningConverter::IsMirrored(Tool* tool, RotationDirection r) {
    const int side = tool ? SideAndDirection(tool).first : 0;
    return IsClockwise(r) == (side == kRightSide);
}

Vector2d TurningConverter::GetToolCornerCenter(Tool* tool, const DoubleValue& angle) {
    const double a = angle.GetValueAs(KVUnits::Radian);
    return Turned(PickCenter(ArcCenters(tool), false), -a);
}

Vector2d GetTurningToolTipCenter(Tool* tool, const DoubleValue& tilt) {
    return Turned(PickCenter(ArcCenters(tool), true), tilt.GetValueAs(KVUnits::Radian));
}

TurningConverter& TurningConverter::SetCuttingSide(Tool* tool, RotationDirection r, const DoubleValue& angle) {
    if (!IsTurningTool(tool)) return *this;
    const double s = IsDirectionRelevant(*tool, r) ? 1.0 : -1.0;
    int side = mwTurningTpCalcParams::OUTSIDE;
    if (dynamic_cast<const ToolLogics::GrooveTurningCutter*>(tool->GetLogic())) {
        // A groove blade: its setting to the axis, signed by the tool's hand
        // and direction, added to the tool angle.
        ToolGeometryRequest request(tool, 0, ToolGeometryParts::Side | ToolGeometryParts::Direction,
                                    ToolPartSide::Cutting);
        request.Fill();
        const double f1 = request.geometryDirection == ToolGeometryDirectionRadial ? -1.0 : 1.0;
        const double f2 = request.geometrySide == ToolGeometrySideLeft ? -1.0 : 1.0;
        const double p = ToolLogics::GrooveTurningCutter::GetParameters(*tool).PlaneAngle.GetValueAs(KVUnits::Degree);
        side = SideFromValue((angle.GetValueAs(KVUnits::Degree) + p * f1 * f2) * s);
    } else {
        const double x = GetToolCornerCenter(tool, angle).x;
        if (-kTol < x && x < kTol)
            side = mwTurningTpCalcParams::FRONT;
        else
            side = x * s < -kTol ? mwTurningTpCalcParams::INSIDE : mwTurningTpCalcParams::OUTSIDE;
    }
    if (side == mwTurningTpCalcParams::FRONT) Turning().SetExtendProfileToStock(2);
    Turning().SetCuttingSide(side);
    return *this;
}

Vector3d TurningConverter::GetToolReferencePoint(Machining& machining, RotationDirection r, const DoubleValue& tilt,
                                                 bool mode) {
    Tool* tool = MachiningGetterWrap(&machining).GetTool();
    const Vector2d t = machining.GetToolTrackingPoint();
    const Vector2d c = machining.GetToolTrackingPointCenter();
    const Vector2d o = tool ? GetExportOrigin(*tool) : Vector2d{0, 0};
    Vector2d q;
    if (mode) {
        q = c + Turned(t - c, std::numbers::pi) - o;
    } else {
        const double a = tool && IsDirectionRelevant(*tool, r)
                             ? std::numbers::pi / 2
                             : std::numbers::pi / 2 - 2.0 * tilt.GetValueAs(KVUnits::Radian);
        q = Turned(t - o, a);
    }
    const double z = tool && IsClockwiseAndRight(*tool, r) ? -1.0 : 1.0;
    return {q.x, 0.0, z * q.y};
}

TurningConverter& TurningConverter::SetToolReferencePoint(Tool* tool, RotationDirection r, const DoubleValue& tilt,
                                                          bool mode) {
    return SetToolReferencePoint(tool, r, tilt, mode, false);
}

TurningConverter& TurningConverter::SetThreadingToolReferencePoint(Tool* tool, RotationDirection r,
                                                                   const DoubleValue& tilt, bool mode) {
    return SetToolReferencePoint(tool, r, tilt, mode, true);
}

TurningConverter& TurningConverter::SetToolReferencePoint(Tool* tool, RotationDirection r, const DoubleValue& tilt,
                                                          bool mode, bool threading) {
    if (!IsTurningTool(tool)) return *this;
    GetGeoLib().SetToolInfo(ConvertTurningTool(*tool, false, true));
    const Vector3d p = GetToolReferencePoint(*GetContext().GetMachining(), r, tilt, mode);
    const DoubleValue right(90.0, KVUnits::Degree);
    const bool less = threading || IsDirectionRelevant(*tool, r);
    Turning().SetToolTiltAngle(Angle(less ? right - tilt : right + tilt));
    Turning().SetReferencePoint(2);
    Turning().SetCustomReferencePoint(ToMwPoint(p));
    Turning().SetReferencePointDefinitionMode(mode ? 1 : 0);
    return *this;
}

int TurningConverter::GetToolSpindleDirection(Tool* tool) {
    if (!tool || !tool->GetLogic()) return 0;
    return GetTurningSpindleDirection(tool);
}

mwTurningTpCalcParams& TurningConverter::Turning() const {
    return GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
}

TurningConverter& TurningConverter::SetBackupAngle(const DoubleValue& angle) {
    Turning().GetMachiningAreaBackupParams().SetAngle(Angle(angle));
    return *this;
}

TurningConverter& TurningConverter::SetBackupDistance(const DoubleValue& distance) {
    Turning().GetMachiningAreaBackupParams().SetDistance(Length(distance));
    return *this;
}

TurningConverter& TurningConverter::SetBackupFlg(bool backup) {
    Turning().GetMachiningAreaBackupParams().SetBackupFlg(backup);
    return *this;
}

TurningConverter& TurningConverter::SetHolderClearance(const DoubleValue& clearance) {
    Turning().SetHolderClearance(Length(clearance));
    return *this;
}

TurningConverter& TurningConverter::SetHolderClearanceFlg(bool use) {
    Turning().SetHolderClearanceFlg(use);
    return *this;
}

TurningConverter& TurningConverter::SetMultiCutsRoughFlg(bool multiple) {
    GetMachParam().GetMultiCutsRoughParams().SetMultiCutsFlg(multiple);
    return *this;
}

TurningConverter& TurningConverter::SetNumberOfRoughCuts(const IntValue& count) {
    // The kernel's count is unsigned: a negative one would become billions of cuts.
    if (count.GetValue() < 0)
        throw std::invalid_argument("the number of rough cuts is " + std::to_string(count.GetValue()) +
                                    "; enter 0 or more cuts");
    GetMachParam().GetMultiCutsRoughParams().SetNumberOfRoughCuts(count.GetValue());
    return *this;
}

TurningConverter& TurningConverter::SetRoughPassSpacing(const DoubleValue& spacing) {
    GetMachParam().GetMultiCutsRoughParams().SetRoughPassSpacing(Length(spacing));
    return *this;
}

TurningConverter& TurningConverter::SetPeckingDepth(const DoubleValue& depth) {
    Turning().SetPeckingDepth(Length(depth));
    return *this;
}

TurningConverter& TurningConverter::SetPeckingRetract(const DoubleValue& retract) {
    Turning().SetPeckingRetract(Length(retract));
    return *this;
}

TurningConverter& TurningConverter::SetUsePeckingFlg(bool use) {
    Turning().SetUsePeckingFlg(use);
    return *this;
}

TurningConverter& TurningConverter::SetStepover(const DoubleValue& stepover) {
    Turning().SetStepover(Length(stepover));
    return *this;
}

std::optional<KVM::SSE::Matrix4d> InverseMapToGlobal(const LCSystem& lcs) {
    bool ok = true;
    const KVM::SSE::Matrix4d inverse = lcs.GetMapToGlobal().Inverse(&ok);
    if (!ok) return std::nullopt;
    return inverse;
}

KVM::SSE::Matrix4d MirrorAcrossRadialAxis(const LCSystem& lcs) {
    Vector3d n = lcs.xAxis;
    const double length = n.Length();
    if (length > KVM::SSE::kFloatEpsilon) n = n * (1.0 / length);
    const double d = n.Dot(lcs.origin);
    KVM::SSE::Matrix4d m;
    m.SetRow(0, {1 - 2 * n.x * n.x, -2 * n.x * n.y, -2 * n.x * n.z}, 0);
    m.SetRow(1, {-2 * n.x * n.y, 1 - 2 * n.y * n.y, -2 * n.y * n.z}, 0);
    m.SetRow(2, {-2 * n.x * n.z, -2 * n.y * n.z, 1 - 2 * n.z * n.z}, 0);
    m.SetRow(3, {2 * d * n.x, 2 * d * n.y, 2 * d * n.z}, 1);
    return m;
}

}  // namespace Kavri::Cam::MW
