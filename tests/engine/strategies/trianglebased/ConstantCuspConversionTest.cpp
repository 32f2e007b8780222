// The constant-cusp conversion on the mould example: what reaches the kernel
// object (read back from its JSON dump), the corrections stored in the
// machining, and the order of reversed control curves.

#include "TestCatalog.h"
#include "engine/strategies/trianglebased/ConstantCuspConverter.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Operation.h"
#include "../../../support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include "kavri/kvpk/Accessors.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace KAVRI_UNIT_ID {

namespace {

using nlohmann::json;
using Kavri::Testing::At;

// A fresh load of the mould per test: conversions write into the machinings.
struct MouldJob : testing::Test {
    void SetUp() override {
        DocumentLoadOptions options;
        options.strategies = &catalog;
        loaded = LoadDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"), options);
    }
    Machining& Get(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }
    ConstantCuspParametersAccessor Parameters(const std::string& id) { return ConstantCuspStrategy::GetParameters(Get(id)); }
    // Binds the heights to the machine coordinate system, as the strategy does
    // whenever a value is taken from the model, and converts the machining.
    json Convert(const std::string& id, bool expected = true) {
        Machining& machining = Get(id);
        auto parameters = ConstantCuspStrategy::GetParameters(machining);
        const MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
        auto& geometry = *parameters.Geometry.Get();
        for (auto* level : {&geometry.MaxZ, &geometry.MinZ})
            CompoundModelRefModel(*machining.GetDocument(), false, [level] { return *level->Get(); }).CheckBindingCoords(mcs);
        ToolPathTaskContext context(machining);
        mwGeoLib geoLib(1);
        EXPECT_EQ(ConstantCuspConverter::ConvertOptions(context, geoLib), expected);
        return json::parse(geoLib.ToJson());
    }

