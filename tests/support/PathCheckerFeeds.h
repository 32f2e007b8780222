#pragma once
// Rules of the path checker for feeds (stages in the machining frame, tool
// along +Z): each move runs at the feed its regime sends. Rapid moves (after
// a Rapid stage, and positioning lines) are not judged.
//
//  - "plunge": a feed move straight down the tool axis (a plunge, the
//    vertical entry before a helix or a cut), and any feed move of an
//    approach section (a ramp or a helix down), runs at the plunge feed;
//  - "working": the other feed moves of a working section run at the
//    working feed;
//  - "retract": a feed move of a retract section runs at the retract feed,
//    when one is given.
//
// Lead-ins, lead-outs and links are not judged.

#include "PathChecker.h"

#include <optional>
#include <string>
#include <vector>

namespace Kavri::Testing {

struct FeedRules {
    FeedRules(double workingFeed, double plungeFeed) : working(workingFeed), plunge(plungeFeed) {}
    double working = 0.0;  // mm/min
    double plunge = 0.0;
    std::optional<double> retract;
    double tolerance = 1e-6;
};

struct FeedFault {
    std::string rule;  // "plunge", "working", "retract"
    int stage = -1;
    double feed = 0.0;      // what the move runs at
    double expected = 0.0;  // what its regime sends
    std::string Describe() const;
};

struct FeedCheckResult {
    std::vector<FeedFault> faults;  // one per rule and feed found
    int plunges = 0;                // moves judged by the plunge rule
    int working = 0;                // moves judged by the working rule
};

FeedCheckResult CheckFeeds(const StageList& path, const FeedRules& rules);
std::string DescribeFeedFaults(const std::vector<FeedFault>& faults);

}  // namespace Kavri::Testing
