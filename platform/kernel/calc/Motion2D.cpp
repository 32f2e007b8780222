#include "calc/Motion2D.h"

#include "calc/ArcFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <numbers>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvmw::calc {
namespace {

using poly::P2;

bool InsideOrOn(const poly::Area& area, P2 p, double tol) {
    return poly::Contains(area, p) || poly::BoundaryDistance(area, p) <= tol;
}

// The ramp the triangle-mesh parameters give: its type (Auto tries the
// fall-back sequence, else a helix, a zig-zag and a line in turn), its angle
// or pitch, and the bounds of the type set as shares of the tool's diameter;
// the kinds Auto tries keep bounds of their own.
void ReadRamp(const mwTriangleMeshBasedTpCalcParams& tm, double toolRadius, Motion2DSettings& m) {
    const auto share = [&](double percent) { return std::isfinite(percent) && percent > 0 ? 2 * toolRadius * percent / 100 : 0.0; };
    const int type = tm.GetRampType();
    m.rampKinds.clear();
    if (type == 0) {
        for (const auto& entry : tm.GetRampFallBackSequence()) m.rampKinds.push_back(entry.GetType());
        if (m.rampKinds.empty()) m.rampKinds = {kHelixRamp, kZigZagRamp, kLineRamp};
    } else {
        m.rampKinds = {type};
    }
    const double angle = tm.GetRampAngle();
    m.rampAngleDeg = std::isfinite(angle) && angle > 0 ? std::clamp(angle, 0.5, 89.0) : 5.0;
    const double pitch = tm.GetRampPitch();
    m.rampPitch = tm.GetRampMode() == 1 && std::isfinite(pitch) && pitch > 0 ? pitch : 0.0;
    const double cone = tm.GetConeAngle();
    m.rampConeDeg = std::isfinite(cone) ? std::clamp(cone, 0.0, 80.0) : 0.0;
    const double largest = share(tm.GetRampLengthPercent());
    const double smallest = tm.GetUseMinRampDiameterFlg() ? share(tm.GetMinRampDiameterPercent()) : 0.0;
    m.helixRadius = toolRadius / 2;
    m.minHelixRadius = toolRadius / 8;
    m.zigZagLength = 4 * toolRadius;
    m.minZigZagLength = toolRadius;
    m.profileWidth = 4 * toolRadius;
    if (type == kHelixRamp && largest > 0) {
        m.helixRadius = largest / 2;
        m.minHelixRadius = smallest > 0 ? std::min(smallest / 2, m.helixRadius) : m.helixRadius / 4;
    } else if (type == kZigZagRamp && largest > 0) {
        m.zigZagLength = largest;
        m.minZigZagLength = smallest > 0 ? std::min(smallest, largest) : largest / 4;
    } else if (type == kProfileRamp && largest > 0) {
        m.profileWidth = largest;
    }
}

// The first entry and last exit, the home position they may start or end at,
// and the gap above the top the automatic ones keep.
void ReadEntryExit(const mwLinkParams& link, double toolRadius, double top, const wchar_t* what, Motion2DSettings& m) {
    const mwFirstEntry& first = link.GetFirstEntry();
    const mwLastExit& last = link.GetLastExit();
    m.top = top;
    m.firstEntry = first.GetType();
    m.lastExit = last.GetType();
    m.startFromMaximumZ = first.GetStartFromMaximumZFlg();
    m.returnToMaximumZ = last.GetReturnToMaximumZFlg();
    m.startAtHome = first.GetUseHomePositionFlg();
    m.endAtHome = last.GetUseHomePositionFlg();
    m.home = link.GetHomePosition();
    const double air = link.GetAirMoveSafetyDistance();
    m.autoGap = (std::isfinite(air) ? std::max(0.0, air) : 0.0) + toolRadius;
    // The start point's height counts for the start and end point kinds too.
    const bool homeUsed = m.startAtHome || m.endAtHome || m.firstEntry == kEntryStartPoint || m.lastExit == kExitStartPoint;
    if (homeUsed && !(std::isfinite(m.home.x()) && std::isfinite(m.home.y()) && std::isfinite(m.home.z())))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                std::wstring(what) + L": the start position is not a finite point; give its X, Y and Z");
}

}  // namespace

LinkWay LinkWayOf(int action) {
    switch (action) {
        case kLinkClearanceArea: case kLinkClearancePlaneUp: return LinkWay::ClearancePlane;
        case kLinkDirect: return LinkWay::Direct;
        case kLinkHorizontal: return LinkWay::Horizontal;
        case kLinkSurface: return LinkWay::Surface;
        case kLinkSpline: return LinkWay::Smooth;
        default: return LinkWay::RapidGap;
    }
}

double CutArcFit(const mwGeoLib& geo, double tolerance) {
    const auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    if (!tm.GetArcFitFactorFlg()) return 0;
    const double fit = tm.GetArcFitFactor();
    return std::min(fit > 0 && std::isfinite(fit) ? fit : tolerance, tolerance / 2);
}

