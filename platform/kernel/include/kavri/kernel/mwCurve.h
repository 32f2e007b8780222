#pragma once
// Kernel curves: NURBS curves with weighted control points, a degree
// and an expanded (clamped) knot vector; curve arrays; the line and arc
// factories and their conversion to NURBS.

#include <cstdint>
#include <vector>

#include "kavri/kernel/mwDefs.h"
#include "kavri/kernel/mwFields.h"

namespace cadcam {

struct mwControlPoint {
    double x = 0, y = 0, z = 0, w = 1.0;
    mwControlPoint() = default;
    mwControlPoint(double x_, double y_, double z_, double w_ = 1.0) : x(x_), y(y_), z(z_), w(w_) {}
    friend bool operator==(const mwControlPoint&, const mwControlPoint&) = default;
};

struct mwUVControlPoint {
    double u = 0, v = 0, w = 1.0;
    mwUVControlPoint() = default;
    mwUVControlPoint(double u_, double v_, double w_ = 1.0) : u(u_), v(v_), w(w_) {}
    friend bool operator==(const mwUVControlPoint&, const mwUVControlPoint&) = default;
};

}  // namespace cadcam

// A B-spline curve in 3D (millimetres). The knot vector has (control points +
// degree + 1) entries, non-decreasing. The curve is defined on
// [knots[degree], knots[count]].
class mwCurve {
public:
    mwCurve() = default;
    // Raises misc::mwException (code InvalidInput) when the degree is below 1, there
    // are fewer than degree + 1 points, the knot count does not match, the knots
    // decrease, a weight is not positive or a number is not finite.
    mwCurve(const std::vector<cadcam::mwControlPoint>& points, short degree, const std::vector<double>& knots);
    // A parameter-space curve: u and v become x and y, z is 0.
    mwCurve(const std::vector<cadcam::mwUVControlPoint>& points, short degree, const std::vector<double>& knots);

    const std::vector<cadcam::mwControlPoint>& GetControlPoints() const { return points_; }
    short GetDegree() const { return degree_; }
    const std::vector<double>& GetKnotVector() const { return knots_; }
    bool IsEmpty() const { return points_.empty(); }
    double GetStartParameter() const;
    double GetEndParameter() const;

    // The point at parameter t (clamped to the curve's interval).
    cadcam::mwTPoint3d<double> EvaluatePoint(double t) const;
    cadcam::mwTPoint3d<double> GetStartPoint() const { return EvaluatePoint(GetStartParameter()); }
    cadcam::mwTPoint3d<double> GetEndPoint() const { return EvaluatePoint(GetEndParameter()); }

    // Reverses the direction of the curve in place.
    void Reverse();
    // Raises the degree by one, exactly (the shape is unchanged).
    void ElevateDegree();
    // Inserts knot t once (Boehm), leaving the shape unchanged.
    void InsertKnot(double t);
    // Concatenation: this curve, then other. Degrees are raised to the larger one;
    // when the end of this curve is not the start of other, a straight piece bridges
    // the gap.
    mwCurve operator+(const mwCurve& other) const;

    // Splits into rational Bezier pieces (degree + 1 points each), one per knot span
    // of non-zero length.
    std::vector<std::vector<cadcam::mwControlPoint>> ToBezierPieces() const;

    void Fields(kvmw::mwFieldVisitor& v);

private:
    void Validate() const;
    bool IsClamped() const;
    void Clamp();

    std::vector<cadcam::mwControlPoint> points_;
    short degree_ = 0;
    std::vector<double> knots_;
};

class mwCurvArray {
public:
    void AddCurve(const mwCurve& c) { curves_.push_back(c); }
    void AddCurves(const mwCurvArray& other) { curves_.insert(curves_.end(), other.curves_.begin(), other.curves_.end()); }
    // Raises misc::mwException when the index is out of range.
    const mwCurve& GetCurve(std::size_t i) const;
    void SetCurve(std::size_t i, const mwCurve& c);
    std::size_t Size() const { return curves_.size(); }
    bool IsEmpty() const { return curves_.empty(); }
    void Clear() { curves_.clear(); }
    const std::vector<mwCurve>& GetCurves() const { return curves_; }
    std::vector<mwCurve>& GetCurves() { return curves_; }

    void Fields(kvmw::mwFieldVisitor& v) { kvmw::VisitField(v, "Curves", curves_); }

private:
    std::vector<mwCurve> curves_;
};

namespace geoDef {

// The kernel's view argument of the factories; carries nothing here.
struct mwView {};

template <class T>
struct mwTSegment {
    cadcam::mwTPoint3d<T> start, end;
};

// A circular arc from start to end about centre in the plane with normal n.
// direction 1 runs counter-clockwise about n (right-hand rule), any other value
// clockwise. Equal start and end give a full circle.
template <class T>
struct mwTArcCircle {
    cadcam::mwTPoint3d<T> start, end, center, normal;
    T radius{};
    int direction = 1;
};

template <class T>
struct mwTSegmentFactory {
    static mwTSegment<T> Create(const cadcam::mwTPoint3d<T>& s, const cadcam::mwTPoint3d<T>& e, const mwView& = {}) {
        return {s, e};
    }
};

template <class T>
struct mwTArcCircleFactory {
    static mwTArcCircle<T> Create(const cadcam::mwTPoint3d<T>& s, const cadcam::mwTPoint3d<T>& e,
                                  const cadcam::mwTPoint3d<T>& c, const cadcam::mwTPoint3d<T>& n, T r,
                                  int direction = 1, const mwView& = {}) {
        return {s, e, c, n, r, direction};
    }
};

}  // namespace geoDef

// Converts lines and arcs into exact NURBS curves (lines of degree 1; arcs of
// degree 2, rational, in pieces of at most 90 degrees).
class mwGeos2Nurbs {
public:
    static mwCurve Convert(const geoDef::mwTSegment<double>& segment);
    // Raises misc::mwException (InvalidInput) for a zero radius or normal.
    static mwCurve Convert(const geoDef::mwTArcCircle<double>& arc);
};
