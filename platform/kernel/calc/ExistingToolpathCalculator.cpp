// Calculation method 4 (existing-tool-path based).
//
// Pattern 4, link two tool paths: from the end of the first path
// (FirstToolpathEndPosition) to the start of the second (SecondToolpathStartPosition).
// With link type 3 the link is one straight feed move when nothing is in the way
// (the check surfaces for linking stay at least ClearanceDistance below the tool
// along the move). Otherwise the tool goes up to the link height (Height, raised to
// the higher end point and, where needed, to ClearanceDistance above the check
// surfaces under the horizontal move), across at that height and down: a retract
// section, a rapid link section and an approach section. The tool is taken as a
// flat-bottomed cylinder of the tool's diameter, which is on the safe side for
// rounded tips. Link mode, link dimensions and the smooth arc radius are kept but
// do not change the moves.
//
// Pattern 0, follow drive curves: each drive curve (lines and arcs; other curve
// pieces become lines within ArcTolerance) is followed moved down by CurveDepth.
// The tool comes down from the safe height to ApproachFeedPlaneIncremental above
// the curve's start in rapid, feeds down at the plunge feed (approach section),
// follows the curve at the feed rate with lines and arcs (working section), feeds
// up by RetractFeedPlaneIncremental at the retract feed (rapid when the rapid
// retract flag is set) and rapids up to the safe height (retract section). The
// safe height is the clearance plane height (mwLinkParams::ClearancePlaneHeight),
// raised where needed to the highest curve point plus the larger feed distance.
// Between curves the tool moves across at the safe height (rapid link section);
// a curve that starts where the previous one ended is followed without leaving
// the material.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/CalcRegistry.h"
#include "calc/Geom.h"

namespace kvmw::calc {
namespace {

constexpr int kExistingToolpathMethod = 4;

// Samples of a straight link's collision check between two stop queries, and
// the most a check takes (a count that a double still counts exactly).
constexpr std::int64_t kSamplesBetweenStopChecks = 1024;
constexpr double kMaxLinkSamples = 9.0e15;

void RequireFiniteInput(const Point& p, const char* what) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                (std::string("Link two tool paths: ") + what + " is not a finite point").c_str());
}

void RequireFiniteInput(double v, const char* what) {
    if (!std::isfinite(v))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                (std::string("Calculation input ") + what + " is not a finite number").c_str());
}

// A feed of zero or less means the move runs at rapid.
struct Feed {
    double value;
    bool rapid;
};

Feed FeedOrRapid(double feed, double rapidFeed) {
    if (feed > 0 && std::isfinite(feed)) return {feed, false};
    return {rapidFeed, true};
}

