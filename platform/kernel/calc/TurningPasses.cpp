#include "calc/TurningPasses.h"

#include "calc/ArcFitting.h"

#include "calc/Geom.h"
#include "kavri/kernel/mwTurningPlacedTool.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cwchar>
#include <cmath>
#include <numbers>

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;
namespace CL = ClipperLib;

namespace {


CL::Path ToClipperPath(const Polyline& line) {
    CL::Path out;
    out.reserve(line.size());
    for (P2 p : line)
        out.push_back({static_cast<CL::cInt>(std::llround(p.x * poly::kScale)),
                       static_cast<CL::cInt>(std::llround(p.y * poly::kScale))});
    return out;
}

Area AreaOfPaths(const CL::Paths& paths) {
    std::vector<Polyline> loops;
    for (const CL::Path& path : paths) {
        Polyline loop;
        for (const auto& q : path)
            loop.push_back({static_cast<double>(q.X) / poly::kScale, static_cast<double>(q.Y) / poly::kScale});
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops.empty() ? Area{} : poly::Nest(loops);
}

// The arc as chords no farther than the tolerance from it.
void AppendArc(Polyline& out, const cadcam::mw2dArc<double>& arc, double tolerance) {
    const double cx = arc.GetCenter().x(), cy = arc.GetCenter().y(), r = arc.GetRadius();
    const double a0 = std::atan2(arc.GetStartPoint().y() - cy, arc.GetStartPoint().x() - cx);
    const double sweep = arc.GetSweep() * std::numbers::pi / 180.0;
    const double half = std::acos(std::clamp(1.0 - tolerance / std::max(r, tolerance), -1.0, 1.0));
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / std::max(2 * half, 1e-3))));
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// The arc as tangent chords that hold it, touching it where its tangent runs
// along or across the axis (so a cylinder or a face is cut true) and between
// those by the largest turn that keeps each corner within the tolerance off
// it, from the stretch's start on (the last by what is left): the corners
// follow the tolerance rather than a count of chords.
void AppendArcOutside(Polyline& out, const cadcam::mw2dArc<double>& arc, double tolerance) {
    const double cx = arc.GetCenter().x(), cy = arc.GetCenter().y(), r = arc.GetRadius();
    const double sweep = arc.GetSweep() * std::numbers::pi / 180.0;
    const P2 end{arc.GetEndPoint().x(), arc.GetEndPoint().y()};
    if (r < kEps || std::abs(sweep) < 1e-9) return out.push_back(end);
    const double a0 = std::atan2(arc.GetStartPoint().y() - cy, arc.GetStartPoint().x() - cx);
    // A corner r / cos(turn / 2) from the centre; no turn above a right angle.
    const double turn = std::min(2 * std::acos(r / (r + tolerance)), std::numbers::pi / 2);
    const double s = sweep > 0 ? 1.0 : -1.0, whole = std::abs(sweep), quarter = std::numbers::pi / 2;
    // The angles (from the start, along the sweep) the chords touch the arc at.
    std::vector<double> touches{0};
    while (touches.back() < whole - 1e-9) {
        // The next quarter the tangent runs along or across the axis at.
        const double along = s * (a0 + s * touches.back());
        const double toQuarter = (std::floor(along / quarter + 1e-9) + 1) * quarter - along;
        const double next = std::min({touches.back() + turn, touches.back() + toQuarter, whole});
        touches.push_back(next);
    }
    for (std::size_t i = 1; i < touches.size(); ++i) {
        const double step = touches[i] - touches[i - 1];
        const double mid = a0 + s * (touches[i - 1] + step / 2), reach = r / std::cos(step / 2);
        out.push_back({cx + reach * std::cos(mid), cy + reach * std::sin(mid)});
    }
    out.push_back(end);
}

}  // namespace

bool FitsArcs(const mwTurningTpCalcParams& t) {
    constexpr int kRoughPattern = 0, kProfilePattern = 2;
    return t.GetArcFitFlg() && (t.GetPattern() == kProfilePattern || t.GetPattern() == kRoughPattern);
}

double CutChordTolerance(const mw5axParams& mp) {
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const double cut = mp.GetCutTolerance();
    double chord = cut > 0 && std::isfinite(cut) ? cut : kContourTolerance;
    const double arcs = t.GetArcFitFactor();
    // Arcs take the place of the chords: these are made finer (a few to each
    // corner, so that an arc finds them), and within less than the half of
    // the arc tolerance the arcs keep to them.
    if (FitsArcs(t)) {
        if (arcs > 0 && std::isfinite(arcs)) chord = std::min(chord, 0.45 * arcs);
        chord /= 4;
    }
    return std::max(chord, kContourTolerance);
}

