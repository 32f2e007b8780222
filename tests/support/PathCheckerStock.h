#pragma once
// Rules of the path checker against the stock a path leaves: the kernel's
// material-removal verifier keeps the stock while the path's moves are walked
// in order (stages in the machining frame, tool along +Z), so each move is
// judged against the material that is there at that moment.
//
//  - "rapid": a rapid move whose tool, narrowed by the tolerance all round,
//    meets the stock left so far deeper than the tolerance;
//  - "air" (on request): a plunge (a feed straight down the tool axis in a
//    working section; the approach to a cut is not judged) that
//    starts more than the gap above the material under the tool (widened by
//    a cell of the grid and the tolerance), or above its own bottom where
//    nothing is left;
//  - "air link" (on request, where the machining asks for rapid links): a
//    feed move outside the working, approach, lead and retract sections (a
//    link), longer than the tool's diameter (shorter ones set the tool over
//    its next entry), along which the tool stays more than the gap above the material
//    left under it (the same widened tool): it feeds through the air, whatever
//    level it runs at.
//
// At the end the stock left can be asked: its top at a point, and the worst
// place of an area where material stands above a height.

#include "PathChecker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class mwMachSimVerifier;

namespace Kavri::Testing {

struct StockBox {
    P3 min, max;
};

struct StockWalkOptions {
    ToolShape tool;  // flat, ball or bull-nose
    std::vector<StockBox> stock;
    double cell = 0.25;       // the verifier's grid
    double tolerance = 0.05;  // millimetres, across and along the tool axis
    std::optional<double> plungeGap;
    std::optional<double> linkGap;
};

struct StockFault {
    std::string rule;  // "rapid", "air", "air link", "left"
    int stage = -1;    // -1 for a point of an area
    P3 position;
    double amount = 0.0;
    std::string Describe() const;
};

std::string DescribeStockFaults(const std::vector<StockFault>& faults);

class StockWalk {
public:
    explicit StockWalk(const StockWalkOptions& options);
    ~StockWalk();
    StockWalk(const StockWalk&) = delete;
    StockWalk& operator=(const StockWalk&) = delete;

    // The tool of the walks that follow (a tool change between machinings)
    // and the gap of their links' "air link" rule (none: not judged); the
    // stock stays as the walks before left it.
    void UseTool(const ToolShape& tool, std::optional<double> linkGap);
    // Walks the path's moves from where the stock stands now; every fault,
    // one per stage and rule. Throws std::invalid_argument for a drill.
    std::vector<StockFault> Walk(const StageList& path);
    // The highest material of the column through (x, y); minus infinity where
    // there is none.
    double TopAt(double x, double y) const;
    // The worst point of the area, sampled `step` apart, where material stands
    // more than the tolerance above z ("left", amount: how far above).
    std::optional<StockFault> HighestAbove(const Region& area, double z, double step) const;

private:
    double TopUnderTool(double x, double y) const;

    StockWalkOptions options_;
    std::unique_ptr<mwMachSimVerifier> verifier_;
    int cutter_ = 0, narrow_ = 0;  // the verifier's numbers of the current tool, whole and narrowed
};

}  // namespace Kavri::Testing
