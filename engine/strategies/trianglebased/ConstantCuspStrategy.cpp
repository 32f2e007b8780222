#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/task/TaskNotCalculated.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/trianglebased/ConstantCuspConverter.h"
#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/ConstantCuspValidator.h"
#include "engine/strategies/trianglebased/MeshFromSource.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/task/MwToolPathTask.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
const StrategyRegistration<ConstantCuspStrategy> kConstantCuspRegistration;

// Sets stored before this kept the picked elements as plain references.
constexpr uint32_t kTargetElementsVersion = 134;
constexpr UniqueIdentifier kOldElements = Uid(L"{EF6E4025-C51C-4594-86E6-FC34F87D065F}");

// The model references an old set keeps in the geometry group's plain list.
std::vector<ModelReference> OldElements(Parameters& parameters) {
    std::vector<ModelReference> references;
    const auto& current = ConstantCuspParametersAccessor::GetType();
    const auto& stored = parameters.GetType();
    if (!stored || stored->GetUID() != current->GetUID() || stored->GetVersion() >= kTargetElementsVersion)
        return references;
    ConstantCuspParametersAccessor accessor(&parameters);
    BaseValue* geometry = parameters.GetValue(accessor.Geometry.GetParameterUID());
    AggregateValue* group = geometry ? geometry->AsAggregate() : nullptr;
    BaseValue* old = group ? group->GetValue().GetValue(kOldElements) : nullptr;
    CollectionValue* list = old ? old->AsCollection() : nullptr;
    if (!list) return references;
    for (int i = 0; i < list->GetCount(); ++i)
        if (const ModelRefValue* reference = list->GetAt(i)->AsModelRef()) references.push_back(reference->GetReference());
    return references;
}
}  // namespace

UniqueIdentifier ConstantCuspStrategy::GetUID() const { return UID; }

StrategyInfo ConstantCuspStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:ConstantCuspStrategy.ConstantCusp",
                            L"KavriCAM:ConstantCuspStrategy.ConstantCusp.Description",
                            L"KavriCAM/MwTriangleBasedConstantCuspMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::ChamferMillLogic::UID, Tools2::LolipopMillLogic::UID,
                             Tools2::SlotMillLogic::UID, Tools2::ShapedMillLogic::UID});
}

StrategyInfo ConstantCuspStrategy::GetInfoForMachining(const Machining& machining) const {
    StrategyInfo info = GetInfo();
    if (GetParameters(const_cast<Machining&>(machining)).Geometry->MachiningGeometry.GetValue() !=
        static_cast<int>(CuspMachiningGeometry::UVCurves)) {
        auto& tools = info.PreferredTools;
        tools.erase(RemoveToolLogic(tools.begin(), tools.end(), Tools2::ShapedMillLogic::UID), tools.end());
    }
    return info;
}

void ConstantCuspStrategy::RegisterParameters(Parameters& parameters) const {
    const std::vector<ModelReference> references = OldElements(parameters);
    BaseMwStrategy::RegisterParameters(parameters);
    ConstantCuspParametersAccessor typed(&parameters);
    for (const ModelReference& reference : references) {
        const std::shared_ptr<ParametersType> itemType = TargetElementParametersAccessor::GetType()->CreateDeepCopyPtr();
        AggregateValue item{Parameters(itemType)};
        TargetElementParametersAccessor element(&item.GetValue());
        element.Element.SetValue(reference);
        element.Reverse.SetValue(false);
        typed.Geometry->Elements.Add(item);
    }
}

std::shared_ptr<IToolPathTask> ConstantCuspStrategy::CreateTask(ToolPathTaskContext&& context) const {
    auto task = std::make_shared<MwToolPathTask>(std::move(context));
    ToolPathTaskContext taskContext = task->GetContext();
    if (!ConstantCuspConverter::ConvertOptions(taskContext, task->GetGeoLib())) {
        // Without a tool the kernel object is empty: no worker is started for it.
        LogTaskNotCalculated(taskContext, L"Constant-cusp", L"it has no tool; choose a tool for it");
        return nullptr;
    }
    return task;
}

std::unique_ptr<IValidator> ConstantCuspStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<ConstantCuspValidator>(std::move(context));
}

void ConstantCuspStrategy::CompleteToolPath(StrategyContext& context) const {
    ConstantCuspConverter::CompleteToolPath(context);
}

bool ConstantCuspStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    return Milling::MillingAuxDefaultGetter<ConstantCuspStrategy>::DeriveValue(context) ||
           BaseMwStrategy::handleDerivedValue(context);
}

bool ConstantCuspStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    ConstantCuspParametersAccessor root(context.GetParameters());
    ConstantCuspDefaultGetter defaults(machining);
    auto& g = *root.Geometry.Get();
    if (HandleMeshFromSource(context, root, defaults, GetGeometries(machining).GetMCS(true), {&g.MaxZ, &g.MinZ}, {}))
        return true;
    return Milling::MillingMachiningRegimesChecker<ConstantCuspStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::TriangleBased
