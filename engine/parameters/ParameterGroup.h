#pragma once
// The declarations every group accessor shares. A group accessor is a plain
// class of public members, one per parameter in table order; its constructor
// from a parameter set binds them through a DescriptorBinder:
//
//   struct FooParametersAccessor {
//       DoubleParameterAccessor Depth;
//       Parameters* m_parameters;
//       explicit FooParametersAccessor(Parameters* p) : FooParametersAccessor(DescriptorBinder(p, Holder())) {}
//       KAVRI_PARAMETER_GROUP_STATICS
//   private:
//       explicit FooParametersAccessor(DescriptorBinder&& b)
//           : Depth(b.Next<DoubleParameterAccessor>(L"Depth")), m_parameters(b.Finish()) {}
//   };
//
// and in its unit: KAVRI_DEFINE_PARAMETER_GROUP(FooParametersAccessor, FooSpec) where FooSpec() returns
// the group's GroupSpec, plus the definition of GetVersion().

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/ParameterTypeBuilder.h"

#define KAVRI_PARAMETER_GROUP_STATICS                                          \
public:                                                                        \
    static std::shared_ptr<const ::Kavri::Cam::ParametersType> GetType();      \
    static uint32_t GetVersion();                                              \
                                                                               \
private:                                                                       \
    static const ::Kavri::Cam::MW::ParametersTypeHolder& Holder();             \
                                                                               \
public:

#define KAVRI_DEFINE_PARAMETER_GROUP(Class, SpecFunction)                                            \
    const ::Kavri::Cam::MW::ParametersTypeHolder& Class::Holder() {                                  \
        static const ::Kavri::Cam::MW::ParametersTypeHolder holder =                                 \
            ::Kavri::Cam::MW::BuildParametersType(SpecFunction(), Class::GetVersion());              \
        return holder;                                                                               \
    }                                                                                                \
    std::shared_ptr<const ::Kavri::Cam::ParametersType> Class::GetType() { return Holder().type; }
