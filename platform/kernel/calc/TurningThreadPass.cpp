// Turning thread (method 15, pattern 6): the first drive curve is the thread's
// line on the major diameter (its X sign gives the side), from the start along
// Z over the thread's length. ThreadOrientation 1 cuts an outside thread
// (passes go in towards the axis), 0 an inside one (out from it). Each pass:
// a rapid to RadialClearance off the major diameter and AxialClearance before
// the start, a radial infeed to the pass depth (the same Z for every pass:
// radial infeed) at rapid down to just off the major diameter, where the
// material the thread is cut in ends, and at the plunge feed from there, the
// cut along Z over the length plus Overcut at pitch × spindle speed, a
// pull-out to the major diameter over ChamferingAmount, and rapids back. The
// depths are ThreadDepthsOf's; no pass may reach across the spindle axis.
// Given the part as its stock outline, the thread is refused where its
// insert would stand in the part beyond either end of the thread (a shoulder
// without a relief), with the room it needs there.

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwTurningThread.h"

namespace kvmw::calc::turning {

using poly::P2;
using poly::Polyline;

namespace {

void RequirePositive(double value, const wchar_t* name) {
    if (!(value > 0) || !std::isfinite(value))
        Refuse(L"Turning thread: {0} must be above 0 (it is {1}); give a value above 0", {std::wstring(name), value});
}

}  // namespace

std::vector<double> ThreadDepthsOf(const mwThreadingPatternTurningParams& p) {
    const double h = p.GetThreadDepth();
    RequirePositive(h, L"ThreadDepth");
    const double allowance = std::max(0.0, p.GetFinishingCutAllowance());
    const double rough = h - allowance;
    if (!(rough > 0))
        Refuse(L"Turning thread: the finishing allowance FinishingCutAllowance {0} mm leaves nothing of the thread depth "
               L"{1} mm to rough; give a smaller allowance",
               {allowance, h});
    std::vector<double> depths;
    // Adds a depth up to the rough depth; a last step shorter than `least`
    // is merged into the one before it.
    auto reach = [&](double next, double least) {
        if (next >= rough - 1e-12) {
            if (!depths.empty() && rough - depths.back() < least - 1e-12) depths.back() = rough;
            else depths.push_back(rough);
            return false;
        }
        depths.push_back(next);
        return true;
    };
    if (p.GetType() == 0) {
        // Equal area: d1·√k, each at least MinCuttingDepth deeper than the last.
        const double first = p.GetDepthOfFirstCut();
        const double least = p.GetMinCuttingDepth();
        RequirePositive(first, L"DepthOfFirstCut");
        RequirePositive(least, L"MinCuttingDepth");
        for (int k = 1;; ++k) {
            double next = first * std::sqrt(static_cast<double>(k));
            if (!depths.empty()) next = std::max(next, depths.back() + least);
            if (!reach(next, least)) break;
        }
    } else if (p.GetEqualDepthMode() == 0) {
        const int cuts = p.GetNumberOfCuts();
        RequirePositive(cuts, L"NumberOfCuts");
        for (int k = 1; k <= cuts; ++k) depths.push_back(rough * k / cuts);
    } else {
        const double spacing = p.GetSpacing();
        RequirePositive(spacing, L"Spacing");
        const int cuts = static_cast<int>(std::ceil(rough / spacing - 1e-9));
        for (int k = 1; k <= cuts; ++k) depths.push_back(rough * k / cuts);
    }
    const int finishing = p.GetNumberOfFinishingCuts();
    RequirePositive(finishing, L"NumberOfFinishingCuts");
    for (int k = 0; k < finishing; ++k) depths.push_back(h);
    return depths;
}

namespace {

// The thread's passes in the radial frame (x the distance from the axis, y
// the Z): where each starts, feeds and ends, worked out once for the path and
// for the room its insert needs.
struct ThreadPasses {
    explicit ThreadPasses(const mwGeoLib& geo);
    // The pass at a depth, from off the thread at the start back to off it
    // at the end: clear, entry, depth, cut, run-out, clear.
    Polyline Pass(double depth) const;

