#include "engine/strategies/plunge/PlungeDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"
#include "kavri/host/CamObjects.h"

#include <cmath>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;
using TriangleBased::AllowanceWithoutPart;
using TriangleBased::AuxiliaryDefaultOrZero;
using TriangleBased::CoarserToleranceLimit;
using TriangleBased::DeclaredDefault;
using TriangleBased::LinkHeightDefault;
using TriangleBased::PartAllowanceDefault;
using TriangleBased::WideningAllowanceMm;

namespace {
constexpr int kProfile = 1;
}  // namespace

double PlungeTotalDepthMm(Machining& machining) {
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    auto [bottom, top] = PlungeStrategyAux::GetMinMaxZ(machining);
    const auto typed = [&machining, mcs](AggregateParameterAccessorT<CompoundModelRefParametersAccessor>
                                             PlungeGeometryParametersAccessor::*member) {
        CompoundModelRefModel model(DocumentOf(machining), false, [&machining, member] {
            auto r = PlungeStrategy::GetParameters(machining);
            return *((*r.Geometry.Get()).*member).Get();
        });
        return model.GetTotalOffset(mcs);
    };
    if (!g.MinZ->Numeric.GetValue().IsFromSource()) bottom = typed(&PlungeGeometryParametersAccessor::MinZ);
    if (!g.MaxZ->Numeric.GetValue().IsFromSource()) top = typed(&PlungeGeometryParametersAccessor::MaxZ);
    PlungeChecker checker(machining);
    if (Stock* stock = geometries.GetStock(true); stock && checker(g.UseStock) && g.UseStock.GetValue()) {
        DoubleValue stockBottom = CF::GetMinZ(*stock, mcs), stockTop = CF::GetMaxZ(*stock, mcs);
        if (checker(g.StockAllowedExpansion)) {
            stockBottom = stockBottom - g.StockAllowedExpansion.GetValue();
            stockTop = stockTop + g.StockAllowedExpansion.GetValue();
        }
        if (bottom.IsValueLess(stockBottom) && root.Strategy->Strategy.GetValue() == kProfile) bottom = stockBottom;
        if (top.IsValueGreater(stockTop)) top = stockTop;
    }
    return std::round((top.GetValueAs(Mm()) - bottom.GetValueAs(Mm())) * 100.0) / 100.0;
}

VariantValue PlungeDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    const auto isCompound = [&parameter](AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group) {
        return CompareAny(parameter, group, group.Get()->Numeric, group.Get()->TotalOffset);
    };
    const auto diameter = [&machining] { return CF::GetMillingToolDiameter(&machining); };

    if (isCompound(g.MaxZ)) return InUnitOf(PlungeStrategyAux::GetMinMaxZ(machining).second, g.MaxZ->Numeric);
    if (isCompound(g.MinZ)) return InUnitOf(PlungeStrategyAux::GetMinMaxZ(machining).first, g.MinZ->Numeric);
    if (isCompound(g.SectionLevel)) {
        std::vector<CamGeometryWrap> targets = PlungeStrategyAux::GetTargetElements(machining);
        const double low = targets.empty() ? 0.0 : CF::GetBoundBox(targets, mcs).coord[2];
        return DoubleValue(low * 1000.0, Mm());
    }

    Part* part = geometries.GetPart(true);
    const VariantValue allowance = PartAllowanceDefault(parameter, g, part, AllowanceWithoutPart::Stored);
    if (allowance.IsValid()) return allowance;
    if (is(g.SafeGap)) {
        Fixture* fixture = geometries.GetFixture(true);
        if (fixture && g.UseFixture.GetValue()) return InUnitOf(CF::GetFixtureSafeGap(fixture), g.SafeGap);
        return DeclaredDefault(g.SafeGap);
    }
    if (is(g.MaxStepover)) return InUnitOf(CF::GetMaxStepover(&machining), g.MaxStepover);
    if (is(s.TotalDepth)) return InUnitOf(DoubleValue(PlungeTotalDepthMm(machining), Mm()), s.TotalDepth);
    if (is(s.DepthStep)) {
        const int layers = s.LayersNumber.GetValue();
        // No layer count gives no step; the layers then refuse it.
        if (layers <= 0) return InUnitOf(DoubleValue(0.0, Mm()), s.DepthStep);
        const double step = std::max(PlungeTotalDepthMm(machining) / layers, 1e-6);
        return InUnitOf(DoubleValue(step, Mm()), s.DepthStep);
    }
    if (is(s.LayersNumber)) {
        const double step = s.DepthStep.GetValueAs(Mm());
        const double layers = std::ceil(PlungeTotalDepthMm(machining) / step);
        if (!std::isfinite(layers) || layers < 1 || layers > 1e9) return IntValue(1);
        return IntValue(static_cast<int>(layers));
    }
    if (is(s.StepAlongTrajectory)) {
        const DoubleValue declared = DeclaredDefault(s.StepAlongTrajectory);
        return DoubleValue(0.05 * diameter().GetValueAs(declared.GetUnit()), declared.GetUnit());
    }
    if (is(s.CutTolerance)) {
        // A tenth of the distance from the tool's axis to the finished
        // surface: a coarser tolerance is brought down to it, a finer one stays.
        PlungeChecker checker(machining);
        const double offset = WideningAllowanceMm(checker, g);
        const double limit = (std::fabs(offset) + 0.5 * diameter().GetValueAs(Mm())) * 0.1;
        return CoarserToleranceLimit(s.CutTolerance.GetValue(), limit).value_or(s.CutTolerance.GetValue());
    }
    // Every pre-drilled point's diameter, whichever item of the list asks.
    if (parameter.GetParameterUID() == DrillingPointParametersAccessor(nullptr).Diameter.GetParameterUID()) {
        DrillingPointParametersAccessor point(parameter.GetParameters());
        return InUnitOf(diameter(), point.Diameter);
    }

    const VariantValue link =
        LinkHeightDefault(parameter, *root.AuxiliaryTransformation->Links->LinksParameters.Get(), geometries, part);
    if (link.IsValid()) return link;
    return AuxiliaryDefaultOrZero<PlungeStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::Plunge
