// Depth rules of centering and drilling tools on picked hole faces.

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsTools.h"

#include "engine/framework/HoleSurfaces.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/PickedElements.h"

#include "kavri/host/ToolLogics.h"
#include "kavri/kvpk/Info.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Kavri::Cam::MW::ConverterFunctions {

using namespace Kavri::Cam::Tools2;
using KVM::SSE::Matrix4d;

namespace {

double TanDegrees(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

double WidthOf(const SelectableObject* face, const LCSystem& frame) {
    return GetSizeByAxis(face, frame, kvmath::X).GetValueAs(KVUnits::Meter);
}
double HeightOf(const SelectableObject* face, const LCSystem& frame) {
    return GetSizeByAxis(face, frame, kvmath::Z).GetValueAs(KVUnits::Meter);
}

double ConeHalfAngleDegrees(const SelectableObject* face) {
    return GetConeHalfAngle(face).GetValueAs(KVUnits::Degree);
}

bool IsConical(double halfAngleDegrees) { return halfAngleDegrees <= -kTol || halfAngleDegrees >= kTol; }

// The axial tool as the centering rule sees it: body diameter d, working
// length Lc, tip angle A, tip diameter dt and body-cone angle B (180 for none).
struct CenteringTool {
    double d = 0, Lc = 0, A = 0, dt = 0, B = 180;
};

std::optional<CenteringTool> CenteringToolOf(Tool* tool) {
    if (const auto centering = ToolAccessorOf<CenteringAxialToolParametersAccessor>(tool)) {
        return CenteringTool{InMetres(centering->Diameter), InMetres(centering->WorkingLength),
                             InDegrees(centering->TipAngle), InMetres(centering->TipDiameter),
                             InDegrees(centering->BodyAngle)};
    }
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool)) {
        const double d = InMetres(drill->Diameter);
        return CenteringTool{d, InMetres(drill->WorkingLength), InDegrees(drill->PointAngle), d, 180.0};
    }
    return std::nullopt;
}

// The depth at which a cone of the full angle (degrees) reaches the diameter;
// 0 for a flat end, nothing for an angle beyond 180.
std::optional<double> PointDepth(double diameter, double fullAngle) {
    if (fullAngle - 180.0 < -kTol) return diameter / (2.0 * TanDegrees(fullAngle / 2.0));
    if (Near(fullAngle, 180.0)) return 0.0;
    return std::nullopt;
}

// The face tag of a picked conical face and the placement of its body.
struct PlacedFace {
    int tag = PK_ENTITY_null;
    Matrix4d placement;
};

std::optional<PlacedFace> PlacedFaceOf(SelectableObject* face) {
    PlacedFace out;
    out.placement = Matrix4d::IDENTITY;
    if (const auto* picked = dynamic_cast<const SelFace*>(face)) {
        out.tag = picked->GetEntity();
        const GeometricBody* owner = picked->GetOwnerBody();
        int body = PK_ENTITY_null;
        if (!owner || !owner->getInstance(&body, &out.placement, nullptr, nullptr)) return std::nullopt;
    } else if (const auto entity = Picks::EntityOf(face, static_cast<int>(IdentifyType::Face))) {
        out.tag = entity->tag;
        out.placement = entity->placement;
    }
    if (out.tag == PK_ENTITY_null) return std::nullopt;
    return out;
}

}  // namespace

DoubleValue GetCenteringCylHoleDepth(const SelectableObject* face, const LCSystem& frame, Tool* tool) {
    if (!face || !tool) return Metres(0.0);
    const double D = WidthOf(face, frame);
    const double H = HeightOf(face, frame);
    const auto t = CenteringToolOf(tool);
    if (!t) return Metres(0.0);
    const double C = ConeHalfAngleDegrees(face);
    const bool conical = IsConical(C);

    double R = H;
    // The running candidate keeps its value between the steps that do not set it.
    double c = std::numeric_limits<double>::max();
    auto offer = [&] {
        if (c - R < -kTol) R = c;
    };

    if (t->B - 180.0 < -kTol) {
        // The tip against the rim of the face.
        if (t->dt - D > kTol) {
            if (const auto depth = PointDepth(D, t->A)) c = *depth;
        } else if (t->dt - D < -kTol && conical) {
            const double wall = (D - t->dt) / (2.0 * TanDegrees(C));
            if (const auto tip = PointDepth(t->dt, t->A)) c = wall + *tip;
        }
        offer();
        // The body cone against the rim.
        if (t->d - D > kTol)
            c = t->Lc - (t->d - D) / (2.0 * TanDegrees(t->B / 2.0));
        else if (t->d - D < kTol)
            c = t->Lc;
        offer();
        // The body against a conical wall.
        if (conical) c = (D - t->d) / (2.0 * TanDegrees(C)) + t->Lc;
        offer();
    } else if (Near(t->B, 180.0)) {
        if (t->d - D < -kTol) {
            if (conical) c = (D - t->d) / (2.0 * TanDegrees(C)) + t->d / (2.0 * TanDegrees(t->A / 2.0));
        } else if (t->d - D < kTol) {
            c = t->Lc;
        } else if (const auto depth = PointDepth(D, t->A)) {
            c = *depth;
        }
        offer();
    }
    return Metres(R);
}