cadcam::mwToolPath LinkTwoPaths(CalcContext& ctx) {
    const mwGeoLib& geo = ctx.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const mwLink2ToolpathsParams& lp =
        mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
    Point p1 = lp.GetFirstToolpathEndPosition();
    Point p2 = lp.GetSecondToolpathStartPosition();
    RequireFiniteInput(p1, "the first path's end position");
    RequireFiniteInput(p2, "the second path's start position");
    RequireFiniteInput(lp.GetHeight(), "Height");
    double clearance = std::max(0.0, lp.GetClearanceDistance());
    RequireFiniteInput(clearance, "ClearanceDistance");

    double radius = 0.0;
    if (geo.GetToolInfo()) radius = std::max(0.0, geo.GetToolInfo()->GetDiameter() / 2.0);
    // The tool touching a wall at its cut position is not "in the way".
    double testRadius = std::max(0.0, radius - 1e-3);
    HeightField field({&geo.GetCheckSurfacesForLink2Toolpaths()}, testRadius);
    double step = std::max(0.25, testRadius / 2.0);

    double rapidFeed = mp.GetRapidFeedrate();
    Feed cut = FeedOrRapid(mp.GetLinkFeedRate() > 0 ? mp.GetLinkFeedRate() : mp.GetFeedRate(), rapidFeed);
    Feed up = mp.GetRapidRetractFlg() ? Feed{rapidFeed, true} : FeedOrRapid(mp.GetRetractFeedRate(), rapidFeed);
    Feed down = FeedOrRapid(mp.GetPlungeFeedRate() > 0 ? mp.GetPlungeFeedRate() : mp.GetFeedRate(), rapidFeed);

    PathBuilder b;
    b.NewContour();
    ctx.Progress(10, 1);

    bool direct = false;
    if (lp.GetLinkTypes() == 3) {
        direct = true;
        if (!field.Empty()) {
            // One sample every step along the move; a long move takes a while,
            // so the loop asks now and then whether to stop.
            const double samples = std::max(1.0, std::ceil((p2 - p1).Length() / step));
            if (!(samples <= kMaxLinkSamples))
                throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                        L"Link two tool paths: the move of {0} mm is too long to check against the "
                                        L"check surfaces",
                                        {(p2 - p1).Length()});
            const auto n = static_cast<std::int64_t>(samples);
            for (std::int64_t i = 0; i <= n && direct; ++i) {
                if (i % kSamplesBetweenStopChecks == 0) ctx.CheckAbort();
                Point q = p1 + (p2 - p1) * (static_cast<double>(i) / static_cast<double>(n));
                if (field.TopAt(q.x(), q.y()) + clearance > q.z() + 1e-6) direct = false;
            }
        }
    }
    ctx.Progress(50, 1);

    if (direct) {
        b.NewSection(cadcam::mwTPLinkSection::LINK);
        b.Line(p1, cut.value, cut.rapid);
        if ((p2 - p1).Length() > 1e-12) b.Line(p2, cut.value, cut.rapid);
        return b.Take();
    }

    double h = std::max({lp.GetHeight(), p1.z(), p2.z()});
    if (!field.Empty()) {
        double top = field.TopAlong(p1, p2, step);
        if (std::isfinite(top)) h = std::max(h, top + clearance);
    }
    Point a(p1.x(), p1.y(), h), c(p2.x(), p2.y(), h);
    b.NewSection(cadcam::mwTPLinkSection::RETRACT);
    b.Line(p1, up.value, up.rapid);
    if (h > p1.z()) b.Line(a, up.value, up.rapid);
    b.NewSection(cadcam::mwTPLinkSection::RAPID_LINK);
    b.Line(c, rapidFeed, true);
    b.NewSection(cadcam::mwTPLinkSection::APPROACH);
    if (h > p2.z()) b.Line(p2, down.value, down.rapid);
    return b.Take();
}

