// The turning contours handed to the kernel: drive curves, stock containment
// and range containment, all in the machine coordinate system.

#include "engine/convert/turning/TempTurningRegimeSwitcher.h"
#include "engine/convert/turning/TurningConverter.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/TurningOutlines.h"

namespace Kavri::Cam::MW {

namespace Turning {
// Constant-initialised: it exists before anything runs.
constinit TempTurningRegimeSwitcher TempTurningRegimeSwitcher::instance;

TempTurningRegimeSwitcher& TempTurningRegimeSwitcher::Instance() { return instance; }
}  // namespace Turning

bool TurningConverter::ToMachineCoordinates(int body) const {
    MCS* mcs = GetContext().GetMCS();
    if (!mcs) return true;
    const auto toMachine = InverseMapToGlobal(mcs->GetLCSystem());
    if (!toMachine) return false;
    TransformPkBodyByMatrix(body, &*toMachine, kPkTransformTolerance);
    return true;
}

std::unique_ptr<mwCurvArray> TurningConverter::ConvertWire(int wire, bool keepEdgeCurves) const {
    NurbsConverter nurbs(GetContext(), GetGeoLib());
    std::unique_ptr<mwCurvArray> curves = nurbs.ConvertWires(wire, keepEdgeCurves, true);
    if (curves && curves->IsEmpty()) curves.reset();
    return curves;
}

bool TurningConverter::SetDriveCurves(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                      const LCSystem& lcs, const std::optional<RectangleCorners>& rectangle,
                                      bool extend) {
    if (bodies.empty()) return false;
    kvpk::UniqueEntityPtr<int> wire = MakePlanarOuter(bodies, transforms, lcs.origin, lcs.yAxis, true);
    if (!wire) return false;
    if (rectangle) {
        wire = ClipOutlineByRectangle(*rectangle, wire.get(), lcs, extend);
        if (!wire) return false;
    }
    if (!ToMachineCoordinates(wire.get())) return false;
    std::unique_ptr<mwCurvArray> curves = ConvertWire(wire.get(), true);
    if (!curves) return false;
    GetGeoLib().SetDriveCurves(*curves);
    return true;
}

bool TurningConverter::SetStockContainment(const std::shared_ptr<IEnumerable<PKBodyInfo>>& stock, const LCSystem& lcs,
                                           const DoubleValue& offset, const DoubleValue& tolerance,
                                           const std::optional<RectangleCorners>& rectangle) {
    const auto& regime = Turning::TempTurningRegimeSwitcher::Instance();
    const DoubleValue angle(regime.GetAngle(), KVUnits::Degree);
    kvpk::UniqueEntityPtr<int> outline =
        Algorithms::WireOutlineCalculator::GetSpun(stock, lcs, regime.IsEnabled(), angle, tolerance);
    if (!outline) return false;
    if (rectangle) {
        outline = ClipOutlineByRectangle(*rectangle, outline.get(), lcs, false);
        if (!outline) return false;
    }
    // The number as stored, whatever its unit: a grown outline is cut back to
    // the turning half plane.
    if (offset.GetValue() <= -1e-8 || offset.GetValue() >= 1e-8) {
        outline = Algorithms::WireOutlineCalculator::Expand(outline.get(), offset);
        if (!outline) return false;
        outline = Algorithms::WireOutlineCalculator::CutByLcs(outline.get(), lcs);
        if (!outline) return false;
    }
    if (!ToMachineCoordinates(outline.get())) return false;
    std::unique_ptr<mwCurvArray> curves = ConvertWire(outline.get(), false);
    if (!curves) return false;
    Turning().GetStockParams().SetTrimToolpathByStockFlg(true);
    GetGeoLib().SetStock2dContainment(*curves);
    return true;
}

TurningConverter& TurningConverter::SetRangeContainment(const DoubleValue& axialA, const DoubleValue& axialB,
                                                        const DoubleValue& diameterA, const DoubleValue& diameterB,
                                                        const KVM::SSE::Matrix4d& matrix) {
    const RectangleCorners corners = GetSectionRectangleCorners(axialA, axialB, diameterA, diameterB, matrix);
    kvpk::UniqueEntityPtr<int> wire = MakeClosedPolyline(corners);
    if (!wire) return *this;
    std::unique_ptr<mwCurvArray> curves = ConvertWire(wire.get(), false);
    if (curves && curves->Size() != 0) GetGeoLib().Set2dContainmentCurves(*curves);
    return *this;
}

}  // namespace Kavri::Cam::MW