double TurningArcTolerance(const mw5axParams& mp) {
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    if (!FitsArcs(t)) return 0;
    const double factor = t.GetArcFitFactor();
    // The arcs keep to the chords as closely as these keep to the insert's
    // round edges, so that they leave no more than the chords would.
    const double chord = 2 * CutChordTolerance(mp);
    return factor > 0 && std::isfinite(factor) ? std::min(factor, chord) : chord;
}

void FitTurningArcs(cadcam::mwToolPath& path, const mw5axParams& mp, double side, const Area& keepOut) {
    const double tolerance = TurningArcTolerance(mp);
    if (!(tolerance > 0)) return;
    // Less a hair: the points the arcs pass through lie on its boundary.
    const Area core = poly::Offset(keepOut, -kContourTolerance, kContourTolerance);
    FitArcs(path, tolerance, [&](const Point& p) { return !poly::Contains(core, ToRadial({p.x(), p.z()}, side)); });
}

Feeds FeedsOf(const mw5axParams& mp) {
    const double feed = mp.GetFeedRate();
    if (!(feed > 0) || !std::isfinite(feed))
        Refuse(L"Turning passes: the feed rate must be above 0 (it is {0}); give a feed rate", {feed});
    Feeds f;
    f.feed = feed;
    f.plunge = Positive(mp.GetPlungeFeedRate(), feed);
    f.retract = Positive(mp.GetRetractFeedRate(), feed);
    f.rapid = Positive(mp.GetRapidFeedrate(), feed);
    const double link = mp.GetLinkFeedRate();
    if (!mp.GetRapidRetractFlg() && link > 0 && std::isfinite(link)) f.link = link;
    f.leads = LeadMovesOf(mp.GetLinkParams().GetTurningLinksParams());
    f.outward = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().GetCuttingSide() == 1 ? -1.0 : 1.0;
    return f;
}

void TurningWriter::Arc(P2 through, P2 to, P2 centre, double feed) {
    const P2 from = Current(), a = from - centre, b = to - centre;
    const double turn = poly::Cross(through - from, to - through), radius = poly::Norm(a);
    if (std::abs(turn) < 1e-12 || radius < kEps) return Feed(to, feed);
    // The sweep's size the way the arc turns: counter-clockwise in (X, Z) is
    // about -Y.
    const double s = turn > 0 ? 1.0 : -1.0;
    double sweep = s * std::atan2(poly::Cross(a, b), poly::Dot(a, b));
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    Element e;
    e.arc = true;
    e.start = ToPoint(from);
    e.end = ToPoint(to);
    e.center = ToPoint(centre);
    e.axis = Point(0, -s, 0);
    e.radius = radius;
    e.sweep = sweep;
    Op op;
    op.move = op.arc = true;
    op.to = to;
    op.feed = feed;
    op.e = e;
    Push(op);
}

void TurningWriter::To(P2 p, double feed, bool rapid) {
    if (placed_ && poly::Dist(Current(), p) < 1e-9) return;
    if (working_ && side_ != 0.0 && side_ * p.x < -over_ - kEps)
        Refuse(L"Turning: pass {0} runs across the spindle axis to X = {1} mm, into the other side of the part; "
               L"check the depths and diameters of the machining",
               {pass_, p.x});
    Op op;
    op.move = true;
    op.rapid = rapid;
    op.to = p;
    op.feed = feed;
    Push(op);
}

void TurningWriter::Push(Op op) {
    op.from = current_;
    op.section = working_ ? kWorkingSection : kRapidLinkSection;
    // The first point of the path has no move onto it to lead from.
    if (!placed_) op.from = op.to;
    ops_.push_back(op);
    current_ = op.to;
    placed_ = true;
}

std::vector<Polyline> TurningWriter::FedRuns() const {
    std::vector<Polyline> runs;
    bool open = false;
    for (const Op& op : ops_) {
        if (!op.move) continue;
        if (op.rapid) {
            open = false;
            continue;
        }
        if (!open) runs.push_back({op.from});
        runs.back().push_back(op.to);
        open = true;
    }
    return runs;
}

