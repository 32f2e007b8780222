#pragma once
// Two-dimensional contours for the kernel's tools. The kernel accepts an arc
// only when its centre lies at the same distance from both ends, and a chain
// of elements only when each ends where the next begins; host profiles,
// converted from metres with floating point, meet neither exactly. These
// routines move arc centres onto the chord's perpendicular bisector, rebuild
// chains so that every joint is exact, and convert host profiles into such
// contours (millimetres).

#include "kavri/host/Geometry2D.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwToolParts.h"
#include "kavri/math/Vector.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace Kavri::Cam::MW {

using MwPoint2d = cadcam::mwTPoint2d<double>;
using MwContour = cadcam::mw2dContour<double>;
using MwArc = cadcam::mw2dArc<double>;
using MwElementPtr = misc::mwAutoPointer<cadcam::mw2dGeometry<double>>;

// The intersection of line A (point p, direction d) with line B (point q,
// direction e); false, with `out` untouched, when the cross product of the
// directions lies within 1e-8 of zero.
bool IntersectLines(const MwPoint2d& p, const MwPoint2d& d, const MwPoint2d& q, const MwPoint2d& e, MwPoint2d& out);

// The arc from start to end about the given centre moved along the chord onto
// the chord's perpendicular bisector. When the ends lie too close together
// for a bisector, a closed arc (end equal to start) keeps the given centre;
// any other raises the kernel's exception.
MwArc MakeContiniousArc(const MwPoint2d& center, const MwPoint2d& start, const MwPoint2d& end, bool clockwise);
// The same with the centre and direction of an existing arc.
MwArc MakeContiniousArc(const MwArc& arc, const MwPoint2d& start, const MwPoint2d& end);

// A copy of the contour in which every element ends exactly where the next
// begins (closed: the last ends at the first one's start). Elements that are
// neither lines nor arcs are left out; an empty element slot raises the
// kernel's null-pointer exception.
MwContour MakeContiniousContour(const MwContour& contour, bool closed);

// The visitor that appends one element with imposed ends.
class AddContourSegment : public cadcam::mw2dGeometryConstVisitor<double> {
public:
    AddContourSegment(std::vector<MwElementPtr>& out, const MwPoint2d& start, const MwPoint2d& end)
        : out_(out), start_(start), end_(end) {}
    void Visit(const cadcam::mw2dLine<double>& line) override;
    void Visit(const cadcam::mw2dArc<double>& arc) override;

private:
    std::vector<MwElementPtr>& out_;
    MwPoint2d start_;
    MwPoint2d end_;
};

// A tool profile (radius, height in metres) as a kernel contour in
// millimetres standing on the base height b (metres): the profile is moved
// along the axis so that its lowest point lies at b. Arcs of a sweep within
// 1e-8 of zero and segments of other kinds are left out.
MwContour MakeMwContour(Geometry2D::Curve curve, double baseHeight);

// Host point to kernel point; an empty converter scales metres to millimetres.
using MwPointConverter = std::function<MwPoint2d(const KVM::SSE::Vector2d&)>;

// The profile as a chain: each element runs from its own converted start to
// the converted start of the next segment (closed: the last to the first
// one's start). Degenerate arcs (sweep within 1e-8 of zero) are left out of
// the chain, so their neighbours meet across them.
MwContour MakeChainedMwContour(const Geometry2D::Curve& curve, bool closed, const MwPointConverter& converter);
// One element with the given ends: a line, or an arc about the segment's
// converted centre; an empty pointer for a degenerate arc.
MwElementPtr MakeMwSegment(const Geometry2D::ICurveSegment& segment, const MwPoint2d& start, const MwPoint2d& end,
                           const MwPointConverter& converter);
MwArc MakeMwArc(const Geometry2D::Arc& arc, const MwPoint2d& start, const MwPoint2d& end,
                const MwPointConverter& converter);

// Whether the host arc is degenerate (its sweep within 1e-8 of zero).
bool IsDegenerateArc(const Geometry2D::ICurveSegment& segment);

}  // namespace Kavri::Cam::MW