Motion2DSettings MillingMotionSettings(const mwGeoLib& geo, double toolRadius, double tolerance, double top,
                                       const wchar_t* what) {
    const mw5axParams& mp = geo.GetMachParam();
    const auto positive = [](double v, double fallback) { return v > 0 && std::isfinite(v) ? v : fallback; };
    const double feed = mp.GetFeedRate();
    if (!(feed > 0) || !std::isfinite(feed))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                std::wstring(what) + L": the feed rate must be above 0 (it is {0}); give a feed rate",
                                {feed});
    const mwLinkParams& link = mp.GetLinkParams();
    Motion2DSettings m;
    m.toolRadius = toolRadius;
    m.tolerance = tolerance;
    m.feed = feed;
    m.plungeFeed = positive(mp.GetPlungeFeedRate(), feed);
    m.rapidFeed = positive(mp.GetRapidFeedrate(), feed);
    m.rapidRetract = mp.GetRapidRetractFlg();
    m.retractFeed = positive(mp.GetRetractFeedRate(), feed);
    m.leadInFeed = feed * positive(link.GetLeadInDefaultParams().GetFeedRatePercent(), 100.0) / 100.0;
    m.leadOutFeed = feed * positive(link.GetLeadOutDefaultParams().GetFeedRatePercent(), 100.0) / 100.0;
    m.approachDistance = std::max(0.0, link.GetApproachFeedPlaneIncremental());
    m.retractDistance = std::max(0.0, link.GetRetractFeedPlaneIncremental());
    m.linkGap = positive(link.GetRetractPlaneIncremental(), 0.0);
    m.gapFromCurrentLayer = link.GetFeedDistanceMode() == 1;
    m.safeFloor = top + std::max(m.approachDistance, m.retractDistance);
    m.safeHeight = std::max(link.GetClearancePlaneHeight(), m.safeFloor);
    if (!std::isfinite(m.safeHeight))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                std::wstring(what) + L": the clearance plane height is not a finite number");
    // A custom direction, connected along the tool axis, tilts the plane.
    if (link.GetClearanceAxis() == 2 && link.GetConnectToClearanceAlongToolAxisFlag()) {
        const auto& axis = link.GetPlaneCustomDirectionDef();
        const Point n = axis.GetDirection(), q = axis.GetBasePoint();
        const bool finite = std::isfinite(n.x()) && std::isfinite(n.y()) && std::isfinite(n.z()) &&
                            std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z());
        if (!finite)
            throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                    std::wstring(what) + L": the inclined clearance plane is not finite");
        if (n.z() > 1e-8 && std::hypot(n.x(), n.y()) > 1e-9 * n.Length()) {
            m.inclined = true;
            m.planePoint = q;
            m.planeNormal = n;
        }
    }
    ReadRamp(mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams(), toolRadius, m);
    ReadEntryExit(link, toolRadius, top, what, m);
    const mwLeadParams& lead = link.GetLeadInDefaultParams();
    m.leadRadius = toolRadius;
    m.leadSweepDeg = 90;
    if (lead.GetType() != 0) {
        if (lead.GetUseWidthLength() && lead.GetWidth() > 0)
            m.leadRadius = lead.GetWidth() / 2;
        else if (lead.GetArcDiaOverToolDia() > 0)
            m.leadRadius = 2 * toolRadius * lead.GetArcDiaOverToolDia() / 200.0;
        m.leadSweepDeg = std::clamp(positive(lead.GetArcSweep(), 90.0), 1.0, 180.0);
    }
    return m;
}

double Motion2DSettings::SafeAt(double x, double y) const {
    if (!inclined) return safeHeight;
    const Point& q = planePoint;
    const Point& n = planeNormal;
    return std::max(safeFloor, q.z() - (n.x() * (x - q.x()) + n.y() * (y - q.y())) / n.z());
}

namespace {

// The height a first entry or last exit kind gives above (x, y).
double KindHeight(const Motion2DSettings& s, double x, double y, bool startPoint, bool workPlane, bool maximumZ) {
    if (startPoint) return std::max(s.home.z(), s.safeFloor);
    if (workPlane) return maximumZ ? std::max(s.top + s.autoGap, s.safeFloor) : s.safeFloor;
    return s.SafeAt(x, y);
}

}  // namespace

double FirstEntryHeight(const Motion2DSettings& s, double x, double y, double feedFrom) {
    if (s.firstEntry == kEntryNone) return feedFrom;
    const double h = KindHeight(s, x, y, s.firstEntry == kEntryStartPoint, s.firstEntry == kEntryWorkPlane,
                                s.startFromMaximumZ);
    return std::max(h, feedFrom);
}

double LastExitHeight(const Motion2DSettings& s, double x, double y, double z) {
    if (s.lastExit == kExitNone) return z;
    double h = KindHeight(s, x, y, s.lastExit == kExitStartPoint, s.lastExit == kExitWorkPlane, s.returnToMaximumZ);
    if (s.returnToMaximumZ && s.lastExit != kExitWorkPlane) h = std::max({h, s.SafeAt(x, y), s.top + s.autoGap});
    return std::max(h, z);
}

namespace {

// A rapid between home and a point over the cut: straight where both ends
// lie above the material's top and the way keeps above the check meshes,
// else up, across (above the meshes) and down.
void RapidBetween(PathBuilder& b, const Motion2DSettings& s, const Point& to) {
    const Point from = b.Current();
    double over = -std::numeric_limits<double>::infinity();
    if (s.check && !s.check->Empty())
        over = s.check->TopAlong(from, to, std::max(s.tolerance * 4, s.toolRadius / 4)) + s.checkClearance;
    const double low = std::min(from.z(), to.z());
    if (over <= low + 1e-9 && low >= s.safeFloor - 1e-9) {
        b.Line(to, s.rapidFeed, true);
        return;
    }
    const double across = std::max({over, from.z(), to.z()});
    if (across > from.z() + 1e-9) b.Line(Point(from.x(), from.y(), across), s.rapidFeed, true);
    if (std::hypot(to.x() - from.x(), to.y() - from.y()) > 1e-9) b.Line(Point(to.x(), to.y(), across), s.rapidFeed, true);
    if (across > to.z() + 1e-9) b.Line(to, s.rapidFeed, true);
}

}  // namespace

void EnterFirst(PathBuilder& b, const Motion2DSettings& s, const Point& above) {
    b.NewContour();
    b.NewSection(Section::APPROACH);
    if (s.startAtHome) {
        // Up from home to the entry's height, or across from a higher home and down.
        b.Line(s.home, s.rapidFeed, true);
        RapidBetween(b, s, above);
    }
    if (!b.HasPoint() || (b.Current() - above).Length() > 1e-9) b.Line(above, s.rapidFeed, true);
}

