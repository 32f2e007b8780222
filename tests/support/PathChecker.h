#pragma once
// The path checker of the strategy tests: it reads a tool path's stages (a
// host tool path, or the JSON that `kavricam generate` writes) and reports
// each fault it finds, with the stage, the position and the amount:
//
//  - gouges: the tool, a solid of revolution (flat, ball, bull-nose or drill),
//    swept along the cutting moves, enters the part or a fixture deeper than
//    its allowance minus the tolerance; a tool buried in material counts;
//  - low rapids: a rapid move that is neither above the clearance height nor
//    clear of stock, part and fixtures;
//  - cuts outside the machining's region;
//  - a step-down or a stepover over its limit;
//  - on request, points of the region farther than a radius from any cut;
//  - on request, for a ball: scallops higher than a limit at given points of
//    the part's surface, and cuts where the part's slope under the ball lies
//    outside (or inside) a band of slope angles.
//
// Lengths are millimetres, the tool axis is +Z, and the amount of a fault is
// how far the limit is exceeded (for a gouge: how far the tool has to rise
// along its axis to leave the allowance).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SelScnObj;

namespace Kavri::Cam {
class ToolPath;
}  // namespace Kavri::Cam

namespace Kavri::Testing {

struct P3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct P2 {
    double x = 0.0, y = 0.0;
};

// One stage, as docs/stages-format.md names it.
struct CheckStage {
    std::string kind;        // "Line3D", "Arc3D", "Rapid", "SectionBegin", ...
    P3 point;                // Line3D, PositioningLine3D, MoveFrom3D; the end of Arc3D and Helix
    P3 center;               // Arc3D, Helix
    P3 normal{0, 0, 1};      // Arc3D, Helix; ToolAxis: the direction
    double radius = 0.0;     // Arc3D, Helix
    int turns = 0;           // Helix: full turns on the way
    int section = 0;         // SectionBegin
    double feed = 0.0;       // Feedrate, in its unit
    int mode = 0;            // Feedrate: 0 per minute, 1 per spindle turn (a tap's)
    std::string unit;        // Feedrate: "mm/min" with mode 0, "mm/rev" with mode 1
    double speed = 0.0;      // SpindleSpeed, rpm
    int direction = 0;       // SpindleSpeed: 0 clockwise, 1 counter-clockwise
};

struct StageList {
    std::vector<CheckStage> stages;
};

// One move of a path ("Line3D", "PositioningLine3D", "Arc3D", "Helix") with
// the state the stages before it set.
struct PathMove {
    int stage;       // its index in the list
    bool rapid;      // after "Rapid" until "Feedrate", or a positioning line
    int section;     // the section it lies in; -1 outside any
    int run;         // section begins and ends before it
    double feed;     // the last "Feedrate"'s feed; 0 before any
    bool placed;     // a position came before it; else it starts at its end
    P3 start;        // where it starts
    const CheckStage* source;  // the stage itself
    bool Circular() const { return source->kind == "Arc3D" || source->kind == "Helix"; }
};

// The moves of a path in order; "MoveFrom3D" places the tool without a move.
std::vector<PathMove> WalkMoves(const StageList& path);
// The moves point into the path: a path that ends with the call would leave them pointing at nothing.
std::vector<PathMove> WalkMoves(StageList&& path) = delete;

// Reads the stages of a `generate` JSON file; std::runtime_error says what is
// wrong and where (a feed whose unit does not match its mode among it: a
// feed per turn in per-minute mode).
StageList ReadStagesJson(const std::filesystem::path& file);
StageList ParseStagesJson(std::string_view text);
// The stages of a host tool path, in millimetres.
StageList StagesOf(const Kavri::Cam::ToolPath& path);

struct ToolShape {
    enum class Kind { Flat, Ball, BullNose, Drill };
    Kind kind = Kind::Flat;
    double diameter = 10.0;
    double cornerRadius = 0.0;  // bull-nose
    double pointAngle = 118.0;  // drill, degrees

    static ToolShape Flat(double diameter) { return {Kind::Flat, diameter}; }
    static ToolShape Ball(double diameter) { return {Kind::Ball, diameter}; }
    static ToolShape BullNose(double diameter, double corner) { return {Kind::BullNose, diameter, corner}; }
    static ToolShape Drill(double diameter, double angle) { return {Kind::Drill, diameter, 0.0, angle}; }
};

// Triangles in millimetres with a bounding-volume tree for the tool queries.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(Mesh&&) noexcept;
    Mesh& operator=(Mesh&&) noexcept;

