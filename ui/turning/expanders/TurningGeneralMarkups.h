#pragma once
// The auxiliary pages of a turning form bound to one strategy: start and
// end, entry and exit, leads, transitions and movement levels. Each template
// carries a strategy-neutral markup on a tab of the strategy S and answers
// the markup's questions from S's parameters and the edited machining. Every
// page finds its group at the same place in all turning strategies
// (AuxiliaryTransformations); what differs between strategies is in
// TurningPageTraits<S>.
//
// X of a turning position is a diameter: the inputs show twice the local x
// of a point, and every X limit below is a diameter in the machining frame.

#include "engine/framework/BaseMwStrategy.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Units.h"
#include "ui/framework/GeneralFormMarkup.h"
#include "ui/milling/GeneralMarkups.h"
#include "ui/milling/StartEndMarkup.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/markups/ApproachRetractMarkup.h"
#include "ui/turning/markups/LeadInOutMarkup.h"
#include "ui/turning/markups/MovementLevelMarkup.h"
#include "ui/turning/markups/TransitionMarkup.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam::MW::UI::Turning {

// Where an entry or exit position counts as inside the machined area:
//   AxisAndOuterDiameter  0 <= X < the outer diameter and Z below the default axis
//   Limitations           strictly inside the rectangle of the four limitations
//   ThreadDiameter        0 <= X < the thread's diameter and Z below the default axis
enum class TurningInsideRule { AxisAndOuterDiameter, Limitations, ThreadDiameter };
// Which objects bound the movement level from below:
//   SourceWithElement     the part, else the one picked element
//   SourceWithElements    the part, the stock (source 1), else every picked element
//   ThreadElement         the thread's element
enum class TurningLevelObjects { SourceWithElement, SourceWithElements, ThreadElement };
// When the stock (with the limits offset) bounds it too.
enum class TurningStockLevel { Never, WithUseStock, Always };

// How a strategy's auxiliary pages differ from the others'.
//   DefaultGetter        the strategy's own default-value getter
//   kFace                the movement level is an axial position (face wording and check)
//   kInside, kLevelObjects, kStockLevel  as above
//   kFixtureLevel        the fixture (with the safe gap) bounds the level when used
//   kGapIsSafeGap        the level's gap is the geometry's safe gap (else 0)
//   kAdaptiveTransition  the transition page offers the adaptive link length for adaptive passes
template <class S>
struct TurningPageTraits;

struct TurningPageDefaults {
    static constexpr bool kFace = false;
    static constexpr TurningInsideRule kInside = TurningInsideRule::AxisAndOuterDiameter;
    static constexpr TurningLevelObjects kLevelObjects = TurningLevelObjects::SourceWithElement;
    static constexpr TurningStockLevel kStockLevel = TurningStockLevel::WithUseStock;
    static constexpr bool kFixtureLevel = false;
    static constexpr bool kGapIsSafeGap = false;
    static constexpr bool kAdaptiveTransition = false;
};

template <>
struct TurningPageTraits<MW::Turning::CutOffStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::CutOffDefaultGetter;
};
template <>
struct TurningPageTraits<MW::Turning::FaceStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::FaceDefaultGetter;
    static constexpr bool kFace = true;
};
template <>
struct TurningPageTraits<MW::Turning::GrooveStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::GrooveDefaultGetter;
    static constexpr TurningInsideRule kInside = TurningInsideRule::Limitations;
    static constexpr TurningLevelObjects kLevelObjects = TurningLevelObjects::SourceWithElements;
    static constexpr bool kFixtureLevel = true;
};
template <>
struct TurningPageTraits<MW::Turning::ProfileStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::TurningDefaultGetter<MW::Turning::ProfileStrategy>;
    static constexpr TurningInsideRule kInside = TurningInsideRule::Limitations;
    static constexpr TurningLevelObjects kLevelObjects = TurningLevelObjects::SourceWithElements;
    static constexpr bool kFixtureLevel = true;
};
template <>
struct TurningPageTraits<MW::Turning::RoughStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::TurningDefaultGetter<MW::Turning::RoughStrategy>;
    static constexpr TurningInsideRule kInside = TurningInsideRule::Limitations;
    static constexpr TurningLevelObjects kLevelObjects = TurningLevelObjects::SourceWithElements;
    static constexpr TurningStockLevel kStockLevel = TurningStockLevel::Always;
    static constexpr bool kFixtureLevel = true;
    static constexpr bool kGapIsSafeGap = true;
    static constexpr bool kAdaptiveTransition = true;
};
template <>
struct TurningPageTraits<MW::Turning::ThreadingStrategy> : TurningPageDefaults {
    using DefaultGetter = MW::Turning::ThreadingDefaultGetter;
    static constexpr TurningInsideRule kInside = TurningInsideRule::ThreadDiameter;
    static constexpr TurningLevelObjects kLevelObjects = TurningLevelObjects::ThreadElement;
    static constexpr TurningStockLevel kStockLevel = TurningStockLevel::Never;
};

