#pragma once
// The members every calculating strategy class, its usage checker and its
// validator declare and define in their own units. The strategy's: its
// identity and description, the task and the validator it hands out, the
// completion of its computed path and the values it takes from a source.
// Written inside the class, each macro leaves the class public:
//
//   class FooStrategy : public BaseMwStrategyT<FooParametersAccessor, CamCommandId::CamCommandId(99)> {
//   public:
//       static constexpr UniqueIdentifier UID = StrategyIds::Foo;
//       KAVRI_MW_STRATEGY_MEMBERS
//   };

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

// A usage checker's: made for a machining, copied, and answering whether a
// parameter is in use.
#define KAVRI_MW_USAGE_CHECKER_MEMBERS(Class)                                                         \
public:                                                                                                \
    explicit Class(Machining& machining) : ParameterUsageChecker(machining) {}                         \
    Class(const Class&) = default;                                                                     \
                                                                                                       \
    bool Check(BaseParameterAccessor parameter) override;

// A validator's: the usage checker it judges by, and the checks of the
// values in use.
#define KAVRI_MW_VALIDATOR_MEMBERS                                                                     \
public:                                                                                                \
    using IValidator::IValidator;                                                                      \
                                                                                                       \
    std::unique_ptr<ParameterUsageChecker> CreateUsageChecker() override;                              \
    bool Validate(Auxiliary::BaseValidityChecker& checker) const override;
