#include "kavri/kernel/mwTurningBlade.h"

#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

#include <algorithm>

namespace cadcam {

mwMountedBlade GetMountedBlade(const mwGeoLib& geo) {
    mwMountedBlade blade;
    const auto* tool = dynamic_cast<const mwContourTurningTool*>(geo.GetToolInfo().get());
    if (!tool) return blade;
    const auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    // Contour points (u along the axis, v negative away from it) as offsets
    // from the reference point: along the axis, and away from it.
    const double refU = t.GetCustomReferencePoint().z(), refV = -t.GetCustomReferencePoint().x();
    auto each = [&](const mw2dContour<double>& contour, auto&& use) {
        for (const auto& e : contour.GetGeometry())
            for (const auto& p : {e->GetStartPoint(), e->GetEndPoint()}) use(p.x() - refU, refV - p.y());
    };
    bool any = false;
    each(tool->GetContour(), [&](double along, double) {
        blade.axialLow = any ? std::min(blade.axialLow, along) : along;
        blade.axialHigh = any ? std::max(blade.axialHigh, along) : along;
        any = true;
    });
    const auto* holder = dynamic_cast<const mwContourTurningSolidDefinition<double>*>(tool->GetHolder().GetSolid());
    if (!holder) return blade;
    for (const auto* contour : {&holder->GetContour(), &holder->GetSecondContour()})
        each(*contour, [&](double, double out) { blade.reach = std::min(blade.reach, out); });
    if (t.GetHolderClearanceFlg()) blade.reach -= std::max(0.0, t.GetHolderClearance());
    return blade;
}

}  // namespace cadcam
