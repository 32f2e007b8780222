#include "engine/strategies/plunge/PlungeStrategy.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MillingMachiningRegimesChecker.h"
#include "engine/framework/StrategyDescription.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/shared/LayerSlicing.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/strategies/plunge/PlungeToolPathTask.h"
#include "engine/strategies/plunge/PlungeValidator.h"
#include "engine/strategies/trianglebased/MeshFromSource.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::Plunge {
namespace {
const StrategyRegistration<PlungeStrategy> kPlungeRegistration;
constexpr int kDiagnosticLevel = 500;
using KVM::SSE::Vector3d;

void LogWhy(const Machining& machining, const CString& reason) {
    const CString text = FormatString(L"Plunge machining \"%ls\" is not calculated: %ls", machining.GetName().GetString(),
                                      reason.GetString());
    KVLog_WriteW(kDiagnosticLevel, text.GetString(), text.GetLength());
}
}  // namespace

UniqueIdentifier PlungeStrategy::GetUID() const { return UID; }

StrategyInfo PlungeStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:MW.Plunge.Plunge",
                            L"KavriCAM:MW.Plunge.Plunge.Description", L"KavriCAM/MwPlungerMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::LolipopMillLogic::UID, Tools2::SlotMillLogic::UID,
                             Tools2::ShapedMillLogic::UID, Tools2::DrillAxialToolLogic::UID});
}

std::shared_ptr<IToolPathTask> PlungeStrategy::CreateTask(ToolPathTaskContext&& context) const {
    Machining& machining = *context.GetMachining();
    if (!machining.GetTool().GetReferencedTool()) {
        LogWhy(machining, CString(L"it has no tool; choose a tool for it."));
        return nullptr;
    }
    // The machining-method conversion turns Rough without stock into
    // Profile: decided before the fill prototype is made for either.
    {
        auto root = GetParameters(machining);
        const bool stock = root.Geometry->UseStock.GetValue() &&
                           DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true);
        if (!stock && root.Strategy->Strategy.GetValue() == static_cast<int>(PlungeStrategyKind::Rough))
            root.Strategy->Strategy.SetValue(static_cast<int>(PlungeStrategyKind::Profile));
    }
    auto task = std::make_shared<PlungeToolPathTask>(std::move(context));
    if (const CString& error = task->GetLayerInput().sectionInfo.error; !error.IsEmpty()) {
        LogWhy(machining, error);
        return nullptr;
    }
    ToolPathTaskContext taskContext = task->GetContext();
    PlungeFillLayerConverter::ConvertOptions(taskContext, task->GetFillLayerPrototype(), task->GetLayerInput());
    PlungeConverter::ConvertOptions(taskContext, task->GetGeoLib());
    PlungeTieConverter::ConvertOptions(taskContext, task->GetTiePrototype());
    return task;
}

std::unique_ptr<IValidator> PlungeStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<PlungeValidator>(std::move(context));
}

void PlungeStrategy::CompleteToolPath(StrategyContext& context) const {
    if (!Milling::CompleteMillingStartAndEnd<PlungeStrategy>(
            context, [](auto& parameters) -> auto& { return *parameters.AuxiliaryTransformation->EntryAndExit.Get(); }))
        return;
    auto parameters = GetParameters(*context.GetMachining());
    auto& leads = *parameters.AuxiliaryTransformation->LeadInOut.Get();
    Convert::AddLeadInSections(context, leads.LeadIn->Length.GetValue());
    // The pull-out runs at the lead-out feed, the feed the plunge retracts at.
    auto& regimes = *parameters.MachiningRegimes.Get();
    Milling::MillingMachiningRegimesChecker<PlungeStrategy> checker(*context.GetMachining());
    Convert::AddLeadInOutFeedrates(context, leads.LeadOut->Length.GetValue(),
                                   Milling::RegimeFeedTotal(checker, regimes, *regimes.LeadOutFeedRate.Get()));
}

bool PlungeStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    PlungeParametersAccessor root(context.GetParameters());
    PlungeDefaultGetter defaults(*context.GetMachining());
    return TakeLayerValue(context, *root.Strategy.Get(), defaults) ||
           Milling::MillingAuxDefaultGetter<PlungeStrategy>::DeriveValue(context) || BaseMwStrategy::handleDerivedValue(context);
}

bool PlungeStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    PlungeParametersAccessor root(context.GetParameters());
    PlungeDefaultGetter defaults(machining);
    auto& g = *root.Geometry.Get();
    if (TriangleBased::HandleMeshFromSource(context, root, defaults, GetGeometries(machining).GetMCS(true),
                                            {&g.MaxZ, &g.MinZ, &g.SectionLevel},
                                            {&g.MaxStepover, &root.Strategy->StepAlongTrajectory}))
        return true;
    if (BaseValue* value = context.GetValue(); value && value->AsDouble()) {
        const auto* descriptor = context.GetParameterDescriptor();
        if (descriptor && descriptor->GetUID() == DrillingPointParametersAccessor(nullptr).Diameter.GetParameterUID()) {
            DrillingPointParametersAccessor point(context.GetCurParameters());
            value->AsDouble()->TakeValue(defaults.GetDefaultValue(point.Diameter).AsDoubleValue());
            return true;
        }
    }
    return Milling::MillingMachiningRegimesChecker<PlungeStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::Plunge
