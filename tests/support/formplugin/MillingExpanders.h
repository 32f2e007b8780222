#pragma once
// Expanders that put the milling auxiliary markups on a plunge machining's
// form: each answers its markup's questions from the strategy's real
// parameters and the edited machining, as a strategy form would. The sample
// plug-in shows them and the tests of tests/ui/milling drive them.
//
// The answers a test may want to steer (strategy kind, scheme, pass form,
// number of passes) come from MillingAnswers; by default they are the plunge
// strategy's own.

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/ApproachRetractMarkup.h"
#include "ui/milling/MillingFormTraits.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

#include <functional>
#include <optional>

namespace Kavri::Testing::FormPlugin {

using PlungeStrategy = Cam::MW::Plunge::PlungeStrategy;

// What the milling expanders say of the strategy variant: kind (K), scheme
// (M), pass form (P) and number of passes (L). Each is a function of the
// machining so that a test can answer from the parameters or fix a value.
struct MillingAnswers {
    std::function<int(Cam::Machining&)> kind;
    std::function<int(Cam::Machining&)> scheme;
    std::function<std::optional<int>(Cam::Machining&)> passForm;
    std::function<std::optional<int>(Cam::Machining&)> numberOfPasses;

    // The plunge strategy's answers: kind 6; scheme 1 for Strategy 0, 2 for
    // 1, else 0; the strategy's pass form; no number of passes.
    static MillingAnswers Plunge();
    // The answers the expanders of a process use (tests replace them).
    static MillingAnswers& Current();
};

inline MillingAnswers MillingAnswers::Plunge() {
    MillingAnswers answers;
    answers.kind = [](Cam::Machining&) { return 6; };
    answers.scheme = [](Cam::Machining& machining) {
        const int strategy = PlungeStrategy::GetParameters(machining).Strategy->Strategy.GetValue();
        return strategy == 0 ? 1 : strategy == 1 ? 2 : 0;
    };
    answers.passForm = [](Cam::Machining& machining) -> std::optional<int> {
        return PlungeStrategy::GetParameters(machining).Strategy->PassForm.GetValue();
    };
    answers.numberOfPasses = [](Cam::Machining&) -> std::optional<int> { return std::nullopt; };
    return answers;
}

inline MillingAnswers& MillingAnswers::Current() {
    static MillingAnswers answers = Plunge();
    return answers;
}

// The getters every milling expander of the plunge strategy shares.
template <class M>
class PlungeExpanderBase : public Cam::MW::UI::TGeneralFormMarkup<PlungeStrategy, M> {
public:
    using Base = Cam::MW::UI::TGeneralFormMarkup<PlungeStrategy, M>;
    using Base::Base;

    // A change of the form's model refreshes the page.
    void UpdateModel() override {
        M::updateMarkupModel();
        M::updateMarkupDialog();
    }
    void UpdateManips(Cam::UI::IManipulatorContext& context) override { M::updateManips(context); }

protected:
    Cam::Machining& machining() const { return *this->GetContext()->GetMachining(); }
    Cam::MW::DirectGeometryAccessor geometry() const { return Cam::MW::DirectGeometryAccessor(&machining().GetGeometrySet()); }
};

// The approach-and-retract page of a plunge machining.
class PlungeEntryExitExpander : public PlungeExpanderBase<Cam::MW::UI::Milling::ApproachRetractMarkup> {
public:
    using PlungeExpanderBase::PlungeExpanderBase;
    using Group = Cam::MW::Milling::AuxiliaryApproachRetractParametersAccessor;

    Cam::MW::UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        auto& entryAndExit = p.AuxiliaryTransformation->EntryAndExit;
        return {&p.AuxiliaryTransformation, &entryAndExit, &entryAndExit->ApproachRetract};
    }

