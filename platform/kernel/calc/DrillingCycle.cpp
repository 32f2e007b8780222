// The axial cycles of the hole-making calculation, pattern 2 each: drilling
// (main strategy 0, straight or in pecks), reaming (main strategy 2, the
// in-out repeated) and tapping (main strategy 1). Per hole line, in the lines'
// order, a working section runs from R down to the hole's depth, on by the
// breakthrough and back up to R, between the frame's approach, links and
// retract. A dwell is no move: the host's pause stage lands at each bottom.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "calc/HoleMakingFrame.h"

namespace kvmw::calc::holes {
namespace {

// What one cycle does inside a hole's working section: from `top` (R above
// the line) down to `depth` below the line's start, then out.
using HoleWork = std::function<void(PathBuilder&, const HoleLine&, const Point& top, double bottomZ)>;

// The depth settings every axial cycle shares, checked.
struct Depths {
    double breakthrough = 0;
    bool custom = false;
    double common = 0;

    explicit Depths(const mwHoleMakingSharedParams& shared) {
        if (shared.GetBreakthroughFlg()) {
            breakthrough = shared.GetBreakthroughDistance();
            if (!(breakthrough >= 0) || !std::isfinite(breakthrough))
                Refuse("the breakthrough distance " + NumberText(breakthrough) + " mm must be 0 or more");
        }
        custom = shared.GetUseCustomDepthForLinesFlg();
        common = shared.GetDepth();
        if (custom && (!(common > 0) || !std::isfinite(common)))
            Refuse("the common depth " + NumberText(common) + " mm must be above 0");
    }
    double Of(const HoleLine& line) const { return custom ? common : line.Length(); }
};

// The holes in order with the frame's links; `work` fills each working section.
cadcam::mwToolPath RunHoles(CalcContext& context, const HoleFrame& frame, const Depths& depths, const HoleWork& work) {
    const auto& lines = frame.Lines();
    PathBuilder b;
    const HoleLine* previous = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const HoleLine& line = lines[i];
        if (i % 64 == 0)
            context.Progress(static_cast<int>(100.0 * i / lines.size()), 1, static_cast<int>(i + 1),
                             static_cast<int>(lines.size()));
        const Point top(line.start.x(), line.start.y(), frame.RLevel(line));
        const double bottomZ = line.start.z() - depths.Of(line);

        if (previous) {
            frame.RetractFrom(b, *previous, false, frame.LinkLevel(*previous, line));
            frame.LinkTo(b, *previous, line);
        }
        frame.ApproachTo(b, line, top, previous == nullptr);
        b.NewSection(-1);
        work(b, line, top, bottomZ);
        previous = &line;
    }
    frame.RetractFrom(b, *previous, true, 0.0);
    context.Progress(100, 1, static_cast<int>(lines.size()), static_cast<int>(lines.size()));
    return b.Take();
}

const mwHoleMakingBasedTpCalcParams& HoleParams(const CalcContext& context) {
    return context.Geo().GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams();
}

// The plunge feed the breakthrough runs at: the machining's plunge feed, else the cutting feed.
double PlungeFeed(const CalcContext& context, const HoleFrame& frame) {
    const double plunge = context.Geo().GetMachParam().GetPlungeFeedRate();
    return plunge > 0 && std::isfinite(plunge) ? plunge : frame.Cutting().value;
}

}  // namespace

