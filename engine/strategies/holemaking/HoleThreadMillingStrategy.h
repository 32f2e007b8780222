#pragma once
// Thread milling as the host sees it: strategy information, the task that
// mills each hole's thread, the validator, the completion of the computed
// path and the values its parameters take from the model.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadMillingStrategy
    : public BaseMwStrategyT<HoleThreadMillingParametersAccessor, CamCommandId::CamCommandId(45)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleThreadMilling;

    UniqueIdentifier GetUID() const override { return UID; }
    StrategyInfo GetInfo() const override;
    // The thread-milling task filled by the thread-milling conversion; none
    // (and a logged reason) when the machining has no thread mill.
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

    // Whether the thread's pass runs from the hole's end up: the thread kind,
    // hand and cutting direction against the spindle's direction.
    static bool IsPathStartFromHoleEnd(Machining& machining);

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

template <>
struct HoleStrategyTraits<HoleThreadMillingStrategy> {
    using Root = HoleThreadMillingParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::ThreadMilling;
    static constexpr bool kHasSafeGap = false;
    static auto& Holes(HoleThreadMillingGeometryParametersAccessor& geometry) { return geometry.ThreadMillingHoles; }
    static int ThreadMillingStrategy(Root& root) { return root.Geometry.Get()->ThreadMillingStrategy.GetValue(); }
};

}  // namespace Kavri::Cam::MW::HoleMaking
