#include "ui/framework/manipulators/PlanePlacement.h"

#include "engine/framework/ConverterFunctionsLcs.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Manipulators {

KVM::SSE::Matrix4d BasisOver(const LCSystem& frame, const PK_BOX_s& global) {
    KVM::SSE::Matrix4d basis = ConverterFunctions::GetMapToGlobal(frame);
    const KVM::SSE::Vector3d n = basis.GetRow(2);
    const KVM::SSE::Vector3d o = basis.GetTranslation();
    const KVM::SSE::Vector3d c{(global.coord[0] + global.coord[3]) / 2, (global.coord[1] + global.coord[4]) / 2,
                               (global.coord[2] + global.coord[5]) / 2};
    basis.SetRow(3, c - n * (c - o).Dot(n), 1.0);
    return basis;
}

void SizeOver(AxialManipBase& manip, const PK_BOX_s& local, double margin, bool keepSizesOfZeroBox) {
    constexpr double kSmallest = 1e-8;
    const double w = local.coord[3] - local.coord[0];
    const double h = local.coord[4] - local.coord[1];
    const double m = margin * std::max(w, h);
    if (!keepSizesOfZeroBox || std::abs(w + m) >= kSmallest) manip.SetSizeX(w + m);
    if (!keepSizesOfZeroBox || std::abs(h + m) >= kSmallest) manip.SetSizeY(h + m);
}

void PlacePlaneOverBoxes(MonoDirectedPlaneManipulator& plane, const LCSystem& frame, const PK_BOX_s& global,
                         const PK_BOX_s& local, bool keepSizesOfZeroBox) {
    plane.SetBasis(BasisOver(frame, global), KVUnits::Meter.GetUnit());
    SizeOver(plane, local, kPlaneMargin, keepSizesOfZeroBox);
}

}  // namespace Kavri::Cam::MW::Manipulators