void LeaveLast(PathBuilder& b, const Motion2DSettings& s) {
    if (!b.HasPoint()) return;
    const Point cur = b.Current();
    const double h = LastExitHeight(s, cur.x(), cur.y(), cur.z());
    if (h > cur.z() + 1e-9) b.Line(Point(cur.x(), cur.y(), h), s.rapidFeed, true);
    if (s.endAtHome && (b.Current() - s.home).Length() > 1e-9) RapidBetween(b, s, s.home);
}

void RetractAndLeaveLast(PathBuilder& b, const Motion2DSettings& s) {
    const Point cur = b.Current();
    b.NewSection(Section::RETRACT);
    const double up = std::min(s.SafeAt(cur.x(), cur.y()), cur.z() + s.retractDistance);
    if (up > cur.z() + 1e-9) b.Line(Point(cur.x(), cur.y(), up), s.retractFeed, s.rapidRetract);
    LeaveLast(b, s);
}

void LinkAcrossAt(PathBuilder& b, const Motion2DSettings& s, const Point& to, double h, double approachFrom) {
    const Point from = b.Current();
    b.NewSection(Section::RETRACT);
    const double up = std::min(h, from.z() + s.retractDistance);
    if (up > from.z() + 1e-9) b.Line(Point(from.x(), from.y(), up), s.retractFeed, s.rapidRetract);
    if (h > b.Current().z() + 1e-9) b.Line(Point(from.x(), from.y(), h), s.rapidFeed, true);
    b.NewSection(Section::RAPID_LINK);
    b.Line(Point(to.x(), to.y(), h), s.rapidFeed, true);
    b.NewContour();
    b.NewSection(Section::APPROACH);
    const double feedFrom = std::min(h, approachFrom + s.approachDistance);
    if (feedFrom < h - 1e-9) b.Line(Point(to.x(), to.y(), feedFrom), s.rapidFeed, true);
}

double PassWriter::Lift(double x, double y, double z) const {
    if (!s_.check || s_.check->Empty()) return z;
    double top = s_.check->TopAt(x, y);
    return std::isfinite(top) ? std::max(z, top + s_.checkClearance) : z;
}

bool PassWriter::FreeOfChecks(P2 a, P2 b, double z) const {
    if (!s_.check || s_.check->Empty()) return true;
    const double step = std::max(s_.tolerance * 4, s_.toolRadius / 4);
    const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step)));
    for (int i = 0; i <= n; ++i) {
        const P2 q = a + (b - a) * (static_cast<double>(i) / n);
        if (Lift(q.x, q.y, z) > z + 1e-9) return false;
    }
    return true;
}

bool PassWriter::CircleFreeOfChecks(P2 c, double r, double z) const {
    constexpr int kChords = 16;
    for (int k = 0; k < kChords; ++k) {
        const P2 a = c + poly::Rotate(P2{r, 0}, 2 * std::numbers::pi * k / kChords);
        const P2 b = c + poly::Rotate(P2{r, 0}, 2 * std::numbers::pi * (k + 1) / kChords);
        if (!FreeOfChecks(a, b, z)) return false;
    }
    return true;
}

void PassWriter::Line3(const Point& p, double feed) {
    const Point from = b_.Current();
    if (!s_.check || s_.check->Empty()) {
        b_.Line(p, feed, false);
        return;
    }
    // Sample the move; where the check meshes rise above it, go up first and
    // come down after.
    const double step = std::max(s_.tolerance * 4, s_.toolRadius / 4);
    const double len = std::hypot(p.x() - from.x(), p.y() - from.y());
    const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    std::vector<Point> samples;
    bool lifted = false;
    for (int i = 1; i <= n; ++i) {
        Point q = from + (p - from) * (static_cast<double>(i) / n);
        double z = Lift(q.x(), q.y(), q.z());
        lifted = lifted || z > q.z() + 1e-9;
        samples.emplace_back(q.x(), q.y(), z);
    }
    if (!lifted) {
        b_.Line(p, feed, false);
        return;
    }
    for (const Point& q : samples) {
        const Point cur = b_.Current();
        if (q.z() > cur.z() + 1e-9) {
            b_.Line(Point(cur.x(), cur.y(), q.z()), feed, false);
            b_.Line(q, feed, false);
        } else if (q.z() < cur.z() - 1e-9) {
            b_.Line(Point(q.x(), q.y(), cur.z()), feed, false);
            b_.Cut(q, feed, s_.plungeFeed);
        } else {
            b_.Line(q, feed, false);
        }
    }
}

