#pragma once
// The expanders of the hole forms' auxiliary page, one class per hole
// strategy and page (Hole<Strategy><Page>Expander, for instance
// HoleCenteringStartEndExpander). Every hole strategy keeps the pages' groups
// on one path: AuxiliaryTransformation / EntryAndExit / {StartEndPoint,
// ApproachRetract}, and AuxiliaryTransformation / {Transition, LeadInOut,
// MovementLevel}; the classes differ in the strategy's accessor, and some
// lead-in and transition pages in what the strategy offers.

#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "ui/holemaking/HoleGeneralMarkups.h"

namespace Kavri::Cam::MW::HoleMaking {

// The strategy's own default getter, which answers the movement level's
// inherited height.
template <class S>
struct HoleOwnDefaultGetter;
template <>
struct HoleOwnDefaultGetter<HoleCenteringStrategy> {
    using Type = HoleCenteringDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleCounterboreStrategy> {
    using Type = HoleCounterboreDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleCountersinkStrategy> {
    using Type = HoleCountersinkDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleDrillingStrategy> {
    using Type = HoleDrillingDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleReamingStrategy> {
    using Type = HoleReamingDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleThreadMillingStrategy> {
    using Type = HoleThreadMillingDefaultGetter;
};
template <>
struct HoleOwnDefaultGetter<HoleThreadTappingStrategy> {
    using Type = HoleThreadTappingDefaultGetter;
};

template <class S>
class HoleStartEndExpanderT : public UI::HoleMaking::GeneralStartEndMarkup<S> {
public:
    using Base = UI::HoleMaking::GeneralStartEndMarkup<S>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& entryExit = accessor.AuxiliaryTransformation.Get()->EntryAndExit;
        return {&accessor.AuxiliaryTransformation, &entryExit, &entryExit.Get()->StartEndPoint};
    }
    void UpdateModel() override {
        UI::Milling::StartEndMarkup::updateMarkupModel();
        UI::Milling::StartEndMarkup::updateMarkupDialog();
    }
    // A copy without the typed cache stays bound to the machining's parameters.
    UI::Milling::StartEndAccessor getStartEndAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return UI::Milling::StartEndAccessor(accessor.AuxiliaryTransformation.Get()->EntryAndExit.Get()->StartEndPoint);
    }
};

template <class S>
class HoleEntryExitExpanderT : public UI::HoleMaking::GeneralApproachRetractMarkup<S> {
public:
    using Base = UI::HoleMaking::GeneralApproachRetractMarkup<S>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        auto& entryExit = accessor.AuxiliaryTransformation.Get()->EntryAndExit;
        return {&accessor.AuxiliaryTransformation, &entryExit, &entryExit.Get()->ApproachRetract};
    }
    void UpdateModel() override {
        UI::HoleMaking::ApproachRetractMarkup::updateMarkupModel();
        UI::HoleMaking::ApproachRetractMarkup::updateMarkupDialog();
    }
    UI::HoleMaking::ApproachRetractAccessor getApproachRetractAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return UI::HoleMaking::ApproachRetractAccessor(
            accessor.AuxiliaryTransformation.Get()->EntryAndExit.Get()->ApproachRetract);
    }
};

template <class S>
class HoleLeadInOutExpanderT : public UI::HoleMaking::GeneralLeadInOutMarkup<S> {
public:
    using Base = UI::HoleMaking::GeneralLeadInOutMarkup<S>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        return {&accessor.AuxiliaryTransformation, &accessor.AuxiliaryTransformation.Get()->LeadInOut};
    }
    void UpdateModel() override {
        UI::HoleMaking::LeadInOutMarkup::updateMarkupModel();
        UI::HoleMaking::LeadInOutMarkup::updateMarkupDialog();
    }
    UI::HoleMaking::LeadInOutAccessor getLeadInOutAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return UI::HoleMaking::LeadInOutAccessor(accessor.AuxiliaryTransformation.Get()->LeadInOut);
    }
    // Most hole strategies lead in and out along a line only.
    void adjustControls() override { this->offerStraightLeadsOnly(); }
};

