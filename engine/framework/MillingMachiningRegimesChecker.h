#pragma once
// The cutting regime of a milling strategy S: which of its parameters are in
// use under the current values (Check), the validation of the values in use
// (Validate), and the values taken from the tool or worked out from a
// reference feed (HandleFromSourceParameterValue). S is described by its
// MillingStrategyTraits<S>.

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/parameters/milling/MillingRegimeRules.h"

#include <cmath>
#include <stdexcept>

namespace Kavri::Cam::MW::Milling {

// The feed that a regime's percentages refer to: the feed rate when the
// checker finds it in use, else the climb feed when that is, else none (0).
template <class Checker, class Regimes>
DoubleValue RegimeReferenceFeed(Checker& checker, Regimes& r) {
    if (checker.Check(r.FeedRate)) return r.FeedRate.GetValue();
    if (checker.Check(r.ClimbFeedRate)) return r.ClimbFeedRate.GetValue();
    return DoubleValue(0.0, KVUnits::MillimeterPerMinute.GetUnit());
}

// A feed group's total as it stands: the user's total, or, when it is taken
// from source, its percentage of the reference feed (what the form shows; the
// stored number of a total from source is not kept up).
template <class Checker, class Regimes, class SpeedGroup>
DoubleValue RegimeFeedTotal(Checker& checker, Regimes& r, SpeedGroup& group) {
    const DoubleValue total = group.Total.GetValue();
    if (!total.IsFromSource()) return total;
    const kvtypes::Unit* unit = KVUnits::MillimeterPerMinute.GetUnit();
    return DoubleValue(group.Percentage.GetValue().GetValue() * RegimeReferenceFeed(checker, r).GetValueAs(unit) / 100.0,
                       unit);
}

// A regime's tool diameter (in millimetres, or in the unit the value holds)
// or number of teeth, filled from the machining's tool on a request for
// either; false for any other parameter or a value of another kind.
template <class Regimes>
bool FillRegimeFromTool(ValueFromSourceContext& context, Machining& machining, Regimes& r) {
    BaseValue* value = context.GetValue();
    if (context.IsForParameter(r.Diameter) && value && value->AsDouble()) {
        context.SetSource(ValueSource::Tool);
        // Stored with its unit: a value held in metres gets metres.
        DoubleValue* diameter = value->AsDouble();
        if (!diameter->HasUnit()) diameter->SetUnit(KVUnits::Millimeter.GetUnit());
        diameter->SetValueAs(ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter.GetUnit()),
                             KVUnits::Millimeter.GetUnit());
        return true;
    }
    if (context.IsForParameter(r.TeethNum) && value && value->AsInt()) {
        context.SetSource(ValueSource::Tool);
        if (Tool* tool = ToolOf(machining)) value->AsInt()->SetValue(GetToolTeethNumber(*tool).GetValue());
        return true;
    }
    return false;
}

template <class Strategy>
class MillingMachiningRegimesChecker : public ParameterUsageChecker {
public:
    using Traits = MillingStrategyTraits<Strategy>;

    explicit MillingMachiningRegimesChecker(Machining& machining) : ParameterUsageChecker(machining) {}

    // True when the parameter is in use; true for every parameter the rules do not name.
    bool Check(BaseParameterAccessor parameter) override;

    // Reports every value of the regime in use that breaks its limits; false
    // without machining or document, else the checker's verdict.
    static bool Validate(Auxiliary::BaseValidityChecker& checker, const MachiningGetterWrap& machining);

    // Fills the diameter and teeth from the tool and a speed group's total or
    // percentage from the other and the reference; false when the parameter
    // is none of those (or the context has no machining).
    static bool HandleFromSourceParameterValue(ValueFromSourceContext& context);

private:
    using Root = typename Traits::Root;

    // The values the rules read, from the machining's current parameters.
    class Controls : public RegimeControls {
    public:
        Controls(MillingMachiningRegimesChecker& checker, Root& parameters, MillingMachiningFitsParametersAccessor& regimes)
            : checker_(checker), parameters_(parameters), regimes_(regimes) {}