void PassWriter::Cut(const poly::Polyline& points, double z, double feed, int material) {
    const double f = feed > 0 ? feed : s_.feed;
    const bool level = b_.HasPoint() && std::abs(b_.Current().z() - z) <= 1e-9;
    if ((!(s_.arcFit > 0) && !(s_.thinning > 0)) || points.size() < 2 || !level) {
        for (P2 p : points) Line3(At(p, z), f);
        return;
    }
    // The cut from where the tool stands, its arcs fitted; an arc that would
    // meet a check mesh (where the lines go over it) is not taken.
    std::vector<Point> pts{b_.Current()};
    for (P2 p : points) pts.push_back(At(p, z));
    // The points stand on the exact way or off it on the side away from the
    // material (the chords of offsets and curves cut their arcs' corners):
    // an arc stays within a tenth of the tolerance of each point towards
    // the material, wherever its centre lies, so that it never cuts more than
    // the points' way does.
    const double towardsMaterial = s_.tolerance / 10;
    const auto clear = [&](const FittedArc& arc) {
        // The centre lies on the left of the way where the arc turns counter-clockwise.
        const int centre = arc.axis.z() > 0 ? kMaterialOnTheLeft : kMaterialOnTheRight;
        for (std::size_t k = arc.first; k <= arc.last; ++k) {
            const double d = std::hypot(pts[k].x() - arc.center.x(), pts[k].y() - arc.center.y());
            // How far the arc stands beyond the point away from its centre.
            const double out = arc.radius - d;
            const double beyond = material == kMaterialOnBothSides ? std::abs(out) : material == centre ? -out : out;
            if (beyond > towardsMaterial) return false;
        }
        if (!s_.check || s_.check->Empty()) return true;
        const Element e{true, pts[arc.first], pts[arc.last], arc.center, arc.axis, arc.radius, arc.sweep};
        const double step = std::max(s_.tolerance * 4, s_.toolRadius / 4);
        const int n = std::max(2, static_cast<int>(std::ceil(arc.radius * arc.sweep / step)));
        for (int i = 0; i <= n; ++i) {
            const Point q = e.At(static_cast<double>(i) / n);
            if (Lift(q.x(), q.y(), z) > z + 1e-9) return false;
        }
        return true;
    };
    // The chords from pts[from] to pts[to], thinned out.
    const auto lines = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        poly::Polyline run;
        for (std::size_t i = from; i <= to; ++i) run.push_back(Xy(pts[i]));
        if (s_.thinning > 0) run = poly::Simplify(run, s_.thinning, false);
        for (std::size_t i = 1; i < run.size(); ++i) Line3(At(run[i], z), f);
    };
    std::size_t i = 0;
    const std::vector<FittedArc> arcs = s_.arcFit > 0 ? FitArcRuns(pts, s_.arcFit, {}, clear) : std::vector<FittedArc>{};
    for (const FittedArc& arc : arcs) {
        lines(i, arc.first);
        b_.Follow(Element{true, pts[arc.first], pts[arc.last], arc.center, arc.axis, arc.radius, arc.sweep}, f);
        i = arc.last;
    }
    lines(i, pts.size() - 1);
}

void PassWriter::Cut3(const std::vector<Point>& points, double feed) {
    for (const Point& p : points) Line3(p, feed > 0 ? feed : s_.feed);
}

void PassWriter::Retract() {
    if (!started_) return;
    const Point cur = b_.Current();
    b_.NewSection(Section::RETRACT);
    const double safe = s_.SafeAt(cur.x(), cur.y());
    const double up = std::min(safe, cur.z() + s_.retractDistance);
    if (up > cur.z() + 1e-9) b_.Line(Point(cur.x(), cur.y(), up), s_.retractFeed, s_.rapidRetract);
    if (safe > b_.Current().z() + 1e-9) b_.Line(Point(cur.x(), cur.y(), safe), s_.rapidFeed, true);
    inCut_ = false;
}

void PassWriter::Finish() {
    if (!started_) return;
    RetractAndLeaveLast(b_, s_);
    inCut_ = false;
}

bool PassWriter::Ramp(P2 p, double z, double zFrom, const poly::Area* area, P2 towards) {
    if (zFrom - z <= 1e-9 || !area) return false;
    for (int kind : s_.rampKinds) {
        const bool done =
            kind == kHelixRamp    ? HelixRamp(p, z, zFrom, *area, towards)
            : kind == kZigZagRamp ? BackAndForth(p, z, zFrom, *area, towards, s_.zigZagLength, s_.minZigZagLength)
            // A line is one leg as long as the drop at the angle asks.
            : kind == kLineRamp ? BackAndForth(p, z, zFrom, *area, towards, -1, -1)
            : kind == kProfileRamp ? AlongProfile(p, z, zFrom, *area) : false;
        if (done) return true;
    }
    return false;
}

namespace {

double Slope(const Motion2DSettings& s) { return std::tan(s.rampAngleDeg * std::numbers::pi / 180.0); }

// The sizes a bound tries, in even steps from the largest down to the smallest.
std::vector<double> Sizes(double largest, double smallest) {
    smallest = std::max(std::min(smallest, largest), 0.05);
    if (largest <= smallest * (1 + 1e-9)) return {std::max(largest, 0.05)};
    constexpr int kSteps = 4;
    std::vector<double> sizes;
    for (int k = 0; k <= kSteps; ++k) sizes.push_back(largest - (largest - smallest) * k / kSteps);
    return sizes;
}

// The point `v` along a polyline from its start (its end beyond its length).
P2 Along(const poly::Polyline& way, double v) {
    for (std::size_t i = 1; i < way.size(); ++i) {
        const double d = poly::Dist(way[i - 1], way[i]);
        if (v <= d) return way[i - 1] + (way[i] - way[i - 1]) * (d > 1e-12 ? v / d : 0.0);
        v -= d;
    }
    return way.back();
}

// The first `length` of a polyline.
poly::Polyline Head(const poly::Polyline& line, double length) {
    poly::Polyline head{line.front()};
    for (std::size_t i = 1; i < line.size() && length > 1e-9; ++i) {
        const double d = poly::Dist(line[i - 1], line[i]);
        head.push_back(d <= length ? line[i] : line[i - 1] + (line[i] - line[i - 1]) * (length / d));
        length -= d;
    }
    return head;
}

}  // namespace

