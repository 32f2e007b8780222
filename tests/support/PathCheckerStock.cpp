#include "PathCheckerStock.h"

#include "kavri/kernel/mwTools.h"
#include "kavri/verifier/mwMachSimVerifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace Kavri::Testing {
namespace {

using FloatMesh = cadcam::mwTMesh<float>;
using FP = cadcam::mwTPoint3d<float>;

constexpr int kWorkingSection = 4;
// Sections that join cuts: the others (0, 5) and the stages outside any section.
constexpr int kLinkSections[] = {0, 5};
constexpr double kFlute = 1000.0;  // the whole tool cuts and touches
constexpr double kInf = std::numeric_limits<double>::infinity();

mwvMeshPtr BoxMesh(const StockBox& b) {
    auto m = std::make_shared<FloatMesh>(1);
    const auto f = [](double v) { return static_cast<float>(v); };
    const FP c[8] = {{f(b.min.x), f(b.min.y), f(b.min.z)}, {f(b.max.x), f(b.min.y), f(b.min.z)},
                     {f(b.max.x), f(b.max.y), f(b.min.z)}, {f(b.min.x), f(b.max.y), f(b.min.z)},
                     {f(b.min.x), f(b.min.y), f(b.max.z)}, {f(b.max.x), f(b.min.y), f(b.max.z)},
                     {f(b.max.x), f(b.max.y), f(b.max.z)}, {f(b.min.x), f(b.max.y), f(b.max.z)}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : faces) {
        m->AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        m->AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    return mwvMeshPtr(std::shared_ptr<FloatMesh>(m));
}

misc::mwAutoPointer<cadcam::mwTool> KernelTool(const ToolShape& t, double narrowBy) {
    const double d = t.diameter - 2 * narrowBy;
    if (!(d > 0)) throw std::invalid_argument("the tool is narrower than twice the tolerance");
    switch (t.kind) {
    case ToolShape::Kind::Flat: return misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(d, {}, kFlute, kFlute, {}, 1));
    case ToolShape::Kind::Ball: return misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(d, {}, kFlute, kFlute, {}, 1));
    case ToolShape::Kind::BullNose:
        return misc::mwAutoPointer<cadcam::mwTool>(
            new mwBullMill(d, {}, kFlute, kFlute, {}, std::max(0.0, t.cornerRadius - narrowBy), 1));
    case ToolShape::Kind::Drill: break;
    }
    throw std::invalid_argument("the stock walk takes flat, ball and bull-nose tools");
}

mwvToolSettings Settings(bool reports) {
    mwvToolSettings s;
    for (auto& g : s.groups) {
        g[mwvToolSettings::Removes] = 1;
        g[mwvToolSettings::Reports] = reports ? 1 : 0;
    }
    return s;
}

mwvFrame At(const P3& p) {
    mwvFrame f;
    f.position = FP(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    return f;
}

P3 Add(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Mul(const P3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Points of the straight move from `from` to `to`, both ends included, at
// most `step` apart.
std::vector<P3> SamplesAlong(const P3& from, const P3& to, double step) {
    const P3 d = Sub(to, from);
    const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(Dot(d, d)) / std::max(step, 1e-3))));
    std::vector<P3> points;
    for (int i = 0; i <= n; ++i) points.push_back(Add(from, Mul(d, static_cast<double>(i) / n)));
    return points;
}

// The ends of the pieces of an arc or helix about (centre, normal) from
// `from` to `to`, counter-clockwise, `turns` full turns on the way: pieces of
// at most a quarter turn, so that none of them starts where it ends.
std::vector<P3> ArcPoints(const P3& from, const P3& to, const P3& centre, P3 normal, int turns) {
    normal = Mul(normal, 1.0 / std::sqrt(std::max(Dot(normal, normal), 1e-300)));
    const P3 a = Sub(from, centre), b = Sub(to, centre);
    const double a0 = Dot(a, normal), a1 = Dot(b, normal);
    const P3 u = Sub(a, Mul(normal, a0)), v = Sub(b, Mul(normal, a1));
    double sweep = std::atan2(Dot(normal, Cross(u, v)), Dot(u, v));
    if (sweep <= 1e-9) sweep += 2 * std::numbers::pi;
    sweep += 2 * std::numbers::pi * std::max(0, turns);
    const double r0 = std::sqrt(Dot(u, u)), r1 = std::sqrt(Dot(v, v));
    const P3 e1 = r0 > 1e-12 ? Mul(u, 1 / r0) : P3{1, 0, 0};
    const P3 e2 = Cross(normal, e1);
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2))));
    std::vector<P3> points;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, angle = sweep * t, r = r0 + (r1 - r0) * t;
        const P3 radial = Add(Mul(e1, r * std::cos(angle)), Mul(e2, r * std::sin(angle)));
        points.push_back(Add(Add(centre, radial), Mul(normal, a0 + (a1 - a0) * t)));
    }
    points.push_back(to);
    return points;
}

}  // namespace

std::string StockFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << " (" << position.x << ", " << position.y << ", " << position.z
         << "): " << amount;
    return text.str();
}

std::string DescribeStockFaults(const std::vector<StockFault>& faults) {
    std::string text;
    for (const StockFault& f : faults) text += f.Describe() + "\n";
    return text;
}

StockWalk::StockWalk(const StockWalkOptions& options) : options_(options), verifier_(mwMachSimVerifier::Create()) {
    std::vector<mwvMeshPtr> meshes;
    for (const StockBox& b : options_.stock) meshes.push_back(BoxMesh(b));
    verifier_->SetPrecision(static_cast<float>(options_.cell));
    verifier_->SetStock(meshes, -1.0f, FP(0, 0, 0), FP(0, 0, 0));
    UseTool(options_.tool, options_.linkGap);
}

