#pragma once
// The typed kernel tools with the constructors the converters call.
// Included by mwTool.h. Each keeps its constructor values; the diameter, corner
// radius and lengths answer the calculators.

#include "kavri/kernel/mwTool.h"

namespace cadcam {

// The shoulder extender of slot and thread mills.
class mwShoulderDefinitionExtender {
public:
    mwShoulderDefinitionExtender() = default;
    mwShoulderDefinitionExtender(double shoulderDiameter, double shoulderLength, double taper, int units)
        : diameter_(shoulderDiameter), length_(shoulderLength), taper_(taper), units_(units) {}
    double GetDiameter() const { return diameter_; }
    double GetLength() const { return length_; }
    double GetTaper() const { return taper_; }
    void Fields(kvmw::mwFieldVisitor& v) {
        kvmw::VisitField(v, "Units", units_);
        kvmw::VisitField(v, "Diameter", diameter_);
        kvmw::VisitField(v, "Length", length_);
        kvmw::VisitField(v, "Taper", taper_);
    }

private:
    double diameter_ = 0, length_ = 0, taper_ = 0;
    std::int32_t units_ = 1;
};

// Base of the revolved tools: holder, arbor, the optional neck (non-cutting part),
// the corner-radius type and the shoulder extender.
class mwTypedRevolvedTool : public mwTool {
public:
    enum cornerRadiusType : int { CORNER_NONE = 0, CORNER_CIRCULAR = 1, CORNER_ELLIPTIC = 2, CORNER_TWO_RADII = 3 };
    using mwShoulderDefinitionExtender = cadcam::mwShoulderDefinitionExtender;

    const mwHolderDefinition<double>& GetHolder() const { return holder_; }
    const mwArborDefinition<double>& GetArbor() const { return arbor_; }
    const mwNonCuttingPartDefinition<double>& GetNonCuttingPart() const { return neck_; }
    bool HasNonCuttingPart() const { return hasNeck_; }
    int GetCornerRadiusType() const { return cornerType_; }
    const mwShoulderDefinitionExtender& GetShoulderExtender() const { return extender_; }

protected:
    explicit mwTypedRevolvedTool(int units = 1) : mwTool(units) {}
    void RevolvedFields(kvmw::mwFieldVisitor& v) {
        BaseFields(v);
        kvmw::VisitField(v, "Holder", holder_);
        kvmw::VisitField(v, "Arbor", arbor_);
        kvmw::VisitField(v, "HasNonCuttingPart", hasNeck_);
        kvmw::VisitField(v, "NonCuttingPart", neck_);
        kvmw::VisitField(v, "CornerRadiusType", cornerType_);
        kvmw::VisitField(v, "ShoulderExtender", extender_);
    }
    void SetParts(const mwHolderDefinition<double>& h, const mwArborDefinition<double>& a) { holder_ = h; arbor_ = a; }
    void SetNeck(const mwNonCuttingPartDefinition<double>& n) { neck_ = n; hasNeck_ = true; }

    mwHolderDefinition<double> holder_;
    mwArborDefinition<double> arbor_;
    mwNonCuttingPartDefinition<double> neck_;
    bool hasNeck_ = false;
    std::int32_t cornerType_ = 0;
    mwShoulderDefinitionExtender extender_;
};

using Holder = mwHolderDefinition<double>;
using Arbor = mwArborDefinition<double>;
using NonCutting = mwNonCuttingPartDefinition<double>;

// Flat end mill: diameter, cutting (flute) length, overall length.
class mwEndMill : public mwTypedRevolvedTool {
public:
    mwEndMill() = default;
    mwEndMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor, int units);
    mwEndMill(double diameter, const Holder& holder, double length, const Arbor& arbor, const NonCutting& neck, int units);
    const char* KernelTypeName() const override { return "mwEndMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwEndMill(*this); }
    double GetDiameter() const override { return diameter_; }
    double GetFluteLength() const override { return fluteLength_; }
    double GetOverallLength() const override { return length_; }

protected:
    // The two forms without the size checks; each kind checks its own values
    // (and names itself when it refuses one).
    struct Unchecked {};
    mwEndMill(Unchecked, double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
              int units);
    mwEndMill(Unchecked, double diameter, const Holder& holder, double length, const Arbor& arbor,
              const NonCutting& neck, int units);

    double diameter_ = 0, fluteLength_ = 0, length_ = 0;
};

class mwBullMill : public mwEndMill {
public:
    mwBullMill() = default;
    mwBullMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
               double cornerRadius, int units);
    mwBullMill(double diameter, const Holder& holder, double length, const Arbor& arbor, double cornerRadius,
               const NonCutting& neck, int units);
    const char* KernelTypeName() const override { return "mwBullMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwBullMill(*this); }
    double GetCornerRadius() const override { return cornerRadius_; }

private:
    double cornerRadius_ = 0;
};

class mwSphereMill : public mwEndMill {
public:
    mwSphereMill() = default;
    mwSphereMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor, int units);
    mwSphereMill(double diameter, const Holder& holder, double length, const Arbor& arbor, const NonCutting& neck, int units);
    const char* KernelTypeName() const override { return "mwSphereMill"; }
    mwTool* Clone() const override { return new mwSphereMill(*this); }
    double GetCornerRadius() const override { return diameter_ / 2; }
};

