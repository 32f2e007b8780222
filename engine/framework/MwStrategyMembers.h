#pragma once
// The members every calculating strategy class declares and defines in its
// own unit: its identity and description, the task and the validator it
// hands out, the completion of its computed path and the values it takes
// from a source. Written inside the class, it leaves the class public:
//
//   class FooStrategy : public BaseMwStrategyT<FooParametersAccessor, CamCommandId::CamCommandId(99)> {
//   public:
//       static constexpr UniqueIdentifier UID = StrategyIds::Foo;
//       KAVRI_MW_STRATEGY_MEMBERS
//   };

#include "engine/framework/BaseMwStrategy.h"

#define KAVRI_MW_STRATEGY_MEMBERS                                                                      \
public:                                                                                                \
    UniqueIdentifier GetUID() const override;                                                          \
    StrategyInfo GetInfo() const override;                                                             \
    std::shared_ptr<IToolPathTask> CreateTask(ToolPathTaskContext&& context) const override;           \
    std::unique_ptr<IValidator> CreateValidator(ToolPathTaskContext&& context) const override;         \
    void CompleteToolPath(StrategyContext& context) const override;                                    \
                                                                                                       \
protected:                                                                                             \
    bool handleFromSourceParameterValue(ValueFromSourceContext& context) const override;               \
                                                                                                       \
public:
