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

CString BaseMwStrategy::GetValueUnitText(Machining& machining, const ParameterFullId& path,
                                         const kvtypes::Unit* length) const {
    // The descriptor at the path, through the groups' types.
    auto type = machining.GetParameters().GetType();
    std::shared_ptr<ParameterDescriptor> descriptor;
    for (size_t i = 0; type && i < path.size(); ++i) {
        descriptor = type->FindDescriptor(path[i].id);
        if (!descriptor) return CString();
        const BaseValue* value = descriptor->GetDefaultValue();
        type = value && value->AsAggregate() ? value->AsAggregate()->GetValue().GetType() : nullptr;
    }
    const BaseValue* value = descriptor ? descriptor->GetDefaultValue() : nullptr;
    const DoubleValue* number = value ? value->AsDouble() : nullptr;
    if (!number || number->HasUnit()) return CString();
    const CString name = descriptor->GetSystemName();
    if (name.GetLength() >= 9 && name.Right(9) == CString(L"Tolerance")) return UnitName(length);
    if (name == CString(L"TeethFeedRate")) return LengthPerText(L"KavriCAM:MW.HoleMakingMachiningFitsForm.LengthPerTooth", length);
    if (name == CString(L"TurnFeed")) return LengthPerRevolutionText(length);
    return CString();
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
