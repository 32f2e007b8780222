#pragma once
// The parameters of a plunge machining: the top-level group Plunge nests the
// geometry (what is machined, contours per layer or from one section, area
// elements, pre-drilled points, allowances, stock, fixture), the strategy
// (rough or profile on top of the shared layer settings, pass form, step
// along the trajectory), the milling cutting regime and the auxiliary
// transformation (entry, exit, links, leads, levels, transitions).

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/MillingMachiningParametersAccessors.h"
#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"

namespace Kavri::Cam::MW::Plunge {

enum class ContourControlMode : int { FirstLayer = 0, EachLayer = 1 };
enum class PlungeStrategyKind : int { Rough = 0, Profile = 1 };
enum class PlungeSourceGeometry : int { Part = 0, UserDefined = 2 };

// Shared value lists of the plunge domain "KavriCAM:MW.Plunge", one object per process.
std::shared_ptr<EnumDescriptors> GetContourControlModeDescriptors();
std::shared_ptr<EnumDescriptors> GetStrategyDescriptors();

// One pre-drilled point: the picked point, the hole's diameter and depth.
struct DrillingPointParametersAccessor {
    ModelRefParameterAccessor Point;
    DoubleParameterAccessor Diameter;
    DoubleParameterAccessor Depth;
    Parameters* m_parameters;

    explicit DrillingPointParametersAccessor(Parameters* p)
        : DrillingPointParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit DrillingPointParametersAccessor(DescriptorBinder&& b)
        : Point(b.Next<ModelRefParameterAccessor>(L"Point")),
          Diameter(b.Next<DoubleParameterAccessor>(L"Diameter")),
          Depth(b.Next<DoubleParameterAccessor>(L"Depth")),
          m_parameters(b.Finish()) {}
};

struct PlungeGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;  // PlungeSourceGeometry
    CollectionParameterAccessorT<ModelRefValue> Elements;
    IntParameterAccessor ContourControlMode;
    AggregateCollectionParameterAccessorT<AreaElementParametersAccessor> AreaElements;
    IntParameterAccessor CommonBorder;  // FaceToolLocation
    DoubleParameterAccessor CommonBorderOffset;
    IntParameterAccessor AxisProjection;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> SectionLevel;
    AggregateCollectionParameterAccessorT<DrillingPointParametersAccessor> PreliminarilyDrillingPoints;
    IntParameterAccessor PartAllowance;  // AllowanceType
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    IntParameterAccessor CutSide;  // Auto 0, Inside 1, Outside 2
    DoubleParameterAccessor MaxStepover;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;

    explicit PlungeGeometryParametersAccessor(Parameters* p)
        : PlungeGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    PlungeGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          ContourControlMode(b.Next<IntParameterAccessor>(L"ContourControlMode")),
          AreaElements(b.Next<AggregateCollectionParameterAccessorT<AreaElementParametersAccessor>>(L"AreaElements")),
          CommonBorder(b.Next<IntParameterAccessor>(L"CommonBorder")),
          CommonBorderOffset(b.Next<DoubleParameterAccessor>(L"CommonBorderOffset")),
          AxisProjection(b.Next<IntParameterAccessor>(L"AxisProjection")),
          SectionLevel(b.Next<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>>(L"SectionLevel")),
          PreliminarilyDrillingPoints(b.Next<AggregateCollectionParameterAccessorT<DrillingPointParametersAccessor>>(
              L"PreliminarilyDrillingPoints")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          CutSide(b.Next<IntParameterAccessor>(L"CutSide")),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

struct PlungeStrategyParametersAccessor : LayersStrategyParametersAccessor {
    IntParameterAccessor Strategy;  // PlungeStrategyKind
    IntParameterAccessor PassForm;  // Equidistant 1, Spiral 2, Adaptive 4
    IntParameterAccessor MachiningDirection;
    BoolParameterAccessor Zigzag;
    DoubleParameterAccessor StepAlongTrajectory;
    DoubleParameterAccessor ClimbStepoverPercentage;
    DoubleParameterAccessor ConventionalStepoverPercentage;
    DoubleParameterAccessor CutTolerance;
    IntParameterAccessor ToolPointContact;

    explicit PlungeStrategyParametersAccessor(Parameters* p)
        : PlungeStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    PlungeStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          Strategy(b.Next<IntParameterAccessor>(L"Strategy")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          MachiningDirection(b.Next<IntParameterAccessor>(L"MachiningDirection")),
          Zigzag(b.Next<BoolParameterAccessor>(L"Zigzag")),
          StepAlongTrajectory(b.Next<DoubleParameterAccessor>(L"StepAlongTrajectory")),
          ClimbStepoverPercentage(b.Next<DoubleParameterAccessor>(L"ClimbStepoverPercentage")),
          ConventionalStepoverPercentage(b.Next<DoubleParameterAccessor>(L"ConventionalStepoverPercentage")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

struct PlungeTransitionTypesParametersAccessor {
    AggregateParameterAccessorT<Milling::TransitionTypeBaseParametersAccessor> LinksBetweenLines;
    AggregateParameterAccessorT<Milling::TransitionTypeBaseParametersAccessor> LinksBetweenZones;
    Parameters* m_parameters;

    explicit PlungeTransitionTypesParametersAccessor(Parameters* p)
        : PlungeTransitionTypesParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit PlungeTransitionTypesParametersAccessor(DescriptorBinder&& b)
        : LinksBetweenLines(
              b.Next<AggregateParameterAccessorT<Milling::TransitionTypeBaseParametersAccessor>>(L"LinksBetweenLines")),
          LinksBetweenZones(
              b.Next<AggregateParameterAccessorT<Milling::TransitionTypeBaseParametersAccessor>>(L"LinksBetweenZones")),
          m_parameters(b.Finish()) {}
};

// Whether `parameter` belongs to the group or to one of its link kinds.
inline bool HoldsMember(PlungeTransitionTypesParametersAccessor& types, const BaseParameterAccessor& parameter) {
    const Parameters* set = parameter.GetParameters();
    return set && (set == types.m_parameters || set == types.LinksBetweenLines->m_parameters ||
                   set == types.LinksBetweenZones->m_parameters);
}

struct LinksParametersAccessor : Milling::LinksParametersAccessorT<PlungeTransitionTypesParametersAccessor> {
    explicit LinksParametersAccessor(Parameters* p) : LinksParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

struct PlungeAuxiliaryTransformationParametersAccessor
    : Milling::AuxiliaryTransformationParametersAccessorT<LinksParametersAccessor, Milling::LeadInOutParametersAccessor> {
    explicit PlungeAuxiliaryTransformationParametersAccessor(Parameters* p)
        : AuxiliaryTransformationParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The parameter type of every plunge machining.
struct PlungeParametersAccessor
    : Milling::MillingParametersAccessorT<PlungeGeometryParametersAccessor, PlungeStrategyParametersAccessor,
                                          PlungeAuxiliaryTransformationParametersAccessor> {
    explicit PlungeParametersAccessor(Parameters* p) : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Plunge
