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
    for (const PathMove& move : WalkMoves(path)) {
        if (!move.placed || move.rapid) continue;
        const CheckStage& s = *move.source;
        const int i = move.stage, section = move.section;
        const double feed = move.feed;
        const P3& from = move.start;
        const P3& at = s.point;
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
