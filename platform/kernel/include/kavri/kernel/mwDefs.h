#pragma once
// Basic value types of the calculation kernel stand-in: text, units, points and
// vectors. Names follow the callers (cadcam::mwTPoint3d<double>, measures::mwUnitsFactory).

#include <cmath>
#include <cstdint>
#include <string>

namespace misc {
// The kernel's text type: wide text (UTF-32 on Linux), UTF-8 at byte boundaries.
using mwstring = std::wstring;
}  // namespace misc

namespace measures {
struct mwUnitsFactory {
    // Callers pass the value 1 for millimetre data everywhere.
    enum Units { INCH = 0, METRIC = 1 };
};

// Base of kernel objects that carry a unit selector.
class mwMeasurable {
public:
    explicit mwMeasurable(int units = mwUnitsFactory::METRIC) : units_(units) {}
    void SetUnits(int units) { units_ = units; }
    mwUnitsFactory::Units GetUnits() const { return static_cast<mwUnitsFactory::Units>(units_); }

protected:
    int units_;
};
}  // namespace measures

namespace cadcam {

template <class T>
class mwTPoint3d {
public:
    mwTPoint3d() = default;
    mwTPoint3d(T x, T y, T z) : x_(x), y_(y), z_(z) {}

    T x() const { return x_; }
    T y() const { return y_; }
    T z() const { return z_; }
    void x(T v) { x_ = v; }
    void y(T v) { y_ = v; }
    void z(T v) { z_ = v; }

    T operator[](int i) const { return i == 0 ? x_ : (i == 1 ? y_ : z_); }

    friend mwTPoint3d operator+(const mwTPoint3d& a, const mwTPoint3d& b) { return {a.x_ + b.x_, a.y_ + b.y_, a.z_ + b.z_}; }
    friend mwTPoint3d operator-(const mwTPoint3d& a, const mwTPoint3d& b) { return {a.x_ - b.x_, a.y_ - b.y_, a.z_ - b.z_}; }
    friend mwTPoint3d operator-(const mwTPoint3d& a) { return {-a.x_, -a.y_, -a.z_}; }
    friend mwTPoint3d operator*(const mwTPoint3d& a, T s) { return {a.x_ * s, a.y_ * s, a.z_ * s}; }
    friend mwTPoint3d operator*(T s, const mwTPoint3d& a) { return a * s; }
    friend mwTPoint3d operator/(const mwTPoint3d& a, T s) { return {a.x_ / s, a.y_ / s, a.z_ / s}; }
    mwTPoint3d& operator+=(const mwTPoint3d& b) { x_ += b.x_; y_ += b.y_; z_ += b.z_; return *this; }
    mwTPoint3d& operator-=(const mwTPoint3d& b) { x_ -= b.x_; y_ -= b.y_; z_ -= b.z_; return *this; }
    friend bool operator==(const mwTPoint3d& a, const mwTPoint3d& b) { return a.x_ == b.x_ && a.y_ == b.y_ && a.z_ == b.z_; }

    // Dot product (the SDK's operator% is not used; named functions read better).
    T Dot(const mwTPoint3d& b) const { return x_ * b.x_ + y_ * b.y_ + z_ * b.z_; }
    mwTPoint3d Cross(const mwTPoint3d& b) const {
        return {y_ * b.z_ - z_ * b.y_, z_ * b.x_ - x_ * b.z_, x_ * b.y_ - y_ * b.x_};
    }
    T Length() const { return std::sqrt(Dot(*this)); }
    T Length2() const { return Dot(*this); }
    // Unit vector; a vector shorter than 1e-300 is returned unchanged.
    mwTPoint3d Normalized() const {
        T l = Length();
        return l > T(1e-300) ? *this / l : *this;
    }

private:
    T x_{}, y_{}, z_{};
};

template <class T>
class mwTPoint2d {
public:
    mwTPoint2d() = default;
    mwTPoint2d(T x, T y) : x_(x), y_(y) {}
    T x() const { return x_; }
    T y() const { return y_; }
    void x(T v) { x_ = v; }
    void y(T v) { y_ = v; }
    friend mwTPoint2d operator+(const mwTPoint2d& a, const mwTPoint2d& b) { return {a.x_ + b.x_, a.y_ + b.y_}; }
    friend mwTPoint2d operator-(const mwTPoint2d& a, const mwTPoint2d& b) { return {a.x_ - b.x_, a.y_ - b.y_}; }
    friend mwTPoint2d operator*(const mwTPoint2d& a, T s) { return {a.x_ * s, a.y_ * s}; }
    friend bool operator==(const mwTPoint2d& a, const mwTPoint2d& b) { return a.x_ == b.x_ && a.y_ == b.y_; }
    T Dot(const mwTPoint2d& b) const { return x_ * b.x_ + y_ * b.y_; }
    T Cross(const mwTPoint2d& b) const { return x_ * b.y_ - y_ * b.x_; }
    T Length() const { return std::sqrt(Dot(*this)); }

private:
    T x_{}, y_{};
};

using mwPoint3d = mwTPoint3d<double>;
using mwVector3d = mwTPoint3d<double>;
using mwPoint2d = mwTPoint2d<double>;

}  // namespace cadcam

namespace mathdef {
template <class T>
using mwTVector3 = cadcam::mwTPoint3d<T>;
}  // namespace mathdef
