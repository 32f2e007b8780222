#include "calc/LeadPaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvmw::calc {
namespace {

using poly::P2;

// The lead types the links write (mwLeadParams::Type).
enum LeadType : int {
    kTangentialArc = 1, kTangentialArcReversed = 2, kVerticalArc = 3, kHorizontalArc = 4, kOrthogonalArc = 5,
    kTangentialLine = 6, kOrthogonalLine = 7, kTangentialLineReversed = 8, kVerticalArcReversed = 9,
    kProfileReversed = 10, kUserPoint = 11, kProfile = 12, kOrthogonalLineReversed = 15, kSlantLine = 20, kFade = 25
};
// The extension types (mwLeadExtensionParams::Type).
enum ExtensionType : int { kExtensionLine = 1, kExtensionHorizontalArc = 2, kExtensionVerticalArc = 3, kExtensionAcross = 4 };

double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
double Positive(double v, double fallback) { return v > 0 && std::isfinite(v) ? v : fallback; }
Point Flat(P2 p, double z) { return {p.x, p.y, z}; }
P2 Plan(const Point& p) { return {p.x(), p.y()}; }

Element LineElement(const Point& a, const Point& b) {
    Element e;
    e.start = a;
    e.end = b;
    return e;
}

// The measures a lead's way is built from, all scaled together when it shrinks.
struct Measures {
    double radius, sweep, length, fillet, rise;
};

// A lead-in onto `at` travelling along t, standing off on side n, flat at the
// cut's height (rises are laid on after); elements in travel order.
class LeadInBuilder {
public:
    LeadInBuilder(const Point& at, P2 t, P2 n, double scale) : at_(at), a_(Plan(at)), t_(t), n_(n), scale_(scale) {}

    // An arc in the plane on side `side` (+1 the free side, -1 the other) ending at the point.
    std::vector<Element> Arc(double radius, double sweep, double side) const {
        const P2 n = n_ * side;
        const P2 c = a_ + n * radius;
        const double turn = poly::Dot(poly::Left(t_), n) > 0 ? 1.0 : -1.0;  // the arc's sense of turning
        Element e;
        e.arc = true;
        e.start = Flat(c + poly::Rotate(a_ - c, -turn * sweep), at_.z());
        e.end = at_;
        e.center = Flat(c, at_.z());
        e.axis = Point(0, 0, turn);
        e.radius = radius;
        e.sweep = sweep;
        return {e};
    }
    // An arc in the upright plane through `from` (a unit direction in the
    // plane, away from the point), its centre the radius above the point.
    std::vector<Element> UprightArc(double radius, double sweep, P2 from) const {
        const Point up(0, 0, 1), f(from.x, from.y, 0);
        Element e;
        e.arc = true;
        e.center = at_ + up * radius;
        e.start = at_ + f * (radius * std::sin(sweep)) + up * (radius * (1 - std::cos(sweep)));
        e.end = at_;
        e.axis = f.Cross(up) * -1.0;
        e.radius = radius;
        e.sweep = sweep;
        return {e};
    }
    std::vector<Element> Line(P2 from, double length) const {
        return {LineElement(Flat(a_ + from * length, at_.z()), at_)};
    }
    // A line across the travel from side n, rounded onto it by the fillet.
    std::vector<Element> Across(double length, double fillet, double side) const {
        const P2 n = n_ * side;
        if (fillet <= 1e-9) return Line(n, length);
        const P2 c = a_ + n * fillet;
        const P2 q = c - t_ * fillet;
        Element arc;
        arc.arc = true;
        arc.start = Flat(q, at_.z());
        arc.end = at_;
        arc.center = Flat(c, at_.z());
        arc.axis = Point(0, 0, poly::Cross(t_, n) > 0 ? 1.0 : -1.0);
        arc.radius = fillet;
        arc.sweep = std::numbers::pi / 2;
        return {LineElement(Flat(q + n * length, at_.z()), arc.start), arc};
    }
    // Along a run of the cut that ends at the point (in travel order), over its last `length`.
    static std::vector<Element> Along(const std::vector<Point>& run, double length) {
        std::vector<Element> out;
        double left = length;
        for (std::size_t i = run.size(); i-- > 1 && left > 1e-9;) {
            const Point a = run[i - 1], b = run[i];
            const double d = (b - a).Length();
            if (d <= 1e-12) continue;
            const Point from = d > left ? b + (a - b) * (left / d) : a;
            out.insert(out.begin(), LineElement(from, b));
            left -= d;
        }
        return out;
    }

