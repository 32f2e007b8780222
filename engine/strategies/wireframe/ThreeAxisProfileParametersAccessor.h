#pragma once
// The parameters of a three-axis profile machining: the top-level group
// ThreeAxisProfile nests the geometry (the drive curves and how the tool sits
// against them), the strategy (passes, layers and their order), the milling
// cutting regime and the auxiliary transformations (entry, exit, leads,
// links, levels).

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/MillingMachiningParametersAccessors.h"
#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

// The value list of ThreeAxisProfileStrategy.SortingOptions (FromTop 0,
// FromBottom 1), in the key domain "KavriCAM:MW.Wireframe"; one object per process.
std::shared_ptr<EnumDescriptors> GetSortingOptionsDescriptors();

// The drive curves (the part's or picked elements), the containment, the
// side the tool keeps to, allowances and the fixture.
struct ThreeAxisProfileGeometryParametersAccessor : GougeCollisionControlParametersAccessor {
    IntParameterAccessor SourceGeometry;  // Part 0, UserDefined 2
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> Elements;
    StringParameterAccessor ExcludedGeometries;  // part object keys, ";" between them
    CollectionParameterAccessorT<ModelRefValue> AreaElements;
    IntParameterAccessor AxisProjection;       // X 0, Y 1, Z 2
    IntParameterAccessor MachiningSide;        // Left 0, Right 1, Center 2, Outside 3, Inside 4
    IntParameterAccessor ProcessingDirection;  // Clockwise 0, CounterClockwise 1
    IntParameterAccessor PartAllowance;        // Global 0, RadialAxial 1
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;

    explicit ThreeAxisProfileGeometryParametersAccessor(Parameters* p)
        : ThreeAxisProfileGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ThreeAxisProfileGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GougeCollisionControlParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>>(L"Elements")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          AreaElements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"AreaElements")),
          AxisProjection(b.Next<IntParameterAccessor>(L"AxisProjection")),
          MachiningSide(b.Next<IntParameterAccessor>(L"MachiningSide")),
          ProcessingDirection(b.Next<IntParameterAccessor>(L"ProcessingDirection")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

// Extra passes beside the curve and layers above it, their order, and how
// the tool touches the curve.
struct ThreeAxisProfileStrategyParametersAccessor : ToleranceParamsParametersAccessor {
    DoubleParameterAccessor MaxStepover;
    IntParameterAccessor MultiPassesNumber;
    IntParameterAccessor OrderPasses;  // Levels 0, Regions 1
    IntParameterAccessor LayersNumber;
    DoubleParameterAccessor DepthStep;
    IntParameterAccessor OrderSlices;     // Levels 0, Regions 1
    IntParameterAccessor SortingOptions;  // FromTop 0, FromBottom 1
    IntParameterAccessor ToolPointContact;  // Auto 0, User 4

    explicit ThreeAxisProfileStrategyParametersAccessor(Parameters* p)
        : ThreeAxisProfileStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ThreeAxisProfileStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : ToleranceParamsParametersAccessor(p),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          OrderPasses(b.Next<IntParameterAccessor>(L"OrderPasses")),
          LayersNumber(b.Next<IntParameterAccessor>(L"LayersNumber")),
          DepthStep(b.Next<DoubleParameterAccessor>(L"DepthStep")),
          OrderSlices(b.Next<IntParameterAccessor>(L"OrderSlices")),
          SortingOptions(b.Next<IntParameterAccessor>(L"SortingOptions")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

// Links, transitions, entry and exit, leads and movement levels.
struct ProfileAuxiliaryTransformationParametersAccessor : Milling::InlineLinksAuxiliaryTransformationParameters {
    explicit ProfileAuxiliaryTransformationParametersAccessor(Parameters* p)
        : InlineLinksAuxiliaryTransformationParameters(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The parameter type of every three-axis profile machining.
struct ThreeAxisProfileParametersAccessor {
    AggregateParameterAccessorT<ThreeAxisProfileGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<ThreeAxisProfileStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<Milling::MillingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<ProfileAuxiliaryTransformationParametersAccessor> ProfileAuxiliaryTransformation;
    Parameters* m_parameters;

    explicit ThreeAxisProfileParametersAccessor(Parameters* p)
        : ThreeAxisProfileParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit ThreeAxisProfileParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<ThreeAxisProfileGeometryParametersAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<ThreeAxisProfileStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(
              b.Next<AggregateParameterAccessorT<Milling::MillingMachiningFitsParametersAccessor>>(L"MachiningRegimes")),
          ProfileAuxiliaryTransformation(
              b.Next<AggregateParameterAccessorT<ProfileAuxiliaryTransformationParametersAccessor>>(
                  L"ProfileAuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Wireframe
