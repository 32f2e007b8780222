#pragma once
// The hole strategies' expanders of the auxiliary page, first level: one
// template per page markup joins the markup to the tab of a hole strategy S
// and answers the markup's questions that S's parameters do not decide (the
// machining's frame, zones, document, tool and default values). The
// per-strategy expanders (HoleExpanders.h) add where S keeps the markup's
// group and what S's parameters decide.
//
// No answer is cached: each is taken from the machining when asked.

#include "kavri/host/ParameterUsage.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleMakingAuxDefaultGetter.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/host/Machining.h"
#include "ui/framework/GeneralFormMarkup.h"
#include "ui/holemaking/ApproachRetractMarkup.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/LeadInOutMarkup.h"
#include "ui/holemaking/MovementLevelMarkup.h"
#include "ui/holemaking/TransitionMarkup.h"
#include "ui/milling/StartEndMarkup.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Kavri::Cam::MW::UI::HoleMaking {

// The answers every hole expander shares, over the tab's machining.
template <class S, class M>
class HoleExpanderBase : public TGeneralFormMarkup<S, M> {
public:
    using TGeneralFormMarkup<S, M>::TGeneralFormMarkup;

protected:

    Machining& machining() const { return *this->GetContext()->GetMachining(); }
    DirectGeometryAccessor geometries() const { return DirectGeometryAccessor(&machining().GetGeometrySet()); }
    MCS* machiningMCS() const { return geometries().GetMCS(true); }
    SafetyZone* machiningSafetyZone() const { return geometries().GetSafetyZone(true); }
    CKvw32Doc* contextDocument() const { return this->GetContext()->GetDocument(); }
    // The reference of the percentages of the lead and transition pages; 0 m without a tool.
    DoubleValue machiningToolDiameter() const { return ConverterFunctions::GetMillingToolDiameter(&machining()); }
    std::unique_ptr<DefaultValueGetter> makeAuxDefaultGetter() const {
        return std::make_unique<MW::HoleMaking::HoleMakingAuxDefaultGetter<S>>(machining());
    }
};

// ------------------------------------------------------------ start and end

template <class S>
class GeneralStartEndMarkup : public HoleExpanderBase<S, Milling::StartEndMarkup> {
public:
    using HoleExpanderBase<S, Milling::StartEndMarkup>::HoleExpanderBase;

    void UpdateManips(IManipulatorContext& context) override { Milling::StartEndMarkup::updateManips(context); }

    MovementZone* getMovementZone() override { return this->geometries().GetMovementZone(true); }
    MCS* getMCS() override { return this->machiningMCS(); }
    CKvw32Doc* getDocument() override { return this->contextDocument(); }
    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    // A hole form shows X as stored (inputToModelX and modelToInputX are the identity).
    std::unique_ptr<DefaultValueGetter> createDefaultGetter() override { return this->makeAuxDefaultGetter(); }
};

// ----------------------------------------------------------- entry and exit

// The inherited start and end positions: X and Y of the first and the last
// hole of S's hole list, Z by the entry or exit kind over that hole (the
// movement level's gaps or its clearance area), all in metres in the
// machining's frame; nothing without such a hole or its point.
template <class S>
class GeneralApproachRetractMarkup : public HoleExpanderBase<S, ApproachRetractMarkup> {
public:
    using HoleExpanderBase<S, ApproachRetractMarkup>::HoleExpanderBase;

    void UpdateModel() override {}
    void UpdateManips(IManipulatorContext& context) override { ApproachRetractMarkup::updateManips(context); }

    SafetyZone* getSafetyZone() override { return this->machiningSafetyZone(); }
    MCS* getMCS() override { return this->machiningMCS(); }
    CKvw32Doc* getDocument() override { return this->contextDocument(); }
    void onActiveChanged() override { this->NotifyContextUnchanged(); }
    WireDrawStyleSettingsAccessor getToolPathStyle() override { return this->machining().GetToolPathStyle(); }
    std::optional<double> getDefaultStartX() override { return holeCoordinate(0, 0); }
    std::optional<double> getDefaultEndX() override { return holeCoordinate(-1, 0); }
    std::optional<double> getDefaultStartY() override { return holeCoordinate(0, 1); }
    std::optional<double> getDefaultEndY() override { return holeCoordinate(-1, 1); }
    std::optional<double> getDefaultStartZ(int kind) override { return levelAboveHole(0, kind); }
    std::optional<double> getDefaultEndZ(int kind) override { return levelAboveHole(-1, kind); }

private:
    // `index`: 0 the first hole, -1 the last.
    std::optional<double> holeCoordinate(int index, int axis) {
        auto root = this->GetParametersAccessor();
        auto& holes = MW::HoleMaking::HoleStrategyTraits<S>::Holes(*root.Geometry.Get());
        CKvw32Doc* document = this->contextDocument();
        if (!document) return std::nullopt;
        const auto point =
            MW::HoleMaking::GetHolePoint(holes, index, *document, ConverterFunctions::GetLcs(this->machiningMCS()));
        if (!point) return std::nullopt;
        return (*point)[axis];
    }
    std::optional<double> levelAboveHole(int index, int kind) {
        auto root = this->GetParametersAccessor();
        auto& holes = MW::HoleMaking::HoleStrategyTraits<S>::Holes(*root.Geometry.Get());
        auto& level = *root.AuxiliaryTransformation.Get()->MovementLevel.Get();
        CKvw32Doc* document = this->contextDocument();
        if (!document) return std::nullopt;
        const auto z = MW::HoleMaking::GetMovementLevelZ(kind, holes, index, level, *document, this->machiningMCS(),
                                                         this->machiningSafetyZone());
        if (!z) return std::nullopt;
        return z->GetValueAs(KVUnits::Meter);
    }
};

