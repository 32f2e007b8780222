#pragma once
// A quick, one-sided answer to whether a plunge layer's section can leave the
// tool room, asked before the kernel's fill calculation, which sections the
// part anew at every height. Where the part and the stock are bounded by flat
// faces alone (a mesh, a box: their facets are the bodies themselves) and
// their facets close, both are prepared once; at a height the stock less the
// part is sampled on a grid, and where no disc of the tool's reach (its
// radius and the allowance, less the grid's and the tolerances' share) lies
// in it anywhere, no fill pass can. Only "no room" is answered: where a disc
// may fit, the fill calculation decides.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class mwGeoLib;

namespace Kavri::Cam::MW::Plunge {

struct PlungeLayerFillerContext;

class PlungeRoomSieve {
public:
    // The bodies of the layers' input faceted and indexed once; empty where
    // the sieve cannot judge the fill (profile passes, a cutting side inside
    // the contours, picked contours, a stock that may be left, no stock, a
    // face that is not flat, facets that do not close).
    static std::optional<PlungeRoomSieve> Prepare(const PlungeLayerFillerContext& layers, const mwGeoLib& prototype);

    // True where no fill pass can lie in the section at the height (metres,
    // machining frame), the stock taken below `stockCutAt` (layer by layer,
    // what the layer above leaves).
    bool NoRoomAt(double z, double stockCutAt = std::numeric_limits<double>::infinity()) const;

    // Closed triangles in millimetres, binned by their plan for rays up the Z axis.
    struct Solid {
        struct Triangle {
            double ax, ay, az, bx, by, bz, cx, cy, cz;
        };
        std::vector<Triangle> triangles;
        double x0 = 0, y0 = 0, cell = 1;
        int nx = 0, ny = 0;
        std::vector<std::uint32_t> start, members;  // the triangles of each bin
        double zMin = 0, zMax = 0;
        // How many of the facets standing above (x, y, z) the ray up from it crosses.
        int Crossings(double x, double y, double z) const;
    };

private:
    std::vector<Solid> part_, stock_;
    double reach_ = 0;           // mm: the tool's radius and the allowance
    double margin_ = 0;          // mm: what the tolerances may move the section by
    double x0_ = 0, y0_ = 0, step_ = 1;  // the grid over the stock's plan
    int nx_ = 0, ny_ = 0;
};

}  // namespace Kavri::Cam::MW::Plunge
