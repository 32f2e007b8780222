// The rough conversion of the mould job's offset rough: patterns by
// sub-strategy and pass form, layers, compensation, corner pegs and walls as
// the kernel object receives them.

#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/strategies/trianglebased/RoughParametersAccessor.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "engine/task/ToolPathTaskContext.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/kernel/mwGeoLib.h"

#include "TestData.h"

#include <gtest/gtest.h>

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::TriangleBased;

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
    }
    root.Strategy->Strategies.SetValue(0);
}
