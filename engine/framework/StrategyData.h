#pragma once
// The technology values the host reads and writes without knowing a
// strategy's parameter groups (feeds and spindle speed, cutter compensation,
// tool point contact, turning tilt angle and trace point), and the machining
// flags it collects. The values are found by searching the machining's
// parameter set for the shared groups that hold them.
//
// `Groups` names the shared group accessors: MachiningFits (FeedRate,
// RapidFeedRate, SpindleSpeed), StrategyBase (CutterRadiusCompensation, a
// nested group of CutterRadiusCompensationType, OffsetSide and Offset),
// TurningStrategyBase (TiltAngle, FixTracePoint), GougeCollisionControl
// (CollisionControl), and the identifier ToolPointContactId().

#include "engine/framework/StrategyTable.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/Units.h"

namespace Kavri::Cam::MW {

// The tool point contact parameter of the milling and hole-making strategy
// groups (0 Auto, 1 Center, 2 Face, 3 Radius, 4 User).
inline constexpr UniqueIdentifier kToolPointContactId = Uid(L"{C0C68A52-70CD-4363-B0F4-BD0C915C1D27}");

// Depth first, through stored values and defaults: the first set whose type
// has the identifier of `type`.
const Parameters* FindNestedParametersOfType(const Parameters* parameters, const ParametersType* type);
// Depth first, through stored values and defaults: the first value stored for `id`.
const BaseValue* FindParameterValue(const Parameters* parameters, const UniqueIdentifier& id);
// The first nested group stored directly in `parameters`, in type order, that
// holds a stored value for `id`; defaults and deeper levels are not searched.
Parameters* FindGroupHolding(Parameters& parameters, const UniqueIdentifier& id);

kvaux::RealParameter ToRealParameter(const DoubleValue& value);
DoubleValue ToDoubleValue(const kvaux::RealParameter& value);

template <class Groups>
class StrategyDataExchange {
public:
    static bool GetData(StrategyDataContext& data, const CString& feedRateUnit);
    // The turning strategies' answer: the common values, the turning values,
    // and a tool point contact always set by the user.
    static bool GetTurningData(StrategyDataContext& data, const CString& feedRateUnit);
    static bool SetData(StrategyDataContext& data);
    static void CollectMachiningFlags(MachiningFlagsContext& flags);

private:
    static bool IsCompensationType(int value) { return value >= 0 && value <= 3; }
    static bool IsCompensationSide(int value) { return value >= 0 && value <= 4; }
    static UniqueIdentifier FeedRateId() { return typename Groups::MachiningFits(nullptr).FeedRate.GetParameterUID(); }
    static UniqueIdentifier CompensationId() {
        return typename Groups::StrategyBase(nullptr).CutterRadiusCompensation.GetParameterUID();
    }
};

template <class Groups>
bool StrategyDataExchange<Groups>::GetData(StrategyDataContext& data, const CString& feedRateUnit) {
    if (!data.Machining) return false;
    Parameters& parameters = data.Machining->GetParameters();
    bool answer = false;
    using StrategyDataFlags::CutterCompensation;
    using StrategyDataFlags::FeedRate;
    using StrategyDataFlags::RapidFeedRate;
    using StrategyDataFlags::SpindleSpeed;

    if (data.Asks(SpindleSpeed | FeedRate | RapidFeedRate)) {
        if (Parameters* group = FindGroupHolding(parameters, FeedRateId())) {
            typename Groups::MachiningFits fits(group);
            data.FeedRate.emplace(ToRealParameter(fits.FeedRate.GetValue()), feedRateUnit);
            data.RapidFeedRate.emplace(ToRealParameter(fits.RapidFeedRate.GetValue()), CString());
            data.SpindleSpeed.emplace(ToRealParameter(fits.SpindleSpeed.GetValue()), CString());
            answer = true;
        }
    }
    if (data.Asks(CutterCompensation)) {
        if (Parameters* group = FindGroupHolding(parameters, CompensationId())) {
            typename Groups::StrategyBase strategy(group);
            auto* compensation = strategy.CutterRadiusCompensation.Get();
            int type = compensation->CutterRadiusCompensationType.GetValue();
            if (IsCompensationType(type)) data.CompensationType = static_cast<uint8_t>(type);
            int side = compensation->OffsetSide.GetValue();
            if (IsCompensationSide(side)) data.CompensationSide = static_cast<uint8_t>(side);
            data.CompensationOffset = compensation->Offset.GetValueAs(KVUnits::Meter);
            answer = true;
        }
    }
    if (data.Asks(StrategyDataFlags::ToolPointContact)) {
        const BaseValue* contact = FindParameterValue(&parameters, Groups::ToolPointContactId());
        constexpr int kUser = 4;
        data.UserToolPointContact = contact && contact->AsInt() && contact->AsInt()->GetValue() == kUser;
        answer = true;
    }
    return answer;
}

template <class Groups>
bool StrategyDataExchange<Groups>::GetTurningData(StrategyDataContext& data, const CString& feedRateUnit) {
    bool answer = GetData(data, feedRateUnit);
    if (data.Asks(StrategyDataFlags::Turning) && data.Machining) {
        const Parameters* group = FindNestedParametersOfType(&data.Machining->GetParameters(),
                                                             Groups::TurningStrategyBase::GetType().get());
        if (group) {
            // Read only; the group may be a default of the type.
            typename Groups::TurningStrategyBase turning(const_cast<Parameters*>(group));
            data.TiltAngle = turning.TiltAngle.GetValueAs(KVUnits::Radian);
            data.FixTracePoint = turning.FixTracePoint.GetValue();
            answer = true;
        }
    }
    if (data.Asks(StrategyDataFlags::ToolPointContact)) {
        data.UserToolPointContact = true;
        answer = true;
    }
    return answer;
}

template <class Groups>
bool StrategyDataExchange<Groups>::SetData(StrategyDataContext& data) {
    if (!data.Machining) return false;
    Parameters& parameters = data.Machining->GetParameters();
    bool answer = false;
    using StrategyDataFlags::FeedRate;
    using StrategyDataFlags::SpindleSpeed;

    if (data.Asks(FeedRate | SpindleSpeed)) {
        if (Parameters* group = FindGroupHolding(parameters, FeedRateId())) {
            typename Groups::MachiningFits fits(group);
            // One value per call; the feed rate wins.
            if (data.Asks(FeedRate) && data.FeedRate) {
                fits.FeedRate.SetValue(ToDoubleValue(data.FeedRate->Parameter));
                answer = true;
            } else if (data.Asks(SpindleSpeed) && data.SpindleSpeed) {
                fits.SpindleSpeed.SetValue(ToDoubleValue(data.SpindleSpeed->Parameter));
                answer = true;
            }
        }
    }
    if (data.Asks(StrategyDataFlags::CutterCompensation)) {
        if (Parameters* group = FindGroupHolding(parameters, CompensationId())) {
            typename Groups::StrategyBase strategy(group);
            auto* compensation = strategy.CutterRadiusCompensation.Get();
            if (IsCompensationType(data.CompensationType))
                compensation->CutterRadiusCompensationType.SetValue(data.CompensationType);
            if (IsCompensationSide(data.CompensationSide)) compensation->OffsetSide.SetValue(data.CompensationSide);
            compensation->Offset.SetValue(DoubleValue(data.CompensationOffset, KVUnits::Meter));
            answer = true;
        }
    }
    return answer;
}

template <class Groups>
void StrategyDataExchange<Groups>::CollectMachiningFlags(MachiningFlagsContext& flags) {
    if (!flags.Machining) return;
    const UniqueIdentifier id = typename Groups::GougeCollisionControl(nullptr).CollisionControl.GetParameterUID();
    for (const Parameters::Entry& entry : flags.Machining->GetParameters().GetEntries()) {
        AggregateValue* group = entry.value ? entry.value->AsAggregate() : nullptr;
        if (!group || !group->GetValue().GetValue(id)) continue;
        typename Groups::GougeCollisionControl control(&group->GetValue());
        if (!control.CollisionControl.GetValue()) flags.Flags |= MachiningFlags::CollisionControlOff;
        return;
    }
}

}  // namespace Kavri::Cam::MW