cadcam::mwToolPath FollowDriveCurves(CalcContext& ctx) {
    const mwGeoLib& geo = ctx.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const mwLinkParams& link = mp.GetLinkParams();
    const mwFollowCurvesParams& fp =
        mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetFollowCurvesParams();
    double depth = fp.GetCurveDepth();
    RequireFiniteInput(depth, "CurveDepth");
    double tol = fp.GetArcTolerance();
    if (!(tol > 0) || !std::isfinite(tol)) tol = 0.001;
    double feed = mp.GetFeedRate();
    if (!(feed > 0) || !std::isfinite(feed))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"Follow drive curves: the feed rate must be positive (it is {0})", {feed});
    double rapidFeed = mp.GetRapidFeedrate();
    Feed plunge = FeedOrRapid(mp.GetPlungeFeedRate(), 0);
    if (plunge.rapid) plunge = {feed, false};
    Feed retract = mp.GetRapidRetractFlg() ? Feed{rapidFeed, true} : FeedOrRapid(mp.GetRetractFeedRate(), 0);
    if (retract.rapid && !mp.GetRapidRetractFlg()) retract = {feed, false};
    double approachDist = std::max(0.0, link.GetApproachFeedPlaneIncremental());
    double retractDist = std::max(0.0, link.GetRetractFeedPlaneIncremental());
    RequireFiniteInput(approachDist, "ApproachFeedPlaneIncremental");
    RequireFiniteInput(retractDist, "RetractFeedPlaneIncremental");
    RequireFiniteInput(link.GetClearancePlaneHeight(), "ClearancePlaneHeight");

    // The curves, moved down by the depth.
    std::vector<std::vector<Element>> curves;
    const Point down(0, 0, -depth);
    double top = -std::numeric_limits<double>::infinity();
    for (const auto& c : geo.GetDriveCurves().GetCurves()) {
        auto elements = AnalyzeCurve(c, tol);
        if (elements.empty()) continue;
        for (auto& e : elements) {
            e.start += down;
            e.end += down;
            e.center += down;
            top = std::max({top, e.start.z(), e.end.z()});
            if (e.arc) {
                // The highest point of a tilted arc.
                for (int k = 1; k < 16; ++k) top = std::max(top, e.At(k / 16.0).z());
            }
        }
        curves.push_back(std::move(elements));
    }
    if (curves.empty())
        throw misc::mwException(misc::mwErrorCodes::InvalidInput, "Follow drive curves: there are no drive curves");
    double safe = std::max(link.GetClearancePlaneHeight(), top + std::max(approachDist, retractDist));

    PathBuilder b;
    for (size_t i = 0; i < curves.size(); ++i) {
        ctx.Progress(static_cast<int>(100.0 * i / curves.size()), 2, static_cast<int>(i + 1),
                     static_cast<int>(curves.size()));
        const auto& elems = curves[i];
        Point s = elems.front().start;
        bool joined = i > 0 && b.HasPoint() && (b.Current() - s).Length() <= 1e-6;
        if (!joined) {
            if (i == 0) {
                b.NewContour();
                b.NewSection(cadcam::mwTPLinkSection::APPROACH);
                b.Line(Point(s.x(), s.y(), safe), rapidFeed, true);
            } else {
                b.NewSection(cadcam::mwTPLinkSection::RAPID_LINK);
                b.Line(Point(s.x(), s.y(), safe), rapidFeed, true);
                b.NewContour();
                b.NewSection(cadcam::mwTPLinkSection::APPROACH);
            }
            Point feedStart = s + Point(0, 0, approachDist);
            if (approachDist > 0 && feedStart.z() < safe - 1e-12) b.Line(feedStart, rapidFeed, true);
            b.Line(s, plunge.value, plunge.rapid);
            b.NewSection(-1);
        }
        for (const auto& e : elems) b.Follow(e, feed);
        bool nextJoins = i + 1 < curves.size() && (curves[i + 1].front().start - elems.back().end).Length() <= 1e-6;
        if (!nextJoins) {
            Point e = elems.back().end;
            b.NewSection(cadcam::mwTPLinkSection::RETRACT);
            if (retractDist > 0) b.Line(e + Point(0, 0, retractDist), retract.value, retract.rapid);
            b.Line(Point(e.x(), e.y(), safe), rapidFeed, true);
        }
    }
    return b.Take();
}

class ExistingToolpathCalculator final : public ICalculator {
public:
    int Method() const override { return kExistingToolpathMethod; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetPattern();
    }
    cadcam::mwToolPath Calculate(CalcContext& ctx) const override {
        int pattern = Pattern(ctx.Geo());
        switch (pattern) {
            case mwExistingToolpathBasedTpCalcParams::LINK_2_TOOLPATHS: return LinkTwoPaths(ctx);
            case mwExistingToolpathBasedTpCalcParams::FOLLOW_DRIVE_CURVES: return FollowDriveCurves(ctx);
            default: ThrowPatternNotAvailable(kExistingToolpathMethod, pattern);
        }
    }
};

}  // namespace

void RegisterExistingToolpathCalculator(CalcRegistry& registry) {
    registry.Register(std::make_unique<ExistingToolpathCalculator>());
}

}  // namespace kvmw::calc