    double scale() const { return scale_; }

private:
    Point at_;
    P2 a_, t_, n_;
    double scale_;
};

// The arc's radius and sweep of a lead or an extension: its width as the
// diameter when given by width, else its share of the tool diameter.
double ArcRadius(bool byWidth, double width, double share, double toolRadius) {
    if (byWidth && width > 1e-9 && std::isfinite(width)) return width / 2;
    return toolRadius * Positive(share, 100.0) / 100.0;
}
double Sweep(double degrees, double most) { return std::clamp(Positive(degrees, 90.0), 1.0, most) * std::numbers::pi / 180.0; }

// The way of one lead-in, flat, and how far its start stands above the cut.
std::vector<Element> LeadInWay(const mwLeadParams& lead, const LeadInBuilder& b, const LeadFrame& f, double& rise) {
    const double s = b.scale();
    const double r = f.toolRadius;
    const double radius = ArcRadius(lead.GetUseWidthLength(), lead.GetWidth(), lead.GetArcDiaOverToolDia(), r) * s;
    const double length = (lead.GetUseWidthLength() && lead.GetLength() > 1e-9 ? Finite(lead.GetLength(), r) : r) * s;
    const P2 t = poly::Unit(f.tangent);
    rise = std::max(0.0, Finite(lead.GetHeight(), 0.0));
    // A tangential start: the arc begins along a line of its radius.
    const auto withLead = [&](std::vector<Element> arc) {
        const Element& e = arc.front();
        const Point d = e.At(1e-3) - e.start;
        const P2 dir = poly::Unit(Plan(d));
        arc.insert(arc.begin(), LineElement(Flat(Plan(e.start) - dir * radius, e.start.z()), e.start));
        return arc;
    };
    switch (lead.GetType()) {
        case kTangentialArc: return withLead(b.Arc(radius, Sweep(lead.GetArcSweep(), 180), 1));
        case kTangentialArcReversed: return withLead(b.Arc(radius, Sweep(lead.GetArcSweep(), 180), -1));
        case kHorizontalArc: return b.Arc(radius, Sweep(lead.GetArcSweep(), 3600), 1);  // a helix past a turn
        case kOrthogonalArc: return withLead(b.Arc(radius, std::numbers::pi / 2, 1));
        case kVerticalArc: rise = 0; return b.UprightArc(radius, Sweep(lead.GetArcSweep(), 90), t * -1.0);
        case kVerticalArcReversed: {
            rise = 0;
            const P2 n = poly::Left(t) * (f.freeSide < 0 ? -1.0 : 1.0);
            return b.UprightArc(radius, Sweep(lead.GetArcSweep(), 90), n);
        }
        case kTangentialLine: return b.Line(t * -1.0, length);
        case kTangentialLineReversed: return b.Line(t, length);
        case kSlantLine:
            rise = length * std::tan(std::clamp(Finite(lead.GetAngle(), 0.0), 0.0, 89.0) * std::numbers::pi / 180.0);
            return b.Line(t * -1.0, length);
        case kOrthogonalLine: return b.Across(length, std::max(0.0, Finite(lead.GetFilletRadius(), 0.0)) * s, 1);
        case kOrthogonalLineReversed: return b.Across(length, std::max(0.0, Finite(lead.GetFilletRadius(), 0.0)) * s, -1);
        case kProfile: case kProfileReversed: case kFade: {
            double run = length;
            double flat = 0;
            if (lead.GetType() == kFade) {
                const mwFadeParams& fade = lead.GetFadeParams();
                run = (fade.GetLengthDefinition() == 1 ? 2 * r * Positive(fade.GetLength(), 10.0) / 100.0
                                                        : Positive(fade.GetLength(), r)) * s;
                flat = std::max(0.0, Finite(fade.GetContourTrimLength(), 0.0)) * s;
                rise = std::max(0.0, Finite(fade.GetHeight(), 0.0));
            } else if (lead.GetType() == kProfile && lead.GetAngle() > 0) {
                rise = run * std::tan(std::clamp(Finite(lead.GetAngle(), 0.0), 0.0, 89.0) * std::numbers::pi / 180.0);
            }
            if (lead.GetType() == kProfileReversed) {
                // Down the cut's first stretch backwards onto its start.
                std::vector<Point> back(f.after.rbegin(), f.after.rend());
                if (back.size() >= 2) return LeadInBuilder::Along(back, run);
                return b.Line(t, run);
            }
            // Along the cut's way up to the point, the last of it flat.
            std::vector<Element> way = f.before.size() >= 2 ? LeadInBuilder::Along(f.before, run + flat)
                                                             : b.Line(t * -1.0, run + flat);
            return way;
        }
        case kUserPoint: {
            const auto& base = lead.GetStartAxis().GetBasePoint();
            const Point from(base.x(), base.y(), lead.GetAutomaticStartHeightFlg() ? f.at.z() : base.z());
            rise = 0;
            if ((Plan(from) - Plan(f.at)).x == 0 && (Plan(from) - Plan(f.at)).y == 0) return {};
            return {LineElement(from, f.at)};
        }
        default:
            // A lead of no shape (a vertical line): straight down the tool
            // axis onto the cut over its length where it gives one, else none.
            rise = 0;
            if (lead.GetUseWidthLength() && lead.GetLength() > 1e-9)
                return {LineElement(f.at + Point(0, 0, length), f.at)};
            return {};
    }
}

bool IsArcLead(int type) {
    return type == kTangentialArc || type == kTangentialArcReversed || type == kHorizontalArc || type == kOrthogonalArc;
}

// The rounding of an arc lead's fillet: an upright quarter arc of the fillet's
// radius down onto the way's start, along its start direction.
std::vector<Element> FilletWay(const Element& first, double fillet, double scale) {
    const P2 dir = poly::Unit(Plan(first.At(1e-3) - first.start));
    if (poly::Norm(dir) < 0.5 || fillet * scale <= 1e-9) return {};
    const LeadInBuilder b(first.start, dir, poly::Left(dir), scale);
    return b.UprightArc(fillet * scale, std::numbers::pi / 2, dir * -1.0);
}

// The extension before a lead-in's first element, onto its start along its start direction.
std::vector<Element> ExtensionWay(const mwLeadExtensionParams& x, const Element& first, const LeadFrame& f, double scale) {
    const P2 dir = poly::Unit(Plan(first.At(1e-3) - first.start));
    if (poly::Norm(dir) < 0.5) return {};
    const double length = Positive(x.GetLength(), f.toolRadius) * scale;
    const double side = (f.freeSide < 0 ? -1.0 : 1.0) * (x.GetFlipArcFlg() ? -1.0 : 1.0);
    const LeadInBuilder b(first.start, dir, poly::Left(dir) * side, scale);
    const double radius = ArcRadius(x.GetUseWidthLength(), x.GetWidth(), x.GetArcDiaOverToolDia(), f.toolRadius) * scale;
    switch (x.GetType()) {
        case kExtensionLine: return b.Line(dir * -1.0, length);
        case kExtensionAcross: return b.Across(length, 0, 1);
        case kExtensionHorizontalArc: return b.Arc(radius, Sweep(x.GetArcSweep(), 180), 1);
        case kExtensionVerticalArc: return b.UprightArc(radius, Sweep(x.GetArcSweep(), 90), dir * -1.0);
        default: return {};
    }
}

// Raises a flat way from the cut's height at its end to `rise` above at its start.
void LayRise(std::vector<Element>& way, double rise) {
    if (rise <= 1e-9 || way.empty()) return;
    double total = 0;
    for (const Element& e : way) total += e.arc ? e.radius * e.sweep : (e.end - e.start).Length();
    double run = 0;
    const double z = way.back().end.z();
    for (Element& e : way) {
        const double len = e.arc ? e.radius * e.sweep : (e.end - e.start).Length();
        const bool flatArc = e.arc && std::abs(e.axis.z()) > 0.5;
        if (e.arc && !flatArc) {
            run += len;
            continue;
        }
        e.start.z(z + rise * (1 - run / total));
        run += len;
        e.end.z(z + rise * (1 - run / total));
        if (flatArc) e.center.z(e.start.z());
    }
}

std::vector<Element> Reversed(std::vector<Element> way) {
    std::reverse(way.begin(), way.end());
    for (Element& e : way) {
        std::swap(e.start, e.end);
        if (!e.arc) continue;
        e.axis = e.axis * -1.0;
        if (std::abs(e.axis.z()) > 0.5) e.center.z(e.start.z());
    }
    return way;
}

}  // namespace

