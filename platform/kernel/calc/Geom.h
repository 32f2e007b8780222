#pragma once
// Geometry shared by the calculators: curve analysis into lines and arcs, the
// height of check meshes under a flat tool, and a builder for tool paths.

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwMesh.h"
#include "kavri/kernel/mwToolPath.h"

namespace kvmw::calc {

using Point = cadcam::mwTPoint3d<double>;
using Section = cadcam::mwTPLinkSection;

inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The value when it is a finite number above 0, the fallback otherwise.
inline double Positive(double v, double fallback) { return v > 0 && std::isfinite(v) ? v : fallback; }

// A line, or an arc about an axis through center (in the start's plane) running
// counter-clockwise about the axis by sweep radians.
struct Element {
    bool arc = false;
    Point start, end;
    Point center, axis{0, 0, 1};
    double radius = 0, sweep = 0;
    // The point at fraction t (0..1) of the element.
    Point At(double t) const;
};

// Splits a NURBS curve into lines and arcs: degree-1 pieces become lines, pieces
// that lie on a circle within the tolerance become arcs (consecutive arcs of one
// circle are merged), other pieces become lines whose chords stay within the
// tolerance of the curve.
std::vector<Element> AnalyzeCurve(const mwCurve& curve, double tolerance);

// The highest point of meshes under a flat-bottomed cylinder of the given radius
// standing at (x, y): the lowest height at which the cylinder touches nothing.
// Answers minus infinity where no triangle lies under it.
class HeightField {
public:
    HeightField(const std::vector<const mwMeshArray*>& meshes, double radius);
    // Each mesh array met by a disc of its own radius (a fixture kept off by
    // its safe gap beside a part judged within its facets' tolerance).
    explicit HeightField(const std::vector<std::pair<const mwMeshArray*, double>>& meshes);
    double TopAt(double x, double y) const;
    // The highest TopAt along the straight segment from a to b (x and y only),
    // sampled at most step apart.
    double TopAlong(const Point& a, const Point& b, double step) const;
    bool Empty() const { return tris_.empty(); }

private:
    struct Tri {
        Point a, b, c;
        double minX, minY, maxX, maxY;
        double radius;
        // The plane's slope (dz/dx, dz/dy and its length), where the triangle
        // is not seen edge-on from above.
        bool sloped = false;
        double gx = 0, gy = 0, g = 0;
        // The first cell of the grid it is listed in.
        int cellX = 0, cellY = 0;
    };
    void Index();
    double TriTop(const Tri& t, double x, double y) const;
    std::vector<Tri> tris_;
    double radius_;
    double cell_ = 1.0, x0_ = 0, y0_ = 0;
    int nx_ = 0, ny_ = 0;
    std::vector<std::vector<int>> grid_;
};

// Builds a tool path of one slice: contours of sections of fits of three-axis moves.
class PathBuilder {
public:
    // Starts a new contour.
    void NewContour();
    // Starts a section: a section type (mwTPLinkSection) or -1 for a working section.
    void NewSection(int type);
    // A straight move; rapid moves carry the rapid feed.
    void Line(const Point& to, double feed, bool rapid);
    // A cutting move at the feed, or at the plunge feed when it goes straight
    // down the tool axis: the tool then bores into what lies below it.
    void Cut(const Point& to, double feed, double plungeFeed);
    // An element (line or arc) at the feed.
    void Follow(const Element& e, double feed);
    bool HasPoint() const { return hasPoint_; }
    const Point& Current() const { return current_; }
    cadcam::mwToolPath Take();

private:
    cadcam::mwTPSectionMovesFit* OpenMovesFit();
    cadcam::mwToolPath path_;
    cadcam::mwTPSlice* slice_ = nullptr;
    cadcam::mwTPContour* contour_ = nullptr;
    cadcam::mwTPSection* section_ = nullptr;
    cadcam::mwTPSectionMovesFit* movesFit_ = nullptr;
    Point current_;
    bool hasPoint_ = false;
};

}  // namespace kvmw::calc