    void AddTriangle(const P3& a, const P3& b, const P3& c);
    // A closed box (two triangles a side).
    void AddBox(const P3& min, const P3& max);
    // Every body of a scene object (part, stock, fixture, body), faceted
    // within `chordTolerance` millimetres. Throws std::runtime_error when
    // the modeller cannot facet a body.
    void AddObject(const SelScnObj& object, double chordTolerance);
    bool IsEmpty() const;
    int TriangleCount() const;

    // How far a tool (tip at `tip`, axis +Z, profile offset by `allowance`:
    // grown when positive, shrunk when negative)
    // has to rise to touch no triangle; negative or -infinity when it is
    // clear. Only triangles that could reach above tip.z + `floor` are looked
    // at: any answer at or below `floor` may come back as -infinity.
    double Penetration(const ToolShape& tool, double allowance, const P3& tip, double floor) const;
    // The point of the triangles nearest to p, when one lies within `within`.
    std::optional<P3> Nearest(const P3& p, double within) const;

private:
    struct Tree;
    void Build() const;
    std::vector<double> coords_;  // 9 per triangle
    mutable std::unique_ptr<Tree> tree_;
};

// Closed polygons in the XY plane; a point is inside by the even-odd rule.
struct Region {
    std::vector<std::vector<P2>> polygons;
    bool Contains(const P2& p) const;
    // Distance to the nearest edge.
    double Distance(const P2& p) const;
};

// A point of a surface with its unit normal pointing out of the material.
struct SurfacePoint {
    P3 point;
    P3 normal{0, 0, 1};
};

// A band of slope angles (degrees from the tool axis) the cuts keep to:
// inside it, or outside it with `outside`, within `toleranceDeg`.
struct SlopeBand {
    double from = 0.0, to = 90.0;
    bool outside = false;
    double toleranceDeg = 1.0;
};

struct CheckOptions {
    ToolShape tool;
    double tolerance = 0.01;
    // Where the tool is placed along a move: at most this far apart.
    double sampleStep = 0.5;

    const Mesh* part = nullptr;
    // Negative: the tool is shrunk by that much, for a part whose facets
    // stand up to that much inside its true surface (a drill of a hole's
    // own size along the hole's chords); rapids keep that room as well.
    double partAllowance = 0.0;
    const Mesh* fixture = nullptr;
    double fixtureAllowance = 0.0;
    const Mesh* stock = nullptr;

    // Rapids at or above this height need no other check.
    std::optional<double> clearanceHeight;
    // Cuts of the working sections (and of no section) stay within it.
    std::optional<Region> region;
    // Limits between levels and between passes of one level; `top` is the
    // height the first level steps down from.
    std::optional<double> maxStepDown;
    std::optional<double> top;
    std::optional<double> maxStepover;
    // Region points (a grid of `coverageRadius` / 4) farther than this from
    // every cut of the working sections.
    std::optional<double> coverageRadius;
    // Ball only: at each of the points, the material the path leaves above the
    // surface plus the part's allowance, along the normal, is at most this.
    std::optional<double> maxScallop;
    std::vector<SurfacePoint> scallopPoints;
    // Ball only: the part's slope where the ball touches it during the cuts
    // (the direction from the ball's centre to the nearest point of the part).
    std::optional<SlopeBand> slopeBand;
};

struct PathFault {
    enum class Kind { Gouge, LowRapid, OutsideRegion, StepDown, Stepover, Uncovered, Unreadable, Scallop, OutsideBand };
    Kind kind;
    int stage;  // index of the stage, -1 for a region point
    P3 position;
    double amount;
    std::string Describe() const;
};

const char* FaultKindName(PathFault::Kind kind);

// Every fault; one per stage and kind (the worst place of the stage).
std::vector<PathFault> CheckPath(const StageList& path, const CheckOptions& options);

std::string DescribeFaults(const std::vector<PathFault>& faults);

// The material a ball of the radius, moved along the path's cutting moves,
// leaves above each point (moved out along its normal by the allowance),
// measured along the normal: 0 where the ball reaches the point, infinity
// where no ball comes near it.
std::vector<double> ScallopHeights(const StageList& path, double ballRadius, double allowance,
                                   const std::vector<SurfacePoint>& points);

}  // namespace Kavri::Testing
