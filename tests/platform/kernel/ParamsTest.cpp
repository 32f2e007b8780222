// The parameters layer answers back every value a converter writes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {

TEST(KernelParams, MachParamSettersAnswerBack) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.SetCutTolerance(0.00001);
    mp.SetMaxStepoverDistance(2.5);
    mp.SetClimbStepoverAsMaxStepoverPercentage(40);
    mp.SetMachDirForOneWay(3);
    mp.SetStockRemainType(1);
    mp.SetRadialOffset(0.2);
    mp.SetAxialOffset(0.1);
    mp.SetSpindleSpeed(12000);
    mp.SetSpindleDirection(1);
    mp.SetFeedRate(1500);
    mp.SetRapidFeedrate(10000);
    mp.SetRapidRetractFlg(true);
    mp.SetCurMachType(true);
    mp.SetRampSpindleSpeedFlg(true);
    mp.SetRampSpindleSpeed(800);
    EXPECT_EQ(mp.GetCutTolerance(), 0.00001);
    EXPECT_EQ(mp.GetMaxStepoverDistance(), 2.5);
    EXPECT_EQ(mp.GetClimbStepoverAsMaxStepoverPercentage(), 40);
    EXPECT_EQ(mp.GetMachDirForOneWay(), 3);
    EXPECT_EQ(mp.GetStockRemainType(), 1);
    EXPECT_EQ(mp.GetRadialOffset(), 0.2);
    EXPECT_EQ(mp.GetAxialOffset(), 0.1);
    EXPECT_EQ(mp.GetSpindleSpeed(), 12000);
    EXPECT_EQ(mp.GetSpindleDirection(), 1);
    EXPECT_EQ(mp.GetFeedRate(), 1500);
    EXPECT_EQ(mp.GetRapidFeedrate(), 10000);
    EXPECT_TRUE(mp.GetRapidRetractFlg());
    EXPECT_EQ(mp.GetCurMachType(), 1);
    EXPECT_TRUE(mp.GetRampSpindleSpeedFlg());
    EXPECT_EQ(mp.GetRampSpindleSpeed(), 800);
    // A later call replaces an earlier one.
    mp.SetFeedRate(900);
    EXPECT_EQ(mp.GetFeedRate(), 900);
}

TEST(KernelParams, NestedBlocksStayAndKeepWhatWasWritten) {
    mwGeoLib geo(1);
    mwLinkParams& link = geo.GetMachParam().GetLinkParams();
    link.GetFirstEntry().SetType(4);
    link.GetFirstEntry().SetStartFromMaximumZFlg(true);
    link.GetLastExit().SetType(5);
    link.GetLastExit().SetReturnToMaximumZFlg(true);
    link.SetHomePosition({1, 2, 3});
    link.SetClearanceType(0);
    link.SetClearanceAxis(3);
    mwAxisDefinition axis(1);
    axis.SetBasePointAndDirection({5, -2, 0}, {1, 0, 0});
    link.SetPlaneCustomDirectionDef(axis);
    link.GetLeadInDefaultParams().SetFeedRatePercent(55);
    link.GetGapsAlongCut().GetSmallMoveHandling().SetAction(3);
    mwPercentOrValueParameter gap(geo.GetUnits(), true);
    gap.SetPercent(200);
    link.GetLinkBetweenSlices().SetGapSize(gap);
    link.GetLinkBetweenPasses().GetLargeMoveHandling().GetLeadInController().SetUseFlg(true);
    link.GetLinkBetweenPasses().GetLargeMoveHandling().GetLeadInController().GetLeadParams().SetType(4);

    const mwGeoLib& c = geo;
    const mwLinkParams& l = c.GetMachParam().GetLinkParams();
    EXPECT_EQ(l.GetFirstEntry().GetType(), 4);
    EXPECT_TRUE(l.GetFirstEntry().GetStartFromMaximumZFlg());
    EXPECT_EQ(l.GetLastExit().GetType(), 5);
    EXPECT_TRUE(l.GetLastExit().GetReturnToMaximumZFlg());
    EXPECT_EQ(l.GetHomePosition(), cadcam::mwTPoint3d<double>(1, 2, 3));
    EXPECT_EQ(l.GetClearanceAxis(), 3);
    EXPECT_EQ(l.GetPlaneCustomDirectionDef().GetBasePoint(), cadcam::mwTPoint3d<double>(5, -2, 0));
    EXPECT_EQ(l.GetPlaneCustomDirectionDef().GetDirection(), cadcam::mwTPoint3d<double>(1, 0, 0));
    EXPECT_EQ(l.GetLeadInDefaultParams().GetFeedRatePercent(), 55);
    EXPECT_EQ(l.GetGapsAlongCut().GetSmallMoveHandling().GetAction(), 3);
    EXPECT_TRUE(l.GetLinkBetweenSlices().GetGapSize().IsPercent());
    EXPECT_EQ(l.GetLinkBetweenSlices().GetGapSize().GetPercent(), 200);
    EXPECT_TRUE(l.GetLinkBetweenPasses().GetLargeMoveHandling().GetLeadInController().GetUseFlg());
    EXPECT_EQ(l.GetLinkBetweenPasses().GetLargeMoveHandling().GetLeadInController().GetLeadParams().GetType(), 4);
}

