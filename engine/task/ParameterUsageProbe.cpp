// Answers the host's question whether a parameter of a machining is in use,
// through the usage checker of the machining's strategy, for the strategies
// of this engine. Installed while the engine library is loaded.

#include "engine/framework/BaseMwStrategy.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParameterUsage.h"

namespace Kavri::Cam::MW {
namespace {

class StrategyParameterUsage final : public IParameterUsage {
public:
    StrategyParameterUsage(std::unique_ptr<IValidator> validator, std::unique_ptr<ParameterUsageChecker> checker)
        : validator_(std::move(validator)), checker_(std::move(checker)) {}

    bool IsUsed(const BaseParameterAccessor& parameter) override { return (*checker_)(parameter); }

private:
    // The checker may refer to its validator's context.
    std::unique_ptr<IValidator> validator_;
    std::unique_ptr<ParameterUsageChecker> checker_;
};

class StrategyUsageProbe final : public IParameterUsageProbe {
public:
    std::unique_ptr<IParameterUsage> CreateUsage(Machining& machining) override {
        const auto* strategy = dynamic_cast<const BaseMwStrategy*>(machining.GetStrategy());
        if (!strategy) return nullptr;
        std::unique_ptr<IValidator> validator = strategy->CreateValidator(ToolPathTaskContext(machining));
        if (!validator) return nullptr;
        std::unique_ptr<ParameterUsageChecker> checker = validator->CreateUsageChecker();
        if (!checker) return nullptr;
        return std::make_unique<StrategyParameterUsage>(std::move(validator), std::move(checker));
    }
};

struct ProbeInstaller {
    ProbeInstaller() { RegisterParameterUsageProbe(&probe); }
    ~ProbeInstaller() { UnregisterParameterUsageProbe(&probe); }
    StrategyUsageProbe probe;
} installer;

}  // namespace
}  // namespace Kavri::Cam::MW
