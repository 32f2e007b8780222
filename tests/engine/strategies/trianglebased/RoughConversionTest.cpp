// The mould job's offset rough: its conversion (patterns by sub-strategy and
// pass form, layers, corner pegs as the kernel object receives them) and its
// validation (depth limits against each other and the target, tool limits).

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/strategies/trianglebased/RoughParametersAccessor.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughValidator.h"
#include "engine/task/ToolPathTaskContext.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/kernel/mwGeoLib.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::TriangleBased;
namespace CF = Kavri::Cam::MW::ConverterFunctions;

namespace {

class RoughCatalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        const auto uid = UniqueIdentifier::TryFromString(nameOrId.str());
        return uid && *uid == entry_.uid ? &entry_ : nullptr;
    }
    std::vector<CString> GetNames() const override { return {}; }

private:
    StrategyEntry entry_{RoughStrategy::UID, CString(L"rough"), RoughParametersAccessor::GetType(), nullptr};
};

// The mould job's offset rough, converted again after each change.
struct MouldRough {
    LoadedDocument loaded;
    Machining* machining = nullptr;

    MouldRough() {
        const RoughCatalog catalog;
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
    auto& s = *job.Root().Strategy.Get();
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
