#pragma once
// The basic cutting regime of a machining: cutting speed, spindle speed and
// direction, feed rate and rapid feed rate. The machining-fits groups of the
// strategy families take these parameters over.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct MachiningFitsBaseParametersAccessor {
    DoubleParameterAccessor CuttingSpeed;
    DoubleParameterAccessor SpindleSpeed;
    IntParameterAccessor SpindleDirection;  // Enums::RotationDirection
    DoubleParameterAccessor FeedRate;
    DoubleParameterAccessor RapidFeedRate;
    Parameters* m_parameters;

    explicit MachiningFitsBaseParametersAccessor(Parameters* p)
        : MachiningFitsBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit MachiningFitsBaseParametersAccessor(DescriptorBinder&& b)
        : CuttingSpeed(b.Next<DoubleParameterAccessor>(L"CuttingSpeed")),
          SpindleSpeed(b.Next<DoubleParameterAccessor>(L"SpindleSpeed")),
          SpindleDirection(b.Next<IntParameterAccessor>(L"SpindleDirection")),
          FeedRate(b.Next<DoubleParameterAccessor>(L"FeedRate")),
          RapidFeedRate(b.Next<DoubleParameterAccessor>(L"RapidFeedRate")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW
