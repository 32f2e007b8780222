#pragma once
// A compound model reference: a height or position given by a model object or
// as a number, with a total offset and the coordinate system it was taken in.
// Strategy types nest it wherever a level is defined.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct CompoundModelRefParametersAccessor {
    ModelRefParameterAccessor Geometry;
    DoubleParameterAccessor Numeric;
    DoubleParameterAccessor TotalOffset;
    BoolParameterAccessor TotalOffsetMode;  // true: TotalOffset gives the level, false: Numeric
    StringParameterAccessor CoordinateSystem;
    Parameters* m_parameters;
    // Whether the bound set's type is this group's type (by identifier); a
    // copy keeps the flag it was given.
    bool m_isValid;

    explicit CompoundModelRefParametersAccessor(Parameters* p)
        : CompoundModelRefParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS

    bool IsValid() const { return m_isValid; }
    explicit operator bool() const { return m_isValid; }

private:
    explicit CompoundModelRefParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<ModelRefParameterAccessor>(L"Geometry")),
          Numeric(b.Next<DoubleParameterAccessor>(L"Numeric")),
          TotalOffset(b.Next<DoubleParameterAccessor>(L"TotalOffset")),
          TotalOffsetMode(b.Next<BoolParameterAccessor>(L"TotalOffsetMode")),
          CoordinateSystem(b.Next<StringParameterAccessor>(L"CoordinateSystem")),
          m_parameters(b.Finish()),
          m_isValid(HasThisType(m_parameters)) {}

    static bool HasThisType(const Parameters* parameters);
};

// The level a nested compound model reference gives: its TotalOffset when
// TotalOffsetMode is set, else its Numeric, as the parameter holds it (unit
// and from-source mark included). Reading may store the nested default into
// the enclosing set, as every first Get() does.
// A model reference group as the geometry groups hold it.
using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

DoubleValue GetCompoundModelRefValue(Compound reference);

}  // namespace Kavri::Cam::MW
