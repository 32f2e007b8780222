#pragma once
// Small parameter groups shaped like the shared groups the framework searches
// for: a cutting regime, a strategy base with a nested compensation group and
// a tool point contact, a turning group and the collision switches, all nested
// in one top-level group of a test strategy.

#include "engine/parameters/ParameterGroup.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW::Testing {

struct FitsAccessor {
    DoubleParameterAccessor SpindleSpeed;
    DoubleParameterAccessor FeedRate;
    DoubleParameterAccessor RapidFeedRate;
    Parameters* m_parameters;
    explicit FitsAccessor(Parameters* p) : FitsAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit FitsAccessor(DescriptorBinder&& b)
        : SpindleSpeed(b.Next<DoubleParameterAccessor>(L"SpindleSpeed")),
          FeedRate(b.Next<DoubleParameterAccessor>(L"FeedRate")),
          RapidFeedRate(b.Next<DoubleParameterAccessor>(L"RapidFeedRate")),
          m_parameters(b.Finish()) {}
};

struct CompensationAccessor {
    IntParameterAccessor CutterRadiusCompensationType;
    IntParameterAccessor OffsetSide;
    DoubleParameterAccessor Offset;
    Parameters* m_parameters;
    explicit CompensationAccessor(Parameters* p) : CompensationAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit CompensationAccessor(DescriptorBinder&& b)
        : CutterRadiusCompensationType(b.Next<IntParameterAccessor>(L"CutterRadiusCompensationType")),
          OffsetSide(b.Next<IntParameterAccessor>(L"OffsetSide")),
          Offset(b.Next<DoubleParameterAccessor>(L"Offset")),
          m_parameters(b.Finish()) {}
};

struct StrategyBaseAccessor {
    AggregateParameterAccessorT<CompensationAccessor> CutterRadiusCompensation;
    IntParameterAccessor ToolPointContact;
    Parameters* m_parameters;
    explicit StrategyBaseAccessor(Parameters* p) : StrategyBaseAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit StrategyBaseAccessor(DescriptorBinder&& b)
        : CutterRadiusCompensation(b.Next<AggregateParameterAccessorT<CompensationAccessor>>(L"CutterRadiusCompensation")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")),
          m_parameters(b.Finish()) {}
};

struct TurningAccessor {
    DoubleParameterAccessor TiltAngle;
    BoolParameterAccessor FixTracePoint;
    Parameters* m_parameters;
    explicit TurningAccessor(Parameters* p) : TurningAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TurningAccessor(DescriptorBinder&& b)
        : TiltAngle(b.Next<DoubleParameterAccessor>(L"TiltAngle")),
          FixTracePoint(b.Next<BoolParameterAccessor>(L"FixTracePoint")),
          m_parameters(b.Finish()) {}
};

struct GougeAccessor {
    BoolParameterAccessor GougeCheck;
    BoolParameterAccessor CollisionControl;
    Parameters* m_parameters;
    explicit GougeAccessor(Parameters* p) : GougeAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit GougeAccessor(DescriptorBinder&& b)
        : GougeCheck(b.Next<BoolParameterAccessor>(L"GougeCheck")),
          CollisionControl(b.Next<BoolParameterAccessor>(L"CollisionControl")),
          m_parameters(b.Finish()) {}
};

// The top-level group of the test strategies. Depth is a length stored in
// metres; Count an integer; the nested groups hold what the host reads.
struct MachiningAccessor {
    DoubleParameterAccessor Depth;
    DoubleParameterAccessor Step;
    IntParameterAccessor Count;
    AggregateParameterAccessorT<GougeAccessor> Geometry;
    AggregateParameterAccessorT<StrategyBaseAccessor> Strategy;
    AggregateParameterAccessorT<FitsAccessor> MachiningFits;
    AggregateParameterAccessorT<TurningAccessor> Turning;
    Parameters* m_parameters;
    explicit MachiningAccessor(Parameters* p) : MachiningAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit MachiningAccessor(DescriptorBinder&& b)
        : Depth(b.Next<DoubleParameterAccessor>(L"Depth")),
          Step(b.Next<DoubleParameterAccessor>(L"Step")),
          Count(b.Next<IntParameterAccessor>(L"Count")),
          Geometry(b.Next<AggregateParameterAccessorT<GougeAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<StrategyBaseAccessor>>(L"Strategy")),
          MachiningFits(b.Next<AggregateParameterAccessorT<FitsAccessor>>(L"MachiningFits")),
          Turning(b.Next<AggregateParameterAccessorT<TurningAccessor>>(L"Turning")),
          m_parameters(b.Finish()) {}
};

// The groups the data exchange searches for, as a strategy family names them.
struct DataGroups {
    using MachiningFits = FitsAccessor;
    using StrategyBase = StrategyBaseAccessor;
    using TurningStrategyBase = TurningAccessor;
    using GougeCollisionControl = GougeAccessor;
    static UniqueIdentifier ToolPointContactId();
};

// A machining typed by MachiningAccessor's type.
void TypeMachining(Machining& machining);

}  // namespace Kavri::Cam::MW::Testing