// Down round the centre to `at` at height z from zFrom: a turn drops the
// pitch, else the circle's length at the angle; the last turn a part of one.
// With a cone the circle widens upwards, in chords within the tolerance.
void PassWriter::Helix(P2 at, P2 centre, double radius, double z, double zFrom) {
    const double drop = zFrom - z;
    const double widen = std::tan(s_.rampConeDeg * std::numbers::pi / 180.0);
    const double endAngle = std::atan2(at.y - centre.y, at.x - centre.x);
    // The angle turned as the tool descends, by the drop per turn at the mean radius.
    const double meanRadius = radius + widen * drop / 2;
    const double perTurn = s_.rampPitch > 0 ? s_.rampPitch : 2 * std::numbers::pi * meanRadius * Slope(s_);
    const double total = 2 * std::numbers::pi * drop / perTurn;
    const auto point = [&](double turned) {  // turned: the angle still to go down to `at`
        const double h = drop * turned / total, r = radius + widen * h;
        const double a = endAngle - turned;
        return Point(centre.x + r * std::cos(a), centre.y + r * std::sin(a), z + h);
    };
    // Over `at`, then across the circle to where the descent starts: both
    // ways lie in the room the helix was given.
    const Point start = point(total), over(at.x, at.y, zFrom);
    if ((b_.Current() - over).Length() > 1e-9) b_.Line(over, s_.plungeFeed, false);
    if ((b_.Current() - start).Length() > 1e-9) b_.Line(start, s_.plungeFeed, false);
    if (widen > 1e-12) {
        const double tol = std::max(s_.tolerance, 1e-3);
        const double step = 2 * std::acos(std::max(0.0, 1 - tol / (radius + widen * drop)));
        const int n = std::max(8, static_cast<int>(std::ceil(total / std::max(step, 1e-3))));
        for (int i = n - 1; i >= 0; --i) b_.Line(point(total * i / n), s_.plungeFeed, false);
        return;
    }
    for (double left = total; left > 1e-9;) {
        const double sweep = std::min(left, 2 * std::numbers::pi);
        Element e;
        e.arc = true;
        e.start = point(left);
        e.end = point(left - sweep);
        e.center = At(centre, e.start.z());
        e.axis = Point(0, 0, 1);
        e.radius = radius;
        e.sweep = sweep;
        b_.Follow(e, s_.plungeFeed);
        left -= sweep;
    }
}

bool PassWriter::HelixRamp(P2 p, double z, double zFrom, const poly::Area& area, P2 towards) {
    const double tol = std::max(s_.tolerance, 1e-3);
    const double widen = std::tan(s_.rampConeDeg * std::numbers::pi / 180.0) * (zFrom - z);
    const std::vector<double> radii = Sizes(s_.helixRadius, s_.minHelixRadius);
    // A helix about a centre beside p whose widest circle lies inside the area, ending at p.
    for (double rh : radii) {
        for (int k = 0; k < 16; ++k) {
            P2 dir = poly::Rotate(poly::Unit(towards), k * std::numbers::pi / 8);
            if (poly::Norm(dir) < 0.5) dir = poly::Rotate(P2{1, 0}, k * std::numbers::pi / 8);
            const P2 c = p + dir * rh;
            if (!poly::Contains(area, c) || poly::BoundaryDistance(area, c) < rh + widen + tol) continue;
            if (!CircleFreeOfChecks(c, rh + widen, zFrom)) continue;
            Helix(p, c, rh, z, zFrom);
            return true;
        }
    }
    // p lies at the area's edge: a helix about the nearest place where its circle
    // fits, reached across the level above, then straight on to p.
    for (double rh : radii) {
        const poly::Area inner = poly::Offset(area, -(rh + widen + 2 * tol), tol / 4);
        std::optional<P2> centre;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& loop : inner.Loops()) {
            const P2 q = poly::NearestOnLoop(loop, p).point;
            if (const double d = poly::Dist(q, p); d < best) best = d, centre = q;
        }
        if (!centre) continue;
        const P2 away = poly::Dist(p, *centre) > 1e-9 ? poly::Unit(p - *centre) : P2{1, 0};
        const P2 at = *centre + away * rh;
        if (!poly::SegmentInside(area, at, p) || !FreeOfChecks(at, p, zFrom) ||
            !CircleFreeOfChecks(*centre, rh + widen, zFrom))
            continue;
        Helix(at, *centre, rh, z, zFrom);
        b_.Line(At(p, z), s_.plungeFeed, false);
        return true;
    }
    return false;
}

// Down along a straight way inside the area at the angle, back and forth on
// legs from the longest to the shortest that fits, back at p at the level; a
// negative longest is one leg as long as the drop at the angle asks.
bool PassWriter::BackAndForth(P2 p, double z, double zFrom, const poly::Area& area, P2 towards, double longest,
                              double shortest) {
    const double drop = zFrom - z, slope = Slope(s_);
    const double travel = drop / slope;
    const std::vector<double> lengths = longest < 0 ? std::vector<double>{travel} : Sizes(longest, shortest);
    for (double len : lengths) {
        for (int k = 0; k < 8; ++k) {
            P2 dir = poly::Rotate(poly::Unit(towards), k * std::numbers::pi / 4);
            if (poly::Norm(dir) < 0.5) dir = poly::Rotate(P2{1, 0}, k * std::numbers::pi / 4);
            const P2 q = p + dir * len;
            if (!poly::SegmentInside(area, p, q) || !FreeOfChecks(p, q, zFrom)) continue;
            // Counted back from p: the way still to go at each turn of the legs.
            const auto at = [&](double u) {
                const double along = std::fmod(u, 2 * len);
                return At(p + dir * (along <= len ? along : 2 * len - along), z + u * slope);
            };
            const Point start = at(travel);
            if ((b_.Current() - start).Length() > 1e-9) b_.Line(start, s_.plungeFeed, false);
            for (double u = std::floor(travel / len - 1e-9) * len; u > 1e-9; u -= len) b_.Line(at(u), s_.plungeFeed, false);
            b_.Line(At(p, z), s_.plungeFeed, false);
            return true;
        }
    }
    return false;
}

void PassWriter::ComeDown(P2 p, double z, double enteredFrom, const poly::Area* rampArea, P2 towards) {
    double safe = s_.SafeAt(p.x, p.y);
    const double top = std::max(z, enteredFrom);
    const double feedFrom = std::min(safe, top + s_.approachDistance);
    if (!started_) {
        // The first entry: from where the path starts, at the entry's height.
        safe = FirstEntryHeight(s_, p.x, p.y, feedFrom);
        EnterFirst(b_, s_, At(p, safe));
        started_ = true;
    } else {
        b_.NewSection(Section::RAPID_LINK);
        b_.Line(At(p, safe), s_.rapidFeed, true);
        b_.NewContour();
        b_.NewSection(Section::APPROACH);
    }
    if (!b_.HasPoint() || (b_.Current() - At(p, safe)).Length() > 1e-9) b_.Line(At(p, safe), s_.rapidFeed, true);
    if (feedFrom < safe - 1e-9) b_.Line(At(p, feedFrom), s_.rapidFeed, true);
    if (!Ramp(p, z, top, rampArea, towards)) b_.Line(At(p, z), s_.plungeFeed, false);
    inCut_ = true;
}

