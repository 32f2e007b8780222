#include "ui/framework/manipulators/PlanePlacement.h"

#include "engine/framework/ConverterFunctionsLcs.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Manipulators {

void PlacePlaneOverBoxes(MonoDirectedPlaneManipulator& plane, const LCSystem& frame, const PK_BOX_s& global,
                         const PK_BOX_s& local, bool keepSizesOfZeroBox) {
    constexpr double kSmallest = 1e-8;
    KVM::SSE::Matrix4d basis = ConverterFunctions::GetMapToGlobal(frame);
    const KVM::SSE::Vector3d n = basis.GetRow(2);
    const KVM::SSE::Vector3d o = basis.GetTranslation();
    const KVM::SSE::Vector3d c{(global.coord[0] + global.coord[3]) / 2, (global.coord[1] + global.coord[4]) / 2,
                               (global.coord[2] + global.coord[5]) / 2};
    basis.SetRow(3, c - n * (c - o).Dot(n), 1.0);
    plane.SetBasis(basis, KVUnits::Meter.GetUnit());

    const double w = local.coord[3] - local.coord[0];
    const double h = local.coord[4] - local.coord[1];
    const double margin = std::max(w, h) / 4;
    if (!keepSizesOfZeroBox || std::abs(w + margin) >= kSmallest) plane.SetSizeX(w + margin);
    if (!keepSizesOfZeroBox || std::abs(h + margin) >= kSmallest) plane.SetSizeY(h + margin);
}

}  // namespace Kavri::Cam::MW::Manipulators