const mwLeadParams* LeadAt(const mwLinkParams& links, LeadPlace place, bool in, double gap, double toolDiameter) {
    const mwInterlinkHandeler& link = place == LeadPlace::GapsAlongCut    ? links.GetGapsAlongCut()
                                      : place == LeadPlace::BetweenSlices ? links.GetLinkBetweenSlices()
                                                                          : links.GetLinkBetweenPasses();
    return LeadAt(links, place, in, gap <= link.GetGapSize().GetAbsValue(toolDiameter));
}

const mwLeadParams* LeadAt(const mwLinkParams& links, LeadPlace place, bool in, bool small) {
    const mwLeadController* controller = nullptr;
    const auto handling = [&](const mwInterlinkHandeler& link) -> const mwMoveHandling& {
        return small ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling();
    };
    switch (place) {
        case LeadPlace::FirstEntry: controller = in ? &links.GetFirstEntry().GetLeadInController() : nullptr; break;
        case LeadPlace::LastExit: controller = in ? nullptr : &links.GetLastExit().GetLeadOutController(); break;
        case LeadPlace::GapsAlongCut: case LeadPlace::BetweenSlices: case LeadPlace::BetweenPasses: {
            const mwInterlinkHandeler& link = place == LeadPlace::GapsAlongCut    ? links.GetGapsAlongCut()
                                              : place == LeadPlace::BetweenSlices ? links.GetLinkBetweenSlices()
                                                                                  : links.GetLinkBetweenPasses();
            const mwMoveHandling& h = handling(link);
            controller = in ? &h.GetLeadInController() : &h.GetLeadOutController();
            break;
        }
    }
    if (!controller || !controller->GetUseFlg()) return nullptr;
    if (controller->GetUseDefaultFlg()) return in ? &links.GetLeadInDefaultParams() : &links.GetLeadOutDefaultParams();
    return &controller->GetLeadParams();
}