template <class S>
class HoleTransitionExpanderT : public UI::HoleMaking::GeneralTransitionMarkup<S> {
public:
    using Base = UI::HoleMaking::GeneralTransitionMarkup<S>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        return {&accessor.AuxiliaryTransformation, &accessor.AuxiliaryTransformation.Get()->Transition};
    }
    void UpdateModel() override {
        UI::HoleMaking::TransitionMarkup::updateMarkupModel();
        UI::HoleMaking::TransitionMarkup::updateMarkupDialog();
    }
    UI::HoleMaking::TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return UI::HoleMaking::TransitionAccessor(accessor.AuxiliaryTransformation.Get()->Transition);
    }
};

template <class S>
class HoleMovementLevelExpanderT : public UI::HoleMaking::GeneralMovementLevelMarkup<S> {
public:
    using Base = UI::HoleMaking::GeneralMovementLevelMarkup<S>;
    using typename Base::ParametersAccessor;
    using Base::Base;

    UI::AggregateAccessorList GetAggregateAccessors(ParametersAccessor& accessor) override {
        return {&accessor.AuxiliaryTransformation, &accessor.AuxiliaryTransformation.Get()->MovementLevel};
    }
    void UpdateModel() override {
        UI::HoleMaking::MovementLevelMarkup::updateMarkupModel();
        UI::HoleMaking::MovementLevelMarkup::updateMarkupDialog();
    }
    UI::HoleMaking::MovementLevelAccessor getAccessor() override {
        ParametersAccessor accessor = this->GetParametersAccessor();
        return UI::HoleMaking::MovementLevelAccessor(accessor.AuxiliaryTransformation.Get()->MovementLevel);
    }
    DoubleValue getToolDiameter() override { return this->machiningToolDiameter(); }
    // The strategy's own default of Z; nothing when it gives no length.
    std::optional<DoubleValue> getInheritedZ() override {
        typename HoleOwnDefaultGetter<S>::Type getter(*this->GetContext()->GetMachining());
        ParametersAccessor accessor = this->GetParametersAccessor();
        const VariantValue value = getter(accessor.AuxiliaryTransformation.Get()->MovementLevel.Get()->Z);
        if (!value.IsValid() || !value.HoldsDouble()) return std::nullopt;
        return value.AsDoubleValue();
    }
    // The highest start of the strategy's holes in the machining's frame.
    std::optional<DoubleValue> getHolesTopZ() override {
        CKvw32Doc* document = this->GetContext()->GetDocument();
        if (!document) return std::nullopt;
        ParametersAccessor accessor = this->GetParametersAccessor();
        auto& holes = HoleStrategyTraits<S>::Holes(*accessor.Geometry.Get());
        MCS* mcs = DirectGeometryAccessor(&this->GetContext()->GetMachining()->GetGeometrySet()).GetMCS(true);
        return GetHolesExtent(mcs, holes, *document);
    }
};

// ------------------------------------------------ lead-in pages that differ

// The counterbore's leads count the tool's pilot in their height, always.
class HoleCounterboreLeadInOutExpander final : public HoleLeadInOutExpanderT<HoleCounterboreStrategy> {
public:
    using HoleLeadInOutExpanderT::HoleLeadInOutExpanderT;
    void adjustControls() override {
        offerStraightLeadsOnly();
        useEntryPartAlways();
    }
    void updateLeadInHeight() override { showHeightWithEntryPart(true, hasTool(), GetToolEntryPartLength()); }
    void updateLeadOutHeight() override { showHeightWithEntryPart(false, hasTool(), GetToolEntryPartLength()); }
    // The length of the counterbore's pilot; 0 m without a counterbore tool.
    virtual DoubleValue GetToolEntryPartLength();

private:
    bool hasTool() const;
};

// The reamer's entry part counts in a lead's height when its box is set;
// the boxes are offered only for a reamer with an entry part.
class HoleReamingLeadInOutExpander final : public HoleLeadInOutExpanderT<HoleReamingStrategy> {
public:
    using HoleLeadInOutExpanderT::HoleLeadInOutExpanderT;
    void adjustControls() override;
    void updateLeadInHeight() override { updateHeight(true); }
    void updateLeadOutHeight() override { updateHeight(false); }
    void setActive(bool on) override;
    // The length of the reamer's entry; 0 m without a reamer.
    virtual DoubleValue GetToolEntryPartLength();

private:
    void updateHeight(bool leadIn);
};

