#pragma once
// The lead-in into and the lead-out from the cut of a hole machining: for each
// side whether it is used, a line or a helix, its height, its size (width and
// length, or sweep and diameter), a tangential extension, a flip flag and the
// use of the tool's entry part.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AuxiliaryLeadInOutParametersAccessor {
    BoolParameterAccessor LeadInUse;
    IntParameterAccessor LeadInType;            // LeadMovementType: Line 1, Helical 3
    DoubleParameterAccessor LeadInHeight;
    IntParameterAccessor LeadInMovementParams;  // LeadMovementParams
    DoubleParameterAccessor LeadInLength;
    DoubleParameterAccessor LeadInWidth;
    DoubleParameterAccessor LeadInArcDiameterPercent;
    DoubleParameterAccessor LeadInArcSweep;
    IntParameterAccessor LeadInTanExtParams;    // LeadTanExtParams
    DoubleParameterAccessor LeadInTanExtPercent;
    DoubleParameterAccessor LeadInTanExtValue;
    BoolParameterAccessor LeadInFlip;
    BoolParameterAccessor LeadInUseToolEntryPart;
    BoolParameterAccessor LeadOutUse;
    IntParameterAccessor LeadOutType;            // LeadMovementType: Line 1, Helical 3
    DoubleParameterAccessor LeadOutHeight;
    IntParameterAccessor LeadOutMovementParams;  // LeadMovementParams
    DoubleParameterAccessor LeadOutLength;
    DoubleParameterAccessor LeadOutWidth;
    DoubleParameterAccessor LeadOutArcDiameterPercent;
    DoubleParameterAccessor LeadOutArcSweep;
    IntParameterAccessor LeadOutTanExtParams;    // LeadTanExtParams
    DoubleParameterAccessor LeadOutTanExtPercent;
    DoubleParameterAccessor LeadOutTanExtValue;
    BoolParameterAccessor LeadOutFlip;
    BoolParameterAccessor LeadOutUseToolEntryPart;
    Parameters* m_parameters;

    explicit AuxiliaryLeadInOutParametersAccessor(Parameters* p)
        : AuxiliaryLeadInOutParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryLeadInOutParametersAccessor(DescriptorBinder&& b)
        : LeadInUse(b.Next<BoolParameterAccessor>(L"LeadInUse")),
          LeadInType(b.Next<IntParameterAccessor>(L"LeadInType")),
          LeadInHeight(b.Next<DoubleParameterAccessor>(L"LeadInHeight")),
          LeadInMovementParams(b.Next<IntParameterAccessor>(L"LeadInMovementParams")),
          LeadInLength(b.Next<DoubleParameterAccessor>(L"LeadInLength")),
          LeadInWidth(b.Next<DoubleParameterAccessor>(L"LeadInWidth")),
          LeadInArcDiameterPercent(b.Next<DoubleParameterAccessor>(L"LeadInArcDiameterPercent")),
          LeadInArcSweep(b.Next<DoubleParameterAccessor>(L"LeadInArcSweep")),
          LeadInTanExtParams(b.Next<IntParameterAccessor>(L"LeadInTanExtParams")),
          LeadInTanExtPercent(b.Next<DoubleParameterAccessor>(L"LeadInTanExtPercent")),
          LeadInTanExtValue(b.Next<DoubleParameterAccessor>(L"LeadInTanExtValue")),
          LeadInFlip(b.Next<BoolParameterAccessor>(L"LeadInFlip")),
          LeadInUseToolEntryPart(b.Next<BoolParameterAccessor>(L"LeadInUseToolEntryPart")),
          LeadOutUse(b.Next<BoolParameterAccessor>(L"LeadOutUse")),
          LeadOutType(b.Next<IntParameterAccessor>(L"LeadOutType")),
          LeadOutHeight(b.Next<DoubleParameterAccessor>(L"LeadOutHeight")),
          LeadOutMovementParams(b.Next<IntParameterAccessor>(L"LeadOutMovementParams")),
          LeadOutLength(b.Next<DoubleParameterAccessor>(L"LeadOutLength")),
          LeadOutWidth(b.Next<DoubleParameterAccessor>(L"LeadOutWidth")),
          LeadOutArcDiameterPercent(b.Next<DoubleParameterAccessor>(L"LeadOutArcDiameterPercent")),
          LeadOutArcSweep(b.Next<DoubleParameterAccessor>(L"LeadOutArcSweep")),
          LeadOutTanExtParams(b.Next<IntParameterAccessor>(L"LeadOutTanExtParams")),
          LeadOutTanExtPercent(b.Next<DoubleParameterAccessor>(L"LeadOutTanExtPercent")),
          LeadOutTanExtValue(b.Next<DoubleParameterAccessor>(L"LeadOutTanExtValue")),
          LeadOutFlip(b.Next<BoolParameterAccessor>(L"LeadOutFlip")),
          LeadOutUseToolEntryPart(b.Next<BoolParameterAccessor>(L"LeadOutUseToolEntryPart")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW
