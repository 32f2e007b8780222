// The thread-milling cycle of the hole-making calculation (main strategy 3):
// per hole line and radial pass a helix on the line's axis, reached by a lead-in
// and left by a lead-out, between the frame's approach and retract.
//
// Direction: the tool runs counter-clockwise about +Z for an internal thread cut
// climb with a clockwise spindle; an external thread, conventional cutting and a
// counter-clockwise spindle each reverse it. A right-hand thread rises while the
// tool runs counter-clockwise, so the helix starts at the hole's end (its bottom)
// exactly when it rises.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "calc/HoleMakingFrame.h"

namespace kvmw::calc::holes {
namespace {

constexpr int kMaxPasses = 10000;
constexpr double kMaxTurns = 1e6;

enum LeadType { kStraight = 7, kArc = 23 };

struct Lead {
    int type = kStraight;
    double length = 0;
    double radius = 0;  // arc
    double sweep = 0;   // arc, radians
    bool flip = false;  // arc: tilted onto the thread's side of its end plane
};

Lead ReadLead(const mwLeadParams& p, double toolRadius, const char* which) {
    Lead lead;
    lead.type = p.GetType();
    if (lead.type == 0) lead.type = kStraight;  // no lead asked: radial from the centre
    if (lead.type != kStraight && lead.type != kArc)
        Refuse(std::string(which) + " type " + std::to_string(lead.type) +
               " is not available for thread milling; use 7 (straight) or 23 (arc)");
    lead.length = p.GetLength();
    if (!std::isfinite(lead.length)) Refuse(std::string(which) + " length is not finite");
    if (lead.type == kArc) {
        if (p.GetUseWidthLength()) {
            lead.radius = p.GetWidth();
            lead.sweep = std::numbers::pi / 2;
        } else {
            lead.radius = p.GetArcDiaOverToolDia() / 100.0 * toolRadius;
            lead.sweep = p.GetArcSweep() * std::numbers::pi / 180.0;
        }
        if (!std::isfinite(lead.radius) || !std::isfinite(lead.sweep))
            Refuse(std::string(which) + " arc is not finite");
        lead.sweep = std::clamp(lead.sweep, 0.0, std::numbers::pi);
        lead.flip = p.GetFlipArcFlg();
        // An arc without size is the straight radial lead.
        if (lead.radius < 1e-6 || lead.sweep < 1e-6) lead = Lead{};
    }
    return lead;
}

// The diameters of the radial passes of one thread: roughing passes that close
// in on the thread's diameter over the thread height, the last of them leaving
// the finish allowance, then the finish cuts at the full diameter.
std::vector<double> PassDiameters(const mwHoleMakingThreadMillingParams& tm, double d, bool internal) {
    const double h = tm.GetThreadHeight();
    if (!std::isfinite(h)) Refuse("ThreadHeight is not finite");
    std::vector<double> depths;  // radial depth reached by each pass, from 0 to h
    if (h <= 1e-9) {
        depths.push_back(0);
    } else {
        switch (tm.GetRadialStepoverType()) {
            case 0: {
                const int n = tm.GetNumberOfCutsForRadialStepover();
                if (n < 1 || n > kMaxPasses)
                    Refuse("the number of radial cuts " + std::to_string(n) + " must be 1 to " +
                           std::to_string(kMaxPasses));
                for (int k = 1; k <= n; ++k) depths.push_back(h * k / n);
                break;
            }
            case 1: {
                const double step = tm.GetDistanceForRadialStepover();
                if (!(step > 0) || !std::isfinite(step))
                    Refuse("the radial stepover distance " + NumberText(step) + " mm must be above 0");
                const double n = std::ceil(h / step - 1e-9);
                if (n > kMaxPasses) Refuse("the radial stepover distance " + NumberText(step) + " mm needs too many passes");
                for (int k = 1; k <= static_cast<int>(n); ++k) depths.push_back(h * k / n);
                break;
            }
            case 2: {
                const double percent = tm.GetLeftoverPercentageForRadialStepover();
                const double lo = tm.GetMinDistanceOfRadialCut(), hi = tm.GetMaxDistanceOfRadialCut();
                if (!(percent > 0) || !(percent <= 100) || !(lo > 0) || !(hi >= lo) || !std::isfinite(hi))
                    Refuse("the leftover stepover needs a percentage of 0 to 100 and radial cuts with 0 < minimum <= "
                           "maximum");
                double done = 0;
                while (h - done > 1e-9) {
                    const double cut = std::min(h - done, std::clamp((h - done) * percent / 100.0, lo, hi));
                    done += cut;
                    depths.push_back(done);
                    if (depths.size() > kMaxPasses) Refuse("the leftover stepover needs too many passes");
                }
                break;
            }
            default:
                Refuse("radial stepover type " + std::to_string(tm.GetRadialStepoverType()) +
                       " is not available; use 0, 1 or 2");
        }
    }
    const double sign = internal ? -1.0 : 1.0;
    std::vector<double> out;
    for (double z : depths) out.push_back(d + sign * 2 * (h - z));
    if (tm.GetFinishCutsFlg() && tm.GetNumberOfFinishCuts() > 0) {
        const double a = tm.GetRadialAllowanceForFinishCuts();
        if (!(a >= 0) || !std::isfinite(a)) Refuse("the radial allowance for finish cuts must be 0 or more");
        if (tm.GetNumberOfFinishCuts() > kMaxPasses) Refuse("too many finish cuts");
        const double limit = d + sign * 2 * a;
        for (double& x : out) x = internal ? std::min(x, limit) : std::max(x, limit);
        for (int k = 0; k < tm.GetNumberOfFinishCuts(); ++k) out.push_back(d);
    }
    return out;
}

Point Polar(const Point& c, double radius, double angle, double z) {
    return Point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle), z);
}

// A flat arc about centre q (at height z) from angle a0 turning by `sweep` in
// sense s (+1 counter-clockwise about +Z).
Element FlatArc(const Point& q, double radius, double a0, double sweep, int s, double z) {
    Element e;
    e.arc = true;
    e.center = Point(q.x(), q.y(), z);
    e.axis = Point(0, 0, s);
    e.radius = radius;
    e.sweep = sweep;
    e.start = Polar(q, radius, a0, z);
    e.end = Polar(q, radius, a0 + s * sweep, z);
    return e;
}

struct ThreadPass {
    Point centre;  // on the line's axis
    double radius;
    double angle;  // where the helix starts, about the axis
    double zStart, zEnd;
    int sense;  // +1 counter-clockwise about +Z
    bool internal;
    double pitch;
};

// A flipped arc lead climbs like the helix, on the thread's side of the end
// plane it joins the helix at: the lead-in comes onto the helix's start from
// within the thread's height, the lead-out goes back into it. Its rise is the
// helix's over the arc's length, never more than the thread's height.
void TiltOntoThread(Element& arc, const ThreadPass& t, bool leadIn) {
    const double span = t.zEnd - t.zStart;
    const double rise = std::min(std::abs(span), t.pitch * arc.radius * arc.sweep / (kTwoPi * t.radius));
    const double into = span >= 0 ? rise : -rise;
    if (leadIn) {
        arc.start = Point(arc.start.x(), arc.start.y(), t.zStart + into);
        arc.center = Point(arc.center.x(), arc.center.y(), t.zStart + into);
    } else {
        arc.end = Point(arc.end.x(), arc.end.y(), t.zEnd - into);
    }
}

