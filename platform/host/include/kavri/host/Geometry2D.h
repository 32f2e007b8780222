#pragma once
// Plane profiles of the host: an ordered sequence of line and arc segments.
// Tool profiles use (radius, height) coordinates in metres: X is the distance
// from the tool axis, Y the height along it.

#include "kavri/math/Vector.h"

#include <memory>
#include <vector>

// A rectangle as left, upper, right and lower bound (upper is the larger Y).
struct KVRect {
    double left = 0.0;
    double upper = 0.0;
    double right = 0.0;
    double lower = 0.0;

    double Width() const { return right - left; }
    double Height() const { return upper - lower; }
};

namespace Kavri::Cam::Geometry2D {

enum class SegmentKind : int { Line = 0, Arc = 1 };

class ICurveSegment {
public:
    virtual ~ICurveSegment() = default;
    virtual SegmentKind GetKind() const = 0;
    virtual const KVM::SSE::Vector2d& GetStart() const = 0;
    virtual const KVM::SSE::Vector2d& GetEnd() const = 0;
    virtual std::unique_ptr<ICurveSegment> Clone() const = 0;
    // Maps every point by the matrix (row-vector convention).
    virtual void Transform(const KVM::SSE::Matrix3d& m) = 0;
    // Grows the rectangle to hold the segment.
    virtual void ExtendBounds(KVRect& rect, bool& empty) const = 0;
};

class Line : public ICurveSegment {
public:
    Line(const KVM::SSE::Vector2d& start, const KVM::SSE::Vector2d& end) : start_(start), end_(end) {}

    SegmentKind GetKind() const override { return SegmentKind::Line; }
    const KVM::SSE::Vector2d& GetStart() const override { return start_; }
    const KVM::SSE::Vector2d& GetEnd() const override { return end_; }
    std::unique_ptr<ICurveSegment> Clone() const override { return std::make_unique<Line>(*this); }
    void Transform(const KVM::SSE::Matrix3d& m) override;
    void ExtendBounds(KVRect& rect, bool& empty) const override;

private:
    KVM::SSE::Vector2d start_;
    KVM::SSE::Vector2d end_;
};

// A circular arc about its centre from start to end. Its signed value is the
// swept angle in radians: negative for a clockwise arc, near zero for a
// degenerate one; an arc whose end is its start sweeps a full turn.
class Arc : public ICurveSegment {
public:
    Arc(const KVM::SSE::Vector2d& center, const KVM::SSE::Vector2d& start, const KVM::SSE::Vector2d& end,
        bool clockwise);

    SegmentKind GetKind() const override { return SegmentKind::Arc; }
    const KVM::SSE::Vector2d& GetStart() const override { return start_; }
    const KVM::SSE::Vector2d& GetEnd() const override { return end_; }
    const KVM::SSE::Vector2d& GetCenter() const { return center_; }
    double GetSweep() const { return sweep_; }
    bool IsClockwise() const { return sweep_ < 0.0; }
    double GetRadius() const { return (start_ - center_).Length(); }
    std::unique_ptr<ICurveSegment> Clone() const override { return std::make_unique<Arc>(*this); }
    // A mirroring matrix turns the arc's direction round.
    void Transform(const KVM::SSE::Matrix3d& m) override;
    void ExtendBounds(KVRect& rect, bool& empty) const override;

private:
    KVM::SSE::Vector2d center_;
    KVM::SSE::Vector2d start_;
    KVM::SSE::Vector2d end_;
    double sweep_ = 0.0;
};

class Curve {
public:
    Curve() = default;
    Curve(const Curve& other);
    Curve& operator=(const Curve& other);
    Curve(Curve&&) noexcept = default;
    Curve& operator=(Curve&&) noexcept = default;

    void Add(std::unique_ptr<ICurveSegment> segment) { segments_.push_back(std::move(segment)); }
    void AddLine(const KVM::SSE::Vector2d& start, const KVM::SSE::Vector2d& end);
    void AddArc(const KVM::SSE::Vector2d& center, const KVM::SSE::Vector2d& start, const KVM::SSE::Vector2d& end,
                bool clockwise);
    // Lines through consecutive points.
    static Curve Polyline(const std::vector<KVM::SSE::Vector2d>& points);

    int GetCount() const { return static_cast<int>(segments_.size()); }
    bool IsEmpty() const { return segments_.empty(); }
    const ICurveSegment& GetAt(int index) const { return *segments_.at(static_cast<size_t>(index)); }
    auto begin() const { return segments_.cbegin(); }
    auto end() const { return segments_.cend(); }

    // The bounds of all segments (arcs with their extreme points); all zero
    // for an empty curve.
    KVRect GetBoundRect() const;
    Curve& operator*=(const KVM::SSE::Matrix3d& m);

private:
    std::vector<std::unique_ptr<ICurveSegment>> segments_;
};

}  // namespace Kavri::Cam::Geometry2D
