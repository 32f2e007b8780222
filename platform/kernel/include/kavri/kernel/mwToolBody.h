#pragma once
// The parts of a revolved milling tool that do not cut (shank or neck, arbor,
// holder) as bands of height above its tip, each with the largest radius the
// tool reaches within it: what a calculation keeps off the part above the
// flutes, and how far the tool reaches down before something wider than its
// flutes comes.

#include <vector>

#include "kavri/kernel/mwTool.h"

namespace kvmw {

struct ToolBodyBand {
    double bottom = 0, top = 0;  // heights above the tip
    double radius = 0;
};

// The bands from the flutes' top up, lowest first, each no lower than the one
// before; a band that is no wider than one below it is left out (keeping that
// one off keeps it off too). Empty for a tool that is not revolved, or whose
// flutes run its whole length and that has no arbor or holder. Sloped and
// rounded sections are split so that a band's radius stands at most
// `radiusStep` above the tool's own there.
std::vector<ToolBodyBand> NonCuttingBands(const cadcam::mwTool& tool, double radiusStep = 0.5);

// The height above the tip where the tool first grows wider than its flutes
// (its shank, arbor or holder), or its top when nothing is: how deep beside a
// wall it can go. 0 for a tool that is not revolved.
double ReachBelowWiderParts(const cadcam::mwTool& tool);

}  // namespace kvmw
