// The two-axis profile conversion on the milling example: what reaches the
// kernel object (read back from its JSON dump), the corrections stored in the
// machining, and the contours handed to the kernel.

#include "TestCatalog.h"
#include "engine/strategies/wireframe/TwoAxisProfileContours.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Accessors.h"
#include "../../../support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace Kavri::Cam::MW::Wireframe {
namespace KAVRI_UNIT_ID {

namespace {

using nlohmann::json;
using Kavri::Testing::At;

// A fresh load of the milling example per test: conversions write into the
// machinings.
struct MillingJob : testing::Test {
    void SetUp() override {
        DocumentLoadOptions options{&catalog};
        loaded = LoadDocument(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json"), options);
    }
    Machining& Get(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }
    TwoAxisProfileParametersAccessor Parameters(const std::string& id) {
        return TwoAxisProfileStrategy::GetParameters(Get(id));
    }
    // Binds the heights to the machine coordinate system, as the strategy
    // does whenever a value is taken from the model, and converts the
    // machining; the kernel object as JSON.
    json Convert(const std::string& id, bool expected = true) {
        Machining& machining = Get(id);
        auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
        const MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
        auto& geometry = *parameters.Geometry.Get();
        for (auto* level : {&geometry.SectionLevel, &geometry.MaxZ, &geometry.MinZ})
            CompoundModelRefModel(*machining.GetDocument(), false, [level] { return *level->Get(); })
                .CheckBindingCoords(mcs);
        ToolPathTaskContext context(machining);
        mwGeoLib geoLib(1);
        EXPECT_EQ(TwoAxisProfileConverter::ConvertOptions(context, geoLib), expected);
        return json::parse(geoLib.ToJson());
    }

    Kavri::Testing::SingleStrategyCatalog catalog{TwoAxisProfileStrategy::UID, L"TwoAxisProfile", TwoAxisProfileParametersAccessor::GetType()};
    LoadedDocument loaded;
};


const std::string kWireframe = "MachParam.TpCalcMethodsParams.WireframeBasedTpCalcParams.";
const std::string kMultiCuts = "MachParam.MultiCutsRoughParams.";

TEST_F(MillingJob, ProfilePassesGiveRoughCutsAndTheGapBetweenThem) {
    auto parameters = Parameters("outline");
    auto& strategy = *parameters.Strategy.Get();
    strategy.NumOfPasses.SetValue(3);
    strategy.MachiningPriority.SetValue(2);  // Passes
    strategy.TotalDepth.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    strategy.DepthStep.SetValue(DoubleValue(4.0, KVUnits::Millimeter));
    strategy.MaxStepoverDistance.SetValue(DoubleValue(8.0, KVUnits::Millimeter));
    const json j = Convert("outline");
    EXPECT_EQ(At(j, "MachParam.ToolAxisControlParams.CurOutputType"), 2);
    EXPECT_EQ(At(j, "MachParam.TpCalcMethodsParams.Method"), 3);
    EXPECT_EQ(At(j, kWireframe + "Pattern"), 2);
    EXPECT_EQ(At(j, kWireframe + "PocketBossDriveCurvesParams.UserDefinedFeaturesFlg"), false);
    EXPECT_EQ(At(j, kWireframe + "CuttingSide"), 0);  // outside
    EXPECT_EQ(At(j, kMultiCuts + "MultiCutsFlg"), true);
    EXPECT_EQ(At(j, kMultiCuts + "NumberOfRoughCuts"), 2);
    EXPECT_EQ(At(j, kMultiCuts + "RoughPassSpacing"), 8.0);
    EXPECT_EQ(At(j, kMultiCuts + "SortType"), 1);
    // The root of (10 - 4)^2 + 8^2, raised to the next whole millimetre.
    EXPECT_EQ(At(j, "MachParam.LinkParams.LinkBetweenPasses.GapSize.Value"), 10.0);
    EXPECT_EQ(At(j, kWireframe + "MachiningAreaRoughingParams.DepthStep"), 4.0);
    EXPECT_FALSE(At(j, "DriveCurves").empty());
}

TEST_F(MillingJob, AFreshStepoverIsTheOneTheUserSees) {
    // A fresh machining stores 0 mm taken from the model; the spacing and the
    // gap between levels are 0.4 of the 10 mm tool, as the form shows.
    auto parameters = Parameters("outline");
    auto& strategy = *parameters.Strategy.Get();
    ASSERT_TRUE(strategy.MaxStepoverDistance.GetValue().IsFromSource());
    ASSERT_EQ(strategy.MaxStepoverDistance.GetValue().GetValue(), 0.0);
    strategy.NumOfPasses.SetValue(2);
    strategy.MachiningPriority.SetValue(0);  // Levels
    const json j = Convert("outline");
    EXPECT_DOUBLE_EQ(At(j, kMultiCuts + "RoughPassSpacing").get<double>(), 4.0);
    EXPECT_DOUBLE_EQ(At(j, "MachParam.LinkParams.LinkBetweenPasses.GapSize.Value").get<double>(), 4.0);
    EXPECT_EQ(At(j, kMultiCuts + "SortType"), 0);
}

TEST_F(MillingJob, CutterCompensationOfProfiles) {
    struct Case {
        int type, side;
        double offset;
        int kernelType;
        double radius;
    };
    const Case cases[] = {
        {0, 0, 3.0, 0, 0.0},  // Default
        {1, 0, 3.0, 1, 3.0},  // FullDiameter
        {2, 1, 3.0, 3, 3.0},  // Wear, right
        {2, 0, 3.0, 2, 3.0},  // Wear, left
        {3, 1, 3.0, 4, 0.0},  // Off: no radius
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.type * 10 + c.side);
        auto parameters = Parameters("outline");
        auto& compensation = *parameters.Strategy->CutterRadiusCompensation.Get();
        compensation.CutterRadiusCompensationType.SetValue(c.type);
        compensation.OffsetSide.SetValue(c.side);
        compensation.Offset.SetValue(DoubleValue(c.offset, KVUnits::Millimeter));
        const json j = Convert("outline");
        EXPECT_EQ(At(j, kWireframe + "CutterRadiusCompParams.CompensationType"), c.kernelType);
        EXPECT_EQ(At(j, kWireframe + "CutterRadiusCompParams.CompensationRadius"), c.radius);
    }
}

TEST_F(MillingJob, CorrectionsStayInTheMachining) {
    auto parameters = Parameters("outline");
    parameters.Strategy->PassForm.SetValue(0);  // parallel passes do not profile
    parameters.Geometry->UseStock.SetValue(false);
    auto& approach = *parameters.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
    approach.FirstEntry.SetValue(1);  // Auto
    approach.LastExit.SetValue(4);
    Convert("outline");
    EXPECT_EQ(parameters.Strategy->PassForm.GetValue(), 1);
    EXPECT_EQ(approach.FirstEntry.GetValue(), 3);
    EXPECT_EQ(approach.LastExit.GetValue(), 4);

    auto rough = Parameters("pocket-offsets");
    rough.Geometry->UseStock.SetValue(false);
    const json j = Convert("pocket-offsets");
    EXPECT_TRUE(rough.Geometry->UseStock.GetValue());  // a rough machining with a stock cuts the stock
    EXPECT_EQ(At(j, kWireframe + "Pattern"), 1);
    EXPECT_EQ(At(j, kWireframe + "RoughType"), 0);
    EXPECT_EQ(At(j, "MachParam.CollCtrlOpStockParams.StockType"), 2);
    EXPECT_FALSE(At(j, "Stock2dContainment").empty());

    // A profile keeps the user's switch.
    parameters.Geometry->UseStock.SetValue(false);
    Convert("outline");
    EXPECT_FALSE(parameters.Geometry->UseStock.GetValue());
}

TEST_F(MillingJob, WithoutToolOnlyTheFixedSettingsAreWritten) {
    Get("outline").SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    const json j = Convert("outline", false);
    mwGeoLib fresh(1);
    fresh.GetMachParam().GetToolAxisControlParams().SetCurOutputType(2);
    fresh.GetMachParam().GetTpCalcMethodsParams().SetMethod(3);
    fresh.GetMachParam()
        .GetTpCalcMethodsParams()
        .GetWireframeBasedTpCalcParams()
        .GetPocketBossDriveCurvesParams()
        .SetUserDefinedFeaturesFlg(false);
    EXPECT_EQ(j, json::parse(fresh.ToJson()));
}

TEST_F(MillingJob, NothingMadeOnTheWayStaysBehind) {
    // The contour wires the conversion deletes belong to records that share
    // them: a wire deleted twice, or never, shows here.
    for (const std::string id : {"pocket-offsets", "outline", "step", "slot"}) {
        SCOPED_TRACE(id);
        Convert(id);  // the first conversion may leave the model's own caches
        const int before = PK_SESSION_count_entities();
        Convert(id);
        EXPECT_EQ(PK_SESSION_count_entities(), before);
    }
}

TEST_F(MillingJob, HeightsAndContoursInTheMachineFrame) {
    // The machine frame stands on the block's top; the stock reaches 2 mm above.
    struct Case {
        std::string id;
        double start, end, curvesAt;
    };
    const Case cases[] = {
        {"pocket-offsets", 2, -10, -9},  // the part cut 1 mm above the pocket's floor
        {"outline", 2, -20, 0},          // picked contours lie on the section level
        {"step", 2, -5, 0},              // an open straight contour keeps its line
        {"slot", 2, -6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const json j = Convert(c.id);
        EXPECT_NEAR(At(j, kWireframe + "MachiningAreaHeightsParams.StartHeight").get<double>(), c.start, 1e-9);
        EXPECT_NEAR(At(j, kWireframe + "MachiningAreaHeightsParams.EndHeight").get<double>(), c.end, 1e-9);
        const json& curves = At(j, "DriveCurves.Curves");
        ASSERT_FALSE(curves.empty());
        for (const json& curve : curves) {
            const json& points = curve.at("ControlPoints");
            for (std::size_t i = 2; i < points.size(); i += 4) EXPECT_NEAR(points[i].get<double>(), c.curvesAt, 1e-9);
        }
    }
}

TEST_F(MillingJob, EveryPassFormGivesTheCalculationAPath) {
    for (const std::string id :
         {"pocket-offsets", "pocket-lines", "pocket-spiral", "pocket-adaptive", "outline", "step", "slot"}) {
        SCOPED_TRACE(id);
        Convert(id);  // binds the heights
        ToolPathTaskContext context(Get(id));
        mwGeoLib geoLib(1);
        ASSERT_TRUE(TwoAxisProfileConverter::ConvertOptions(context, geoLib));
        mwGeoLib::mwCollisionsReport report(0);
        EXPECT_GT(geoLib.CalcToolPath(report).GetMoveCount(), 10u);
    }
}

TEST_F(MillingJob, AreaElementsBecomeTheContainment) {
    struct Case {
        int border;        // the element's own: Beyond 0, Upon 1, Inside 2
        bool isCommon;     // the common border applies unchanged
        int passForm;
        double width;      // of the containment, mm; 0: none
    };
    const Case cases[] = {
        {0, false, 1, 170 + 2 * (2 + 5)},  // beyond by E against a common Upon: E + R
        {2, false, 1, 170 - 2 * (2 + 5)},  // inside: -E - R
        {1, false, 1, 170},                // upon both: as drawn
        {0, true, 1, 170},                 // the common border: as drawn
        {0, false, 5, 0},                  // the cycloid form has no containment
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << c.border << c.isCommon << c.passForm);
        auto parameters = Parameters("outline");
        auto& geometry = *parameters.Geometry.Get();
        geometry.AreaElements.AddNew();
        auto area = geometry.AreaElements.GetAt(0);
        area->Element.SetValue(ModelReference{UidOfDocumentId("block-outline")});
        area->Border.SetValue(c.border);
        area->IsCommon.SetValue(c.isCommon);
        area->Offset.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
        geometry.CommonBorder.SetValue(1);
        parameters.Strategy->PassForm.SetValue(c.passForm);
        const json j = Convert("outline");
        EXPECT_EQ(At(j, "MachParam.2dContainmentFlg"), c.width > 0);
        const json& curves = At(j, "2dContainmentCurves.Curves");
        if (c.width == 0) {
            EXPECT_TRUE(curves.empty());
            continue;
        }
        EXPECT_EQ(At(j, kWireframe + "SharedMiscParams.Offset2dContainmentMethod"), 0);
        double low = 1e9, high = -1e9;
        for (const json& curve : curves) {
            const json& points = curve.at("ControlPoints");
            for (std::size_t i = 0; i < points.size(); i += 4) {
                low = std::min(low, points[i].get<double>());
                high = std::max(high, points[i].get<double>());
            }
        }
        EXPECT_NEAR(high - low, c.width, 1e-6);
    }
}

TEST_F(MillingJob, CuttingSideAndOrderOfRegions) {
    struct Case {
        int cutSide;
        int kernelSide;
    };
    // Auto: picked contours only are cut inside.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}}) {
        SetUp();
        SCOPED_TRACE(c.cutSide);
        auto parameters = Parameters("outline");
        parameters.Geometry->CutSide.SetValue(c.cutSide);
        parameters.Strategy->MachiningPriority.SetValue(1);  // Regions, one pass
        const json j = Convert("outline");
        EXPECT_EQ(At(j, kWireframe + "CuttingSide"), c.kernelSide);
        EXPECT_EQ(At(j, "MachParam.MachiningAreaMode"), 1);
        EXPECT_EQ(At(j, kMultiCuts + "MultiCutsFlg"), false);
    }
}

TEST_F(MillingJob, CycloidSlot) {
    const json j = Convert("slot");
    EXPECT_EQ(At(j, kWireframe + "Pattern"), 5);
    EXPECT_EQ(At(j, kWireframe + "TrochoidalPatternParams.Radius"), 5.0);
    EXPECT_EQ(At(j, kWireframe + "TrochoidalPatternParams.Width"), 10.0);
    EXPECT_DOUBLE_EQ(At(j, "MachParam.MaxStepoverDistance").get<double>(), 1.0);
    EXPECT_EQ(At(j, "MachParam.MachDirForOneWay"), 1);  // climb
    EXPECT_EQ(At(j, kWireframe + "CutterRadiusCompParams.CompensationType"), 0);
    EXPECT_EQ(At(j, "MachParam.StockRemainType"), 0);
    EXPECT_FALSE(At(j, "DriveCurves").empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Wireframe
