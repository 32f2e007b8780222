#include <cmath>
#include <functional>
#include <map>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwTool.h"

namespace cadcam {

// ------------------------------------------------------------------ 2D contours

template <class T>
bool mw2dArc<T>::IsInputDataValid(const mwTPoint2d<T>& c, const mwTPoint2d<T>& s, const mwTPoint2d<T>& e) {
    T rs = (s - c).Length(), re = (e - c).Length();
    if (!std::isfinite(rs) || !std::isfinite(re)) return false;
    T r = (rs + re) / 2;
    if (!(r > T(1e-12))) return false;
    T tol = std::max<T>(T(1e-9), r * T(1e-6));
    return std::abs(rs - re) <= tol;
}

template <class T>
mw2dArc<T>::mw2dArc(const mwTPoint2d<T>& center, const mwTPoint2d<T>& start, const mwTPoint2d<T>& end, bool clockwise)
    : center_(center), start_(start), end_(end), clockwise_(clockwise) {
    if (!IsInputDataValid(center, start, end))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                "Provided start/end points are in different distance from center");
    Compute();
}

template <class T>
void mw2dArc<T>::Compute() {
    radius_ = ((start_ - center_).Length() + (end_ - center_).Length()) / 2;
    T a0 = std::atan2(start_.y() - center_.y(), start_.x() - center_.x());
    T a1 = std::atan2(end_.y() - center_.y(), end_.x() - center_.x());
    T d = (a1 - a0) * T(180) / std::numbers::pi_v<T>;
    if (clockwise_) {
        while (d >= 0) d -= 360;
        while (d < -360) d += 360;
    } else {
        while (d <= 0) d += 360;
        while (d > 360) d -= 360;
    }
    sweep_ = d;
}

template <class T>
void mw2dArc<T>::Fields(kvmw::mwFieldVisitor& v) {
    kvmw::VisitField(v, "Center", center_);
    kvmw::VisitField(v, "Start", start_);
    kvmw::VisitField(v, "End", end_);
    kvmw::VisitField(v, "Clockwise", clockwise_);
    if (v.Reading()) {
        if (!IsInputDataValid(center_, start_, end_)) v.Fail("invalid arc: centre not equidistant from its ends");
        Compute();
    }
}

template <class T>
mwTPoint2d<T> mw2dContour<T>::GetStartPoint() const {
    if (elements_.empty() || !elements_.front()) misc::detail::ThrowNullPointerException("element of a contour");
    return elements_.front()->GetStartPoint();
}

template <class T>
mwTPoint2d<T> mw2dContour<T>::GetEndPoint() const {
    if (elements_.empty() || !elements_.back()) misc::detail::ThrowNullPointerException("element of a contour");
    return elements_.back()->GetEndPoint();
}

template <class T>
mw2dGeometry<T>* mw2dGeometry<T>::CreateByTypeName(const std::string& name) {
    if (name == "mw2dLine") return new mw2dLine<T>();
    if (name == "mw2dArc") return new mw2dArc<T>();
    if (name == "mw2dContour") return new mw2dContour<T>();
    throw misc::mwException(misc::mwErrorCodes::BadData, ("Unknown contour element kind '" + name + "'").c_str());
}

template class mw2dArc<double>;
template class mw2dContour<double>;
template class mw2dGeometry<double>;

template <class T>
mwSolidDefinition<T>* mwSolidDefinition<T>::CreateByTypeName(const std::string& name) {
    if (name == "mwRevolvedSolidDefinition") return new mwRevolvedSolidDefinition<T>();
    if (name == "mwMeshSolidDefinition") return new mwMeshSolidDefinition<T>();
    if (name == "mwContourTurningSolidDefinition") return new mwContourTurningSolidDefinition<T>();
    throw misc::mwException(misc::mwErrorCodes::BadData, ("Unknown solid definition kind '" + name + "'").c_str());
}
template class mwSolidDefinition<double>;

