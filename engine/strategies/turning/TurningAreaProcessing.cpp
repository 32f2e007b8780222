#include "engine/strategies/turning/TurningAreaProcessing.h"

#include "engine/convert/turning/TurningConverter.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/convert/turning/TurningContourGeometry.h"

#include "kavri/host/TurningOutlines.h"
#include "kavri/kvpk/Operation.h"

#include <algorithm>
#include <limits>

namespace Kavri::Cam::MW::Turning {
namespace {
using KVM::SSE::Vector3d;

// The first sheet of the spun outline of the object's bodies, or none.
kvpk::UniqueEntityPtr<int> SpunSheet(const ReferencingObject& object, const LCSystem& lcs, AutoBodyArray& keep) {
    const DoubleValue tolerance(0.0001, KVUnits::Meter);
    kvpk::UniqueEntityPtr<int> outline = Algorithms::WireOutlineCalculator::GetSpun(
        object.GetPKBodyInfos(), lcs, false, DoubleValue(0.0, KVUnits::Meter), tolerance);
    if (!outline) return {};
    std::vector<int> sheets;
    if (!MakeSheetFromWires({outline.get()}, {lcs.origin, lcs.yAxis}, sheets) || sheets.empty()) return {};
    keep.Append(sheets);
    return kvpk::UniqueEntityPtr<int>(keep.Release(keep.size() - sheets.size()));
}
}  // namespace

bool FindAreaProcessing(const Part& part, const Stock& stock, const LCSystem& lcs,
                        const kvaux::RangeWithUnit& axialRange, const kvaux::RangeWithUnit& radialRange,
                        AutoBodyArray& region) {
    AutoBodyArray keep;
    kvpk::UniqueEntityPtr<int> partSheet = SpunSheet(part, lcs, keep);
    kvpk::UniqueEntityPtr<int> stockSheet = SpunSheet(stock, lcs, keep);
    if (!partSheet || !stockSheet) return false;

    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_subtract_c;
    kvpk::Boolean subtract;
    const int tool = partSheet.get();
    if (!subtract.Run(stockSheet.get(), 1, &tool, &options)) return false;
    stockSheet.release();
    partSheet.release();
    AutoBodyArray pieces(subtract.TakeBodies());
    if (pieces.empty()) return false;

    double rLo = radialRange.GetMinAs(KVUnits::Meter), rHi = radialRange.GetMaxAs(KVUnits::Meter);
    double aLo = axialRange.GetMinAs(KVUnits::Meter), aHi = axialRange.GetMaxAs(KVUnits::Meter);
    if (rLo - rHi > 1e-8) std::swap(rLo, rHi);
    if (aLo - aHi > 1e-8) std::swap(aLo, aHi);
    const Vector3d o = lcs.origin, x = lcs.xAxis, z = lcs.zAxis;
    std::vector<kvpk::UniqueEntityPtr<int>> planes;
    planes.push_back(CreatePkPlane(o + x * rLo, x, z));
    planes.push_back(CreatePkPlane(o + x * rHi, -x, -z));
    planes.push_back(CreatePkPlane(o + z * aLo, z, x));
    planes.push_back(CreatePkPlane(o + z * aHi, -z, -x));
    for (const auto& plane : planes)
        if (!plane) return false;
    for (const auto& plane : planes) {
        AutoBodyArray front, back;  // the pieces behind the planes are not used
        for (int piece : pieces) {
            std::vector<int> f, b;
            if (!SectionBodyBySurface(piece, plane.get(), f, b)) return false;
            front.Append(f);
            back.Append(b);
        }
        pieces = std::move(front);  // the earlier pieces (sectioned as copies) go
    }
    if (pieces.empty()) return false;
    region.Append(pieces.ReleaseAll());
    return true;
}

std::optional<std::pair<double, double>> RegionExtent(const AutoBodyArray& region, const LCSystem& lcs, int axis) {
    const auto toLocal = InverseMapToGlobal(lcs);
    if (!toLocal) return std::nullopt;
    const Vector3d d = axis == 0 ? lcs.xAxis : lcs.zAxis;
    const Vector3d t1 = axis == 0 ? lcs.yAxis : lcs.xAxis;
    const Vector3d t2 = axis == 0 ? lcs.zAxis : lcs.yAxis;
    double lo = std::numeric_limits<double>::max(), hi = -std::numeric_limits<double>::max();
    bool any = false;
    for (int body : region) {
        Vector3d p1, p2;
        int topology = 0;
        if (!TurningConverter::FindBodyExtreme(body, d, t1, t2, p1, topology) ||
            !TurningConverter::FindBodyExtreme(body, -d, t1, t2, p2, topology))
            continue;
        hi = std::max(hi, toLocal->TransformPoint(p1)[axis]);
        lo = std::min(lo, toLocal->TransformPoint(p2)[axis]);
        any = true;
    }
    if (!any) return std::nullopt;
    return std::pair{lo, hi};
}

DoubleValue AreaExtentIn(const std::pair<double, double>& lowHigh, const kvtypes::Unit* unit, bool absolute) {
    const double value =
        DoubleValue(lowHigh.second, KVUnits::Meter).GetValueAs(unit) - DoubleValue(lowHigh.first, KVUnits::Meter).GetValueAs(unit);
    return DoubleValue(absolute ? std::abs(value) : value, unit);
}

}  // namespace Kavri::Cam::MW::Turning
