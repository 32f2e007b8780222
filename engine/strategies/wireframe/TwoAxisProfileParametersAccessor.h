#pragma once
// The parameters of a two-axis profile machining: the top-level group
// TwoAxisProfile nests the geometry (what is cut and at which level), the
// strategy (how it is cut), the milling cutting regime and the auxiliary
// transformations (entry, exit, leads, links, levels).
//
// A job document names a parameter by its group path, for example
// Strategy.PassForm or Geometry.SectionLevel.Numeric.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "engine/parameters/milling/LeadInOutParametersAccessors.h"
#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"
#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/StrategyBaseParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

// The value list of TwoAxisProfileStrategy.StrategyType (Rough 0, Profile 1),
// in the key domain "KavriCAM:MW.Wireframe"; one object per process.
std::shared_ptr<EnumDescriptors> GetStrategyDescriptors();

// What is machined: the part or picked elements, the area limits, the section
// level, allowances, cut side, stock and fixture.
struct TwoAxisProfileGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;  // Part 0, UserDefined 2
    CollectionParameterAccessorT<ModelRefValue> Elements;
    AggregateCollectionParameterAccessorT<AreaElementParametersAccessor> AreaElements;
    IntParameterAccessor CommonBorder;  // FaceToolLocation
    DoubleParameterAccessor CommonBorderOffset;
    IntParameterAccessor PathsConnection;
    CollectionParameterAccessorT<ModelRefValue> StartPoints;  // points only
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> SectionLevel;
    IntParameterAccessor PartAllowance;  // AllowanceType
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    IntParameterAccessor CutSide;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor GoingBeyondStock;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;

    explicit TwoAxisProfileGeometryParametersAccessor(Parameters* p)
        : TwoAxisProfileGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TwoAxisProfileGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          AreaElements(b.Next<AggregateCollectionParameterAccessorT<AreaElementParametersAccessor>>(L"AreaElements")),
          CommonBorder(b.Next<IntParameterAccessor>(L"CommonBorder")),
          CommonBorderOffset(b.Next<DoubleParameterAccessor>(L"CommonBorderOffset")),
          PathsConnection(b.Next<IntParameterAccessor>(L"PathsConnection")),
          StartPoints(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"StartPoints")),
          SectionLevel(b.Next<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>>(L"SectionLevel")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          CutSide(b.Next<IntParameterAccessor>(L"CutSide")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          GoingBeyondStock(b.Next<DoubleParameterAccessor>(L"GoingBeyondStock")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

// How the contours are cut: rough or profile, the pass form and its
// parameters, stepovers, passes and their order.
struct TwoAxisProfileStrategyParametersAccessor : StrategyBaseParametersAccessor {
    IntParameterAccessor StrategyType;  // TwoAxisStrategyType
    IntParameterAccessor PassForm;      // TwoAxisPassForm
    IntParameterAccessor MachiningOrder;
    IntParameterAccessor ProfileInitialMachiningPosition;  // Top 2, Bottom 3
    IntParameterAccessor OneWayMachiningDirection;
    BoolParameterAccessor Zigzag;
    BoolParameterAccessor ClosedPassages;
    DoubleParameterAccessor MachiningAngle;
    DoubleParameterAccessor CycloidRadius;
    DoubleParameterAccessor CycloidWidth;
    DoubleParameterAccessor CycloidStep;
    DoubleParameterAccessor MaxStepoverDistance;
    IntParameterAccessor NumOfPasses;
    DoubleParameterAccessor ClimbStepover;         // percent
    DoubleParameterAccessor ConventionalStepover;  // percent
    IntParameterAccessor MachiningPriority;
    BoolParameterAccessor UseAdditionalProfilePass;
    DoubleParameterAccessor AdditionalProfilePassStepOver;
    DoubleParameterAccessor ClosedPassesOverlapLength;
    IntParameterAccessor MachiningPassMachiningOrder;
    IntParameterAccessor ToolPointContact;

    explicit TwoAxisProfileStrategyParametersAccessor(Parameters* p)
        : TwoAxisProfileStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TwoAxisProfileStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : StrategyBaseParametersAccessor(p),
          StrategyType(b.Next<IntParameterAccessor>(L"StrategyType")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          MachiningOrder(b.Next<IntParameterAccessor>(L"MachiningOrder")),
          ProfileInitialMachiningPosition(b.Next<IntParameterAccessor>(L"ProfileInitialMachiningPosition")),
          OneWayMachiningDirection(b.Next<IntParameterAccessor>(L"OneWayMachiningDirection")),
          Zigzag(b.Next<BoolParameterAccessor>(L"Zigzag")),
          ClosedPassages(b.Next<BoolParameterAccessor>(L"ClosedPassages")),
          MachiningAngle(b.Next<DoubleParameterAccessor>(L"MachiningAngle")),
          CycloidRadius(b.Next<DoubleParameterAccessor>(L"CycloidRadius")),
          CycloidWidth(b.Next<DoubleParameterAccessor>(L"CycloidWidth")),
          CycloidStep(b.Next<DoubleParameterAccessor>(L"CycloidStep")),
          MaxStepoverDistance(b.Next<DoubleParameterAccessor>(L"MaxStepoverDistance")),
          NumOfPasses(b.Next<IntParameterAccessor>(L"NumOfPasses")),
          ClimbStepover(b.Next<DoubleParameterAccessor>(L"ClimbStepover")),
          ConventionalStepover(b.Next<DoubleParameterAccessor>(L"ConventionalStepover")),
          MachiningPriority(b.Next<IntParameterAccessor>(L"MachiningPriority")),
          UseAdditionalProfilePass(b.Next<BoolParameterAccessor>(L"UseAdditionalProfilePass")),
          AdditionalProfilePassStepOver(b.Next<DoubleParameterAccessor>(L"AdditionalProfilePassStepOver")),
          ClosedPassesOverlapLength(b.Next<DoubleParameterAccessor>(L"ClosedPassesOverlapLength")),
          MachiningPassMachiningOrder(b.Next<IntParameterAccessor>(L"MachiningPassMachiningOrder")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")) {
        b.Finish();
    }
};

// Entry and exit, leads, links, transitions and movement levels.
struct TwoAxisAuxiliaryTransformationsParametersAccessor {
    AggregateParameterAccessorT<Milling::EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<Milling::LeadInOutExParametersAccessor> LeadInOut;
    AggregateParameterAccessorT<Milling::LinksParametersBaseParametersAccessor> LinksParameters;
    AggregateParameterAccessorT<Milling::TransitionTypesParametersAccessor> TransitionTypes;
    AggregateParameterAccessorT<Milling::AuxiliaryLeadInOutParametersAccessor> ExtLeadInOut;
    AggregateParameterAccessorT<Milling::AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    AggregateParameterAccessorT<Milling::AuxiliaryTransitionParametersAccessor> Transition;
    Parameters* m_parameters;

    explicit TwoAxisAuxiliaryTransformationsParametersAccessor(Parameters* p)
        : TwoAxisAuxiliaryTransformationsParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TwoAxisAuxiliaryTransformationsParametersAccessor(DescriptorBinder&& b)
        : EntryAndExit(b.Next<AggregateParameterAccessorT<Milling::EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          LeadInOut(b.Next<AggregateParameterAccessorT<Milling::LeadInOutExParametersAccessor>>(L"LeadInOut")),
          LinksParameters(
              b.Next<AggregateParameterAccessorT<Milling::LinksParametersBaseParametersAccessor>>(L"LinksParameters")),
          TransitionTypes(b.Next<AggregateParameterAccessorT<Milling::TransitionTypesParametersAccessor>>(L"TransitionTypes")),
          ExtLeadInOut(b.Next<AggregateParameterAccessorT<Milling::AuxiliaryLeadInOutParametersAccessor>>(L"ExtLeadInOut")),
          MovementLevel(
              b.Next<AggregateParameterAccessorT<Milling::AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          Transition(b.Next<AggregateParameterAccessorT<Milling::AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          m_parameters(b.Finish()) {}
};

// The parameter type of every two-axis profile machining.
struct TwoAxisProfileParametersAccessor {
    AggregateParameterAccessorT<TwoAxisProfileGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<TwoAxisProfileStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<Milling::MillingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<TwoAxisAuxiliaryTransformationsParametersAccessor> AuxiliaryTransformations;
    Parameters* m_parameters;

    explicit TwoAxisProfileParametersAccessor(Parameters* p)
        : TwoAxisProfileParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TwoAxisProfileParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<TwoAxisProfileGeometryParametersAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<TwoAxisProfileStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(
              b.Next<AggregateParameterAccessorT<Milling::MillingMachiningFitsParametersAccessor>>(L"MachiningRegimes")),
          AuxiliaryTransformations(b.Next<AggregateParameterAccessorT<TwoAxisAuxiliaryTransformationsParametersAccessor>>(
              L"AuxiliaryTransformations")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Wireframe
