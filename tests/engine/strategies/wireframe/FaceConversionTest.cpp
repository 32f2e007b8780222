// The face milling conversion on the milling example: what reaches the
// kernel object, read back from its JSON dump, and the task that is not made
// when the conversion fails.

#include "TestCatalog.h"
#include "engine/strategies/wireframe/FaceConversion.h"
#include "engine/strategies/wireframe/FaceStrategy.h"

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/task/ToolPathTaskContext.h"

#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "../../../support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <limits>
#include <functional>
#include <string>

namespace Kavri::Cam::MW::Wireframe {
namespace KAVRI_UNIT_ID {

namespace {

using nlohmann::json;
using Kavri::Testing::At;

struct FaceJob : testing::Test {
    void SetUp() override {
        DocumentLoadOptions options{&catalog};
        loaded = LoadDocument(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json"), options);
    }
    Machining& Get(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }
    FaceParametersAccessor Parameters(const std::string& id) { return FaceStrategy::GetParameters(Get(id)); }
    // Binds the driving plane to the machine frame, as the strategy does
    // whenever a value is taken from the model, and converts; the kernel
    // object as JSON.
    json Convert(const std::string& id, bool expected = true) {
        Machining& machining = Get(id);
        auto parameters = FaceStrategy::GetParameters(machining);
        const MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
        auto* geometry = parameters.Geometry.Get();
        CompoundModelRefModel(*machining.GetDocument(), false, [geometry] { return *geometry->DrivingPlane.Get(); })
            .CheckBindingCoords(mcs);
        ToolPathTaskContext context(machining);
        mwGeoLib geoLib(1);
        EXPECT_EQ(FaceConverter::ConvertOptions(context, geoLib), expected);
        return json::parse(geoLib.ToJson());
    }

    // Loads a variant of the job instead, written beside a copy of its solid.
    void LoadVariant(const std::function<void(json&)>& change) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("kavri-face-conversion-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::copy_file(Kavri::Testing::SourcePath("examples/milling/milling.step"), folder / "milling.step",
                      fs::copy_options::overwrite_existing);
        json document = json::parse(std::ifstream(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json")));
        change(document);
        std::ofstream(folder / "milling.kcam.json") << document.dump(1);
        DocumentLoadOptions options{&catalog};
        loaded = LoadDocument(folder / "milling.kcam.json", options);
        fs::remove_all(folder);
    }

    Kavri::Testing::SingleStrategyCatalog catalog{FaceStrategy::UID, L"Face", FaceParametersAccessor::GetType()};
    LoadedDocument loaded;
};


// The parameters of the "face-angle" machining of a loaded example document.
json& FaceAngleParameters(json& document) {
    for (json& machining : document["machinings"])
        if (machining["id"] == "face-angle") return machining["parameters"];
    throw std::logic_error("no machining face-angle");
}

const std::string kWireframe = "MachParam.TpCalcMethodsParams.WireframeBasedTpCalcParams.";
const std::string kMultiCuts = "MachParam.MultiCutsRoughParams.";

// The box of the drive curves' control points: min x, y, z, max x, y, z.
std::array<double, 6> Extent(const json& j) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::array<double, 6> box{inf, inf, inf, -inf, -inf, -inf};
    for (const json& curve : At(j, "DriveCurves.Curves")) {
        const auto& points = curve.at("ControlPoints");
        for (std::size_t i = 0; i + 3 < points.size(); i += 4)
            for (int axis = 0; axis < 3; ++axis) {
                const double v = points[i + axis].get<double>() / points[i + 3].get<double>();
                box[axis] = std::min(box[axis], v);
                box[axis + 3] = std::max(box[axis + 3], v);
            }
    }
    return box;
}

void ExpectExtent(const json& j, std::array<double, 6> expected) {
    const auto box = Extent(j);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << "coordinate " << i;
}

TEST_F(FaceJob, StockFacingReachesTheKernel) {
    const json j = Convert("face-stock");
    EXPECT_EQ(At(j, "MachParam.ToolAxisControlParams.CurOutputType"), 2);
    EXPECT_EQ(At(j, "MachParam.TpCalcMethodsParams.Method"), 3);
    EXPECT_EQ(At(j, kWireframe + "Pattern"), 4);
    EXPECT_EQ(At(j, kWireframe + "CuttingMode"), 1);
    EXPECT_EQ(At(j, kWireframe + "MachiningAreaRoughingParams.FaceMillArea"), 0);
    EXPECT_EQ(At(j, kMultiCuts + "MultiCutsFlg"), true);
    EXPECT_EQ(At(j, kMultiCuts + "SortType"), 1);
    // n layers are n rough cuts.
    EXPECT_EQ(At(j, kMultiCuts + "NumberOfRoughCuts"), 2);
    // The 2 mm of stock above the plane in those layers.
    EXPECT_NEAR(At(j, kMultiCuts + "RoughPassSpacing").get<double>(), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(At(j, kWireframe + "MachiningAngle").get<double>(), -90.0);
    // The stock's section at the block top (MCS z 0), 1 mm inside its border.
    ExpectExtent(j, {-1, -1, 0, 171, 101, 0});
    EXPECT_EQ(At(j, "MachParam.CurMachType"), 1) << "zig-zag";
}

TEST_F(FaceJob, BorderExpansionFollowsTheToolLocation) {
    struct Case {
        int location;
        double border;
        double expansion;  // mm
    };
    for (const Case& c : {Case{0, 0.0, -1.0}, Case{1, 60.0, 0.0}, Case{2, 0.0, -11.0}}) {
        SCOPED_TRACE(c.location);
        auto g = Parameters("face-stock").Geometry;
        g->ToolLocation.SetValue(c.location);
        g->BorderExpansion.SetValue(DoubleValue(c.border));
        const double e = c.expansion;
        ExpectExtent(Convert("face-stock"), {-2 - e, -2 - e, 0, 172 + e, 102 + e, 0});
    }
}

TEST_F(FaceJob, APlaneAboveTheStockFacesItsLowestSectionThere) {
    Parameters("face-stock").Geometry->DrivingPlane->Numeric.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    ExpectExtent(Convert("face-stock"), {-1, -1, 10, 171, 101, 10});
}

TEST_F(FaceJob, PartTopFacedAtAnAngleInLayersByDepth) {
    // The example faces the stock's top; from the part it faces the part's section.
    LoadVariant([](json& document) { FaceAngleParameters(document)["Geometry/SourceGeometry"] = "Part"; });
    const json j = Convert("face-angle");
    EXPECT_EQ(At(j, kWireframe + "MachiningAreaRoughingParams.FaceMillArea"), 1);
    EXPECT_DOUBLE_EQ(At(j, kWireframe + "MachiningAngle").get<double>(), -60.0);
    EXPECT_EQ(At(j, kWireframe + "OptimalMachiningDirectionFlg"), false);
    // 2 mm of stock above the plane (32 mm up, the frame 30 mm up), a step of 1 mm.
    EXPECT_EQ(At(j, kMultiCuts + "NumberOfRoughCuts"), 2);
    // The plane lies on the block's top: the section just below it, laid back on the plane.
    const auto box = Extent(j);
    EXPECT_NEAR(box[2], 0.0, 1e-6);
    EXPECT_NEAR(box[5], 0.0, 1e-6);
    EXPECT_LT(box[0], box[3]);
    EXPECT_FALSE(At(j, "DriveCurves.Curves").empty());
}

TEST_F(FaceJob, PickedContourIsLaidOnThePlane) {
    // The block's outline drawn on the top (MCS z 0), faced down to a plane 5 mm lower.
    LoadVariant([](json& document) {
        auto& parameters = FaceAngleParameters(document);
        parameters["Geometry/SourceGeometry"] = "UserDefined";
        parameters["Geometry/Elements"] = json::array({{{"object", "block-outline"}}});
        parameters["Geometry/DrivingPlane/Numeric"] = -5;
        parameters["Geometry/ToolLocation"] = 1;
        parameters["Geometry/BorderExpansion"] = 60;
    });
    ExpectExtent(Convert("face-angle"), {0, 0, -5, 170, 100, -5});
}

// The highest point of the meshes the tool is checked against (operation 0).
double CheckTop(const json& j) {
    double top = -std::numeric_limits<double>::infinity();
    for (const json& mesh : At(j, "CheckSurfArray1.Meshes")) {
        const auto& points = mesh.at("Points");
        for (std::size_t i = 2; i < points.size(); i += 3) top = std::max(top, points[i].get<double>());
    }
    return top;
}

TEST_F(FaceJob, PickedFacesAreCheckedAgainstTheBodyTheyLieOn) {
    // A face of the raw block, 2 mm above the part, faced with the gouge check on.
    LoadVariant([](json& document) {
        auto& parameters = FaceAngleParameters(document);
        parameters["Geometry/SourceGeometry"] = "UserDefined";
        parameters["Geometry/Elements"] = json::array({{{"body", "raw"}, {"face", 0}}});
        parameters["Geometry/GougeCheck"] = true;
    });
    EXPECT_NEAR(CheckTop(Convert("face-angle")), 2.0, 1e-6) << "the raw block, not the part";
    // Faced from the part, the part is the check.
    LoadVariant([](json& document) {
        FaceAngleParameters(document)["Geometry/SourceGeometry"] = "Part";
        FaceAngleParameters(document)["Geometry/GougeCheck"] = true;
    });
    EXPECT_NEAR(CheckTop(Convert("face-angle")), 0.0, 1e-6);
}

TEST(FaceStartCorner, ByAngleAndDirection) {
    struct Case {
        double angle;
        int conventional, climb;
    };
    const Case cases[] = {{0, 1, 0},    {-45, 1, 0},  {44.9, 1, 0},  {45, 3, 1},   {134.9, 3, 1}, {135, 2, 3},
                          {180, 2, 3},  {-180, 2, 3}, {-135, 0, 2},  {-90, 0, 2},  {200, 1, 0},  {-200, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Face::StartCorner(c.angle, false), c.conventional) << c.angle;
        EXPECT_EQ(Face::StartCorner(c.angle, true), c.climb) << c.angle;
    }
}

TEST_F(FaceJob, WithoutToolNoTask) {
    Machining& machining = Get("face-stock");
    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    Convert("face-stock", false);
    EXPECT_EQ(FaceStrategy().CreateTask(ToolPathTaskContext(machining)), nullptr);
}

TEST_F(FaceJob, StockFacingTaskIsMade) {
    EXPECT_NE(FaceStrategy().CreateTask(ToolPathTaskContext(Get("face-stock"))), nullptr);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Wireframe
