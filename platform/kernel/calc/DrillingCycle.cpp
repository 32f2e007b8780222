// The drilling cycle of the hole-making calculation (main strategy 0,
// pattern 2): per hole line, in the lines' order, a working section from R
// down to the hole's depth at the feed, on by the breakthrough at the plunge
// feed and back up to R at the retract feed (or rapid), between the frame's
// approach, links and retract. A dwell is no move: the host's pause stage
// lands at each bottom.

#include <cmath>
#include <string>

#include "calc/HoleMakingFrame.h"

namespace kvmw::calc::holes {
namespace {

std::string Num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

cadcam::mwToolPath Drilling(CalcContext& context) {
    const mwGeoLib& geo = context.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const mwHoleMakingDrillingParams& dp =
        mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetDrillingParams();
    if (dp.GetPattern() != 2) ThrowPatternNotAvailable(32, dp.GetPattern());
    const HoleFrame frame(context, dp);

    double breakthrough = 0;
    if (dp.GetBreakthroughFlg()) {
        breakthrough = dp.GetBreakthroughDistance();
        if (!(breakthrough >= 0) || !std::isfinite(breakthrough))
            Refuse("the breakthrough distance " + Num(breakthrough) + " mm must be 0 or more");
    }
    const bool customDepth = dp.GetUseCustomDepthForLinesFlg();
    if (customDepth && (!(dp.GetDepth() > 0) || !std::isfinite(dp.GetDepth())))
        Refuse("the common depth " + Num(dp.GetDepth()) + " mm must be above 0");
    const Feed feed = frame.Cutting();
    const double plunge = mp.GetPlungeFeedRate() > 0 && std::isfinite(mp.GetPlungeFeedRate()) ? mp.GetPlungeFeedRate()
                                                                                             : feed.value;
    const Feed retract = frame.Retract();

    const auto& lines = frame.Lines();
    PathBuilder b;
    const HoleLine* previous = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const HoleLine& line = lines[i];
        if (i % 64 == 0)
            context.Progress(static_cast<int>(100.0 * i / lines.size()), 1, static_cast<int>(i + 1),
                             static_cast<int>(lines.size()));
        const double depth = customDepth ? dp.GetDepth() : line.Length();
        const Point top(line.start.x(), line.start.y(), frame.RLevel(line));
        const Point bottom(line.start.x(), line.start.y(), line.start.z() - depth);

        if (previous) {
            frame.RetractFrom(b, *previous, false, frame.LinkLevel(*previous, line));
            frame.LinkTo(b, *previous, line);
        }
        frame.ApproachTo(b, line, top, previous == nullptr);
        b.NewSection(-1);
        b.Line(bottom, feed.value, false);
        if (breakthrough > 0) b.Line(Point(bottom.x(), bottom.y(), bottom.z() - breakthrough), plunge, false);
        b.Line(top, retract.value, retract.rapid);
        previous = &line;
    }
    frame.RetractFrom(b, *previous, true, 0.0);
    context.Progress(100, 1, static_cast<int>(lines.size()), static_cast<int>(lines.size()));
    return b.Take();
}

}  // namespace kvmw::calc::holes
