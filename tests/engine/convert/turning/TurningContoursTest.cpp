// Turning geometry into the kernel on the shaft job: drive curves from the
// spun part (its half-section in the MCS, mirrored to the tool's side,
// clipped and extended by the limits), the stock and range containments, the
// mirror of the conversions and the groove's area corners; nothing made on
// the way is left behind.

#include "ModelTestSupport.h"
#include "TurningTestSupport.h"

#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/CommonGeometries.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
using Testing::BoxOf;
using Testing::MakeTurningTool;
using Testing::NoEntityLeftBehind;
using Testing::Shaft;
using Testing::ToolOfMachining;
constexpr auto CW = RotationDirection::Clockwise;
constexpr auto CCW = RotationDirection::CounterClockwise;

DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter); }

// The shaft's half-section in its MCS (origin at the shaft's end), mm.
const std::vector<std::pair<double, double>> kHalfSection{
    {0, -100}, {19, -100}, {20, -99}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48}, {15, -48},
    {15, -30}, {9, -30},   {9, -27},  {10, -27}, {10, -1},  {9, 0},    {0, 0},    {0, -100}};

struct ShaftConversion {
    explicit ShaftConversion(Tool* tool) : scope(Shaft().Rough(), tool), context(Shaft().Rough()) {}
    ToolOfMachining scope;
    ToolPathTaskContext context;
    mwGeoLib geoLib{1};
    TurningConverter converter{context, geoLib};
    const LCSystem& Lcs() const { return Shaft().mcs.GetLCSystem(); }
    // The part's spun outline, handed to the kernel as drive curves.
    bool DriveCurves(RotationDirection r, const std::optional<RectangleCorners>& rectangle, bool extend) {
        const std::vector<CamGeometryWrap> geometry = CamGeometryWrap::Create(Shaft().part);
        AutoBodyArray bodies, transforms;
        if (!TurningConverter::GetSpunOutline(converter, geometry, Lcs(), bodies, transforms, r)) return false;
        return converter.SetDriveCurves(bodies, transforms, Lcs(), rectangle, extend);
    }
};

void ExpectBox(const Testing::CurveBox& box, double x0, double x1, double z0, double z1, double tol) {
    EXPECT_NEAR(box.lo[0], x0, tol);
    EXPECT_NEAR(box.hi[0], x1, tol);
    EXPECT_NEAR(box.lo[1], 0.0, tol);
    EXPECT_NEAR(box.hi[1], 0.0, tol);
    EXPECT_NEAR(box.lo[2], z0, tol);
    EXPECT_NEAR(box.hi[2], z1, tol);
}

TEST(TurningDriveCurves, AreTheShaftsHalfSectionInTheMcsOnTheToolsSide) {
    Shaft();
    NoEntityLeftBehind noLeak;
    auto right = MakeTurningTool(1, 2);
    {
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.DriveCurves(CCW, std::nullopt, false));
        const mwCurvArray& curves = c.geoLib.GetDriveCurves();
        ExpectBox(BoxOf(curves), 0, 20, -100, 0, 1e-4);
        EXPECT_TRUE(Testing::OnPolyline(curves, kHalfSection, 1e-4));
    }
    {
        // Clockwise with a right-hand tool: reflected across the spindle axis.
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.DriveCurves(CW, std::nullopt, false));
        ExpectBox(BoxOf(c.geoLib.GetDriveCurves()), -20, 0, -100, 0, 1e-4);
        std::vector<std::pair<double, double>> mirrored;
        for (auto [x, z] : kHalfSection) mirrored.push_back({-x, z});
        EXPECT_TRUE(Testing::OnPolyline(c.geoLib.GetDriveCurves(), mirrored, 1e-4));
    }
}