    Kavri::Testing::SingleStrategyCatalog catalog{ConstantCuspStrategy::UID, L"ConstantCusp",
                                                  ConstantCuspParametersAccessor::GetType()};
    LoadedDocument loaded;
};


const std::string kMesh = "MachParam.TpCalcMethodsParams.TriangleMeshBasedTpCalcParams.";
const std::string kSlopes = kMesh + "ShallowAndSteepAreaParams.";
const std::string kMultiCuts = "MachParam.MultiCutsRoughParams.";
const std::string kHeights = kMesh + "MachiningAreaHeightsParams.";

TEST_F(MouldJob, OffsetPassesOverTheMouldWithTheAllowanceAroundTheHeights) {
    auto parameters = Parameters("finish-cusp-offsets");
    auto& approach = *parameters.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    approach.FirstEntry.SetValue(1);
    approach.LastExit.SetValue(1);
    const json j = Convert("finish-cusp-offsets");
    EXPECT_EQ(At(j, "MachParam.ToolAxisControlParams.CurOutputType"), 2);
    EXPECT_EQ(At(j, "MachParam.TpCalcMethodsParams.Method"), 1);
    EXPECT_EQ(At(j, kMesh + "Pattern"), 4);
    EXPECT_EQ(At(j, "MachParam.MaxStepoverDistance"), 1.0);
    EXPECT_EQ(At(j, kMesh + "SilhouetteContainmentFlg"), true);
    EXPECT_EQ(At(j, kMesh + "SilhouetteContainmentCreationType"), 2);
    EXPECT_FALSE(At(j, "MachiningSurfaces").empty());
    // The part's 0.5 mm allowance widens the part's height range at both ends.
    Machining& machining = Get("finish-cusp-offsets");
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    const double bottom = ConverterFunctions::GetMinZ(*access.GetPart(true), access.GetMCS(true)).GetValueAs(KVUnits::Millimeter);
    const double top = ConverterFunctions::GetMaxZ(*access.GetPart(true), access.GetMCS(true)).GetValueAs(KVUnits::Millimeter);
    EXPECT_NEAR(At(j, kHeights + "EndHeight"), bottom - 0.5, 1e-6);
    EXPECT_NEAR(At(j, kHeights + "StartHeight"), top + 0.5, 1e-6);
    EXPECT_EQ(At(j, "MachParam.StockRemain"), 0.5);
    // Automatic first entry and last exit are stored as start and end points.
    EXPECT_EQ(approach.FirstEntry.GetValue(), 3);
    EXPECT_EQ(approach.LastExit.GetValue(), 3);
}

TEST_F(MouldJob, ParallelPassesStartFromTheCornerOfTheirAngle) {
    const struct {
        double angle;
        int direction;  // Climb 0, Conventional 1
        int corner;
    } cases[] = {{270, 1, 0}, {270, 0, 2}, {45, 1, 3}, {180, 1, 2}, {-180, 1, 2}, {0, 1, 1}, {0, 0, 0}, {90, 0, 1}};
    for (const auto& c : cases) {
        SetUp();
        auto parameters = Parameters("finish-cusp-offsets");
        auto& s = *parameters.Strategy.Get();
        s.PassForm.SetValue(0);
        s.MachiningAngleInYX.SetValue(DoubleValue(c.angle, KVUnits::Degree));
        s.OneWayMachiningDirection.SetValue(c.direction);
        const json j = Convert("finish-cusp-offsets");
        EXPECT_EQ(At(j, kMesh + "Pattern"), 1);
        EXPECT_EQ(At(j, kMesh + "ParallelCutsStartCorner"), c.corner) << c.angle << " " << c.direction;
    }
}

TEST_F(MouldJob, SlopeBandsAndLayers) {
    {
        // A band given high to low machines outside it.
        auto parameters = Parameters("finish-cusp-angles");
        auto& g = *parameters.Geometry.Get();
        g.FirstLimitAngle.SetValue(DoubleValue(60, KVUnits::Degree));
        g.SecondLimitAngle.SetValue(DoubleValue(30, KVUnits::Degree));
        const json j = Convert("finish-cusp-angles");
        EXPECT_EQ(At(j, kMesh + "Pattern"), 6);
        EXPECT_EQ(At(j, kSlopes + "ShallowAndSteepAreaFlg"), true);
        EXPECT_EQ(At(j, kSlopes + "MachiningAreaType"), 1);
        EXPECT_EQ(At(j, kSlopes + "SlopeAngleFrom"), 30.0);
        EXPECT_EQ(At(j, kSlopes + "SlopeAngleTo"), 60.0);
    }
    {
        // Offset passes with no boundary, area or grouping: every slope.
        SetUp();
        auto p = Parameters("finish-cusp-offsets");
        p.Geometry->MachiningBoundary.SetValue(0);
        const json j = Convert("finish-cusp-offsets");
        EXPECT_EQ(At(j, kSlopes + "ShallowAndSteepAreaFlg"), true);
        EXPECT_EQ(At(j, kSlopes + "MachiningAreaType"), 0);
        EXPECT_EQ(At(j, kSlopes + "SlopeAngleTo"), 90.0);
    }
    const struct {
        int geometry, layers;
        bool flag;
        int cuts;
    } layerCases[] = {{0, 1, false, 0}, {0, 3, true, 2}, {1, 3, true, 3}};
    for (const auto& c : layerCases) {
        SetUp();
        auto p = Parameters("finish-cusp-offsets");
        p.Geometry->MachiningGeometry.SetValue(c.geometry);
        p.Strategy->PassForm.SetValue(0);
        p.Strategy->Layers->LayersNumber.SetValue(c.layers);
        const json j = Convert("finish-cusp-offsets");
        EXPECT_EQ(At(j, kMultiCuts + "MultiCutsFlg"), c.flag) << c.geometry << " " << c.layers;
        EXPECT_EQ(At(j, kMultiCuts + "NumberOfRoughCuts"), c.cuts) << c.geometry << " " << c.layers;
    }
}

TEST_F(MouldJob, AnglesStoresParallelPassesAndArcLeadsAndCountsPencilCuts) {
    auto p = Parameters("finish-cusp-angles");
    p.Strategy->PassForm.SetValue(2);
    p.Strategy->MultiPassesNumber.SetValue(4);
    p.AuxiliaryTransformation->LeadInOut->LeadIn->Type.SetValue(4);
    const json j = Convert("finish-cusp-angles");
    EXPECT_EQ(p.Strategy->PassForm.GetValue(), 0);
    EXPECT_EQ(p.AuxiliaryTransformation->LeadInOut->LeadIn->Type.GetValue(), 0);
    EXPECT_NE(At(j, "MachParam.CurMachType"), 2);
    EXPECT_EQ(At(j, kMesh + "MultiPencilFlg"), true);
    EXPECT_EQ(At(j, kMesh + "NumberOfCuts"), 3);
}

TEST_F(MouldJob, WithoutAToolOnlyTheOutputTypeIsWritten) {
    Get("finish-cusp-offsets").SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    const json j = Convert("finish-cusp-offsets", false);
    mwGeoLib expected(1);
    expected.GetMachParam().GetToolAxisControlParams().SetCurOutputType(2);
    EXPECT_EQ(j, json::parse(expected.ToJson()));
}

TEST(ControlCurves, AReversedChainRunsBackFromItsEnd) {
    // A wire of two separate edges, (0,0)-(10,0) and (10,5)-(20,5) mm, gives
    // two curves: reversed, the second edge comes first and runs backwards.
    using KVM::SSE::Vector3d;
    kvpk::UniqueEntityPtr<int> wire = Algorithms::CreateSegment(Vector3d(0, 0, 0), Vector3d(0.01, 0, 0));
    kvpk::UniqueEntityPtr<int> second = Algorithms::CreateSegment(Vector3d(0.01, 0.005, 0), Vector3d(0.02, 0.005, 0));
    ASSERT_TRUE(wire && second);
    const PK_BODY_t tool = second.release();
    ASSERT_TRUE(kvpk::BodyAccessor(wire.get()).Combine(wire.get(), 1, &tool));
    CKvw32Doc doc;
    Machining& machining = doc.AddMachining(std::make_unique<Machining>());
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib(1);
    NurbsConverter curves(context, geoLib);
    mwCurvArray forward, backward;
    AddControlCurves(wire.get(), KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, false, 0.0, curves, forward);
    AddControlCurves(wire.get(), KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, true, 0.0, curves, backward);
    ASSERT_EQ(forward.Size(), 2u);
    ASSERT_EQ(backward.Size(), 2u);
    const auto ends = [](const mwCurve& c) { return NurbsConverter::GetCurveEnds(c); };
    for (size_t i = 0; i < 2; ++i) {
        const auto [start, end] = ends(forward.GetCurve(1 - i));
        const auto [rStart, rEnd] = ends(backward.GetCurve(i));
        EXPECT_NEAR((rStart - end).Length(), 0.0, 1e-6) << i;
        EXPECT_NEAR((rEnd - start).Length(), 0.0, 1e-6) << i;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::TriangleBased
