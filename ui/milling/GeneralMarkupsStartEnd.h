#pragma once
// The start-and-end page on a milling strategy's form: the model objects, and
// the strategy's default getter when the page shows inherited points.

#include "ui/milling/GeneralMarkups.h"
#include "ui/milling/StartEndMarkup.h"

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
class GeneralStartEndMarkup : public GeneralMillingMarkup<S, StartEndMarkup> {
public:
    using Base = GeneralMillingMarkup<S, StartEndMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& aux = Base::auxiliary(accessor);
        auto& entryAndExit = aux->EntryAndExit;
        return {&aux, &entryAndExit, &entryAndExit->StartEndPoint};
    }
    StartEndAccessor getStartEndAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return Base::auxiliary(accessor)->EntryAndExit->StartEndPoint;
    }

    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    MovementZone* getMovementZone() override { return this->geometry().GetMovementZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return this->document(); }
    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override {
        if constexpr (Base::PageTraits::kStartEndInherited)
            return std::make_unique<MW::Milling::MillingAuxDefaultGetter<S>>(this->machining());
        else
            return nullptr;
    }
};

}  // namespace Kavri::Cam::MW::UI::Milling