TEST(TurningDriveCurves, ALimitsRectangleClipsAndExtendOpensTheOuterSide) {
    Shaft();
    NoEntityLeftBehind noLeak;
    auto right = MakeTurningTool(1, 2);
    // Axial 20 to 80 mm along global Z (MCS -80 to -20), radii 0 to 25 mm.
    const RectangleCorners limits{Vector3d{0, 0, 0.02}, {0, 0, 0.08}, {0.025, 0, 0.08}, {0.025, 0, 0.02}};
    {
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.DriveCurves(CCW, limits, false));
        ExpectBox(BoxOf(c.geoLib.GetDriveCurves()), 0, 20, -80, -20, 1e-4);
    }
    {
        // The outer piece between the top and bottom points: off the axis and
        // without the cuts along the limits.
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.DriveCurves(CCW, limits, true));
        ExpectBox(BoxOf(c.geoLib.GetDriveCurves()), 9, 20, -80, -20, 1e-4);
        EXPECT_TRUE(Testing::OnPolyline(c.geoLib.GetDriveCurves(),
                                        {{20, -80}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48}, {15, -48},
                                         {15, -30}, {9, -30}, {9, -27}, {10, -27}, {10, -20}},
                                        1e-4));
    }
    {
        // A rectangle beyond the shaft leaves nothing: no drive curves.
        ShaftConversion c(right.get());
        const RectangleCorners away{Vector3d{0.03, 0, 0.02}, {0.03, 0, 0.08}, {0.04, 0, 0.08}, {0.04, 0, 0.02}};
        EXPECT_FALSE(c.DriveCurves(CCW, away, false));
        EXPECT_TRUE(c.geoLib.GetDriveCurves().IsEmpty());
    }
    ShaftConversion c(right.get());
    EXPECT_FALSE(c.converter.SetDriveCurves({}, {}, c.Lcs(), std::nullopt, false)) << "no target geometry";
}

TEST(TurningContainment, StockContainmentIsTheBarsHalfSectionWithTrimmingOn) {
    Shaft();
    NoEntityLeftBehind noLeak;
    auto right = MakeTurningTool(1, 2);
    const DoubleValue tolerance = Mm(0.1);
    {
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.converter.SetStockContainment(Shaft().stock.GetPKBodyInfos(), c.Lcs(), Mm(0), tolerance, std::nullopt));
        ExpectBox(BoxOf(c.geoLib.GetStock2dContainment()), 0, 22.5, -105, 2, 1e-4);
        EXPECT_TRUE(c.geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetStockParams()
                        .GetTrimToolpathByStockFlg());
    }
    {
        // Grown by 1 mm and cut back to the axis.
        ShaftConversion c(right.get());
        ASSERT_TRUE(c.converter.SetStockContainment(Shaft().stock.GetPKBodyInfos(), c.Lcs(), Mm(1), tolerance, std::nullopt));
        ExpectBox(BoxOf(c.geoLib.GetStock2dContainment()), 0, 23.5, -106, 3, 1e-3);
    }
    {
        // A rectangle that misses the bar, and no stock: nothing handed over.
        ShaftConversion c(right.get());
        const RectangleCorners away{Vector3d{0, 0, 0.2}, {0, 0, 0.3}, {0.04, 0, 0.3}, {0.04, 0, 0.2}};
        EXPECT_FALSE(c.converter.SetStockContainment(Shaft().stock.GetPKBodyInfos(), c.Lcs(), Mm(0), tolerance, away));
        EXPECT_FALSE(c.converter.SetStockContainment(nullptr, c.Lcs(), Mm(0), tolerance, std::nullopt));
        EXPECT_TRUE(c.geoLib.GetStock2dContainment().IsEmpty());
        EXPECT_FALSE(c.geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetStockParams()
                         .GetTrimToolpathByStockFlg());
    }
}

TEST(TurningContainment, RangeContainmentIsTheRectangleOfTheRanges) {
    ShaftConversion c(nullptr);
    c.converter.SetRangeContainment(Mm(10), Mm(50), Mm(20), Mm(40), Matrix4d::IDENTITY);
    ExpectBox(BoxOf(c.geoLib.Get2dContainmentCurves()), 10, 20, 10, 50, 1e-9);

    const RectangleCorners corners =
        TurningConverter::GetSectionRectangleCorners(Mm(10), Mm(50), Mm(20), Mm(40), Matrix4d::Translation({0, 0, 1}));
    const Vector3d expected[4]{{0.02, 0, 1.05}, {0.02, 0, 1.01}, {0.01, 0, 1.01}, {0.01, 0, 1.05}};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((corners[i] - expected[i]).Length(), 0.0, 1e-12) << "corner " << i;
}