void PassWriter::MoveTo(P2 p, double z, const poly::Area* cleared, const poly::Area* rampArea, double enteredFrom,
                        bool thenCut) {
    if (inCut_) {
        const Point cur = b_.Current();
        const bool wayFree = cleared && poly::SegmentInside(*cleared, Xy(cur), p);
        if (wayFree && std::abs(cur.z() - z) <= 1e-9) {
            b_.NewSection(Section::LINK);
            Line3(At(p, z), s_.feed);
            if (thenCut) b_.NewSection(-1);
            return;
        }
        if (wayFree && cur.z() > z) {
            // Across the level above, which is cleared, then down by a ramp.
            b_.NewSection(Section::LINK);
            Line3(At(p, cur.z()), s_.feed);
            b_.NewSection(Section::APPROACH);
            if (!Ramp(p, z, cur.z(), rampArea, p - Xy(cur))) b_.Line(At(p, z), s_.plungeFeed, false);
            if (thenCut) b_.NewSection(-1);
            return;
        }
        if (LinkAtGap(p, z, enteredFrom, rampArea, TowardsMiddle(p, rampArea))) {
            if (thenCut) b_.NewSection(-1);
            return;
        }
        Retract();
    }
    ComeDown(p, z, enteredFrom, rampArea, TowardsMiddle(p, rampArea));
    if (thenCut) b_.NewSection(-1);
}

void PassWriter::LinkAlong(const poly::Polyline& way, double z, const poly::Area* rampArea, bool thenCut) {
    const double h = b_.Current().z();
    b_.NewSection(Section::LINK);
    for (P2 q : way) Line3(At(q, h), s_.feed);
    if (h > z + 1e-9) {
        const P2 p = Where();
        b_.NewSection(Section::APPROACH);
        if (!Ramp(p, z, h, rampArea, TowardsMiddle(p, rampArea))) b_.Line(At(p, z), s_.plungeFeed, false);
    }
    inCut_ = true;
    if (thenCut) b_.NewSection(-1);
}

// Ramps run towards the middle of the area.
P2 PassWriter::TowardsMiddle(P2 p, const poly::Area* area) {
    P2 towards{1, 0};
    if (!area) return towards;
    poly::P2 c{0, 0};
    int n = 0;
    for (const auto& s : area->shapes)
        for (P2 q : s.outer) c = c + q, ++n;
    if (n) towards = c * (1.0 / n) - p;
    return towards;
}

// A link that rises by the rapid gap only: over the area the tool comes down
// into (its material no higher than the layer before), clear of the check
// meshes, and below the clearance plane (unless told to rise by it above the
// plane too); elsewhere the tool goes up to the plane.
bool PassWriter::LinkAtGap(P2 p, double z, double enteredFrom, const poly::Area* rampArea, P2 towards) {
    if (!(s_.linkGap > 0) || !rampArea || !started_) return false;
    const Point cur = b_.Current();
    const double top = std::max(z, enteredFrom);
    const double h = (s_.gapFromCurrentLayer ? z : enteredFrom) + s_.linkGap;
    if (h <= std::max(top, cur.z()) + 1e-9) return false;
    if (!gapAboveThePlane_ && h >= std::min(s_.SafeAt(cur.x(), cur.y()), s_.SafeAt(p.x, p.y)) - 1e-9) return false;
    if (!poly::SegmentInside(*rampArea, Xy(cur), p) || !FreeOfChecks(Xy(cur), p, h)) return false;
    LinkOver(p, z, h, enteredFrom, rampArea, towards);
    return true;
}

void PassWriter::LinkOver(P2 p, double z, double h, double enteredFrom, const poly::Area* rampArea,
                          std::optional<P2> towards) {
    const double top = std::max(z, enteredFrom);
    LinkAcrossAt(b_, s_, At(p, h), h, top);
    if (!Ramp(p, z, top, rampArea, towards ? *towards : TowardsMiddle(p, rampArea))) b_.Line(At(p, z), s_.plungeFeed, false);
    inCut_ = true;
}

std::optional<Element> PassWriter::LeadArc(P2 at, P2 tangent, bool freeLeft, bool in, double z,
                                           const poly::Area* free) const {
    if (s_.leadRadius <= 1e-6 || s_.leadSweepDeg <= 0) return std::nullopt;
    const double sweep = std::min(s_.leadSweepDeg, 180.0) * std::numbers::pi / 180.0;
    const double sign = freeLeft ? 1.0 : -1.0;
    P2 n = poly::Left(poly::Unit(tangent)) * sign;
    for (double rl = s_.leadRadius; rl >= s_.leadRadius / 8; rl /= 2) {
        P2 c = at + n * rl;
        P2 other = c + poly::Rotate(at - c, (in ? -1 : 1) * sign * sweep);
        Element e;
        e.arc = true;
        e.start = At(in ? other : at, z);
        e.end = At(in ? at : other, z);
        e.center = At(c, z);
        e.axis = Point(0, 0, sign);
        e.radius = rl;
        e.sweep = sweep;
        bool fits = true;
        if (free)
            for (int k = 0; k <= 8 && fits; ++k) fits = InsideOrOn(*free, Xy(e.At(k / 8.0)), s_.tolerance);
        if (fits) return e;
    }
    return std::nullopt;
}

