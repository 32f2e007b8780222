#pragma once
// The movement-level page on a milling strategy's form: the model objects,
// the strategy's inherited level and zone look, whether the working gap
// applies, and whether a plane zone's level lies below the machined elements.

#include "ui/milling/GeneralMarkups.h"
#include "ui/milling/MovementLevelMarkup.h"

#include "kavri/host/ParameterUsage.h"
#include "kavri/math/LCSystem.h"

namespace Kavri::Cam::MW::UI::Milling {

// The frame of a plane safety zone's level, in global coordinates: origin on
// the plane, Z axis its normal turned so that it does not point down. The
// plane is the machining's safety zone while the level follows it (InheritedZ),
// the picked Element otherwise, and without either the group's own Orientation
// and X, Y, Z. Nothing for a point zone, or for a plane whose normal is the Z
// axis of the machining's frame or degenerate.
std::optional<LCSystem> LevelPlaneFrame(MW::Milling::AuxiliaryMovementLevelParametersAccessor& level,
                                        SafetyZone* safetyZone, CKvw32Doc* document, MCS* mcs);

template <class S>
class GeneralMovementLevelMarkup : public GeneralMillingMarkup<S, MovementLevelMarkup> {
public:
    using Base = GeneralMillingMarkup<S, MovementLevelMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& aux = Base::auxiliary(accessor);
        return {&aux, &aux->MovementLevel};
    }
    MovementLevelAccessor getMovementLevelAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return Base::auxiliary(accessor)->MovementLevel;
    }
    DoubleValue getToolDiameter() override { return this->toolDiameter(); }
    std::optional<DoubleValue> getInheritedLevel() override { return inheritedLevel(); }

    void notifyContextUnchanged(bool) override { this->NotifyContextUnchanged(); }
    SafetyZone* getSafetyZone() override { return this->geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    Part* getPart() override { return this->geometry().GetPart(true); }
    Fixture* getFixture() override { return this->geometry().GetFixture(true); }
    bool isWorkingMovementGapVisible() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::PageTraits::WorkingGapVisible(p);
    }
    // True when the level of a plane zone lies below the highest of the
    // machining's geometry elements, measured along the plane's normal.
    bool isLevelBelowElements() override {
        if (MovementLevelMarkup::isLevelBelowElements()) return true;
        MovementLevelAccessor level = this->getMovementLevelAccessor();
        const std::optional<LCSystem> frame = LevelPlaneFrame(*level.Get(), getSafetyZone(), this->document(), getMCS());
        if (!frame) return false;
        const std::optional<DoubleValue> top = MW::Milling::MillingAuxDefaultGetter<S>::GetElementsMaxZ(this->machining(), *frame, false);
        return top && top->GetValueAs(KVUnits::Meter.GetUnit()) > -1e-8;
    }
    bool isSafetyGapUsed() override {
        const std::unique_ptr<IParameterUsage> usage = CreateParameterUsage(this->machining());
        MovementLevelAccessor level = this->getMovementLevelAccessor();
        return !usage || usage->IsUsed(level->SafetyMovementGap);
    }
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override {
        return std::make_unique<MW::Milling::MillingAuxDefaultGetter<S>>(this->machining());
    }

protected:
    // The strategy's own default of the level Z; nothing when its getter has
    // no length for it.
    std::optional<DoubleValue> inheritedLevel() {
        typename Base::PageTraits::LevelDefaultGetter getter(this->machining());
        ParametersAccessor p = this->GetParametersAccessor();
        return DoubleAnswer(getter, Base::auxiliary(p)->MovementLevel->Z);
    }
};

}  // namespace Kavri::Cam::MW::UI::Milling
