// The base strategies' data exchange and machining flags, bound to the shared
// parameter groups, and the geometry set every strategy works on.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyData.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"
#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"
#include "engine/parameters/shared/StrategyBaseParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW {
namespace {
struct SharedGroups {
    using MachiningFits = MachiningFitsBaseParametersAccessor;
    using StrategyBase = StrategyBaseParametersAccessor;
    using GougeCollisionControl = GougeCollisionControlParametersAccessor;
    using TurningStrategyBase = Turning::TurningStrategyBaseParametersAccessor;
    static UniqueIdentifier ToolPointContactId() { return kToolPointContactId; }
};

using Exchange = StrategyDataExchange<SharedGroups>;
}  // namespace

bool BaseMwStrategy::GetData(StrategyDataContext& data) const { return Exchange::GetData(data, fakeFeedrateUnit()); }

bool BaseMwStrategy::SetData(StrategyDataContext& data) const { return Exchange::SetData(data); }

void BaseMwStrategy::CollectMachiningFlags(MachiningFlagsContext& flags) const {
    Exchange::CollectMachiningFlags(flags);
}

// The tilt angle and the fixed trace point join the answer with the turning
// strategy base group.
bool BaseMwTurningStrategy::GetData(StrategyDataContext& data) const {
    return Exchange::GetTurningData(data, fakeFeedrateUnit());
}

CString BaseMwTurningStrategy::GetValueUnitText(Machining& machining, const ParameterFullId& path,
                                                const kvtypes::Unit* length) const {
    const auto& type = machining.GetParameters().GetType();
    const auto group = type && path.size() == 2 ? type->FindDescriptor(path[0].id) : nullptr;
    const BaseValue* regimes = group && group->GetSystemName() == CString(L"MachiningRegimes") ? group->GetDefaultValue() : nullptr;
    const auto& regimesType = regimes && regimes->AsAggregate() ? regimes->AsAggregate()->GetValue().GetType() : nullptr;
    const auto member = regimesType ? regimesType->FindDescriptor(path[1].id) : nullptr;
    if (member && member->GetSystemName() == CString(L"TurnFeed")) return LengthPerRevolutionText(length);
    return BaseMwStrategy::GetValueUnitText(machining, path, length);
}

void BaseMwStrategy::RegisterGeometries(GeometrySet& geometrySet) const {
    geometrySet.SetType(CommonGeometries::GetGeometrySetType(), false);
}

}  // namespace Kavri::Cam::MW