// Chamfer mill: tip diameter, lengths, corner radius, angle, full diameter.
class mwChamferMill : public mwEndMill {
public:
    mwChamferMill() = default;
    mwChamferMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
                  double cornerRadius, double angle, double maxDiameter, int cornerType, int units);
    mwChamferMill(double diameter, const Holder& holder, double length, const Arbor& arbor, double cornerRadius,
                  double angle, double maxDiameter, int cornerType, const NonCutting& neck, int units);
    const char* KernelTypeName() const override { return "mwChamferMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwChamferMill(*this); }
    double GetCornerRadius() const override { return cornerRadius_; }
    double GetAngle() const { return angle_; }
    double GetMaxDiameter() const { return maxDiameter_; }

private:
    double cornerRadius_ = 0, angle_ = 0, maxDiameter_ = 0;
};

// Slot mill: two forms, with four or two corner values.
class mwSlotMill : public mwTypedRevolvedTool {
public:
    mwSlotMill() = default;
    mwSlotMill(double diameter, const Holder& holder, double length, const Arbor& arbor, double v1, double v2, double v3,
               double v4, int cornerType, double cuttingLength, const mwShoulderDefinitionExtender& e, int units);
    mwSlotMill(double diameter, const Holder& holder, double length, const Arbor& arbor, double v1, double v2,
               int cornerType, double cuttingLength, const mwShoulderDefinitionExtender& e, int units);
    const char* KernelTypeName() const override { return "mwSlotMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwSlotMill(*this); }
    double GetDiameter() const override { return diameter_; }
    double GetFluteLength() const override { return cuttingLength_; }
    double GetOverallLength() const override { return length_; }
    const std::vector<double>& GetCornerValues() const { return cornerValues_; }

private:
    double diameter_ = 0, length_ = 0, cuttingLength_ = 0;
    std::vector<double> cornerValues_;
};

class mwLolMill : public mwEndMill {
public:
    mwLolMill() = default;
    mwLolMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
              double neckDiameter, int units);
    const char* KernelTypeName() const override { return "mwLolMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwLolMill(*this); }
    double GetCornerRadius() const override { return diameter_ / 2; }
    double GetNeckDiameter() const { return neckDiameter_; }

private:
    double neckDiameter_ = 0;
};

class mwConvexTipMill : public mwEndMill {
public:
    mwConvexTipMill() = default;
    mwConvexTipMill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
                    double v1, double v2, double v3, int units);
    const char* KernelTypeName() const override { return "mwConvexTipMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwConvexTipMill(*this); }
    const std::vector<double>& GetTipValues() const { return tip_; }

private:
    std::vector<double> tip_;
};

class mwDoveMill : public mwEndMill {
public:
    mwDoveMill() = default;
    mwDoveMill(double diameter, const Holder& holder, double length, const Arbor& arbor, double v1, double v2,
               int cornerType, const NonCutting& neck, int units);
    const char* KernelTypeName() const override { return "mwDoveMill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwDoveMill(*this); }
    const std::vector<double>& GetDoveValues() const { return dove_; }

private:
    std::vector<double> dove_;
};

class mwThreadMillSingleFormTool : public mwEndMill {
public:
    mwThreadMillSingleFormTool() = default;
    mwThreadMillSingleFormTool(double diameter, const Holder& holder, double fluteLength, double length,
                               const Arbor& arbor, double v1, double v2, const mwShoulderDefinitionExtender& e,
                               int units);
    const char* KernelTypeName() const override { return "mwThreadMillSingleFormTool"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwThreadMillSingleFormTool(*this); }
    const std::vector<double>& GetThreadValues() const { return thread_; }

private:
    std::vector<double> thread_;
};

// Drill: diameter, flute and overall length, point angle (degrees).
class mwDrill : public mwEndMill {
public:
    mwDrill() = default;
    mwDrill(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
            double pointAngle, int units);
    const char* KernelTypeName() const override { return "mwDrill"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwDrill(*this); }
    double GetPointAngle() const { return pointAngle_; }

private:
    double pointAngle_ = 118.0;
};

class mwReamer : public mwEndMill {
public:
    mwReamer() = default;
    mwReamer(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor, int units,
             double factor);
    static double GetDefaultFactor() { return 0.1; }
    const char* KernelTypeName() const override { return "mwReamer"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwReamer(*this); }
    double GetFactor() const { return factor_; }

private:
    double factor_ = 0.1;
};

class mwThreadTapTool : public mwEndMill {
public:
    enum ThreadType : int { METRIC = 0 };
    enum ThreadDirection : int { LEFT = 0, RIGHT = 1 };
    enum CoreDiameterType : int { CORE_DEFAULT = 0, CORE_USER = 1 };
    mwThreadTapTool() = default;
    mwThreadTapTool(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
                    int threadType, double pitch, double taperAngle, int direction, int units);
    mwThreadTapTool(double diameter, const Holder& holder, double fluteLength, double length, const Arbor& arbor,
                    int threadType, double pitch, double taperAngle, int direction, int coreDiameterType,
                    double coreDiameter, int units);
    const char* KernelTypeName() const override { return "mwThreadTapTool"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwThreadTapTool(*this); }
    double GetPitch() const { return pitch_; }
    int GetThreadDirection() const { return direction_; }
    int GetThreadType() const { return threadType_; }
    double GetTaperAngle() const { return taperAngle_; }
    int GetCoreDiameterType() const { return coreType_; }
    double GetCoreDiameter() const { return coreDiameter_; }

private:
    std::int32_t threadType_ = 0, direction_ = 1, coreType_ = 0;
    double pitch_ = 0, taperAngle_ = 0, coreDiameter_ = 0;
};

// A free-form revolved tool made of cutting and non-cutting parts.
class mwGenericRevolvedTool : public mwTypedRevolvedTool {
public:
    using PartPtr = misc::mwAutoPointer<mwToolPartDefinition<double>>;
    mwGenericRevolvedTool() = default;
    explicit mwGenericRevolvedTool(int units) : mwTypedRevolvedTool(units) {}
    mwGenericRevolvedTool(const Holder& holder, const Arbor& arbor, const std::vector<PartPtr>& parts, int units);
    const char* KernelTypeName() const override { return "mwGenericRevolvedTool"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwGenericRevolvedTool(*this); }
    const std::vector<PartPtr>& GetParts() const { return parts_; }
    // Twice the largest radius of the revolved cutting parts' contours.
    double GetDiameter() const override;

private:
    std::vector<PartPtr> parts_;
};

// Which edges of a turning tool's insert cut. A simulation judges the rest of
// the insert as a part that must not cut.
enum class mwInsertCuttingEdges {
    Whole,      // every edge cuts (a round insert, a groove blade, a thread insert)
    AtTheNose,  // the corner at the tip point and the two straight edges that meet at it
};

// A turning tool: an insert contour and a holder solid.
class mwContourTurningTool : public mwTool {
public:
    mwContourTurningTool() = default;
    mwContourTurningTool(const Holder& holder, const mw2dContour<double>& contour, double length, double value);
    const char* KernelTypeName() const override { return "mwContourTurningTool"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    mwTool* Clone() const override { return new mwContourTurningTool(*this); }
    const Holder& GetHolder() const { return holder_; }
    const mw2dContour<double>& GetContour() const { return contour_; }
    double GetLength() const { return length_; }
    double GetValue() const { return value_; }
    // For a simulation's check: the insert's cutting edges, and the tolerance
    // (mm) within which its other edges may graze what they meet.
    void SetCuttingEdges(mwInsertCuttingEdges edges, double toleranceMm) {
        cuttingEdges_ = edges;
        edgeTolerance_ = toleranceMm;
    }
    mwInsertCuttingEdges GetCuttingEdges() const { return cuttingEdges_; }
    double GetEdgeTolerance() const { return edgeTolerance_; }
    // For a check against the finished part: the insert judged shrunk all
    // round by the tolerance (mm) its path was calculated to.
    void SetJudgedWithin(double toleranceMm) { judgedWithin_ = toleranceMm; }
    double GetJudgedWithin() const { return judgedWithin_; }

private:
    Holder holder_;
    mw2dContour<double> contour_;
    double length_ = 0, value_ = 0;
    mwInsertCuttingEdges cuttingEdges_ = mwInsertCuttingEdges::Whole;
    double edgeTolerance_ = 0, judgedWithin_ = 0;
};
using mwTypedExtrudedTool = mwContourTurningTool;

}  // namespace cadcam

using cadcam::mwBullMill;
using cadcam::mwChamferMill;
using cadcam::mwContourTurningTool;
using cadcam::mwConvexTipMill;
using cadcam::mwDoveMill;
using cadcam::mwDrill;
using cadcam::mwEndMill;
using cadcam::mwGenericRevolvedTool;
using cadcam::mwLolMill;
using cadcam::mwReamer;
using cadcam::mwShoulderDefinitionExtender;
using cadcam::mwSlotMill;
using cadcam::mwSphereMill;
using cadcam::mwThreadMillSingleFormTool;
using cadcam::mwThreadTapTool;
using cadcam::mwTool;
