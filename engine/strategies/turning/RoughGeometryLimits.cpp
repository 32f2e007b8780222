#include "engine/strategies/turning/RoughGeometryLimits.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/task/FormatDouble.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"
#include "kavri/kvpk/Transf.h"

#include <functional>

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr double kTolerance = 1e-8;

CString NumberText(const DoubleValue& value) {
    return FormatDouble(value.HasUnit() ? value.GetValueAs(value.GetUnit()) : value.GetValue(), 4, true);
}
bool FromModel(Compound& limitation) { return limitation->Numeric.GetValue().IsFromSource(); }
}  // namespace

BaseValidityChecker& ExpectNotEqual(BaseValidityChecker& checker, const DoubleValue& left, const DoubleValue& right,
                                    const CString& message) {
    BaseValidityChecker::CheckScope scope(checker);
    const kvtypes::Unit* unit = (checker.IsRightSideForUnit() ? right : left).GetUnit();
    const wchar_t* relation = checker.IsRequirementWording() ? L" \u2260 " : L" = ";
    const AutoMessage automatic = makeAutoMessage(checker, left, right, unit, CString(relation));
    const double difference = left.GetValueAs(unit) - right.GetValueAs(unit);
    const bool passed = difference >= kTolerance || difference <= -kTolerance;
    return checker.ExpectTrue(passed, message.IsEmpty() ? automatic.main : message, automatic.second);
}

LimitationPositions StockLimitationPositions(const Stock& stock, MCS* mcs) {
    return {ConverterFunctions::GetMaxZ(stock, mcs), ConverterFunctions::GetMinZ(stock, mcs),
            2.0 * Algorithms::GetMaxRadiusOnZAxis(stock, mcs), 2.0 * Algorithms::GetMinRadiusOnZAxis(stock, mcs)};
}

RoughGeometryBodies::RoughGeometryBodies(Machining& machining, RoughGeometryParametersAccessor& geometry,
                                         std::vector<CamGeometryWrap> partGeometries) {
    std::vector<KVM::SSE::Matrix4d> placements;
    if (geometry.SourceGeometry.GetValue() == 0) {
        geometries_ = std::move(partGeometries);
        ConverterFunctions::ExcludeGeometryByID(geometries_, SplitString(geometry.ExcludedGeometries.GetValue(), L";"));
        SplitBodiesAndTransforms(geometries_, tags_, placements);
    } else {
        GetBodiesOfObject(ConverterFunctions::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)), placed_);
        SplitPlacedBodies(placed_, tags_, placements);
    }
    for (const auto& placement : placements)
        transforms_.push_back(placement.IsIdentity() ? 0 : kvpk::Transf::Convert(placement));
}

LimitationPositions RoughGeometryBodies::Positions(MCS* mcs) const {
    const std::vector<int>& transforms = transforms_.Tags();
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    return {ConverterFunctions::GetMaxZ(tags_, transforms, mcs), ConverterFunctions::GetMinZ(tags_, transforms, mcs),
            DoubleValue(2.0 * Algorithms::GetMaxRadiusOnZAxis(tags_, transforms, lcs), KVUnits::Meter),
            DoubleValue(2.0 * Algorithms::GetMinRadiusOnZAxis(tags_, transforms, lcs), KVUnits::Meter)};
}

