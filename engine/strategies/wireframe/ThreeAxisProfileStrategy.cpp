#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/ThreeAxisProfileConversion.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/strategies/wireframe/ThreeAxisProfileValidator.h"
#include "engine/task/MwToolPathTask.h"
#include "engine/task/TaskNotCalculated.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

#include <optional>

namespace Kavri::Cam::MW::Wireframe {
namespace {
const StrategyRegistration<ThreeAxisProfileStrategy> kThreeAxisProfileRegistration;

// Sets stored before this version name one drive element in a member of the
// geometry group that the current type no longer has.
constexpr uint32_t kFormerElementVersion = 94;
constexpr UniqueIdentifier kFormerElement = Uid(L"{D6F33ABB-562E-4E46-9440-DF136B0B03B9}");

// The former drive element, read before the set is re-typed.
std::optional<ModelReference> ReadFormerElement(Parameters& parameters) {
    const auto& current = ThreeAxisProfileParametersAccessor::GetType();
    const auto& stored = parameters.GetType();
    if (!stored || stored->GetUID() != current->GetUID() || stored->GetVersion() >= kFormerElementVersion)
        return std::nullopt;
    ThreeAxisProfileParametersAccessor accessor(&parameters);
    BaseValue* geometryValue = parameters.GetValue(accessor.Geometry.GetParameterUID());
    AggregateValue* group = geometryValue ? geometryValue->AsAggregate() : nullptr;
    if (!group) return std::nullopt;
    const BaseValue* element = group->GetValue().GetValue(kFormerElement);
    if (!element || !element->AsModelRef()) return std::nullopt;
    return element->AsModelRef()->GetReference();
}
}  // namespace

UniqueIdentifier ThreeAxisProfileStrategy::GetUID() const { return UID; }

StrategyInfo ThreeAxisProfileStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:MW.Wireframe.ThreeAxisProfile",
                            L"KavriCAM:MW.Wireframe.ThreeAxisProfile.Description",
                            L"KavriCAM/MwWireframeThreeAxisProfileMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::ChamferMillLogic::UID, Tools2::SlotMillLogic::UID,
                             Tools2::DoveMillLogic::UID, Tools2::LolipopMillLogic::UID, Tools2::ShapedMillLogic::UID});
}

void ThreeAxisProfileStrategy::RegisterParameters(Parameters& parameters) const {
    const std::optional<ModelReference> former = ReadFormerElement(parameters);
    BaseMwStrategy::RegisterParameters(parameters);
    if (!former) return;
    ThreeAxisProfileParametersAccessor accessor(&parameters);
    auto& geometry = *accessor.Geometry.Get();
    geometry.SourceGeometry.SetValue(static_cast<int>(ThreeAxisSourceGeometry::UserDefined));
    BaseValue* added = geometry.Elements.AddNew();
    if (AggregateValue* item = added ? added->AsAggregate() : nullptr)
        TargetElementParametersAccessor(&item->GetValue()).Element.SetValue(*former);
}

std::shared_ptr<IToolPathTask> ThreeAxisProfileStrategy::CreateTask(ToolPathTaskContext&& context) const {
    auto task = std::make_shared<MwToolPathTask>(std::move(context));
    // The task took the context over; the converter reads the same machining.
    ToolPathTaskContext taskContext = task->GetContext();
    if (ThreeAxisProfileConverter::ConvertOptions(taskContext, task->GetGeoLib())) return task;
    // A half-filled kernel object would compute a wrong path or none at all.
    LogTaskNotCalculated(taskContext, L"Three-axis profile", L"it has no tool; choose a tool for it");
    return nullptr;
}

std::unique_ptr<IValidator> ThreeAxisProfileStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<ThreeAxisProfileValidator>(std::move(context));
}

void ThreeAxisProfileStrategy::CompleteToolPath(StrategyContext& context) const {
    ThreeAxisProfileConverter::CompleteToolPath(context);
}

bool ThreeAxisProfileStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    return Milling::MillingAuxDefaultGetter<ThreeAxisProfileStrategy>::DeriveValue(context) ||
           BaseMwStrategy::handleDerivedValue(context);
}

bool ThreeAxisProfileStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    BaseValue* value = context.GetValue();
    if (value && value->AsDouble()) {
        ThreeAxisProfileParametersAccessor root(context.GetParameters());
        ThreeAxisProfileDefaultGetter defaults(*context.GetMachining());
        auto& aux = *root.ProfileAuxiliaryTransformation.Get();
        std::vector<const DoubleParameterAccessor*> members = {&aux.LinksParameters->GapSize,
                                                               &aux.LinksParameters->ClearancePlaneHeight};
        TriangleBased::AppendAuxiliaryFromSourceMembers(aux, members);
        if (TriangleBased::TakeMemberDefault(context, *value, members, defaults)) return true;
    }
    return Milling::MillingMachiningRegimesChecker<ThreeAxisProfileStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::Wireframe