cadcam::mwToolPath Drilling(CalcContext& context) {
    const mwHoleMakingDrillingParams& dp = HoleParams(context).GetDrillingParams();
    if (dp.GetPattern() != 2) ThrowPatternNotAvailable(32, dp.GetPattern());
    const HoleFrame frame(context, dp);
    const Depths depths(dp);
    const Feed feed = frame.Cutting();
    const double plunge = PlungeFeed(context, frame);
    const Feed retract = frame.Retract();

    const bool peck = dp.GetPeckDrillFlg();
    const bool full = peck && dp.GetFullRetractFlg();
    const double step = dp.GetPeckDepth();
    const double backOff = dp.GetMinRetractDistance();
    if (peck) {
        // A peck of 0 never reaches the bottom.
        if (!(step > 0) || !std::isfinite(step)) Refuse("the peck depth " + NumberText(step) + " mm must be above 0");
        if (!(backOff >= 0) || !std::isfinite(backOff))
            Refuse("the retract distance between pecks " + NumberText(backOff) + " mm must be 0 or more");
    }
    const Feed approach = frame.Approach();
    const Feed rapid = frame.Rapid();

    return RunHoles(context, frame, depths, [&](PathBuilder& b, const HoleLine& line, const Point& top, double bottomZ) {
        const double x = top.x(), y = top.y();
        if (peck) {
            // Pecks of the peck depth from the hole's top (the last one
            // shorter) down to its bottom, each from the depth reached.
            double reached = std::min(top.z(), line.start.z());
            while (reached > bottomZ + 1e-9) {
                const double next = std::max(bottomZ, reached - step);
                b.Line(Point(x, y, next), feed.value, false);
                reached = next;
                if (reached <= bottomZ + 1e-9) break;
                const double resume = std::min(top.z(), reached + backOff);
                if (full) {
                    // Out to R to clear the chips, back to just above the depth reached.
                    b.Line(top, rapid.value, true);
                    if (resume < top.z() - 1e-12) b.Line(Point(x, y, resume), approach.value, approach.rapid);
                } else if (resume > reached + 1e-12) {
                    b.Line(Point(x, y, resume), rapid.value, true);  // break the chip
                }
            }
        } else {
            b.Line(Point(x, y, bottomZ), feed.value, false);
        }
        if (depths.breakthrough > 0) b.Line(Point(x, y, bottomZ - depths.breakthrough), plunge, false);
        b.Line(top, retract.value, retract.rapid);
    });
}

cadcam::mwToolPath Reaming(CalcContext& context) {
    const mwHoleMakingReamingParams& rp = HoleParams(context).GetReamingParams();
    if (rp.GetPattern() != 2) ThrowPatternNotAvailable(32, rp.GetPattern());
    const HoleFrame frame(context, rp);
    const Depths depths(rp);
    const Feed feed = frame.Cutting();
    const double plunge = PlungeFeed(context, frame);
    const Feed retract = frame.Retract();
    int repeats = 1;
    if (rp.GetRepeatFlg()) {
        repeats = rp.GetRepeatNumber();
        if (repeats < 1 || repeats > 1000) Refuse("the repeat number " + std::to_string(repeats) + " must be 1 to 1000");
    }

    return RunHoles(context, frame, depths, [&](PathBuilder& b, const HoleLine&, const Point& top, double bottomZ) {
        const Point bottom(top.x(), top.y(), bottomZ);
        for (int pass = 0; pass < repeats; ++pass) {
            b.Line(bottom, feed.value, false);
            if (depths.breakthrough > 0) b.Line(Point(top.x(), top.y(), bottomZ - depths.breakthrough), plunge, false);
            b.Line(top, retract.value, retract.rapid);
        }
    });
}

cadcam::mwToolPath Tapping(CalcContext& context) {
    const mwGeoLib& geo = context.Geo();
    const mwHoleMakingThreadTappingParams& tp = HoleParams(context).GetThreadTappingParams();
    if (tp.GetPattern() != 2) ThrowPatternNotAvailable(32, tp.GetPattern());
    const HoleFrame frame(context, tp);
    const Depths depths(tp);

    // The tap advances one pitch per turn: its feed is the pitch times the
    // spindle speed, whatever feed the machining names.
    double pitch = tp.GetPitch();
    if (!(pitch > 0))
        if (const auto* tap = dynamic_cast<const cadcam::mwThreadTapTool*>(geo.GetToolInfo().get())) pitch = tap->GetPitch();
    if (!(pitch > 0) || !std::isfinite(pitch))
        Refuse("the tap has no thread pitch above 0; use a tap with its pitch set");
    const double speed = geo.GetMachParam().GetSpindleSpeed();
    if (!(speed > 0) || !std::isfinite(speed)) Refuse("the spindle speed must be above 0 to feed a tap");
    const double tapFeed = pitch * speed;

    return RunHoles(context, frame, depths, [&](PathBuilder& b, const HoleLine&, const Point& top, double bottomZ) {
        // One descent per section: the spindle turns back at its bottom.
        b.Line(Point(top.x(), top.y(), bottomZ - depths.breakthrough), tapFeed, false);
        b.Line(top, tapFeed, false);
    });
}

}  // namespace kvmw::calc::holes
