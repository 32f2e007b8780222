#pragma once
// The stock a plunge calculation works into, as it is at each moment: the
// stock meshes less the columns that plunges have cleared (a flat tool that
// came down from above to a point leaves nothing above that point's level
// over the disc of its radius).
//
// Kept as the material's top at the centres of the cells of a grid (a cell
// starts at the highest stock point over it), lowered by each plunge whose
// disc holds the centre; the material under the tool is the highest of the
// centres within its radius and half a cell's diagonal, so that every point
// under the tool has a sample next to it. A plunge made exactly where an
// earlier one was (the layers of a plunge task repeat their positions where
// the walls are upright) is known exactly: nothing is left above the earlier
// bottom there.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "calc/Geom.h"
#include "kavri/kernel/mwMesh.h"

namespace kvmw::calc {

class StockLeft {
public:
    // Without meshes nothing is known of the stock: Empty().
    StockLeft(const mwMeshArray& stock, double toolRadius);
    bool Empty() const { return top_.empty(); }

    // The tool came down from above to `bottom`.
    void Plunged(const Point& bottom);
    // The highest material under the tool standing at (x, y); minus infinity
    // where there is none.
    double TopUnder(double x, double y) const;

private:
    static std::uint64_t Key(double x, double y);

    double radius_ = 0.0;
    double cell_ = 1.0, x0_ = 0.0, y0_ = 0.0;
    int nx_ = 0, ny_ = 0;
    std::vector<double> top_;  // per cell, row by row along x; -inf: no material
    std::unordered_map<std::uint64_t, double> bottoms_;  // the lowest plunge at a position
};

}  // namespace kvmw::calc