// The largest high X (radius) of the objects' boxes in the frame, as a
// diameter; objects that do not resolve are left out. Nothing without objects.
std::optional<DoubleValue> DiameterOverObjects(const std::vector<SelectableObject*>& objects, const MCS* mcs);

// The base of the five turning page templates: the markup M on a tab of the
// strategy S, with what every page reads of the edited machining.
template <class S, class M>
class GeneralTurningMarkup : public TGeneralFormMarkup<S, M> {
public:
    using Base = TGeneralFormMarkup<S, M>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using PageTraits = TurningPageTraits<S>;
    using Base::Base;

protected:
    Machining& machining() const { return *this->GetContext()->GetMachining(); }
    DirectGeometryAccessor geometry() const { return DirectGeometryAccessor(&machining().GetGeometrySet()); }
    CKvw32Doc* document() const { return this->GetContext()->GetDocument(); }
    std::unique_ptr<DefaultValueGetter> makeDefaultGetter() const {
        return std::make_unique<typename PageTraits::DefaultGetter>(machining());
    }
    // The strategy's usage rules, as its validator hands them to the form.
    bool parameterInUse(const BaseParameterAccessor& parameter) const {
        const auto* strategy = dynamic_cast<const BaseMwStrategy*>(machining().GetStrategy());
        const std::unique_ptr<IValidator> validator =
            strategy ? strategy->CreateValidator(ToolPathTaskContext(machining())) : nullptr;
        const std::unique_ptr<ParameterUsageChecker> usage = validator ? validator->CreateUsageChecker() : nullptr;
        return !usage || (*usage)(parameter);
    }
    // The threading strategy's group has a movement level of its own type;
    // the other members are the common turning ones.
    static auto& auxiliary(ParametersAccessor& p) { return *p.AuxiliaryTransformations.Get(); }
};

// ---------------------------------------------------------------- start and end

template <class S>
class GeneralStartEndMarkup : public GeneralTurningMarkup<S, Milling::StartEndMarkup> {
public:
    using Base = GeneralTurningMarkup<S, Milling::StartEndMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    // A turning point has X and Z only: the Y inputs stay hidden.
    void UpdateDialog() override {
        this->setHiddenAxis(1);
        Milling::StartEndMarkup::updateMarkupDialog();
    }
    void UpdateModel() override {
        Milling::StartEndMarkup::updateMarkupModel();
        UpdateDialog();
    }
    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        auto& entryAndExit = Base::auxiliary(p).EntryAndExit;
        return {&p.AuxiliaryTransformations, &entryAndExit, &entryAndExit->StartEndPoint};
    }
    Milling::StartEndAccessor getStartEndAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::auxiliary(p).EntryAndExit->StartEndPoint;
    }
    MovementZone* getMovementZone() override { return this->geometry().GetMovementZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    CKvw32Doc* getDocument() override { return this->document(); }
    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    // The X input shows a diameter; the point holds the radius.
    double inputToModelX(double x) override { return x * 0.5; }
    double modelToInputX(double x) override { return x + x; }
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override { return this->makeDefaultGetter(); }
};

// ---------------------------------------------------------------- entry and exit

template <class S>
class GeneralApproachRetractMarkup : public GeneralTurningMarkup<S, ApproachRetractMarkup> {
public:
    using Base = GeneralTurningMarkup<S, ApproachRetractMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Group = MW::Turning::AuxiliaryApproachRetractParametersAccessor;
    using Base::Base;

    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        auto& entryAndExit = Base::auxiliary(p).EntryAndExit;
        return {&p.AuxiliaryTransformations, &entryAndExit, &entryAndExit->ApproachRetract};
    }
    ApproachRetractAccessor getApproachRetractAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::auxiliary(p).EntryAndExit->ApproachRetract;
    }
    SafetyZone* getSafetyZone() override { return this->geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    CKvw32Doc* getContextData() override { return this->document(); }
    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return this->machining().GetToolPathStyle(); }
    std::optional<DoubleValue> getDefaultStartPosX() override { return defaultOf(&Group::StartPosX); }
    std::optional<DoubleValue> getDefaultStartPosZ() override { return defaultOf(&Group::StartPosZ); }
    std::optional<DoubleValue> getDefaultEndPosX() override { return defaultOf(&Group::EndPosX); }
    std::optional<DoubleValue> getDefaultEndPosZ() override { return defaultOf(&Group::EndPosZ); }
    bool isStartPosWarning(const DoubleValue& x, const DoubleValue& z) override { return isPosWarning(&Group::StartPosUse, x, z); }
    bool isEndPosWarning(const DoubleValue& x, const DoubleValue& z) override { return isPosWarning(&Group::EndPosUse, x, z); }

