#include "ui/holemaking/cutters/HoleCutterTabs.h"

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"

#include <type_traits>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Cam::UI::StrategyFormBuilder;



template <class S>
constexpr bool kHasBottom = !std::is_same_v<S, HoleCountersinkStrategy>;

// The default getter's length for the parameter (0 mm when it has none).
template <class Getter>
DoubleValue LengthDefault(Machining& machining, const DoubleParameterAccessor& parameter) {
    Getter getter(machining);
    return DefaultLength(getter, parameter);
}

}  // namespace

const LCSystem& MachineLcs(Machining& machining) {
    return ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
}

Tool* MachiningTool(const Machining& machining) { return machining.GetTool().GetReferencedTool(); }

// ------------------------------------------------------------- geometry page

template <class S>
void HoleCutterGeometryTab<S>::UpdateDialog() {
    if (!this->holeList_ || !this->input_) return;
    HoleCutterChecker<S> checker(GetMachining());
    auto p = this->GetParametersAccessor();
    auto& group = *p.Geometry.Get();
    this->holeList_->SetVisible(checker(group.Holes));
    this->input_->SetVisible(checker(group.SafeGap));
}

// ------------------------------------------------------------- strategy page

template <class S>
HoleCutterStrategyTab<S>::~HoleCutterStrategyTab() = default;

template <class S>
void HoleCutterStrategyTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    auto p = this->GetParametersAccessor();
    auto& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    auto refreshModel = [this](int) { this->UpdateDialogOrModel(true); };

    holeDepthSelect_ = page.AddSelect(s.HoleDepth);
    UI::SubscribeEvent(holeDepthSelect_->OnIndexChanged(), refreshModel);

    if constexpr (kHasBottom<S>) {
        totalDepthInput_ = page.AddNumericInput(s.TotalHoleDepth);
    } else {
        // Countersink: the depth the tool's cone gives, unless the user gives one.
        totalDepthInput_ = page.AddNumericInput(s.TotalHoleDepth, [this] {
            auto current = this->GetParametersAccessor();
            return LengthDefault<HoleCountersinkDefaultGetter>(*this->GetContext()->GetMachining(),
                                                               current.Strategy.Get()->TotalHoleDepth);
        });
        totalDepthInput_->SetMin(DoubleValue(1e-4, UI::Millimetre()));
    }
    totalDepthInput_->SetAllowVariable(true);

    if constexpr (kHasBottom<S>) {
        holeBottomSelect_ = page.AddSelect(s.HoleBottom);
        UI::SubscribeEvent(holeBottomSelect_->OnIndexChanged(), refreshModel);
        if constexpr (std::is_same_v<S, HoleThreadTappingStrategy>) {
            // The tap's entrance part; the stored exit when the getter has no answer.
            exitValueInput_ = page.AddNumericInput(s.ExitValue, [this] {
                auto current = this->GetParametersAccessor();
                HoleThreadTappingDefaultGetter getter(*this->GetContext()->GetMachining());
                return DefaultOrStoredLength(getter, current.Strategy.Get()->ExitValue);
            });
        } else if constexpr (std::is_same_v<S, HoleCenteringStrategy>) {
            exitValueInput_ = page.AddNumericInput(s.ExitValue, [this] {
                auto current = this->GetParametersAccessor();
                return LengthDefault<HoleCenteringDefaultGetter>(*this->GetContext()->GetMachining(),
                                                                 current.Strategy.Get()->ExitValue);
            });
        } else {
            exitValueInput_ = page.AddNumericInput(s.ExitValue);
            exitValueInput_->SetDefaultValue(0.0, nullptr);
        }
        exitValueInput_->SetAllowVariable(true);
        exitValueInput_->SetMin(DoubleValue(0.0, UI::Millimetre()));
    }

    pauseInput_ = page.AddNumericInput(s.PauseTime);
    pauseInput_->SetMin(DoubleValue(0.0, KVUnits::Second));
    pauseInput_->SetAllowVariable(true);

    trackingPointControl_ = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *this->GetContext(), s.ToolPointContact));

    cutToleranceInput_ = Kavri::Cam::MW::UI::AddInMillimetres(page, s.CutTolerance);
    cutToleranceInput_->SetAllowVariable(true);
    kvpf::RangeWithUnit range;
    range.min = 1e-4;
    range.max = 1.0;
    range.unit = KVUnits::Millimeter;
    cutToleranceInput_->SetRange(range);
}

template <class S>
void HoleCutterStrategyTab<S>::UpdateDialog() {
    if (!holeDepthSelect_) return;
    Machining& machining = *this->GetContext()->GetMachining();
    auto p = this->GetParametersAccessor();
    auto& s = *p.Strategy.Get();
    HoleCutterChecker<S> checker(machining);
    holeDepthSelect_->SetVisible(checker(s.HoleDepth));
    totalDepthInput_->SetVisible(checker(s.TotalHoleDepth));
    if constexpr (kHasBottom<S>) {
        holeBottomSelect_->SetVisible(checker(s.HoleBottom));
        exitValueInput_->SetVisible(checker(s.ExitValue));
    } else {
        // The total depth stays within the tool's reach.
        const std::optional<DoubleValue> reach = ConverterFunctions::GetToolWorkingLength(MachiningTool(machining));
        const kvtypes::Unit* unit = s.TotalHoleDepth.GetValue().GetUnit();
        if (reach && unit)
            totalDepthInput_->SetMax(DoubleValue(reach->GetValueAs(unit), unit));
        else if (reach)
            totalDepthInput_->SetMax(*reach);
        else
            totalDepthInput_->SetMax(DoubleValue(100000.0, UI::Millimetre()));
    }
    pauseInput_->SetVisible(checker(s.PauseTime));
    trackingPointControl_->SetVisible(MachiningTool(machining) != nullptr);
}

template <class S>
void HoleCutterStrategyTab<S>::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1) return;
    LimitCutTolerance(cutToleranceInput_, *this->GetContext()->GetMachining(), *this->GetForm());
}

template class HoleCutterGeometryTab<HoleCenteringStrategy>;
template class HoleCutterGeometryTab<HoleCounterboreStrategy>;
template class HoleCutterGeometryTab<HoleCountersinkStrategy>;
template class HoleCutterGeometryTab<HoleThreadTappingStrategy>;
template class HoleCutterStrategyTab<HoleCenteringStrategy>;
template class HoleCutterStrategyTab<HoleCounterboreStrategy>;
template class HoleCutterStrategyTab<HoleCountersinkStrategy>;
template class HoleCutterStrategyTab<HoleThreadTappingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
