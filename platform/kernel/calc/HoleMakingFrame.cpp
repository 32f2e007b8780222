// Calculation method 32 (hole making): the frame shared by its cycles and the
// choice of cycle by main strategy.

#include "calc/HoleMakingFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace kvmw::calc {
namespace holes {
namespace {

constexpr double kAxisTolerance = 1e-6;

void RequireFinite(double v, const char* what) {
    if (!std::isfinite(v)) Refuse(std::string(what) + " is not a finite number");
}

bool Finite(const Point& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

Feed FeedOr(double feed, double fallback, bool rapid, double rapidFeed) {
    if (rapid) return {rapidFeed, true};
    if (feed > 0 && std::isfinite(feed)) return {feed, false};
    return {fallback, false};
}

}  // namespace

std::string NumberText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void Refuse(const std::string& what) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, ("Hole making: " + what).c_str());
}

HoleFrame::HoleFrame(CalcContext& context, const mwHoleMakingSharedParams& shared) {
    const mwGeoLib& geo = context.Geo();
    const mw5axParams& mp = geo.GetMachParam();
    const mwLinkParams& link = mp.GetLinkParams();

    if (!geo.GetToolInfo()) Refuse("there is no tool; set a tool before calculating");
    toolRadius_ = geo.GetToolInfo()->GetDiameter() / 2.0;
    if (!(toolRadius_ > 0) || !std::isfinite(toolRadius_)) Refuse("the tool has no diameter above 0");

    // Hole lines: straight, running down the tool axis (the kernel frame's Z).
    const auto& curves = geo.GetHoleMakingLines().GetCurves();
    for (size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].IsEmpty()) continue;
        HoleLine line{curves[i].GetStartPoint(), curves[i].GetEndPoint(), static_cast<int>(i)};
        if (!Finite(line.start) || !Finite(line.end)) Refuse("hole line " + std::to_string(i + 1) + " is not finite");
        const Point d = line.start - line.end;
        const double length = d.Length();
        if (length < 1e-9) Refuse("hole line " + std::to_string(i + 1) + " has no length");
        if (std::hypot(d.x(), d.y()) > kAxisTolerance * length || d.z() <= 0)
            Refuse("hole line " + std::to_string(i + 1) +
                   " does not run down the tool axis; give the hole lines in the machine coordinate system");
        lines_.push_back(line);
    }
    if (lines_.empty()) Refuse("there are no hole lines");
    LeaveOutBlockedLines(context);

    startEnd_ = shared.GetStartEndPointDistance();
    RequireFinite(startEnd_, "StartEndPointDistance");
    incremental_ = link.GetClearancePlaneIncrementalHeightFlg() ? link.GetClearancePlaneIncrementalHeight() : 0.0;
    RequireFinite(incremental_, "ClearancePlaneIncrementalHeight");
    incremental_ = std::max(0.0, incremental_);

    clearanceAxis_ = link.GetClearanceAxis();
    clearanceHeight_ = link.GetClearancePlaneHeight();
    RequireFinite(clearanceHeight_, "ClearancePlaneHeight");
    if (clearanceAxis_ == 3) {
        planePoint_ = link.GetPlaneCustomDirectionDef().GetBasePoint();
        planeNormal_ = link.GetPlaneCustomDirectionDef().GetDirection();
        if (!Finite(planePoint_) || !Finite(planeNormal_)) Refuse("the inclined clearance plane is not finite");
        if (std::abs(planeNormal_.z()) < 1e-8)
            Refuse("the inclined clearance plane is parallel to the tool axis; tilt it less than 90 degrees");
    } else if (clearanceAxis_ != 2) {
        Refuse("clearance axis " + std::to_string(clearanceAxis_) + " is not available; use 2 (Z) or 3 (inclined)");
    }

    const mwFirstEntry& first = link.GetFirstEntry();
    const mwLastExit& last = link.GetLastExit();
    firstEntry_ = first.GetType();
    lastExit_ = last.GetType();
    if (firstEntry_ != 0 && firstEntry_ != 1 && firstEntry_ != 4)
        Refuse("first entry type " + std::to_string(firstEntry_) + " is not available; use 0, 1 or 4");
    if (lastExit_ != 0 && lastExit_ != 1 && lastExit_ != 5)
        Refuse("last exit type " + std::to_string(lastExit_) + " is not available; use 0, 1 or 5");
    startHome_ = first.GetUseHomePositionFlg();
    endHome_ = last.GetUseHomePositionFlg();
    startFromClearance_ = first.GetStartFromClearanceFlg();
    endAtClearance_ = last.GetEndAtClearanceFlg();
    home_ = link.GetHomePosition();
    if ((startHome_ || endHome_) && !Finite(home_)) Refuse("the home position is not finite");

    const mwInterlinkHandeler& gaps = link.GetGapsAlongCut();
    gap_ = gaps.GetGapSize().GetAbsValue(2 * toolRadius_);
    RequireFinite(gap_, "GapSize");
    smallAction_ = gaps.GetSmallMoveHandling().GetAction();
    largeAction_ = gaps.GetLargeMoveHandling().GetAction();
    incrementalMode_ = link.GetIncrementalClearanceMode();
    RequireFinite(mp.GetCutTolerance(), "CutTolerance");
    cutTolerance_ = std::clamp(mp.GetCutTolerance() > 0 ? mp.GetCutTolerance() : 0.01, 1e-4, 1.0);

    feed_ = mp.GetFeedRate();
    if (!(feed_ > 0) || !std::isfinite(feed_)) Refuse("the feed rate must be above 0");
    rapidFeed_ = mp.GetRapidFeedrate();
    RequireFinite(rapidFeed_, "RapidFeedrate");
    leadInPercent_ = link.GetLeadInDefaultParams().GetFeedRatePercent();
    leadOutPercent_ = link.GetLeadOutDefaultParams().GetFeedRatePercent();

    // The part and fixture the links between holes pass over: the check
    // surfaces and the link's own.
    std::vector<const mwMeshArray*> meshes;
    for (const mwMeshArray* array : {&geo.GetCheckSurfArray1(), &geo.GetCheckSurfArray2(), &geo.GetCheckSurfArray3(),
                                     &geo.GetCheckSurfArray4(), &geo.GetCheckSurfacesForLink2Toolpaths()})
        if (!array->GetMeshes().empty()) meshes.push_back(array);
    if (!meshes.empty()) obstacles_ = std::make_shared<const HeightField>(meshes, toolRadius_);

    const mwHoleMakingFeedsParams& feeds = shared.GetFeedsParams();
    const double plunge = mp.GetPlungeFeedRate() > 0 ? mp.GetPlungeFeedRate() : feed_;
    approach_ = feeds.GetApproachFlg()
                    ? FeedOr(feeds.GetApproachFeedRate(), plunge,
                             feeds.GetApproachMode() == mwHoleMakingFeedsParams::APPROACH_RAPID, rapidFeed_)
                    : FeedOr(plunge, feed_, mp.GetRapidApproachFlg(), rapidFeed_);
    const double up = mp.GetRetractFeedRate() > 0 ? mp.GetRetractFeedRate() : feed_;
    retract_ = feeds.GetRetractFlg()
                   ? FeedOr(feeds.GetRetractFeedRate(), up,
                            feeds.GetRetractMode() == mwHoleMakingFeedsParams::RETRACT_RAPID, rapidFeed_)
                   : FeedOr(up, feed_, mp.GetRapidRetractFlg(), rapidFeed_);
    retractAboveR_ = !feeds.GetRetractFlg();
}