cadcam::mwToolPath TurningWriter::Take() {
    // Each cut's moves: from the section's start to the op before the next.
    struct Cut {
        std::size_t begin, first, last;  // the section op, its first and last move
    };
    std::vector<Cut> cuts;
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        if (ops_[i].move || ops_[i].section != kWorkingSection) continue;
        Cut c{i, 0, 0};
        std::size_t j = i + 1;
        for (; j < ops_.size() && ops_[j].move; ++j) c.last = j;
        if (c.last > i) c.first = i + 1, cuts.push_back(c);
        i = j - 1;
    }
    // The way a move runs at a point of it: along a line, or along an arc's
    // tangent (counter-clockwise in X, Z when its axis is -Y).
    const auto way = [](const Op& op, P2 at) {
        if (!op.arc) return op.to - op.from;
        const P2 r = at - ToPlane(op.e.center);
        return poly::Left(r) * -op.e.axis.y();
    };
    // Per op: the point its move goes to instead, and a lead move after it.
    std::vector<std::optional<P2>> movedTo(ops_.size()), leadAfter(ops_.size());
    std::vector<double> leadFeed(ops_.size(), 0);
    const double side = side_ != 0.0 ? side_ : 1.0;
    // The lead as asked where it keeps clear; else the longest of a few
    // shorter ones at its angle, else at angles nearer the cut's line.
    const auto keptClear = [](const LineLead& lead, const std::function<std::optional<P2>(const LineLead&)>& end,
                              const std::function<bool(P2)>& clear) -> std::optional<P2> {
        constexpr double kAngleStep = 15.0;
        for (double angle = lead.angle;; angle = std::max(0.0, angle - kAngleStep)) {
            for (double share : {1.0, 0.75, 0.5, 0.25, 0.125})
                if (const auto at = end(LineLead{lead.length * share, angle}); at && clear(*at)) return at;
            if (angle <= 0.0) return std::nullopt;
        }
    };
    // The section's rule of where a lead may run; none: anywhere.
    const auto sectionClear = [&](std::size_t section, P2 a, P2 b, bool link) {
        return section >= ops_.size() || !ops_[section].clear || ops_[section].clear(a, b, link);
    };
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const Cut& c = cuts[k];
        const std::optional<LineLead>& in = k == 0 ? f_.leads.firstIn : f_.leads.in;
        const std::optional<LineLead>& out = k + 1 == cuts.size() ? f_.leads.lastOut : f_.leads.out;
        // A lead-in takes the place of the link's last move onto the cut.
        std::size_t link = c.begin;
        while (link > 0 && !ops_[link - 1].move) --link;
        if (in && link > 0 && ops_[link - 1].section != kWorkingSection && !ops_[link - 1].arc) {
            const Op& onto = ops_[link - 1];
            const P2 start = ops_[c.first].from, before = onto.from;
            const auto end = [&](const LineLead& lead) {
                return LeadEnd(lead, start, way(ops_[c.first], start), true, before, side, f_.outward);
            };
            const auto clear = [&](P2 from) {
                return sectionClear(c.begin, before, from, true) && sectionClear(c.begin, from, start, false);
            };
            if (const auto from = keptClear(*in, end, clear)) {
                movedTo[link - 1] = *from;
                leadAfter[c.begin] = start;
                leadFeed[c.begin] = ops_[c.first].feed;
            }
        }
        if (out) {
            const Op& last = ops_[c.last];
            // The next point the tool goes to, through the air.
            std::size_t next = c.last + 1;
            while (next < ops_.size() && !ops_[next].move) ++next;
            const P2 after = next < ops_.size() ? ops_[next].to : last.to;
            const auto end = [&](const LineLead& lead) {
                return LeadEnd(lead, last.to, way(last, last.to), false, after, side, f_.outward);
            };
            const auto clear = [&](P2 to) {
                return sectionClear(c.last + 1, last.to, to, false) &&
                       (next >= ops_.size() || sectionClear(c.last + 1, to, after, true));
            };
            if (const auto to = keptClear(*out, end, clear)) {
                leadAfter[c.last] = *to;
                leadFeed[c.last] = last.feed;
            }
        }
    }
    PathBuilder b;
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (!op.move) b.NewSection(op.section);
        else if (op.arc) b.Follow(op.e, op.feed);
        else b.Line(ToPoint(movedTo[i].value_or(op.to)), op.feed, op.rapid);
        if (leadAfter[i]) b.Line(ToPoint(*leadAfter[i]), leadFeed[i], false);
    }
    return b.Take();
}

void RapidAround(TurningWriter& w, P2 from, P2 to, double safeRadius, double side) {
    w.Rapid(from);
    const double r = std::max({safeRadius, std::abs(from.x), std::abs(to.x)});
    w.Rapid({side * r, from.y});
    w.Rapid({side * r, to.y});
    w.Rapid(to);
}

LinkLevels LinkLevelsOf(const mwTurningLinksParams& links, P2 up, double own, double reach, double farthest) {
    LinkLevels levels{own, own, own};
    const bool radial = std::abs(up.x) > 0.5;
    const double bound = std::max(own, farthest);
    const auto asked = [&](double height, int definition) {
        // An absolute height of 0 is none (links in the work plane): the own
        // level, not the axis a bore's links would otherwise come to.
        if (definition != 1 && std::abs(height) < kEps) return own;
        double level = reach + std::abs(height);
        if (definition != 1) level = radial ? std::abs(height) * (up.x > 0 ? 1.0 : -1.0) : height * (up.y > 0 ? 1.0 : -1.0);
        return std::isfinite(level) ? std::clamp(level, own, bound) : own;
    };
    if (links.GetFirstEntryApproachFlg())
        levels.approach = asked(links.GetFirstEntryApproachHeight(), links.GetFirstEntryApproachHeightDefinition());
    if (links.GetLastExitRetractFlg())
        levels.retract = asked(links.GetLastExitRetractHeight(), links.GetLastExitRetractHeightDefinition());
    if (links.GetRetractToClearanceAreaFlg())
        levels.links = asked(links.GetClearancePlaneHeight(), links.GetClearancePlaneHeightDefinition());
    return levels;
}