TEST(KernelParams, CollisionControlHoldsFourOperations) {
    mwGeoLib geo(1);
    auto& ops = geo.GetMachParam().GetCollisionControlOperations();
    ASSERT_EQ(ops.size(), 4u);
    ops[1].SetInUseFlg(true);
    ops[1].SetCheckSurfTolerance(0.05);
    ops[3].SetExtendToolToInfinityFlg(true);
    EXPECT_TRUE(geo.GetMachParam().GetCollisionControlOperations()[1].GetInUseFlg());
    EXPECT_EQ(geo.GetMachParam().GetCollisionControlOperations()[1].GetCheckSurfTolerance(), 0.05);
    EXPECT_TRUE(geo.GetMachParam().GetCollisionControlOperations()[3].GetExtendToolToInfinityFlg());
}

TEST(KernelParams, CalculationMethodBlocks) {
    mwGeoLib geo(1);
    auto& m = geo.GetMachParam().GetTpCalcMethodsParams();
    m.SetMethod(15);
    m.GetTurningTpCalcParams().SetPattern(4);
    m.GetTurningTpCalcParams().SetCutoffPosition({40, 0, -3});
    m.GetTurningTpCalcParams().GetStockParams().SetTrimToolpathByStockFlg(true);
    m.GetWireframeBasedTpCalcParams().SetPattern(8);
    m.GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams().SetCurveHeight(-4.5);
    m.GetTriangleMeshBasedTpCalcParams().GetTrochoidalPatternParams().GetEntry().SetExtensionFactor(0.3);
    mwTriangleMeshBasedTpCalcParams::RampParams ramp;
    ramp.SetType(3);
    m.GetTriangleMeshBasedTpCalcParams().SetRampFallBackSequence({ramp, ramp});
    m.GetHoleMakingBasedTpCalcParams().GetDrillingParams().SetPattern(2);
    m.GetHoleMakingBasedTpCalcParams().GetDrillingParams().GetFeedsParams().SetRetractMode(1);
    m.GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams().SetHeight(25);
    EXPECT_EQ(m.GetMethod(), 15);
    EXPECT_EQ(m.GetTurningTpCalcParams().GetPattern(), 4);
    EXPECT_EQ(m.GetTurningTpCalcParams().GetCutoffPosition().x(), 40);
    EXPECT_TRUE(m.GetTurningTpCalcParams().GetStockParams().GetTrimToolpathByStockFlg());
    EXPECT_EQ(m.GetWireframeBasedTpCalcParams().GetPattern(), 8);
    EXPECT_EQ(m.GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams().GetCurveHeight(), -4.5);
    EXPECT_EQ(m.GetTriangleMeshBasedTpCalcParams().GetTrochoidalPatternParams().GetEntry().GetExtensionFactor(), 0.3);
    EXPECT_EQ(m.GetTriangleMeshBasedTpCalcParams().GetRampFallBackSequence().size(), 2u);
    EXPECT_EQ(m.GetHoleMakingBasedTpCalcParams().GetDrillingParams().GetPattern(), 2);
    EXPECT_EQ(m.GetHoleMakingBasedTpCalcParams().GetDrillingParams().GetFeedsParams().GetRetractMode(), 1);
    EXPECT_EQ(m.GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams().GetHeight(), 25);
}

