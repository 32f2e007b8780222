// Turning passes (method 15) in the machine frame's XZ plane, in millimetres:
// X radial (negative on the mirrored side), Z along the spindle, Y = 0. The
// path carries the tool's reference point. Pattern 3 faces the end of a part in
// passes across X; pattern 4 parts it off with a radial plunge, pecked when
// asked (the pecks leaving the kerf to the links' level between them where
// the links ask for one above the bar); patterns 0 (rough), 1 (groove),
// 2 (profile) and 6 (thread) live in their own units.
//
// Every path starts and ends with a rapid link section (the host completion
// turns the first into the approach and the last into the retract); the cuts
// are working sections, and the moves between passes rapid link sections.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calc/CalcRegistry.h"
#include "calc/TurningPasses.h"
#include "calc/TurningPlane.h"
#include "kavri/kernel/mwTurningBlade.h"
#include "kavri/kernel/mwTurningBore.h"

namespace kvmw::calc {
namespace {

using poly::P2;
using namespace turning;

constexpr int kTurningMethod = 15;
constexpr int kGroove = 1, kProfile = 2, kFace = 3, kCutOff = 4;
constexpr int kRough = 0, kThread = 6;

// ------------------------------------------------------------------ cut-off

// +1 when the part lies towards +Z from the cut-off, -1 towards -Z: the way
// the stock remain is signed (towards the part's end), else the way home lies
// (the stock's or the part's free end), else +Z.
double PartSideOfCut(double remain, double homeZ, double cutZ) {
    if (std::abs(remain) > kEps) return remain > 0 ? 1.0 : -1.0;
    if (std::abs(homeZ - cutZ) > kEps) return homeZ > cutZ ? 1.0 : -1.0;
    return 1.0;
}

cadcam::mwToolPath CutOff(const mwGeoLib& geo) {
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const Feeds feeds = FeedsOf(mp);

    const auto& cut = t.GetCutoffPosition();
    const double side = SideOf(cut.x());
    double start = std::abs(cut.x());
    double end = std::abs(t.GetExitExtension());  // the inside radius
    if (end < kEps) end = 0;
    if (end > start + kEps)
        Refuse(L"Cut-off: the inside radius {0} mm lies outside the cut-off position's radius {1} mm; "
               L"give an inside diameter below the outer diameter",
               {end, start});
    // The kerf lies beside the cut on the side away from the part, so the
    // blade's width comes off the stock that is parted, not off the part.
    const cadcam::mwMountedBlade blade = cadcam::GetMountedBlade(geo);
    const double plane = cut.z() + mp.GetStockRemain();
    const double partSide = PartSideOfCut(mp.GetStockRemain(), links.GetHomePosition().z(), cut.z());
    const double z = plane - (partSide > 0 ? blade.axialHigh : blade.axialLow);
    // Where the machinings before this one left stock, the plunge starts on
    // it: the most it stands out under the blade's width.
    if (const poly::Area before = RemainingStock(geo); !before.Empty())
        if (const double reach = OuterRadiusBetween(before, z + blade.axialLow, z + blade.axialHigh); reach > end + kEps)
            start = reach;
    // A blade that cannot reach the inside radius would drive its holder into
    // the bar: the holder's nearest point to the axis stays outside the outer
    // radius (kept off it by the holder clearance).
    if (start - end > blade.reach + kEps)
        Refuse(L"Cut-off: the blade reaches {0} mm beyond its holder (less the holder clearance), but the cut goes "
               L"{1} mm deep, from radius {2} mm to {3} mm, so the holder would run into the bar; use a blade that "
               L"reaches at least {1} mm, or a larger inside diameter",
               {blade.reach, start - end, start, end});
    // The holder keeps off the stock the machinings before left.
    {
        const double approachAt = LinkLevelsOf(links, P2{1, 0}, start, start).approach;
        const std::vector<poly::Polyline> ways{{{approachAt, z}, {start, z}, {end, z}}};
        if (const std::wstring why = HolderInStockBefore(geo, ways, side, L"Cut-off", L"plunge"); !why.empty())
            Refuse(why);
    }
    const bool pecks = t.GetMultipleCutsFlg();
    const double step = t.GetDepthStep();
    if (pecks && !(step > 0 && std::isfinite(step)))
        Refuse(L"Cut-off: the depth step DepthStep must be above 0 mm (it is {0}); give a plunge step", {step});
    if (pecks && t.GetDepthStepMode() != 0)
        Refuse(L"Cut-off: depth step mode {0} is not available; use mode 0 (a step distance)", {t.GetDepthStepMode()});
    const double backUp = pecks ? std::max(0.0, t.GetBackUpRetract()) : 0.0;

    const auto& homePoint = links.GetHomePosition();
    const P2 home{homePoint.x(), homePoint.z()};
    // The radial frame's up is away from the axis: the levels asked are radii.
    const LinkLevels asked = LinkLevelsOf(links, P2{1, 0}, start, start);
    const double approach = asked.approach, retract = asked.retract;
    // Pecks leave the kerf to the links' level between them where one above
    // the bar is asked; otherwise they only back off in the kerf.
    const bool leaveBetweenPecks = pecks && asked.links > start + kEps;
    // From home and back at the level of the way: the approach's, the retract's.
    const double approachSafe = std::max(approach, std::abs(home.x)), retractSafe = std::max(retract, std::abs(home.x));

    TurningWriter w(feeds);
    w.KeepSide(side);
    w.Section(kRapidLinkSection);
    RapidAround(w, home, {side * approach, z}, approachSafe, side);
    // Down the kerf's line at rapid to just off the stock, where the approach
    // level stands farther out (the bar's, above stock turned down before).
    if (approach > start + kClearance + kEps) w.Rapid({side * (start + kClearance), z});

    // Onto the bar at the plunge feed, through it at the feed rate.
    w.Section(kWorkingSection);
    w.Feed({side * start, z}, feeds.plunge);
    double depth = start;
    while (depth > end + kEps) {
        const double next = pecks ? std::max(end, depth - step) : end;
        w.Feed({side * next, z}, feeds.feed);
        depth = next;
        if (depth > end + kEps && leaveBetweenPecks) {
            // Out of the kerf and up to the links' level, then back down the
            // cut kerf to just above the depth reached, onto it at the plunge feed.
            w.Section(kRapidLinkSection);
            w.Feed({side * start, z}, feeds.retract);
            w.Rapid({side * asked.links, z});
            w.Rapid({side * std::min(start, depth + std::max(backUp, kClearance)), z});
            w.Section(kWorkingSection);
            w.Feed({side * depth, z}, feeds.plunge);
        } else if (depth > end + kEps && backUp > 0) {
            // Back off to break the chip, then down the kerf to the depth reached.
            w.Feed({side * std::min(start, depth + backUp), z}, feeds.retract);
            w.Feed({side * depth, z}, feeds.plunge);
        }
    }

    w.Section(kRapidLinkSection);
    // Out of the kerf at the retract feed, then in rapid.
    w.Feed({side * start, z}, feeds.retract);
    w.Rapid({side * retract, z});
    RapidAround(w, {side * retract, z}, home, retractSafe, side);
    return w.Take();
}

// ------------------------------------------------------------------ face

// How far a pass ending with its reference point at `low` (radial frame,
// at the pass's reference level `z`) may run on towards the axis, up to
// `reach` (where the insert's point nearest the face, the nose's lowest,
// comes to `low`): as far as the insert meets no stock inside `low`. Inside
// a tube's bore that is air and it runs on the whole way; a stock kept
// inside an inside diameter stops it short.
double RunOnInside(const poly::Area& radialStock, const poly::Polyline& insert, double low, double z, double reach) {
    constexpr double kFar = 1e5;
    const poly::Area inside =
        poly::Intersection(radialStock, poly::Nest({poly::Polyline{{-kFar, -kFar}, {low, -kFar}, {low, kFar}, {-kFar, kFar}}}));
    if (inside.Empty()) return reach;
    const auto meets = [&](double e) { return SweepMeets({insert}, {{low, z}, {low - e, z}}, inside); };
    if (!meets(reach)) return reach;
    double lo = 0, hi = reach;
    while (hi - lo > 1e-3) (meets((lo + hi) / 2) ? hi : lo) = (lo + hi) / 2;
    return lo;
}

// Where a face lies and the stock it faces: the drive line across the face
// (radii `inner` to `outer` at Z `a`), the side of the axis it runs on, the
// way the stock to face off lies along Z (`s`: material side 1, left, faces
// towards -Z; right and automatic towards +Z), and the stock the passes cut
// (the containment as the machinings before this one left it), none when the
// job takes no stock.
struct FaceFrame {
    double side = 1, inner = 0, outer = 0, a = 0, s = 1;
    bool trim = false;
    poly::Area stock;
};
FaceFrame FaceFrameOf(const mwGeoLib& geo) {
    const mwCurvArray& drive = geo.GetDriveCurves();
    if (drive.IsEmpty())
        Refuse(L"Facing: there is no drive line across the face; give the face's axis position and diameters");
    const auto lines = turning::PlaneContours(drive, kContourTolerance);
    if (lines.empty() || lines.front().points.size() < 2)
        Refuse(L"Facing: the drive line across the face is empty; give different outer and inside diameters");
    FaceFrame f;
    const P2 p1 = lines.front().points.front(), p2 = lines.front().points.back();
    f.side = SideOf(std::abs(p2.x) > std::abs(p1.x) ? p2.x : p1.x);
    f.inner = std::min(std::abs(p1.x), std::abs(p2.x));
    f.outer = std::max(std::abs(p1.x), std::abs(p2.x));
    f.a = p1.y;
    f.s = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetMaterialSide() == 1 ? -1.0 : 1.0;
    f.trim = !geo.GetStock2dContainment().IsEmpty();
    if (f.trim) {
        f.stock = turning::PlaneArea(geo.GetStock2dContainment(), kContourTolerance);
        if (const poly::Area before = RemainingStock(geo); !before.Empty())
            f.stock = poly::Intersection(f.stock, Mirrored(before, f.side));
    }
    return f;
}

cadcam::mwToolPath Face(const mwGeoLib& geo, std::wstring* left = nullptr) {
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const mwMultiCutsRoughParams& multi = mp.GetMultiCutsRoughParams();
    const Feeds feeds = FeedsOf(mp);

    const FaceFrame frame = FaceFrameOf(geo);
    const double side = frame.side, inner = frame.inner, outer = frame.outer, a = frame.a, s = frame.s;

    int passes = 1;
    double step = 0;
    if (multi.GetMultiCutsFlg()) {
        passes = std::max(0, multi.GetNumberOfRoughCuts()) + 1;
        step = t.GetStepover();
        if (passes > 1 && !(step > 0 && std::isfinite(step)))
            Refuse(L"Facing: the step between passes Stepover must be above 0 mm (it is {0}); give a step", {step});
    }
    const double remain = mp.GetStockRemain();
    const bool toAxis = t.GetCuttingDirection() != 0;
    // The path carries the reference point, which the tilt and the trace
    // point place anywhere about the insert: each pass runs where the
    // insert's lowest point towards the face (its nose's, or a corner the
    // tilt brings lower) lies on the face's level. A face that reaches the
    // axis is cut to it: a pass runs until the nose's centre reaches the
    // axis, its circle crossing it by no more than its radius; the reference
    // point alone there would leave a stub as high as the nose's radius.
    double overAxis = 0, towardsFace = 0;
    std::optional<Nose> noseOf;
    if (const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
        tool && !tool->GetContour().IsEmpty()) {
        const Nose nose = InsertNose(geo, L"Facing");
        noseOf = nose;
        const double noseLow = s > 0 ? nose.centre.y - nose.radius : nose.centre.y + nose.radius;
        towardsFace = noseLow;
        // The insert's exact outline: facing takes no cut tolerance.
        for (const P2& q : InsertSweptOffsets(geo, L"Facing"))
            towardsFace = s > 0 ? std::min(towardsFace, q.y) : std::max(towardsFace, q.y);
        // An edge behind the nose that comes nearer the face would cut it,
        // and the nose could not face the middle down to the axis.
        constexpr double kNoseFirst = 1e-3;
        if (std::abs(towardsFace - noseLow) > kNoseFirst)
            Refuse(std::wstring(L"Facing: ") + kInsertEdgeOnFace + L": turned by the tilt angle, it lies " +
                   Millimetres(std::abs(towardsFace - noseLow)) +
                   L" mm nearer the face than the nose; give a tilt angle that keeps the nose foremost (a smaller "
                   L"one, or of the other sign)");
        if (std::abs(towardsFace) < 1e-9) towardsFace = 0;
        if (inner < kEps)
            overAxis = nose.centre.x > nose.radius + 1e-9 ? nose.centre.x : std::clamp(nose.centre.x, 0.0, nose.radius);
    }

    const bool trim = frame.trim;
    const poly::Area& stock = frame.stock;
    double stockRadius = 0;
    for (const auto& loop : stock.Loops())
        for (const P2& q : loop) stockRadius = std::max(stockRadius, std::abs(q.x));
    const double safe = std::max(outer, stockRadius) + kClearance;

    struct Pass {
        double z, low, high;
        double onto = 0;  // where the pass meets the stock
        double level = 0;  // the level the insert faces at
    };
    std::vector<Pass> cuts;
    for (int k = passes - 1; k >= 0; --k) {
        const double level = a + s * (remain + k * step);
        Pass p{level - towardsFace, inner, safe};
        p.level = level;
        if (trim) {
            // Only where there is stock; the outer end stays outside it.
            double low = 0, high = 0;
            if (!turning::PassRangeInside(stock, level, side * inner, side * safe, low, high)) continue;
            p.low = std::max(inner, std::min(std::abs(low), std::abs(high)));
        }
        if (p.low < kEps) p.low = -overAxis;
        cuts.push_back(p);
    }
    // A pass that ends at a bore, not at the axis, leaves the face inside
    // the nose's lowest point: it runs on until that point reaches the bore
    // (a round insert's lies its radius out from the tip), as far as no
    // stock stands inside it.
    if (trim && noseOf && noseOf->centre.x > kEps) {
        const poly::Area radialStock = Mirrored(stock, side);
        const poly::Polyline insert = InsertSweptOffsets(geo, L"Facing");
        double shortBy = 0, shortAt = 0;
        for (Pass& p : cuts) {
            if (p.low < kEps) continue;
            const double reach = noseOf->centre.x;
            const double on = RunOnInside(radialStock, insert, p.low, p.z, reach);
            if (reach - on > shortBy + kEps) shortBy = reach - on, shortAt = p.low;
            p.low -= on;
            overAxis = std::max(overAxis, -p.low);
        }
        if (left && shortBy > 1e-3)
            *left = L"Facing: the insert's point nearest the face lies " + Millimetres(noseOf->centre.x) +
                    L" mm farther from the axis than its tip, and the stock inside the inside diameter stops the passes "
                    L"at radius " + Millimetres(shortAt) + L" mm: the face is left uncut from there out to radius " +
                    Millimetres(shortAt + shortBy) + L" mm (the insert's round edge leaves it rising towards the inside "
                    L"diameter); face to a smaller inside diameter, or with an insert whose nose lies at its tip";
    }
    if (cuts.empty())
        Refuse(std::wstring(L"Facing: ") + kFaceOffTheStock +
                   L" {0} mm meets the stock; check the axis position and the stock",
               {a});

    // Rapids run beyond the first pass, by the step or the clearance, and
    // beyond the stock's end.
    double clear = cuts.front().z + s * std::max(step, kClearance);
    double reach = cuts.front().z;  // the farthest the work stands out along Z
    if (trim)
        for (const auto& loop : stock.Loops())
            for (const P2& q : loop) {
                // The reference point's, for the insert's lowest point.
                const double z = q.y - towardsFace;
                clear = s > 0 ? std::max(clear, z + kClearance) : std::min(clear, z - kClearance);
                reach = s > 0 ? std::max(reach, z) : std::min(reach, z);
            }
    // The level a link asks for along Z (heights as read: an absolute Z, or
    // incremental, that far beyond the work), where it lies beyond `own`.
    const auto asked = [&](bool flag, double height, int definition, double own) {
        const double level = definition == 1 ? reach + s * std::abs(height) : height;
        return flag && std::isfinite(level) && s * (level - own) > 0 ? level : own;
    };
    // Between passes: the transition's level; an absolute 0 is what the
    // conversion writes for links in the work plane, which run at the
    // passes' own levels.
    const bool linkAsked = links.GetRetractToClearanceAreaFlg() &&
                           (links.GetClearancePlaneHeightDefinition() == 1 || links.GetClearancePlaneHeight() != 0.0);
    const double linkLevel =
        asked(linkAsked, links.GetClearancePlaneHeight(), links.GetClearancePlaneHeightDefinition(), clear);
    const bool linksLifted = s * (linkLevel - clear) > 0;
    // The first approach comes in at its level, the passes run from the
    // facing's own; off the face at the end to that own level, or the retract
    // level asked beyond it, where the path ends without a position of the user's.
    const double approachLevel = asked(links.GetFirstEntryApproachFlg(), links.GetFirstEntryApproachHeight(),
                                       links.GetFirstEntryApproachHeightDefinition(), clear);
    const P2 park{side * safe, approachLevel};
    const double away = asked(links.GetLastExitRetractFlg(), links.GetLastExitRetractHeight(),
                              links.GetLastExitRetractHeightDefinition(), clear);
    const P2 start = links.GetFirstEntry() == 0 ? P2{links.GetHomePosition().x(), links.GetHomePosition().z()} : park;
    const P2 finish = links.GetLastExit() == 1
                          ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                          : P2{side * safe, away};

    // Each pass starts off the stock it meets: what stands out between its
    // level and the level cleared before it (the part's outer diameter
    // without a stock).
    {
        double above = clear + towardsFace;
        for (Pass& p : cuts) {
            p.onto = trim ? OuterRadiusBetween(stock, p.level, above) : outer;
            p.high = std::min(safe, p.onto + kClearance);
            above = p.level;
        }
    }
    // The holder keeps off the stock the machinings before left, pass after
    // pass (radial frame).
    {
        std::vector<poly::Polyline> ways;
        double above = clear;
        for (const Pass& p : cuts) {
            if (toAxis) ways.push_back({{p.high, p.z}, {p.low, p.z}, {p.low, p.z + s * kClearance}});
            else ways.push_back({{p.low, above}, {p.low, p.z}, {p.high, p.z}});
            above = p.z;
        }
        if (const std::wstring why = HolderInStockBefore(geo, ways, side, L"Facing", L"pass"); !why.empty())
            Refuse(why);
    }

    TurningWriter w(feeds);
    w.KeepSide(side, overAxis);
    w.Section(kRapidLinkSection);
    w.Rapid(start);
    w.Rapid(park);
    double above = clear;  // the level already cleared
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Pass& p = cuts[i];
        const P2 outerEnd{side * p.high, p.z}, innerEnd{side * p.low, p.z};
        if (i > 0) w.Section(kRapidLinkSection);
        if (i > 0 && linksLifted) {
            w.Rapid({w.Current().x, linkLevel});
            w.Rapid({side * safe, linkLevel});
        }
        if (toAxis) {
            w.Rapid({side * safe, w.Current().y});
            w.Rapid({side * safe, p.z});
            w.Rapid(outerEnd);
            // Onto the material at the plunge feed, across the face at the feed rate.
            w.Section(kWorkingSection);
            if (p.onto < p.high - kEps && p.onto > p.low + kEps) w.Feed({side * p.onto, p.z}, feeds.plunge);
            w.Feed(innerEnd, feeds.feed);
            w.Feed({innerEnd.x, p.z + s * kClearance}, feeds.retract);
        } else {
            // Across in the cleared level, down at the axis, out along the pass.
            if (i > 0 && linksLifted) w.Rapid({innerEnd.x, linkLevel});
            else w.Rapid({side * safe, above});
            w.Rapid({innerEnd.x, above});
            w.Section(kWorkingSection);
            w.Feed(innerEnd, feeds.plunge);
            w.Feed(outerEnd, feeds.feed);
        }
        above = p.z;
    }
    w.Section(kRapidLinkSection);
    w.Rapid({w.Current().x, away});
    w.Rapid({side * safe, away});
    w.Rapid(finish);
    return w.Take();
}

class TurningCalculator final : public ICalculator {
public:
    int Method() const override { return kTurningMethod; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern();
    }
    cadcam::mwToolPath Calculate(CalcContext& ctx) const override {
        const int pattern = Pattern(ctx.Geo());
        if (pattern == kGroove) return Groove(ctx.Geo());
        if (pattern == kProfile) return Profile(ctx.Geo(), ctx.Report());
        if (pattern == kFace) return Face(ctx.Geo());
        if (pattern == kCutOff) return CutOff(ctx.Geo());
        if (pattern == kRough) return Rough(ctx.Geo(), ctx.Report());
        if (pattern == kThread) return Thread(ctx.Geo());
        ThrowPatternNotAvailable(kTurningMethod, pattern);
    }
};

}  // namespace