PassEnds::PassEnds(const mwTurningLinksParams& links, P2 up, double level, double side, P2 firstCut, double farthest)
    : up(up), level(level), side(side) {
    const LinkLevels asked = LinkLevelsOf(links, up, level, level - kClearance, farthest);
    this->level = asked.links;
    approach = std::max(asked.approach, this->level);
    retract = std::max(asked.retract, this->level);
    // Without a position of the user's the path starts at the approach
    // level above the first cut and ends at the retract level there: the
    // tool never rises to a level only to come back down to another.
    const P2 home{links.GetHomePosition().x(), links.GetHomePosition().z()};
    start = links.GetFirstEntry() == 0 ? home : ToRadial(LiftedTo(firstCut, approach), side);
    finish = links.GetLastExit() == 1
                 ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                 : ToRadial(LiftedTo(firstCut, retract), side);
}

void PassEnds::Open(TurningWriter& w) const {
    w.Section(kRapidLinkSection);
    w.Rapid(start);
    w.Rapid(ToRadial(LiftedTo(ToRadial(start, side), approach), side));
}

void PassEnds::Close(TurningWriter& w) const {
    w.Section(kRapidLinkSection);
    w.Rapid(ToRadial(LiftedTo(ToRadial(w.Current(), side), retract), side));
    w.Rapid(ToRadial(LiftedTo(ToRadial(finish, side), retract), side));
    w.Rapid(finish);
}

double RiseShortOfAxis(P2 p, P2 up, double rise) {
    if (up.x >= -kEps) return rise;
    return std::clamp(p.x / -up.x, 0.0, rise);
}

void PullOff(TurningWriter& w, P2 end, P2 up, P2 back, double rise, double side,
             const std::function<bool(P2, P2)>& clear) {
    const Feeds& f = w.GetFeeds();
    double upward = RiseShortOfAxis(end, up, rise);
    // Up only as far as the way is free (a bar's far side nears a bore's far wall).
    if (upward > kEps && !clear(end, end + up * upward)) {
        double free = 0, blocked = upward;
        for (int i = 0; i < 12; ++i) {
            const double mid = (free + blocked) / 2;
            (clear(end, end + up * mid) ? free : blocked) = mid;
        }
        upward = free;
    }
    const P2 diagonal = end + up * upward + back * rise, lifted = end + up * upward;
    if (clear(end, diagonal)) return w.Feed(ToRadial(diagonal, side), f.retract);
    w.Feed(ToRadial(lifted, side), f.retract);
    if (clear(lifted, lifted + back * rise)) w.Feed(ToRadial(lifted + back * rise, side), f.retract);
}

double SideOf(double x) { return x < -kEps ? -1.0 : 1.0; }

double SideOfCurves(const std::vector<poly::Contour>& contours) {
    double far = 0, side = 1;
    for (const auto& c : contours)
        for (P2 p : c.points)
            if (std::abs(p.x) > far) far = std::abs(p.x), side = SideOf(p.x);
    return side;
}

Area Mirrored(const Area& area, double side) {
    if (side > 0) return area;
    std::vector<Polyline> loops = area.Loops();
    for (Polyline& loop : loops)
        for (P2& p : loop) p.x = -p.x;
    return loops.empty() ? Area{} : poly::Nest(loops);
}

Area MinkowskiSum(const Area& area, const Polyline& pattern) {
    if (area.Empty() || pattern.size() < 2) return area;
    CL::Paths own;
    for (const Polyline& loop : area.Loops()) own.push_back(ToClipperPath(loop));
    // The outline swept along the loops covers all but what lies deep inside
    // the area or the pattern; the area moved by one point of the pattern and
    // the pattern placed at one point of each loop fill that in. The area
    // itself is not part of the sum: a pattern that leaves out its origin (a
    // rounded nose about a sharp tip) keeps off a slanted edge of it.
    CL::Paths sum;
    CL::MinkowskiSum(ToClipperPath(pattern), own, sum, true);
    CL::Paths moved, filled;
    for (const Polyline& loop : area.Loops()) {
        Polyline m = loop, placed = pattern;
        for (P2& p : m) p = p + pattern.front();
        for (P2& p : placed) p = p + loop.front();
        moved.push_back(ToClipperPath(m));
        if (placed.size() < 3) continue;
        CL::Path q = ToClipperPath(placed);
        if (!CL::Orientation(q)) CL::ReversePath(q);
        sum.push_back(std::move(q));
    }
    {
        // Loops and holes as the area has them, whichever way they run.
        CL::Clipper m;
        m.AddPaths(moved, CL::ptSubject, true);
        m.Execute(CL::ctUnion, filled, CL::pftEvenOdd, CL::pftEvenOdd);
    }
    CL::Clipper c;
    c.AddPaths(sum, CL::ptSubject, true);
    c.AddPaths(filled, CL::ptSubject, true);
    CL::Paths out;
    c.Execute(CL::ctUnion, out, CL::pftNonZero, CL::pftNonZero);
    return AreaOfPaths(out);
}

