#pragma once
// The common base of the engine's strategies: everything of the host's
// strategy interface that is the same for every strategy. A concrete strategy
// derives from BaseMwStrategyT (or BaseMwTurningStrategyT) and adds its
// identity, information, task, validator, completion step and its own
// recomputation of values taken from the model. Strategies hold no data.

#include "engine/framework/IValidator.h"
#include "engine/framework/IToolPathTask.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/StrategyContexts.h"

#include <memory>

namespace Kavri::Cam::MW {

class ValueFromSourceContext;

class BaseMwStrategy : public IStrategy {
public:
    StrategyInfo GetInfoForMachining(const Machining& machining) const override;
    void RegisterParameters(Parameters& parameters) const override;
    bool ValidateParameters(ParametersValidationContext& context) const override;
    void RegisterGeometries(GeometrySet& geometrySet) const override;
    bool GenerateToolPath(StrategyContext& context) const override;
    bool GetData(StrategyDataContext& data) const override;
    bool SetData(StrategyDataContext& data) const override;
    bool RegenerateValueFromSource(StrategyRegenerateContext& strategyContext,
                                   ValueFromSourceRegenerateContext& valueContext) const override;
    void CollectMachiningFlags(MachiningFlagsContext& flags) const override;
    // Plain numbers that count millimetres of some kind: a tolerance is a
    // length, a feed per tooth a length per tooth, a feed per turn a length per turn.
    CString GetValueUnitText(Machining& machining, const ParameterFullId& path,
                             const kvtypes::Unit* length) const override;
    bool ResolveDerivedValue(Machining& machining, const ParameterFullId& path, BaseValue& value,
                             ValueSource& source) const override;

    // The calculation task of one machining.
    virtual std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const = 0;
    // The strategy's validator, or null when the strategy has none.
    virtual std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const = 0;
    // Rewrites or adds stages after the computed path was written.
    virtual void CompleteToolPath(StrategyContext& context) const = 0;

protected:
    // Recomputes the requested value; true when the strategy handled it.
    virtual bool handleFromSourceParameterValue(ValueFromSourceContext& context) const;
    // Works out a value the strategy derives from other parameters though it
    // is not taken from source; true when it did. The base gives a length
    // given as a percentage of the tool's diameter.
    virtual bool handleDerivedValue(ValueFromSourceContext& context) const;
    // The unit text shown beside the feed rate the host reads.
    virtual CString fakeFeedrateUnit() const;

    // The part of the information record every strategy starts from.
    static StrategyInfo CreateStrategyInfo();
    // The task of the context's machining, or none (a failure is reported).
    std::shared_ptr<IToolPathTask> createTask(StrategyContext& context) const;
    // Runs the validator before generation; every message goes to the log.
    bool CheckGenerationValidity(StrategyContext& context) const;
};

}  // namespace Kavri::Cam::MW