void RegisterTurningCalculator(CalcRegistry& registry) {
    registry.Register(std::make_unique<TurningCalculator>());
}

}  // namespace kvmw::calc

namespace cadcam {

std::wstring TurningHolderInStockBefore(const mwGeoLib& geo) {
    using namespace kvmw::calc;
    const int pattern = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern();
    try {
        if (pattern == kFace) Face(geo);
        else if (pattern == kCutOff) CutOff(geo);
        else if (pattern == kGroove) turning::Groove(geo);
    } catch (const misc::mwException& e) {
        const std::wstring why = e.GetErrorMessage();
        if (e.GetErrorCode() == misc::mwErrorCodes::InvalidInput &&
            why.find(turning::kHolderInStockBefore) != std::wstring::npos)
            return why;
    }
    return {};
}

std::wstring TurningFaceLeftInside(const mwGeoLib& geo) {
    using namespace kvmw::calc;
    if (geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern() != kFace) return {};
    std::wstring left;
    try {
        Face(geo, &left);
    } catch (const misc::mwException&) {
        return {};  // the refusal tells
    }
    return left;
}

std::optional<double> TurningFaceStockBeyond(const mwGeoLib& geo) {
    using namespace kvmw::calc;
    if (geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern() != kFace) return std::nullopt;
    try {
        const FaceFrame f = FaceFrameOf(geo);
        if (!f.trim) return std::nullopt;
        double farthest = -std::numeric_limits<double>::infinity();
        for (const auto& loop : f.stock.Loops())
            for (const poly::P2& q : loop) farthest = std::max(farthest, f.s * (q.y - f.a));
        return farthest;
    } catch (const misc::mwException&) {
        return std::nullopt;  // the refusal tells
    }
}

namespace {
// The face's refusal where it says `marker`; no text otherwise, or for other turning jobs.
std::wstring FaceRefusalSaying(const mwGeoLib& geo, const wchar_t* marker) {
    using namespace kvmw::calc;
    if (geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern() != kFace) return {};
    try {
        Face(geo);
    } catch (const misc::mwException& e) {
        const std::wstring why = e.GetErrorMessage();
        if (e.GetErrorCode() == misc::mwErrorCodes::InvalidInput && why.find(marker) != std::wstring::npos) return why;
    }
    return {};
}
}  // namespace

std::wstring TurningFaceEdgeRefusal(const mwGeoLib& geo) {
    return FaceRefusalSaying(geo, kvmw::calc::turning::kInsertEdgeOnFace);
}

std::wstring TurningFaceOffTheStock(const mwGeoLib& geo) {
    return FaceRefusalSaying(geo, kvmw::calc::turning::kFaceOffTheStock);
}

}  // namespace cadcam