template <class T>
mwToolPartDefinition<T>* mwToolPartDefinition<T>::CreateByTypeName(const std::string& name) {
    if (name == "mwToolPartDefinition") return new mwToolPartDefinition<T>();
    if (name == "mwHolderDefinition") return new mwHolderDefinition<T>();
    if (name == "mwArborDefinition") return new mwArborDefinition<T>();
    if (name == "mwCuttingPartDefinition") return new mwCuttingPartDefinition<T>();
    if (name == "mwNonCuttingPartDefinition") return new mwNonCuttingPartDefinition<T>();
    throw misc::mwException(misc::mwErrorCodes::BadData, ("Unknown tool part kind '" + name + "'").c_str());
}
template class mwToolPartDefinition<double>;

// ------------------------------------------------------------------ tools

namespace {

std::string NumberText(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

[[noreturn]] void RefuseToolSize(const char* tool, const char* name, double value, const char* rule) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                            (std::string(tool) + ": the " + name + " " + NumberText(value) + " " + rule).c_str());
}

// The values a typed tool is built from: lengths, diameters and radii are
// finite and not negative, the tool's largest diameter and its length are
// above zero, angles and other numbers are finite.
void CheckSize(const char* tool, const char* name, double value) {
    if (!std::isfinite(value) || value < 0)
        RefuseToolSize(tool, name, value, "is no size: give a finite length of zero or more");
}
void CheckMain(const char* tool, const char* name, double value) {
    CheckSize(tool, name, value);
    if (value == 0) RefuseToolSize(tool, name, value, "leaves the tool without extent: give a length above zero");
}
void CheckFinite(const char* tool, const char* name, double value) {
    if (!std::isfinite(value)) RefuseToolSize(tool, name, value, "is not a finite number");
}
void CheckExtender(const char* tool, const mwShoulderDefinitionExtender& e) {
    CheckSize(tool, "shoulder diameter", e.GetDiameter());
    CheckSize(tool, "shoulder length", e.GetLength());
    CheckFinite(tool, "shoulder taper", e.GetTaper());
}

}  // namespace

mwTool* mwTool::CreateByTypeName(const std::string& name) {
    static const std::map<std::string, std::function<mwTool*()>> kinds = {
        {"mwEndMill", [] { return new mwEndMill(); }},
        {"mwBullMill", [] { return new mwBullMill(); }},
        {"mwSphereMill", [] { return new mwSphereMill(); }},
        {"mwChamferMill", [] { return new mwChamferMill(); }},
        {"mwSlotMill", [] { return new mwSlotMill(); }},
        {"mwLolMill", [] { return new mwLolMill(); }},
        {"mwConvexTipMill", [] { return new mwConvexTipMill(); }},
        {"mwDoveMill", [] { return new mwDoveMill(); }},
        {"mwThreadMillSingleFormTool", [] { return new mwThreadMillSingleFormTool(); }},
        {"mwDrill", [] { return new mwDrill(); }},
        {"mwReamer", [] { return new mwReamer(); }},
        {"mwThreadTapTool", [] { return new mwThreadTapTool(); }},
        {"mwGenericRevolvedTool", [] { return new mwGenericRevolvedTool(); }},
        {"mwContourTurningTool", [] { return new mwContourTurningTool(); }},
    };
    auto it = kinds.find(name);
    if (it == kinds.end())
        throw misc::mwException(misc::mwErrorCodes::BadData, ("Unknown tool kind '" + name + "'").c_str());
    return it->second();
}

namespace {
// The checks every end-mill form shares: largest diameter, cutting length and length.
void CheckEndMillSizes(const char* tool, double d, double fl, double l) {
    CheckMain(tool, "diameter", d);
    CheckSize(tool, "cutting length", fl);
    CheckMain(tool, "length", l);
}
}  // namespace

