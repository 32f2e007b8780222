#pragma once
// The cutting regime of a hole strategy S: which of its parameters are in use
// under the current values (Check), the values taken from the tool or worked
// out from a base value (HandleFromSourceParameterValue), the validation of
// the values in use (Validate) and the conversion into the kernel's machining
// and hole-making feed parameters (ConvertMachiningRegimes). S is described by
// its HoleStrategyTraits<S>.

#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/MillingMachiningRegimesChecker.h"
#include "engine/parameters/milling/MillingRegimeRules.h"
#include "engine/strategies/holemaking/HoleRegimeRules.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/UsedValue.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Kavri::Cam::MW::HoleMaking {

template <class Strategy>
class HoleMachiningRegimesChecker : public ParameterUsageChecker {
public:
    using Traits = HoleStrategyTraits<Strategy>;

    explicit HoleMachiningRegimesChecker(Machining& machining) : ParameterUsageChecker(machining) {}

    // True when the parameter is in use; true for every parameter outside the regime's judged members.
    // An approach or retract feed is out of use while its rapid mode is chosen.
    bool Check(BaseParameterAccessor parameter) override;
    // Whether the approach or retract row (its feed and its rapid mode) is in
    // use, whichever of the two is chosen; Check for any other parameter.
    bool CheckRow(BaseParameterAccessor parameter);

    // Fills the diameter and teeth from the tool, a tap's turn feed, and a
    // speed group's total or percentage from the other and its base value,
    // each in the unit of the value being filled. False when the parameter is
    // none of those or its value is of another kind.
    static bool HandleFromSourceParameterValue(ValueFromSourceContext& context);

    // Reports every speed, feed and percentage in use that is not above zero;
    // false without machining or document, else the checker's verdict.
    static bool Validate(Auxiliary::BaseValidityChecker& checker, const MachiningGetterWrap& machining);

    // Writes spindle, feeds, plunge feed, approach and retract into the kernel
    // object; true.
    static bool ConvertMachiningRegimes(ToolPathTaskContext& context, mwGeoLib& geoLib);

    // The feed rate as the calculation takes it, per minute: a tap's feed rate
    // is its advance per turn, so it runs at that times the spindle speed.
    template <class Regimes>
    static DoubleValue KernelFeedRate(Regimes& r) {
        return KernelFeed(r, r.FeedRate.GetValue());
    }
    // A feed of the regime per minute (a tap's feeds are per turn).
    template <class Regimes>
    static DoubleValue KernelFeed(Regimes& r, const DoubleValue& feed) {
        if constexpr (Traits::kRegimeColumn == HoleRegimeColumn::ThreadTapping) {
            const double rpm = r.SpindleSpeed.GetValue().GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit());
            return DoubleValue(feed.GetValue() * rpm, KVUnits::MillimeterPerMinute.GetUnit());
        } else {
            return feed;
        }
    }
