#pragma once
// The parameters of a triangle-mesh rough machining: the top-level group Rough
// nests the geometry (what is machined, allowances, stock, fixture, limits),
// the strategy (sub-strategy, pass form, stepovers, layers), the milling
// cutting regime and the auxiliary transformation (entry, exit, links, leads,
// levels, transitions).
//
// A job document names a parameter by its group path, for example
// Strategy.PassForm or Geometry.MinZ.Numeric.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/MillingMachiningParametersAccessors.h"
#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "engine/parameters/shared/BoundingElementParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/StrategyBaseParametersAccessor.h"

namespace Kavri::Cam::MW::TriangleBased {

// The sub-strategies of Strategy.Strategies (Rough 0, ConstantZ 1, Flatlands
// 2, Complex 3), in the key domain "KavriCAM:MW.TriangeBased.Rough"; one
// object per process.
std::shared_ptr<EnumDescriptors> GetRoughStrategiesDescriptors();

enum class RoughStrategies : int { Rough = 0, ConstantZ = 1, Flatlands = 2, Complex = 3 };
enum class RoughPassForm : int { ParallelPasses = 0, Equidistant = 1, Spiral = 2, Adaptive = 4, Cycloid = 5 };
enum class RoughSourceGeometry : int { Part = 0, UserDefined = 2 };

struct RoughGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;  // Part 0, UserDefined 2
    CollectionParameterAccessorT<ModelRefValue> Elements;
    IntParameterAccessor FilterWalls;  // TypeWalls
    AggregateCollectionParameterAccessorT<AreaElementParametersAccessor> AreaElements;
    IntParameterAccessor CommonBorder;  // FaceToolLocation
    DoubleParameterAccessor CommonBorderOffset;
    IntParameterAccessor PointContact;
    IntParameterAccessor DirectionArea;  // Inside 0, Outside 1
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    IntParameterAccessor PartAllowance;  // AllowanceType
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    AggregateCollectionParameterAccessorT<BoundingElementParametersAccessor> BoundingElements;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;

    explicit RoughGeometryParametersAccessor(Parameters* p)
        : RoughGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    RoughGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          FilterWalls(b.Next<IntParameterAccessor>(L"FilterWalls")),
          AreaElements(b.Next<AggregateCollectionParameterAccessorT<AreaElementParametersAccessor>>(L"AreaElements")),
          CommonBorder(b.Next<IntParameterAccessor>(L"CommonBorder")),
          CommonBorderOffset(b.Next<DoubleParameterAccessor>(L"CommonBorderOffset")),
          PointContact(b.Next<IntParameterAccessor>(L"PointContact")),
          DirectionArea(b.Next<IntParameterAccessor>(L"DirectionArea")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          BoundingElements(
              b.Next<AggregateCollectionParameterAccessorT<BoundingElementParametersAccessor>>(L"BoundingElements")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

struct RoughStrategyParametersAccessor : StrategyBaseParametersAccessor {
    IntParameterAccessor Strategies;  // RoughStrategies
    IntParameterAccessor PassForm;    // RoughPassForm
    BoolParameterAccessor ReverseCuttingOrder;
    IntParameterAccessor InitialMachiningPositionZ;  // Top 2, Bottom 3
    IntParameterAccessor OneWayMachiningDirection;
    BoolParameterAccessor ZigZag;
    BoolParameterAccessor ClosedOffset;
    DoubleParameterAccessor MachiningAngleInYX;
    DoubleParameterAccessor RadiusCycloid;
    DoubleParameterAccessor WidthCycloid;
    DoubleParameterAccessor MaxStepoverCycloid;
    DoubleParameterAccessor MaxStepover;
    DoubleParameterAccessor ClimbStepoverPercentage;
    DoubleParameterAccessor ConventionalStepoverPercentage;
    IntParameterAccessor MachiningPriority;  // Levels 0, Regions 1
    BoolParameterAccessor FinalContourPass;
    DoubleParameterAccessor Spacing;
    DoubleParameterAccessor ProfilePassOverlapLength;
    IntParameterAccessor MachiningPassMachiningOrder;
    IntParameterAccessor ToolPointContact;

    explicit RoughStrategyParametersAccessor(Parameters* p)
        : RoughStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    RoughStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : StrategyBaseParametersAccessor(p),
          Strategies(b.Next<IntParameterAccessor>(L"Strategies")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          ReverseCuttingOrder(b.Next<BoolParameterAccessor>(L"ReverseCuttingOrder")),
          InitialMachiningPositionZ(b.Next<IntParameterAccessor>(L"InitialMachiningPositionZ")),
          OneWayMachiningDirection(b.Next<IntParameterAccessor>(L"OneWayMachiningDirection")),
          ZigZag(b.Next<BoolParameterAccessor>(L"ZigZag")),
          ClosedOffset(b.Next<BoolParameterAccessor>(L"ClosedOffset")),
          MachiningAngleInYX(b.Next<DoubleParameterAccessor>(L"MachiningAngleInYX")),
          RadiusCycloid(b.Next<DoubleParameterAccessor>(L"RadiusCycloid")),
          WidthCycloid(b.Next<DoubleParameterAccessor>(L"WidthCycloid")),
          MaxStepoverCycloid(b.Next<DoubleParameterAccessor>(L"MaxStepoverCycloid")),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          ClimbStepoverPercentage(b.Next<DoubleParameterAccessor>(L"ClimbStepoverPercentage")),
          ConventionalStepoverPercentage(b.Next<DoubleParameterAccessor>(L"ConventionalStepoverPercentage")),
          MachiningPriority(b.Next<IntParameterAccessor>(L"MachiningPriority")),
          FinalContourPass(b.Next<BoolParameterAccessor>(L"FinalContourPass")),
          Spacing(b.Next<DoubleParameterAccessor>(L"Spacing")),
          ProfilePassOverlapLength(b.Next<DoubleParameterAccessor>(L"ProfilePassOverlapLength")),
          MachiningPassMachiningOrder(b.Next<IntParameterAccessor>(L"MachiningPassMachiningOrder")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

struct RoughLinksParametersAccessor : Milling::LinksParametersAccessorT<Milling::TransitionTypesParametersAccessor> {
    explicit RoughLinksParametersAccessor(Parameters* p) : LinksParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

struct RoughAuxiliaryTransformationParametersAccessor
    : Milling::AuxiliaryTransformationParametersAccessorT<RoughLinksParametersAccessor,
                                                          Milling::LeadInOutExParametersAccessor> {
    explicit RoughAuxiliaryTransformationParametersAccessor(Parameters* p)
        : AuxiliaryTransformationParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The parameter type of every triangle-mesh rough machining.
struct RoughParametersAccessor
    : Milling::MillingParametersAccessorT<RoughGeometryParametersAccessor, RoughStrategyParametersAccessor,
                                          RoughAuxiliaryTransformationParametersAccessor> {
    explicit RoughParametersAccessor(Parameters* p) : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::TriangleBased
