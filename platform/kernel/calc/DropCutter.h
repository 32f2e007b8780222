#pragma once
// The drop-cutter: the lowest height of a vertical tool's tip at (x, y) at
// which the tool, grown by an allowance, touches no triangle of a mesh. The
// tool is a bull-nose of radius R and corner radius c (c = 0 a flat end mill,
// c = R a ball); grown by the allowance a it is a bull-nose of radius R + a
// and corner c + a whose lowest point lies a below the tip. Each triangle
// under the tool's disc is met exactly: at its face (where the point of the
// tool facing the plane falls inside it), along its edges (the height along
// an edge is a concave function of the place on it: closed forms for the flat
// and the ball, a golden-section search for the torus) and at its corners.
//
// The drop is the highest of these rests, the first triangle of the search
// (the tree's order) to reach it giving the contact and the normal. The
// search starts from the rest on the triangle the tool rested on at the drop
// before (of a batch, of a line, or of the thread), and leaves whatever it
// can show rests lower: branches and triangles by the tool's surface over
// their boxes and by their planes, edges by their lines, a torus's search
// along an edge by the concave height's bound. Each bound counts only
// 1e-5 mm below the best rest, far beyond rounding, so the drops are the
// same as those of a search of every triangle.

#include <cstdint>
#include <limits>
#include <vector>

#include "calc/MeshIndex.h"
#include "calc/Poly2D.h"
#include "kavri/kernel/mwParams.h"
#include "kavri/kernel/mwTool.h"

namespace kvmw::calc {

struct CutterShape {
    double radius = 0;
    double corner = 0;  // 0 flat, radius: ball
};

// The shape of a flat (mwEndMill), ball (mwSphereMill) or bull-nose (mwBullMill)
// mill; misc::mwException (InvalidInput) for another tool or a size that is not
// a finite number above 0, naming `what` (the calculation).
CutterShape CutterShapeOf(const cadcam::mwTool* tool, const wchar_t* what);

struct Drop {
    Point location;    // the tip; z is minus infinity where no triangle lies under the tool
    Point contact;     // where the grown tool touches the mesh
    Point normal{0, 0, 1};  // the mesh's upward normal there
    bool hit = false;
    // The angle of the normal from the tool axis, in degrees.
    double SlopeDeg() const;
};

class DropCutter {
public:
    // The index must outlive the cutter and be built.
    DropCutter(const MeshIndex& mesh, CutterShape tool, double allowance);

    Drop At(double x, double y) const;
    // Every point, in parallel.
    std::vector<Drop> At(const std::vector<poly::P2>& points) const;
    // How far the true height may rise above the chord between two samples of
    // Along: a tool moving along the chord cuts no deeper into the mesh than
    // this (the material-removal check counts half a micron as contact).
    static constexpr double kChordRise = 2e-4;

    // Tool locations along a polyline: its points and samples at most `step`
    // apart, with samples added (halving, at most `depth` times) where the
    // height between two samples lies below their chord by more than
    // `tolerance`, or above it by more than kChordRise: the tool moving from
    // sample to sample may leave material within the tolerance but keeps
    // out of the mesh.
    std::vector<Drop> Along(const poly::Polyline& line, bool closed, double step, double tolerance, int depth = 10) const;

    const CutterShape& Grown() const { return grown_; }
    double Allowance() const { return allowance_; }

private:
    // At(x, y), starting from the triangle `near` the tool rested on nearby
    // (none: nullptr); `near` becomes the triangle it rests on here.
    Drop Lowest(double x, double y, const MeshIndex::Triangle*& near) const;
    // At(points), with the triangle each rests on (nullptr where none).
    std::vector<Drop> At(const std::vector<poly::P2>& points, std::vector<const MeshIndex::Triangle*>& touched) const;
    // The drop where it lies above `floor`; `touched` the triangle, or nullptr.
    Drop Search(double x, double y, double floor, const MeshIndex::Triangle*& touched) const;
    // The lowest point of the grown tool resting on one triangle where it
    // lies above `floor`; else `floor`.
    double Rest(const MeshIndex::Triangle& t, double x, double y, double floor, Point& contact) const;
    double Profile(double d) const;  // height of the grown tool's surface above its lowest point at d from the axis
    // No rest on the line of an edge lies higher: its height za at a, the
    // axis w0 along it from a and dperp2 (squared) beside it, its slope m and
    // k = sqrt(1 + m^2).
    double EdgeBound(double za, double w0, double dperp2, double m, double k) const;

    const MeshIndex& mesh_;
    CutterShape grown_;
    double allowance_;
    std::uint64_t id_;  // which cutter a thread's last rest belongs to
    double ring_;  // radius of the circle the torus's tube runs on
    // Per triangle of the mesh, the height the tool rests at on its plane:
    // top + dx x + dy y at (x, y); none for steep and degenerate triangles.
    struct Plane {
        double top, dx, dy;
        bool usable;
    };
    std::vector<Plane> planes_;
};

// Whether a collision operation checks the parts of the tool that do not
// cut (its shank, arbor, holder or extension) against its surfaces.
bool ChecksToolBody(const mwCollCtrlOpParams& op);

// The parts of a tool above its flutes that are wider than the cutter (a
// shank, arbor or holder) kept off a mesh by an allowance: the lowest height
// of the tip at (x, y) at which none of them meets it. Each part is a flat
// cylinder of its widest radius from its bottom up; parts no wider than the
// cutter are left out, since the cutter (met up to any height) keeps them off.
class BodyDropCutter {
public:
    // The index must outlive the cutter and be built.
    BodyDropCutter(const MeshIndex& mesh, const cadcam::mwTool& tool, double cutterRadius, double allowance);

    bool Empty() const { return bands_.empty(); }
    // Minus infinity where no triangle lies under any part.
    double At(double x, double y) const;

private:
    struct Band {
        DropCutter cutter;
        double bottom;  // above the tip
    };
    std::vector<Band> bands_;
};

}  // namespace kvmw::calc