mwEndMill::mwEndMill(Unchecked, double d, const Holder& h, double fl, double l, const Arbor& a, int units)
    : diameter_(d), fluteLength_(fl), length_(l) {
    units_ = units;
    SetParts(h, a);
}
mwEndMill::mwEndMill(Unchecked, double d, const Holder& h, double l, const Arbor& a, const NonCutting& n, int units)
    : diameter_(d), fluteLength_(l), length_(l) {
    units_ = units;
    SetParts(h, a);
    SetNeck(n);
}
mwEndMill::mwEndMill(double d, const Holder& h, double fl, double l, const Arbor& a, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units) {
    CheckEndMillSizes("mwEndMill", d, fl, l);
}
mwEndMill::mwEndMill(double d, const Holder& h, double l, const Arbor& a, const NonCutting& n, int units)
    : mwEndMill(Unchecked{}, d, h, l, a, n, units) {
    CheckEndMillSizes("mwEndMill", d, l, l);
}
void mwEndMill::Fields(kvmw::mwFieldVisitor& v) {
    RevolvedFields(v);
    kvmw::VisitField(v, "Diameter", diameter_);
    kvmw::VisitField(v, "FluteLength", fluteLength_);
    kvmw::VisitField(v, "Length", length_);
}

mwBullMill::mwBullMill(double d, const Holder& h, double fl, double l, const Arbor& a, double r, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), cornerRadius_(r) {
    CheckEndMillSizes("mwBullMill", d, fl, l);
    CheckSize("mwBullMill", "corner radius", r);
}
mwBullMill::mwBullMill(double d, const Holder& h, double l, const Arbor& a, double r, const NonCutting& n, int units)
    : mwEndMill(Unchecked{}, d, h, l, a, n, units), cornerRadius_(r) {
    CheckEndMillSizes("mwBullMill", d, l, l);
    CheckSize("mwBullMill", "corner radius", r);
}
void mwBullMill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "CornerRadius", cornerRadius_);
}

mwSphereMill::mwSphereMill(double d, const Holder& h, double fl, double l, const Arbor& a, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units) {
    CheckEndMillSizes("mwSphereMill", d, fl, l);
}
mwSphereMill::mwSphereMill(double d, const Holder& h, double l, const Arbor& a, const NonCutting& n, int units)
    : mwEndMill(Unchecked{}, d, h, l, a, n, units) {
    CheckEndMillSizes("mwSphereMill", d, l, l);
}

namespace {
// The tip diameter of a chamfer mill may be zero (a pointed tool); its larger
// diameter may not.
void CheckChamferSizes(double d, double fl, double l, double r, double angle, double maxD) {
    const char* tool = "mwChamferMill";
    CheckSize(tool, "tip diameter", d);
    CheckSize(tool, "diameter", maxD);
    CheckMain(tool, "largest diameter", std::max(d, maxD));
    CheckSize(tool, "cutting length", fl);
    CheckMain(tool, "length", l);
    CheckSize(tool, "corner radius", r);
    CheckFinite(tool, "angle", angle);
}
}  // namespace

mwChamferMill::mwChamferMill(double d, const Holder& h, double fl, double l, const Arbor& a, double r, double angle,
                             double maxD, int cornerType, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), cornerRadius_(r), angle_(angle), maxDiameter_(maxD) {
    CheckChamferSizes(d, fl, l, r, angle, maxD);
    cornerType_ = cornerType;
}
mwChamferMill::mwChamferMill(double d, const Holder& h, double l, const Arbor& a, double r, double angle, double maxD,
                             int cornerType, const NonCutting& n, int units)
    : mwEndMill(Unchecked{}, d, h, l, a, n, units), cornerRadius_(r), angle_(angle), maxDiameter_(maxD) {
    CheckChamferSizes(d, l, l, r, angle, maxD);
    cornerType_ = cornerType;
}
void mwChamferMill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "CornerRadius", cornerRadius_);
    kvmw::VisitField(v, "Angle", angle_);
    kvmw::VisitField(v, "MaxDiameter", maxDiameter_);
}