void StockWalk::UseTool(const ToolShape& tool, std::optional<double> linkGap) {
    // The verifier keeps every tool it was given: the new one takes new numbers.
    cutter_ = narrow_ + 1;
    narrow_ = cutter_ + 1;
    verifier_->AddTool(KernelTool(tool, 0.0), cutter_);
    verifier_->AddTool(KernelTool(tool, options_.tolerance), narrow_);
    options_.tool = tool;
    options_.linkGap = linkGap;
}

StockWalk::~StockWalk() = default;

double StockWalk::TopAt(double x, double y) const {
    const auto column = verifier_->GetColumn(x, y);
    return column.empty() ? -kInf : column.back().second;
}

double StockWalk::TopUnderTool(double x, double y) const {
    // Widened by a cell and the tolerance: a stock edge the tool just grazes counts.
    const double step = verifier_->GetCellSize(), r = options_.tool.diameter / 2 + step + options_.tolerance;
    double top = -kInf;
    for (double dy = -r; dy <= r + 1e-9; dy += step)
        for (double dx = -r; dx <= r + 1e-9; dx += step)
            if (dx * dx + dy * dy <= r * r) top = std::max(top, TopAt(x + dx, y + dy));
    return top;
}

std::vector<StockFault> StockWalk::Walk(const StageList& path) {
    std::vector<StockFault> faults;
    const double tol = options_.tolerance;
    bool rapid = false, placed = false, working = false, link = true;
    int current = -1;
    P3 at;
    const auto use = [&](int tool) {
        if (current == tool) return;
        verifier_->SetCurrentTool(tool);
        verifier_->SetToolSettings(Settings(tool == narrow_), true);
        verifier_->SetRapid(tool == narrow_);
        current = tool;
    };
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        if (s.kind == "Rapid") rapid = true;
        if (s.kind == "Feedrate") rapid = false;
        if (s.kind == "SectionBegin") {
            working = s.section == kWorkingSection;
            link = std::find(std::begin(kLinkSections), std::end(kLinkSections), s.section) != std::end(kLinkSections);
        }
        if (s.kind == "SectionEnd") working = false, link = true;
        if (s.kind == "MoveFrom3D") {
            at = s.point;
            placed = true;
            continue;
        }
        const bool line = s.kind == "Line3D" || s.kind == "PositioningLine3D";
        if (!line && s.kind != "Arc3D" && s.kind != "Helix") continue;
        if (!placed) {
            at = s.point;
            placed = true;
            continue;
        }
        const bool fast = rapid || s.kind == "PositioningLine3D";
        const bool plunge = working && !fast && line && std::hypot(s.point.x - at.x, s.point.y - at.y) <= 1e-6 && s.point.z < at.z;
        if (plunge && options_.plungeGap) {
            const double air = at.z - std::max(TopUnderTool(at.x, at.y), s.point.z);
            if (air > *options_.plungeGap + tol) faults.push_back({"air", i, at, air});
        }
        const double length = std::hypot(s.point.x - at.x, s.point.y - at.y, s.point.z - at.z);
        if (link && !fast && options_.linkGap && (!line || length > options_.tool.diameter)) {
            // The highest the tool comes to the material along the move, before the move cuts it.
            const std::vector<P3> along = line ? SamplesAlong(at, s.point, options_.tool.diameter / 4)
                                               : ArcPoints(at, s.point, s.center, s.normal, s.turns);
            double nearest = kInf;
            for (const P3& p : along) nearest = std::min(nearest, p.z - TopUnderTool(p.x, p.y));
            if (nearest > *options_.linkGap + tol) faults.push_back({"air link", i, s.point, nearest});
        }
        use(fast ? narrow_ : cutter_);
        std::vector<P3> points = line ? std::vector<P3>{s.point} : ArcPoints(at, s.point, s.center, s.normal, s.turns);
        double deepest = -1.0;
        P3 where = s.point;
        const FP centre(static_cast<float>(s.center.x), static_cast<float>(s.center.y), static_cast<float>(s.center.z));
        const FP normal(static_cast<float>(s.normal.x), static_cast<float>(s.normal.y), static_cast<float>(s.normal.z));
        for (const P3& p : points) {
            if (line)
                verifier_->MoveLine(At(at), At(p));
            else
                verifier_->MoveArc(At(at), At(p), centre, normal);
            const mwvMoveResult& r = verifier_->GetLastMoveResult();
            if (fast && r.rapidContact && r.penetration > deepest) {
                deepest = r.penetration;
                where = p;
            }
            at = p;
        }
        if (deepest > tol) faults.push_back({"rapid", i, where, deepest});
    }
    return faults;
}

std::optional<StockFault> StockWalk::HighestAbove(const Region& area, double z, double step) const {
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    for (const auto& polygon : area.polygons)
        for (const P2& p : polygon) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    std::optional<StockFault> worst;
    for (double y = y0; y <= y1 + 1e-9; y += step)
        for (double x = x0; x <= x1 + 1e-9; x += step) {
            if (!area.Contains({x, y})) continue;
            const double above = TopAt(x, y) - z;
            if (above > options_.tolerance && (!worst || above > worst->amount))
                worst = StockFault{"left", -1, {x, y, z + above}, above};
        }
    return worst;
}

}  // namespace Kavri::Testing
