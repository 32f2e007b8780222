// The groove and profile conversions of the shaft job's machinings: the
// numbers and contours the kernel receives, read back from the kernel object
// and its JSON dump, and the refusals that hand out no task.

#include "TestNames.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveConverter.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }

// The groove and profile strategies, so that the job's values load typed and
// the conversion reads the values they work out.
class ContourCatalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        const auto uid = UniqueIdentifier::TryFromString(nameOrId.str());
        for (const auto& e : entries_)
            if (uid && *uid == e.uid) return &e;
        return nullptr;
    }
    std::vector<CString> GetNames() const override { return {}; }

private:
    std::vector<StrategyEntry> entries_{
        {GrooveStrategy::UID, CString(L"groove"), GrooveParametersAccessor::GetType(),
         [] { return std::make_unique<GrooveStrategy>(); }},
        {ProfileStrategy::UID, CString(L"profile"), ProfileParametersAccessor::GetType(),
         [] { return std::make_unique<ProfileStrategy>(); }}};
};

LoadedDocument LoadShaft() {
    const ContourCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    return LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"), options);
}

// One machining of the shaft job, with the values it is written with.
template <class Root>
struct ShaftMachining {
    LoadedDocument loaded = LoadShaft();
    Machining* machining = nullptr;
    explicit ShaftMachining(const std::string& id) {
        for (const auto& m : loaded.document->GetMachinings())
            if (loaded.IdOf(m.get()) == id) machining = m.get();
        EXPECT_EQ(machining->GetParameters().GetType(), Root::GetType());
    }
    Root Parameters() { return Root(&machining->GetParameters()); }
};

// The shaft job's groove or finish machining and its conversion.
template <class Root, class Converter>
struct Job : ShaftMachining<Root> {
    using ShaftMachining<Root>::ShaftMachining;
    // The converted kernel object; a refusal fails the test.
    mwGeoLib Convert() {
        mwGeoLib geo;
        CString reason;
        EXPECT_TRUE(Refused(geo, reason) == false) << reason.ToUtf8();
        return geo;
    }
    bool Refused(mwGeoLib& geo, CString& reason) {
        ToolPathTaskContext context(*this->machining);
        return !Converter::ConvertOptions(context, geo, reason);
    }
};
struct GrooveJob : Job<GrooveParametersAccessor, GrooveConverter> {
    GrooveJob() : Job("groove") {}
};
struct ProfileJob : Job<ProfileParametersAccessor, ProfileConverter> {
    ProfileJob() : Job("finish") {}
};

const mwTurningTpCalcParams& TurningOf(const mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
}
}  // namespace

TEST(GrooveConversion, ShaftGrooveWithChipBreaking) {
    GrooveJob job;
    const mwGeoLib geo = job.Convert();
    const auto& t = TurningOf(geo);
    EXPECT_EQ(geo.GetMachParam().GetTpCalcMethodsParams().GetMethod(), 15);
    EXPECT_EQ(t.GetPattern(), 1);
    EXPECT_EQ(t.GetTurningType(), 2);
    EXPECT_EQ(t.GetCuttingSide(), 0);
    EXPECT_EQ(t.GetCuttingDirection(), 1);
    EXPECT_DOUBLE_EQ(t.GetExtendProfileToStock(), 2.0);
    EXPECT_FALSE(t.GetExtendProfileToStockFlg());
    // A 3 mm blade plunges half its width apart.
    EXPECT_NEAR(t.GetStepover(), 1.5, 1e-9);
    EXPECT_TRUE(t.GetUsePeckingFlg());
    EXPECT_NEAR(t.GetPeckingDepth(), 1.0, 1e-9);
    EXPECT_NEAR(t.GetPeckingRetract(), 0.3, 1e-9);
    EXPECT_FALSE(t.GetProfilePassFlg());
    EXPECT_FALSE(geo.GetDriveCurves().IsEmpty());
    EXPECT_FALSE(geo.GetStock2dContainment().IsEmpty()) << "the stock bounds the groove";
    EXPECT_TRUE(t.GetStockParams().GetTrimToolpathByStockFlg());
}

TEST(GrooveConversion, ToleranceStepsAndContainmentsByCase) {
    const struct {
        const char* name;
        int type;  // 0 Groove, 1 Profile
        bool useStock;
        double step, tolerance;  // step 0: from the model
        double expectedTolerance;
        bool stockContainment;
    } cases[] = {
        {"tolerance above the step", 0, true, 2.0, 3.0, 1.9999, true},
        {"tolerance below the step", 0, true, 2.0, 0.5, 0.5, true},
        {"profile type without stock: the limits contour", 1, false, 2.0, 0.1, 0.1, true},
        {"groove type without stock: none", 0, false, 2.0, 0.1, 0.1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrooveJob job;
        auto root = job.Parameters();
        root.Strategy->StrategyType.SetValue(c.type);
        root.Geometry->UseStock.SetValue(c.useStock);
        root.Strategy->StepBetweenGrooves.SetValue(Mm(c.step));
        root.Strategy->CutTolerance.SetValue(DoubleValue(c.tolerance));
        const mwGeoLib geo = job.Convert();
        EXPECT_NEAR(geo.GetMachParam().GetCutTolerance(), c.expectedTolerance, 1e-9);
        EXPECT_EQ(!geo.GetStock2dContainment().IsEmpty(), c.stockContainment);
        EXPECT_EQ(TurningOf(geo).GetStockParams().GetTrimToolpathByStockFlg(), c.stockContainment);
        EXPECT_EQ(TurningOf(geo).GetProfilePassFlg(), c.type == 1);
    }
    // The profile type's limits contour is closed: its curves end where they begin.
    GrooveJob job;
    job.Parameters().Strategy->StrategyType.SetValue(1);
    job.Parameters().Geometry->UseStock.SetValue(false);
    const mwGeoLib geo = job.Convert();
    const mwCurvArray& contour = geo.GetStock2dContainment();
    ASSERT_FALSE(contour.IsEmpty());
    const auto first = contour.GetCurve(0).GetStartPoint();
    const auto last = contour.GetCurve(contour.Size() - 1).GetEndPoint();
    EXPECT_NEAR((first - last).Length(), 0.0, 1e-6);
}

TEST(GrooveConversion, FaceSideAndLocalExit) {
    GrooveJob job;
    auto root = job.Parameters();
    root.Geometry->CuttingSide.SetValue(3);
    root.Strategy->LoclalExit.SetValue(true);
    root.Strategy->ExitAngle.SetValue(DoubleValue(30, KVUnits::Degree));
    root.Strategy->StepBetweenGrooves.SetValue(Mm(2.0));
    root.Strategy->OffsetFromWall.SetValue(Mm(1.0));
    const mwGeoLib geo = job.Convert();
    EXPECT_EQ(TurningOf(geo).GetCuttingSide(), 2);
    EXPECT_DOUBLE_EQ(TurningOf(geo).GetExtendProfileToStock(), 2.0);
    const auto& backup = TurningOf(geo).GetMachiningAreaBackupParams();
    EXPECT_TRUE(backup.GetBackupFlg());
    EXPECT_NEAR(backup.GetDistance(), 0.5, 1e-9) << "the wall offset in steps";
    EXPECT_NEAR(backup.GetAngle(), 30.0, 1e-9);
}

TEST(GrooveConversion, RefusalsSayWhatToDo) {
    {
        GrooveJob job;  // backing off by steps of nothing
        job.Parameters().Strategy->LoclalExit.SetValue(true);
        job.Parameters().Strategy->StepBetweenGrooves.SetValue(Mm(0.0));
        mwGeoLib geo;
        CString reason;
        EXPECT_TRUE(job.Refused(geo, reason));
        EXPECT_NE(reason.ToUtf8().find("StepBetweenGrooves"), std::string::npos) << reason.ToUtf8();
    }
    {
        GrooveJob job;  // bounded by a stock the job does not have
        job.machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
        mwGeoLib geo;
        CString reason;
        EXPECT_TRUE(job.Refused(geo, reason));
        EXPECT_NE(reason.ToUtf8().find("no stock"), std::string::npos) << reason.ToUtf8();
        // The strategy hands out no task for it.
        EXPECT_EQ(GrooveStrategy().CreateTask(ToolPathTaskContext(*job.machining)), nullptr);
    }
    {
        ProfileJob job;
        job.Parameters().Geometry->UseStock.SetValue(true);
        job.machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
        mwGeoLib geo;
        CString reason;
        EXPECT_TRUE(job.Refused(geo, reason));
        EXPECT_NE(reason.ToUtf8().find("no stock"), std::string::npos) << reason.ToUtf8();
    }
    // Without a tool each names the tool it wants.
    const auto withoutTool = [](auto& job, const char* wanted) {
        job.machining->SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        mwGeoLib geo;
        CString reason;
        EXPECT_TRUE(job.Refused(geo, reason));
        EXPECT_NE(reason.ToUtf8().find(wanted), std::string::npos) << reason.ToUtf8();
    };
    {
        GrooveJob job;
        withoutTool(job, "choose a groove cutter");
    }
    {
        ProfileJob job;
        withoutTool(job, "choose a turning tool");
    }
}

// Objects with allowances of their own reach the outlines only from the part
// as the source; elements picked by the user keep the remain.
TEST(GrooveProfileConversion, StockRemainWithObjectsOfOtherAllowances) {
    for (int source : {0, 2}) {
        SCOPED_TRACE(source);
        ProfileJob job;
        auto* part = dynamic_cast<Part*>(job.machining->GetGeometrySet().GetModelObject(CommonGeometries::PartKind(), true));
        ASSERT_NE(part, nullptr);
        part->GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(Mm(0.3)));
        part->GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData::Common(Mm(0.5)));
        auto root = job.Parameters();
        root.Geometry->SourceGeometry.SetValue(source);
        root.Geometry->PartAllowance.SetValue(0);
        root.Geometry->GlobalOffset.SetValue(Mm(0.3));
        const mwGeoLib geo = job.Convert();
        EXPECT_NEAR(geo.GetMachParam().GetStockRemain(), source == 0 ? 0.0 : 0.3, 1e-9);
    }
}