        bool HasTool() override { return checker_.GetTool() != nullptr; }
        int PassForm() override {
            if constexpr (requires { Traits::PassForm(parameters_); }) return Traits::PassForm(parameters_);
            else throw Missing("pass form");
        }
        bool Zigzag() override {
            if constexpr (requires { Traits::Zigzag(parameters_); }) return Traits::Zigzag(parameters_);
            else throw Missing("zigzag switch");
        }
        int SubStrategy() override {
            if constexpr (requires { Traits::SubStrategy(parameters_); }) return Traits::SubStrategy(parameters_);
            else throw Missing("sub-strategy");
        }
        int SourceGeometry() override {
            if constexpr (requires { Traits::SourceGeometry(parameters_); }) return Traits::SourceGeometry(parameters_);
            else throw Missing("source geometry");
        }
        // The switches count only while they are in use themselves.
        bool AdaptiveLinkOn() override {
            return checker_.MillingMachiningRegimesChecker::Check(regimes_.IsAdaptiveLinkFeedRate) &&
                   regimes_.IsAdaptiveLinkFeedRate.GetValue();
        }
        bool MinAngularOn() override {
            return checker_.MillingMachiningRegimesChecker::Check(regimes_.UseMinAngularFeedRate) &&
                   regimes_.UseMinAngularFeedRate.GetValue();
        }

    private:
        static std::logic_error Missing(const char* what) {
            return std::logic_error(std::string("the regime rules of this milling strategy read a ") + what +
                                    " that its traits do not give");
        }
        MillingMachiningRegimesChecker& checker_;
        Root& parameters_;
        MillingMachiningFitsParametersAccessor& regimes_;
    };

    static DoubleValue ReferenceFeed(MillingMachiningRegimesChecker& checker, MillingMachiningFitsParametersAccessor& r) {
        return RegimeReferenceFeed(checker, r);
    }

    // Total and percentage of a speed group from the other and the reference
    // (asked only for a parameter of the group).
    template <class SpeedGroup, class Reference>
    static bool FillSpeed(ValueFromSourceContext& context, SpeedGroup& group, const Reference& reference) {
        DoubleValue* value = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
        if (!value) return false;
        if (context.IsForParameter(group.Total)) {
            const kvtypes::Unit* unit = value->GetUnit();
            value->SetValueAs(group.Percentage.GetValue().GetValue() * reference().GetValueAs(unit) / 100.0, unit);
            return true;
        }
        if (context.IsForParameter(group.Percentage)) {
            const DoubleValue total = group.Total.GetValue();
            const double r = reference().GetValueAs(total.GetUnit());
            if (std::fabs(r) > 1e-6) value->SetValue(total.GetValue() / r * 100.0);
            return true;
        }
        return false;
    }
};

template <class Strategy>
bool MillingMachiningRegimesChecker<Strategy>::Check(BaseParameterAccessor parameter) {
    auto parameters = GetStrategyParameters<Strategy>(*this);
    auto& regimes = *parameters.MachiningRegimes.Get();
    const auto member = IdentifyRegimeMember(regimes, parameter);
    if (!member) return true;
    Controls controls(*this, parameters, regimes);
    return IsRegimeMemberInUse(*member, Traits::kRegimeColumn, controls);
}

