#pragma once
// The lead-in and lead-out movements a milling strategy's auxiliary group
// holds as "LeadInOut": one movement (LeadInOutBase), a lead-in and lead-out
// pair (LeadInOut), a ramped entry along the tool axis (AxialLeadIn), an arc
// entry from the side (PeripheralLeadIn), and the pair extended by those two
// (LeadInOutEx).

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/ParameterIdentity.h"

#include <optional>

namespace Kavri::Cam::MW::Milling {

struct LeadInOutBaseParametersAccessor {
    IntParameterAccessor Type;  // LeadInOutType
    DoubleParameterAccessor Length;
    DoubleParameterAccessor DirectionAngle;
    DoubleParameterAccessor ArcDiameterAsToolPercent;
    DoubleParameterAccessor ArcSweep;
    DoubleParameterAccessor InclinationAngle;
    DoubleParameterAccessor HeightOfScrew;
    Parameters* m_parameters;

    explicit LeadInOutBaseParametersAccessor(Parameters* p)
        : LeadInOutBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit LeadInOutBaseParametersAccessor(DescriptorBinder&& b)
        : Type(b.Next<IntParameterAccessor>(L"Type")),
          Length(b.Next<DoubleParameterAccessor>(L"Length")),
          DirectionAngle(b.Next<DoubleParameterAccessor>(L"DirectionAngle")),
          ArcDiameterAsToolPercent(b.Next<DoubleParameterAccessor>(L"ArcDiameterAsToolPercent")),
          ArcSweep(b.Next<DoubleParameterAccessor>(L"ArcSweep")),
          InclinationAngle(b.Next<DoubleParameterAccessor>(L"InclinationAngle")),
          HeightOfScrew(b.Next<DoubleParameterAccessor>(L"HeightOfScrew")),
          m_parameters(b.Finish()) {}
};

struct AxialLeadInParametersAccessor {
    IntParameterAccessor LeadInType;  // RampType: Line 1, Helix 2, ZigZag 3, Profile 4
    DoubleParameterAccessor LeadInAngle;
    DoubleParameterAccessor MaxCuttingWidth;
    DoubleParameterAccessor MinCuttingWidth;
    Parameters* m_parameters;

    explicit AxialLeadInParametersAccessor(Parameters* p) : AxialLeadInParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AxialLeadInParametersAccessor(DescriptorBinder&& b)
        : LeadInType(b.Next<IntParameterAccessor>(L"LeadInType")),
          LeadInAngle(b.Next<DoubleParameterAccessor>(L"LeadInAngle")),
          MaxCuttingWidth(b.Next<DoubleParameterAccessor>(L"MaxCuttingWidth")),
          MinCuttingWidth(b.Next<DoubleParameterAccessor>(L"MinCuttingWidth")),
          m_parameters(b.Finish()) {}
};

struct PeripheralLeadInParametersAccessor {
    DoubleParameterAccessor ArcRadius;
    DoubleParameterAccessor ArcSweep;
    DoubleParameterAccessor LinearExtension;
    Parameters* m_parameters;

    explicit PeripheralLeadInParametersAccessor(Parameters* p)
        : PeripheralLeadInParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit PeripheralLeadInParametersAccessor(DescriptorBinder&& b)
        : ArcRadius(b.Next<DoubleParameterAccessor>(L"ArcRadius")),
          ArcSweep(b.Next<DoubleParameterAccessor>(L"ArcSweep")),
          LinearExtension(b.Next<DoubleParameterAccessor>(L"LinearExtension")),
          m_parameters(b.Finish()) {}
};

struct LeadInOutParametersAccessor {
    AggregateParameterAccessorT<LeadInOutBaseParametersAccessor> LeadIn;
    AggregateParameterAccessorT<LeadInOutBaseParametersAccessor> LeadOut;
    Parameters* m_parameters;

    explicit LeadInOutParametersAccessor(Parameters* p) : LeadInOutParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit LeadInOutParametersAccessor(DescriptorBinder&& b)
        : LeadIn(b.Next<AggregateParameterAccessorT<LeadInOutBaseParametersAccessor>>(L"LeadIn")),
          LeadOut(b.Next<AggregateParameterAccessorT<LeadInOutBaseParametersAccessor>>(L"LeadOut")),
          m_parameters(b.Finish()) {}
};

// Takes over the pair: its type lists copies of "LeadIn" and "LeadOut" first.
struct LeadInOutExParametersAccessor : LeadInOutParametersAccessor {
    AggregateParameterAccessorT<AxialLeadInParametersAccessor> AxialLeadIn;
    AggregateParameterAccessorT<PeripheralLeadInParametersAccessor> PeripheralLeadIn;

    explicit LeadInOutExParametersAccessor(Parameters* p) : LeadInOutExParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    LeadInOutExParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LeadInOutParametersAccessor(p),
          AxialLeadIn(b.Next<AggregateParameterAccessorT<AxialLeadInParametersAccessor>>(L"AxialLeadIn")),
          PeripheralLeadIn(b.Next<AggregateParameterAccessorT<PeripheralLeadInParametersAccessor>>(L"PeripheralLeadIn")) {
        b.Finish();
    }
};

// Whether a member of the pair (the lead-in or the lead-out group, or one of
// their values) is in use; nothing for a parameter outside the pair. No
// milling conversion sends it: only a completion that splits each approach's
// last move and each retract's first move into lead sections of their own
// reads it, and of it the two lengths (`lengthsTaken`).
inline std::optional<bool> LeadInOutMemberUsed(LeadInOutParametersAccessor& leads, const BaseParameterAccessor& parameter,
                                               bool lengthsTaken) {
    const Parameters* set = parameter.GetParameters();
    if (!set) return std::nullopt;
    if (set == leads.LeadIn->m_parameters || set == leads.LeadOut->m_parameters)
        return lengthsTaken && IsAnyOfParameters(parameter, leads.LeadIn->Length, leads.LeadOut->Length);
    if (IsAnyOfParameters(parameter, leads.LeadIn, leads.LeadOut)) return lengthsTaken;
    return std::nullopt;
}

// The same for the pair extended by the axial and peripheral lead-ins, which
// nothing reads either (a rough enters by the ramp of its lead group).
inline std::optional<bool> LeadInOutMemberUsed(LeadInOutExParametersAccessor& leads, const BaseParameterAccessor& parameter,
                                               bool lengthsTaken) {
    if (const auto used = LeadInOutMemberUsed(static_cast<LeadInOutParametersAccessor&>(leads), parameter, lengthsTaken))
        return used;
    const Parameters* set = parameter.GetParameters();
    if (set && (set == leads.AxialLeadIn->m_parameters || set == leads.PeripheralLeadIn->m_parameters)) return false;
    if (IsAnyOfParameters(parameter, leads.AxialLeadIn, leads.PeripheralLeadIn)) return false;
    return std::nullopt;
}

}  // namespace Kavri::Cam::MW::Milling