void HoleFrame::LeaveOutBlockedLines(CalcContext& context) {
    const mwGeoLib& geo = context.Geo();
    const auto& ops = geo.GetMachParam().GetCollisionControlOperations();
    struct Check {
        const mwMeshArray* meshes;
        const char* what;
    };
    const Check checks[] = {{&geo.GetCheckSurfArray1(), "the part"}, {&geo.GetCheckSurfArray2(), "a fixture"}};
    for (size_t i = 0; i < std::size(checks) && i < ops.size(); ++i) {
        const mwCollCtrlOpParams& op = ops[i];
        if (!op.GetInUseFlg() || checks[i].meshes->GetMeshes().empty()) continue;
        const double distance = std::isfinite(op.GetCheckSurfDistance1()) ? std::max(0.0, op.GetCheckSurfDistance1()) : 0.0;
        // A hole's own wall or a face level with its top is no collision: the
        // check is as accurate as the operation's tolerance.
        const double tolerance =
            std::isfinite(op.GetCheckSurfTolerance()) ? std::clamp(op.GetCheckSurfTolerance(), 0.01, 0.5) : 0.01;
        const HeightField body({checks[i].meshes}, std::max(0.0, toolRadius_ + distance - tolerance));
        std::erase_if(lines_, [&](const HoleLine& line) {
            const double top = body.TopAt(line.start.x(), line.start.y());
            if (!(top > line.start.z() + tolerance)) return false;
            context.Report().AddCollision(L"Hole making: hole line " + std::to_wstring(line.index + 1) +
                                          L" is left out: the tool meets " +
                                          std::wstring(checks[i].what, checks[i].what + std::strlen(checks[i].what)) +
                                          L" above the hole's top");
            return true;
        });
    }
    if (lines_.empty())
        Refuse("the tool meets the part or a fixture above the top of every hole; pick holes the tool can reach, or "
               "turn the gouge, collision and fixture checks off");
}

