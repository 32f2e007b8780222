#include "engine/strategies/turning/CornerTolerance.h"

#include "engine/framework/NumericTolerance.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW::Turning {
namespace {
// The corner radius of the machining's tool in millimetres; nothing without a tool.
std::optional<double> CornerRadiusMm(Machining& machining) {
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) return std::nullopt;
    return ToolLogics::GetRadiusCorner(tool).GetValueAs(KVUnits::Millimeter);
}
}  // namespace

double FaceCutTolerance(double tolerance, double cornerRadius) {
    if (cornerRadius <= kTol) return tolerance;
    const double limit = 0.1 * cornerRadius;
    return tolerance - limit > kTol ? limit : tolerance;
}

std::optional<double> CornerToleranceLimitMm(Machining& machining) {
    const std::optional<double> radius = CornerRadiusMm(machining);
    if (!radius || *radius <= kTol) return std::nullopt;
    return 0.1 * *radius;
}

bool TakeCornerBoundedTolerance(ValueFromSourceContext& context, const DoubleParameterAccessor& tolerance) {
    BaseValue* value = context.GetValue();
    DoubleValue* number = value ? value->AsDouble() : nullptr;
    if (!number || !context.IsForParameter(tolerance)) return false;
    const std::optional<double> radius = CornerRadiusMm(*context.GetMachining());
    if (!radius) return false;
    // The tolerance is a plain number of millimetres.
    const double held = number->GetValue();
    const double kept = FaceCutTolerance(held, *radius);
    if (kept == held) return false;
    number->SetValue(kept);
    context.SetSource(ValueSource::Tool);
    return true;
}

}  // namespace Kavri::Cam::MW::Turning
