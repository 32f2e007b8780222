// The part's drive geometry with its allowances, the bodies a drive curve is
// checked against, and the wires turned into kernel curves: restarted,
// raised and widened by their own allowances.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyAux.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <limits>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
Geometry2D::Curve Square(double size) {
    return Geometry2D::Curve::Polyline({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}});
}
const LCSystem kUp({0, 0, 0.02}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});

class DriveScene : public TwoAxisScene {
protected:
    DriveScene()
        : solid(Block("solid", {0, 0, 0}, {40, 40, 20})),
          square(AddObject(doc, "square", std::make_unique<Path2Dto3D>(kUp, Square(0.04)))),
          outline(AddObject(doc, "outline", std::make_unique<Profile2Dto3D>(kUp, std::vector{Square(0.02)}))),
          spare(AddObject(doc, "spare", std::make_unique<Path2Dto3D>(kUp, Square(0.01)))) {}

    // The box of points along the curves, millimetres: min x, y, z, max x, y, z.
    static std::array<double, 6> Extent(const mwCurvArray& curves) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::array<double, 6> box{inf, inf, inf, -inf, -inf, -inf};
        for (std::size_t i = 0; i < curves.Size(); ++i) {
            const mwCurve& curve = curves.GetCurve(i);
            const double t0 = curve.GetStartParameter(), t1 = curve.GetEndParameter();
            for (int k = 0; k <= 32; ++k) {
                const auto p = curve.EvaluatePoint(t0 + (t1 - t0) * k / 32.0);
                const double v[3] = {p.x(), p.y(), p.z()};
                for (int axis = 0; axis < 3; ++axis) {
                    box[axis] = std::min(box[axis], v[axis]);
                    box[axis + 3] = std::max(box[axis + 3], v[axis]);
                }
            }
        }
        return box;
    }

    CKVBodyRepresentation& solid;
    Path2Dto3D& square;
    Profile2Dto3D& outline;
    Path2Dto3D& spare;
};

AllowanceData Common(double mm) { return {0, Mm(mm), Mm(0.0), Mm(0.0)}; }
AllowanceData Separate(double axialMm, double radialMm) { return {1, Mm(0.0), Mm(axialMm), Mm(radialMm)}; }

TEST_F(DriveScene, PartDriveGeometryWithTheAllowanceOfEachObjectsOwnIndex) {
    std::vector<AllowanceData> allowances{Common(9.0)};
    EXPECT_TRUE(ThreeAxisProfileStrategyAux::GetGeometriesFromPart(nullptr, allowances, {}).empty());
    EXPECT_EQ(allowances.size(), 1u) << "untouched without a part";

    Part& part = SetPart({&solid, &square, &outline, &spare});
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(Mm(0.5)));
    part.GetAllowanceProp().SetLocalAllowanceData(1, PartAllowanceData::AxialRadial(Mm(0.1), Mm(0.3)));
    part.GetAllowanceProp().SetLocalAllowanceData(3, PartAllowanceData::Common(Mm(0.2)));
    const CString spareKey = GetObjectIdString(GenericObjectInfo(&spare));
    allowances.clear();
    const auto found = ThreeAxisProfileStrategyAux::GetGeometriesFromPart(&part, allowances, {spareKey});
    // The solid is no drive geometry; the excluded path goes with its allowance.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].GetInfo().object, &square);
    EXPECT_EQ(found[1].GetInfo().object, &outline);
    ASSERT_EQ(allowances.size(), 2u);
    EXPECT_EQ(allowances[0].Type, 1);
    EXPECT_DOUBLE_EQ(InMm(allowances[0].Radial), 0.3);
    EXPECT_DOUBLE_EQ(InMm(allowances[0].Axial), 0.1);
    EXPECT_DOUBLE_EQ(InMm(allowances[0].Common), 0.0);
    EXPECT_EQ(allowances[1].Type, 0);
    EXPECT_DOUBLE_EQ(InMm(allowances[1].Common), 0.5);
    EXPECT_EQ(ThreeAxisProfileStrategyAux::GetGeometriesFromPart(&part).size(), 3u);
}