Feed HoleFrame::LeadIn() const {
    const double f = feed_ * leadInPercent_ / 100.0;
    return f > 0 && std::isfinite(f) ? Feed{f, false} : Cutting();
}

Feed HoleFrame::LeadOut() const {
    const double f = feed_ * leadOutPercent_ / 100.0;
    return f > 0 && std::isfinite(f) ? Feed{f, false} : Cutting();
}

double HoleFrame::ClearanceAt(double x, double y) const {
    if (clearanceAxis_ != 3) return clearanceHeight_;
    const Point& q = planePoint_;
    const Point& n = planeNormal_;
    return q.z() - (n.x() * (x - q.x()) + n.y() * (y - q.y())) / n.z();
}

double HoleFrame::EntryLevel(const HoleLine& line) const {
    switch (firstEntry_) {
        case 0: return ClearanceAt(line.start.x(), line.start.y());
        case 4: return IncrementalLevel(line);
        default: return RLevel(line);
    }
}

double HoleFrame::ExitLevel(const HoleLine& line) const {
    switch (lastExit_) {
        case 0: return ClearanceAt(line.start.x(), line.start.y());
        case 5: return IncrementalLevel(line);
        default: return RLevel(line);
    }
}

double HoleFrame::ObstacleLevel(const HoleLine& from, const HoleLine& to) const {
    if (!obstacles_ || obstacles_->Empty()) return -std::numeric_limits<double>::infinity();
    const double step = std::max(0.1, toolRadius_ / 2.0);
    return obstacles_->TopAlong(from.start, to.start, step) + std::max(0.0, startEnd_);
}

int HoleFrame::ActionBetween(const HoleLine& from, const HoleLine& to) const {
    const double distance = std::hypot(to.start.x() - from.start.x(), to.start.y() - from.start.y());
    return distance <= gap_ ? smallAction_ : largeAction_;
}

bool HoleFrame::LinkAlongClearancePlane(const HoleLine& from, const HoleLine& to) const {
    if (ActionBetween(from, to) != 2) return false;
    // Along the plane only where it clears what lies between.
    const double low = std::min(ClearanceAt(from.start.x(), from.start.y()), ClearanceAt(to.start.x(), to.start.y()));
    return ObstacleLevel(from, to) <= low;
}

bool HoleFrame::DirectSafetyMovement(const HoleLine& from, const HoleLine& to) const {
    if (incrementalMode_ != 1 || ActionBetween(from, to) != 11) return false;
    // Straight only where the slope clears what lies between.
    return ObstacleLevel(from, to) <= std::min(IncrementalLevel(from), IncrementalLevel(to));
}

double HoleFrame::LinkEndLevel(const HoleLine& from, const HoleLine& to) const {
    return DirectSafetyMovement(from, to) ? IncrementalLevel(to) : LinkLevel(from, to);
}

double HoleFrame::LinkLevel(const HoleLine& from, const HoleLine& to) const {
    if (DirectSafetyMovement(from, to)) return IncrementalLevel(from);
    double level = 0;
    switch (ActionBetween(from, to)) {
        case 2:  // along the clearance plane: its height above the line left
            level = std::max(ClearanceAt(from.start.x(), from.start.y()), RLevel(from));
            break;
        case 11:  // the incremental level of both lines
            level = std::max(IncrementalLevel(from), IncrementalLevel(to));
            break;
        default:  // R of both lines (a line, a smoothed or a rapid move)
            level = std::max(RLevel(from), RLevel(to));
            break;
    }
    return std::max(level, ObstacleLevel(from, to));
}

