#pragma once
// Small geometric value records of the kernel: axis definitions, coordinate
// systems and percent-or-value parameters.

#include "kavri/kernel/mwDefs.h"
#include "kavri/kernel/mwFields.h"

// An axis given by a base point and a direction (or an end point). The units
// value is the one the kernel object is created with (1: millimetres).
class mwAxisDefinition {
public:
    mwAxisDefinition() = default;
    explicit mwAxisDefinition(int units) : m_Units(units) {}
    mwAxisDefinition(int axisType, int units) : m_Units(units), m_AxisType(axisType) {}

    void SetBasePointAndDirection(const cadcam::mwTPoint3d<double>& base, const cadcam::mwTPoint3d<double>& direction) {
        m_BasePoint = base;
        m_Direction = direction;
        m_EndPoint = base + direction;
        m_DefinedByEndPoint = false;
    }
    void SetBasePointAndEndPoint(const cadcam::mwTPoint3d<double>& base, const cadcam::mwTPoint3d<double>& end) {
        m_BasePoint = base;
        m_EndPoint = end;
        m_Direction = end - base;
        m_DefinedByEndPoint = true;
    }
    const cadcam::mwTPoint3d<double>& GetBasePoint() const { return m_BasePoint; }
    const cadcam::mwTPoint3d<double>& GetDirection() const { return m_Direction; }
    const cadcam::mwTPoint3d<double>& GetEndPoint() const { return m_EndPoint; }
    bool IsDefinedByEndPoint() const { return m_DefinedByEndPoint; }
    int GetAxisType() const { return m_AxisType; }
    void SetAxisType(int t) { m_AxisType = t; }
    int GetUnits() const { return m_Units; }

    void Fields(kvmw::mwFieldVisitor& v) {
        kvmw::VisitField(v, "Units", m_Units);
        kvmw::VisitField(v, "AxisType", m_AxisType);
        kvmw::VisitField(v, "BasePoint", m_BasePoint);
        kvmw::VisitField(v, "Direction", m_Direction);
        kvmw::VisitField(v, "EndPoint", m_EndPoint);
        kvmw::VisitField(v, "DefinedByEndPoint", m_DefinedByEndPoint);
    }

private:
    std::int32_t m_Units = 1;
    std::int32_t m_AxisType = 0;
    cadcam::mwTPoint3d<double> m_BasePoint{0, 0, 0};
    cadcam::mwTPoint3d<double> m_Direction{0, 0, 1};
    cadcam::mwTPoint3d<double> m_EndPoint{0, 0, 1};
    bool m_DefinedByEndPoint = false;
};

// A length given either as a percentage (of the tool diameter) or as a value.
class mwPercentOrValueParameter {
public:
    mwPercentOrValueParameter() = default;
    explicit mwPercentOrValueParameter(int units, bool percent = false) : m_Units(units), m_PercentFlg(percent) {}

    void SetPercent(double p) { m_Percent = p; m_PercentFlg = true; }
    void SetValue(double v) { m_Value = v; m_PercentFlg = false; }
    double GetPercent() const { return m_Percent; }
    double GetValue() const { return m_Value; }
    bool IsPercent() const { return m_PercentFlg; }
    int GetUnits() const { return m_Units; }
    // The length: the value, or the percentage of the given reference length.
    double GetAbsValue(double reference) const { return m_PercentFlg ? m_Percent * reference / 100.0 : m_Value; }

    void Fields(kvmw::mwFieldVisitor& v) {
        kvmw::VisitField(v, "Units", m_Units);
        kvmw::VisitField(v, "PercentFlg", m_PercentFlg);
        kvmw::VisitField(v, "Percent", m_Percent);
        kvmw::VisitField(v, "Value", m_Value);
    }

private:
    std::int32_t m_Units = 1;
    bool m_PercentFlg = false;
    double m_Percent = 0.0;
    double m_Value = 0.0;
};

namespace cadcam {
// An origin and three axes, as given (neither scaled nor normalised).
class mwCoordinateSystem {
public:
    mwCoordinateSystem() = default;
    mwCoordinateSystem(const mwTPoint3d<double>& origin, const mwTPoint3d<double>& x, const mwTPoint3d<double>& y,
                       const mwTPoint3d<double>& z)
        : origin_(origin), x_(x), y_(y), z_(z) {}
    const mwTPoint3d<double>& GetOrigin() const { return origin_; }
    const mwTPoint3d<double>& GetXAxis() const { return x_; }
    const mwTPoint3d<double>& GetYAxis() const { return y_; }
    const mwTPoint3d<double>& GetZAxis() const { return z_; }

    void Fields(kvmw::mwFieldVisitor& v) {
        kvmw::VisitField(v, "Origin", origin_);
        kvmw::VisitField(v, "XAxis", x_);
        kvmw::VisitField(v, "YAxis", y_);
        kvmw::VisitField(v, "ZAxis", z_);
    }

private:
    mwTPoint3d<double> origin_{0, 0, 0}, x_{1, 0, 0}, y_{0, 1, 0}, z_{0, 0, 1};
};
}  // namespace cadcam
