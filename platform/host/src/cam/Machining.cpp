#include "kavri/host/Machining.h"

#include "kavri/host/Strategy.h"
#include "kavri/host/TurningTools.h"

#include "TurningDrawing.h"

#include <optional>
#include <utility>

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

namespace {

KVM::SSE::Vector2d InUnit(const KVM::SSE::Vector2d& metres, const kvtypes::Unit* unit) {
    if (!unit) return metres;
    const kvtypes::Unit* metre = KVUnits::Meter.GetUnit();
    return {kvtypes::Unit::Convert(metres.x, metre, unit), kvtypes::Unit::Convert(metres.y, metre, unit)};
}

// The tip point and the nose centre of the machining's turning tool in the
// drawing frame; nothing for any other tool.
std::optional<std::pair<KVM::SSE::Vector2d, KVM::SSE::Vector2d>> TurningToolPoints(const Machining& machining) {
    const Tool* tool = machining.GetTool().GetReferencedTool();
    const auto* logic = tool ? dynamic_cast<const ToolLogics::TurningToolLogic*>(tool->GetLogic()) : nullptr;
    if (!logic) return std::nullopt;
    const ToolLogics::TurningToolGeometry g = logic->GetGeometry(tool->GetParameters());
    const KVM::SSE::Matrix3d m = ToDrawingFrame(g);
    return std::pair(m.TransformPoint(KVM::SSE::Vector2d()), m.TransformPoint(g.noseCenter));
}

}  // namespace

KVM::SSE::Vector2d Machining::GetToolTrackingPoint(const kvtypes::Unit* unit) const {
    const auto points = TurningToolPoints(*this);
    if (points) return InUnit(points->first, unit);
    const bool hasTool = GetTool().GetReferencedTool() != nullptr;
    return InUnit(hasTool && millTrackingPoint_ ? *millTrackingPoint_ : KVM::SSE::Vector2d(), unit);
}

KVM::SSE::Vector2d Machining::GetToolTrackingPointCenter(const kvtypes::Unit* unit) const {
    const auto points = TurningToolPoints(*this);
    return points ? InUnit(points->second, unit) : GetToolTrackingPoint(unit);
}

}  // namespace Kavri::Cam