private:
    std::optional<DoubleValue> defaultOf(DoubleParameterAccessor Group::*member) {
        const std::unique_ptr<DefaultValueGetter> getter = this->makeDefaultGetter();
        ParametersAccessor p = this->GetParametersAccessor();
        return Milling::DoubleAnswer(*getter, Base::auxiliary(p).EntryAndExit->ApproachRetract.Get()->*member);
    }

    // Both ends test the limits by their effective values (TotalOffset or
    // Numeric as TotalOffsetMode says), the end as the start.
    bool isPosWarning(BoolParameterAccessor Group::*use, const DoubleValue& x, const DoubleValue& z) {
        ParametersAccessor p = this->GetParametersAccessor();
        if (!(Base::auxiliary(p).EntryAndExit->ApproachRetract.Get()->*use).GetValue()) return false;
        auto& g = *p.Geometry.Get();
        constexpr TurningInsideRule rule = Base::PageTraits::kInside;
        if constexpr (rule == TurningInsideRule::Limitations) {
            const auto between = [](const DoubleValue& v, const DoubleValue& a, const DoubleValue& b) {
                return a.IsValueLess(b) ? a.IsValueLess(v) && v.IsValueLess(b) : b.IsValueLess(v) && v.IsValueLess(a);
            };
            const DoubleValue a1 = GetCompoundModelRefValue(g.FirstAxialLimitation);
            const DoubleValue a2 = GetCompoundModelRefValue(g.SecondAxialLimitation);
            const DoubleValue r1 = GetCompoundModelRefValue(g.FirstRadialLimitation);
            const DoubleValue r2 = GetCompoundModelRefValue(g.SecondRadialLimitation);
            return between(x, r1, r2) && between(z, a1, a2);
        } else {
            const std::unique_ptr<DefaultValueGetter> getter = this->makeDefaultGetter();
            const std::optional<DoubleValue> axis = Milling::DoubleAnswer(*getter, g.Axis);
            DoubleValue outer;
            if constexpr (rule == TurningInsideRule::ThreadDiameter) {
                // The diameter as the page shows it: the model's while it follows the model.
                outer = g.Diameter.GetValue();
                if (outer.IsFromSource())
                    if (const std::optional<DoubleValue> inherited = Milling::DoubleAnswer(*getter, g.Diameter)) outer = *inherited;
            } else {
                outer = GetCompoundModelRefValue(g.OuterDiameter);
            }
            return x.IsValueGreaterEqual(DoubleValue(0.0, KVUnits::Meter)) && x.IsValueLess(outer) && axis && z.IsValueLess(*axis);
        }
    }
};

// ---------------------------------------------------------------- lead-in and lead-out

template <class S>
class GeneralLeadInOutMarkup : public GeneralTurningMarkup<S, LeadInOutMarkup> {
public:
    using Base = GeneralTurningMarkup<S, LeadInOutMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    void UpdateModel() override { LeadInOutMarkup::updateMarkupDialog(); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformations, &Base::auxiliary(p).LeadInOut};
    }
    LeadInOutMarkup::LeadInOutAccessor getLeadInOutAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::auxiliary(p).LeadInOut;
    }
    bool isInUse(const BaseParameterAccessor& parameter) override { return this->parameterInUse(parameter); }
};

// ---------------------------------------------------------------- transitions

template <class S>
class GeneralTransitionMarkup : public GeneralTurningMarkup<S, TransitionMarkup> {
public:
    using Base = GeneralTurningMarkup<S, TransitionMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    void UpdateDialog() override {}
    void UpdateModel() override {}

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformations, &Base::auxiliary(p).Transition};
    }
    TransitionMarkup::TransitionAccessor getTransitionAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        return Base::auxiliary(p).Transition;
    }
    // Only adaptive rough passes make adaptive links.
    bool showAdaptiveLinkLength() override {
        if constexpr (Base::PageTraits::kAdaptiveTransition) {
            ParametersAccessor p = this->GetParametersAccessor();
            return p.Strategy->PassForm.GetValue() == static_cast<int>(MW::Turning::PassForm::Adaptive);
        } else {
            return false;
        }
    }
};

// ---------------------------------------------------------------- movement level

template <class S>
class GeneralMovementLevelMarkup : public GeneralTurningMarkup<S, MovementLevelMarkup> {
public:
    using Base = GeneralTurningMarkup<S, MovementLevelMarkup>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Base::Base;