TEST(TurningMirror, TurnsTheMcsHalfATurnForTheMirroredSide) {
    auto right = MakeTurningTool(1, 2);
    ShaftConversion c(right.get());
    const Matrix4d mirror = TurningConverter::GetMirrorTransform(c.converter, right.get(), CW);
    // A point 10 mm off the axis, 10 mm into the shaft from the MCS origin.
    const Vector3d p = mirror.TransformPoint({0.01, 0.002, 0.09});
    EXPECT_NEAR((p - Vector3d{-0.01, -0.002, 0.09}).Length(), 0.0, 1e-12);
    EXPECT_TRUE(TurningConverter::GetMirrorTransform(c.converter, right.get(), CCW).IsIdentity());
    EXPECT_TRUE(TurningConverter::GetMirrorTransform(c.converter, nullptr, CW).IsIdentity());
}

TEST(TurningGrooveArea, CornersFromTheLimitationsOrTheModel) {
    ShaftConversion c(nullptr);
    const double stockTop = 0.002, stockBottom = -0.105;  // the bar in the MCS
    const DoubleValue fromSource = [] {
        DoubleValue v(0.0, KVUnits::Millimeter);
        v.SetFromSource(true);
        return v;
    }();
    // User radial limitations 80 and 20 mm (diameters), axial taken from the stock.
    RectangleCorners k = TurningConverter::GetGrooveAreaCorners(c.converter, fromSource, fromSource, Mm(80), Mm(20),
                                                                Matrix4d::IDENTITY, false, false);
    EXPECT_NEAR(k[0].x, 0.01, 1e-12);
    EXPECT_NEAR(k[2].x, 0.04, 1e-12);
    EXPECT_NEAR(k[1].z, stockTop, 1e-9);
    EXPECT_NEAR(k[0].z, stockBottom, 1e-9);
    // Radii from the part: the user's values do not count.
    k = TurningConverter::GetGrooveAreaCorners(c.converter, Mm(-10), Mm(-40), Mm(80), Mm(20), Matrix4d::IDENTITY, false,
                                               true);
    EXPECT_NEAR(k[0].x, 0.0, 1e-9);
    EXPECT_NEAR(k[2].x, 0.02, 1e-7);
    EXPECT_NEAR(k[1].z, -0.01, 1e-12);
    EXPECT_NEAR(k[0].z, -0.04, 1e-12);
    // The pair given low first bounds the same area: the higher is the upper Z.
    const RectangleCorners swapped = TurningConverter::GetGrooveAreaCorners(c.converter, Mm(-40), Mm(-10), Mm(80), Mm(20),
                                                                            Matrix4d::IDENTITY, false, true);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((swapped[i] - k[i]).Length(), 0.0, 1e-12) << i;

    // Without stock the values the user set stand; those to be taken from the model are 0.
    GeometrySet& set = Shaft().Rough().GetGeometrySet();
    set.SetModelObject(CommonGeometries::StockKind(), nullptr);
    k = TurningConverter::GetGrooveAreaCorners(c.converter, Mm(-10), fromSource, Mm(80), Mm(20), Matrix4d::IDENTITY,
                                               false, false);
    set.SetModelObject(CommonGeometries::StockKind(), &Shaft().stock);
    EXPECT_NEAR(k[0].x, 0.01, 1e-12);
    EXPECT_NEAR(k[2].x, 0.04, 1e-12);
    // The 0 stands above the user's -10 mm, so it is the upper end.
    EXPECT_EQ(k[1].z, 0.0);
    EXPECT_NEAR(k[0].z, -0.01, 1e-12);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