private:
    using Root = decltype(Strategy::GetParameters(std::declval<Machining&>()));

    class Controls : public HoleRegimeControls {
    public:
        Controls(HoleMachiningRegimesChecker& checker, Root& root) : checker_(checker), root_(root) {}
        bool HasTool() override { return checker_.GetTool() != nullptr; }
        int HoleBottom() override {
            if constexpr (requires { Traits::HoleBottom(root_); }) return Traits::HoleBottom(root_);
            else throw Missing("hole bottom");
        }
        int DrillingType() override {
            if constexpr (requires { Traits::DrillingType(root_); }) return Traits::DrillingType(root_);
            else throw Missing("drilling type");
        }
        int ThreadMillingStrategy() override {
            if constexpr (requires { Traits::ThreadMillingStrategy(root_); }) return Traits::ThreadMillingStrategy(root_);
            else throw Missing("thread-milling strategy");
        }

    private:
        static std::logic_error Missing(const char* what) {
            return std::logic_error(std::string("the regime rules of this hole strategy read a ") + what +
                                    " that its traits do not give");
        }
        HoleMachiningRegimesChecker& checker_;
        Root& root_;
    };

    static bool IsThreadMilling() { return Traits::kRegimeColumn == HoleRegimeColumn::ThreadMilling; }
    // The hole-making feed setters write the number as given: hand them millimetres per minute.
    static DoubleValue InMmPerMinute(const DoubleValue& feed) {
        if (!feed.HasUnit()) return feed;
        return DoubleValue(feed.GetValueAs(KVUnits::MillimeterPerMinute.GetUnit()), KVUnits::MillimeterPerMinute.GetUnit());
    }

    // Total and percentage of a speed group from the other and the base; the
    // total follows the percentage in the value's own unit.
    template <class Group>
    static bool FillSpeed(ValueFromSourceContext& context, Group& group, const DoubleValue& base) {
        if (context.IsForParameter(group.Total)) {
            DoubleValue* value = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
            if (!value) return false;
            const kvtypes::Unit* unit = value->HasUnit() ? value->GetUnit() : base.GetUnit();
            value->SetValueAs(group.Percentage.GetValue().GetValue() * base.GetValueAs(unit) / 100.0, unit);
            return true;
        }
        if (context.IsForParameter(group.Percentage)) {
            DoubleValue* value = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
            if (!value) return false;
            const DoubleValue total = group.Total.GetValue();
            const double b = base.GetValueAs(total.GetUnit());
            if (std::fabs(b) > 1e-6) value->SetValue(total.GetValue() / b * 100.0);
            return true;
        }
        return false;
    }
};

template <class Strategy>
bool HoleMachiningRegimesChecker<Strategy>::CheckRow(BaseParameterAccessor parameter) {
    auto root = GetStrategyParameters<Strategy>(*this);
    auto& regimes = *root.MachiningRegimes.Get();
    root.AuxiliaryTransformation.Get();  // read, like every lazy getter, for the defaults it stores
    const auto member = IdentifyHoleRegimeMember(regimes, parameter);
    if (!member) return true;
    Controls controls(*this, root);
    return IsHoleRegimeMemberInUse(*member, Traits::kRegimeColumn, controls);
}

template <class Strategy>
bool HoleMachiningRegimesChecker<Strategy>::Check(BaseParameterAccessor parameter) {
    if (!CheckRow(parameter)) return false;
    auto root = GetStrategyParameters<Strategy>(*this);
    auto& regimes = *root.MachiningRegimes.Get();
    const auto member = IdentifyHoleRegimeMember(regimes, parameter);
    // The conversion writes no approach or retract feed where the rapid mode is chosen.
    const auto rapidChosen = [this](BoolParameterAccessor& rapid) { return CheckRow(rapid) && rapid.GetValue(); };
    if (member == HoleRegimeMember::ApproachFeedRate) return !rapidChosen(regimes.IsRapidApproachFeedRate);
    if (member == HoleRegimeMember::RetractFeedRate) return !rapidChosen(regimes.IsRapidRetractFeedRate);
    return true;
}

template <class Strategy>
bool HoleMachiningRegimesChecker<Strategy>::HandleFromSourceParameterValue(ValueFromSourceContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return false;
    Root root(context.GetParameters());
    auto& r = *root.MachiningRegimes.Get();
    BaseValue* value = context.GetValue();
    Tool* tool = ToolOf(*machining);

    if (Milling::FillRegimeFromTool(context, *machining, r)) return true;
    if constexpr (Traits::kRegimeColumn == HoleRegimeColumn::ThreadTapping) {
        if (context.IsForParameter(r.TurnFeed) && value && value->AsDouble()) {
            if (IsToolOfKind<Tools2::TapAxialToolParametersAccessor>(tool)) {
                // A plain number: millimetres per turn.
                DoubleValue* feed = value->AsDouble();
                const double pitch = ConverterFunctions::GetTapThreadPitch(tool).GetValueAs(KVUnits::Millimeter.GetUnit());
                if (feed->HasUnit()) feed->SetValueAs(pitch, KVUnits::Millimeter.GetUnit());
                else feed->SetValue(pitch);
            }
            return true;
        }
    }
    const DoubleValue spindle = r.SpindleSpeed.GetValue();
    const DoubleValue feed = r.FeedRate.GetValue();
    // The approach and the retract follow the feed rate, per minute, while taken from source.
    for (const DoubleParameterAccessor* follows : {&r.ApproachFeedRate, &r.RetractFeedRate}) {
        if (!context.IsForParameter(*follows) || !value || !value->AsDouble()) continue;
        const DoubleValue perMinute = KernelFeedRate(r);
        DoubleValue* number = value->AsDouble();
        if (number->HasUnit()) number->SetValueAs(perMinute.GetValueAs(number->GetUnit()), number->GetUnit());
        else number->TakeValue(perMinute);
        return true;
    }
    if (FillSpeed(context, *r.PlungeSpindleSpeed.Get(), spindle)) return true;
    if (FillSpeed(context, *r.PlungeFeedRate.Get(), feed)) return true;
    if (FillSpeed(context, *r.ProcessFeedRate.Get(), feed)) return true;
    return FillSpeed(context, *r.BottomDepartureFeedRate.Get(), feed);
}

