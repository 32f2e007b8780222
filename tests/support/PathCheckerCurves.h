#pragma once
// Rules of the path checker for curve following (stages in the machining
// frame, tool along +Z), judged at the end points of the working moves:
//
//  - "side": seen along the axis, the tip lies one of the pass offsets
//    (offset + k * spacing, k < passes) from the nearest drive curve, on the
//    side asked (left or right of the curve's travel); points beyond an open
//    curve's ends (its run-on) are not judged;
//  - "height": the tip lies at the curve's height raised by l * step
//    (l < layers), or higher only where the tool rests on the part (grown
//    and lowered by the tolerance it would enter the part's allowance);
//  - "low link": outside the working sections and the leads, every move that
//    travels sideways runs at or above the clearance height.
//
// Gouges of part and fixture are CheckPath's rule. The result also names the
// passes and layers the path was seen to cut.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct CheckCurve {
    std::vector<P3> points;
    bool closed = false;
};

struct CurveCheckOptions {
    std::vector<CheckCurve> curves;
    double offset = 0.0;   // of the innermost pass: tool radius plus allowance, 0 on the curve
    double spacing = 0.0;  // between passes
    int passes = 1;
    double depthStep = 0.0;  // between layers
    int layers = 1;
    // true: the tool to the left of the curve's travel; false: to the right; nullopt: not judged.
    std::optional<bool> left;
    // The part the tool may ride on, with the tool and the allowance it keeps.
    const Mesh* part = nullptr;
    ToolShape tool;
    double partAllowance = 0.0;
    double clearanceHeight = 0.0;
    double tolerance = 0.01;
};

struct CurveFault {
    std::string rule;  // "side", "height", "low link"
    int stage = -1;
    P3 position;
    double amount = 0.0;
    std::string Describe() const;
};

struct CurveCheckResult {
    std::vector<CurveFault> faults;
    std::set<int> passes;  // k of the offsets seen
    std::set<int> layers;  // l of the heights seen where the tool was not lifted
    int ridden = 0;        // cut points lifted onto the part
};

// One fault per stage and rule (its worst place).
CurveCheckResult CheckCurvePath(const StageList& path, const CurveCheckOptions& options);
std::string DescribeCurveFaults(const std::vector<CurveFault>& faults);

}  // namespace Kavri::Testing