TEST(KernelParams, ToolAndGeometryAnswerBack) {
    mwGeoLib geo(1);
    misc::mwAutoPointer<cadcam::mwTool> tool(new mwEndMill(10, {}, 20, 50, {}, 1));
    geo.GetMachParam().GetToolAxisControlParams().SetDefaultContactPointProfileSegment(tool);
    geo.SetToolInfo(tool);
    EXPECT_EQ(geo.GetToolInfo()->GetDiameter(), 10);
    EXPECT_TRUE(geo.GetMachParam().GetToolAxisControlParams().GetDefaultContactPointProfileSegmentFlg());
    mwCurvArray curves;
    curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({0, 0, 0}, {10, 0, 0})));
    geo.SetDriveCurves(curves);
    EXPECT_EQ(geo.GetDriveCurves().Size(), 1u);
    mwMeshArray meshes;
    cadcam::mwTMesh<double> mesh(1);
    mesh.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    meshes.AddMesh(mesh);
    geo.SetCheckSurfArray3(meshes);
    geo.AddFixtureSurface(meshes);
    geo.AddFixtureSurface(meshes);
    EXPECT_EQ(geo.GetCheckSurfArray3().GetMesh(0).GetNumberOfTriangles(), 1u);
    EXPECT_EQ(geo.GetFixtureSurfaces().size(), 2u);
    geo.GetMachParam().AddFixtureStockRemainParams(mw5axParams::StockRemainParams(0, 1));
    EXPECT_EQ(geo.GetMachParam().GetFixtureStockRemainParams().size(), 1u);
}

TEST(KernelParams, JsonDumpHasEveryBlock) {
    mwGeoLib geo(1);
    geo.GetMachParam().SetCutTolerance(0.002);
    auto j = nlohmann::json::parse(geo.ToJson());
    EXPECT_EQ(j["Units"], 1);
    const auto& mp = j["MachParam"];
    EXPECT_DOUBLE_EQ(mp["CutTolerance"].get<double>(), 0.002);
    for (const char* block : {"LinkParams", "TpCalcMethodsParams", "ToolAxisControlParams", "CollCtrlOpStockParams",
                              "CollCtrlParams", "MultiCutsRoughParams", "DepthCutsRoughParams"})
        EXPECT_TRUE(mp.contains(block)) << block;
    EXPECT_EQ(mp["CollisionControlOperations"].size(), 4u);
    const auto& link = mp["LinkParams"];
    for (const char* block : {"FirstEntry", "LastExit", "LeadInDefaultParams", "LeadOutDefaultParams", "GapsAlongCut",
                              "LinkBetweenSlices", "LinkBetweenPasses", "TurningLinksParams", "PlaneCustomDirectionDef"})
        EXPECT_TRUE(link.contains(block)) << block;
    const auto& methods = mp["TpCalcMethodsParams"];
    for (const char* block : {"TriangleMeshBasedTpCalcParams", "WireframeBasedTpCalcParams",
                              "HoleMakingBasedTpCalcParams", "TurningTpCalcParams", "ExistingToolpathBasedTpCalcParams"})
        EXPECT_TRUE(methods.contains(block)) << block;
    EXPECT_TRUE(methods["HoleMakingBasedTpCalcParams"]["DrillingParams"].contains("FeedsParams"));
    EXPECT_TRUE(j["ToolInfo"].is_null());
    for (const char* g : {"DriveCurves", "MachiningSurfaces", "CheckSurfArray1", "CheckSurfArray4", "StockDefinition",
                          "CheckSurfacesForLink2Toolpaths", "HoleMakingLines", "StartPoints"})
        EXPECT_TRUE(j.contains(g)) << g;
}

TEST(KernelParams, JsonDumpShowsToolWithItsType) {
    mwGeoLib geo(1);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwBullMill(8, {}, 15, 40, {}, 1.5, 1)));
    auto j = nlohmann::json::parse(geo.ToJson());
    EXPECT_EQ(j["ToolInfo"]["@type"], "mwBullMill");
    EXPECT_EQ(j["ToolInfo"]["CornerRadius"], 1.5);
    EXPECT_EQ(j["ToolInfo"]["Diameter"], 8);
}

TEST(KernelParams, CopyKeepsEverything) {
    mwGeoLib geo(1);
    geo.GetMachParam().GetLinkParams().SetClearancePlaneHeight(42);
    mwGeoLib copy(geo);
    EXPECT_EQ(copy.GetMachParam().GetLinkParams().GetClearancePlaneHeight(), 42);
    EXPECT_TRUE(copy == geo);
    copy.GetMachParam().GetLinkParams().SetClearancePlaneHeight(43);
    EXPECT_FALSE(copy == geo);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
