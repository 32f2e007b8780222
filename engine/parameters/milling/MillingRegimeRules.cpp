#include "engine/parameters/milling/MillingRegimeRules.h"

#include "engine/parameters/ParameterIdentity.h"

#include <array>
#include <stdexcept>

namespace Kavri::Cam::MW::Milling {
namespace {

// The conditions of the rules. A: the adaptive link feed is in use and on;
// M: the minimum corner feed is in use and on; "sub-strategy rough" is the
// rough strategy's Strategies or the two-axis profile's StrategyType at 0.
enum class Rule {
    Yes,
    No,
    WithTool,                   // the machining has a tool
    AdaptiveLink,               // A
    MinAngular,                 // M
    NotAdaptiveZigzag,          // not (PassForm Adaptive and zigzag)
    AdaptiveZigzag,             // PassForm Adaptive and zigzag
    SubRough,                   // sub-strategy rough
    SubRoughNotEquidistant,     // sub-strategy rough and PassForm not Equidistant
    AdaptiveLinkAdaptivePass,   // A and PassForm Adaptive
    AdaptivePass,               // PassForm Adaptive
    PartSource,                 // SourceGeometry Part
    NotSubRough,                // sub-strategy not rough
    NotSubRoughNotCycloid,      // sub-strategy not rough and PassForm not Cycloid
    NotSubRoughOrOtherPass,     // sub-strategy not rough, or PassForm none of ParallelPasses, Equidistant, Spiral
    NotCycloid,                 // PassForm not Cycloid
    NotCycloidNorAdaptive,      // PassForm neither Cycloid nor Adaptive
};

constexpr int kParallelPasses = 0;
constexpr int kEquidistant = 1;
constexpr int kSpiral = 2;
constexpr int kAdaptive = 4;
constexpr int kCycloid = 5;
constexpr int kSubRough = 0;
constexpr int kPartSource = 0;

struct RegimeRow {
    RegimeMember member;
    // ConstantCusp, FaceOrThreeAxisProfile, Plunge, Rough, TwoAxisProfile.
    std::array<Rule, 5> rules;
};

using enum Rule;
constexpr RegimeRow kRules[] = {
    {RegimeMember::CuttingSpeed, {WithTool, WithTool, WithTool, WithTool, WithTool}},
    {RegimeMember::SpindleSpeed, {Yes, Yes, Yes, Yes, Yes}},
    {RegimeMember::SpindleDirection, {Yes, Yes, Yes, Yes, Yes}},
    {RegimeMember::FeedRate, {Yes, Yes, Yes, NotAdaptiveZigzag, NotAdaptiveZigzag}},
    {RegimeMember::RapidFeedRate, {Yes, Yes, Yes, Yes, Yes}},
    {RegimeMember::Diameter, {WithTool, WithTool, WithTool, WithTool, WithTool}},
    {RegimeMember::TeethNum, {WithTool, WithTool, WithTool, WithTool, WithTool}},
    {RegimeMember::TeethFeedRate, {WithTool, WithTool, WithTool, WithTool, WithTool}},
    {RegimeMember::ClimbFeedRate, {No, No, No, AdaptiveZigzag, AdaptiveZigzag}},
    {RegimeMember::ConventionalFeedRate, {No, No, No, AdaptiveZigzag, AdaptiveZigzag}},
    {RegimeMember::IsAdaptiveLinkFeedRate, {No, No, No, SubRough, SubRoughNotEquidistant}},
    {RegimeMember::MinAdaptiveFeedRate, {AdaptiveLink, AdaptiveLink, AdaptiveLink, AdaptiveLink, AdaptiveLink}},
    {RegimeMember::MaxAdaptiveFeedRate,
     {AdaptiveLinkAdaptivePass, No, AdaptiveLinkAdaptivePass, AdaptiveLinkAdaptivePass, AdaptiveLinkAdaptivePass}},
    {RegimeMember::AdaptiveLinkFeedRate, {No, No, No, AdaptivePass, AdaptivePass}},
    {RegimeMember::UseMinAngularFeedRate, {PartSource, No, No, NotSubRoughNotCycloid, No}},
    {RegimeMember::MinAngularFeedRate, {MinAngular, MinAngular, MinAngular, MinAngular, MinAngular}},
    {RegimeMember::ZPosFeedRate, {PartSource, No, No, No, No}},
    {RegimeMember::ZNegFeedRate, {PartSource, No, No, No, No}},
    {RegimeMember::IsRapidApproachFeedRate, {No, No, No, No, No}},
    {RegimeMember::ApproachFeedRate, {Yes, Yes, Yes, NotSubRough, NotSubRough}},
    {RegimeMember::CompoundRetractFeedRate, {Yes, Yes, Yes, Yes, NotSubRoughOrOtherPass}},
    {RegimeMember::IsRapidRetractFeedRate, {Yes, Yes, Yes, Yes, Yes}},
    {RegimeMember::UseLeadOutFeedRate, {No, No, Yes, No, No}},
    {RegimeMember::RetractFeedRate, {Yes, Yes, No, Yes, Yes}},
    {RegimeMember::PlungeSpindleSpeed, {No, No, No, SubRough, SubRough}},
    {RegimeMember::PlungeFeedRate, {Yes, Yes, No, NotSubRoughNotCycloid, NotCycloid}},
    {RegimeMember::PlungeAndLeadOutFeedRate, {No, No, No, SubRough, No}},
    {RegimeMember::IsRapidLeadOutFeedRate, {No, No, No, No, SubRough}},
    {RegimeMember::LeadOutFeedRate, {Yes, Yes, Yes, NotSubRoughNotCycloid, NotCycloidNorAdaptive}},
};

bool Holds(Rule rule, RegimeControls& c) {
    switch (rule) {
        case Yes: return true;
        case No: return false;
        case WithTool: return c.HasTool();
        case AdaptiveLink: return c.AdaptiveLinkOn();
        case MinAngular: return c.MinAngularOn();
        case NotAdaptiveZigzag: return !(c.PassForm() == kAdaptive && c.Zigzag());
        case AdaptiveZigzag: return c.PassForm() == kAdaptive && c.Zigzag();
        case SubRough: return c.SubStrategy() == kSubRough;
        case SubRoughNotEquidistant: return c.SubStrategy() == kSubRough && c.PassForm() != kEquidistant;
        case AdaptiveLinkAdaptivePass: return c.AdaptiveLinkOn() && c.PassForm() == kAdaptive;
        case AdaptivePass: return c.PassForm() == kAdaptive;
        case PartSource: return c.SourceGeometry() == kPartSource;
        case NotSubRough: return c.SubStrategy() != kSubRough;
        case NotSubRoughNotCycloid: return c.SubStrategy() != kSubRough && c.PassForm() != kCycloid;
        case NotSubRoughOrOtherPass: {
            if (c.SubStrategy() != kSubRough) return true;
            const int pass = c.PassForm();
            return pass != kParallelPasses && pass != kEquidistant && pass != kSpiral;
        }
        case NotCycloid: return c.PassForm() != kCycloid;
        case NotCycloidNorAdaptive: {
            const int pass = c.PassForm();
            return pass != kCycloid && pass != kAdaptive;
        }
    }
    return true;
}
}  // namespace

std::optional<RegimeMember> IdentifyRegimeMember(MillingMachiningFitsParametersAccessor& r,
                                                 const BaseParameterAccessor& parameter) {
    using M = RegimeMember;
    if (parameter.GetParameters() == r.m_parameters) {
        const std::pair<M, const BaseParameterAccessor*> members[] = {
            {M::CuttingSpeed, &r.CuttingSpeed},
            {M::SpindleSpeed, &r.SpindleSpeed},
            {M::SpindleDirection, &r.SpindleDirection},
            {M::FeedRate, &r.FeedRate},
            {M::RapidFeedRate, &r.RapidFeedRate},
            {M::Diameter, &r.Diameter},
            {M::TeethNum, &r.TeethNum},
            {M::TeethFeedRate, &r.TeethFeedRate},
            {M::ClimbFeedRate, &r.ClimbFeedRate},
            {M::ConventionalFeedRate, &r.ConventionalFeedRate},
            {M::IsAdaptiveLinkFeedRate, &r.IsAdaptiveLinkFeedRate},
            {M::MinAdaptiveFeedRate, &r.MinAdaptiveFeedRate},
            {M::MaxAdaptiveFeedRate, &r.MaxAdaptiveFeedRate},
            {M::AdaptiveLinkFeedRate, &r.AdaptiveLinkFeedRate},
            {M::UseMinAngularFeedRate, &r.UseMinAngularFeedRate},
            {M::MinAngularFeedRate, &r.MinAngularFeedRate},
            {M::ZPosFeedRate, &r.ZPosFeedRate},
            {M::ZNegFeedRate, &r.ZNegFeedRate},
            {M::IsRapidApproachFeedRate, &r.IsRapidApproachFeedRate},
            {M::ApproachFeedRate, &r.ApproachFeedRate},
            {M::CompoundRetractFeedRate, &r.CompoundRetractFeedRate},
            {M::PlungeSpindleSpeed, &r.PlungeSpindleSpeed},
            {M::PlungeFeedRate, &r.PlungeFeedRate},
            {M::PlungeAndLeadOutFeedRate, &r.PlungeAndLeadOutFeedRate},
            {M::IsRapidLeadOutFeedRate, &r.IsRapidLeadOutFeedRate},
            {M::LeadOutFeedRate, &r.LeadOutFeedRate},
        };
        for (const auto& [member, accessor] : members)
            if (IsSameParameter(parameter, *accessor)) return member;
        return std::nullopt;
    }
    // A parameter of the retract group can only come from a retract group
    // stored in the set; none stored, nothing to look into (and nothing made).
    if (!r.CompoundRetractFeedRate.HasValue()) return std::nullopt;
    auto& retract = *r.CompoundRetractFeedRate.Get();
    if (IsSameParameter(parameter, retract.IsRapidRetractFeedRate)) return M::IsRapidRetractFeedRate;
    if (IsSameParameter(parameter, retract.UseLeadOutFeedRate)) return M::UseLeadOutFeedRate;
    if (IsSameParameter(parameter, retract.RetractFeedRate)) return M::RetractFeedRate;
    return std::nullopt;
}

bool IsRegimeMemberInUse(RegimeMember member, RegimeColumn column, RegimeControls& controls) {
    for (const RegimeRow& row : kRules)
        if (row.member == member) return Holds(row.rules[static_cast<size_t>(column)], controls);
    throw std::logic_error("the regime rules have no row for a member they name");
}

IntValue GetToolTeethNumber(Tool& tool) {
    constexpr uint32_t kTeethPart = 0x800;
    ToolGeometryRequest request(&tool, 0, kTeethPart, 0);
    request.Fill();
    return IntValue(request.property.value_or(2));
}

}  // namespace Kavri::Cam::MW::Milling
