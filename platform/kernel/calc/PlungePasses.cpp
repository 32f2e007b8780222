// The plunge pattern: the tool works only along its axis. The drive curves
// (the passes a fill calculation made on the layer, at the layer's level) are
// walked in order; points at most the step along the trajectory apart become
// plunges: down the tool axis through the approach gap at the plunge feed and
// on into the material to the curve's level at the cutting feed, then back up (rapid with the rapid retract flag, else at the retract feed). A
// plunge comes down at rapid only to the approach gap above the material that
// is there at that moment (the stock mesh less the plunges made before, those
// of the layers above included), and feeds from there; without a stock mesh
// the material is taken to reach the plunge depth above the curve's level.
// A link between plunges of one pass runs as the gaps along the cut say, one
// to the next pass (a curve that does not start where the last one ended) as
// the link between slices says: small or large by the link's gap size, each
// by its move's action. Straight (Direct) it travels above the stock mesh (or
// at the clearance plane when there is none); across at one height
// (Horizontal, and smoothly) at the higher plunge start, raised over the
// material left along the way; over the surface it follows that material by
// the approach gap; by the rapid gap it rises that far above the higher plunge
// start (the layer before), or above the current layer's level with the feed
// distance mode 1; else to the clearance plane. None goes below the way over the stock
// mesh but the two that keep to the material left. The first plunge is
// reached from the clearance plane and the last one returns there.

#include "calc/PlungePasses.h"

#include <algorithm>
#include <cmath>

#include "calc/Geom.h"
#include "calc/Motion2D.h"
#include "calc/Refusal.h"
#include "calc/StockLeft.h"

