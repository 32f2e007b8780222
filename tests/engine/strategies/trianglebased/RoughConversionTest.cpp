// The mould job's offset rough: its conversion (patterns by sub-strategy and
// pass form, layers, corner pegs as the kernel object receives them) and its
// validation (depth limits against each other and the target, tool limits).

#include "TestNames.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/strategies/trianglebased/RoughParametersAccessor.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/strategies/trianglebased/RoughValidator.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/kernel/mwGeoLib.h"

#include "TestCatalog.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;
namespace CF = Kavri::Cam::MW::ConverterFunctions;

namespace {

// The mould job's offset rough, converted again after each change.
struct MouldRough {
    LoadedDocument loaded;
    Machining* machining = nullptr;

    MouldRough() {
        const Kavri::Testing::SingleStrategyCatalog catalog{RoughStrategy::UID, L"rough",
                                                            RoughParametersAccessor::GetType()};
        DocumentLoadOptions options;
        options.strategies = &catalog;
        loaded = LoadDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"), options);
        for (const auto& m : loaded.document->GetMachinings())
            if (loaded.IdOf(m.get()) == "rough-offsets") machining = m.get();
        EXPECT_NE(machining, nullptr);
    }
    RoughParametersAccessor Root() { return RoughStrategy::GetParameters(*machining); }
    void Convert(mwGeoLib& geo) {
        ToolPathTaskContext context(*machining);
        EXPECT_TRUE(RoughConverter::ConvertOptions(context, geo, nullptr));
    }
};

const mwTriangleMeshBasedTpCalcParams& Mesh(const mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
}

// The first number written for the key in a kernel dump (NaN without one).
double JsonNumber(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\"");
    if (at == std::string::npos) return std::nan("");
    const size_t colon = json.find(':', at);
    return std::strtod(json.c_str() + colon + 1, nullptr);
}

// One job for every case: loading and meshing the mould once keeps the test short.
MouldRough& Job() {
    static MouldRough job;
    return job;
}

}  // namespace

TEST(RoughConversion, PatternBySubStrategyAndPassForm) {
    const struct {
        int strategies, passForm;
        int pattern, roughType, machType, passFormAfter;
    } cases[] = {
        {0, 0, 0, 1, 0, 0},  // rough, parallel
        {0, 2, 0, 0, 2, 2},  // rough, spiral
        {0, 4, 0, 2, 0, 4},  // rough, adaptive
        {2, 1, 5, 0, 0, 1},  // flatlands, offsets
        {1, 0, 3, 0, 0, 1},  // constant Z takes offsets for parallel passes
        {1, 2, 3, 0, 2, 2},  // constant Z, spiral
        {3, 0, 14, 0, 0, 0},  // complex, parallel
        {3, 1, 13, 0, 0, 1},  // complex, offsets
    };
    MouldRough& job = Job();
    auto root = job.Root();
    const int zigzag = root.Strategy->ZigZag.GetValue();
    root.Strategy->ZigZag.SetValue(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strategies " << c.strategies << ", pass form " << c.passForm);
        root.Strategy->Strategies.SetValue(c.strategies);
        root.Strategy->PassForm.SetValue(c.passForm);
        mwGeoLib geo;
        job.Convert(geo);
        EXPECT_EQ(Mesh(geo).GetPattern(), c.pattern);
        EXPECT_EQ(Mesh(geo).GetRoughType(), c.roughType);
        EXPECT_EQ(geo.GetMachParam().GetCurMachType(), c.machType);
        EXPECT_EQ(root.Strategy->PassForm.GetValue(), c.passFormAfter);
        // Only complex passes tell shallow ground by its slope.
        EXPECT_DOUBLE_EQ(Mesh(geo).GetShallowRegionAngleLimit(), c.strategies == 3 ? 5.01 : 0.0);
    }
    root.Strategy->ZigZag.SetValue(zigzag);
    root.Strategy->Strategies.SetValue(0);
    root.Strategy->PassForm.SetValue(1);
}