    double side = 1, major = 0, dz = 1, into = -1;
    double start = 0, length = 0, end = 0, chamfer = 0, clear = 0, entry = 0, zStart = 0;
    double threadFeed = 0;
    std::vector<double> depths;
};

ThreadPasses::ThreadPasses(const mwGeoLib& geo) {
    const mw5axParams& mp = geo.GetMachParam();
    const mwThreadingPatternTurningParams& p =
        mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams();
    const auto lines = PlaneContours(geo.GetDriveCurves(), kContourTolerance);
    if (lines.empty() || lines.front().points.size() < 2)
        Refuse(L"Turning thread: there is no thread line (drive curve); give the thread's diameter, start and length");
    const P2 a = lines.front().points.front(), b = lines.front().points.back();
    side = SideOf(a.x);
    major = std::abs(a.x);
    start = a.y;
    length = std::abs(b.y - a.y);
    RequirePositive(length, L"the thread length");
    dz = b.y > a.y ? 1.0 : -1.0;
    const double pitch = p.GetPitch();
    RequirePositive(pitch, L"Pitch");
    const double rpm = mp.GetSpindleSpeed();
    RequirePositive(rpm, L"SpindleSpeed");
    threadFeed = pitch * rpm;
    depths = ThreadDepthsOf(p);
    // Into the material: towards the axis outside, away from it inside.
    into = p.GetThreadOrientation() == 1 ? -1.0 : 1.0;
    const double radial = std::max(0.0, p.GetRadialClearance());
    const double axial = std::max(0.0, p.GetAxialClearance());
    end = length + std::max(0.0, p.GetOvercut());
    chamfer = std::clamp(p.GetChamferingAmount(), 0.0, end);
    clear = major - into * radial;
    zStart = a.y - dz * axial;
    // The infeed feeds only the last of the clearance and the pass depth.
    entry = major - into * std::min(radial, kClearance);
    for (std::size_t k = 0; k < depths.size(); ++k)
        if (into < 0 && depths[k] > major + kEps)
            Refuse(L"Turning thread: pass {0} is {1} mm deep, below the thread's radius {2} mm: it would cut across the "
                   L"spindle axis; give a thread depth below the radius (a smaller pitch or depth)",
                   {static_cast<int>(k + 1), depths[k], major});
}

Polyline ThreadPasses::Pass(double depth) const {
    const double r = major + into * depth;
    const double zEnd = start + dz * end;
    return {{clear, zStart}, {entry, zStart}, {r, zStart}, {r, start + dz * (end - chamfer)}, {major, zEnd},
            {clear, zEnd}};
}

// A number for a message, without trailing zeros: a room to the hundredth
// rounded up, a place to the thousandth.
std::wstring Trimmed(const wchar_t* format, double v) {
    wchar_t text[64];
    std::swprintf(text, 64, format, std::abs(v) < 5e-4 ? 0.0 : v);
    std::wstring t(text);
    while (t.back() == L'0') t.pop_back();
    if (t.back() == L'.') t.pop_back();
    return t;
}
std::wstring UpToHundredth(double v) { return Trimmed(L"%.2f", std::ceil(v * 100.0 - 1e-6) / 100.0); }
std::wstring Place(double v) { return Trimmed(L"%.3f", v); }

}  // namespace

cadcam::mwToolPath Thread(const mwGeoLib& geo) {
    const std::wstring inPart = cadcam::ThreadInsertInPart(geo).text;
    if (!inPart.empty()) Refuse(inPart);
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const Feeds feeds = FeedsOf(mp);
    const ThreadPasses t(geo);
    const double side = t.side;
    auto plane = [side](P2 radial) { return P2{side * radial.x, radial.y}; };
    // A radius off the thread: the clearance radius, or farther from the material.
    auto off = [&](double x) {
        return t.into < 0 ? std::max(std::abs(x), t.clear) : std::min(std::abs(x), t.clear);
    };

    const P2 home{links.GetHomePosition().x(), links.GetHomePosition().z()};
    const P2 approach = plane({t.clear, t.zStart});
    const P2 begin = links.GetFirstEntry() == 0 ? home : approach;
    const P2 finish = links.GetLastExit() == 1
                          ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                          : approach;

    TurningWriter w(feeds);
    w.KeepSide(side);
    w.Section(kRapidLinkSection);
    w.Rapid(begin);
    // Home and the parking points lie off the thread radially first.
    w.Rapid(plane({off(begin.x), begin.y}));
    w.Rapid(approach);
    for (std::size_t k = 0; k < t.depths.size(); ++k) {
        const Polyline pass = t.Pass(t.depths[k]);
        if (k > 0) {
            w.Section(kRapidLinkSection);
            w.Rapid(plane({t.clear, w.Current().y}));
            w.Rapid(approach);
        }
        w.Rapid(plane(pass[1]));
        w.Section(kWorkingSection);
        w.Feed(plane(pass[2]), feeds.plunge);
        w.Feed(plane(pass[3]), t.threadFeed);
        w.Feed(plane(pass[4]), t.threadFeed);
    }
    w.Section(kRapidLinkSection);
    w.Rapid(plane({t.clear, w.Current().y}));
    w.Rapid(approach);
    w.Rapid(plane({off(finish.x), finish.y}));
    w.Rapid(finish);
    return w.Take();
}

}  // namespace kvmw::calc::turning