template <class Strategy>
bool MillingMachiningRegimesChecker<Strategy>::Validate(Auxiliary::BaseValidityChecker& checker,
                                                       const MachiningGetterWrap& machining) {
    Machining* m = machining.GetMachining();
    if (!m || !machining.GetDocument()) return false;
    auto parameters = Strategy::GetParameters(*m);
    MillingMachiningRegimesChecker usage(*m);
    auto& r = *parameters.MachiningRegimes.Get();
    const CString none;
    const DoubleValue zeroFeed(0.0, KVUnits::MillimeterPerMinute.GetUnit());
    const auto inUse = [&usage](const BaseParameterAccessor& p) { return usage.Check(p); };

    if (inUse(r.CuttingSpeed)) ExpectGreater(checker, r.CuttingSpeed, zeroFeed, none);
    if (inUse(r.TeethFeedRate)) ExpectGreater(checker, r.TeethFeedRate, DoubleValue(0.0), none);
    if (inUse(r.SpindleSpeed))
        ExpectGreater(checker, r.SpindleSpeed, DoubleValue(0.0, KVUnits::RevolutionsPerMinute.GetUnit()), none);
    for (const DoubleParameterAccessor* feed : {&r.FeedRate, &r.ClimbFeedRate, &r.ConventionalFeedRate, &r.RapidFeedRate})
        if (inUse(*feed)) ExpectGreater(checker, *feed, zeroFeed, none);

    const bool minAdaptive = inUse(r.MinAdaptiveFeedRate);
    const bool maxAdaptive = inUse(r.MaxAdaptiveFeedRate);
    if (minAdaptive) {
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, r.MinAdaptiveFeedRate, DoubleValue(5.0), none),
                          r.MinAdaptiveFeedRate, DoubleValue(90.0), none);
        if (maxAdaptive) ExpectLessOrEqual(checker, r.MinAdaptiveFeedRate, r.MaxAdaptiveFeedRate, none);
    }
    if (maxAdaptive && minAdaptive) ExpectGreaterOrEqual(checker, r.MaxAdaptiveFeedRate, r.MinAdaptiveFeedRate, none);

    // A speed group: its total and its percentage, filed under the group's path.
    const auto speed = [&](auto& group, std::initializer_list<const BaseParameterAccessor*> path) {
        auto scope = checker.WithParametersPath(path);
        ExpectGreater(checker, group.Get()->Total, zeroFeed, none);
        ExpectGreater(checker, group.Get()->Percentage, DoubleValue(0.0), none);
    };
    if (inUse(r.AdaptiveLinkFeedRate)) speed(r.AdaptiveLinkFeedRate, {&parameters.MachiningRegimes, &r.AdaptiveLinkFeedRate});

    const std::pair<const DoubleParameterAccessor*, double> percentages[] = {
        {&r.MinAngularFeedRate, 99.0}, {&r.ZPosFeedRate, 200.0}, {&r.ZNegFeedRate, 200.0}};
    for (const auto& [member, upper] : percentages)
        if (inUse(*member))
            ExpectLessOrEqual(ExpectGreaterOrEqual(checker, *member, DoubleValue(1.0), none), *member, DoubleValue(upper), none);

    if (inUse(r.ApproachFeedRate)) speed(r.ApproachFeedRate, {&parameters.MachiningRegimes, &r.ApproachFeedRate});
    // The retract feed counts by the member inside the retract group.
    {
        auto& retract = *r.CompoundRetractFeedRate.Get();
        if (inUse(retract.RetractFeedRate))
            speed(retract.RetractFeedRate,
                  {&parameters.MachiningRegimes, &r.CompoundRetractFeedRate, &retract.RetractFeedRate});
    }
    if (inUse(r.PlungeFeedRate)) speed(r.PlungeFeedRate, {&parameters.MachiningRegimes, &r.PlungeFeedRate});
    if (inUse(r.PlungeAndLeadOutFeedRate))
        speed(r.PlungeAndLeadOutFeedRate, {&parameters.MachiningRegimes, &r.PlungeAndLeadOutFeedRate});
    if (inUse(r.LeadOutFeedRate)) speed(r.LeadOutFeedRate, {&parameters.MachiningRegimes, &r.LeadOutFeedRate});
    return checker.IsValid();
}

template <class Strategy>
bool MillingMachiningRegimesChecker<Strategy>::HandleFromSourceParameterValue(ValueFromSourceContext& context) {
    Machining* machining = context.GetMachining();
    if (!machining || !context.GetParameters()) return false;
    Root parameters(context.GetParameters());
    MillingMachiningRegimesChecker checker(*machining);
    auto& r = *parameters.MachiningRegimes.Get();
    if (FillRegimeFromTool(context, *machining, r)) return true;

    const auto reference = [&checker, &r] { return ReferenceFeed(checker, r); };
    if (FillSpeed(context, *r.AdaptiveLinkFeedRate.Get(), reference)) return true;
    if (FillSpeed(context, *r.ApproachFeedRate.Get(), reference)) return true;
    if (FillSpeed(context, *r.CompoundRetractFeedRate.Get()->RetractFeedRate.Get(), reference)) return true;
    if (FillSpeed(context, *r.PlungeFeedRate.Get(), reference)) return true;
    if (FillSpeed(context, *r.LeadOutFeedRate.Get(), reference)) return true;
    if (FillSpeed(context, *r.PlungeAndLeadOutFeedRate.Get(), reference)) return true;
    return FillSpeed(context, *r.PlungeSpindleSpeed.Get(), [&r] { return r.SpindleSpeed.GetValue(); });
}

}  // namespace Kavri::Cam::MW::Milling
