#pragma once
// The parameter groups of a face machining: what is faced (the geometry, the
// side the material lies on, the axis and the diameters), how (the cutting
// direction, the depth in passes), the turning regime and the turning
// auxiliary movements.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

// The side of the face the material lies on.
enum class MaterialSideType { Auto = 0, Right = 1, Left = 2 };
std::shared_ptr<EnumDescriptors> GetMaterialSideTypeDescriptors();

struct FaceGeometryParametersAccessor {
    IntParameterAccessor SourceGeometry;  // 0 Part, 2 UserDefined
    ModelRefParameterAccessor Element;
    IntParameterAccessor MaterialSide;  // MaterialSideType
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> Axis;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> OuterDiameter;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> InsideDiameter;
    DoubleParameterAccessor AxialOffset;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor LimitsOffset;
    BoolParameterAccessor UseHolderClearance;
    DoubleParameterAccessor HolderClearance;
    StringParameterAccessor ExcludedGeometries;  // object identifiers separated by ";"
    Parameters* m_parameters;

    explicit FaceGeometryParametersAccessor(Parameters* p)
        : FaceGeometryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    explicit FaceGeometryParametersAccessor(DescriptorBinder&& b)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          MaterialSide(b.Next<IntParameterAccessor>(L"MaterialSide")),
          Axis(b.Next<Compound>(L"Axis")),
          OuterDiameter(b.Next<Compound>(L"OuterDiameter")),
          InsideDiameter(b.Next<Compound>(L"InsideDiameter")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          UseHolderClearance(b.Next<BoolParameterAccessor>(L"UseHolderClearance")),
          HolderClearance(b.Next<DoubleParameterAccessor>(L"HolderClearance")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          m_parameters(b.Finish()) {}
};

struct FaceStrategyParametersAccessor {
    IntParameterAccessor Reverse;  // CuttingDirection: 0 ToAxis, 1 FromAxis
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor TotalDepth;
    IntParameterAccessor MultiPassesNumber;
    DoubleParameterAccessor StepBetweenPasses;
    DoubleParameterAccessor CutTolerance;  // a plain number
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;
    Parameters* m_parameters;

    explicit FaceStrategyParametersAccessor(Parameters* p)
        : FaceStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit FaceStrategyParametersAccessor(DescriptorBinder&& b)
        : Reverse(b.Next<IntParameterAccessor>(L"Reverse")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          TotalDepth(b.Next<DoubleParameterAccessor>(L"TotalDepth")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          StepBetweenPasses(b.Next<DoubleParameterAccessor>(L"StepBetweenPasses")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")),
          m_parameters(b.Finish()) {}
};

struct FaceParametersAccessor
    : TurningParametersAccessorT<FaceGeometryParametersAccessor,
                                 FaceStrategyParametersAccessor> {
    explicit FaceParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Turning
