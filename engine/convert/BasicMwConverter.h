#pragma once
// Base of every converter that writes a machining's settings into the
// calculation kernel's object: it binds the converter to one task context
// (the machining and the units the kernel is fed in) and one kernel object,
// owning neither. Converters live on the stack for one conversion; their
// setters return the converter so that calls chain.

#include "engine/convert/MwUnits.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/Values.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Kavri::Cam::MW {

class BasicMwConverter {
public:
    BasicMwConverter(ToolPathTaskContext& context, mwGeoLib& geoLib) : context_(context), geoLib_(geoLib) {}
    BasicMwConverter(const BasicMwConverter&) = default;
    BasicMwConverter& operator=(const BasicMwConverter&) = delete;
    virtual ~BasicMwConverter() = default;

    ToolPathTaskContext& GetContext() const { return context_; }
    mwGeoLib& GetGeoLib() const { return geoLib_; }
    const kvtypes::UnitAccessor& GetLengthUnit() const { return context_.LinearUnits(); }
    const kvtypes::UnitAccessor& GetAngleUnit() const { return context_.AngularUnits(); }
    mw5axParams& GetMachParam() const { return geoLib_.GetMachParam(); }

protected:
    // A host length in the kernel's length unit, an angle in its angle unit.
    double Length(const DoubleValue& value) const { return value.GetValueAs(GetLengthUnit()); }
    double Angle(const DoubleValue& value) const { return value.GetValueAs(GetAngleUnit()); }
    // A value in the unit the context's unit system gives its quantity; a
    // value without unit as it is stored.
    double InUnitSystem(const DoubleValue& value) const {
        return value.HasUnit() ? value.GetValueAs(context_.Units().GetUnit(value.GetUnitType())) : value.GetValue();
    }
    mwLinkParams& Links() const { return GetMachParam().GetLinkParams(); }

private:
    ToolPathTaskContext& context_;
    mwGeoLib& geoLib_;
};

}  // namespace Kavri::Cam::MW
