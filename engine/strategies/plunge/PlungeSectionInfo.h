#pragma once
// The layers of a plunge machining: how many, how deep the whole range is,
// how far apart the section planes lie, and the lowest plane (in the
// machining frame, where the identity system stands for the MCS).

#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"

#include <cstdint>

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::MW::Plunge {

struct PlungeSectionInfo {
    uint64_t layerCount = 0;
    double depth = 0.0;  // metres
    double step = 0.0;   // metres
    LCSystem lcs;        // the lowest section plane
    // Why the range cannot be cut into layers (then there are none).
    CString error;

    // From the machining's height range (typed limits where they are not
    // taken from source) and its depth step.
    static PlungeSectionInfo Create(Machining& machining);
    // The layers of the range [lower, upper] (metres) by the step: the
    // quotient is rounded to hundredths before it is rounded up. A step not
    // above 0, an upper bound below or at the lower one, or more layers than
    // a machine could cut give no layers and the reason.
    static PlungeSectionInfo FromRange(double lower, double upper, double step);

    // The plane of the index, never above the upper bound; indices above the
    // count give the top plane.
    LCSystem GetLayerLcs(uint64_t index) const;
};

}  // namespace Kavri::Cam::MW::Plunge