TEST(RoughConversion, CornerPegsOfOffsetRoughingByArcOutput) {
    MouldRough& job = Job();
    auto root = job.Root();
    auto& tolerances = *root.Strategy->ToleranceParams.Get();
    const bool arcs = tolerances.ArcInterpolation.GetValue();
    for (bool arc : {true, false}) {
        tolerances.ArcInterpolation.SetValue(arc);
        mwGeoLib geo;
        job.Convert(geo);
        EXPECT_TRUE(Mesh(geo).GetRemoveCornerPegsFlg());
        EXPECT_EQ(Mesh(geo).GetCornerPegs(), arc ? 1 : 2);
        EXPECT_EQ(Mesh(geo).GetToolpathOutputType(), arc ? 3 : 4);
    }
    tolerances.ArcInterpolation.SetValue(arcs);
    // Flatlands leaves corner pegs alone.
    root.Strategy->Strategies.SetValue(2);
    mwGeoLib geo;
    job.Convert(geo);
    EXPECT_FALSE(Mesh(geo).GetRemoveCornerPegsFlg());
    root.Strategy->Strategies.SetValue(0);
}

TEST(RoughConversion, FlatlandsLayersAreSentAsExtraPasses) {
    MouldRough& job = Job();
    auto root = job.Root();
    root.Strategy->Strategies.SetValue(2);
    for (int layers : {1, 4}) {
        root.Strategy->LayersNumber.SetValue(layers);
        mwGeoLib geo;
        job.Convert(geo);
        const auto& roughing = Mesh(geo).GetMachiningAreaRoughingParams();
        EXPECT_EQ(roughing.GetDepthStepFlg(), layers > 1);
        EXPECT_EQ(roughing.GetNumberOfPasses4DepthStep(), layers > 1 ? layers - 1 : 0);
        EXPECT_GT(roughing.GetDepthStep(), 0.0) << "the step is written either way";
        // The kernel reads the same from the developer dump.
        EXPECT_EQ(JsonNumber(geo.ToJson(), "NumberOfPasses4DepthStep"), layers > 1 ? layers - 1 : 0);
    }
    root.Strategy->Strategies.SetValue(0);
}

namespace {

const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();

// The texts of the validation's messages (translation keys: no catalogue is loaded).
std::vector<std::string> Validate(Machining& machining) {
    Auxiliary::BaseValidityChecker checker;
    const bool valid = RoughValidator(ToolPathTaskContext(&machining)).Validate(checker);
    EXPECT_EQ(valid, checker.GetMessages().empty());
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) texts.push_back(message.text.ToUtf8());
    return texts;
}

// A height limit given as a number in the machining frame.
void SetLevel(CompoundModelRefParametersAccessor& level, double mm) {
    level.TotalOffsetMode.SetValue(false);
    level.Numeric.SetValue(DoubleValue(mm, kMm));
    level.TotalOffset.SetValue(DoubleValue(mm, kMm));
}

std::string FormatTop(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%g mm", mm);
    return text;
}

