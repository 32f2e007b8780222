#include "engine/strategies/wireframe/FaceStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/task/TaskNotCalculated.h"
#include <optional>

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/shared/LayerSlicing.h"
#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/FaceConversion.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"
#include "engine/strategies/wireframe/FaceValidator.h"
#include "engine/task/MwToolPathTask.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {
const StrategyRegistration<FaceStrategy> kWireframeFaceRegistration;

// Stored sets older than this keep their shape, stock and element choices in
// members of the geometry group that the current type no longer has.
constexpr uint32_t kFormerGeometryVersion = 107;
constexpr UniqueIdentifier kFormerShapeFlag = Uid(L"{9FF7F109-36D8-40B4-B57F-341EA3447E26}");
constexpr UniqueIdentifier kFormerStockFlag = Uid(L"{C29CA15A-C354-4CF2-8CCE-4B3397E56517}");
constexpr UniqueIdentifier kFormerElement = Uid(L"{88537C73-EC87-460E-80B7-1F26122ACF7D}");
// The level of the diagnostic entry of a task that could not be prepared.

// What the former geometry members say, read before the set is re-typed.
struct FormerGeometry {
    std::optional<bool> rectangle;
    FaceSourceGeometry source = FaceSourceGeometry::UserDefined;
    std::unique_ptr<BaseValue> element;
};

std::optional<FormerGeometry> ReadFormerGeometry(Parameters& parameters) {
    const auto& current = FaceParametersAccessor::GetType();
    const auto& stored = parameters.GetType();
    if (!stored || stored->GetUID() != current->GetUID() || stored->GetVersion() >= kFormerGeometryVersion)
        return std::nullopt;
    FaceParametersAccessor accessor(&parameters);
    BaseValue* geometryValue = parameters.GetValue(accessor.Geometry.GetParameterUID());
    AggregateValue* group = geometryValue ? geometryValue->AsAggregate() : nullptr;
    if (!group) return std::nullopt;
    Parameters& geometry = group->GetValue();
    FormerGeometry former;
    if (const BaseValue* shape = geometry.GetValue(kFormerShapeFlag); shape && shape->AsBool())
        former.rectangle = shape->AsBool()->GetValue();
    // A stock flag that is set faces the stock; one that is cleared faces the
    // picked elements, as a set without the flag does.
    const BaseValue* stock = geometry.GetValue(kFormerStockFlag);
    if (stock && stock->AsBool() && stock->AsBool()->GetValue()) {
        former.source = FaceSourceGeometry::Stock;
    } else if (const BaseValue* element = geometry.GetValue(kFormerElement); element && element->AsModelRef()) {
        former.element = element->Copy();
    }
    return former;
}
}  // namespace

UniqueIdentifier FaceStrategy::GetUID() const { return UID; }

StrategyInfo FaceStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:MW.Wireframe.Face",
                            L"KavriCAM:MW.Wireframe.Face.Description", L"KavriCAM/MwWireframeFaceMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::ChamferMillLogic::UID, Tools2::LolipopMillLogic::UID,
                             Tools2::SlotMillLogic::UID, Tools2::ShapedMillLogic::UID});
}

void FaceStrategy::RegisterParameters(Parameters& parameters) const {
    std::optional<FormerGeometry> former = ReadFormerGeometry(parameters);
    BaseMwStrategy::RegisterParameters(parameters);
    if (!former) return;
    FaceParametersAccessor accessor(&parameters);
    auto& geometry = *accessor.Geometry.Get();
    geometry.SourceGeometry.SetValue(static_cast<int>(former->source));
    if (former->rectangle) geometry.ShapeBorder.SetValue(*former->rectangle ? 1 : 0);
    if (former->element) geometry.Elements.Add(*former->element);
}

std::shared_ptr<IToolPathTask> FaceStrategy::CreateTask(ToolPathTaskContext&& context) const {
    auto task = std::make_shared<MwToolPathTask>(std::move(context));
    // The task took the context over; the converter reads the same machining.
    ToolPathTaskContext taskContext = task->GetContext();
    if (FaceConverter::ConvertOptions(taskContext, task->GetGeoLib())) return task;
    // A half-filled kernel object would compute a wrong path or none at all.
    const wchar_t* reason = taskContext.GetTool()
                                ? L"the stock gives no outline to face; check the stock and the driving plane"
                                : L"it has no tool; choose a tool for it";
    LogTaskNotCalculated(taskContext, L"Face milling", reason);
    return nullptr;
}

std::unique_ptr<IValidator> FaceStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<FaceValidator>(std::move(context));
}

void FaceStrategy::CompleteToolPath(StrategyContext& context) const { FaceConverter::CompleteToolPath(context); }

bool FaceStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    FaceParametersAccessor root(context.GetParameters());
    Machining& machining = *context.GetMachining();
    WireframeFaceDefaultGetter defaults(machining);
    return TakeLayerValue(context, *root.Strategy.Get(), defaults, FaceChecker(machining)(root.Strategy->CalculateByDepth)) ||
           Milling::MillingAuxDefaultGetter<FaceStrategy>::DeriveValue(context) || BaseMwStrategy::handleDerivedValue(context);
}

bool FaceStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    FaceParametersAccessor root(context.GetParameters());
    WireframeFaceDefaultGetter defaults(machining);
    // The driving plane's stored frame follows the machining's coordinate system first.
    auto* geometry = root.Geometry.Get();
    if (FollowCoordsAndRegenerateTotals(context, GetGeometries(machining).GetMCS(true), {&geometry->DrivingPlane}))
        return true;

    BaseValue* value = context.GetValue();
    if (value && value->AsDouble()) {
        // The plane's total is the level the face is machined at.
        if (context.IsForParameter(geometry->DrivingPlane->TotalOffset)) {
            value->AsDouble()->TakeValue(defaults.DrivingPlaneLevel());
            return true;
        }
        auto& aux = *root.AuxiliaryTransformation.Get();
        // The driving plane's height left to source is the top of what is faced,
        // as the conversion takes it.
        std::vector<const DoubleParameterAccessor*> members = {
            &geometry->SafeGap, &root.Strategy->MaxStepover, &aux.LinksParameters->GapSize,
            &aux.LinksParameters->ClearancePlaneHeight, &geometry->DrivingPlane->Numeric};
        TriangleBased::AppendAuxiliaryFromSourceMembers(aux, members);

        if (TriangleBased::TakeMemberDefault(context, *value, members, defaults)) return true;
        // The allowance left on the face is the part's.
        if (TriangleBased::TakeMemberDefault(context, *value, {&geometry->GlobalOffset}, defaults)) {
            context.SetSource(ValueSource::PartAllowance);
            return true;
        }
    }
    return Milling::MillingMachiningRegimesChecker<FaceStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::Wireframe
