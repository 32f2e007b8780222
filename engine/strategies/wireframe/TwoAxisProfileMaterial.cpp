#include "engine/strategies/wireframe/TwoAxisProfileMaterial.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::Wireframe {

FlatOutline SampleCurves(const mwCurvArray& curves, double step) {
    FlatOutline pieces;
    for (const mwCurve& curve : curves.GetCurves()) {
        if (curve.IsEmpty()) continue;
        // Span by span, so that the corners of a polyline drawn as one curve
        // are kept.
        const double t0 = curve.GetStartParameter(), t1 = curve.GetEndParameter();
        std::vector<double> breaks{t0};
        for (double knot : curve.GetKnotVector())
            if (knot > breaks.back() + 1e-12 && knot < t1 - 1e-12) breaks.push_back(knot);
        breaks.push_back(t1);
        auto prev = curve.GetStartPoint();
        for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
            const double a = breaks[b], z = breaks[b + 1];
            // The length along the span, roughly, decides how finely it is cut.
            double arc = 0;
            for (int k = 1; k <= 8; ++k) {
                const auto p = curve.EvaluatePoint(a + (z - a) * k / 8), q = curve.EvaluatePoint(a + (z - a) * (k - 1) / 8);
                arc += std::hypot(p.x() - q.x(), p.y() - q.y());
            }
            const int n = std::clamp(static_cast<int>(std::ceil(arc / step)), 1, 2000);
            for (int k = 1; k <= n; ++k) {
                const auto p = curve.EvaluatePoint(a + (z - a) * k / n);
                pieces.push_back({prev.x(), prev.y(), p.x(), p.y()});
                prev = p;
            }
        }
    }
    return pieces;
}

bool HasFreeEnd(const mwCurvArray& curves) {
    std::vector<cadcam::mwTPoint3d<double>> ends;
    for (const mwCurve& curve : curves.GetCurves())
        if (!curve.IsEmpty()) ends.push_back(curve.GetStartPoint()), ends.push_back(curve.GetEndPoint());
    constexpr double kMeet = 1e-4;  // millimetres
    for (std::size_t i = 0; i < ends.size(); ++i) {
        bool met = false;
        for (std::size_t j = 0; j < ends.size() && !met; ++j)
            met = j != i && std::hypot(ends[i].x() - ends[j].x(), ends[i].y() - ends[j].y()) <= kMeet;
        if (!met) return true;
    }
    return false;
}

FlatOutline PartSectionAt(Machining& machining, NurbsConverter& curves, double levelMm, double step) {
    DirectGeometryAccessor access(&machining.GetGeometrySet());
    Part* part = access.GetPart(true);
    if (!part) return {};
    MCS* mcs = access.GetMCS(true);
    kvpk::UniqueEntityPtr<int> wire = SectionBodiesOutline(part->GetPKBodyInfos(), mcs, DoubleValue(levelMm, KVUnits::Millimeter),
                                                           DoubleValue(1e-5, KVUnits::Meter));
    if (!wire) return {};
    const KVM::SSE::Matrix4d toMcs = ConverterFunctions::GetLcs(mcs).GetMapFromGlobal();
    TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
    std::unique_ptr<mwCurvArray> converted = curves.ConvertWires(wire.get(), false, false);
    return converted ? SampleCurves(*converted, step) : FlatOutline{};
}

bool InsideLoops(const FlatOutline& loops, double x, double y) {
    bool inside = false;
    for (const FlatSegment& s : loops)
        if ((s.y0 > y) != (s.y1 > y) && x < s.x0 + (y - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0)) inside = !inside;
    return inside;
}

double DistanceTo(const FlatOutline& pieces, double x, double y) {
    double best = std::numeric_limits<double>::infinity();
    for (const FlatSegment& s : pieces) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(s.x0 + dx * t - x, s.y0 + dy * t - y));
    }
    return best;
}

std::optional<PartReach> PartReachBeyond(Machining& machining, NurbsConverter& curves, const FlatOutline& contours,
                                         bool toolInside, const std::vector<double>& levelsMm, double toleranceMm) {
    if (contours.empty()) return std::nullopt;
    const double step = std::max(0.1, 10 * toleranceMm);
    std::optional<PartReach> farthest;
    for (double level : levelsMm) {
        for (const FlatSegment& s : PartSectionAt(machining, curves, level, step)) {
            if (InsideLoops(contours, s.x0, s.y0) != toolInside) continue;
            const double reach = DistanceTo(contours, s.x0, s.y0);
            if (reach > toleranceMm && (!farthest || reach > farthest->millimetres)) farthest = PartReach{reach, level};
        }
    }
    return farthest;
}

int MaterialSide(Machining& machining, NurbsConverter& curves, const FlatOutline& chain, double reach,
                 const std::vector<double>& levelsMm) {
    if (chain.empty() || !(reach > 0)) return 0;
    const double step = std::max(0.1, reach / 4);
    double left = 0, right = 0;
    for (double level : levelsMm) {
        const FlatOutline section = PartSectionAt(machining, curves, level, step);
        if (section.empty()) continue;
        for (const FlatSegment& s : chain) {
            const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length = std::hypot(dx, dy);
            if (!(length > 0)) continue;
            const double nx = -dy / length, ny = dx / length;
            const double mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
            for (double share : {0.25, 0.5, 1.0}) {
                const double d = reach * share;
                if (InsideLoops(section, mx + nx * d, my + ny * d)) left += length;
                if (InsideLoops(section, mx - nx * d, my - ny * d)) right += length;
            }
        }
    }
    return left > right ? 1 : right > left ? -1 : 0;
}

}  // namespace Kavri::Cam::MW::Wireframe
