#include "engine/framework/CompoundModelRefModel.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/ParameterIdentity.h"

#include "kavri/host/ModelAlgorithms.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Kavri::Cam::MW {

namespace {

constexpr double kZeroLevel = 1e-8;


// The compact JSON text of a coordinate system. Numbers carry `decimals`
// digits after the point at most, trailing zeros dropped but one kept, so
// that one system always gives one text (the text is compared to tell
// whether the system changed).
class LcsJsonWriter {
public:
    void SetDecimals(int decimals) { m_decimals = decimals; }

    std::wstring Write(const LCSystem& system) const {
        std::string text = R"({"LCS":[)";
        AppendEntry(text, "Origin", system.GetOrigin(), false);
        AppendEntry(text, "XAxis", system.GetXAxis(), true);
        AppendEntry(text, "YAxis", system.GetYAxis(), true);
        AppendEntry(text, "ZAxis", system.GetZAxis(), true);
        text += "]}";
        return std::wstring(text.begin(), text.end());
    }

private:
    void AppendEntry(std::string& text, const char* name, const KVM::SSE::Vector3d& v, bool comma) const {
        if (comma) text += ',';
        text += '"';
        text += name;
        text += "\",[";
        for (int i = 0; i < 3; ++i) {
            if (i) text += ',';
            text += Number(v[static_cast<std::size_t>(i)]);
        }
        text += ']';
    }

    std::string Number(double value) const {
        if (!std::isfinite(value)) return "null";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", m_decimals, value);
        std::string number = buffer;
        if (const auto point = number.find('.'); point != std::string::npos) {
            const auto last = number.find_last_not_of('0');
            number.erase(last == point ? point + 2 : last + 1);
        } else {
            number += ".0";
        }
        if (number == "-0.0") number = "0.0";
        return number;
    }

    int m_decimals = 6;
};

// The diameter about the system's Z axis of an object the rule knows.
double DiameterAbout(const SelScnObj& object, const LCSystem& system) {
    using Kavri::Cam::Algorithms::GetMaxRadiusOnZAxis;
    if (const IdentifyElem* element = object.AsIdentify()) return 2.0 * GetMaxRadiusOnZAxis(*element, system);
    if (const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(&object))
        return 2.0 * GetMaxRadiusOnZAxis(*workplane, system);
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(&object))
        return 2.0 * GetMaxRadiusOnZAxis(*profile, system);
    auto pointDiameter = [&](const KVM::SSE::Vector3d& global) {
        const KVM::SSE::Vector3d local = system.GetMapToGlobal().Inverse().TransformPoint(global);
        return 2.0 * std::hypot(local.x, local.y);
    };
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(&object)) return pointDiameter(point->GetPoint());
    if (const auto* lcs = dynamic_cast<const LCSystem2Dto3D*>(&object))
        return pointDiameter(lcs->GetLCSystem().GetOrigin());
    return 0.0;
}

// The Z level of the object's box: the extreme farther from the system's XY
// plane (ties go to the minimum); 0 within the length tolerance.
double LevelOf(const SelScnObj& object, const LCSystem& system) {
    const PK_BOX_s box = ConverterFunctions::GetNABox(&object, system);
    const double minimum = box.coord[2];
    const double maximum = box.coord[5];
    const double z = std::abs(minimum) >= std::abs(maximum) ? minimum : maximum;
    return z > -kZeroLevel && z < kZeroLevel ? 0.0 : z;
}

}  // namespace

CompoundModelRefModel::CompoundModelRefModel(CKvw32Doc& document, bool diameter, Getter getter)
    : m_getter(std::move(getter)), m_diameter(diameter), m_document(document) {}

SelScnObj* CompoundModelRefModel::GetObject() { return std::as_const(*this).GetObject(); }

SelScnObj* CompoundModelRefModel::GetObject() const {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return nullptr;
    const GenericObjectInfo info = group.Geometry.GetObjectInfo(m_document);
    return info.object ? info.object->AsSelScnObj() : nullptr;
}

CompoundModelRefModel& CompoundModelRefModel::SetObject(SelScnObj* object) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    ModelRefValue reference;
    if (object) {
        GenericObjectKey key;
        key.object = object;
        key.value = 0;
        key.key = BodyRepresentationKey();
        reference.SetValue(key);
    }
    group.Geometry.SetBaseValue(reference);
    return *this;
}

DoubleValue CompoundModelRefModel::GetFixedOffsetFromGeometry(const MCS* mcs) const {
    const LCSystem& system = ConverterFunctions::GetLcs(mcs);
    const SelScnObj* object = GetObject();
    if (!object) return Metres(0.0);
    return Metres(m_diameter ? DiameterAbout(*object, system) : LevelOf(*object, system));
}

DoubleValue CompoundModelRefModel::GetDynamicOffset() const {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return Metres(0.0);
    return group.Numeric.GetValue();
}

DoubleValue CompoundModelRefModel::GetTotalOffset(const MCS* mcs) const {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return Metres(0.0);
    if (group.TotalOffsetMode.GetValue() && !TotalFollowsDynamicOffset()) return group.TotalOffset.GetValue();
    // The sum keeps the unit and the from-source mark of the dynamic offset.
    return group.Numeric.GetValue() + GetFixedOffsetFromGeometry(mcs);
}

bool CompoundModelRefModel::TotalFollowsDynamicOffset() const {
    const CompoundModelRefParametersAccessor group = m_getter();
    return group.IsValid() && group.TotalOffsetMode.GetValue() && group.TotalOffset.GetValue().IsFromSource() &&
           !group.Numeric.GetValue().IsFromSource();
}

bool CompoundModelRefModel::RegenerateFollowingTotal(ValueFromSourceContext& context, const MCS* mcs) const {
    BaseValue* value = context.GetValue();
    if (!value || !value->AsDouble() || !TotalFollowsDynamicOffset()) return false;
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!context.IsForParameter(group.TotalOffset)) return false;
    value->AsDouble()->TakeValue(GetTotalOffset(mcs));
    return true;
}

std::optional<bool> CompoundOffsetUsed(CompoundModelRefGroup& group, const BaseParameterAccessor& parameter) {
    auto& l = *group.Get();
    if (IsSameParameter(parameter, l.TotalOffset)) return l.TotalOffsetMode.GetValue();
    if (IsSameParameter(parameter, l.Numeric)) return !l.TotalOffsetMode.GetValue() || l.TotalOffset.GetValue().IsFromSource();
    return std::nullopt;
}

bool FollowCoordsAndRegenerateTotals(ValueFromSourceContext& context, const MCS* mcs,
                                     const std::vector<CompoundModelRefGroup*>& levels,
                                     const std::vector<CompoundModelRefGroup*>& diameters) {
    bool answered = false;
    for (bool diameter : {false, true})
        for (CompoundModelRefGroup* group : diameter ? diameters : levels) {
            CompoundModelRefModel model(*context.GetDocument(), diameter, [group] { return *group->Get(); });
            model.CheckBindingCoords(mcs);
            answered = model.RegenerateFollowingTotal(context, mcs) || answered;
        }
    return answered;
}

BoolValue CompoundModelRefModel::GetTotalOffsetMode() const {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return BoolValue(false);
    return BoolValue(group.TotalOffsetMode.GetValue());
}

CompoundModelRefModel& CompoundModelRefModel::SetDynamicOffset(const DoubleValue& value, const MCS* mcs) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    group.Numeric.SetValue(value);
    group.TotalOffset.SetValue(value + GetFixedOffsetFromGeometry(mcs));
    return *this;
}

CompoundModelRefModel& CompoundModelRefModel::SetTotalOffset(const DoubleValue& value, const MCS* mcs) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    group.Numeric.SetValue(value - GetFixedOffsetFromGeometry(mcs));
    group.TotalOffset.SetValue(value);
    return *this;
}

CompoundModelRefModel& CompoundModelRefModel::SetDynamicOffsetWithZeroTotal(const DoubleValue& value) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    group.Numeric.SetValue(value);
    group.TotalOffset.SetValue(value);
    return *this;
}

CompoundModelRefModel& CompoundModelRefModel::SetTotalOffsetMode(bool mode) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    group.TotalOffsetMode.SetBaseValue(BoolValue(mode));
    return *this;
}

CompoundModelRefModel& CompoundModelRefModel::SetFromSource(bool fromSource) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    for (const DoubleParameterAccessor* member : {&group.Numeric, &group.TotalOffset}) {
        DoubleValue value = member->GetValue();
        value.SetFromSource(fromSource);
        member->SetValue(value);
    }
    return *this;
}

CompoundModelRefModel& CompoundModelRefModel::SetLCS(const MCS* mcs) {
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return *this;
    const CString text = getLCSString(ConverterFunctions::GetLcs(mcs));
    if (text != group.CoordinateSystem.GetValue()) CorrectTotalOffset(mcs);
    group.CoordinateSystem.SetValue(text);
    return *this;
}

void CompoundModelRefModel::CorrectTotalOffset(const MCS* mcs) {
    if (!GetObject()) return;
    const CompoundModelRefParametersAccessor group = m_getter();
    if (!group.IsValid()) return;
    const DoubleValue expected = group.Numeric.GetValue() + GetFixedOffsetFromGeometry(mcs);
    DoubleValue total = group.TotalOffset.GetValue();
    if (!total.IsValueNotEqual(expected)) return;
    // The total keeps its own from-source mark.
    total.TakeValue(expected);
    group.TotalOffset.SetValue(total);
}

void CompoundModelRefModel::CheckBindingCoords(const MCS* mcs) {
    SetLCS(mcs);
    CorrectTotalOffset(mcs);
}

CString CompoundModelRefModel::getLCSString(const LCSystem& system) {
    LcsJsonWriter writer;
    writer.SetDecimals(6);
    return CString(writer.Write(system));
}

}  // namespace Kavri::Cam::MW