void ValidateLimitationPairs(BaseValidityChecker& checker, Machining& machining,
                             const BaseParameterAccessor& geometryGroup, RoughGeometryParametersAccessor& geometry,
                             const LimitationRules& rules) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Stock* stock = geometries.GetStock(true);
    CKvw32Doc& document = DocumentOf(machining);
    Compound* limitations[] = {&geometry.FirstAxialLimitation, &geometry.SecondAxialLimitation,
                               &geometry.FirstRadialLimitation, &geometry.SecondRadialLimitation};
    DoubleValue t[4];
    for (int k = 0; k < 4; ++k) {
        Compound* limitation = limitations[k];
        t[k] = CompoundModelRefModel(document, k >= 2, [limitation] { return *limitation->Get(); }).GetTotalOffset(mcs);
    }

    // Positions taken from the model stand where the model puts them now.
    std::optional<LimitationPositions> measured;
    if (FromModel(*limitations[0]) || FromModel(*limitations[1]) || FromModel(*limitations[2]) ||
        FromModel(*limitations[3])) {
        if (stock && rules.fromStock) {
            measured = StockLimitationPositions(*stock, mcs);
            if (rules.limitsOffset) {
                const DoubleValue o = *rules.limitsOffset;
                measured->firstAxial = measured->firstAxial + o;
                measured->secondAxial = measured->secondAxial + rules.secondAxialOffsetSense * o;
                measured->firstRadial = measured->firstRadial + 2.0 * o;
                // The offset is kept off a second radial limit below half of it.
                const double numeric = geometry.SecondRadialLimitation->Numeric.GetValue().GetValue();
                if (numeric - 0.5 * o.GetValue() > -kTolerance) measured->secondRadial = measured->secondRadial - 2.0 * o;
            }
        } else {
            measured = RoughGeometryBodies(machining, geometry, rules.partGeometries).Positions(mcs);
        }
    }
    if (measured) {
        const DoubleValue* positions[] = {&measured->firstAxial, &measured->secondAxial, &measured->firstRadial,
                                          &measured->secondRadial};
        for (int k = 0; k < 4; ++k)
            if (FromModel(*limitations[k])) t[k] = *positions[k];
    }

    const auto checked = [&](Compound& a, Compound& b) {
        return !(FromModel(a) || FromModel(b)) || rules.checkFromModel;
    };
    const auto notEqual = [&](Compound& a, Compound& b, const DoubleValue& second) {
        return FormatString(L"%ls \u2260 %ls (%ls %ls)", NameOf(a).GetString(), NameOf(b).GetString(),
                            NumberText(second).GetString(), UnitName(second.GetUnit()).GetString());
    };
    const auto fields = [](Compound& limitation) {
        return std::array<const BaseParameterAccessor*, 2>{&limitation->Numeric, &limitation->TotalOffset};
    };

    if (checked(geometry.FirstAxialLimitation, geometry.SecondAxialLimitation)) {
        const CString message = notEqual(geometry.FirstAxialLimitation, geometry.SecondAxialLimitation, t[1]);
        for (Compound* limitation : {limitations[0], limitations[1]}) {
            auto path = checker.WithParametersPath({&geometryGroup, limitation});
            for (const BaseParameterAccessor* field : fields(*limitation)) {
                auto forced = checker.ForceAssertedParameter(*field);
                ExpectNotEqual(checker, t[0], t[1], message);
            }
        }
    }
    if (checked(geometry.FirstRadialLimitation, geometry.SecondRadialLimitation)) {
        const CString message = notEqual(geometry.FirstRadialLimitation, geometry.SecondRadialLimitation, t[3]);
        for (int k : {2, 3}) {
            Compound* limitation = limitations[k];
            const CString positive = FormatString(L"%ls \u2265 0", NameOf(*limitation).GetString());
            auto path = checker.WithParametersPath({&geometryGroup, limitation});
            for (const BaseParameterAccessor* field : fields(*limitation)) {
                auto forced = checker.ForceAssertedParameter(*field);
                ExpectNotEqual(checker, t[3], t[2], message);
                ExpectGreaterOrEqual(checker, t[k], DoubleValue(0.0, t[k].GetUnit()), positive);
            }
        }
    }
}

void ValidateStartOutsideLimits(BaseValidityChecker& checker, RoughGeometryParametersAccessor& geometry,
                                AuxiliaryApproachRetractParametersAccessor& approach) {
    const DoubleValue a1 = GetCompoundModelRefValue(geometry.FirstAxialLimitation);
    const DoubleValue a2 = GetCompoundModelRefValue(geometry.SecondAxialLimitation);
    const DoubleValue r1 = GetCompoundModelRefValue(geometry.FirstRadialLimitation);
    const DoubleValue r2 = GetCompoundModelRefValue(geometry.SecondRadialLimitation);
    const DoubleValue x = approach.StartPosX.GetValue(), z = approach.StartPosZ.GetValue();
    // The bounds in order; whether the value lies strictly between them.
    const auto between = [](const DoubleValue& v, const DoubleValue& p, const DoubleValue& q, const DoubleValue*& low,
                            const DoubleValue*& high) {
        low = p.IsValueLess(q) ? &p : &q;
        high = low == &p ? &q : &p;
        return v.IsValueGreater(*low) && v.IsValueLess(*high);
    };
    const DoubleValue *xLow, *xHigh, *zLow, *zHigh;
    const bool xInside = between(x, r1, r2, xLow, xHigh);
    const bool zInside = between(z, a1, a2, zLow, zHigh);
    if (!(xInside && zInside && approach.StartPosUse.GetValue())) return;
    ExpectLessOrEqual(checker, approach.StartPosX, *xLow, none);
    ExpectGreaterOrEqual(checker, approach.StartPosX, *xHigh, none);
    ExpectLessOrEqual(checker, approach.StartPosZ, *zLow, none);
    ExpectGreaterOrEqual(checker, approach.StartPosZ, *zHigh, none);
}

}  // namespace Kavri::Cam::MW::Turning