template <class Strategy>
bool HoleMachiningRegimesChecker<Strategy>::Validate(Auxiliary::BaseValidityChecker& checker,
                                                    const MachiningGetterWrap& machining) {
    Machining* m = machining.GetMachining();
    if (!m || !machining.GetDocument()) return false;
    auto root = Strategy::GetParameters(*m);
    HoleMachiningRegimesChecker usage(*m);
    auto& r = *root.MachiningRegimes.Get();
    const CString none;
    const DoubleValue zeroFeed(0.0, KVUnits::MillimeterPerMinute.GetUnit());
    const DoubleValue zeroSpeed(0.0, KVUnits::RevolutionsPerMinute.GetUnit());
    const DoubleValue zero(0.0);
    const auto inUse = [&usage](const BaseParameterAccessor& p) { return usage.Check(p); };

    if (inUse(r.CuttingSpeed)) ExpectGreater(checker, r.CuttingSpeed, zeroFeed, none);
    if (inUse(r.TeethFeedRate)) ExpectGreater(checker, r.TeethFeedRate, zeroFeed, none);
    if (inUse(r.TurnFeed)) ExpectGreater(checker, r.TurnFeed, zero, none);
    // A tap's feed rate, and the totals that follow it, are feeds per
    // revolution: their texts name that unit, not millimetres per minute.
    const auto feedText = [&checker](const DoubleParameterAccessor& feed) {
        if constexpr (Traits::kRegimeColumn != HoleRegimeColumn::ThreadTapping) return CString();
        return checker.getMessage(feed, nullptr, Auxiliary::LeftSide) +
               CString(checker.IsRequirementWording() ? Relation::Greater : Relation::LessOrEqual) +
               Auxiliary::FormatMessageNumber(0.0) + CString(L" ") +
               Kavri::I18n::Translate(L"KavriCAM:MW.HoleMakingMachiningFitsForm.MillimetersPerRevolution");
    };
    // One check after the other: the feed's text, composed while the spindle
    // speed's check is open, would file that check under the feed.
    ExpectGreater(checker, r.SpindleSpeed, zeroSpeed, none);
    const CString feedRateText = feedText(r.FeedRate);
    ExpectGreater(checker, r.FeedRate, zeroFeed, feedRateText);
    ExpectGreater(checker, r.RapidFeedRate, zeroFeed, none);
    if (inUse(r.PlungeSpindleSpeed)) {
        auto& spindle = *r.PlungeSpindleSpeed.Get();
        ExpectGreater(ExpectGreater(checker, spindle.Total, zeroSpeed, none), spindle.Percentage, zero, none);
    }
    const auto feedGroup = [&](auto& member) {
        if (!inUse(member)) return;
        auto& group = *member.Get();
        auto scope = checker.WithParametersPath({&root.MachiningRegimes, &member});
        ExpectGreater(ExpectGreater(checker, group.Total, zeroFeed, feedText(group.Total)), group.Percentage, zero, none);
    };
    feedGroup(r.PlungeFeedRate);
    feedGroup(r.ProcessFeedRate);
    feedGroup(r.BottomDepartureFeedRate);
    if (inUse(r.ApproachFeedRate)) ExpectGreater(checker, r.ApproachFeedRate, zeroFeed, none);
    if (inUse(r.RetractFeedRate)) ExpectGreater(checker, r.RetractFeedRate, zeroFeed, none);
    return checker.IsValid();
}

