#include "engine/strategies/turning/CutOffFaceDefaults.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/host/AutoBodyArray.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/RangeWithUnit.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {

DoubleValue In(DoubleValue value, const kvtypes::Unit* unit) {
    if (unit && value.HasUnit()) value.ConvertToUnit(unit);
    value.SetFromSource(false);
    return value;
}

// The bore of the machined elements, metres: the inside of the outer
// boundary that their outlines leave in the turning plane (spun outlines of
// the solids, sheets and faceted bodies; placed copies of the planar
// contours, on the side the tool and spindle give).
double OutlineBore(Machining& machining, int spindleDirection, const TurningTargets& targets, const LCSystem& lcs) {
    std::vector<CamGeometryWrap> toSpin, planar;
    for (const auto& [kind, elements] : targets.kinds) {
        const int k = static_cast<int>(kind);
        auto& list = (k == 0 || k == 2 || k == 3) ? toSpin : planar;
        list.insert(list.end(), elements.begin(), elements.end());
    }
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    TurningConverter converter(context, geoLib);
    AutoBodyArray bodies, transforms;
    if (!TurningConverter::GetOutlineBodies(converter, toSpin, planar, lcs,
                                            static_cast<RotationDirection>(spindleDirection), bodies, transforms))
        return 0.0;
    const kvpk::UniqueEntityPtr<int> outer =
        TurningConverter::MakePlanarOuter(bodies.Tags(), transforms.Tags(), lcs.origin, lcs.yAxis, true);
    if (!outer) return 0.0;
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get(std::vector<int>{outer.get()}, std::vector<int>{0}, lcs);
    return std::abs(2.0 * std::max(box.coord[0], box.coord[1]));
}
}  // namespace

TurningTargets::TurningTargets(std::vector<CamGeometryWrap> targets, const MCS* mcs) : elements(std::move(targets)) {
    kinds = ConverterFunctions::GetCountTypes(elements);
    if (!elements.empty()) box = ConverterFunctions::GetBoundBox(elements, mcs);
}

DoubleValue AxialAllowanceDefault(const Part* part, const DoubleValue& descriptorDefault, const kvtypes::Unit* unit) {
    if (!part) return descriptorDefault;
    const PartAllowanceData& data = part->GetAllowanceProp().GetGlobalAllowanceData();
    return In(data.GetType() == 0 ? data.GetCommonAllowance() : data.GetAxialAllowance(), unit);
}

std::optional<DoubleValue> OuterDiameterDefault(bool useStock, const Stock* stock, const MCS* mcs,
                                                const DoubleValue& limitsOffset, const TurningTargets& targets,
                                                const kvtypes::Unit* unit) {
    if (useStock) {
        if (!stock) return std::nullopt;
        const double r = std::max(std::abs(ConverterFunctions::GetMaxY(*stock, mcs).GetValueAs(KVUnits::Meter)),
                                  std::abs(ConverterFunctions::GetMaxX(*stock, mcs).GetValueAs(KVUnits::Meter)));
        return In(Metres(2.0 * r) + 2.0 * limitsOffset, unit);
    }
    if (targets.Empty()) return In(DoubleValue(100.0, KVUnits::Millimeter), unit);
    if (targets.Has(6)) {
        const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
        KVM::SSE::Vector3d p, q;
        proj_pt_to_line(lcs.origin, lcs.xAxis, ConverterFunctions::FindExtreme(targets.elements, lcs), p);
        proj_pt_to_line(lcs.origin, lcs.yAxis, ConverterFunctions::FindYExtreme(targets.elements, lcs), q);
        return In(Metres(2.0 * std::max((p - lcs.origin).Length(), (q - lcs.origin).Length())), unit);
    }
    return In(Metres(std::abs(2.0 * std::max(targets.box.coord[3], targets.box.coord[4]))), unit);
}

std::optional<DoubleValue> InsideDiameterDefault(Machining& machining, int spindleDirection, bool useStock,
                                                 const Stock* stock, const MCS* mcs, const DoubleValue& limitsOffset,
                                                 const TurningTargets& targets, bool partSource,
                                                 const kvtypes::Unit* unit) {
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const auto fromBox = [&] {
        return Metres(std::abs(2.0 * std::max(targets.box.coord[0], targets.box.coord[1])));
    };
    if (useStock) {
        if (!stock) return std::nullopt;
        DoubleValue w = 2.0 * Algorithms::GetMinRadiusOnZAxis(*stock, mcs) - 2.0 * limitsOffset;
        if (w.GetValueAs(KVUnits::Meter) < -kTol * 1e-3) return In(DoubleValue(0.0, KVUnits::Millimeter), unit);
        return In(w, unit);
    }
    if (targets.Has(6))
        return In(Metres(std::abs(2.0 * ConverterFunctions::FindNearestZDistance(targets.elements, lcs))), unit);
    if (targets.Has(8)) return In(fromBox(), unit);
    if (!partSource && !targets.Has(0) && !targets.Has(2) && !targets.Has(3)) {
        if (targets.Has(5) || targets.Has(4) || targets.Has(1)) return In(fromBox(), unit);
        return In(DoubleValue(0.0, KVUnits::Millimeter), unit);
    }
    return In(Metres(OutlineBore(machining, spindleDirection, targets, lcs)), unit);
}

DoubleValue SnapToZero(DoubleValue value, const kvtypes::Unit* unit) {
    value = In(value, unit);
    const double v = unit ? value.GetValueAs(unit) : value.GetValue();
    if (-kTol < v && v < kTol) return DoubleValue(0.0, unit);
    return value;
}

}  // namespace Kavri::Cam::MW::Turning
