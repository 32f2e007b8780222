#pragma once
// The approach-and-retract page on a milling strategy's form: the model
// objects and the start and end positions the strategy inherits.

#include "ui/milling/ApproachRetractMarkup.h"
#include "ui/milling/GeneralMarkups.h"

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
class GeneralApproachRetractMarkup : public GeneralMillingMarkup<S, ApproachRetractMarkup> {
public:
    using Base = GeneralMillingMarkup<S, ApproachRetractMarkup>;
    using Base::Base;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Group = MW::Milling::AuxiliaryApproachRetractParametersAccessor;

    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& aux = Base::auxiliary(accessor);
        auto& entryAndExit = aux->EntryAndExit;
        return {&aux, &entryAndExit, &entryAndExit->ApproachRetract};
    }
    ApproachRetractAccessor getApproachRetractAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return Base::auxiliary(accessor)->EntryAndExit->ApproachRetract;
    }

    SafetyZone* getSafetyZone() override { return this->geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return this->document(); }
    void notifyContextUnchanged(bool) override { this->NotifyContextUnchanged(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return this->machining().GetToolPathStyle(); }
    std::optional<DoubleValue> getInheritedStartPosX() override { return inherited(&Group::StartPosX); }
    std::optional<DoubleValue> getInheritedStartPosY() override { return inherited(&Group::StartPosY); }
    std::optional<DoubleValue> getInheritedStartPosZ() override { return inherited(&Group::StartPosZ); }
    std::optional<DoubleValue> getInheritedEndPosX() override { return inherited(&Group::EndPosX); }
    std::optional<DoubleValue> getInheritedEndPosY() override { return inherited(&Group::EndPosY); }
    std::optional<DoubleValue> getInheritedEndPosZ() override { return inherited(&Group::EndPosZ); }

protected:
    // For a strategy that offers no automatic first entry or last exit: the
    // item is hidden, and a machining that holds it shows the start-and-end
    // point instead.
    void hideAutoEntryExit() { offerEntryExitItem(kEntryExitAuto, false, kEntryExitStartEndPoint); }

    // Entry and exit types (the items' custom ids).
    static constexpr int kEntryExitAuto = 1;
    static constexpr int kEntryExitStartEndPoint = 3;
    static constexpr int kEntryExitClearancePlane = 4;
    static constexpr int kEntryExitNone = 10;

    // Shows or hides one item in both the first-entry and the last-exit
    // select; a select left on a hidden item moves to `replacement` (the
    // binding writes it).
    void offerEntryExitItem(int item, bool offered, int replacement) {
        for (kvpf::SelectControl* select : {this->getFirstEntrySelect(), this->getLastExitSelect()}) {
            if (!select) continue;
            select->SetItemVisible(item, offered);
            if (!offered && select->GetCustomId() == item) select->SetIndexByCustomId(replacement);
        }
    }

private:
    std::optional<DoubleValue> inherited(DoubleParameterAccessor Group::*member) {
        MW::Milling::MillingAuxDefaultGetter<S> getter(this->machining());
        ApproachRetractAccessor group = this->getApproachRetractAccessor();
        return DoubleAnswer(getter, group.Get()->*member);
    }
};

}  // namespace Kavri::Cam::MW::UI::Milling