Area Swept(const Area& area, P2 by) { return MinkowskiSum(area, Polyline{P2{0, 0}, by}); }

void AppendArcChords(Polyline& out, P2 from, P2 centre, double sweep) {
    const double radius = poly::Dist(from, centre);
    const double step = radius > kContourTolerance ? 2 * std::acos(1 - kContourTolerance / radius) : std::abs(sweep);
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step)));
    for (int i = 1; i <= n; ++i) out.push_back(centre + poly::Rotate(from - centre, sweep * i / n));
}

Area SweptAlong(const Polyline& pattern, const Polyline& path) {
    if (pattern.size() < 3 || path.empty()) return {};
    CL::Paths sum;
    if (path.size() >= 2) CL::MinkowskiSum(ToClipperPath(pattern), ToClipperPath(path), sum, false);
    // The pattern where the path starts, filled (a path of one point sweeps nothing else).
    Polyline placed = pattern;
    for (P2& p : placed) p = p + path.front();
    CL::Path start = ToClipperPath(placed);
    if (!CL::Orientation(start)) CL::ReversePath(start);
    sum.push_back(std::move(start));
    CL::Clipper c;
    c.AddPaths(sum, CL::ptSubject, true);
    CL::Paths out;
    c.Execute(CL::ctUnion, out, CL::pftNonZero, CL::pftNonZero);
    return AreaOfPaths(out);
}

bool SweepMeets(const std::vector<Polyline>& tool, const Polyline& path, const Area& area) {
    constexpr double kSpeck = 1e-4;
    for (const Polyline& loop : tool) {
        double covered = 0;
        for (const Polyline& piece : poly::Intersection(SweptAlong(loop, path), area).Loops())
            covered += poly::SignedArea(piece);
        if (covered > kSpeck) return true;
    }
    return false;
}

Area PartRegion(const std::vector<poly::Contour>& drive, double side) {
    std::vector<Polyline> loops;
    for (const auto& c : drive) {
        if (c.points.size() < 2) continue;
        Polyline loop = c.points;
        for (P2& p : loop) p.x *= side;
        if (!c.closed) {
            // An outline that stops short of the axis is closed along it.
            loop.push_back({0.0, loop.back().y});
            loop.push_back({0.0, loop.front().y});
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops.empty() ? Area{} : poly::Nest(loops);
}

DrivenPart PartOfDrive(const mwGeoLib& geo, const wchar_t* noOutline) {
    const auto drive = PlaneContours(geo.GetDriveCurves(), kContourTolerance);
    if (drive.empty()) Refuse(noOutline);
    const double side = SideOfCurves(drive);
    return {side, PartRegion(drive, side)};
}

std::wstring Millimetres(double v) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    std::wstring s(text);
    while (s.back() == L'0') s.pop_back();
    if (s.back() == L'.') s.pop_back();
    return s;
}

Area GrownPart(const Area& part, const mw5axParams& mp) {
    double radial = mp.GetStockRemain(), axial = radial;
    if (mp.GetStockRemainType() == 1) radial = mp.GetRadialOffset(), axial = mp.GetAxialOffset();
    radial = std::max(0.0, radial), axial = std::max(0.0, axial);
    if (radial < kEps && axial < kEps) return part;
    if (std::abs(radial - axial) < kEps) return poly::Offset(part, radial, kContourTolerance);
    // Radial and axial remains apart: the part grown by the ellipse of both.
    Polyline ellipse;
    constexpr int kPoints = 48;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        ellipse.push_back({radial * std::cos(a), axial * std::sin(a)});
    }
    return MinkowskiSum(part, ellipse);
}

