#pragma once
// Geometry queries of a three-axis profile machining: the part's objects
// that can drive the tool, each with the part's final allowance for it.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "kavri/win/CString.h"

#include <vector>

namespace Kavri::Cam {
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileStrategyAux {
public:
    // The part's loops, workplanes, paths and profiles (in the part's order)
    // whose object key is not among the excluded keys, each with its placed
    // bodies; one allowance per returned geometry is appended to
    // `allowances`, in millimetres. Empty, allowances untouched, for no part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, std::vector<AllowanceData>& allowances,
                                                              const std::vector<CString>& excludedKeys);
    // The same with no key excluded, the allowances dropped.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part);
};

}  // namespace Kavri::Cam::MW::Wireframe
