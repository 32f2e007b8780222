#pragma once
// The entry and exit of a hole machining: its start and end points and its
// approach and retract.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {

// The type identifier and the StartEndPoint identifier are those of the
// milling entry-and-exit group too; stored machinings rely on both.
struct EntryAndExitBaseParametersAccessor {
    AggregateParameterAccessorT<AuxiliaryStartEndPointParametersAccessor> StartEndPoint;
    AggregateParameterAccessorT<AuxiliaryApproachRetractParametersAccessor> ApproachRetract;
    Parameters* m_parameters;

    explicit EntryAndExitBaseParametersAccessor(Parameters* p)
        : EntryAndExitBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit EntryAndExitBaseParametersAccessor(DescriptorBinder&& b)
        : StartEndPoint(b.Next<AggregateParameterAccessorT<AuxiliaryStartEndPointParametersAccessor>>(L"StartEndPoint")),
          ApproachRetract(
              b.Next<AggregateParameterAccessorT<AuxiliaryApproachRetractParametersAccessor>>(L"ApproachRetract")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::HoleMaking
