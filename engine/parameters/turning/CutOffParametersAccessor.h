#pragma once
// The parameter groups of a cut-off machining: what is parted off (the
// geometry, the axial position and the outer and inside diameters), how the
// blade plunges (pecks, their step and back-off), the turning regime and the
// turning auxiliary movements.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

struct CutOffGeometryParametersAccessor {
    IntParameterAccessor SourceGeometry;  // 0 Part, 2 UserDefined
    ModelRefParameterAccessor Element;
    StringParameterAccessor ExcludedGeometries;  // object identifiers separated by ";"
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> Axis;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> OuterDiameter;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> InsideDiameter;
    DoubleParameterAccessor AxialOffset;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor LimitsOffset;
    BoolParameterAccessor UseHolderClearance;
    DoubleParameterAccessor HolderClearance;
    Parameters* m_parameters;

    explicit CutOffGeometryParametersAccessor(Parameters* p)
        : CutOffGeometryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    explicit CutOffGeometryParametersAccessor(DescriptorBinder&& b)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          Axis(b.Next<Compound>(L"Axis")),
          OuterDiameter(b.Next<Compound>(L"OuterDiameter")),
          InsideDiameter(b.Next<Compound>(L"InsideDiameter")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          UseHolderClearance(b.Next<BoolParameterAccessor>(L"UseHolderClearance")),
          HolderClearance(b.Next<DoubleParameterAccessor>(L"HolderClearance")),
          m_parameters(b.Finish()) {}
};

struct CutOffStrategyParametersAccessor {
    BoolParameterAccessor MultipleCuts;
    DoubleParameterAccessor StepPlunge;
    DoubleParameterAccessor Retract;
    DoubleParameterAccessor CutTolerance;  // a plain number
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;
    Parameters* m_parameters;

    explicit CutOffStrategyParametersAccessor(Parameters* p)
        : CutOffStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit CutOffStrategyParametersAccessor(DescriptorBinder&& b)
        : MultipleCuts(b.Next<BoolParameterAccessor>(L"MultipleCuts")),
          StepPlunge(b.Next<DoubleParameterAccessor>(L"StepPlunge")),
          Retract(b.Next<DoubleParameterAccessor>(L"Retract")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")),
          m_parameters(b.Finish()) {}
};

struct CutOffParametersAccessor
    : TurningParametersAccessorT<CutOffGeometryParametersAccessor,
                                 CutOffStrategyParametersAccessor> {
    explicit CutOffParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The defaults the cut-off and face geometry groups share: the axis and the
// two diameters are taken from the model until set.
GroupSpec& OverrideTurningGeometryDefaults(GroupSpec& spec);

}  // namespace Kavri::Cam::MW::Turning