namespace {

// The direction of a closed loop through its vertex i: between the chords
// either side, as the curve the loop stands for runs there. A lead arc
// tangent to one chord alone leaves the loop's side by the chord's turn.
P2 LoopTangentAt(const poly::Polyline& loop, std::size_t i) {
    const std::size_t n = loop.size();
    const P2 before = poly::Unit(loop[i % n] - loop[(i + n - 1) % n]);
    const P2 after = poly::Unit(loop[(i + 1) % n] - loop[i % n]);
    const P2 mean = before + after;
    return poly::Dist(mean, P2{0, 0}) > 1e-9 ? mean : after;
}

}  // namespace

poly::Polyline RunOnPastStart(const poly::Polyline& loop, double length, P2* direction) {
    poly::Polyline run;
    if (loop.empty()) return run;
    P2 last = loop.front(), dir = LoopTangentAt(loop, 0);
    for (std::size_t i = 1; length > 1e-9 && i <= loop.size(); ++i) {
        P2 q = loop[i % loop.size()];
        const double d = poly::Dist(last, q);
        if (d > length + 1e-9) {
            dir = q - last;
            run.push_back(last + poly::Unit(q - last) * length);
            break;
        }
        dir = LoopTangentAt(loop, i);
        run.push_back(q);
        length -= d;
        last = q;
    }
    if (direction) *direction = dir;
    return run;
}

void PassWriter::CutLoop(const poly::Polyline& loop, double z, bool freeLeft, const poly::Area* free, double overlap,
                         double enteredFrom) {
    if (loop.size() < 2) return;
    const P2 start = loop.front();
    const auto lead = Lead(start, LoopTangentAt(loop, 0), freeLeft, true, z, free);
    MoveTo(lead ? Xy(lead->front().start) : start, lead ? lead->front().start.z() : z, nullptr, free, enteredFrom, !lead);
    if (lead) FollowLead(*lead, Section::LEAD_IN, s_.leadInFeed);
    poly::Polyline pts(loop.begin() + 1, loop.end());
    pts.push_back(start);
    // Go on past the start along the loop; the way out leaves along the loop
    // where the run ends.
    P2 dir;
    const poly::Polyline runOn = RunOnPastStart(loop, overlap, &dir);
    pts.insert(pts.end(), runOn.begin(), runOn.end());
    // Stock may stand on the free side too (a plunge profile runs along the
    // stock's own walls): an arc keeps to the points' way on either side.
    Cut(pts, z, 0, kMaterialOnBothSides);
    const P2 end = pts.back();
    if (const auto out = Lead(end, dir, freeLeft, false, z, free)) FollowLead(*out, Section::LEAD_OUT, s_.leadOutFeed);
}

void PassWriter::CutOpen(const poly::Polyline& line, double z, bool freeLeft, const poly::Area* free,
                         double enteredFrom) {
    if (line.size() < 2) return;
    const auto lead = Lead(line.front(), line[1] - line[0], freeLeft, true, z, free);
    MoveTo(lead ? Xy(lead->front().start) : line.front(), lead ? lead->front().start.z() : z, nullptr, nullptr,
           enteredFrom, !lead);
    if (lead) FollowLead(*lead, Section::LEAD_IN, s_.leadInFeed);
    Cut(poly::Polyline(line.begin() + 1, line.end()), z, 0, kMaterialOnBothSides);
    const P2 end = line.back();
    if (const auto out = Lead(end, end - line[line.size() - 2], freeLeft, false, z, free))
        FollowLead(*out, Section::LEAD_OUT, s_.leadOutFeed);
}

std::optional<std::vector<Element>> PassWriter::Lead(P2 at, P2 tangent, bool freeLeft, bool in, double z,
                                                     const poly::Area* free) const {
    if (leads_) return leads_(At(at, z), tangent, freeLeft, in, free);
    if (const auto arc = LeadArc(at, tangent, freeLeft, in, z, free)) return std::vector<Element>{*arc};
    return std::nullopt;
}

void PassWriter::FollowLead(const std::vector<Element>& lead, int section, double feed) {
    b_.NewSection(section);
    for (const Element& e : lead) b_.Follow(e, feed);
    if (section == Section::LEAD_IN) b_.NewSection(-1);
}

void PassWriter::CutSpiral(const poly::Polyline& loop, const std::vector<double>& levels, double zTop,
                           bool freeLeft, const poly::Area* free) {
    if (loop.size() < 2 || levels.empty()) return;
    const P2 start = loop.front();
    const double total = poly::Length(loop, true);
    const auto lead = LeadArc(start, LoopTangentAt(loop, 0), freeLeft, true, zTop, free);
    MoveTo(lead ? Xy(lead->start) : start, zTop, nullptr, free, zTop, !lead);
    if (lead) {
        b_.NewSection(Section::LEAD_IN);
        b_.Follow(*lead, s_.leadInFeed);
        b_.NewSection(-1);
    }
    // One lap per level, descending along the loop from the height above.
    double above = zTop;
    std::vector<Point> pts;
    for (double level : levels) {
        double run = 0;
        for (std::size_t i = 1; i <= loop.size(); ++i) {
            P2 q = loop[i % loop.size()];
            run += poly::Dist(loop[i - 1], q);
            pts.push_back(At(q, above + (level - above) * std::min(1.0, run / std::max(total, 1e-9))));
        }
        above = level;
    }
    // The last lap flat at the bottom.
    for (std::size_t i = 1; i <= loop.size(); ++i) pts.push_back(At(loop[i % loop.size()], levels.back()));
    Cut3(pts);
    if (const auto out = LeadArc(start, LoopTangentAt(loop, 0), freeLeft, false, levels.back(), free)) {
        b_.NewSection(Section::LEAD_OUT);
        b_.Follow(*out, s_.leadOutFeed);
    }
}