bool Says(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(RoughValidation, DepthLimitsAgainstEachOtherAndTheTargetTop) {
    MouldRough& job = Job();
    auto root = job.Root();
    auto& g = *root.Geometry.Get();
    EXPECT_TRUE(Validate(*job.machining).empty()) << "the example is valid";
    // The top of the machined geometry in the machining frame.
    const MCS* mcs = DirectGeometryAccessor(&job.machining->GetGeometrySet()).GetMCS(true);
    const double top = CF::GetBoundBox(RoughStrategyAux::GetTargetElements(*job.machining), mcs).coord[5] * 1000.0;
    const bool useStock = g.UseStock.GetValue();
    g.UseStock.SetValue(false);  // the limits then answer to the target, not the stock
    const struct {
        int strategies;
        double minZ, maxZ;  // mm above the target top
        const char* says;   // nullptr: valid
    } cases[] = {
        {0, 5, 1, "The upper height limit must not lie below the lower one"},
        {0, 0, 10, "must lie below the top of the machined geometry"},  // strictly below the top
        {1, 0, 10, "must lie below the top of the machined geometry"},
        {2, 0, 10, nullptr},  // flatlands may end on the top
        {2, 1, 10, "must not lie above the top of the machined geometry"},
        {0, -1, 10, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strategies " << c.strategies << ", min " << c.minZ << ", max " << c.maxZ);
        root.Strategy->Strategies.SetValue(c.strategies);
        SetLevel(*g.MinZ.Get(), top + c.minZ);
        SetLevel(*g.MaxZ.Get(), top + c.maxZ);
        const auto texts = Validate(*job.machining);
        if (c.says)
            EXPECT_TRUE(Says(texts, c.says)) << (texts.empty() ? "no message" : texts.front());
        else
            EXPECT_TRUE(texts.empty()) << texts.front();
    }
    // The message names the limit it was held against.
    SetLevel(*g.MinZ.Get(), top + 5);
    SetLevel(*g.MaxZ.Get(), top + 1);
    EXPECT_TRUE(Says(Validate(*job.machining), FormatTop(top + 5)));
    g.UseStock.SetValue(useStock);
    root.Strategy->Strategies.SetValue(0);
    DoubleValue fromSource(0.0, kMm);
    fromSource.SetFromSource(true);
    for (auto* level : {g.MinZ.Get(), g.MaxZ.Get()}) {
        level->Numeric.SetValue(fromSource);
        level->TotalOffset.SetValue(fromSource);
    }
    EXPECT_TRUE(Validate(*job.machining).empty());
}

TEST(RoughValidation, DepthStepAndStepoverBounds) {
    MouldRough& job = Job();
    auto root = job.Root();
    auto& s = *root.Strategy.Get();
    const DoubleValue step = s.DepthStep.GetValue();
    const DoubleValue stepover = s.MaxStepover.GetValue();
    // The depth step is compared coarsely, to 1e-7 mm.
    s.DepthStep.SetValue(DoubleValue(5e-8, kMm));
    EXPECT_FALSE(Validate(*job.machining).empty());
    s.DepthStep.SetValue(DoubleValue(2e-7, kMm));
    EXPECT_TRUE(Validate(*job.machining).empty());
    s.DepthStep.SetValue(step);
    // A stepover wider than the 12 mm tool.
    s.MaxStepover.SetValue(DoubleValue(12.5, kMm));
    EXPECT_FALSE(Validate(*job.machining).empty());
    s.MaxStepover.SetValue(DoubleValue(12.0, kMm));
    EXPECT_TRUE(Validate(*job.machining).empty());
    s.MaxStepover.SetValue(stepover);
}

namespace {

using RoughRoot = RoughParametersAccessor;
const kvtypes::Unit* const kDeg = KVUnits::Degree.GetUnit();

std::string NameOf(const BaseParameterAccessor& parameter) {
    return parameter.GetParameterDescriptor()->GetName().ToUtf8();
}

// One rule of the validator: a setting that breaks it (`past`) or holds it at
// its bound, and the text the broken rule gives (built from the display names).
struct RoughRule {
    const char* name;
    std::function<void(RoughRoot&, bool past)> set;
    std::function<std::string(RoughRoot&)> text;
};

// Each row on the valid example: the rule's text when it is broken, not when
// it is held at its bound. The example's tool is 12 mm across.
void ExpectEachRuleReportsItsOwnText(const std::vector<RoughRule>& rules) {
    MouldRough& job = Job();
    const Parameters saved = job.machining->GetParameters();
    for (const RoughRule& rule : rules) {
        for (const bool past : {true, false}) {
            RoughRoot root = job.Root();
            rule.set(root, past);
            const std::string text = rule.text(root);
            const auto texts = Validate(*job.machining);
            const bool reported = std::find(texts.begin(), texts.end(), text) != texts.end();
            std::string all;
            for (const std::string& t : texts) all += "\n  " + t;
            EXPECT_EQ(reported, past) << rule.name << (past ? ", broken: no \"" : ", at the bound: \"") << text << "\""
                                      << all;
            job.machining->GetParameters() = saved;
        }
    }
}

DoubleValue InMm(double v) { return DoubleValue(v, kMm); }

using LevelOperator = Milling::MillingAuxDefaultGetter<RoughStrategy>::ValidOperator;

// The first height the example's movement level must keep above, in mm.
std::pair<double, LevelOperator> FirstLevelBound() {
    const auto bounds = Milling::MillingAuxDefaultGetter<RoughStrategy>::GetValidateMovementLevelZ(*Job().machining);
    EXPECT_FALSE(bounds.empty()) << "the example's level has a bound";
    if (bounds.empty()) return {0.0, LevelOperator::Equal};
    return {bounds.front().first.GetValueAs(kMm), bounds.front().second};
}

}  // namespace

// The tool-dependent limits, the lead-in shapes of the rough sub-strategy
// (branch A) and the movement levels.
TEST(RoughValidation, ToleranceLeadInsAndMovementLevelRules) {
    using L = Milling::AuxiliaryLeadInOutParametersAccessor;
    const auto leads = [](RoughRoot& r) -> L& { return *r.AuxiliaryTransformation->ExtLeadInOut.Get(); };
    const auto helical = [&](RoughRoot& r) {
        r.Strategy->Strategies.SetValue(0);
        r.Strategy->PassForm.SetValue(1);
        leads(r).LeadInType.SetValue(3);
    };
    const auto percentOfDiameter = [&](DoubleParameterAccessor L::*member, const char* share) {
        return [=](RoughRoot& r) {
            return NameOf(leads(r).*member) + " should be " + share + " of the tool diameter (12 mm).";
        };
    };
    const auto automatic = [&](DoubleParameterAccessor L::*member, const char* tail) {
        return [=](RoughRoot& r) { return NameOf(leads(r).*member) + tail; };
    };
    const auto shouldBe = [&](DoubleParameterAccessor L::*min, DoubleParameterAccessor L::*max) {
        return [=](RoughRoot& r) { return NameOf(leads(r).*min) + " \u2264 " + NameOf(leads(r).*max); };
    };
    const std::vector<RoughRule> rules = {
        {"spacing at most the tool diameter",
         [](RoughRoot& r, bool past) { r.Strategy->Spacing.SetValue(InMm(past ? 12.001 : 12)); },
         [](RoughRoot& r) { return NameOf(r.Strategy->Spacing) + " \u2264 12 mm"; }},
        {"cut tolerance at most a tenth of the tool radius and the stock allowance",
         [](RoughRoot& r, bool past) {
             r.Geometry->StockAllowedExpansion.SetValue(InMm(-2));
             r.Strategy->ToleranceParams->CutTolerance.SetValue(DoubleValue(past ? 0.801 : 0.8));
         },
         [](RoughRoot& r) {
             return NameOf(r.Strategy->ToleranceParams->CutTolerance) + " < 0.1 * (tool radius + |" +
                    NameOf(r.Geometry->StockAllowedExpansion) + "|)";
         }},
        {"lead-in height", [&](RoughRoot& r, bool past) { leads(r).LeadInHeight.SetValue(InMm(past ? -0.001 : 0)); },
         automatic(&L::LeadInHeight, " \u2265 0 mm")},
        {"lead-out height", [&](RoughRoot& r, bool past) { leads(r).LeadOutHeight.SetValue(InMm(past ? -0.001 : 0)); },
         automatic(&L::LeadOutHeight, " \u2265 0 mm")},
        {"helical angle below 90 deg",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInIsPitch.SetValue(false);
             leads(r).LeadInAngle.SetValue(DoubleValue(past ? 90 : 89.999, kDeg));
         },
         automatic(&L::LeadInAngle, " < 90 \u00b0")},
        {"helical pitch above 0",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInIsPitch.SetValue(true);
             leads(r).LeadInPitch.SetValue(InMm(past ? 0 : 0.001));
         },
         automatic(&L::LeadInPitch, " > 0 mm")},
        {"helical cone angle below 90 deg",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInConeAngle.SetValue(DoubleValue(past ? 90 : 89.999, kDeg));
         },
         automatic(&L::LeadInConeAngle, " < 90 \u00b0")},
        {"helical diameter percentage at most 95",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInMaxDiameterPercent.SetValue(DoubleValue(past ? 95.001 : 95));
         },
         automatic(&L::LeadInMaxDiameterPercent, " \u2264 95")},
        {"helical diameter at least 10% of the tool",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInMinDiameterValue.SetValue(InMm(1));
             leads(r).LeadInMaxDiameterValue.SetValue(InMm(past ? 1.199 : 1.2));
         },
         percentOfDiameter(&L::LeadInMaxDiameterValue, "\u2265 10%")},
        {"helical diameter at most 95% of the tool",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInMaxDiameterValue.SetValue(InMm(past ? 11.401 : 11.4));
         },
         percentOfDiameter(&L::LeadInMaxDiameterValue, "\u2264 95%")},
        {"helical smallest diameter at most the largest",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInMaxDiameterValue.SetValue(InMm(6));
             leads(r).LeadInMinDiameterValue.SetValue(InMm(past ? 6.001 : 6));
         },
         shouldBe(&L::LeadInMinDiameterValue, &L::LeadInMaxDiameterValue)},
        {"helical smallest percentage at most the largest",
         [&](RoughRoot& r, bool past) {
             helical(r);
             leads(r).LeadInMaxDiameterPercent.SetValue(DoubleValue(50));
             leads(r).LeadInMinDiameterPercent.SetValue(DoubleValue(past ? 50.001 : 50));
         },
         shouldBe(&L::LeadInMinDiameterValue, &L::LeadInMaxDiameterValue)},
        {"zigzag length at least 10% of the tool",
         [&](RoughRoot& r, bool past) {
             leads(r).LeadInType.SetValue(4);
             leads(r).LeadInMinLengthValue.SetValue(InMm(1));
             leads(r).LeadInMaxLengthValue.SetValue(InMm(past ? 1.199 : 1.2));
         },
         percentOfDiameter(&L::LeadInMaxLengthValue, "\u2265 10%")},
        {"zigzag shortest at most the longest",
         [&](RoughRoot& r, bool past) {
             leads(r).LeadInType.SetValue(4);
             leads(r).LeadInMaxLengthValue.SetValue(InMm(6));
             leads(r).LeadInMinLengthValue.SetValue(InMm(past ? 6.001 : 6));
         },
         shouldBe(&L::LeadInMinLengthValue, &L::LeadInMaxLengthValue)},
        {"profile width at most 95% of the tool",
         [&](RoughRoot& r, bool past) {
             leads(r).LeadInType.SetValue(5);
             leads(r).LeadInWidthValue.SetValue(InMm(past ? 11.401 : 11.4));
         },
         percentOfDiameter(&L::LeadInWidthValue, "\u2264 95%")},
        {"profile width percentage at least 10",
         [&](RoughRoot& r, bool past) {
             leads(r).LeadInType.SetValue(5);
             leads(r).LeadInWidthPercent.SetValue(DoubleValue(past ? 9.999 : 10));
         },
         automatic(&L::LeadInWidthPercent, " \u2265 10")},
        {"cycloid lead-in sweep at most 180 deg",
         [&](RoughRoot& r, bool past) {
             r.Strategy->PassForm.SetValue(5);
             leads(r).LeadInArcSweep.SetValue(DoubleValue(past ? 180.001 : 180, kDeg));
         },
         automatic(&L::LeadInArcSweep, " \u2264 180 \u00b0")},
        {"cycloid lead-out length not negative, also for constant Z",
         [&](RoughRoot& r, bool past) {
             r.Strategy->Strategies.SetValue(1);
             r.Strategy->PassForm.SetValue(5);
             leads(r).LeadOutLengthValue.SetValue(InMm(past ? -0.001 : 0));
         },
         automatic(&L::LeadOutLengthValue, " \u2265 0 mm")},
        {"rapid gap at least the highest lead height",
         [&](RoughRoot& r, bool past) {
             leads(r).LeadInHeight.SetValue(InMm(2));
             leads(r).LeadOutHeight.SetValue(InMm(5));
             r.AuxiliaryTransformation->MovementLevel->RapidMovementGap.SetValue(InMm(past ? 4.999 : 5));
         },
         [](RoughRoot& r) { return NameOf(r.AuxiliaryTransformation->MovementLevel->RapidMovementGap) + " \u2265 5 mm"; }},
        {"safety gap not negative",
         [](RoughRoot& r, bool past) {
             r.AuxiliaryTransformation->MovementLevel->SafetyMovementGap.SetValue(InMm(past ? -0.001 : 0));
         },
         [](RoughRoot& r) { return NameOf(r.AuxiliaryTransformation->MovementLevel->SafetyMovementGap) + " \u2265 0 mm"; }},
        {"safety zone gap above 0",
         [](RoughRoot& r, bool past) {
             r.AuxiliaryTransformation->MovementLevel->SafetyZoneGap.SetValue(InMm(past ? 0 : 0.001));
         },
         [](RoughRoot& r) { return NameOf(r.AuxiliaryTransformation->MovementLevel->SafetyZoneGap) + " > 0 mm"; }},
        {"movement level against its first bound",
         [](RoughRoot& r, bool past) {
             const auto [bound, op] = FirstLevelBound();
             const double above = op == LevelOperator::GreaterOrEqual ? 0.0 : 0.001;
             r.AuxiliaryTransformation->MovementLevel->Z.SetValue(InMm(bound + (past ? -0.001 : above)));
         },
         [](RoughRoot& r) {
             const auto [bound, op] = FirstLevelBound();
             char number[32];
             std::snprintf(number, sizeof number, "%.4f", bound);
             std::string text = number;
             text.erase(text.find_last_not_of('0') + 1);
             if (text.back() == '.') text.pop_back();
             return NameOf(r.AuxiliaryTransformation->MovementLevel->Z) +
                    (op == LevelOperator::GreaterOrEqual ? " \u2265 " : " > ") + text + " mm";
         }},
    };
    ExpectEachRuleReportsItsOwnText(rules);
}