namespace cadcam {

mwThreadInsertInPart ThreadInsertInPart(const mwGeoLib& geo) {
    namespace t = kvmw::calc::turning;
    using kvmw::calc::poly::Area;
    using kvmw::calc::poly::P2;
    using kvmw::calc::poly::Polyline;
    if (geo.GetStock2dContainment().IsEmpty()) return {};
    const t::ThreadPasses passes(geo);
    const auto outline = t::PlaneContours(geo.GetStock2dContainment(), t::kContourTolerance);
    const Area part =
        t::Mirrored(t::PlaneArea(geo.GetStock2dContainment(), t::kContourTolerance), t::SideOfCurves(outline));
    // The part beyond the thread's ends that stands proud of its major
    // diameter (a shoulder or collar): the insert may cut the thread and run
    // out through what lies within that diameter, never into this.
    constexpr double kProud = 0.01, kWide = 1e4;
    const double lo = std::min(passes.start, passes.start + passes.dz * passes.length);
    const double hi = std::max(passes.start, passes.start + passes.dz * passes.length);
    const double r0 = passes.into < 0 ? passes.major + kProud : 0.0;
    const double r1 = passes.into < 0 ? kWide : std::max(0.0, passes.major - kProud);
    Area proud;
    for (const auto& [z0, z1] : {std::pair{-kWide, lo}, std::pair{hi, kWide}})
        proud = kvmw::calc::poly::Union(proud, kvmw::calc::poly::Nest({Polyline{{r0, z0}, {r1, z0}, {r1, z1}, {r0, z1}}}));
    proud = kvmw::calc::poly::Intersection(part, proud);
    if (proud.Empty()) return {};
    const Polyline insert = t::InsertOffsets(geo, L"Turning thread");
    Area swept;
    for (double depth : passes.depths) swept = kvmw::calc::poly::Union(swept, t::SweptAlong(insert, passes.Pass(depth)));
    const Area in = kvmw::calc::poly::Intersection(swept, proud);
    // How far beyond each end of the thread the insert reaches into the part.
    double atStart = 0, atEnd = 0;
    const double first = passes.start, last = passes.start + passes.dz * passes.length;
    for (const Polyline& loop : in.Loops())
        for (P2 p : loop) {
            atStart = std::max(atStart, passes.dz * (first - p.y));
            atEnd = std::max(atEnd, passes.dz * (p.y - last));
        }
    constexpr double kDeep = 0.005;
    if (atStart > kDeep)
        return {L"Turning thread: at its start (Z " + t::Place(first) + L" mm) the insert would enter the part "
               L"beyond the thread by " + t::UpToHundredth(atStart) +
               L" mm, as a shoulder without a relief stands there; start the thread at least that much farther from "
               L"it (a negative AxialClearance moves the start on by as much), or give the part a relief", false};
    if (atEnd > kDeep)
        return {L"Turning thread: at its end (Z " + t::Place(last) + L" mm) the insert would enter the part "
               L"beyond the thread by " + t::UpToHundredth(atEnd) +
               L" mm, as a shoulder without a relief stands there; end the thread at least that much short of it (a "
               L"negative Overcut shortens it by as much), or give the part a relief", true};
    return {};
}

}  // namespace cadcam