// ------------------------------------------------------ lead-in and lead-out

template <class S>
class GeneralLeadInOutMarkup : public HoleExpanderBase<S, LeadInOutMarkup> {
public:
    using HoleExpanderBase<S, LeadInOutMarkup>::HoleExpanderBase;

    // The leads of most hole strategies have neither a tangent extension nor a flip.
    bool isTangentExtensionVisible() override { return false; }
    bool isFlipVisible() override { return false; }
    DoubleValue getToolDiameter() override { return this->machiningToolDiameter(); }
};

// -------------------------------------------------------------- transitions

template <class S>
class GeneralTransitionMarkup : public HoleExpanderBase<S, TransitionMarkup> {
public:
    using HoleExpanderBase<S, TransitionMarkup>::HoleExpanderBase;

    void UpdateSelectionFilters(kvpf::ObjectSelectControl*, CFilterOrSet&) override {}
    DoubleValue getToolDiameter() override { return this->machiningToolDiameter(); }
    // A thread mill's task links its holes by the transition kind alone.
    bool takesMovementShapes() override { return !std::is_same_v<S, MW::HoleMaking::HoleThreadMillingStrategy>; }
};

// ---------------------------------------------------------- movement levels

template <class S>
class GeneralMovementLevelMarkup : public HoleExpanderBase<S, MovementLevelMarkup> {
public:
    using HoleExpanderBase<S, MovementLevelMarkup>::HoleExpanderBase;

    void UpdateModel() override {}
    void UpdateManips(IManipulatorContext& context) override { MovementLevelMarkup::updateManips(context); }

    void notifyContextUnchanged() override { this->NotifyContextUnchanged(); }
    SafetyZone* getSafetyZone() override { return this->machiningSafetyZone(); }
    MCS* getMCS() override { return this->machiningMCS(); }
    Part* getPart() override { return this->geometries().GetPart(true); }
    Fixture* getFixture() override { return this->geometries().GetFixture(true); }
    // The higher of the lead heights in use; nothing when neither lead is made.
    std::optional<DoubleValue> getLeadInOutHeight() override {
        auto root = this->GetParametersAccessor();
        return MW::HoleMaking::GetLeadInOutMaxHeight(root.AuxiliaryTransformation.Get()->LeadInOut);
    }
    DoubleValue getSafeGap() override {
        if constexpr (MW::HoleMaking::HoleStrategyTraits<S>::kHasSafeGap) {
            auto root = this->GetParametersAccessor();
            return root.Geometry.Get()->SafeGap.GetValue();
        } else {
            return DoubleValue(0.0, KVUnits::Meter);
        }
    }
    std::unique_ptr<DefaultValueGetter> createAuxDefaultGetter() override { return this->makeAuxDefaultGetter(); }
    bool isSafetyGapUsed() override {
        const std::unique_ptr<IParameterUsage> usage = CreateParameterUsage(this->machining());
        auto root = this->GetParametersAccessor();
        return !usage || usage->IsUsed(root.AuxiliaryTransformation->MovementLevel->SafetyMovementGap);
    }
    bool isSafetyMovementTypeUsed() override {
        const std::unique_ptr<IParameterUsage> usage = CreateParameterUsage(this->machining());
        auto root = this->GetParametersAccessor();
        return !usage || usage->IsUsed(root.AuxiliaryTransformation->MovementLevel->SafetyMovementType);
    }

    // Besides the markup's own test, a level plane tilted so that it passes
    // below the start of one of the holes is too low.
    bool isLevelTooLow() override {
        if (MovementLevelMarkup::isLevelTooLow()) return true;
        CKvw32Doc* document = this->contextDocument();
        if (!document) return false;
        auto root = this->GetParametersAccessor();
        auto& holes = MW::HoleMaking::HoleStrategyTraits<S>::Holes(*root.Geometry.Get());
        const LCSystem& system = ConverterFunctions::GetLcs(this->machiningMCS());
        std::vector<KVM::SSE::Vector3d> starts;
        for (int i = 0; i < holes.GetCount(); ++i)
            if (const auto start = MW::HoleMaking::GetHolePoint(holes, i, *document, system)) starts.push_back(*start);
        return this->isPlaneBelowAnyHole(starts);
    }
};

}  // namespace Kavri::Cam::MW::UI::HoleMaking
