#pragma once
// The parameters of a face milling machining: the top-level group Face nests
// the geometry (what is faced and down to which plane), the strategy (layers,
// direction, angle, stepover), the milling cutting regime and the auxiliary
// transformations (entry, exit, leads, links, levels).

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/MillingMachiningParametersAccessors.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

// The value list of FaceGeometry.ShapeBorder (Profile 0, Rectangle 1), in the
// key domain "KavriCAM:MW.Wireframe"; one object per process.
std::shared_ptr<EnumDescriptors> GetShapeBorderDescriptors();

// What is faced: the part, the stock or picked elements, down to the driving
// plane, within the outline or its enclosing rectangle.
struct FaceGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;  // Part 0, Stock 1, UserDefined 2
    CollectionParameterAccessorT<ModelRefValue> Elements;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> DrivingPlane;
    IntParameterAccessor ToolLocation;  // FaceToolLocation
    DoubleParameterAccessor BorderExpansion;
    DoubleParameterAccessor GlobalOffset;
    IntParameterAccessor ShapeBorder;  // Profile 0, Rectangle 1
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;

    explicit FaceGeometryParametersAccessor(Parameters* p)
        : FaceGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    FaceGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          DrivingPlane(b.Next<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>>(L"DrivingPlane")),
          ToolLocation(b.Next<IntParameterAccessor>(L"ToolLocation")),
          BorderExpansion(b.Next<DoubleParameterAccessor>(L"BorderExpansion")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          ShapeBorder(b.Next<IntParameterAccessor>(L"ShapeBorder")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")) {
        b.Finish();
    }
};

// How the face is cut: layers, one-way direction or zig-zag, the passes'
// angle or the automatic one, a single pass, the stepover.
struct FaceStrategyParametersAccessor : LayersStrategyParametersAccessor {
    IntParameterAccessor MachiningDirection;  // OneWayMachiningDirection
    BoolParameterAccessor ZigZag;
    BoolParameterAccessor AutomaticOrientation;
    DoubleParameterAccessor MachiningAngleInYX;
    BoolParameterAccessor SinglePass;
    DoubleParameterAccessor MaxStepover;
    DoubleParameterAccessor CutTolerance;
    IntParameterAccessor ToolPointContact;

    explicit FaceStrategyParametersAccessor(Parameters* p)
        : FaceStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    FaceStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          MachiningDirection(b.Next<IntParameterAccessor>(L"MachiningDirection")),
          ZigZag(b.Next<BoolParameterAccessor>(L"ZigZag")),
          AutomaticOrientation(b.Next<BoolParameterAccessor>(L"AutomaticOrientation")),
          MachiningAngleInYX(b.Next<DoubleParameterAccessor>(L"MachiningAngleInYX")),
          SinglePass(b.Next<BoolParameterAccessor>(L"SinglePass")),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

// Links, transitions, entry and exit, leads and movement levels.
struct FaceAuxiliaryTransformationParametersAccessor : Milling::InlineLinksAuxiliaryTransformationParameters {
    explicit FaceAuxiliaryTransformationParametersAccessor(Parameters* p)
        : InlineLinksAuxiliaryTransformationParameters(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The parameter type of every face milling machining.
struct FaceParametersAccessor
    : Milling::MillingParametersAccessorT<FaceGeometryParametersAccessor, FaceStrategyParametersAccessor,
                                          FaceAuxiliaryTransformationParametersAccessor> {
    explicit FaceParametersAccessor(Parameters* p) : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Wireframe
