#include "engine/strategies/plunge/PlungeSectionInfo.h"

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValueBounds.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"

#include <cmath>

namespace Kavri::Cam::MW::Plunge {
namespace {
// More layers than this is a mistyped step or height, not a machining; each
// layer plunges over the whole section, in the air as in the stock.
constexpr double kMaxLayers = kMostLayers;
}  // namespace

PlungeSectionInfo PlungeSectionInfo::FromRange(double lower, double upper, double step) {
    PlungeSectionInfo info;
    info.lcs.SetOrigin(info.lcs.GetOrigin() + info.lcs.GetZAxis() * lower);
    info.lcs.Normalise(LCSystem::GLOBAL);
    if (!std::isfinite(lower) || !std::isfinite(upper) || upper - lower < -1e-8) {
        info.error = FormatString(L"The plunge layers cannot be cut: the upper height %.4f mm lies below the lower "
                                  L"height %.4f mm. Check the height limits of the machining.",
                                  upper * 1000.0, lower * 1000.0);
        return info;
    }
    if (!std::isfinite(step) || step <= 0.0) {
        info.error = FormatString(L"The plunge layers cannot be cut: the depth step is %.4f mm. Set a depth step "
                                  L"greater than 0 mm, or at least one layer.",
                                  std::isfinite(step) ? step * 1000.0 : 0.0);
        return info;
    }
    // Between equal heights every plunge is 0 mm deep: nothing is cut.
    if (upper - lower <= 1e-8) {
        info.error = FormatString(L"The plunge layers cannot be cut: the upper height %.4f mm is the lower height, so "
                                  L"every plunge is 0 mm deep. Set the upper height above the lower one.",
                                  upper * 1000.0);
        return info;
    }
    // A range a hundredth of a step over a whole number of steps takes no
    // layer more (rounding of the heights); a range shorter than that is one
    // layer still.
    const double count = std::max(1.0, std::ceil(std::round((upper - lower) / step * 100.0) / 100.0));
    if (count > kMaxLayers) {
        info.error = FormatString(L"The plunge layers cannot be cut: a depth step of %.6f mm over %.4f mm gives %.0f "
                                  L"layers, more than the %.0f a machining takes. Set a depth step of at least "
                                  L"%.6f mm, or bring the heights closer.",
                                  step * 1000.0, (upper - lower) * 1000.0, count, kMaxLayers,
                                  (upper - lower) / kMaxLayers * 1000.0);
        return info;
    }
    info.layerCount = count > 0 ? static_cast<uint64_t>(count) : 0;
    info.depth = upper - lower;
    info.step = step;
    return info;
}

PlungeSectionInfo PlungeSectionInfo::Create(Machining& machining) {
    PlungeChecker checker(machining);
    PlungeDefaultGetter defaults(machining);
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    auto [lower, upper] = PlungeStrategyAux::GetMinMaxZ(machining);
    const auto typed = [&](Compound PlungeGeometryParametersAccessor::*member, DoubleValue& bound) {
        Compound& group = g.*member;
        if (!checker(group) || group->Numeric.GetValue().IsFromSource()) return;
        CompoundModelRefModel model(DocumentOf(machining), false, [&machining, member] {
            auto r = PlungeStrategy::GetParameters(machining);
            return *((*r.Geometry.Get()).*member).Get();
        });
        bound = model.GetTotalOffset(mcs);
    };
    typed(&PlungeGeometryParametersAccessor::MinZ, lower);
    typed(&PlungeGeometryParametersAccessor::MaxZ, upper);
    const DoubleValue step =
        s.CalculateByDepth.GetValue() ? s.DepthStep.GetValue() : defaults(s.DepthStep).AsDoubleValue();
    return FromRange(lower.GetValueAs(KVUnits::Meter), upper.GetValueAs(KVUnits::Meter),
                     step.GetValueAs(KVUnits::Meter));
}

LCSystem PlungeSectionInfo::GetLayerLcs(uint64_t index) const {
    LCSystem plane = lcs;
    const uint64_t k = std::min(layerCount, index);
    double d = static_cast<double>(k) * step;
    if (!(d - depth < -1e-8)) d = depth;
    plane.SetOrigin(plane.GetOrigin() + plane.GetZAxis() * d);
    return plane;
}

}  // namespace Kavri::Cam::MW::Plunge
