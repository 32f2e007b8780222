#pragma once
// One query of the cut-off or face default getter: the machining's geometry
// and regimes, its MCS, part and stock, which parameter is asked, and the
// answers both getters give alike (the axial allowance, the axis position
// and limit diameters, the turning auxiliary getter's values).

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/turning/CutOffFaceDefaults.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"

#include <type_traits>
#include <vector>

namespace Kavri::Cam::MW::Turning {

template <class Root>
struct CutOffFaceDefaultQuery {
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

    CutOffFaceDefaultQuery(Machining& machining, BaseParameterAccessor parameter, Root root)
        : machining(machining),
          parameter(std::move(parameter)),
          root(std::move(root)),
          geometry(*this->root.Geometry.Get()),
          fits(*this->root.MachiningRegimes.Get()),
          geometries(&machining.GetGeometrySet()),
          mcs(geometries.GetMCS(true)),
          part(geometries.GetPart(true)),
          stock(geometries.GetStock(true)) {}

    bool Is(const BaseParameterAccessor& candidate) const { return IsSameParameter(parameter, candidate); }
    bool IsGroup(Compound& c) const { return IsAnyOfParameters(parameter, c, c->Numeric, c->TotalOffset); }
    static const kvtypes::Unit* UnitOf(const DoubleParameterAccessor& p) { return p.GetValue().GetUnit(); }
    static auto DescriptorDefault(const DoubleParameterAccessor& p) {
        return *p.GetParameterDescriptor()->GetDefaultValue()->AsDouble();
    }

    DoubleValue AxialAllowance() const {
        return AxialAllowanceDefault(part, DescriptorDefault(geometry.AxialOffset), UnitOf(geometry.AxialOffset));
    }

    // The axis position (`axisZ` of the targets, metres), the outer or inside
    // diameter, else the turning auxiliary getter's value of Strategy; a value
    // nobody knows is a plain 0.
    template <class Strategy, class AxisZ>
    VariantValue LimitsOrAuxiliary(std::vector<CamGeometryWrap> (*targetsOf)(Machining&), AxisZ axisZ) {
        const bool axis = IsGroup(geometry.Axis), outer = IsGroup(geometry.OuterDiameter),
                   inside = IsGroup(geometry.InsideDiameter);
        if (axis || outer || inside) {
            const TurningTargets targets(targetsOf(machining), mcs);
            if (axis) return SnapToZero(DoubleValue(axisZ(targets), KVUnits::Meter), UnitOf(geometry.Axis->Numeric));
            if (auto value = LimitDiameterDefault(machining, geometry, outer, fits.SpindleDirection.GetValue(), stock,
                                                  mcs, targets))
                return *value;
        }
        const VariantValue auxiliary = TurningAuxDefaultGetter<Strategy>(machining)(parameter);
        if (auxiliary.IsValid()) return auxiliary;
        return DoubleValue(0.0);
    }

    Machining& machining;
    BaseParameterAccessor parameter;
    Root root;
    std::remove_reference_t<decltype(*std::declval<Root&>().Geometry.Get())>& geometry;
    std::remove_reference_t<decltype(*std::declval<Root&>().MachiningRegimes.Get())>& fits;
    const DirectGeometryAccessor geometries;
    MCS* mcs;
    Part* part;
    Stock* stock;
};

}  // namespace Kavri::Cam::MW::Turning
