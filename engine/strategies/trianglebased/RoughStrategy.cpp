#include "engine/strategies/trianglebased/RoughStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/task/TaskNotCalculated.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/shared/LayerSlicing.h"
#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/strategies/trianglebased/RoughCycloidTask.h"
#include "engine/strategies/trianglebased/MeshFromSource.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/strategies/trianglebased/RoughValidator.h"
#include "engine/task/MwToolPathTask.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
const StrategyRegistration<RoughStrategy> kMeshRoughRegistration;

// Sets stored before this kept the reverse order in a parameter of its own.
constexpr uint32_t kReverseOrderVersion = 131;
// Sets stored before this may take their targets from the stock (1).
constexpr uint32_t kUserDefinedSourceVersion = 134;
constexpr UniqueIdentifier kOldReverseOrder = Uid(L"{E7D61CFA-7211-4539-B391-1A9F9ED9B37B}");

}  // namespace

UniqueIdentifier RoughStrategy::GetUID() const { return UID; }

StrategyInfo RoughStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:MW.TriangeBased.Rough.Rough",
                            L"KavriCAM:MW.TriangeBased.Rough.Rough.Description",
                            L"KavriCAM/MwTriangleBasedRoughMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::ChamferMillLogic::UID, Tools2::LolipopMillLogic::UID,
                             Tools2::SlotMillLogic::UID, Tools2::ShapedMillLogic::UID});
}

StrategyInfo RoughStrategy::GetInfoForMachining(const Machining& machining) const {
    StrategyInfo info = GetInfo();
    if (GetParameters(const_cast<Machining&>(machining)).Strategy->Strategies.GetValue() != 0) {
        auto& tools = info.PreferredTools;
        tools.erase(RemoveToolLogic(tools.begin(), tools.end(), Tools2::ShapedMillLogic::UID), tools.end());
    }
    return info;
}

void RoughStrategy::RegisterParameters(Parameters& parameters) const {
    RoughParametersAccessor accessor(&parameters);
    const auto& current = RoughParametersAccessor::GetType();
    const auto& stored = parameters.GetType();
    std::optional<bool> reverse;
    bool becomesUserDefined = false;
    if (stored && stored->GetUID() == current->GetUID()) {
        const uint32_t version = stored->GetVersion();
        if (version < kReverseOrderVersion) {
            BaseValue* strategy = parameters.GetValue(accessor.Strategy.GetParameterUID());
            if (AggregateValue* group = strategy ? strategy->AsAggregate() : nullptr)
                if (BaseValue* old = group->GetValue().GetValue(kOldReverseOrder); old && old->AsInt())
                    reverse = old->AsInt()->GetValue() != 0;
        }
        if (version < kUserDefinedSourceVersion) becomesUserDefined = accessor.Geometry->SourceGeometry.GetValue() == 1;
    }
    BaseMwStrategy::RegisterParameters(parameters);
    RoughParametersAccessor typed(&parameters);
    if (reverse) typed.Strategy->ReverseCuttingOrder.SetValue(*reverse);
    if (becomesUserDefined) typed.Geometry->SourceGeometry.SetValue(static_cast<int>(RoughSourceGeometry::UserDefined));
}

std::shared_ptr<IToolPathTask> RoughStrategy::CreateTask(ToolPathTaskContext&& context) const {
    const bool cycloid =
        GetParameters(*context.GetMachining()).Strategy->PassForm.GetValue() == static_cast<int>(RoughPassForm::Cycloid);
    std::shared_ptr<MwToolPathTask> task;
    if (cycloid)
        task = std::make_shared<RoughCycloidTask>(std::move(context));
    else
        task = std::make_shared<MwToolPathTask>(std::move(context));
    ToolPathTaskContext taskContext = task->GetContext();
    if (!RoughConverter::ConvertOptions(taskContext, task->GetGeoLib(), dynamic_cast<RoughCycloidTask*>(task.get()))) {
        // Without a tool the kernel object is empty: no worker is started for it.
        LogTaskNotCalculated(taskContext, L"Rough", L"it has no tool; choose a tool for it");
        return nullptr;
    }
    return task;
}

std::unique_ptr<IValidator> RoughStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<RoughValidator>(std::move(context));
}

void RoughStrategy::CompleteToolPath(StrategyContext& context) const { RoughConverter::CompleteToolPath(context); }

bool RoughStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    RoughParametersAccessor root(context.GetParameters());
    Machining& machining = *context.GetMachining();
    if (ResolveLayerValue(context, *root.Strategy.Get(), [&machining] { return RoughStrategyAux::GetLimitsUsed(machining); }))
        return true;
    return BaseMwStrategy::handleDerivedValue(context);
}

bool RoughStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    RoughParametersAccessor root(context.GetParameters());
    RoughDefaultGetter defaults(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    const DoubleParameterAccessor& minCuttingWidth =
        root.AuxiliaryTransformation->LeadInOut->AxialLeadIn->MinCuttingWidth;
    if (HandleMeshFromSource(context, root, defaults, GetGeometries(machining).GetMCS(true), {&g.MaxZ, &g.MinZ},
                             {&s.RadiusCycloid, &s.WidthCycloid, &s.MaxStepoverCycloid, &s.MaxStepover,
                              &minCuttingWidth}))
        return true;
    return Milling::MillingMachiningRegimesChecker<RoughStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::TriangleBased
