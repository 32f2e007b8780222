#pragma once
// The parameters of a triangle-mesh constant-cusp machining: the top-level
// group ConstantCusp nests the geometry (what is machined and how it is
// bounded, allowances, stock, fixture, slope limits), the strategy (pass
// form, stepover, steep regions, layers, side passes), the milling cutting
// regime and the auxiliary transformation (entry, exit, links, leads,
// levels, transitions).
//
// A job document names a parameter by its group path, for example
// Strategy.PassForm or Geometry.MachiningGeometry.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/MillingMachiningParametersAccessors.h"
#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"

namespace Kavri::Cam::MW::TriangleBased {

enum class CuspMachiningGeometry : int { Mesh = 0, UVCurves = 1, Angles = 2 };
enum class CuspControlGeometryMode : int {
    Auto = 0, PerpendicularCurve = 1, ParallelCurve = 2, ParallelSurface = 3, BetweenCurves = 4, BetweenSurfaces = 5
};
enum class CuspPassForm : int { ParallelPasses = 0, Equidistant = 1, Spiral = 2 };
enum class CuspDirectionPasses : int { OneWay = 0, Zigzag = 1, Up = 2, Down = 3 };
enum class CuspOrderPasses : int { Step = 0, Region = 1 };
enum class CuspStrategyImprove : int { Perpendicular = 1, Adaptive = 2, AdaptiveCut = 3 };
// The constant-cusp side of the passes; not the shared CutSide list (Auto 0, Inside 1, Outside 2).
enum class CuspCutSide : int { Inside = 0, Outside = 1, Both = 2 };
enum class CuspPassesNumberMode : int { Auto = 0, User = 1 };
enum class CuspSourceGeometry : int { Part = 0, UserDefined = 2 };

// The value lists of the domain "KavriCAM:MW.TriangeBased.ConstantCusp";
// each is one object per process.
std::shared_ptr<EnumDescriptors> GetCuspMachiningGeometryDescriptors();
std::shared_ptr<EnumDescriptors> GetCuspControlGeometryModeDescriptors();
std::shared_ptr<EnumDescriptors> GetCuspDirectionPassesDescriptors();
std::shared_ptr<EnumDescriptors> GetCuspOrderPassesDescriptors();
std::shared_ptr<EnumDescriptors> GetCuspCutSideDescriptors();
std::shared_ptr<EnumDescriptors> GetCuspPassesNumberModeDescriptors();

struct ConstantCuspGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor MachiningGeometry;  // CuspMachiningGeometry
    IntParameterAccessor SourceGeometry;     // Part 0, UserDefined 2
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> Elements;
    IntParameterAccessor ControlGeometryMode;  // CuspControlGeometryMode
    AggregateCollectionParameterAccessorT<AreaElementParametersAccessor> AreaElements;
    CollectionParameterAccessorT<ModelRefValue> AreaElementsUV;
    IntParameterAccessor CommonBorder;  // FaceToolLocation
    DoubleParameterAccessor CommonBorderOffset;
    IntParameterAccessor PointContact;
    IntParameterAccessor DirectionArea;   // Inside 0, Outside 1
    IntParameterAccessor AxisProjection;  // X 0, Y 1, Z 2
    BoolParameterAccessor UseLimitAngle;
    DoubleParameterAccessor FirstLimitAngle;
    DoubleParameterAccessor SecondLimitAngle;
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> ControlGeometry;
    IntParameterAccessor MachiningBoundary;
    DoubleParameterAccessor BoundaryOffset;
    IntParameterAccessor PartAllowance;  // AllowanceType
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;

