#pragma once
// Rules of the path checker for plunge paths (stages in the machining frame,
// tool along +Z).
//
// Every cut of a working section is a plunge straight down the tool axis; its
// bottom lies on one of the layer levels and its top at most one depth step
// above it. Consecutive plunges of one layer lie at most the step along the
// trajectory apart, unless the tool crosses to another pass at the clearance
// height. Layers come from the top down; the move from one layer to the next
// (the tie) stays at or above the link height. Gouges, rapids and the region
// are CheckPath's rules.

#include "PathChecker.h"

#include <optional>
#include <string>
#include <vector>

namespace Kavri::Testing {

struct PlungeCheckOptions {
    std::vector<double> levels;  // the plunges' bottoms, any order
    double depthStep = 0.0;      // a plunge starts at most this far above its bottom
    double spacing = 0.0;        // step along the trajectory
    double clearanceHeight = 0.0;
    std::optional<double> linkHeight;  // ties between layers stay at or above it
    double tolerance = 1e-3;
};

struct PlungeFault {
    std::string rule;  // "axis", "bottom", "top", "spacing", "order", "tie"
    int stage = -1;
    P3 position;
    double amount = 0.0;
    std::string Describe() const;
};

struct PlungeCheckResult {
    std::vector<PlungeFault> faults;
    int plunges = 0;
    std::vector<double> layers;  // the levels in the order the path visits them
};

PlungeCheckResult CheckPlungePath(const StageList& path, const PlungeCheckOptions& options);
std::string DescribePlungeFaults(const std::vector<PlungeFault>& faults);

}  // namespace Kavri::Testing
