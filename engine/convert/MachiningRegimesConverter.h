#pragma once
// Feeds, speeds and spindle of a machining written into the kernel's machining
// parameters. The milling conversion writes a regime parameter only when the
// strategy's regimes usage checker says it is in use; the turning conversion
// writes its parameters unconditionally.

#include "engine/convert/BasicMwConverter.h"
#include "engine/framework/MillingMachiningRegimesChecker.h"
#include "engine/parameters/milling/MillingStrategyTraits.h"

#include "kavri/host/Machining.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Tool.h"
#include "kavri/host/UsedValue.h"

#include <cmath>

namespace Kavri::Cam::MW {

// How a milling strategy routes its plunge and lead-out feeds. Most take the
// lead-in and lead-out percentages; plunge milling retracts at the lead-out
// feed; the two-axis profile decides by its rough-or-profile choice.
enum class MillingRegimesRoute { Common, Plunge, TwoAxisProfile };

// The route of a milling strategy, by the regime column its traits name.
template <class Strategy>
constexpr MillingRegimesRoute MillingRegimesRouteOf() {
    constexpr Milling::RegimeColumn column = Milling::MillingStrategyTraits<Strategy>::kRegimeColumn;
    if constexpr (column == Milling::RegimeColumn::Plunge) return MillingRegimesRoute::Plunge;
    else if constexpr (column == Milling::RegimeColumn::TwoAxisProfile) return MillingRegimesRoute::TwoAxisProfile;
    else return MillingRegimesRoute::Common;
}

// The turning regime as the turning machining-fits group holds it.
struct TurningRegimeValues {
    DoubleValue spindleSpeed;
    DoubleValue feedRate;
    DoubleValue plungeFeedRate;
    DoubleValue processFeedRate;
    DoubleValue spindleSpeedLimit;
    DoubleValue rapidFeedRate;
    int rapidFeedFlg = 0;
    DoubleValue rapidFeed;
};

// The kernel's spindle direction for a turning tool: 1 when the tool's logic
// describes the cutting part's side and that side is not the left one, else
// 0 (also without tool or logic).
int GetTurningSpindleDirection(Tool* tool);

class MachiningRegimesConverter : public BasicMwConverter {
public:
    using BasicMwConverter::BasicMwConverter;

    // The milling feed setters.
    class MillingSetter : public BasicMwConverter {
    public:
        using BasicMwConverter::BasicMwConverter;
        MillingSetter& SetFeedRate(const DoubleValue& feed);
        MillingSetter& SetPlungeFeedRate(const DoubleValue& feed);
        MillingSetter& SetAdaptiveLinkFeedRate(const DoubleValue& feed);
        MillingSetter& SetAdaptiveFeedRate(bool adaptive);
        MillingSetter& SetMinFeedRatePercentage(const DoubleValue& percentage);
        MillingSetter& SetMaxFeedRatePercentage(const DoubleValue& percentage);
        MillingSetter& SetCornerFeedRateReduction(bool reduce);
        MillingSetter& SetCornerMinFeedRatePercentage(const DoubleValue& percentage);
        MillingSetter& SetUpFeedRatePercentage(const DoubleValue& percentage);
        MillingSetter& SetDownFeedRatePercentage(const DoubleValue& percentage);
        MillingSetter& SetRampSpindleSpeedFlag(bool ramp);
        MillingSetter& SetRampSpindleSpeed(const DoubleValue& speed);
    };

    // Holds the turning spindle speed; writes nothing.
    class TurningSetter : public BasicMwConverter {
    public:
        TurningSetter(ToolPathTaskContext& context, mwGeoLib& geoLib, const DoubleValue& spindleSpeed)
            : BasicMwConverter(context, geoLib), spindleSpeed_(spindleSpeed) {}
        const DoubleValue& GetSpindleSpeed() const { return spindleSpeed_; }

    private:
        DoubleValue spindleSpeed_;
    };

    MachiningRegimesConverter& SetSpindleSpeed(const DoubleValue& speed);
    // 0 and 1 pass; any other direction writes nothing.
    MachiningRegimesConverter& SetSpindleDirection(int direction);
    MachiningRegimesConverter& SetRapidFeedRate(const DoubleValue& feed);
    MachiningRegimesConverter& SetRapidRetract(bool rapid);
    // Whether an approach the calculation gets no feed of its own for runs at rapid.
    MachiningRegimesConverter& SetRapidApproach(bool rapid);
    MachiningRegimesConverter& SetRetractFeedRate(const DoubleValue& feed);
    MachiningRegimesConverter& SetConventionalFeedRate(const DoubleValue& feed);
    MachiningRegimesConverter& SetFeedRate(const DoubleValue& feed);
    MachiningRegimesConverter& SetLeadInFeedRatePercentage(const DoubleValue& percentage);
    MachiningRegimesConverter& SetLeadOutFeedRatePercentage(const DoubleValue& percentage);

    // The turning regime, from the turning machining-fits group.
    template <class TurningFits>
    MachiningRegimesConverter& SetTurningRegimes(TurningFits* fits, Tool* tool) {
        return SetTurningRegimes(TurningRegimeValues{fits->SpindleSpeed.GetValue(), fits->FeedRate.GetValue(),
                                                     fits->PlungeFeedRate.GetValue(), fits->ProcessFeedRate.GetValue(),
                                                     fits->SpindleSpeedLimit.GetValue(), fits->RapidFeedRate.GetValue(),
                                                     fits->RapidFeedFlg.GetValue(), fits->RapidFeed.GetValue()},
                                 tool);
    }
    MachiningRegimesConverter& SetTurningRegimes(const TurningRegimeValues& values, Tool* tool);