namespace {

const cadcam::mwContourTurningTool& TurningTool(const mwGeoLib& geo, const wchar_t* what) {
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    if (!tool || tool->GetContour().IsEmpty())
        Refuse(L"{0}: the calculation has no turning tool with an insert contour; give the machining a turning tool",
               {std::wstring(what)});
    return *tool;
}

// A point of the insert's contour as an offset from the reference point in
// the radial frame, the insert turned by ToolTiltAngle - 90 degrees; mirrored
// across the axis when asked.
P2 OffsetOf(const mwTurningTpCalcParams& t, P2 q, bool mirrored) {
    // The reference point (X radial, Z axial) in the contour frame: u along
    // the axis, v negative away from it.
    const P2 reference{t.GetCustomReferencePoint().z(), -t.GetCustomReferencePoint().x()};
    const double tilt = (t.GetToolTiltAngle() - 90.0) * std::numbers::pi / 180.0;
    const double c = std::cos(tilt), s = std::sin(tilt);
    const P2 d = q - reference;
    const double u = d.x * c - d.y * s, v = d.x * s + d.y * c;
    return {mirrored ? v : -v, u};
}

const mwTurningTpCalcParams& TurningParams(const mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
}

// The points of a tool contour, arcs in chords within a few microns of them.
Polyline ContourPoints(const cadcam::mw2dContour<double>& c) {
    Polyline contour;
    for (const auto& e : c.GetGeometry()) {
        if (contour.empty()) contour.push_back({e->GetStartPoint().x(), e->GetStartPoint().y()});
        if (const auto* arc = dynamic_cast<const cadcam::mw2dArc<double>*>(e.get()))
            AppendArc(contour, *arc, kContourTolerance * 5);
        else
            contour.push_back({e->GetEndPoint().x(), e->GetEndPoint().y()});
    }
    return contour;
}

// The points of a tool contour whose polygon holds the whole contour: its
// outward round edges (turning the way the contour runs) by tangent chords
// within `tolerance` of them, its inward ones by chords between points on
// them.
Polyline HoldingContourPoints(const cadcam::mw2dContour<double>& c, double tolerance) {
    const bool counterClockwise = poly::SignedArea(ContourPoints(c)) > 0;
    Polyline contour;
    for (const auto& e : c.GetGeometry()) {
        if (contour.empty()) contour.push_back({e->GetStartPoint().x(), e->GetStartPoint().y()});
        const auto* arc = dynamic_cast<const cadcam::mw2dArc<double>*>(e.get());
        if (!arc) contour.push_back({e->GetEndPoint().x(), e->GetEndPoint().y()});
        else if ((arc->GetSweep() > 0) == counterClockwise) AppendArcOutside(contour, *arc, tolerance);
        else AppendArc(contour, *arc, tolerance);
    }
    return contour;
}

// Inside a bore (cutting side 1) the insert points away from the axis, at the
// bore's wall: a tool drawn pointing at the axis (its insert lying farther
// from the axis than its reference point) is mounted mirrored across the
// axis, its holder or bar then lying towards the axis.
bool MirroredIntoBore(const mwGeoLib& geo) {
    const mwTurningTpCalcParams& t = TurningParams(geo);
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    if (t.GetCuttingSide() != 1 || !tool) return false;
    double sum = 0;
    const Polyline insert = ContourPoints(tool->GetContour());
    for (P2 q : insert) sum += OffsetOf(t, q, false).x;
    return !insert.empty() && sum > 0;
}

// Points of a contour of the tool (insert or holder) as offsets from the reference point.
Polyline ContourOffsets(const mwGeoLib& geo, const Polyline& points) {
    const bool mirrored = MirroredIntoBore(geo);
    Polyline out;
    for (P2 q : points) out.push_back(OffsetOf(TurningParams(geo), q, mirrored));
    return out;
}

Polyline ContourOffsets(const mwGeoLib& geo, const cadcam::mw2dContour<double>& c) {
    return ContourOffsets(geo, ContourPoints(c));
}

}  // namespace

Polyline InsertOffsets(const mwGeoLib& geo, const wchar_t* what) {
    // Inside a bore the insert keeps its fine chords: its passes there are
    // judged against both walls by them.
    if (TurningParams(geo).GetCuttingSide() == 1) return InsertSweptOffsets(geo, what);
    return ContourOffsets(geo, HoldingContourPoints(TurningTool(geo, what).GetContour(),
                                                    CutChordTolerance(geo.GetMachParam())));
}

Polyline InsertSweptOffsets(const mwGeoLib& geo, const wchar_t* what) {
    return ContourOffsets(geo, TurningTool(geo, what).GetContour());
}

std::vector<Polyline> HolderOffsets(const mwGeoLib& geo) {
    std::vector<Polyline> out;
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    const auto* holder =
        tool ? dynamic_cast<const cadcam::mwContourTurningSolidDefinition<double>*>(tool->GetHolder().GetSolid())
             : nullptr;
    if (!holder) return out;
    for (const auto* contour : {&holder->GetContour(), &holder->GetSecondContour()}) {
        Polyline loop = ContourOffsets(geo, *contour);
        if (loop.size() >= 3) out.push_back(std::move(loop));
    }
    return out;
}