mwSlotMill::mwSlotMill(double d, const Holder& h, double l, const Arbor& a, double v1, double v2, double v3, double v4,
                       int cornerType, double cl, const mwShoulderDefinitionExtender& e, int units)
    : diameter_(d), length_(l), cuttingLength_(cl), cornerValues_{v1, v2, v3, v4} {
    CheckEndMillSizes("mwSlotMill", d, cl, l);
    for (double c : cornerValues_) CheckFinite("mwSlotMill", "corner value", c);
    CheckExtender("mwSlotMill", e);
    units_ = units;
    SetParts(h, a);
    cornerType_ = cornerType;
    extender_ = e;
}
mwSlotMill::mwSlotMill(double d, const Holder& h, double l, const Arbor& a, double v1, double v2, int cornerType,
                       double cl, const mwShoulderDefinitionExtender& e, int units)
    : diameter_(d), length_(l), cuttingLength_(cl), cornerValues_{v1, v2} {
    CheckEndMillSizes("mwSlotMill", d, cl, l);
    CheckSize("mwSlotMill", "upper corner radius", v1);
    CheckSize("mwSlotMill", "lower corner radius", v2);
    CheckExtender("mwSlotMill", e);
    units_ = units;
    SetParts(h, a);
    cornerType_ = cornerType;
    extender_ = e;
}
void mwSlotMill::Fields(kvmw::mwFieldVisitor& v) {
    RevolvedFields(v);
    kvmw::VisitField(v, "Diameter", diameter_);
    kvmw::VisitField(v, "Length", length_);
    kvmw::VisitField(v, "CuttingLength", cuttingLength_);
    kvmw::VisitField(v, "CornerValues", cornerValues_);
}

mwLolMill::mwLolMill(double d, const Holder& h, double fl, double l, const Arbor& a, double nd, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), neckDiameter_(nd) {
    CheckEndMillSizes("mwLolMill", d, fl, l);
    CheckSize("mwLolMill", "neck diameter", nd);
}
void mwLolMill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "NeckDiameter", neckDiameter_);
}

mwConvexTipMill::mwConvexTipMill(double d, const Holder& h, double fl, double l, const Arbor& a, double v1, double v2,
                                 double v3, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), tip_{v1, v2, v3} {
    CheckEndMillSizes("mwConvexTipMill", d, fl, l);
    CheckSize("mwConvexTipMill", "corner radius", v1);
    CheckSize("mwConvexTipMill", "tip radius", v2);
    CheckSize("mwConvexTipMill", "tip height", v3);
}
void mwConvexTipMill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "TipValues", tip_);
}

mwDoveMill::mwDoveMill(double d, const Holder& h, double l, const Arbor& a, double v1, double v2, int cornerType,
                       const NonCutting& n, int units)
    : mwEndMill(Unchecked{}, d, h, l, a, n, units), dove_{v1, v2} {
    CheckEndMillSizes("mwDoveMill", d, l, l);
    CheckSize("mwDoveMill", "corner radius", v1);
    CheckFinite("mwDoveMill", "dove angle", v2);
    cornerType_ = cornerType;
}
void mwDoveMill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "DoveValues", dove_);
}

mwThreadMillSingleFormTool::mwThreadMillSingleFormTool(double d, const Holder& h, double fl, double l, const Arbor& a,
                                                       double v1, double v2, const mwShoulderDefinitionExtender& e,
                                                       int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), thread_{v1, v2} {
    CheckEndMillSizes("mwThreadMillSingleFormTool", d, fl, l);
    CheckSize("mwThreadMillSingleFormTool", "core diameter", v1);
    CheckFinite("mwThreadMillSingleFormTool", "profile angle", v2);
    CheckExtender("mwThreadMillSingleFormTool", e);
    extender_ = e;
}
void mwThreadMillSingleFormTool::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "ThreadValues", thread_);
}

mwDrill::mwDrill(double d, const Holder& h, double fl, double l, const Arbor& a, double angle, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), pointAngle_(angle) {
    CheckEndMillSizes("mwDrill", d, fl, l);
    CheckFinite("mwDrill", "point angle", angle);
}
void mwDrill::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "PointAngle", pointAngle_);
}