TEST_F(DriveScene, CheckBodiesByWhatIsFollowed) {
    const auto count = [](const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies) {
        return bodies ? TriangleBased::ToVector(bodies).size() : std::size_t{0};
    };
    const auto wrap = [](std::initializer_list<SelectableObject*> objects) {
        std::vector<CamGeometryWrap> out;
        for (SelectableObject* o : objects) out.emplace_back(GenericObjectInfo(o));
        return out;
    };
    SelectableObject* edge = doc.GetElement(solid, IdentifyType::Edge, 0);
    SelectableObject* face = doc.GetElement(solid, IdentifyType::Face, 0);
    const auto part = wrap({&solid, &square});
    // Wires only: the part's bodies, not its wires.
    const auto wiresOnly = ThreeAxis::CheckBodiesFor(part, wrap({&square, &outline}), {6, 7, 8});
    ASSERT_EQ(count(wiresOnly), 1u);
    EXPECT_EQ(TriangleBased::ToVector(wiresOnly)[0].body.GetEntity(), part[0].GetPkInfos()[0].body.GetEntity());
    // Picked pieces: the body they lie on, once.
    EXPECT_EQ(count(ThreeAxis::CheckBodiesFor(part, wrap({edge, face}), {6, 7, 8})), 1u);
    // ... unless that body is followed too; then nothing.
    EXPECT_EQ(ThreeAxis::CheckBodiesFor(part, wrap({edge, &solid}), {6, 7, 8}), nullptr);
    // Picked pieces of kinds not asked for: all of the part's geometry.
    EXPECT_EQ(count(ThreeAxis::CheckBodiesFor(part, wrap({edge}), {6})), 2u);
    // A body followed: all of the part's geometry.
    EXPECT_EQ(count(ThreeAxis::CheckBodiesFor(part, wrap({&solid}), {6, 7, 8})), 2u);
}

TEST_F(DriveScene, WiresAreRaisedAndWidenedByTheirOwnAllowance) {
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib(1);
    NurbsConverter nurbs(context, geoLib);
    ThreeAxis::DriveCurvesInput input;
    input.nurbs = &nurbs;
    input.lcs = LCSystem::GLOBAL;
    input.allowance = Separate(0.0, 0.1);  // the kernel's stock remain
    input.targets = {CamGeometryWrap(GenericObjectInfo(&square))};
    input.startPoints = {{}};
    input.reverse = {false};
    struct Case {
        const char* what;
        int side;
        bool clockwise;
        double grown;  // mm each way
    };
    // The square runs counter-clockwise: widening by +0.2 mm grows it.
    const Case cases[] = {{"left of a counter-clockwise run", 0, true, 0.2},
                          {"left, the other way", 0, false, -0.2},
                          {"right", 1, true, -0.2},
                          {"inside", 4, true, -0.2},
                          {"outside", 3, true, 0.2},
                          {"centre: never widened", 2, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.machiningSide = c.side;
        input.clockwise = c.clockwise;
        input.allowances = {Separate(1.5, 0.3)};
        const auto box = Extent(*ThreeAxis::BuildDriveCurves(input).curves);
        const double g = c.grown;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(box[i], (i == 2 ? 21.5 : -g), 1e-6) << i;
        for (int i = 3; i < 6; ++i) EXPECT_NEAR(box[i], (i == 5 ? 21.5 : 40.0 + g), 1e-6) << i;
    }
    // The same allowance as the machining's: no widening, and no axial move at 0.
    input.machiningSide = 0;
    input.allowances = {Separate(0.0, 0.1)};
    const auto box = Extent(*ThreeAxis::BuildDriveCurves(input).curves);
    EXPECT_NEAR(box[0], 0.0, 1e-6);
    EXPECT_NEAR(box[5], 20.0, 1e-6);
    EXPECT_FALSE(ThreeAxis::BuildDriveCurves(input).checkBodies) << "no collision check asked";
    input.targets.clear();
    EXPECT_EQ(ThreeAxis::BuildDriveCurves(input).curves->Size(), 0u);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