Nose InsertNose(const mwGeoLib& geo, const wchar_t* what) {
    const cadcam::mwContourTurningTool& tool = TurningTool(geo, what);
    const mwTurningTpCalcParams& t = TurningParams(geo);
    const P2 reference{t.GetCustomReferencePoint().z(), -t.GetCustomReferencePoint().x()};
    Nose nose;
    double best = 1e300;
    for (const auto& e : tool.GetContour().GetGeometry()) {
        const auto* arc = dynamic_cast<const cadcam::mw2dArc<double>*>(e.get());
        const P2 at = arc ? P2{arc->GetCenter().x(), arc->GetCenter().y()} : P2{e->GetStartPoint().x(), e->GetStartPoint().y()};
        // Any arc comes before a sharp corner; of each, the nearest the reference.
        const double d = poly::Dist(at, reference) + (arc ? 0.0 : 1e150);
        if (d < best) best = d, nose = {OffsetOf(t, at, MirroredIntoBore(geo)), arc ? arc->GetRadius() : 0.0};
    }
    return nose;
}

Area NoseObstacle(const Area& grownPart, const Nose& nose) {
    const Area round = nose.radius > kEps ? poly::Offset(grownPart, nose.radius, kContourTolerance) : grownPart;
    std::vector<Polyline> loops = round.Loops();
    for (Polyline& loop : loops)
        for (P2& p : loop) p = p - nose.centre;
    return loops.empty() ? Area{} : poly::Nest(loops);
}

Area Obstacle(const Area& grownPart, const Polyline& insert) {
    Polyline reflected;
    for (P2 p : insert) reflected.push_back({-p.x, -p.y});
    return MinkowskiSum(grownPart, reflected);
}

double HolderClearance(const mwGeoLib& geo, double least) {
    const mwTurningTpCalcParams& t = TurningParams(geo);
    return std::max(least, t.GetHolderClearanceFlg() ? std::max(0.0, t.GetHolderClearance()) : 0.0);
}

double HolderReach(const mwGeoLib& geo, double least) {
    const double clearance = HolderClearance(geo, least);
    double reach = clearance;
    for (const Polyline& loop : HolderOffsets(geo))
        for (P2 p : loop) reach = std::max(reach, poly::Norm(p) + clearance);
    return reach;
}

Area WindowAbout(const Polyline& points, double margin) {
    if (points.empty()) return {};
    P2 lo = points.front(), hi = points.front();
    for (P2 p : points) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    return poly::Nest({Polyline{{lo.x - margin, lo.y - margin}, {hi.x + margin, lo.y - margin},
                                {hi.x + margin, hi.y + margin}, {lo.x - margin, hi.y + margin}}});
}

Area HolderObstacle(const Area& grownPart, const mwGeoLib& geo, double least) {
    const std::vector<Polyline> holder = HolderOffsets(geo);
    if (holder.empty() || grownPart.Empty()) return {};
    const double clearance = HolderClearance(geo, least);
    const Area kept = clearance > kEps ? poly::Offset(grownPart, clearance, kContourTolerance) : grownPart;
    Area out;
    for (const Polyline& loop : holder) out = poly::Union(out, Obstacle(kept, loop));
    return out;
}

Area ToolObstacle(const Area& grownPart, const mwGeoLib& geo, const wchar_t* what, double least) {
    return poly::Union(Obstacle(grownPart, InsertOffsets(geo, what)), HolderObstacle(grownPart, geo, least));
}

Area ToolObstacle(const Area& grownPart, const mwGeoLib& geo, const Nose& nose) {
    return poly::Union(NoseObstacle(grownPart, nose), HolderObstacle(grownPart, geo));
}

// The narrowest radius of the stock's bore along the axis, where it has one
// (a bar drilled short of the part's bore floor has one above the drill's
// point); 0 for a stock solid along the axis.
double StockBoreRadius(const Area& stock) {
    constexpr double kFarOut = 1e4, kAtAxis = 1e-3, kSample = 0.25;
    double lo = 1e300, hi = -1e300;
    for (const Polyline& loop : stock.Loops())
        for (P2 p : loop) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    double narrowest = kFarOut;
    const int n = std::max(2, static_cast<int>(std::ceil((hi - lo) / kSample)));
    for (int i = 0; i <= n; ++i) {
        const double z = lo + 1e-3 + (hi - lo - 2e-3) * i / n;
        double r = kFarOut;
        for (const Polyline& piece : poly::ClipInside({Polyline{{0, z}, {kFarOut, z}}}, stock))
            for (P2 p : piece) r = std::min(r, p.x);
        if (r > kAtAxis && r < kFarOut) narrowest = std::min(narrowest, r);
    }
    return narrowest < kFarOut ? narrowest : 0.0;
}

