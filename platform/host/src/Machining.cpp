#include "kavri/host/Machining.h"

#include "kavri/host/Strategy.h"

namespace Kavri::Cam {

Machining::Machining() : toolReference_(std::make_unique<DirectToolReference>()) {}

Machining::~Machining() = default;

void Machining::SetToolReference(std::unique_ptr<IToolReference> reference) {
    toolReference_ = reference ? std::move(reference) : std::make_unique<DirectToolReference>();
}

void Machining::SetStrategy(const UniqueIdentifier& id, std::unique_ptr<IStrategy> strategy) {
    strategyId_ = id;
    strategy_ = std::move(strategy);
}

}  // namespace Kavri::Cam