TEST(ProfileConversion, ShaftFinishPassesToleranceAndDump) {
    ProfileJob job;
    {
        const mwGeoLib geo = job.Convert();
        const auto& t = TurningOf(geo);
        EXPECT_EQ(t.GetPattern(), 2);
        EXPECT_EQ(t.GetCuttingSide(), 0);
        EXPECT_NEAR(geo.GetMachParam().GetCutTolerance(), 0.02, 1e-12);
        EXPECT_FALSE(geo.GetMachParam().GetMultiCutsRoughParams().GetMultiCutsFlg());
        EXPECT_EQ(geo.GetMachParam().GetMultiCutsRoughParams().GetNumberOfRoughCuts(), 0) << "not written";
        EXPECT_TRUE(t.GetArcFitFlg());
        EXPECT_NEAR(t.GetArcFitFactor(), 0.5, 1e-12);
        EXPECT_FALSE(geo.GetDriveCurves().IsEmpty());
        // The dump carries the containments and the cutting side.
        const std::string json = geo.ToJson();
        for (const char* row : {"\"Stock2dContainment\"", "\"2dContainmentCurves\"", "\"CuttingSide\"",
                                "\"ExtendProfileToStock\""})
            EXPECT_NE(json.find(row), std::string::npos) << row;
    }
    auto root = job.Parameters();
    // A tenth of the 0.4 mm corner bounds the tolerance; passes are written while in use.
    root.Strategy->CutTolerance.SetValue(DoubleValue(0.1));
    root.Strategy->MultiPasses.SetValue(true);
    root.Strategy->MultiPassesNumber.SetValue(3);
    root.Strategy->StepBetweenPasses.SetValue(Mm(0.5));
    root.Geometry->UseStock.SetValue(true);
    const mwGeoLib geo = job.Convert();
    EXPECT_NEAR(geo.GetMachParam().GetCutTolerance(), 0.04, 1e-12);
    const auto& cuts = geo.GetMachParam().GetMultiCutsRoughParams();
    EXPECT_TRUE(cuts.GetMultiCutsFlg());
    EXPECT_EQ(cuts.GetNumberOfRoughCuts(), 3);
    EXPECT_NEAR(cuts.GetRoughPassSpacing(), 0.5, 1e-12);
    EXPECT_FALSE(geo.GetStock2dContainment().IsEmpty());
}

TEST(ProfileConversion, UserLimitsBecomeTheContainmentRectangle) {
    ProfileJob job;
    auto g = job.Parameters().Geometry;
    const struct {
        AggregateParameterAccessorT<CompoundModelRefParametersAccessor>* limitation;
        double mm;
    } limits[] = {{&g->FirstAxialLimitation, 0}, {&g->SecondAxialLimitation, -60},
                  {&g->FirstRadialLimitation, 40}, {&g->SecondRadialLimitation, 0}};
    for (const auto& l : limits) {
        (*l.limitation)->Numeric.SetValue(Mm(l.mm));
        (*l.limitation)->TotalOffsetMode.SetValue(false);
    }
    const mwGeoLib geo = job.Convert();
    EXPECT_FALSE(geo.Get2dContainmentCurves().IsEmpty());
    EXPECT_TRUE(geo.GetMachParam().Get2dContainmentFlg());
}

}  // namespace KAVRI_UNIT_ID
