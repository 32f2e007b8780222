#include "engine/convert/ContourConverter.h"

#include "engine/convert/MwUnits.h"

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace Kavri::Cam::MW {

bool IntersectLines(const MwPoint2d& p, const MwPoint2d& d, const MwPoint2d& q, const MwPoint2d& e, MwPoint2d& out) {
    const double det = d.x() * e.y() - d.y() * e.x();
    if (!(det - 1e-8 > 0) && !(det + 1e-8 < 0)) return false;
    const double cA = p.x() * d.y() - p.y() * d.x();
    const double cB = q.x() * e.y() - q.y() * e.x();
    out = MwPoint2d((d.x() * cB - e.x() * cA) / det, (d.y() * cB - e.y() * cA) / det);
    return true;
}

MwArc MakeContiniousArc(const MwPoint2d& center, const MwPoint2d& start, const MwPoint2d& end, bool clockwise) {
    const MwPoint2d d = end - start;
    const MwPoint2d middle = (start + end) * 0.5;
    MwPoint2d moved;
    if (IntersectLines(middle, MwPoint2d(-d.y(), d.x()), center, d, moved)) return MwArc(moved, start, end, clockwise);
    // No bisector: the ends (nearly) coincide. A closed arc, a full turn,
    // keeps its centre; an arc whose ends merely lie close together has no
    // centre to offer.
    if (start == end) return MwArc(center, start, end, clockwise);
    throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                            "Provided start/end points are in different distance from center");
}

MwArc MakeContiniousArc(const MwArc& arc, const MwPoint2d& start, const MwPoint2d& end) {
    return MakeContiniousArc(arc.GetCenter(), start, end, arc.IsClockwise());
}

void AddContourSegment::Visit(const cadcam::mw2dLine<double>&) {
    out_.push_back(MwElementPtr(new cadcam::mw2dLine<double>(start_, end_)));
}

void AddContourSegment::Visit(const cadcam::mw2dArc<double>& arc) {
    out_.push_back(MwElementPtr(new MwArc(MakeContiniousArc(arc, start_, end_))));
}

MwContour MakeContiniousContour(const MwContour& contour, bool closed) {
    MwContour out;
    const auto& elements = contour.GetGeometry();
    if (elements.empty()) return out;
    auto element = [&](size_t i) -> const cadcam::mw2dGeometry<double>& {
        if (!elements[i]) misc::detail::ThrowNullPointerException("element of a contour");
        return *elements[i];
    };
    std::vector<MwElementPtr> list;
    MwPoint2d p = element(0).GetStartPoint();
    for (size_t i = 0; i + 1 < elements.size(); ++i) {
        const MwPoint2d q = element(i + 1).GetStartPoint();
        AddContourSegment visitor(list, p, q);
        element(i).AcceptVisitor(visitor);
        p = q;
    }
    const cadcam::mw2dGeometry<double>& last = element(elements.size() - 1);
    const MwPoint2d end = closed ? element(0).GetStartPoint() : last.GetEndPoint();
    AddContourSegment visitor(list, p, end);
    last.AcceptVisitor(visitor);
    for (const MwElementPtr& e : list) out.AddGeometry(e);
    return out;
}

bool IsDegenerateArc(const Geometry2D::ICurveSegment& segment) {
    if (segment.GetKind() != Geometry2D::SegmentKind::Arc) return false;
    const double sweep = static_cast<const Geometry2D::Arc&>(segment).GetSweep();
    return sweep > -1e-8 && sweep < 1e-8;
}

MwContour MakeMwContour(Geometry2D::Curve curve, double baseHeight) {
    MwContour out;
    if (curve.IsEmpty()) return out;
    const double factor = GetMetersToMillimeters().GetFactor();
    const double shift = (curve.GetBoundRect().lower - baseHeight) * factor;
    auto point = [&](const KVM::SSE::Vector2d& p) { return MwPoint2d(p.x * factor, p.y * factor - shift); };
    for (const auto& segment : curve) {
        switch (segment->GetKind()) {
        case Geometry2D::SegmentKind::Line:
            out.AddLine(point(segment->GetStart()), point(segment->GetEnd()));
            break;
        case Geometry2D::SegmentKind::Arc: {
            if (IsDegenerateArc(*segment)) break;
            const auto& arc = static_cast<const Geometry2D::Arc&>(*segment);
            out.AddArc(MakeContiniousArc(point(arc.GetCenter()), point(arc.GetStart()), point(arc.GetEnd()),
                                         arc.GetSweep() < 0));
            break;
        }
        default:
            break;
        }
    }
    return out;
}

namespace {

MwPoint2d Convert(const MwPointConverter& converter, const KVM::SSE::Vector2d& p) {
    return converter ? converter(p) : ToMw(p, {});
}

}  // namespace

MwArc MakeMwArc(const Geometry2D::Arc& arc, const MwPoint2d& start, const MwPoint2d& end,
                const MwPointConverter& converter) {
    return MakeContiniousArc(Convert(converter, arc.GetCenter()), start, end, arc.GetSweep() < 0);
}

MwElementPtr MakeMwSegment(const Geometry2D::ICurveSegment& segment, const MwPoint2d& start, const MwPoint2d& end,
                           const MwPointConverter& converter) {
    switch (segment.GetKind()) {
    case Geometry2D::SegmentKind::Line:
        return MwElementPtr(new cadcam::mw2dLine<double>(start, end));
    case Geometry2D::SegmentKind::Arc:
        // A degenerate arc could come out of the kernel as a full circle.
        if (IsDegenerateArc(segment)) return {};
        return MwElementPtr(new MwArc(MakeMwArc(static_cast<const Geometry2D::Arc&>(segment), start, end, converter)));
    }
    return {};
}

MwContour MakeChainedMwContour(const Geometry2D::Curve& curve, bool closed, const MwPointConverter& converter) {
    MwContour out;
    std::vector<const Geometry2D::ICurveSegment*> segments;
    for (const auto& segment : curve)
        if (!IsDegenerateArc(*segment)) segments.push_back(segment.get());
    if (segments.empty()) return out;
    const MwPoint2d first = Convert(converter, segments.front()->GetStart());
    MwPoint2d p = first;
    auto append = [&](const Geometry2D::ICurveSegment& segment, const MwPoint2d& end) {
        if (MwElementPtr element = MakeMwSegment(segment, p, end, converter)) out.AddGeometry(element);
    };
    for (size_t i = 1; i < segments.size(); ++i) {
        const MwPoint2d q = Convert(converter, segments[i]->GetStart());
        append(*segments[i - 1], q);
        p = q;
    }
    append(*segments.back(), closed ? first : Convert(converter, segments.back()->GetEnd()));
    return out;
}

}  // namespace Kavri::Cam::MW