template <class Strategy>
bool HoleMachiningRegimesChecker<Strategy>::ConvertMachiningRegimes(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining& machining = *context.GetMachining();
    auto root = Strategy::GetParameters(machining);
    auto& r = *root.MachiningRegimes.Get();
    HoleMachiningRegimesChecker checker(machining);
    HoleMakingConverter holes(context, geoLib, KernelHoleTypeOf(Traits::kRegimeColumn));
    MachiningRegimesConverter regimes(context, geoLib);
    const auto milling = [&context, &geoLib] { return MachiningRegimesConverter::MillingSetter(context, geoLib); };

    regimes.SetRapidRetract(false);
    holes.SetApproachFlag(checker.CheckRow(r.ApproachFeedRate)).SetRetractFlag(checker.CheckRow(r.RetractFeedRate));
    regimes.SetSpindleDirection(r.SpindleDirection.GetValue())
        .SetSpindleSpeed(r.SpindleSpeed.GetValue())
        .SetRapidFeedRate(r.RapidFeedRate.GetValue());
    const DoubleValue feed = KernelFeedRate(r);
    milling().SetFeedRate(feed);
    if (IsThreadMilling() || Traits::kRegimeColumn == HoleRegimeColumn::ThreadTapping) regimes.SetRetractFeedRate(feed);
    if (IsThreadMilling()) {
        if (checker.Check(r.PlungeFeedRate))
            holes.SetDefaultLeadInPercentage(UsedDoubleValue(&machining, r.PlungeFeedRate.Get()->Percentage));
        if (checker.Check(r.ProcessFeedRate))
            holes.SetDefaultLeadOutPercentage(UsedDoubleValue(&machining, r.ProcessFeedRate.Get()->Percentage));
    }
    milling().SetPlungeFeedRate(checker.Check(r.BottomDepartureFeedRate)
                                    ? KernelFeed(r, UsedDoubleValue(&machining, r.BottomDepartureFeedRate.Get()->Total))
                                    : feed);
    // The move down to R has no feed of its own where the approach feed is
    // out of use: it runs at rapid exactly when the user's rapid approach is on.
    if (!checker.CheckRow(r.ApproachFeedRate) && checker.Check(r.IsRapidApproachFeedRate))
        regimes.SetRapidApproach(r.IsRapidApproachFeedRate.GetValue());
    // So does the move up from R where the retract feed is out of use.
    if (!checker.CheckRow(r.RetractFeedRate) && checker.Check(r.IsRapidRetractFeedRate))
        regimes.SetRapidRetract(r.IsRapidRetractFeedRate.GetValue());
    // A rapid switch out of use (an internal thread's, whose form offers no
    // rapid) is taken as off, as the form writes it: the approach is fed.
    if (checker.CheckRow(r.ApproachFeedRate)) {
        const bool rapid = checker.CheckRow(r.IsRapidApproachFeedRate) && r.IsRapidApproachFeedRate.GetValue();
        holes.SetRapidApproachMode(rapid);
        if (!rapid) holes.SetApproachFeedRate(InMmPerMinute(UsedDoubleValue(&machining, r.ApproachFeedRate)));
    }
    if (checker.CheckRow(r.RetractFeedRate)) {
        const bool rapid = checker.CheckRow(r.IsRapidRetractFeedRate) && r.IsRapidRetractFeedRate.GetValue();
        holes.SetRapidRetractMode(rapid);
        if (!rapid) holes.SetRetractFeedRate(InMmPerMinute(UsedDoubleValue(&machining, r.RetractFeedRate)));
    }
    return true;
}

}  // namespace Kavri::Cam::MW::HoleMaking