DoubleValue GetDrillingDepthForCylHole(const SelectableObject* face, const LCSystem& frame, Tool* tool) {
    if (!face || !tool) return Metres(0.0);
    const double D = WidthOf(face, frame);
    double d = 0, A = 0, Lc = 0;
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool)) {
        d = InMetres(drill->Diameter);
        A = InDegrees(drill->PointAngle);
        Lc = InMetres(drill->WorkingLength);
    }

    double depth = Lc;
    if (D > -kTol && D - d < kTol) {
        // A flat end, or no point at all (no drill), cannot enter by its point.
        if (Near(A, 180.0) || A < kTol) return Metres(0.0);
        depth = D / (2.0 * TanDegrees(A / 2.0));
    } else if (D - d > kTol) {
        const double C = ConeHalfAngleDegrees(face);
        if (!Near(C, 0.0) && !Near(C, 90.0)) {
            depth = (D - d) / (2.0 * TanDegrees(C));
            if (Lc - depth < -kTol) depth = Lc;
        }
    }

    double R = depth;
    if (R - Lc > kTol) R = Lc;
    const double H = HeightOf(face, frame);
    if (R - H > kTol) R = H;
    return Metres(R);
}

std::optional<std::pair<DoubleValue, DoubleValue>> GetDrillingParamsForConicHole(SelectableObject* face,
                                                                                 const LCSystem& frame, Tool* tool,
                                                                                 const Part* part) {
    if (!tool || !face) return std::nullopt;
    const auto placed = PlacedFaceOf(face);
    if (!placed) return std::nullopt;
    // Only a conical face has the cone this rule measures.
    if (Picks::SurfaceClassOf(placed->tag) != PK_CLASS_cone) return std::nullopt;
    const Holes::AxisSurface cone = Holes::ReadAxisSurface(kvpk::FaceInfo(placed->tag).GetSurface(), PK_CLASS_cone);
    const double alpha = cone.semiAngle;
    const KVM::SSE::Vector3d axis = placed->placement.TransformVector(cone.axis);

    const double D = WidthOf(face, frame);
    if (D < kTol) return std::nullopt;
    const double H = HeightOf(face, frame);
    const double d = Tools::GetMillDiameter(*tool).GetValueAs(KVUnits::Meter);
    std::optional<double> E;
    if (const auto deadEnd = IsHoleDeadEnd(part, face, frame)) E = deadEnd->GetValueAs(KVUnits::Meter);
    const auto theta = GetToolEnteracneAngle(tool);
    if (!theta) return std::nullopt;

    const double Dmin = D - (2.0 * H) * std::tan(alpha);
    const double thetaDegrees = theta->GetValueAs(KVUnits::Degree);
    const double L = Near(thetaDegrees, 0.0) ? 0.0 : d / (2.0 * TanDegrees(thetaDegrees / 2.0));
    const double s = axis.Dot(frame.GetZAxis());

    double depth = 0.0;
    double diameter = 0.0;
    if (s < 1e-12) {
        diameter = Dmin;
        if (Dmin - d < -kTol) return std::pair{Metres(0.0), Metres(diameter)};
        if (E) {
            const double t = *E - H;
            if (Near(t, 0.0)) return std::nullopt;
            if (t > kTol) depth = t - L > -kTol ? H + L : H + t;
        } else {
            depth = H + L;
        }
    } else {
        diameter = D;
        if (D - d < kTol) return std::pair{Metres(0.0), Metres(D)};
        const double t = E ? *E - H : L;
        const double w = (D - d) / (2.0 * std::tan(alpha));
        const bool fitsBetween = Dmin - d < -kTol && d - D < -kTol;
        if (Near(t, 0.0)) {
            if (fitsBetween)
                depth = (H - w) - L > -kTol ? w + L : H;
            else if (d - Dmin < kTol)
                depth = H;
        } else {
            if (fitsBetween)
                depth = (H + t) - (w + L) > kTol ? w + L : H + t;
            else if (d - Dmin < kTol)
                depth = t - L > -kTol ? H + L : H + t;
        }
    }
    return std::pair{Metres(depth), Metres(diameter)};
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
