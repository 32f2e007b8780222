#pragma once
// What a move sweeps along each column: per part group, the Z intervals that the
// moving tool occupies over the column's centre line at some time of the move.
//
// A vertical tool (axis +Z) on a line or on an arc (helix) about a vertical axis
// is solved per column in closed form: the reach of each piece gives a parameter
// interval, the top of the piece is linear in it, and its underside is the
// minimum of a convex function (at the interval ends for flat pieces, the
// swept-sphere formula for balls, a bracketed root of the derivative otherwise).
// Other moves (tilted or turning axes, profiles that are not convex on slanted
// moves) are sampled as poses at most half a cell apart. Turning tools remove the
// revolved sweep of their insert about the turning axis.

#include <array>
#include <vector>

#include "Grid.h"
#include "ToolShape.h"

namespace kvv {

constexpr int kMaxIv = 8;

// Up to kMaxIv disjoint intervals, ascending; more are joined with their neighbour.
struct IvSet {
    Iv iv[kMaxIv];
    int n = 0;
    void Clear() { n = 0; }
    void Add(double lo, double hi);
};

struct Pose {
    double p[3];
    double q[4];        // w, x, y, z (unit)
    double axis[3];     // the rotated +Z
    double rot[3][3];   // column c is the rotated local axis c
};
Pose MakePose(const float position[3], const float rotation[4]);
// Spherical interpolation of rotations, linear of positions.
Pose Interpolate(const Pose& a, const Pose& b, double t);

struct TurningAxis {
    bool valid = false;
    double point[3] = {0, 0, 0};
    double dir[3] = {0, 0, 1};
};

// A move made ready for the columns.
struct PreparedMove {
    enum Kind { None, VerticalLine, VerticalArc, Sampled, Turning, Chords } kind = None;
    const ToolShape* shape = nullptr;
    std::array<bool, 4> active{};  // groups to evaluate
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // where it can reach
    double cell = 1;

    // VerticalLine: tip p0 + t d, t in [0, 1]; the horizontal length squared and the
    // square of the widest reach.
    double p0[3] = {}, d[3] = {};
    double L2 = 0, invL2 = 0, reach2 = 0, tipLo = 0, tipHi = 0;
    // The move's direction (unit), length and 1 / (1 - uz^2), for swept spheres.
    double u[3] = {}, length = 0, invDen = 0;
    // VerticalArc: tip at angle theta0 + s dtheta about (cx, cy), radius ra, height z0 + s dz.
    double cx = 0, cy = 0, ra = 0, theta0 = 0, dtheta = 0, z0 = 0, dz = 0;
    // Sampled: the poses, and the pieces as frustums (h0, h1, r0, r1) by group.
    std::vector<Pose> poses;
    std::array<std::vector<std::array<double, 4>>, 4> frustums;
    // Turning: the swept region per group in (axial, radius), and the axis.
    std::array<std::vector<Polygon2>, 4> regions;
    TurningAxis axis;
    // Chords: an upright tool on an arc in a tilted or vertical plane, as vertical
    // line moves along chords within a small fraction of a cell of the arc.
    std::vector<PreparedMove> chords;
};

// Prepares a line (arc = false) or an arc move of a tool between two poses.
// `center` and `normal` are used for arcs. `cell` bounds the sampling step.
PreparedMove PrepareMove(const ToolShape& shape, const std::array<bool, 4>& active, const Pose& a, const Pose& b,
                         bool arc, const double center[3], const double normal[3], const TurningAxis& axis,
                         double cell);

// The sweep of each active group along the column through (x, y), for the closed
// forms and turning; pieces that pass wholly above zHi or below zLo (the column's
// material) may be left out. Sampled moves fill a tile's columns at once (SweepTileSampled).
void SweepColumn(const PreparedMove& m, double x, double y, std::array<IvSet, 4>& out, double zLo = -1e300,
                 double zHi = 1e300);

// The sweep of each active group along the vertical line through (x, y), for
// every kind of move (a point between column centres).
void SweepPoint(const PreparedMove& m, double x, double y, std::array<IvSet, 4>& out);

// Sampled moves: the sweep of columns [ca, cb] x [ra, rb], all within one tile,
// into `out` (kTileColumns x 4 sets, by column within the tile); only the sets of
// that range are written.
void SweepTileSampled(const PreparedMove& m, const GridDesc& g, int ca, int cb, int ra, int rb,
                      std::vector<std::array<IvSet, 4>>& out);

}  // namespace kvv