// Inside a bore, the radius of the insert's tip at which the links run along
// the axis: by the stock's bore less the clearance, unless the tool, reaching
// across the axis, would then stand in the stock's far side; then centred on
// the axis. Never past the axis.
double InsideLinkRadius(const Area& stock, const Polyline& insert, const std::vector<Polyline>& holder) {
    double lo = 0, hi = 0;  // the tool's extent across, from the tip
    for (P2 p : insert) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    for (const Polyline& loop : holder)
        for (P2 p : loop) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    const double room = std::max(0.0, StockBoreRadius(stock) - kClearance);
    double r = room - hi;
    if (r + lo < -room) r = -(lo + hi) / 2;
    return std::max(0.0, r);
}

double InsideNearestLinkRadius(const Area& stock, const Polyline& insert, const std::vector<Polyline>& holder) {
    double lo = 0;  // how far the tool reaches towards the axis from the tip
    for (P2 p : insert) lo = std::min(lo, p.x);
    for (const Polyline& loop : holder)
        for (P2 p : loop) lo = std::min(lo, p.x);
    const double room = std::max(0.0, StockBoreRadius(stock) - kClearance);
    return std::max(0.0, -room - lo);
}

Area FarWallObstacle(const Area& grownPart, const mwGeoLib& geo, const wchar_t* what) {
    if (TurningParams(geo).GetCuttingSide() != 1) return {};
    return ToolObstacle(Mirrored(grownPart, -1.0), geo, what);
}

std::vector<Polyline> VisibleBoundary(const Area& f, P2 into) {
    std::vector<Polyline> out;
    if (f.Empty()) return out;
    const P2 dir = poly::Unit(into);
    double reach = -1e300;
    for (const Polyline& loop : f.Loops())
        for (P2 p : loop) reach = std::max(reach, poly::Dot(p, dir));
    // Far enough that the swept end lies well apart from F.
    constexpr double kFar = 1000.0;
    const Area shadow = Swept(f, dir * kFar);
    auto far = [&](P2 p) { return poly::Dot(p, dir) > reach + kFar / 2; };
    for (const Polyline& loop : shadow.Loops()) {
        const auto first = std::find_if(loop.begin(), loop.end(), far);
        if (first == loop.end()) continue;  // an island of F's shadow: not seen
        const std::size_t n = loop.size(), start = static_cast<std::size_t>(first - loop.begin());
        Polyline chain;
        for (std::size_t k = 1; k <= n; ++k) {
            const P2 p = loop[(start + k) % n];
            if (far(p)) {
                if (chain.size() >= 2) out.push_back(chain);
                chain.clear();
            } else {
                chain.push_back(p);
            }
        }
        if (chain.size() >= 2) out.push_back(chain);
    }
    return out;
}

}  // namespace kvmw::calc::turning

namespace cadcam {

namespace {

// A closed contour through the points of the radial frame, as (u, v) of the
// simulation's tool frame on the given side of the axis.
mw2dContour<double> SimulationContour(const kvmw::calc::poly::Polyline& offsets, double side) {
    mw2dContour<double> c;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const auto a = offsets[i], b = offsets[(i + 1) % offsets.size()];
        if (kvmw::calc::poly::Dist(a, b) > 1e-9) c.AddLine({a.y, -side * a.x}, {b.y, -side * b.x});
    }
    return c;
}

}  // namespace

misc::mwAutoPointer<mwTool> PlacedTurningTool(const mwGeoLib& geo) {
    namespace t = kvmw::calc::turning;
    const auto* tool = dynamic_cast<const mwContourTurningTool*>(geo.GetToolInfo().get());
    if (!tool || tool->GetContour().IsEmpty()) return {};
    const auto drive = t::PlaneContours(geo.GetDriveCurves(), t::kContourTolerance);
    const double side = drive.empty() ? 1.0 : t::SideOfCurves(drive);
    const std::vector<kvmw::calc::poly::Polyline> holder = t::HolderOffsets(geo);
    const auto* solid = dynamic_cast<const mwContourTurningSolidDefinition<double>*>(tool->GetHolder().GetSolid());
    const double length = solid ? solid->GetLength() : 0.0;
    const int hand = solid ? solid->GetHand() : 1;
    mwHolderDefinition<double> placedHolder;
    if (holder.size() >= 2)
        placedHolder = mwHolderDefinition<double>(mwContourTurningSolidDefinition<double>(
            SimulationContour(holder[0], side), SimulationContour(holder[1], side), length, hand, 1, 1));
    else if (holder.size() == 1)
        placedHolder = mwHolderDefinition<double>(
            mwContourTurningSolidDefinition<double>(SimulationContour(holder[0], side), length, hand, 0, 1));
    return misc::mwAutoPointer<mwTool>(new mwContourTurningTool(
        placedHolder, SimulationContour(t::InsertSweptOffsets(geo, L"Turning"), side), tool->GetLength(), tool->GetValue()));
}

}  // namespace cadcam
