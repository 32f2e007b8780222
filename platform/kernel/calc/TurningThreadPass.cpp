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

#include <algorithm>
#include <cmath>

#include "calc/TurningPasses.h"

namespace kvmw::calc::turning {

using poly::P2;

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

cadcam::mwToolPath Thread(const mwGeoLib& geo) {
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const mwThreadingPatternTurningParams& p = t.GetThreadingPatternParams();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const Feeds feeds = FeedsOf(mp);

    const auto lines = PlaneContours(geo.GetDriveCurves(), kContourTolerance);
    if (lines.empty() || lines.front().points.size() < 2)
        Refuse(L"Turning thread: there is no thread line (drive curve); give the thread's diameter, start and length");
    const P2 a = lines.front().points.front(), b = lines.front().points.back();
    const double side = SideOf(a.x);
    const double major = std::abs(a.x);
    const double length = std::abs(b.y - a.y);
    RequirePositive(length, L"the thread length");
    const double dz = b.y > a.y ? 1.0 : -1.0;
    const double pitch = p.GetPitch();
    RequirePositive(pitch, L"Pitch");
    const double rpm = mp.GetSpindleSpeed();
    RequirePositive(rpm, L"SpindleSpeed");
    const double threadFeed = pitch * rpm;
    const std::vector<double> depths = ThreadDepthsOf(p);

    // Into the material: towards the axis outside, away from it inside.
    const double into = p.GetThreadOrientation() == 1 ? -1.0 : 1.0;
    const double radial = std::max(0.0, p.GetRadialClearance());
    const double axial = std::max(0.0, p.GetAxialClearance());
    const double overcut = std::max(0.0, p.GetOvercut());
    const double end = length + overcut;
    const double chamfer = std::clamp(p.GetChamferingAmount(), 0.0, end);
    const double clear = major - into * radial;
    const double zStart = a.y - dz * axial;
    auto plane = [side](double r, double z) { return P2{side * r, z}; };
    // A radius off the thread: the clearance radius, or farther from the material.
    auto off = [&](double x) { return into < 0 ? std::max(std::abs(x), clear) : std::min(std::abs(x), clear); };

    // The infeed feeds only the last of the clearance and the pass depth.
    const double entry = major - into * std::min(radial, kClearance);
    for (std::size_t k = 0; k < depths.size(); ++k)
        if (into < 0 && depths[k] > major + kEps)
            Refuse(L"Turning thread: pass {0} is {1} mm deep, below the thread's radius {2} mm: it would cut across the "
                   L"spindle axis; give a thread depth below the radius (a smaller pitch or depth)",
                   {static_cast<int>(k + 1), depths[k], major});

    const P2 home{links.GetHomePosition().x(), links.GetHomePosition().z()};
    const P2 approach = plane(clear, zStart);
    const P2 start = links.GetFirstEntry() == 0 ? home : approach;
    const P2 finish = links.GetLastExit() == 1
                          ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                          : approach;

    TurningWriter w(feeds);
    w.KeepSide(side);
    w.Section(kRapidLinkSection);
    w.Rapid(start);
    // Home and the parking points lie off the thread radially first.
    w.Rapid(plane(off(start.x), start.y));
    w.Rapid(approach);
    for (std::size_t k = 0; k < depths.size(); ++k) {
        if (k > 0) {
            w.Section(kRapidLinkSection);
            w.Rapid(plane(clear, w.Current().y));
            w.Rapid(approach);
        }
        const double r = major + into * depths[k];
        w.Rapid(plane(entry, zStart));
        w.Section(kWorkingSection);
        w.Feed(plane(r, zStart), feeds.plunge);
        w.Feed(plane(r, a.y + dz * (end - chamfer)), threadFeed);
        w.Feed(plane(major, a.y + dz * end), threadFeed);
    }
    w.Section(kRapidLinkSection);
    w.Rapid(plane(clear, w.Current().y));
    w.Rapid(approach);
    w.Rapid(plane(off(finish.x), finish.y));
    w.Rapid(finish);
    return w.Take();
}

}  // namespace kvmw::calc::turning