// The checks of one lead shape (branch B: not the rough sub-strategy, no
// cycloid), by its type and shape, on the common lead-in.
TEST(RoughValidation, LeadShapeRules) {
    using C = Milling::LeadCommonParameters;
    const auto common = [](RoughRoot& r, int type) -> C& {
        r.Strategy->Strategies.SetValue(1);
        r.Strategy->PassForm.SetValue(1);
        auto& leads = *r.AuxiliaryTransformation->ExtLeadInOut.Get();
        leads.LeadInCommonType.SetValue(type);
        return *leads.LeadInCommon.Get();
    };
    const auto text = [](DoubleParameterAccessor C::*member, const char* tail) {
        return [=](RoughRoot& r) {
            return NameOf((*r.AuxiliaryTransformation->ExtLeadInOut->LeadInCommon.Get()).*member) + tail;
        };
    };
    constexpr int kLine = 1, kArc = 2, kHelical = 3, kProfile = 5;
    constexpr int kSlant = 3, kOrthogonal = 4, kSmooth = 5;
    const std::vector<RoughRule> rules = {
        {"1: arc by width",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kArc);
             c.IsArcWidth.SetValue(true);
             c.ArcWidth.SetValue(InMm(past ? -0.001 : 0));
         },
         text(&C::ArcWidth, " \u2265 0 mm")},
        {"2: arc by diameter",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kArc);
             c.IsArcWidth.SetValue(false);
             c.ArcDiameter.SetValue(DoubleValue(past ? 1000.001 : 1000));
         },
         text(&C::ArcDiameter, " \u2264 1000")},
        {"3: a line's length",
         [&](RoughRoot& r, bool past) { common(r, kLine).ArcLength.SetValue(InMm(past ? -0.001 : 0)); },
         text(&C::ArcLength, " \u2265 0 mm")},
        {"4: a slant line's angle",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kLine);
             c.Shape.SetValue(kSlant);
             c.Angle.SetValue(DoubleValue(past ? 360.001 : 360, kDeg));
         },
         text(&C::Angle, " \u2264 360 \u00b0")},
        {"5: an orthogonal line's fillet",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kLine);
             c.Shape.SetValue(kOrthogonal);
             c.Fillet.SetValue(InMm(past ? -0.001 : 0));
         },
         text(&C::Fillet, " \u2265 0 mm")},
        {"6: a line's height",
         [&](RoughRoot& r, bool past) { common(r, kLine).Height.SetValue(InMm(past ? -0.001 : 0)); },
         text(&C::Height, " \u2265 0 mm")},
        {"7: a smooth profile's trim",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kProfile);
             c.Shape.SetValue(kSmooth);
             c.Trim.SetValue(InMm(past ? -0.001 : 0));
         },
         text(&C::Trim, " \u2265 0 mm")},
        {"8: a helix's diameter at most ten tool diameters",
         [&](RoughRoot& r, bool past) { common(r, kHelical).HelixDiameterValue.SetValue(InMm(past ? 120.001 : 120)); },
         text(&C::HelixDiameterValue, " \u2264 120 mm")},
        {"9: a tangential extension's length",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kLine);
             c.IsExtension.SetValue(true);
             c.ExtensionType.SetValue(2);
             c.ExtensionLength.SetValue(InMm(past ? -0.001 : 0));
         },
         text(&C::ExtensionLength, " \u2265 0 mm")},
        {"10: an arc extension by width",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kLine);
             c.IsExtension.SetValue(true);
             c.ExtensionType.SetValue(1);
             c.IsExtensionWidth.SetValue(true);
             c.ExtensionWidth.SetValue(InMm(past ? -0.001 : 0));
         },
         text(&C::ExtensionWidth, " \u2265 0 mm")},
        {"11: an arc extension by sweep",
         [&](RoughRoot& r, bool past) {
             C& c = common(r, kLine);
             c.IsExtension.SetValue(true);
             c.ExtensionType.SetValue(1);
             c.IsExtensionWidth.SetValue(false);
             c.ExtensionArcSweep.SetValue(DoubleValue(past ? 3600.001 : 3600, kDeg));
         },
         text(&C::ExtensionArcSweep, " \u2264 3600 \u00b0")},
        {"a common type checks nothing of its group",
         [&](RoughRoot& r, bool past) { common(r, past ? kLine : 10).ArcLength.SetValue(InMm(-1)); },
         text(&C::ArcLength, " \u2265 0 mm")},
    };
    ExpectEachRuleReportsItsOwnText(rules);
}

}  // namespace KAVRI_UNIT_ID