void HoleFrame::ApproachTo(PathBuilder& b, const HoleLine& line, const Point& target, bool firstVisit,
                           bool alongAxis) const {
    b.NewContour();
    b.NewSection(cadcam::mwTPLinkSection::APPROACH);
    const Point down = alongAxis ? Point(line.start.x(), line.start.y(), target.z()) : target;
    const double x = down.x(), y = down.y();
    const double r = RLevel(line);
    if (firstVisit) {
        double entry = std::max(EntryLevel(line), r);
        if (startFromClearance_) entry = std::max(entry, ClearanceAt(x, y));
        if (startHome_) {
            // From home: up (or across) to the entry level's height first, never down through the part.
            const double across = std::max(home_.z(), entry);
            b.Line(home_, rapidFeed_, true);
            if (across > home_.z()) b.Line(Point(home_.x(), home_.y(), across), rapidFeed_, true);
            b.Line(Point(x, y, across), rapidFeed_, true);
        }
        b.Line(Point(x, y, entry), rapidFeed_, true);
    } else if (!b.HasPoint()) {
        b.Line(Point(x, y, r), rapidFeed_, true);
    } else if (std::abs(b.Current().x() - x) > 1e-9 || std::abs(b.Current().y() - y) > 1e-9) {
        // Above the line at the link level: across to the target's axis there.
        b.Line(Point(x, y, b.Current().z()), rapidFeed_, true);
    }
    if (b.Current().z() > r + 1e-12 && r > down.z()) b.Line(Point(x, y, r), rapidFeed_, true);
    if (b.Current().z() > down.z() + 1e-12) b.Line(down, approach_.value, approach_.rapid);
    if ((b.Current() - target).Length() > 1e-12) b.Line(target, approach_.value, approach_.rapid);
}

void HoleFrame::RetractFrom(PathBuilder& b, const HoleLine& line, bool lastVisit, double linkLevel) const {
    b.NewSection(cadcam::mwTPLinkSection::RETRACT);
    const Point p = b.Current();
    const double r = RLevel(line);
    if (r > p.z()) b.Line(Point(p.x(), p.y(), r), retract_.value, retract_.rapid);
    double level = lastVisit ? ExitLevel(line) : linkLevel;
    if (lastVisit && endAtClearance_) level = std::max(level, ClearanceAt(p.x(), p.y()));
    const Feed up = retractAboveR_ ? retract_ : Rapid();
    if (level > b.Current().z() + 1e-12) b.Line(Point(p.x(), p.y(), level), up.value, up.rapid);
    if (lastVisit && endHome_) {
        const double across = std::max(home_.z(), b.Current().z());
        if (across > b.Current().z()) b.Line(Point(p.x(), p.y(), across), rapidFeed_, true);
        b.Line(Point(home_.x(), home_.y(), across), rapidFeed_, true);
        if (across > home_.z()) b.Line(home_, rapidFeed_, true);
    }
}

void HoleFrame::LinkTo(PathBuilder& b, const HoleLine& from, const HoleLine& to) const {
    b.NewSection(cadcam::mwTPLinkSection::LINK);
    const Point p = b.Current();
    if (LinkAlongClearancePlane(from, to)) {
        // Straight along the (possibly inclined) plane: both ends lie on it.
        const double z = std::max(ClearanceAt(to.start.x(), to.start.y()), RLevel(to));
        b.Line(Point(to.start.x(), to.start.y(), z), rapidFeed_, true);
        return;
    }
    const Point end(to.start.x(), to.start.y(), p.z());
    if (DirectSafetyMovement(from, to)) {
        b.Line(Point(to.start.x(), to.start.y(), LinkEndLevel(from, to)), rapidFeed_, true);
        return;
    }
    const int action = ActionBetween(from, to);
    if (action == 12) {
        // A cubic from the level straight up, across and straight down onto
        // it again: tangent to the way up out of `from` and the way down into
        // `to`, never below the level, cut in chords within the tolerance.
        const double d = std::hypot(end.x() - p.x(), end.y() - p.y());
        const Point lift(0, 0, d / 4.0);
        const Point c1 = p + lift, c2 = end + lift;
        const double bend = (p - c1 * 2.0 + c2).Length() + (c1 - c2 * 2.0 + end).Length();
        const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(6.0 * bend / (8.0 * cutTolerance_)))), 1, 10000);
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1.0 - t;
            const Point q = p * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t);
            b.Line(i == n ? end : q, feed_, false);
        }
        return;
    }
    // A movement (a line) runs at the feed rate, the other links at rapid.
    if (action == 0 || action == 1) b.Line(end, feed_, false);
    else b.Line(end, rapidFeed_, true);
}

}  // namespace holes

namespace {

class HoleMakingCalculator final : public ICalculator {
public:
    int Method() const override { return 32; }
    int Pattern(const mwGeoLib& geo) const override {
        return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetMainStrategy();
    }
    cadcam::mwToolPath Calculate(CalcContext& context) const override {
        const int strategy = Pattern(context.Geo());
        switch (strategy) {
            case 0: return holes::Drilling(context);
            case 1: return holes::Tapping(context);
            case 2: return holes::Reaming(context);
            case 3: return holes::ThreadMilling(context);
            default: ThrowPatternNotAvailable(32, strategy);
        }
    }
};

}  // namespace

void RegisterHoleMakingCalculator(CalcRegistry& registry) {
    registry.Register(std::make_unique<HoleMakingCalculator>());
}

}  // namespace kvmw::calc
