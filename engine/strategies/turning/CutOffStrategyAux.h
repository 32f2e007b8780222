#pragma once
// Geometry queries of the cut-off machining: the part's elements in the
// turning plane and the elements a machining parts off.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/turning/CutOffParametersAccessor.h"

#include <vector>

namespace Kavri::Cam {
class Machining;
class Part;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Turning {

class CutOffStrategyAux {
public:
    // The part's elements a turning machining takes: curves, edges and
    // points always, anything else only when it lies in the turning plane
    // (its normal along the MCS Y axis). Empty without a part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
    // The picked element, or the part's elements less the excluded ones.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
};

// The machining's cut-off parameters (the set typed by the strategy).
CutOffParametersAccessor GetCutOffParameters(Machining& machining);

// The target elements of a turning machining whose geometry group starts
// with SourceGeometry (0 Part, 2 UserDefined), Element and ExcludedGeometries.
std::vector<CamGeometryWrap> GetTurningTargetElements(Machining& machining, int sourceGeometry,
                                                      const ModelRefParameterAccessor& element,
                                                      const CString& excludedGeometries);

}  // namespace Kavri::Cam::MW::Turning