std::optional<std::vector<Element>> LeadPath(const mwLeadParams& lead, const LeadFrame& frame,
                                             const std::function<bool(const Point&)>& clear) {
    if (poly::Norm(frame.tangent) < 1e-12) return std::nullopt;
    // A lead-out is the lead-in onto the reversed travel, walked backwards.
    LeadFrame f = frame;
    if (!frame.in) {
        f.tangent = frame.tangent * -1.0;
        f.freeSide = -frame.freeSide;
        f.before.assign(frame.after.rbegin(), frame.after.rend());
        f.after.assign(frame.before.rbegin(), frame.before.rend());
    }
    const P2 t = poly::Unit(f.tangent);
    const int type = lead.GetType();
    const bool sided = type != kVerticalArc && type != kTangentialLine && type != kTangentialLineReversed &&
                       type != kSlantLine && type != kUserPoint && type != kProfile && type != kProfileReversed &&
                       type != kFade;
    if (sided && f.freeSide == 0) return std::nullopt;
    const P2 n = poly::Left(t) * (f.freeSide < 0 ? -1.0 : 1.0);
    for (double scale = 1.0; scale >= 1.0 / 8 - 1e-12; scale /= 2) {
        const LeadInBuilder b(f.at, t, n, scale);
        double rise = 0;
        std::vector<Element> way = LeadInWay(lead, b, f, rise);
        if (way.empty()) return std::nullopt;
        const mwLeadExtensionParams& x = lead.GetExtension();
        if (x.GetType() != 0) {
            std::vector<Element> extension = ExtensionWay(x, way.front(), f, scale);
            way.insert(way.begin(), extension.begin(), extension.end());
        }
        LayRise(way, rise);
        if (IsArcLead(type)) {
            std::vector<Element> fillet = FilletWay(way.front(), std::max(0.0, Finite(lead.GetFilletRadius(), 0.0)), scale);
            way.insert(way.begin(), fillet.begin(), fillet.end());
        }
        bool fits = true;
        for (const Element& e : way)
            for (int k = 0; k <= 8 && fits; ++k) fits = clear(e.At(k / 8.0));
        if (fits) return frame.in ? way : Reversed(std::move(way));
        if (type == kUserPoint) break;  // the user's point does not move
    }
    return std::nullopt;
}

}  // namespace kvmw::calc
