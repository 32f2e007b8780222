#pragma once
// The strategy base templates: bind a strategy to its top-level parameter
// group accessor and its command number.

#include "engine/framework/BaseMwStrategy.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW {

// The turning strategies' base: adds the turning values to what the host reads.
class BaseMwTurningStrategy : public BaseMwStrategy {
public:
    bool GetData(StrategyDataContext& data) const override;
    // The regime's feed per turn, a plain number, is in millimetres per turn.
    CString GetValueUnitText(Machining& machining, const ParameterFullId& path,
                             const kvtypes::Unit* length) const override;
};

template <class Base, class Accessor, CamCommandId::CamCommandId CommandId>
class BaseMwStrategyTemplate : public Base {
public:
    static constexpr CamCommandId::CamCommandId kCommandId = CommandId;

    CamCommandId::CamCommandId GetCommandId() const override { return CommandId; }
    // One type object per process, shared by every machining of the strategy.
    std::shared_ptr<const ParametersType> GetParametersType() const override { return Accessor::GetType(); }

    // The strategy's top-level group over the machining's own parameter set:
    // reading and writing through it changes the machining.
    static Accessor GetParameters(Machining& machining) { return Accessor(&machining.GetParameters()); }
    // The model objects the machining's geometry set selects.
    static DirectGeometryAccessor GetGeometries(Machining& machining) {
        return DirectGeometryAccessor(&machining.GetGeometrySet());
    }
};

template <class Accessor, CamCommandId::CamCommandId CommandId>
using BaseMwStrategyT = BaseMwStrategyTemplate<BaseMwStrategy, Accessor, CommandId>;

template <class Accessor, CamCommandId::CamCommandId CommandId>
using BaseMwTurningStrategyT = BaseMwStrategyTemplate<BaseMwTurningStrategy, Accessor, CommandId>;

}  // namespace Kavri::Cam::MW