namespace kvmw::calc {
namespace {



// The plunge positions along the curves, in order, without repeats where one
// curve ends where the next begins.
struct PlungePoint {
    Point at;
    bool newPass = false;  // the first of a chain of curves: reached across other material
};

std::vector<PlungePoint> PlungePoints(const mwCurvArray& curves, double step, double tolerance) {
    std::vector<PlungePoint> points;
    std::size_t chainStart = 0;
    const auto add = [&](const Point& p, bool newPass) {
        if (!points.empty() && (points.back().at - p).Length() <= 1e-6) return;
        // A closed chain comes back to its first plunge: that hole is cut.
        if (!newPass && chainStart < points.size() && (points[chainStart].at - p).Length() <= 1e-6) return;
        if (newPass) chainStart = points.size();
        points.push_back({p, newPass});
    };
    for (const mwCurve& curve : curves.GetCurves()) {
        for (const Element& e : AnalyzeCurve(curve, tolerance)) {
            const double length = e.arc ? std::abs(e.sweep) * e.radius : (e.end - e.start).Length();
            // Chords of an arc are shorter than the arc: the count by length keeps them within the step.
            const int n = std::max(1, static_cast<int>(std::ceil(length / step - 1e-9)));
            add(e.start, points.empty() || (points.back().at - e.start).Length() > 1e-6);
            for (int i = 1; i <= n; ++i) add(e.At(static_cast<double>(i) / n), false);
        }
    }
    return points;
}

}  // namespace

poly::Area FixtureKeepOut(const mwGeoLib& geo, double toolRadius, double tolerance) {
    const auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    if (!wf.GetFixtureCurvesFlg() || geo.GetFixtureCurves().IsEmpty()) return {};
    std::vector<poly::Polyline> loops;
    for (const auto& c : poly::ContoursOf(geo.GetFixtureCurves(), tolerance))
        if (c.closed) loops.push_back(c.points);
    const double offset = std::isfinite(wf.GetFixtureCurveOffset()) ? std::max(0.0, wf.GetFixtureCurveOffset()) : 0.0;
    return poly::Offset(poly::Nest(loops), toolRadius + offset, tolerance / 4);
}

std::optional<poly::P2> DrilledEntry(const mwGeoLib& geo) {
    const auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    if (!tm.GetDrillPositionsFlg() || geo.GetDrillPoints().empty()) return std::nullopt;
    const auto& p = geo.GetDrillPoints().front();
    return poly::P2{p.x(), p.y()};
}

cadcam::mwToolPath PlungePasses(CalcContext& ctx) {
    const mwGeoLib& geo = ctx.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const double diameter = geo.GetToolInfo() ? geo.GetToolInfo()->GetDiameter() : 0.0;
    if (!(diameter > 0) || !std::isfinite(diameter))
        Refuse(L"Plunge passes need a milling tool with a diameter above 0 mm (the tool's diameter is {0} mm); "
               L"assign a milling tool",
               {diameter});
    const double radius = diameter / 2;
    const double tolerance = std::clamp(mp.GetCutTolerance() > 0 ? mp.GetCutTolerance() : 0.01, 1e-4, 1.0);
    const double step = mp.GetStepAlongTrajectory();
    if (!(step > 0) || !std::isfinite(step))
        Refuse(L"Plunge passes: the step along the trajectory is {0} mm; give a step above 0 mm", {step});
    const double depth = mp.GetPlungeDepth();
    if (!(depth >= 0) || !std::isfinite(depth))
        Refuse(L"Plunge passes: the plunge depth is {0} mm; give a depth of 0 mm or more", {depth});

    const std::vector<PlungePoint> points = PlungePoints(geo.GetDriveCurves(), step, tolerance / 4);
    if (points.empty()) return {};
    // The material at each moment, from the stock mesh and the plunges made before.
    StockLeft left(geo.GetStockDefinition(), radius);
    for (const Point& bottom : geo.GetPlungedPoints()) left.Plunged(bottom);
    const auto materialTop = [&](const Point& p) {
        return std::max(left.Empty() ? p.z() + depth : left.TopUnder(p.x(), p.y()), p.z());
    };
    // The highest plunge start: the material only gets lower as the plunges go.
    double top = -std::numeric_limits<double>::infinity();
    for (const PlungePoint& p : points) top = std::max(top, materialTop(p.at));
    const Motion2DSettings m = MillingMotionSettings(geo, radius, tolerance, top, L"Plunge passes");

    // The travel height between two plunges: above the stock (by the approach
    // distance) where there is a stock mesh, else the clearance plane.
    std::optional<HeightField> stock;
    if (!geo.GetStockDefinition().GetMeshes().empty())
        stock.emplace(std::vector<const mwMeshArray*>{&geo.GetStockDefinition()}, radius);
    const double gap = std::max({m.approachDistance, m.retractDistance, tolerance});
    const auto travelHeight = [&](const Point& a, const Point& b) {
        const double above = std::max(a.z(), b.z()) + depth;
        if (!stock || stock->Empty()) return m.safeHeight;
        const double stockTop = stock->TopAlong(a, b, std::max(radius / 2, 0.5));
        if (!std::isfinite(stockTop)) return above;
        return std::max(above, stockTop + gap);
    };

    // The link to a plunge, small or large by its length in the plane.
    const mwLinkParams& links = mp.GetLinkParams();
    const auto wayTo = [&](const PlungePoint& to, const Point& from) {
        const mwInterlinkHandeler& link = to.newPass ? links.GetLinkBetweenSlices() : links.GetGapsAlongCut();
        const bool small = std::hypot(to.at.x() - from.x(), to.at.y() - from.y()) <= link.GetGapSize().GetAbsValue(diameter);
        return LinkWayOf((small ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling()).GetAction());
    };
    // The highest of the material left along the way from a to b, by the gap.
    const double sampleStep = std::clamp(radius / 4, 4 * tolerance, 2.0);
    const auto overMaterialLeft = [&](const Point& a, const Point& b) {
        const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / sampleStep)));
        std::vector<Point> way;
        for (int k = 0; k <= n; ++k) {
            const Point s = a + (b - a) * (static_cast<double>(k) / n);
            way.emplace_back(s.x(), s.y(), left.TopUnder(s.x(), s.y()) + gap);
        }
        return way;
    };

    PathBuilder b;
    const Point& first = points.front().at;
    // The first entry: from where the path starts, at the entry's height over
    // the first plunge's start.
    const double firstStart = materialTop(first) + gap;
    EnterFirst(b, m, Point(first.x(), first.y(), FirstEntryHeight(m, first.x(), first.y(), firstStart)));
    const int total = static_cast<int>(points.size());
    for (int i = 0; i < total; ++i) {
        const Point& p = points[i].at;
        // Down at rapid to the gap above the material there, then at the plunge feed.
        const Point start(p.x(), p.y(), materialTop(p) + gap);
        if (i > 0) {
            const Point& q = points[i - 1].at;
            const Point from = b.Current();
            const double travel = travelHeight(q, p);
            double up = travel, across = travel;
            LinkWay way = wayTo(points[i], q);
            // Without a stock mesh nothing is known of the material left.
            if ((way == LinkWay::Horizontal || way == LinkWay::Smooth || way == LinkWay::Surface) && left.Empty())
                way = LinkWay::Direct;
            if (way == LinkWay::RapidGap) {
                // Above the plunges' starts (the material the layer before
                // left), or above the current layer's own level.
                const double base = m.gapFromCurrentLayer ? std::max(q.z(), p.z()) : std::max(from.z(), start.z());
                const double h = base + m.linkGap;
                if (m.linkGap > 0 && h < std::min(m.SafeAt(q.x(), q.y()), m.SafeAt(p.x(), p.y())) - 1e-9)
                    up = across = std::max(h, travel);
                else
                    way = LinkWay::ClearancePlane;
            }
            if (way == LinkWay::ClearancePlane) {
                up = std::max(m.SafeAt(q.x(), q.y()), travel);
                across = std::max(m.SafeAt(p.x(), p.y()), travel);
            }
            b.NewSection(Section::LINK);
            if (way == LinkWay::Surface) {
                // Each point as high as its neighbours, so that no move
                // between two of them dips below either.
                const std::vector<Point> way = overMaterialLeft(from, start);
                for (std::size_t k = 0; k < way.size(); ++k) {
                    double h = std::max(way[k].z(), start.z());
                    if (k > 0) h = std::max(h, way[k - 1].z());
                    if (k + 1 < way.size()) h = std::max(h, way[k + 1].z());
                    if (k == 0 && h > from.z() + 1e-9) b.Line(Point(from.x(), from.y(), h), m.rapidFeed, true);
                    b.Line(Point(way[k].x(), way[k].y(), h), m.rapidFeed, true);
                }
            } else {
                if (way == LinkWay::Horizontal || way == LinkWay::Smooth) {
                    up = std::max(from.z(), start.z());
                    for (const Point& s : overMaterialLeft(from, start)) up = std::max(up, s.z());
                    across = up;
                }
                if (up > b.Current().z() + 1e-9) b.Line(Point(q.x(), q.y(), up), m.rapidFeed, true);
                b.Line(Point(p.x(), p.y(), std::max(across, start.z())), m.rapidFeed, true);
            }
        }
        if (b.Current().z() > start.z() + 1e-9) b.Line(start, m.rapidFeed, true);
        // Through the gap at the approach (plunge) feed, into the material at the cutting feed.
        b.NewSection(-1);
        const double surface = materialTop(p);
        if (surface > p.z() + 1e-9 && b.Current().z() > surface + 1e-9)
            b.Line(Point(p.x(), p.y(), surface), m.plungeFeed, false);
        b.Line(p, b.Current().z() > surface + 1e-9 ? m.plungeFeed : m.feed, false);
        left.Plunged(p);
        b.NewSection(Section::RETRACT);
        b.Line(start, m.rapidRetract ? m.rapidFeed : m.retractFeed, m.rapidRetract);
        if (i % 64 == 0) ctx.Progress(5 + 90 * i / total, 3, i, total);
    }
    b.NewSection(Section::RETRACT);
    LeaveLast(b, m);
    return b.Take();
}

}  // namespace kvmw::calc