    explicit ConstantCuspGeometryParametersAccessor(Parameters* p)
        : ConstantCuspGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ConstantCuspGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          MachiningGeometry(b.Next<IntParameterAccessor>(L"MachiningGeometry")),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>>(L"Elements")),
          ControlGeometryMode(b.Next<IntParameterAccessor>(L"ControlGeometryMode")),
          AreaElements(b.Next<AggregateCollectionParameterAccessorT<AreaElementParametersAccessor>>(L"AreaElements")),
          AreaElementsUV(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"AreaElementsUV")),
          CommonBorder(b.Next<IntParameterAccessor>(L"CommonBorder")),
          CommonBorderOffset(b.Next<DoubleParameterAccessor>(L"CommonBorderOffset")),
          PointContact(b.Next<IntParameterAccessor>(L"PointContact")),
          DirectionArea(b.Next<IntParameterAccessor>(L"DirectionArea")),
          AxisProjection(b.Next<IntParameterAccessor>(L"AxisProjection")),
          UseLimitAngle(b.Next<BoolParameterAccessor>(L"UseLimitAngle")),
          FirstLimitAngle(b.Next<DoubleParameterAccessor>(L"FirstLimitAngle")),
          SecondLimitAngle(b.Next<DoubleParameterAccessor>(L"SecondLimitAngle")),
          ControlGeometry(b.Next<AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>>(L"ControlGeometry")),
          MachiningBoundary(b.Next<IntParameterAccessor>(L"MachiningBoundary")),
          BoundaryOffset(b.Next<DoubleParameterAccessor>(L"BoundaryOffset")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

struct ConstantCuspStrategyParametersAccessor : ToleranceParamsParametersAccessor {
    IntParameterAccessor PassForm;                  // CuspPassForm
    IntParameterAccessor InitialMachiningPosition;  // Inside 0, Outside 1, Top 2, Bottom 3, Auto 4
    BoolParameterAccessor Reverse;
    IntParameterAccessor OneWayMachiningDirection;  // Climb 0, Conventional 1
    IntParameterAccessor DirectionPasses;           // CuspDirectionPasses
    BoolParameterAccessor ZigZag;
    DoubleParameterAccessor MaxStepover;
    IntParameterAccessor MultiPassesNumber;
    DoubleParameterAccessor MachiningAngleInYX;
    BoolParameterAccessor MultiPassesOnFullWidthCut;
    BoolParameterAccessor ProcessSteepRegion;
    IntParameterAccessor StrategyImprove;  // CuspStrategyImprove
    IntParameterAccessor OrderPasses;      // CuspOrderPasses
    DoubleParameterAccessor MinStep;       // percent of MaxStepover
    DoubleParameterAccessor DetectionThresholdDistance;
    DoubleParameterAccessor PassExtension;
    AggregateParameterAccessorT<LayersStrategyParametersAccessor> Layers;
    IntParameterAccessor OrderSlices;  // Levels 0, Regions 1
    DoubleParameterAccessor DepthStep;
    IntParameterAccessor CutSide;           // CuspCutSide
    IntParameterAccessor PassesNumberMode;  // CuspPassesNumberMode
    IntParameterAccessor PassesNumberOutside;
    IntParameterAccessor PassesNumberInside;
    CollectionParameterAccessorT<ModelRefValue> GroupingSurfaces;
    IntParameterAccessor ToolPointContact;  // Auto 0, Center 1, Face 2, Radius 3, User 4

    explicit ConstantCuspStrategyParametersAccessor(Parameters* p)
        : ConstantCuspStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ConstantCuspStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : ToleranceParamsParametersAccessor(p),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          InitialMachiningPosition(b.Next<IntParameterAccessor>(L"InitialMachiningPosition")),
          Reverse(b.Next<BoolParameterAccessor>(L"Reverse")),
          OneWayMachiningDirection(b.Next<IntParameterAccessor>(L"OneWayMachiningDirection")),
          DirectionPasses(b.Next<IntParameterAccessor>(L"DirectionPasses")),
          ZigZag(b.Next<BoolParameterAccessor>(L"ZigZag")),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          MachiningAngleInYX(b.Next<DoubleParameterAccessor>(L"MachiningAngleInYX")),
          MultiPassesOnFullWidthCut(b.Next<BoolParameterAccessor>(L"MultiPassesOnFullWidthCut")),
          ProcessSteepRegion(b.Next<BoolParameterAccessor>(L"ProcessSteepRegion")),
          StrategyImprove(b.Next<IntParameterAccessor>(L"StrategyImprove")),
          OrderPasses(b.Next<IntParameterAccessor>(L"OrderPasses")),
          MinStep(b.Next<DoubleParameterAccessor>(L"MinStep")),
          DetectionThresholdDistance(b.Next<DoubleParameterAccessor>(L"DetectionThresholdDistance")),
          PassExtension(b.Next<DoubleParameterAccessor>(L"PassExtension")),
          Layers(b.Next<AggregateParameterAccessorT<LayersStrategyParametersAccessor>>(L"Layers")),
          OrderSlices(b.Next<IntParameterAccessor>(L"OrderSlices")),
          DepthStep(b.Next<DoubleParameterAccessor>(L"DepthStep")),
          CutSide(b.Next<IntParameterAccessor>(L"CutSide")),
          PassesNumberMode(b.Next<IntParameterAccessor>(L"PassesNumberMode")),
          PassesNumberOutside(b.Next<IntParameterAccessor>(L"PassesNumberOutside")),
          PassesNumberInside(b.Next<IntParameterAccessor>(L"PassesNumberInside")),
          GroupingSurfaces(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"GroupingSurfaces")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

// The links of a constant-cusp machining (this strategy's own group).
struct LinksParametersAccessor : Milling::LinksParametersAccessorT<Milling::TransitionTypesParametersAccessor> {
    explicit LinksParametersAccessor(Parameters* p) : LinksParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

struct ConstantCuspAuxiliaryTransformationParametersAccessor
    : Milling::AuxiliaryTransformationParametersAccessorT<LinksParametersAccessor, Milling::LeadInOutParametersAccessor> {
    explicit ConstantCuspAuxiliaryTransformationParametersAccessor(Parameters* p)
        : AuxiliaryTransformationParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The parameter type of every triangle-mesh constant-cusp machining.
struct ConstantCuspParametersAccessor
    : Milling::MillingParametersAccessorT<ConstantCuspGeometryParametersAccessor, ConstantCuspStrategyParametersAccessor,
                                          ConstantCuspAuxiliaryTransformationParametersAccessor> {
    explicit ConstantCuspParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::TriangleBased