    Cam::SafetyZone* getSafetyZone() override { return geometry().GetSafetyZone(true); }
    Cam::MCS* getMCS() override { return geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return GetContext()->GetDocument(); }
    void notifyContextUnchanged(bool) override { NotifyContextUnchanged(); }
    Cam::WireDrawStyleSettingsAccessor getToolPathStyle() override { return machining().GetToolPathStyle(); }
    std::optional<Cam::DoubleValue> getInheritedStartPosX() override { return inheritedOf(&Group::StartPosX); }
    std::optional<Cam::DoubleValue> getInheritedStartPosY() override { return inheritedOf(&Group::StartPosY); }
    std::optional<Cam::DoubleValue> getInheritedStartPosZ() override { return inheritedOf(&Group::StartPosZ); }
    std::optional<Cam::DoubleValue> getInheritedEndPosX() override { return inheritedOf(&Group::EndPosX); }
    std::optional<Cam::DoubleValue> getInheritedEndPosY() override { return inheritedOf(&Group::EndPosY); }
    std::optional<Cam::DoubleValue> getInheritedEndPosZ() override { return inheritedOf(&Group::EndPosZ); }
    Cam::MW::UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->EntryAndExit->ApproachRetract;
    }
    // The plunge strategy offers no automatic entry or exit: a machining that
    // holds one shows the start-and-end point instead.
    void hideUnsupportedItems() override {
        constexpr int kAuto = 1;
        constexpr int kStartEndPoint = 3;
        for (kvpf::SelectControl* select : {getFirstEntrySelect(), getLastExitSelect()}) {
            if (!select) continue;
            select->SetItemVisible(kAuto, false);
            if (select->GetCustomId() == kAuto) select->SetIndexByCustomId(kStartEndPoint);
        }
    }

private:
    std::optional<Cam::DoubleValue> inheritedOf(Cam::DoubleParameterAccessor Group::*member) {
        Cam::MW::Milling::MillingAuxDefaultGetter<PlungeStrategy> getter(machining());
        Cam::MW::UI::Milling::ApproachRetractAccessor group = getApproachRetractAccessor();
        const Cam::MW::VariantValue value = getter.GetDefaultValue(group.Get()->*member);
        if (!value.IsValid() || !value.HoldsDouble()) return std::nullopt;
        return value.AsDoubleValue();
    }
};

// The lead-in and lead-out page of a plunge machining.
class PlungeLeadInOutExpander : public PlungeExpanderBase<Cam::MW::UI::Milling::RoughLeadInOutMarkup> {
public:
    using PlungeExpanderBase::PlungeExpanderBase;

    Cam::MW::UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformation, &p.AuxiliaryTransformation->ExtLeadInOut};
    }

    Cam::MCS* getMCS() override { return geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return GetContext()->GetDocument(); }
    Cam::WireDrawStyleSettingsAccessor getToolPathStyle() override { return machining().GetToolPathStyle(); }
    Cam::MW::UI::Milling::LeadInOutGroup getLeadInOutAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->ExtLeadInOut;
    }
    Cam::MW::UI::Milling::TransitionGroup getTransitionAccessor() override {
        ParametersAccessor p = GetParametersAccessor();
        return p.AuxiliaryTransformation->Transition;
    }
    Cam::DoubleValue getToolDiameter() override { return Cam::MW::ConverterFunctions::GetMillingToolDiameter(&machining()); }
    std::optional<Cam::DoubleValue> getLeadInOutMinZ() override {
        return Cam::MW::Milling::MillingAuxDefaultGetter<PlungeStrategy>::GetLeadInOutMinZ(machining());
    }
    std::optional<int> getNumberOfPasses() override { return MillingAnswers::Current().numberOfPasses(machining()); }
    int getStrategyKind() override { return MillingAnswers::Current().kind(machining()); }
    int getStrategyScheme() override { return MillingAnswers::Current().scheme(machining()); }
    std::optional<int> getPassForm() override { return MillingAnswers::Current().passForm(machining()); }
};

}  // namespace Kavri::Testing::FormPlugin