    void UpdateModel() override {
        MovementLevelMarkup::updateMarkupModel();
        MovementLevelMarkup::updateMarkupDialog();
    }
    void UpdateManips(IManipulatorContext& context) override { this->updateManips(context); }

    AggregateAccessorList GetAggregateAccessors(ParametersAccessor& p) override {
        return {&p.AuxiliaryTransformations, &Base::auxiliary(p).MovementLevel};
    }
    MovementLevelAccessor getMovementLevelAccessor() override {
        ParametersAccessor p = this->GetParametersAccessor();
        const AggregateParameterAccessor& level = Base::auxiliary(p).MovementLevel;
        return MovementLevelAccessor(level.GetParameters(), level.GetParameterDescriptor());
    }
    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    SafetyZone* getSafetyZone() override { return this->geometry().GetSafetyZone(true); }
    MCS* getMCS() override { return this->geometry().GetMCS(true); }
    Part* getPart() override { return this->geometry().GetPart(true); }
    Fixture* getFixture() override { return this->geometry().GetFixture(true); }
    std::optional<DoubleValue> getInheritedX() override {
        const std::unique_ptr<DefaultValueGetter> getter = this->createDefaultGetter();
        if (!getter) return std::nullopt;
        ParametersAccessor p = this->GetParametersAccessor();
        return Milling::DoubleAnswer(*getter, Base::auxiliary(p).MovementLevel->X);
    }
    // The objects the strategy machines (the part, the stock or the user's
    // elements; the thread's element).
    std::optional<DoubleValue> getGeometryLimitX() override {
        ParametersAccessor p = this->GetParametersAccessor();
        auto& g = *p.Geometry.Get();
        std::vector<SelectableObject*> objects;
        CKvw32Doc* doc = this->document();
        if constexpr (Base::PageTraits::kLevelObjects == TurningLevelObjects::ThreadElement) {
            if (doc) objects.push_back(g.Element.GetObjectInfo(*doc).object);
        } else if (g.SourceGeometry.GetValue() == 0) {
            if (Part* part = this->geometry().GetPart(true)) objects.push_back(part);
        } else if constexpr (Base::PageTraits::kLevelObjects == TurningLevelObjects::SourceWithElements) {
            if (g.SourceGeometry.GetValue() == 1) {
                if (Stock* stock = this->geometry().GetStock(true)) objects.push_back(stock);
            } else if (doc) {
                for (int i = 0; i < g.Elements.GetCount(); ++i)
                    if (BaseValue* item = g.Elements.GetAt(i))
                        if (const ModelRefValue* entry = item->AsModelRef()) objects.push_back(entry->GetValue(*doc).object);
            }
        } else if (doc) {
            objects.push_back(g.Element.GetObjectInfo(*doc).object);
        }
        return DiameterOverObjects(objects, getMCS());
    }
    std::optional<DoubleValue> getStrategyLimitX() override {
        if constexpr (Base::PageTraits::kFixtureLevel) {
            ParametersAccessor p = this->GetParametersAccessor();
            auto& g = *p.Geometry.Get();
            Fixture* fixture = getFixture();
            if (!g.UseFixture.GetValue() || !fixture) return std::nullopt;
            return (ConverterFunctions::GetMaxX(*fixture, getMCS()) + g.SafeGap.GetValue()) * 2.0;
        } else {
            return std::nullopt;
        }
    }
    std::optional<DoubleValue> getStockLimitX() override {
        constexpr TurningStockLevel rule = Base::PageTraits::kStockLevel;
        if constexpr (rule == TurningStockLevel::Never) {
            return std::nullopt;
        } else {
            ParametersAccessor p = this->GetParametersAccessor();
            auto& g = *p.Geometry.Get();
            Stock* stock = this->geometry().GetStock(true);
            if (!stock) return std::nullopt;
            if constexpr (rule == TurningStockLevel::WithUseStock)
                if (!g.UseStock.GetValue()) return std::nullopt;
            return (ConverterFunctions::GetMaxX(*stock, getMCS()) + g.LimitsOffset.GetValue()) * 2.0;
        }
    }
    DoubleValue getXOffset() override {
        if constexpr (Base::PageTraits::kGapIsSafeGap) {
            ParametersAccessor p = this->GetParametersAccessor();
            return p.Geometry->SafeGap.GetValue();
        } else {
            return DoubleValue(0.0, KVUnits::Meter);
        }
    }
    bool isFaceStrategy() override { return Base::PageTraits::kFace; }
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override { return this->makeDefaultGetter(); }
    bool isInUse(const BaseParameterAccessor& parameter) override { return this->parameterInUse(parameter); }
};

}  // namespace Kavri::Cam::MW::UI::Turning
