#include "kavri/kernel/mwToolBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvmw {
namespace {

using cadcam::mw2dArc;
using Bands = std::vector<ToolBodyBand>;

// A radius and a height of a part's profile.
struct ProfilePoint {
    double r, h;
};

// The band between two points of one profile element.
void AddSpan(ProfilePoint a, ProfilePoint b, Bands& out) {
    const double lo = std::min(a.h, b.h), hi = std::max(a.h, b.h);
    if (hi - lo <= 1e-9) return;
    out.push_back({lo, hi, std::max(std::fabs(a.r), std::fabs(b.r))});
}

void AddContour(const cadcam::mw2dContour<double>& contour, double base, double step, Bands& out) {
    for (const auto& g : contour.GetGeometry()) {
        if (!g) continue;
        std::vector<ProfilePoint> points;
        if (const auto* arc = dynamic_cast<const mw2dArc<double>*>(g.get())) {
            const auto c = arc->GetCenter();
            const double radius = arc->GetRadius();
            const auto s = arc->GetStartPoint();
            const double a0 = std::atan2(s.y() - c.y(), s.x() - c.x());
            const double sweep = arc->GetSweep() * std::numbers::pi / 180.0;
            const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * radius / step)), 1, 64);
            for (int i = 0; i <= n; ++i) {
                const double a = a0 + sweep * i / n;
                points.push_back({c.x() + radius * std::cos(a), c.y() + radius * std::sin(a) + base});
            }
        } else {
            const auto a = g->GetStartPoint(), b = g->GetEndPoint();
            // A slope is cut into steps of at most `step` in radius.
            const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(b.x() - a.x()) / step)), 1, 64);
            for (int i = 0; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                points.push_back({a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t + base});
            }
        }
        for (std::size_t i = 1; i < points.size(); ++i) AddSpan(points[i - 1], points[i], out);
    }
}

// The bands of a part's solid standing on `base`.
void AddSolid(const cadcam::mwSolidDefinition<double>* solid, double base, double step, Bands& out) {
    if (!solid) return;
    if (const auto* rev = dynamic_cast<const cadcam::mwRevolvedSolidDefinition<double>*>(solid)) {
        AddContour(rev->GetContour(), base, step, out);
    } else if (const auto* mesh = dynamic_cast<const cadcam::mwMeshSolidDefinition<double>*>(solid)) {
        if (const auto round = mesh->CylinderRound())
            out.push_back({round->bottom + base, round->top + base, round->radius});
    }
}

double TopOf(const Bands& bands, double floor) {
    for (const auto& b : bands) floor = std::max(floor, b.top);
    return floor;
}

struct Body {
    double radius = 0, flutes = 0, top = 0;
    Bands bands;  // every non-cutting band, unsorted
};

Body BodyOf(const cadcam::mwTool& tool, double step) {
    Body body;
    const auto* revolved = dynamic_cast<const cadcam::mwTypedRevolvedTool*>(&tool);
    if (!revolved) return body;
    body.radius = tool.GetDiameter() / 2;
    if (const auto* generic = dynamic_cast<const cadcam::mwGenericRevolvedTool*>(&tool)) {
        // The parts stand one on the other in their order.
        double base = 0;
        for (const auto& part : generic->GetParts()) {
            if (!part) continue;
            Bands placed;
            AddSolid(part->GetSolid(), base, step, placed);
            if (placed.empty()) continue;
            base = TopOf(placed, base);
            if (dynamic_cast<const cadcam::mwNonCuttingPartDefinition<double>*>(part.get()))
                body.bands.insert(body.bands.end(), placed.begin(), placed.end());
            else
                body.flutes = std::max(body.flutes, base);
        }
        body.top = base;
    } else {
        body.flutes = tool.GetFluteLength() > 0 ? tool.GetFluteLength() : tool.GetOverallLength();
        body.top = std::max(tool.GetOverallLength(), body.flutes);
        if (revolved->HasNonCuttingPart()) {
            AddSolid(revolved->GetNonCuttingPart().GetSolid(), 0, step, body.bands);
        } else if (body.top > body.flutes) {
            double shank = body.radius;
            if (const auto* lol = dynamic_cast<const cadcam::mwLolMill*>(&tool)) shank = lol->GetNeckDiameter() / 2;
            if (shank > 0) body.bands.push_back({body.flutes, body.top, shank});
        }
    }
    // The arbor stands on the tool's body, the holder on the arbor.
    Bands arbor;
    AddSolid(revolved->GetArbor().GetSolid(), body.top, step, arbor);
    body.bands.insert(body.bands.end(), arbor.begin(), arbor.end());
    const double arborTop = TopOf(arbor, body.top);
    Bands holder;
    AddSolid(revolved->GetHolder().GetSolid(), arborTop, step, holder);
    body.bands.insert(body.bands.end(), holder.begin(), holder.end());
    body.top = TopOf(holder, arborTop);
    return body;
}

}  // namespace

std::vector<ToolBodyBand> NonCuttingBands(const cadcam::mwTool& tool, double radiusStep) {
    Body body = BodyOf(tool, std::max(radiusStep, 1e-3));
    // Only what stands above the flutes' top is kept off beside them.
    std::erase_if(body.bands, [&](const ToolBodyBand& b) { return b.top <= body.flutes + 1e-9 || !(b.radius > 0); });
    for (auto& b : body.bands) b.bottom = std::max(b.bottom, body.flutes);
    std::sort(body.bands.begin(), body.bands.end(),
              [](const ToolBodyBand& a, const ToolBodyBand& b) { return a.bottom < b.bottom; });
    Bands out;
    double widest = 0;
    for (const auto& b : body.bands) {
        if (b.radius <= widest + 1e-9) continue;
        widest = b.radius;
        out.push_back(b);
    }
    return out;
}

double ReachBelowWiderParts(const cadcam::mwTool& tool) {
    const Body body = BodyOf(tool, 0.5);
    double reach = body.top;
    for (const auto& b : body.bands)
        if (b.radius > body.radius + 1e-6) reach = std::min(reach, std::max(b.bottom, 0.0));
    return reach;
}

}  // namespace kvmw
