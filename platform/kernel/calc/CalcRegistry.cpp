#include "calc/CalcRegistry.h"

#include <algorithm>

namespace kvmw::calc {

void CalcContext::Progress(int percent, int operationId, int current, int total) const {
    if (auto* h = geo_.GetUpdateHandler()) {
        mwProgressInfo info;
        info.operationId = operationId;
        info.currentObjectNumber = current;
        info.totalObjectCount = total;
        info.operationPercentage = total > 0 ? static_cast<int>(100.0 * current / total) : -1;
        h->ReportProgress(info, std::clamp(percent, 0, 100));
    }
    CheckAbort();
}

void CalcContext::CheckAbort() const {
    if (auto* h = geo_.GetUpdateHandler(); h && h->IsAborted())
        throw misc::mwException(misc::mwErrorCodes::Aborted, "The calculation was stopped");
}

CalcRegistry::CalcRegistry() {
    RegisterExistingToolpathCalculator(*this);
    RegisterWireframeCalculator(*this);
    RegisterHoleMakingCalculator(*this);
    RegisterTurningCalculator(*this);
    RegisterMeshRoughCalculator(*this);
    RegisterConstantCuspCalculator(*this);
}

CalcRegistry& CalcRegistry::Instance() {
    static CalcRegistry registry;
    return registry;
}

void CalcRegistry::Register(std::unique_ptr<ICalculator> calculator) {
    int m = calculator->Method();
    calculators_[m] = std::move(calculator);
}

std::unique_ptr<ICalculator> CalcRegistry::Take(int method) {
    auto node = calculators_.extract(method);
    return node ? std::move(node.mapped()) : nullptr;
}

const ICalculator* CalcRegistry::Find(int method) const {
    auto it = calculators_.find(method);
    return it == calculators_.end() ? nullptr : it->second.get();
}

cadcam::mwToolPath CalcRegistry::Calculate(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report) const {
    int method = geo.GetMachParam().GetTpCalcMethodsParams().GetMethod();
    const ICalculator* c = Find(method);
    if (!c)
        throw misc::mwException(misc::mwErrorCodes::MethodNotAvailable, L"calculation method {0} is not available",
                                {method});
    CalcContext context(geo, report);
    if (auto* h = geo.GetUpdateHandler()) h->CalculationStarted();
    context.Progress(0);
    cadcam::mwToolPath path = c->Calculate(context);
    context.Progress(100);
    if (auto* h = geo.GetUpdateHandler()) h->CalculationFinished();
    return path;
}

void ThrowPatternNotAvailable(int method, int pattern) {
    throw misc::mwException(misc::mwErrorCodes::MethodNotAvailable,
                            L"calculation method {0} with pattern {1} is not available", {method, pattern});
}

}  // namespace kvmw::calc
