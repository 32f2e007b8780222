// The three-axis profile conversion on machinings added to a copy of the
// milling example: what reaches the kernel object, read back from its JSON
// dump, and the task that is not made when the conversion fails.

#include "TestCatalog.h"
#include "engine/strategies/wireframe/ThreeAxisProfileConversion.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"

#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "../../../support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Kavri::Cam::MW::Wireframe {
namespace KAVRI_UNIT_ID {

namespace {

using nlohmann::json;
using Kavri::Testing::At;

// The milling example with one three-axis profile machining "curve" added,
// following the step edge with the 6 mm mill; `parameters` are its own.
struct ThreeAxisJob : testing::Test {
    void Load(const json& parameters) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("kavri-three-axis-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::copy_file(Kavri::Testing::SourcePath("examples/milling/milling.step"), folder / "milling.step",
                      fs::copy_options::overwrite_existing);
        json document = json::parse(std::ifstream(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json")));
        json machinings = json::array();
        machinings.push_back({{"id", "curve"},
                              {"name", "Follow a curve"},
                              {"strategy", "6DF86137-C518-472F-9948-1036EC642FF7"},
                              {"tool", "mill-6"},
                              {"parameters", parameters}});
        document["machinings"] = machinings;
        std::ofstream(folder / "milling.kcam.json") << document.dump(1);
        DocumentLoadOptions options{&catalog};
        loaded = LoadDocument(folder / "milling.kcam.json", options);
        fs::remove_all(folder);
    }
    Machining& Curve() { return *loaded.document->GetMachinings().front(); }
    json Convert(bool expected = true) {
        ToolPathTaskContext context(Curve());
        mwGeoLib geoLib(1);
        EXPECT_EQ(ThreeAxisProfileConverter::ConvertOptions(context, geoLib), expected);
        return json::parse(geoLib.ToJson());
    }

    Kavri::Testing::SingleStrategyCatalog catalog{ThreeAxisProfileStrategy::UID, L"ThreeAxisProfile", ThreeAxisProfileParametersAccessor::GetType()};
    LoadedDocument loaded;
};


const std::string kWireframe = "MachParam.TpCalcMethodsParams.WireframeBasedTpCalcParams.";
const std::string kPasses = "MachParam.MultiCutsRoughParams.";
const std::string kLayers = "MachParam.DepthCutsRoughParams.";

// A point of a curve: its first or last control point.
std::array<double, 3> End(const json& curve, bool last) {
    const auto& p = curve.at("ControlPoints");
    const std::size_t at = last ? p.size() - 4 : 0;
    const double w = p[at + 3].get<double>();
    return {p[at].get<double>() / w, p[at + 1].get<double>() / w, p[at + 2].get<double>() / w};
}

void ExpectPoint(const std::array<double, 3>& p, std::array<double, 3> expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], expected[i], 1e-6) << "coordinate " << i;
}

json StepEdge(json element = json::object()) {
    element["Element"] = {{"object", "step-edge"}};
    return json::array({element});
}

TEST_F(ThreeAxisJob, PickedPathReachesTheKernelWithPassesAndLayers) {
    Load({{"Geometry/SourceGeometry", "UserDefined"},
          {"Geometry/Elements", StepEdge()},
          {"Strategy/MultiPassesNumber", 4},
          {"Strategy/MaxStepover", 2},
          {"Strategy/LayersNumber", 3},
          {"Strategy/DepthStep", 2.5}});
    const json j = Convert();
    EXPECT_EQ(At(j, "MachParam.ToolAxisControlParams.CurOutputType"), 2);
    EXPECT_EQ(At(j, "MachParam.TpCalcMethodsParams.Method"), 3);
    EXPECT_EQ(At(j, kWireframe + "Pattern"), 8);
    EXPECT_EQ(At(j, kWireframe + "TwoAndHalfAxisMachiningFlg"), false);
    EXPECT_EQ(At(j, kWireframe + "PocketBossDriveCurvesParams.UserDefinedFeaturesFlg"), false);
    EXPECT_EQ(At(j, kWireframe + "CuttingSide"), 0);
    // n passes and n layers are written as n.
    EXPECT_EQ(At(j, kPasses + "MultiCutsFlg"), true);
    EXPECT_EQ(At(j, kPasses + "NumberOfRoughCuts"), 4);
    EXPECT_DOUBLE_EQ(At(j, kPasses + "RoughPassSpacing").get<double>(), 2.0);
    EXPECT_EQ(At(j, kLayers + "DepthCutsFlg"), true);
    EXPECT_EQ(At(j, kLayers + "NumberOfRoughCuts"), 3);
    EXPECT_DOUBLE_EQ(At(j, kLayers + "RoughPassSpacing").get<double>(), 2.5);
    EXPECT_EQ(At(j, "MachParam.MultiPassesAndLayersFlg"), true);
    EXPECT_EQ(At(j, "MachParam.SortFromBottomFlg"), false);
    // Picked curves keep their own direction: no one-way direction of the strategy.
    EXPECT_EQ(At(j, "MachParam.MachDirForOneWay"), 4);
    // The path on the block top, in the machine frame 30 mm up.
    const json& curves = At(j, "DriveCurves.Curves");
    ASSERT_EQ(curves.size(), 1u);
    ExpectPoint(End(curves[0], false), {-2, 90, 0});
    ExpectPoint(End(curves[0], true), {172, 90, 0});
    EXPECT_EQ(At(j, "MachParam.ContainmentProjectionFlg"), false) << "no area elements";
}

TEST_F(ThreeAxisJob, ReversedElementAndAxialAllowance) {
    json element;
    element["Reverse"] = true;
    Load({{"Geometry/SourceGeometry", "UserDefined"},
          {"Geometry/Elements", StepEdge(element)},
          {"Geometry/PartAllowance", "RadialAxial"},
          {"Geometry/AxialOffset", 1.5},
          {"Geometry/RadialOffset", 0.5}});
    const json j = Convert();
    const json& curves = At(j, "DriveCurves.Curves");
    ASSERT_EQ(curves.size(), 1u);
    // Reversed, and raised by the axial allowance; the radial one is the kernel's stock remain.
    ExpectPoint(End(curves[0], false), {172, 90, 1.5});
    ExpectPoint(End(curves[0], true), {-2, 90, 1.5});
    EXPECT_DOUBLE_EQ(At(j, "MachParam.StockRemain").get<double>(), 0.5);
}

TEST_F(ThreeAxisJob, ClosedCurveStartedAtHalfItsLengthStartsOppositeItsStart) {
    json element;
    element["Element"] = {{"object", "block-outline"}};
    element["StartPoints"] = json::array({{{"Value", 270}}});
    Load({{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", json::array({element})}});
    const json j = Convert();
    const json& curves = At(j, "DriveCurves.Curves");
    ASSERT_FALSE(curves.empty());
    // Once around the 170 x 100 mm outline from its far corner.
    ExpectPoint(End(curves.front(), false), {170, 100, 0});
    ExpectPoint(End(curves.back(), true), {170, 100, 0});
}

TEST_F(ThreeAxisJob, SideAndOrdersAsTheKernelNumbersThem) {
    struct Case {
        int side, passes, slices;
        int kernelSide, passSort, sliceSort;
    };
    // Outside and inside swap; equal orders sort levels, unequal ones regions of layers.
    const Case cases[] = {{3, 0, 0, 4, 1, 1}, {4, 0, 1, 3, 1, 0}, {1, 1, 1, 1, 0, 1}, {2, 1, 0, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Load({{"Geometry/SourceGeometry", "UserDefined"},
              {"Geometry/Elements", StepEdge()},
              {"Geometry/MachiningSide", c.side},
              {"Strategy/LayersNumber", 2},
              {"Strategy/OrderPasses", c.passes},
              {"Strategy/OrderSlices", c.slices},
              {"Strategy/SortingOptions", "FromBottom"}});
        const json j = Convert();
        EXPECT_EQ(At(j, kWireframe + "CuttingSide"), c.kernelSide);
        EXPECT_EQ(At(j, kPasses + "SortType"), c.passSort);
        EXPECT_EQ(At(j, kLayers + "SortType"), c.sliceSort);
        EXPECT_EQ(At(j, "MachParam.SortFromBottomFlg"), true);
    }
}

TEST_F(ThreeAxisJob, PartSourceTakesTheStrategysDirection) {
    for (auto [direction, kernel] : {std::pair{"Clockwise", 0}, {"CounterClockwise", 1}}) {
        SCOPED_TRACE(direction);
        Load({{"Geometry/ProcessingDirection", direction}});
        const json j = Convert();
        EXPECT_EQ(At(j, "MachParam.MachDirForOneWay"), kernel);
        // The example part holds only its block: no drive curves.
        EXPECT_TRUE(At(j, "DriveCurves.Curves").empty());
    }
}

TEST_F(ThreeAxisJob, AreaElementsBecomeTheContainmentAlongTheirAxis) {
    Load({{"Geometry/SourceGeometry", "UserDefined"},
          {"Geometry/Elements", StepEdge()},
          {"Geometry/AreaElements", json::array({{{"object", "block-outline"}}})},
          {"Geometry/AxisProjection", "Y"}});
    const json j = Convert();
    EXPECT_EQ(At(j, "MachParam.ContainmentProjectionFlg"), true);
    EXPECT_EQ(At(j, "MachParam.ContainmentProjectionAxis.AxisType"), 1);
    EXPECT_FALSE(At(j, "2dContainmentCurves.Curves").empty());
}

TEST_F(ThreeAxisJob, AutomaticEntryAndExitBecomeStartAndEndPoints) {
    Load({{"Geometry/SourceGeometry", "UserDefined"},
          {"Geometry/Elements", StepEdge()},
          {"ProfileAuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry", 1},
          {"ProfileAuxiliaryTransformation/EntryAndExit/ApproachRetract/LastExit", 1}});
    Convert();
    auto approach = ThreeAxisProfileStrategy::GetParameters(Curve()).ProfileAuxiliaryTransformation->EntryAndExit->ApproachRetract;
    EXPECT_EQ(approach->FirstEntry.GetValue(), 3);
    EXPECT_EQ(approach->LastExit.GetValue(), 3);
}

TEST_F(ThreeAxisJob, WithoutToolNothingIsWrittenAndNoTaskIsMade) {
    Load({{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", StepEdge()}});
    Curve().SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    const json empty = json::parse(mwGeoLib(1).ToJson());
    EXPECT_EQ(Convert(false), empty);
    EXPECT_EQ(ThreeAxisProfileStrategy().CreateTask(ToolPathTaskContext(Curve())), nullptr);
}

TEST_F(ThreeAxisJob, TaskIsMade) {
    Load({{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", StepEdge()}});
    EXPECT_NE(ThreeAxisProfileStrategy().CreateTask(ToolPathTaskContext(Curve())), nullptr);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Wireframe
