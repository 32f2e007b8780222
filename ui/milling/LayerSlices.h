#pragma once
// The slices of a layered milling strategy page: the total depth the page
// measures (read only), the number of layers and the depth step over it with
// their lock, and the warnings beside the depths the machining's tool cannot
// reach. The locked input of the pair drives; the other follows from the
// total depth. A strategy of one layer may freeze the pair: neither then
// follows the other.
//
// Works with any strategy whose parameters hold TotalDepth, LayersNumber,
// DepthStep and CalculateByDepth in their Strategy group; reads them afresh
// through the tab on every call.

#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/UsedValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/DepthLayersLock.h"
#include "ui/milling/ToolReachWarnings.h"

#include <functional>
#include <limits>
#include <optional>

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
class TLayerSlices {
public:
    using Tab = TStrategyFormTab<S>;

    // Adds the three inputs to `in`. `frozen` (none: never) tells whether the
    // strategy cuts one layer.
    void Build(Tab& tab, Cam::UI::StrategyFormBuilder& in, bool lockable, std::function<bool()> frozen = {}) {
        tab_ = &tab;
        frozen_ = std::move(frozen);
        auto p = tab.GetParametersAccessor();
        auto& s = *p.Strategy.Get();
        totalDepth_ = in.AddNumericInput(s.TotalDepth);
        totalDepth_->SetReadOnly(true);
        AddToolWarningButton(totalDepth_);

        kvpf::NumericInputControl* layers = WithVariables(in.AddNumericInput(s.LayersNumber));
        layers->SetRange(InputRange(1.0, static_cast<double>(std::numeric_limits<int>::max()), nullptr));
        kvpf::NumericInputControl* step = WithVariables(in.AddNumericInput(s.DepthStep));
        step->SetRange(InputRange(1e-6, 100000.0, KVUnits::Millimeter));
        SetPrecisionFromRangeMin(step);
        AddToolWarningButton(step);
        pair_.Attach(layers, step, s.CalculateByDepth.GetValue(), lockable);
        SubscribeEvent(layers->OnValueChanged(), [this](double) { UpdateDepthStepFromLayers(); });
        SubscribeEvent(layers->OnLockedChanged(), [this](kvpf::CheckState) { SetCalculateByDepth(false); });
        SubscribeEvent(step->OnValueChanged(), [this](double) { UpdateLayersFromDepthStep(); });
        SubscribeEvent(step->OnLockedChanged(), [this](kvpf::CheckState) { SetCalculateByDepth(true); });
    }

    kvpf::NumericInputControl* GetTotalDepthInput() const { return totalDepth_; }
    kvpf::NumericInputControl* GetLayersInput() const { return pair_.GetLayersInput(); }
    kvpf::NumericInputControl* GetDepthStepInput() const { return pair_.GetDepthStepInput(); }
    void SetLockable(bool lockable) { pair_.SetLockable(lockable); }

    // The user locked one input of the pair: it drives from now on.
    void SetCalculateByDepth(bool byDepth) {
        const kvpf::SuppressUserEventsScope layersScope(pair_.GetLayersInput());
        const kvpf::SuppressUserEventsScope stepScope(pair_.GetDepthStepInput());
        pair_.ShowDriver(byDepth);
        {
            auto p = tab_->GetParametersAccessor();
            p.Strategy->CalculateByDepth.SetValue(byDepth);
        }
        if (!byDepth) UpdateDepthStepFromLayers();
    }

    void UpdateDepthStepFromLayers() {
        kvpf::NumericInputControl* step = pair_.GetDepthStepInput();
        if (!isFrozen()) {
            const kvpf::SuppressUserEventsScope scope(step);
            auto p = tab_->GetParametersAccessor();
            auto& s = *p.Strategy.Get();
            if (WriteDepthStepOfLayers(s.TotalDepth, s.LayersNumber, s.DepthStep)) step->LoadFromBinding();
        }
        UpdateToolWarnings();
        SetPrecisionFromRangeMin(step);
    }

    void UpdateLayersFromDepthStep() {
        kvpf::NumericInputControl* layers = pair_.GetLayersInput();
        if (!isFrozen()) {
            const kvpf::SuppressUserEventsScope scope(layers);
            auto p = tab_->GetParametersAccessor();
            auto& s = *p.Strategy.Get();
            WriteLayersOfDepthStep(s.TotalDepth, s.DepthStep, s.LayersNumber, layers->GetRange());
            layers->LoadFromBinding();
        }
        UpdateToolWarnings();
    }

    // Writes the total depth the strategy cuts, and lets the follower of the
    // pair follow it.
    void ShowTotalDepth() {
        Machining& machining = *tab_->GetContext()->GetMachining();
        auto p = tab_->GetParametersAccessor();
        auto& s = *p.Strategy.Get();
        const UsedValue used = ResolveUsedValue(machining, *s.TotalDepth.GetParameters(), s.TotalDepth.GetParameterUID());
        if (used.value && used.value->AsDouble()) {
            const kvpf::SuppressUserEventsScope scope(totalDepth_);
            s.TotalDepth.SetValue(*used.value->AsDouble());
            totalDepth_->LoadFromBinding();
        }
        if (s.CalculateByDepth.GetValue())
            UpdateLayersFromDepthStep();
        else
            UpdateDepthStepFromLayers();
    }

    void UpdateToolWarnings() {
        kvpf::NumericInputControl* step = pair_.GetDepthStepInput();
        Tool* tool = tab_->GetContext()->GetMachining()->GetTool().GetReferencedTool();
        if (!tool) {
            ShowToolWarning(totalDepth_, CString());
            ShowToolWarning(step, CString());
            return;
        }
        auto p = tab_->GetParametersAccessor();
        auto& s = *p.Strategy.Get();
        const ToolReach reach = AskToolReach(*tool);
        ShowToolWarning(totalDepth_, TotalDepthWarnings(reach, s.TotalDepth.GetValueAs(KVUnits::Millimeter)));
        ShowToolWarning(step, DepthStepWarnings(reach, s.DepthStep.GetValueAs(KVUnits::Millimeter)));
    }

private:
    bool isFrozen() const { return frozen_ && frozen_(); }

    Tab* tab_ = nullptr;
    std::function<bool()> frozen_;
    kvpf::NumericInputControl* totalDepth_ = nullptr;
    DepthLayersLock pair_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