    // The milling regime of strategy S: its MachiningRegimes group, each
    // parameter written only when the checker finds it in use.
    template <class S, class Checker = Milling::MillingMachiningRegimesChecker<S>,
              MillingRegimesRoute Route = MillingRegimesRouteOf<S>()>
    static bool ConvertMillingRegimes(ToolPathTaskContext& context, mwGeoLib& geoLib);
};

template <class S, class Checker, MillingRegimesRoute Route>
bool MachiningRegimesConverter::ConvertMillingRegimes(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining& machining = *context.GetMachining();
    auto parameters = S::GetParameters(machining);
    auto& fits = *parameters.MachiningRegimes.Get();
    Checker checker(machining);
    MachiningRegimesConverter converter(context, geoLib);
    auto inUse = [&checker](const BaseParameterAccessor& parameter) { return checker.Check(parameter); };
    auto milling = [&context, &geoLib] { return MillingSetter(context, geoLib); };
    // A feed group's total as the regime sends it (a total from source follows its percentage).
    auto total = [&checker, &fits](auto& group) { return Milling::RegimeFeedTotal(checker, fits, group); };

    converter.SetSpindleSpeed(fits.SpindleSpeed.GetValue())
        .SetSpindleDirection(fits.SpindleDirection.GetValue())
        .SetRapidFeedRate(fits.RapidFeedRate.GetValue());

    if (inUse(fits.FeedRate)) milling().SetFeedRate(fits.FeedRate.GetValue());
    if (inUse(fits.ConventionalFeedRate)) converter.SetConventionalFeedRate(fits.ConventionalFeedRate.GetValue());
    if (inUse(fits.ClimbFeedRate)) converter.SetFeedRate(fits.ClimbFeedRate.GetValue());
    if (inUse(fits.AdaptiveLinkFeedRate))
        milling().SetAdaptiveLinkFeedRate(total(*fits.AdaptiveLinkFeedRate.Get()));
    if (inUse(fits.IsAdaptiveLinkFeedRate)) milling().SetAdaptiveFeedRate(fits.IsAdaptiveLinkFeedRate.GetValue());
    if (inUse(fits.MinAdaptiveFeedRate)) milling().SetMinFeedRatePercentage(fits.MinAdaptiveFeedRate.GetValue());
    if (inUse(fits.MaxAdaptiveFeedRate)) milling().SetMaxFeedRatePercentage(fits.MaxAdaptiveFeedRate.GetValue());
    if (inUse(fits.UseMinAngularFeedRate)) milling().SetCornerFeedRateReduction(fits.UseMinAngularFeedRate.GetValue());
    if (inUse(fits.MinAngularFeedRate)) milling().SetCornerMinFeedRatePercentage(fits.MinAngularFeedRate.GetValue());
    if (inUse(fits.ZPosFeedRate)) milling().SetUpFeedRatePercentage(fits.ZPosFeedRate.GetValue());
    if (inUse(fits.ZNegFeedRate)) milling().SetDownFeedRatePercentage(fits.ZNegFeedRate.GetValue());
    if (inUse(fits.ApproachFeedRate)) milling().SetPlungeFeedRate(total(*fits.ApproachFeedRate.Get()));
    if (inUse(fits.CompoundRetractFeedRate)) {
        auto& retract = *fits.CompoundRetractFeedRate.Get();
        if (inUse(retract.IsRapidRetractFeedRate)) converter.SetRapidRetract(retract.IsRapidRetractFeedRate.GetValue());
        if (inUse(retract.RetractFeedRate)) converter.SetRetractFeedRate(total(*retract.RetractFeedRate.Get()));
    }
    if (inUse(fits.PlungeSpindleSpeed)) {
        auto& plunge = *fits.PlungeSpindleSpeed.Get();
        const double percentage = UsedDoubleValue(&machining, plunge.Percentage).GetValue();
        if (percentage - 100.0 <= -1e-8 || percentage - 100.0 >= 1e-8)
            milling().SetRampSpindleSpeedFlag(true).SetRampSpindleSpeed(UsedDoubleValue(&machining, plunge.Total));
    }

    // Only the two-axis profile has a rough-or-profile choice (0: rough).
    bool rough = false;
    if constexpr (Route == MillingRegimesRoute::TwoAxisProfile) rough = parameters.Strategy.Get()->StrategyType.GetValue() == 0;

    if (inUse(fits.PlungeFeedRate)) {
        auto& plunge = *fits.PlungeFeedRate.Get();
        if (rough)
            milling().SetPlungeFeedRate(total(plunge));
        else
            converter.SetLeadInFeedRatePercentage(UsedDoubleValue(&machining, plunge.Percentage));
    }
    if (inUse(fits.PlungeAndLeadOutFeedRate))
        milling().SetPlungeFeedRate(total(*fits.PlungeAndLeadOutFeedRate.Get()));
    if (inUse(fits.LeadOutFeedRate)) {
        auto& leadOut = *fits.LeadOutFeedRate.Get();
        if (Route == MillingRegimesRoute::Plunge || rough)
            converter.SetRetractFeedRate(total(leadOut));
        else if (Route == MillingRegimesRoute::Common)
            converter.SetLeadOutFeedRatePercentage(UsedDoubleValue(&machining, leadOut.Percentage));
    }
    // A two-axis rough without a retract group of its own leaves the cut by
    // its lead-out: at the lead-out feed, or at rapid when its switch says so.
    if (rough && !inUse(fits.CompoundRetractFeedRate) && inUse(fits.IsRapidLeadOutFeedRate))
        converter.SetRapidRetract(fits.IsRapidLeadOutFeedRate.GetValue());
    return true;
}

}  // namespace Kavri::Cam::MW