mwReamer::mwReamer(double d, const Holder& h, double fl, double l, const Arbor& a, int units, double factor)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units), factor_(factor) {
    CheckEndMillSizes("mwReamer", d, fl, l);
    CheckFinite("mwReamer", "factor", factor);
}
void mwReamer::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "Factor", factor_);
}

namespace {
void CheckTapSizes(double d, double fl, double l, double pitch, double taper) {
    CheckEndMillSizes("mwThreadTapTool", d, fl, l);
    CheckSize("mwThreadTapTool", "pitch", pitch);
    CheckFinite("mwThreadTapTool", "taper angle", taper);
}
}  // namespace

mwThreadTapTool::mwThreadTapTool(double d, const Holder& h, double fl, double l, const Arbor& a, int threadType,
                                 double pitch, double taper, int direction, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units),
      threadType_(threadType),
      direction_(direction),
      pitch_(pitch),
      taperAngle_(taper) {
    CheckTapSizes(d, fl, l, pitch, taper);
}
mwThreadTapTool::mwThreadTapTool(double d, const Holder& h, double fl, double l, const Arbor& a, int threadType,
                                 double pitch, double taper, int direction, int coreType, double core, int units)
    : mwEndMill(Unchecked{}, d, h, fl, l, a, units),
      threadType_(threadType),
      direction_(direction),
      coreType_(coreType),
      pitch_(pitch),
      taperAngle_(taper),
      coreDiameter_(core) {
    CheckTapSizes(d, fl, l, pitch, taper);
    CheckSize("mwThreadTapTool", "core diameter", core);
}
void mwThreadTapTool::Fields(kvmw::mwFieldVisitor& v) {
    mwEndMill::Fields(v);
    kvmw::VisitField(v, "ThreadType", threadType_);
    kvmw::VisitField(v, "Pitch", pitch_);
    kvmw::VisitField(v, "TaperAngle", taperAngle_);
    kvmw::VisitField(v, "ThreadDirection", direction_);
    kvmw::VisitField(v, "CoreDiameterType", coreType_);
    kvmw::VisitField(v, "CoreDiameter", coreDiameter_);
}

mwGenericRevolvedTool::mwGenericRevolvedTool(const Holder& h, const Arbor& a, const std::vector<PartPtr>& parts,
                                             int units)
    : mwTypedRevolvedTool(units), parts_(parts) {
    SetParts(h, a);
}
void mwGenericRevolvedTool::Fields(kvmw::mwFieldVisitor& v) {
    RevolvedFields(v);
    kvmw::VisitField(v, "Parts", parts_);
}
double mwGenericRevolvedTool::GetDiameter() const {
    double r = 0;
    for (const auto& p : parts_) {
        if (!p || dynamic_cast<const mwCuttingPartDefinition<double>*>(p.get()) == nullptr) continue;
        const auto* rev = dynamic_cast<const mwRevolvedSolidDefinition<double>*>(p->GetSolid());
        if (!rev) continue;
        for (const auto& e : rev->GetContour().GetGeometry()) {
            if (!e) continue;
            r = std::max({r, std::abs(e->GetStartPoint().x()), std::abs(e->GetEndPoint().x())});
            if (const auto* arc = dynamic_cast<const mw2dArc<double>*>(e.get()))
                r = std::max(r, std::abs(arc->GetCenter().x()) + arc->GetRadius());
        }
    }
    return 2 * r;
}

mwContourTurningTool::mwContourTurningTool(const Holder& h, const mw2dContour<double>& c, double length, double value)
    : holder_(h), contour_(c), length_(length), value_(value) {
    CheckSize("mwContourTurningTool", "length", length);
    CheckFinite("mwContourTurningTool", "value", value);
}
void mwContourTurningTool::Fields(kvmw::mwFieldVisitor& v) {
    BaseFields(v);
    kvmw::VisitField(v, "Holder", holder_);
    kvmw::VisitField(v, "Contour", contour_);
    kvmw::VisitField(v, "Length", length_);
    kvmw::VisitField(v, "Value", value_);
}

}  // namespace cadcam
