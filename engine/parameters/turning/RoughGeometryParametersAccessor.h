#pragma once
// The contour turning groups the rough, groove and profile machinings share:
// the rough geometry (what is machined: the part or picked elements, the
// part allowance, holder clearance and safety gap, two axial and two radial
// limitations of the machined zone, the cutting side, the geometry quality
// and the fixture), a lead-in and lead-out pair, and the turning regime with
// a transfer feed. The groove and profile geometry groups extend the rough
// geometry group.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/turning/TransitionParametersAccessors.h"
#include "engine/parameters/turning/TurningEnums.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

struct RoughGeometryParametersAccessor {
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

    IntParameterAccessor SourceGeometry;  // 0 Part, 2 UserDefined
    CollectionParameterAccessorT<ModelRefValue> Elements;
    IntParameterAccessor PartAllowance;  // AllowanceType: 0 Global, 1 RadialAxial
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor AxialOffset;
    BoolParameterAccessor UseHolderClearance;
    DoubleParameterAccessor HolderClearance;
    DoubleParameterAccessor SafeGap;
    Compound FirstAxialLimitation;
    Compound SecondAxialLimitation;
    Compound FirstRadialLimitation;   // a diameter
    Compound SecondRadialLimitation;  // a diameter
    IntParameterAccessor CuttingSide;  // CuttingSideType
    DoubleParameterAccessor LimitsOffset;
    StringParameterAccessor ExcludedGeometries;  // object identifiers separated by ";"
    IntParameterAccessor GeometryQuality;
    BoolParameterAccessor UseFixture;
    Parameters* m_parameters;

    explicit RoughGeometryParametersAccessor(Parameters* p)
        : RoughGeometryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit RoughGeometryParametersAccessor(DescriptorBinder&& b)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          UseHolderClearance(b.Next<BoolParameterAccessor>(L"UseHolderClearance")),
          HolderClearance(b.Next<DoubleParameterAccessor>(L"HolderClearance")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          FirstAxialLimitation(b.Next<Compound>(L"FirstAxialLimitation")),
          SecondAxialLimitation(b.Next<Compound>(L"SecondAxialLimitation")),
          FirstRadialLimitation(b.Next<Compound>(L"FirstRadialLimitation")),
          SecondRadialLimitation(b.Next<Compound>(L"SecondRadialLimitation")),
          CuttingSide(b.Next<IntParameterAccessor>(L"CuttingSide")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          GeometryQuality(b.Next<IntParameterAccessor>(L"GeometryQuality")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          m_parameters(b.Finish()) {}
};

struct RoughLeadInOutParametersAccessor {
    AggregateParameterAccessorT<LeadInOutBaseParametersAccessor> LeadIn;
    AggregateParameterAccessorT<LeadInOutBaseParametersAccessor> LeadOut;
    Parameters* m_parameters;

    explicit RoughLeadInOutParametersAccessor(Parameters* p)
        : RoughLeadInOutParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit RoughLeadInOutParametersAccessor(DescriptorBinder&& b)
        : LeadIn(b.Next<AggregateParameterAccessorT<LeadInOutBaseParametersAccessor>>(L"LeadIn")),
          LeadOut(b.Next<AggregateParameterAccessorT<LeadInOutBaseParametersAccessor>>(L"LeadOut")),
          m_parameters(b.Finish()) {}
};

struct RoughMachiningFitsParametersAccessor : TurningMachiningFitsParametersAccessor {
    DoubleParameterAccessor TransferFeedRate;

    explicit RoughMachiningFitsParametersAccessor(Parameters* p)
        : RoughMachiningFitsParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    RoughMachiningFitsParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : TurningMachiningFitsParametersAccessor(p),
          TransferFeedRate(b.Next<DoubleParameterAccessor>(L"TransferFeedRate")) {
        b.Finish();
    }
};

}  // namespace Kavri::Cam::MW::Turning
