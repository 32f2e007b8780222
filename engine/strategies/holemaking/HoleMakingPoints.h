#pragma once
// Model objects turned into numbers for the hole-making defaults: a global
// point in a machine coordinate system, one coordinate of a picked element, a
// host number in a wanted unit, the higher of the two lead heights.
//
// A machine coordinate system that cannot be inverted gives no position: the
// element coordinate answers nothing and ToLocalPoint throws
// SingularSystemError, so that no default is ever made of a wrong frame.

#include "engine/framework/VariantValue.h"
#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/RealParameter.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

#include <optional>
#include <stdexcept>

namespace Kavri::Cam::MW::HoleMaking {

class SingularSystemError : public std::domain_error {
public:
    SingularSystemError();
};

// The global point expressed in the MCS (the inverse of the system's map to
// global coordinates); unchanged without an MCS. Throws SingularSystemError
// for an MCS whose map cannot be inverted.
KVM::SSE::Vector3d ToLocalPoint(const KVM::SSE::Vector3d& point, const MCS* mcs);

// One coordinate (axis 0 X, 1 Y, 2 Z) of a picked element in the system,
// metres: a point object's point, a vertex, or a safety zone's variable
// position (its system's origin unless all three coordinates are set). The
// fallback for no element; nothing for any other element or a singular system.
VariantValue GetElementCoordinate(SelectableObject* element, int axis, const LCSystem& system, DoubleValue fallback);

// The number in the target unit; the stored number when either unit is unknown.
double GetRealParameterValueAs(const kvaux::RealParameter& value, const kvtypes::Unit* target);

// The higher of the used lead-in and lead-out heights (an unused one counts
// as 0 m; equal heights give the lead-out's); none when neither lead is used.
std::optional<DoubleValue> GetLeadInOutMaxHeight(AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> leads);

}  // namespace Kavri::Cam::MW::HoleMaking
