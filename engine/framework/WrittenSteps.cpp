#include "engine/framework/WrittenSteps.h"

#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/Units.h"
#include "kavri/host/UsedValue.h"
#include "kavri/host/ValidityChecker.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Kavri::Cam::MW {
namespace {

// Depths are measured to 0.01 mm: a depth typed within half of that is the one measured.
constexpr double kDepthAllowanceMm = 0.005 + 1e-9;

ParameterFullId IdOf(Machining& machining, const BaseParameterAccessor& parameter) {
    return LocateParameter(machining.GetParameters(), *parameter.GetParameters(), parameter.GetParameterUID());
}

std::string NameOf(const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    return descriptor ? descriptor->GetSystemName().ToUtf8() : std::string("?");
}

std::string Mm(double value) { return Auxiliary::FormatMessageNumber(value).ToUtf8() + " mm"; }

}  // namespace

WrittenValuesSettlement SettleWrittenSteps(Machining& machining, const std::vector<ParameterFullId>& written,
                                           const SteppedDepth& layers, bool depthInUse) {
    WrittenValuesSettlement settlement;
    const ParameterFullId depthId = IdOf(machining, *layers.depth), countId = IdOf(machining, *layers.count),
                          stepId = IdOf(machining, *layers.step);
    const auto isWritten = [&written](const ParameterFullId& id) {
        return !id.empty() && std::find(written.begin(), written.end(), id) != written.end();
    };
    const bool depthWritten = isWritten(depthId), countWritten = isWritten(countId), stepWritten = isWritten(stepId);
    if (!depthInUse || !(depthWritten || countWritten || stepWritten)) return settlement;

    const UsedValue used = ResolveUsedValue(machining, depthId);
    if (!used.value || !used.value->AsDouble()) return settlement;
    const double depthMm = used.value->AsDouble()->GetValueAs(KVUnits::Millimeter);
    const std::string depthName = NameOf(*layers.depth), countName = NameOf(*layers.count), stepName = NameOf(*layers.step);
    if (depthWritten && used.origin == ValueOrigin::Source) {
        const double typedMm = layers.depth->GetValueAs(KVUnits::Millimeter);
        if (std::abs(typedMm - depthMm) > kDepthAllowanceMm) {
            settlement.contradicted = depthId;
            settlement.message = depthName + " is " + Mm(typedMm) + ", but the machining measures the depth it cuts, " +
                                 Mm(depthMm) + ", from " + layers.measuredFrom + ": leave " + depthName +
                                 " out (or write " + Mm(depthMm) + "); to cut another depth, change " +
                                 layers.measuredFrom;
            return settlement;
        }
    }
    if (!(depthMm > 0.0) || !std::isfinite(depthMm)) return settlement;

    const int count = layers.count->GetValue();
    const double stepMm = layers.step->GetValueAs(KVUnits::Millimeter);
    if (countWritten && stepWritten) {
        const std::optional<int> counted = layers.countOf(depthMm, stepMm);
        if (counted && *counted == count) return settlement;
        settlement.contradicted = countId;
        settlement.message = countName + " " + std::to_string(count) + " and " + stepName + " " + Mm(stepMm) +
                             " do not fit the depth of " + Mm(depthMm) + ": " +
                             (counted ? "steps of " + Mm(stepMm) + " make " + std::to_string(*counted) + ", "
                                      : std::string()) +
                             (count >= 1 ? std::to_string(count) + " make steps of " + Mm(depthMm / count)
                                         : countName + " must be 1 or more") +
                             "; write one of the two and leave the other out, as the form derives it";
        return settlement;
    }
    if (countWritten && layers.countFollowsStep && count >= 1) {
        // As the form does when the count is typed: the step divides the depth, unrounded,
        // so that the count taken back from it is the one written.
        const DoubleValue held = layers.step->GetValue();
        DoubleValue step(depthMm / count, KVUnits::Millimeter);
        if (held.HasUnit()) step.ConvertToUnit(held.GetUnit());
        step.SetFromSource(false);
        layers.step->SetValue(step);
        settlement.settled.push_back(stepId);
    } else if (stepWritten && !layers.countFollowsStep && stepMm > 0.0) {
        if (const std::optional<int> counted = layers.countOf(depthMm, stepMm)) {
            layers.count->SetValue(*counted);
            settlement.settled.push_back(countId);
        }
    }
    return settlement;
}

}  // namespace Kavri::Cam::MW
