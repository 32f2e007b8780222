#pragma once
// Small parameter groups that exercise the accessor machinery: a root group,
// a group with a nested group and lists, a derived group, and a group whose
// nested default is no nested value.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW::Testing {

struct InnerParametersAccessor {
    IntParameterAccessor Count;
    DoubleParameterAccessor Size;
    Parameters* m_parameters;

    explicit InnerParametersAccessor(Parameters* p) : InnerParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit InnerParametersAccessor(DescriptorBinder&& b)
        : Count(b.Next<IntParameterAccessor>(L"Count")),
          Size(b.Next<DoubleParameterAccessor>(L"Size")),
          m_parameters(b.Finish()) {}
};

struct OuterParametersAccessor {
    AggregateParameterAccessorT<InnerParametersAccessor> Inner;
    AggregateParameterAccessorT<InnerParametersAccessor> Second;
    AggregateCollectionParameterAccessorT<InnerParametersAccessor> Items;
    CollectionParameterAccessorT<ModelRefValue> Refs;
    StringParameterAccessor Name;
    Parameters* m_parameters;

    explicit OuterParametersAccessor(Parameters* p) : OuterParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit OuterParametersAccessor(DescriptorBinder&& b)
        : Inner(b.Next<AggregateParameterAccessorT<InnerParametersAccessor>>(L"Inner")),
          Second(b.Next<AggregateParameterAccessorT<InnerParametersAccessor>>(L"Second")),
          Items(b.Next<AggregateCollectionParameterAccessorT<InnerParametersAccessor>>(L"Items")),
          Refs(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Refs")),
          Name(b.Next<StringParameterAccessor>(L"Name")),
          m_parameters(b.Finish()) {}
};

// Takes over Outer's parameters and adds a flag.
struct DerivedOuterParametersAccessor : OuterParametersAccessor {
    BoolParameterAccessor Flag;

    explicit DerivedOuterParametersAccessor(Parameters* p) : DerivedOuterParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    DerivedOuterParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : OuterParametersAccessor(p), Flag(b.Next<BoolParameterAccessor>(L"Flag")) {
        b.Finish();
    }
};

// A nested-group parameter whose default is a plain number (no nested value).
struct OddParametersAccessor {
    AggregateParameterAccessorT<InnerParametersAccessor> Loose;
    Parameters* m_parameters;

    explicit OddParametersAccessor(Parameters* p) : OddParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit OddParametersAccessor(DescriptorBinder&& b)
        : Loose(b.Next<AggregateParameterAccessorT<InnerParametersAccessor>>(L"Loose")), m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Testing
