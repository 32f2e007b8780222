#include "ui/turning/threading/ThreadingRules.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::Turning {
namespace {

using KVM::SSE::Vector3d;

constexpr double kSegmentEps = 1.1920928955078125e-7;

// v turned by `angle` about the unit axis k.
Vector3d Rotate(const Vector3d& v, const Vector3d& k, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

}  // namespace

int CuttingSideSign(const std::optional<ThreadCutterData>& cutter, int strategyType, int threadDirection,
                    int cuttingDirection) {
    if (!cutter) return 1;
    const int side = cutter->toolSide;
    const int hand = cutter->hand;
    const double o = cutter->orientation;
    bool negative = false;
    if (strategyType != kThreadOutside) {
        negative = (hand == 1 && side == 1) || (hand == -1 && side == 2);
    } else if (NearValue(o, 90.0)) {
        negative = (hand == 1 && side == 2) || (hand == -1 && side == 1);
    } else if (NearValue(o, 0.0)) {
        const int towards = threadDirection == 0 ? 1 : 0;
        negative = (side == 1 && cuttingDirection == towards) || (side == 2 && cuttingDirection != towards);
    }
    return negative ? -1 : 1;
}

int TiltSign(const std::optional<ThreadCutterData>& cutter, int strategyType, int threadDirection, int cuttingDirection) {
    if (!cutter || strategyType != kThreadOutside) return 0;
    if (NearValue(cutter->orientation, 90.0) || !NearValue(cutter->orientation, 0.0)) return 0;
    const int side = cutter->toolSide;
    const int along = threadDirection == 0 ? 0 : 1;
    const bool positive = (side == 1 && cuttingDirection == along) || (side == 2 && cuttingDirection != along);
    return positive ? 1 : -1;
}

ThreadSegmentEnds ThreadSegment(const LCSystem& lcs, double diameterMm, double axisMm, double lengthMm, int sign,
                                int cuttingDirection) {
    const double r = sign * diameterMm / 2.0;
    const double endZ = cuttingDirection == 1 ? axisMm - lengthMm : axisMm + lengthMm;
    const auto toModel = [&lcs](double x, double z) { return lcs.LocalToGlobal(Vector3d{x, 0.0, z} / 1000.0) * 1000.0; };
    return {toModel(r, axisMm), toModel(r, endZ)};
}

LCSystem ConeFrame(const ThreadSegmentEnds& segment, const LCSystem& lcs) {
    const Vector3d& a = segment.start;
    const Vector3d& b = segment.end;
    Vector3d d{b.x - a.x, 0.0, b.z - a.z};
    const Vector3d origin = (a + b) / 2.0 / 1000.0;
    if (d.Length() <= kSegmentEps) return LCSystem(origin, lcs.GetXAxis(), lcs.GetYAxis(), lcs.GetZAxis());
    const Vector3d z = lcs.GetZAxis();
    const double cosine = std::clamp(d.Dot(z) / (d.Length() * z.Length()), -1.0, 1.0);
    const double angle = std::acos(cosine);
    d.Normalize();
    return LCSystem(origin, Rotate(lcs.GetXAxis(), d, angle), Rotate(lcs.GetYAxis(), d, angle),
                    Rotate(lcs.GetZAxis(), d, angle));
}

std::optional<int> ConicalItemForAngle(double degrees) {
    if (NearValue(degrees, 1.79)) return 0;
    if (NearValue(degrees, 178.21)) return 1;
    return std::nullopt;
}

}  // namespace Kavri::Cam::MW::Turning