// The lead-in's first point and its element; the lead-out's element.
Element LeadInElement(const ThreadPass& t, const Lead& lead, double toolRadius) {
    const Point h = Polar(t.centre, t.radius, t.angle, t.zStart);
    if (lead.type == kArc) {
        const double rho = t.internal ? std::min(lead.radius, t.radius) : lead.radius;
        Element e;
        if (t.internal) {
            const Point q = Polar(t.centre, t.radius - rho, t.angle, t.zStart);
            e = FlatArc(q, rho, t.angle - t.sense * lead.sweep, lead.sweep, t.sense, t.zStart);
        } else {
            const Point q = Polar(t.centre, t.radius + rho, t.angle, t.zStart);
            e = FlatArc(q, rho, t.angle + std::numbers::pi + t.sense * lead.sweep, lead.sweep, -t.sense, t.zStart);
        }
        e.end = h;
        if (lead.flip) TiltOntoThread(e, t, true);
        return e;
    }
    Element e;
    const double from = t.internal ? (lead.length > 0 && lead.length < t.radius ? t.radius - lead.length : 0.0)
                                   : t.radius + (lead.length > 0 ? lead.length : toolRadius);
    e.start = Polar(t.centre, from, t.angle, t.zStart);
    e.end = h;
    return e;
}

Element LeadOutElement(const ThreadPass& t, double endAngle, const Lead& lead, double toolRadius) {
    const Point h = Polar(t.centre, t.radius, endAngle, t.zEnd);
    if (lead.type == kArc) {
        const double rho = t.internal ? std::min(lead.radius, t.radius) : lead.radius;
        Element e;
        if (t.internal) {
            const Point q = Polar(t.centre, t.radius - rho, endAngle, t.zEnd);
            e = FlatArc(q, rho, endAngle, lead.sweep, t.sense, t.zEnd);
        } else {
            const Point q = Polar(t.centre, t.radius + rho, endAngle, t.zEnd);
            e = FlatArc(q, rho, endAngle + std::numbers::pi, lead.sweep, -t.sense, t.zEnd);
        }
        e.start = h;
        if (lead.flip) TiltOntoThread(e, t, false);
        return e;
    }
    Element e;
    const double to = t.internal ? (lead.length > 0 && lead.length < t.radius ? t.radius - lead.length : 0.0)
                                 : t.radius + (lead.length > 0 ? lead.length : toolRadius);
    e.start = h;
    e.end = Polar(t.centre, to, endAngle, t.zEnd);
    return e;
}

}  // namespace