// Thread milling keeps both leads (no frame check boxes), offers the helical
// lead with its flip, the tangent extension for an external thread, and
// shows one height, by the direction of the pass.
class HoleThreadMillingLeadInOutExpander final : public HoleLeadInOutExpanderT<HoleThreadMillingStrategy> {
public:
    using HoleLeadInOutExpanderT::HoleLeadInOutExpanderT;
    bool isTangentExtensionVisible() override;
    bool isFlipVisible() override { return true; }
    void adjustControls() override { hideFrameCheckBoxes(); }
    void updateLeadInHeight() override { updateOneHeight(isPathStartFromHoleEnd()); }
    void updateLeadOutHeight() override { updateOneHeight(isPathStartFromHoleEnd()); }

private:
    bool isPathStartFromHoleEnd() const;
};

class HoleThreadMillingTransitionExpander final : public HoleTransitionExpanderT<HoleThreadMillingStrategy> {
public:
    using HoleTransitionExpanderT::HoleTransitionExpanderT;
    // The hole frame speaks of the passes around one thread.
    void applyStrategyTexts() override;
};

// --------------------------------------------------------- the named classes

#define KAVRI_HOLE_EXPANDER(Name, Template, Strategy)  \
    class Name final : public Template<Strategy> {     \
    public:                                            \
        using Template<Strategy>::Template;            \
    }

#define KAVRI_HOLE_EXPANDERS(Prefix, Strategy)                                                  \
    KAVRI_HOLE_EXPANDER(Prefix##StartEndExpander, HoleStartEndExpanderT, Strategy);           \
    KAVRI_HOLE_EXPANDER(Prefix##EntryExitExpander, HoleEntryExitExpanderT, Strategy);         \
    KAVRI_HOLE_EXPANDER(Prefix##MovementLevelExpander, HoleMovementLevelExpanderT, Strategy)

KAVRI_HOLE_EXPANDERS(HoleCentering, HoleCenteringStrategy);
KAVRI_HOLE_EXPANDERS(HoleCounterbore, HoleCounterboreStrategy);
KAVRI_HOLE_EXPANDERS(HoleCountersink, HoleCountersinkStrategy);
KAVRI_HOLE_EXPANDERS(HoleDrilling, HoleDrillingStrategy);
KAVRI_HOLE_EXPANDERS(HoleReaming, HoleReamingStrategy);
KAVRI_HOLE_EXPANDERS(HoleThreadMilling, HoleThreadMillingStrategy);
KAVRI_HOLE_EXPANDERS(HoleThreadTapping, HoleThreadTappingStrategy);

KAVRI_HOLE_EXPANDER(HoleCenteringLeadInOutExpander, HoleLeadInOutExpanderT, HoleCenteringStrategy);
KAVRI_HOLE_EXPANDER(HoleCountersinkLeadInOutExpander, HoleLeadInOutExpanderT, HoleCountersinkStrategy);
KAVRI_HOLE_EXPANDER(HoleDrillingLeadInOutExpander, HoleLeadInOutExpanderT, HoleDrillingStrategy);

KAVRI_HOLE_EXPANDER(HoleCenteringTransitionExpander, HoleTransitionExpanderT, HoleCenteringStrategy);
KAVRI_HOLE_EXPANDER(HoleCounterboreTransitionExpander, HoleTransitionExpanderT, HoleCounterboreStrategy);
KAVRI_HOLE_EXPANDER(HoleCountersinkTransitionExpander, HoleTransitionExpanderT, HoleCountersinkStrategy);
KAVRI_HOLE_EXPANDER(HoleDrillingTransitionExpander, HoleTransitionExpanderT, HoleDrillingStrategy);
KAVRI_HOLE_EXPANDER(HoleReamingTransitionExpander, HoleTransitionExpanderT, HoleReamingStrategy);
KAVRI_HOLE_EXPANDER(HoleThreadTappingTransitionExpander, HoleTransitionExpanderT, HoleThreadTappingStrategy);

#undef KAVRI_HOLE_EXPANDERS
#undef KAVRI_HOLE_EXPANDER

}  // namespace Kavri::Cam::MW::HoleMaking
