#include "engine/strategies/wireframe/FaceDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyAux.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using TriangleBased::ClearancePlaneDefault;
using TriangleBased::DeclaredDefault;

std::optional<DoubleValue> WireframeFaceDefaultGetter::MaterialAbovePlane() {
    Machining& machining = GetMachining();
    auto root = FaceStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    MCS* mcs = geometries.GetMCS(true);
    const bool useStock = g.UseStock.GetValue();
    DoubleValue top;
    if (part && !useStock)
        top = CF::GetMaxZ(*part, mcs);
    else if (stock && useStock)
        top = CF::GetMaxZ(*stock, mcs) + g.StockAllowedExpansion.GetValue();
    else
        return std::nullopt;
    const DoubleValue level = DrivingPlaneLevel() + GetValue(g.GlobalOffset);
    if (!top.IsValueGreater(level)) return std::nullopt;
    return top - level;
}

DoubleValue WireframeFaceDefaultGetter::DrivingPlaneLevel() {
    Machining& machining = GetMachining();
    auto root = FaceStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& numeric = g.DrivingPlane->Numeric;
    if (numeric.GetValue().IsFromSource()) return GetDefaultValue(numeric).AsDoubleValue();
    const MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    return CompoundModelRefModel(GetDocument(), false, [&g] { return *g.DrivingPlane.Get(); }).GetTotalOffset(mcs);
}

VariantValue WireframeFaceDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = FaceStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.AuxiliaryTransformation->LinksParameters.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    MCS* mcs = geometries.GetMCS(true);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    auto& numeric = g.DrivingPlane->Numeric;

    if (is(s.CutTolerance)) {
        const double t = CF::GetMillingToolDiameter(&machining).GetValueAs(Mm()) / 20.0;
        return TriangleBased::CoarserToleranceLimit(s.CutTolerance.GetValue(), t).value_or(s.CutTolerance.GetValue());
    }
    if (CompareAny(parameter, g.DrivingPlane, numeric)) {
        // The top of what is faced, measured along the machining's own Z axis.
        PK_BOX_s box{};
        switch (static_cast<FaceSourceGeometry>(g.SourceGeometry.GetValue())) {
        case FaceSourceGeometry::Part: {
            std::vector<CamGeometryWrap> elements = FaceStrategyAux::GetGeometriesFromPart(part, mcs);
            CF::ExcludeGeometryByID(elements, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
            box = CF::GetBoundBox(elements, mcs);
            break;
        }
        case FaceSourceGeometry::Stock:
            if (stock) box = Algorithms::NABoxCalculator::Get(*stock, CF::GetLcs(mcs));
            break;
        case FaceSourceGeometry::UserDefined:
            box = CF::GetBoundBox(CamGeometryWrap::Create(CF::ConvertModelRefValues(g.Elements, GetDocument())), mcs);
            break;
        default:
            box = CF::GetBoundBox(std::vector<CamGeometryWrap>{}, mcs);
        }
        return DoubleValue(box.coord[5] * 1000.0, Mm());
    }
    if (is(g.GlobalOffset)) {
        if (!part) return InUnitOf(DoubleValue(0.0, Mm()), g.GlobalOffset);
        const PartAllowanceData& data = part->GetAllowanceProp().GetGlobalAllowanceData();
        return InUnitOf(data.GetType() == 0 ? data.GetCommonAllowance() : data.GetAxialAllowance(), g.GlobalOffset);
    }
    if (is(g.SafeGap)) {
        Fixture* fixture = geometries.GetFixture(true);
        if (fixture && g.UseFixture.GetValue()) return InUnitOf(CF::GetFixtureSafeGap(fixture), g.SafeGap);
        return DeclaredDefault(g.SafeGap);
    }
    if (is(s.MaxStepover)) return InUnitOf(CF::GetMaxStepover(&machining), s.MaxStepover);

    const auto depth = [this] { return MaterialAbovePlane(); };
    if (is(s.TotalDepth)) {
        if (auto d = depth()) return *d;
        const double product = s.DepthStep.GetValue().GetValueAs(Mm()) * s.LayersNumber.GetValue();
        return DoubleValue(std::round(product * 100.0) / 100.0, Mm());
    }
    if (is(s.DepthStep)) {
        // A stored count of 0 would divide by zero: the stored step stays.
        const int layers = s.LayersNumber.GetValue();
        std::optional<DoubleValue> d = depth();
        if (!d || layers == 0) return s.DepthStep.GetValue();
        DoubleValue step = *d / static_cast<double>(layers);
        if (step.GetValueAs(Mm()) < 1e-6) step = DoubleValue(1e-6, Mm());
        return InUnitOf(step, s.DepthStep);
    }
    if (is(s.LayersNumber)) {
        // A stored step of 0 would divide by zero: the stored count stays.
        const double step = s.DepthStep.GetValue().GetValueAs(Mm());
        std::optional<DoubleValue> d = depth();
        if (!d || std::abs(step) < 1e-12) return s.LayersNumber.GetIntValue();
        // A depth that is a whole number of steps but for rounding (a frame
        // 30 mm up, a top 32 mm up) gives that number, not one layer more.
        // A tiny step over a deep stock needs more layers than a count holds.
        const double layers = std::ceil(d->GetValueAs(Mm()) / step - 1e-9);
        return IntValue(static_cast<int32_t>(std::clamp(layers, 1.0, static_cast<double>(INT32_MAX))));
    }

    if (is(links.GapSize)) {
        DoubleValue gap = DeclaredDefault(links.GapSize);
        constexpr int kFromSafeZone = 2;
        SafetyZone* zone = geometries.GetSafetyZone(true);
        if (links.SafeTransitionDefinition.GetValue() == kFromSafeZone && zone) {
            gap = CF::GetGapSizeSafetyZone(part, stock, zone, mcs);
        } else {
            const DoubleValue highest =
                CF::GetMaxZFromGeometry(part, stock, geometries.GetFixture(true), nullptr, nullptr, DoubleValue(0.0, Mm()),
                                        DoubleValue(0.0, Mm()));
            const DoubleValue offset = GetValue(g.GlobalOffset);
            const DoubleValue total = GetDefaultValue(s.TotalDepth).AsDoubleValue();
            if ((GetValue(numeric) + offset + total).IsValueGreater(highest)) gap = offset + total;
        }
        return InUnitOf(gap, links.GapSize);
    }
    if (is(links.ClearancePlaneHeight)) return ClearancePlaneDefault(links, geometries, part);

    return TriangleBased::AuxiliaryDefaultOrZero<FaceStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::Wireframe