cadcam::mwToolPath ThreadMilling(CalcContext& context) {
    const mwGeoLib& geo = context.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const mwHoleMakingThreadMillingParams& tm =
        mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
    const HoleFrame frame(context, tm);

    const bool internal = tm.GetOrientationType() == 0;
    double pitch = tm.GetPitch();
    if (tm.GetThreadType() == 1) {
        if (!(tm.GetTPI() > 0) || !std::isfinite(tm.GetTPI()))
            Refuse("the thread's TPI " + NumberText(tm.GetTPI()) + " must be above 0");
        pitch = 25.4 / tm.GetTPI();
    }
    if (!(pitch > 0) || !std::isfinite(pitch)) Refuse("the thread's pitch " + NumberText(pitch) + " mm must be above 0");
    const double d = tm.GetThreadDiameter();
    if (!(d > 0) || !std::isfinite(d)) Refuse("the thread diameter " + NumberText(d) + " mm must be above 0");
    const double offset = tm.GetDiameterOffset();
    if (!std::isfinite(offset)) Refuse("the diameter offset is not finite");

    bool ccw = true;
    if (!internal) ccw = !ccw;
    if (tm.GetCuttingDirection() != 0) ccw = !ccw;
    if (mp.GetSpindleDirection() == 1) ccw = !ccw;
    const bool rightHand = tm.GetHandednessType() == 0;
    const bool rising = ccw == rightHand;
    const int sense = ccw ? 1 : -1;

    double extra = 0;
    if (tm.GetBreakthroughFlg()) {
        extra = tm.GetBreakthroughDistance();
        if (!(extra >= 0) || !std::isfinite(extra)) Refuse("the breakthrough distance must be 0 or more");
    }
    const Lead leadIn = ReadLead(mp.GetLinkParams().GetLeadInDefaultParams(), frame.ToolRadius(), "lead-in");
    const Lead leadOut = ReadLead(mp.GetLinkParams().GetLeadOutDefaultParams(), frame.ToolRadius(), "lead-out");

    const std::vector<double> diameters = PassDiameters(tm, d, internal);
    const auto& lines = frame.Lines();
    PathBuilder b;
    const HoleLine* previous = nullptr;
    const size_t visits = lines.size() * diameters.size();
    size_t visit = 0;
    for (const HoleLine& line : lines) {
        double depth = tm.GetUseCustomDepthForLinesFlg() ? tm.GetDepth() : line.Length();
        if (!(depth > 0) || !std::isfinite(depth))
            Refuse("hole line " + std::to_string(line.index + 1) + " has a depth of " + NumberText(depth) +
                   " mm; give a depth above 0");
        depth += extra;
        const double turns = depth / pitch;
        if (turns > kMaxTurns) Refuse("the thread needs more than a million turns; check the depth and the pitch");
        const double zTop = line.start.z(), zBottom = zTop - depth;
        for (double passDiameter : diameters) {
            context.Progress(static_cast<int>(100.0 * visit / visits), 1, static_cast<int>(visit + 1),
                             static_cast<int>(visits));
            ThreadPass t;
            t.centre = line.start;
            t.radius = passDiameter / 2 + (internal ? -frame.ToolRadius() : frame.ToolRadius()) + offset / 2;
            if (!(t.radius > 1e-6))
                Refuse("the tool of diameter " + NumberText(2 * frame.ToolRadius()) + " mm does not fit the thread of " +
                       NumberText(passDiameter) + " mm; use a smaller tool");
            t.angle = 0;
            t.zStart = rising ? zBottom : zTop;
            t.zEnd = rising ? zTop : zBottom;
            t.sense = sense;
            t.internal = internal;
            t.pitch = pitch;

            if (previous) {
                frame.RetractFrom(b, *previous, false, frame.LinkLevel(*previous, line));
                frame.LinkTo(b, *previous, line);
            }
            const Element in = LeadInElement(t, leadIn, frame.ToolRadius());
            frame.ApproachTo(b, line, in.start, previous == nullptr, internal);
            b.NewSection(cadcam::mwTPLinkSection::LEAD_IN);
            b.Follow(in, frame.LeadIn().value);

            // The helix in fits of at most one turn.
            b.NewSection(-1);
            const double total = kTwoPi * turns;
            // Fits of less than a full turn, so that a fit's end never meets its start.
            const int fits = static_cast<int>(std::floor(turns + 1e-9)) + 1;
            for (int k = 0; k < fits; ++k) {
                const double a0 = total * k / fits, a1 = total * (k + 1) / fits;
                Element e;
                e.arc = true;
                const double z0 = t.zStart + (t.zEnd - t.zStart) * k / fits;
                const double z1 = k + 1 == fits ? t.zEnd : t.zStart + (t.zEnd - t.zStart) * (k + 1) / fits;
                e.center = Point(t.centre.x(), t.centre.y(), z0);
                e.axis = Point(0, 0, sense);
                e.radius = t.radius;
                e.sweep = a1 - a0;
                e.start = Polar(t.centre, t.radius, t.angle + sense * a0, z0);
                e.end = Polar(t.centre, t.radius, t.angle + sense * a1, z1);
                b.Follow(e, frame.Cutting().value);
            }
            const double endAngle = t.angle + sense * total;
            b.NewSection(cadcam::mwTPLinkSection::LEAD_OUT);
            b.Follow(LeadOutElement(t, endAngle, leadOut, frame.ToolRadius()), frame.LeadOut().value);
            previous = &line;
            ++visit;
        }
    }
    frame.RetractFrom(b, *previous, true, 0.0);
    return b.Take();
}

}  // namespace kvmw::calc::holes
