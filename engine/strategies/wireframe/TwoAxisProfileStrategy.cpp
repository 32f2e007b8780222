#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"

#include "engine/framework/StrategyDescription.h"
#include "engine/framework/WrittenSteps.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/shared/LayerSlicing.h"
#include "engine/task/TaskNotCalculated.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/StrategyFactory.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"
#include "engine/strategies/wireframe/TwoAxisProfileCycloidTask.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/strategies/wireframe/TwoAxisProfileValidator.h"
#include "engine/task/MwToolPathTask.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"

#include <limits>
#include <optional>

namespace Kavri::Cam::MW::Wireframe {
namespace {
const StrategyRegistration<TwoAxisProfileStrategy> kTwoAxisProfileRegistration;

// Stored sets older than this may take their contours from the stock, which
// is no longer offered.
constexpr uint32_t kUserDefinedSourceVersion = 139;
// The level of the diagnostic entry of a task that could not be prepared.

void LogConversionFailure(const ToolPathTaskContext& context) {
    const wchar_t* reason =
        context.GetTool() ? L"its contours give no outline at the section level, or the stock it is to cut beyond "
                            L"gives no section there; check the section level, the height limits and the machined "
                            L"elements"
                          : L"it has no tool; choose a tool for it";
    LogTaskNotCalculated(context, L"Two-axis profile", reason);
}
}  // namespace

UniqueIdentifier TwoAxisProfileStrategy::GetUID() const { return UID; }

StrategyInfo TwoAxisProfileStrategy::GetInfo() const {
    return DescribeStrategy(UID, StrategyType::Milling, L"KavriCAM:TwoAxisProfileStrategy.TwoAxisProfile",
                            L"KavriCAM:TwoAxisProfileStrategy.TwoAxisProfile.Description",
                            L"KavriCAM/MwWireframeTwoAxisProfileMachining",
                            {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                             Tools2::SphereMillLogic::UID, Tools2::ChamferMillLogic::UID, Tools2::SlotMillLogic::UID,
                             Tools2::DoveMillLogic::UID, Tools2::LolipopMillLogic::UID, Tools2::ShapedMillLogic::UID});
}

void TwoAxisProfileStrategy::RegisterParameters(Parameters& parameters) const {
    TwoAxisProfileParametersAccessor accessor(&parameters);
    const auto& current = TwoAxisProfileParametersAccessor::GetType();
    const auto& stored = parameters.GetType();
    bool becomesUserDefined = false;
    if (stored && stored->GetUID() == current->GetUID() && stored->GetVersion() < kUserDefinedSourceVersion)
        becomesUserDefined =
            accessor.Geometry->SourceGeometry.GetValue() == static_cast<int>(TwoAxisSourceGeometry::Stock);
    BaseMwStrategy::RegisterParameters(parameters);
    if (becomesUserDefined)
        TwoAxisProfileParametersAccessor(&parameters).Geometry->SourceGeometry.SetValue(
            static_cast<int>(TwoAxisSourceGeometry::UserDefined));
}

std::shared_ptr<IToolPathTask> TwoAxisProfileStrategy::CreateTask(ToolPathTaskContext&& context) const {
    const bool cycloid = GetParameters(*context.GetMachining()).Strategy->PassForm.GetValue() ==
                         static_cast<int>(TwoAxisPassForm::Cycloid);
    std::shared_ptr<MwToolPathTask> task;
    if (cycloid)
        task = std::make_shared<TwoAxisProfileCycloidTask>(std::move(context));
    else
        task = std::make_shared<MwToolPathTask>(std::move(context));
    // The task took the context over; the converter reads the same machining.
    ToolPathTaskContext taskContext = task->GetContext();
    if (!TwoAxisProfileConverter::ConvertOptions(taskContext, task->GetGeoLib())) {
        // A half-filled kernel object would compute a wrong path or none at all.
        LogConversionFailure(taskContext);
        return nullptr;
    }
    return task;
}

std::unique_ptr<IValidator> TwoAxisProfileStrategy::CreateValidator(ToolPathTaskContext&& context) const {
    return std::make_unique<TwoAxisProfileValidator>(std::move(context));
}

void TwoAxisProfileStrategy::CompleteToolPath(StrategyContext& context) const {
    TwoAxisProfileConverter::CompleteToolPath(context);
}

WrittenValuesSettlement TwoAxisProfileStrategy::SettleWrittenValues(Machining& machining,
                                                                 const std::vector<ParameterFullId>& written) const {
    TwoAxisProfileParametersAccessor root(&machining.GetParameters());
    auto& strategy = *root.Strategy.Get();
    // The locked member of the pair drives: the depth step while CalculateByDepth holds.
    const auto layersOf = [](double depthMm, double stepMm) -> std::optional<int> {
        if (!(stepMm > 0.0)) return std::nullopt;
        return LayersOfDepthStep(depthMm, stepMm, 1.0, static_cast<double>(std::numeric_limits<int>::max()));
    };
    const SteppedDepth layers{&strategy.TotalDepth, &strategy.LayersNumber, &strategy.DepthStep,
                              strategy.CalculateByDepth.GetValue(), layersOf,
                              "the limits Geometry/MaxZ and Geometry/MinZ"};
    return SettleWrittenSteps(machining, written, layers, true);
}

bool TwoAxisProfileStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    TwoAxisProfileParametersAccessor root(context.GetParameters());
    Machining& machining = *context.GetMachining();
    // A rough clears the stock whenever there is one, whatever the switch holds.
    BoolValue* flag = context.GetValue() ? context.GetValue()->AsBool() : nullptr;
    if (flag && context.IsForParameter(root.Geometry->UseStock)) {
        const bool used = TwoAxisProfileStrategyAux::UsesStock(machining);
        if (used == flag->GetValue()) return false;
        flag->SetValue(used);
        context.SetSource(ValueSource::Strategy);
        return true;
    }
    const auto limits = [&machining] { return TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining); };
    return ResolveLayerValue(context, *root.Strategy.Get(), limits) ||
           Milling::MillingAuxDefaultGetter<TwoAxisProfileStrategy>::DeriveValue(context) ||
           BaseMwStrategy::handleDerivedValue(context);
}

