#pragma once
// Geometry queries of the face machining, and the holder clearance it keeps;
// the part's elements in the turning plane are the cut-off machining's query.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/turning/FaceParametersAccessor.h"

#include <vector>

namespace Kavri::Cam {
class Machining;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Turning {

class FaceStrategyAux {
public:
    // The picked element, or the part's elements less the excluded ones.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // The holder clearance the calculation keeps: the geometry group's, the
    // one the validator checks and the conversion sends.
    static const DoubleParameterAccessor& HolderClearance(FaceParametersAccessor& root) {
        return root.Geometry->HolderClearance;
    }
    static const BoolParameterAccessor& UseHolderClearance(FaceParametersAccessor& root) {
        return root.Geometry->UseHolderClearance;
    }
};

// The machining's face parameters (the set typed by the strategy).
FaceParametersAccessor GetFaceParameters(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning
