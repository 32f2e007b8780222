#include "PathCheckerFeeds.h"

#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

namespace Kavri::Testing {
namespace {

// Host section types in the stages.
constexpr int kApproach = 1, kWorking = 4, kRetract = 6;

}  // namespace

std::string FeedFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << ": " << feed << " mm/min, expected " << expected;
    return text.str();
}

std::string DescribeFeedFaults(const std::vector<FeedFault>& faults) {
    std::string text;
    for (const FeedFault& f : faults) text += f.Describe() + "\n";
    return text;
}

FeedCheckResult CheckFeeds(const StageList& path, const FeedRules& rules) {
    FeedCheckResult result;
    std::set<std::tuple<std::string, double>> reported;
    const auto judge = [&](const char* rule, int stage, double feed, double expected) {
        if (std::abs(feed - expected) <= rules.tolerance) return;
        if (reported.emplace(rule, feed).second) result.faults.push_back({rule, stage, feed, expected});
    };
    int section = -1;
    bool rapid = false, placed = false;
    double feed = 0.0;
    P3 at;
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        if (s.kind == "SectionBegin") section = s.section;
        if (s.kind == "SectionEnd") section = -1;
        if (s.kind == "Rapid") rapid = true;
        if (s.kind == "Feedrate") rapid = false, feed = s.feed;
        if (s.kind == "MoveFrom3D") at = s.point, placed = true;
        if (s.kind != "Line3D" && s.kind != "Arc3D" && s.kind != "Helix" && s.kind != "PositioningLine3D") continue;
        const P3 from = at;
        at = s.point;
        if (!placed || rapid || s.kind == "PositioningLine3D") {
            placed = true;
            continue;
        }
        const bool vertical = s.kind == "Line3D" && std::hypot(at.x - from.x, at.y - from.y) <= 1e-6;
        if ((vertical && at.z < from.z - 1e-6 && (section == kWorking || section == kApproach)) || section == kApproach) {
            ++result.plunges;
            judge("plunge", i, feed, rules.plunge);
        } else if (section == kWorking) {
            ++result.working;
            judge("working", i, feed, rules.working);
        } else if (section == kRetract && rules.retract) {
            judge("retract", i, feed, *rules.retract);
        }
    }
    return result;
}

}  // namespace Kavri::Testing