bool TwoAxisProfileStrategy::handleFromSourceParameterValue(ValueFromSourceContext& context) const {
    Machining& machining = *context.GetMachining();
    TwoAxisProfileParametersAccessor root(context.GetParameters());
    TwoAxisProfileDefaultGetter defaults(machining);

    // The stored levels follow the machining's coordinate system first.
    MCS* mcs = GetGeometries(machining).GetMCS(true);
    auto* geometry = root.Geometry.Get();
    if (FollowCoordsAndRegenerateTotals(context, mcs, {&geometry->MaxZ, &geometry->MinZ, &geometry->SectionLevel}))
        return true;

    BaseValue* value = context.GetValue();
    if (context.IsForParameter(geometry->PartAllowance) && value && value->AsInt()) {
        value->AsInt()->SetValue(defaults.GetDefaultValue(geometry->PartAllowance).AsIntValue().GetValue());
        return true;
    }
    if (value && value->AsDouble()) {
        // A limit's total is the height the passes keep to.
        for (const bool top : {true, false})
            if (context.IsForParameter((top ? geometry->MaxZ : geometry->MinZ)->TotalOffset)) {
                value->AsDouble()->TakeValue(TwoAxisProfileStrategyAux::GetLimitUsed(machining, top));
                return true;
            }
        // So is the section level's: the picked face's level, not the model's guess.
        if (context.IsForParameter(geometry->SectionLevel->TotalOffset) &&
            !geometry->SectionLevel->Numeric.GetValue().IsFromSource()) {
            value->AsDouble()->TakeValue(TwoAxisProfileStrategyAux::GetSectionLevelUsed(machining));
            return true;
        }
        auto& g = *geometry;
        auto& s = *root.Strategy.Get();
        auto& aux = *root.AuxiliaryTransformations.Get();
        std::vector<const DoubleParameterAccessor*> members = {
            &g.SectionLevel->Numeric, &g.SectionLevel->TotalOffset, &g.MaxZ->Numeric, &g.MinZ->Numeric,
            &g.MaxZ->TotalOffset, &g.MinZ->TotalOffset, &g.GlobalOffset, &g.RadialOffset, &g.AxialOffset,
            &s.CycloidRadius, &s.CycloidWidth, &s.CycloidStep, &s.MaxStepoverDistance,
            &aux.LinksParameters->GapSize, &aux.LinksParameters->ClearancePlaneHeight,
            &aux.LeadInOut->AxialLeadIn->MinCuttingWidth};
        TriangleBased::AppendAuxiliaryFromSourceMembers(aux, members);

        if (TriangleBased::TakeMemberDefault(context, *value, members, defaults)) return true;
    }
    return Milling::MillingMachiningRegimesChecker<TwoAxisProfileStrategy>::HandleFromSourceParameterValue(context);
}

}  // namespace Kavri::Cam::MW::Wireframe
