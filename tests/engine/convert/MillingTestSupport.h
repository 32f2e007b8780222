#pragma once
// A milling conversion as the link setters find it: the pattern, method and
// switches that the strategy set before.

#include "BoundGroup.h"
#include "ConvertFixture.h"

#include "engine/convert/LinkParametersConverter.h"

#include <optional>

namespace Kavri::Cam::MW::Testing {

enum Movement { Horizontal = 0, Direct = 1, Arc = 2, Surface = 3, Spline = 4, Step = 5 };
enum PassForm { ParallelPasses = 0, Equidistant = 1, Spiral = 2, Adaptive = 4, Cycloid = 5 };

struct MillingConversion : Conversion {
    MillingConversion(MillingLinkFamily family, int pattern, int method = 1) : Conversion("mill") {
        auto& methods = Params().GetTpCalcMethodsParams();
        if (family == MillingLinkFamily::WireframeAndPlunge)
            methods.GetWireframeBasedTpCalcParams().SetPattern(pattern);
        else
            methods.GetTriangleMeshBasedTpCalcParams().SetPattern(pattern);
        methods.SetMethod(method);
    }
    void MultiCut() {
        Params().GetMultiCutsRoughParams().SetMultiCutsFlg(true);
        Params().GetMultiCutsRoughParams().SetNumberOfRoughCuts(2);
    }
    mwTriangleMeshBasedTpCalcParams& TriangleMesh() {
        return Params().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    }
    LinkParametersConverter Converter() { return LinkParametersConverter(context, geoLib); }
};

}  // namespace Kavri::Cam::MW::Testing