// Down along the area's own outline next to p, back and forth on legs as
// long as the width from the longest to half of it, then across to p.
bool PassWriter::AlongProfile(P2 p, double z, double zFrom, const poly::Area& area) {
    const double tol = std::max(s_.tolerance, 1e-3);
    const double slope = Slope(s_), travel = (zFrom - z) / slope;
    const poly::Area inner = poly::Offset(area, -2 * tol, tol / 4);
    poly::Polyline nearest;
    poly::LoopPoint at;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& loop : inner.Loops()) {
        const poly::LoopPoint q = poly::NearestOnLoop(loop, p);
        if (const double d = poly::Dist(q.point, p); d < best) best = d, at = q, nearest = loop;
    }
    if (nearest.size() < 3 || !poly::SegmentInside(area, at.point, p) || !FreeOfChecks(at.point, p, zFrom)) return false;
    poly::Polyline loop = poly::StartLoopAt(nearest, at);
    loop.push_back(loop.front());
    for (double width : Sizes(s_.profileWidth, s_.profileWidth / 2)) {
        const poly::Polyline way = Head(loop, width);
        const double legLength = poly::Length(way, false);
        if (legLength < 4 * tol) continue;
        // Counted back from the way's start: where each leg turns and passes a corner.
        std::vector<double> stops{travel, 0.0};
        std::vector<double> corners{0.0};
        for (std::size_t i = 1; i < way.size(); ++i) corners.push_back(corners.back() + poly::Dist(way[i - 1], way[i]));
        for (int leg = 0; leg * legLength < travel; ++leg)
            for (double c : corners) {
                const double u = leg * legLength + (leg % 2 ? legLength - c : c);
                if (u > 1e-9 && u < travel - 1e-9) stops.push_back(u);
            }
        std::sort(stops.rbegin(), stops.rend());
        const auto point = [&](double u) {
            const double phase = std::fmod(u, 2 * legLength);
            return At(Along(way, phase <= legLength ? phase : 2 * legLength - phase), z + u * slope);
        };
        if ((b_.Current() - point(travel)).Length() > 1e-9) {
            // Across the level above to where the ramp starts, if the way is free.
            if (!poly::SegmentInside(area, Xy(b_.Current()), Xy(point(travel)))) return false;
            b_.Line(point(travel), s_.plungeFeed, false);
        }
        for (double u : stops) b_.Line(point(u), s_.plungeFeed, false);
        b_.Line(At(p, z), s_.plungeFeed, false);
        return true;
    }
    return false;
}

namespace {

// Whether the straight way from a to b keeps inside the area and `margin` off
// its edges: the ends lie on passes, which may run along the edges, so near
// them the way need only leave the edge at a fifth of its length (a way along
// an edge stays out).
bool WayKeepsInside(const poly::Area& area, P2 a, P2 b, double margin) {
    if (!poly::SegmentInside(area, a, b)) return false;
    const double length = poly::Dist(a, b);
    const int n = std::max(1, static_cast<int>(std::ceil(length / std::max(margin, 0.05))));
    for (int i = 1; i < n; ++i) {
        const double fromEnd = std::min(i, n - i) * length / n;
        if (poly::BoundaryDistance(area, a + (b - a) * (static_cast<double>(i) / n)) < std::min(margin, fromEnd / 5))
            return false;
    }
    return true;
}

}  // namespace

bool PassWriter::LinkThroughLevelAbove(P2 p, double z, double zAbove, const poly::Area& cleared,
                                       const poly::Area* clearedAbove, const poly::Area* rampArea, bool descend,
                                       double wallMargin) {
    if (!inCut_) return false;
    const Point cur = b_.Current();
    const P2 from = Xy(cur);
    zAbove = std::max(zAbove, cur.z());
    const double length = poly::Dist(from, p);
    if (clearedAbove && !WayKeepsInside(*clearedAbove, from, p, wallMargin)) return false;
    // Going down along the way, the tool leaves the level above where the
    // rest of the way lies inside the level itself (whose walls stand further
    // in where they slant): across the level above to there first.
    double inside = 0;
    if (descend && clearedAbove && length > 1e-9) {
        constexpr int kSteps = 16;
        int k = 0;
        while (k < kSteps && !WayKeepsInside(cleared, from + (p - from) * (static_cast<double>(k) / kSteps), p, wallMargin)) ++k;
        if (k == kSteps) return false;
        inside = length * k / kSteps;
    } else if (!WayKeepsInside(cleared, from, p, wallMargin)) {
        return false;
    }
    const bool descending = descend && length > 1e-9 && zAbove > z + 1e-9;
    const double drop = descending ? std::min(zAbove - z, (length - inside) * Slope(s_)) : 0.0;
    const double across = descending ? length - drop / Slope(s_) : length;
    // The way across at the level above, and the way down at the heights it
    // passes (from where the tool stands, which it has just cut).
    const P2 bend = from + (p - from) * (across / std::max(length, 1e-12));
    if (!FreeOfChecks(from, bend, zAbove)) return false;
    if (descending) {
        const int n = std::max(1, static_cast<int>(std::ceil((length - across) / std::max(s_.tolerance * 4, s_.toolRadius / 4))));
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            const P2 q = bend + (p - bend) * t;
            const double h = zAbove - drop * t;
            if (Lift(q.x, q.y, h) > h + 1e-9) return false;
        }
    }
    // Straight up where the tool has just cut the level, then across.
    if (zAbove > cur.z() + 1e-9 || across > 1e-9) {
        b_.NewSection(Section::LINK);
        if (zAbove > cur.z() + 1e-9) b_.Line(At(from, zAbove), s_.feed, false);
        if (across > 1e-9) Line3(At(from + (p - from) * (across / std::max(length, 1e-12)), zAbove), s_.feed);
    }
    b_.NewSection(Section::APPROACH);
    const double down = zAbove - drop;
    if (descending) Line3(At(p, down), s_.plungeFeed);
    if (down > z + 1e-9 && !Ramp(p, z, down, rampArea, p - from)) b_.Line(At(p, z), s_.plungeFeed, false);
    b_.NewSection(-1);
    return true;
}

}  // namespace kvmw::calc
