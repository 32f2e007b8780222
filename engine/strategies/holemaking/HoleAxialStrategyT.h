#pragma once
// The base of the axial hole strategies (centering, countersink, counterbore,
// drilling, reaming, thread tapping). They differ only in their parameters,
// command, identifier, validator, default getter and the task's name, so the
// task, the validator, the completion of the computed path and the values
// taken from the model are written once here. The members are defined in
// HoleMakingPipeline.h; the strategies' sources instantiate them.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"

namespace Kavri::Cam::MW::HoleMaking {

// Strategy names its identifier (UID) and its task's name (kTaskKind).
template <class Strategy, class Root, CamCommandId::CamCommandId Command, class Validator, class Getter>
class HoleAxialStrategyT : public BaseMwStrategyT<Root, Command> {
public:
    UniqueIdentifier GetUID() const override { return Strategy::UID; }
    // The generic task filled by the strategy's hole conversion; none (and a
    // logged reason) when the machining has no tool.
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
    // A tap feeds by its pitch per turn whether or not the document says so.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

}  // namespace Kavri::Cam::MW::HoleMaking
