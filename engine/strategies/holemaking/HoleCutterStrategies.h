#pragma once
// Centering, countersink and counterbore as the host sees them: strategy
// information, the generic task over the unit's conversion, the validator,
// the completion of the computed path and the values their parameters take
// from the model.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/holemaking/HoleCutterParametersAccessors.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleCenteringStrategy : public BaseMwStrategyT<HoleCenteringParametersAccessor, CamCommandId::CamCommandId(41)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCentering;

    UniqueIdentifier GetUID() const override { return UID; }
    StrategyInfo GetInfo() const override;
    // The generic task filled by the centering conversion; none (and a logged
    // reason) when the machining has no tool.
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

class HoleCountersinkStrategy
    : public BaseMwStrategyT<HoleCountersinkParametersAccessor, CamCommandId::CamCommandId(42)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCountersink;

    UniqueIdentifier GetUID() const override { return UID; }
    StrategyInfo GetInfo() const override;
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

class HoleCounterboreStrategy
    : public BaseMwStrategyT<HoleCounterboreParametersAccessor, CamCommandId::CamCommandId(43)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::HoleCounterbore;

    UniqueIdentifier GetUID() const override { return UID; }
    StrategyInfo GetInfo() const override;
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;
    void CompleteToolPath(StrategyContext& context) const override;

protected:
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;
};

template <>
struct HoleStrategyTraits<HoleCenteringStrategy> {
    using Root = HoleCenteringParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Centering;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

template <>
struct HoleStrategyTraits<HoleCountersinkStrategy> {
    using Root = HoleCountersinkParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Countersink;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
};

template <>
struct HoleStrategyTraits<HoleCounterboreStrategy> {
    using Root = HoleCounterboreParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = HoleRegimeColumn::Counterbore;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleCounterboreGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
};

}  // namespace Kavri::Cam::MW::HoleMaking
