#pragma once
// The converters a turning conversion writes the kernel object through, and
// the object's machining and turning calculation parameters. A conversion
// takes the ones it uses by name:
//   auto& [general, regimes, links, turning, mp, kernel] = converters;

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"

#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW::Turning {

struct TurningConverters {
    TurningConverters(ToolPathTaskContext& context, mwGeoLib& geoLib)
        : general(context, geoLib),
          regimes(context, geoLib),
          links(context, geoLib),
          turning(context, geoLib),
          mp(geoLib.GetMachParam()),
          kernel(mp.GetTpCalcMethodsParams().GetTurningTpCalcParams()) {}

    // The kernel's turning calculation (method 15, output type 2) with the
    // pattern.
    void StartTurning(int pattern) {
        mp.GetToolAxisControlParams().SetCurOutputType(2);
        mp.GetTpCalcMethodsParams().SetMethod(15);
        kernel.SetPattern(pattern);
    }

    GeneralParametersConverter general;
    MachiningRegimesConverter regimes;
    LinkParametersConverter links;
    TurningConverter turning;
    mw5axParams& mp;
    mwTurningTpCalcParams& kernel;
};

}  // namespace Kavri::Cam::MW::Turning
