#include "HoleFixtures.h"

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/CompoundModelRefModel.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace holetest;
using Kavri::Cam::MW::CamGeometryWrap;
using Kavri::Cam::MW::CompoundModelRefModel;
using Kavri::Cam::MW::CompoundModelRefParametersAccessor;

namespace {

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

// One compound model reference group of its own type.
struct Group {
    Parameters set{CompoundModelRefParametersAccessor::GetType()};
    CompoundModelRefParametersAccessor Access() { return CompoundModelRefParametersAccessor(&set); }
    CompoundModelRefModel::Getter Getter() {
        return [this] { return CompoundModelRefParametersAccessor(&set); };
    }
};

// The side face of a box at frame x = 0: its extent along Z is the box's.
SelectableObject* SideFace(HoleJob& job, CKVBodyRepresentation& box) {
    for (int i = 0; i < job.Doc().CountElements(box, IdentifyType::Face); ++i) {
        AddSelScnObj* face = job.Doc().GetElement(box, IdentifyType::Face, i);
        const PK_BOX_s b = Algorithms::NABoxCalculator::Get(*face->AsIdentify(), job.Frame());
        if (std::abs(b.coord[0]) < 1e-9 && std::abs(b.coord[3]) < 1e-9) return face;
    }
    ADD_FAILURE() << "the box has no face at x = 0";
    return nullptr;
}

CKVBodyRepresentation& AddBox(HoleJob& job, double bottom, double top) {
    return job.AddSolid(Kavri::Geometry::MakeBox(mm(0, 0, bottom), mm(10), mm(10), mm(top - bottom)));
}

class CompoundReferences : public ::testing::TestWithParam<NamedFrame> {};

TEST_P(CompoundReferences, LevelIsTheExtremeFartherFromThePlane) {
    HoleJob job(GetParam().frame);
    Group group;
    CompoundModelRefModel model(job.Doc(), false, group.Getter());

    const struct {
        double bottom, top, level;  // mm
    } cases[] = {{-5, 3, -5}, {-3, 5, 5}, {-4, 4, -4}};
    for (const auto& c : cases) {
        auto& box = AddBox(job, c.bottom, c.top);
        model.SetObject(SideFace(job, box)->AsSelScnObj());
        ASSERT_NE(model.GetObject(), nullptr);
        const DoubleValue level = model.GetFixedOffsetFromGeometry(&job.Mcs());
        EXPECT_EQ(level.GetUnit(), KVUnits::Meter.GetUnit());
        EXPECT_NEAR(InMm(level), c.level, 1e-9) << c.bottom << " .. " << c.top;
    }
    // A level within the length tolerance of the plane is exactly 0.
    auto& nearlyOnThePlane = AddBox(job, 5e-6, 10);
    model.SetObject(job.PlaneAt(nearlyOnThePlane, 5e-9)->AsSelScnObj());
    EXPECT_EQ(model.GetFixedOffsetFromGeometry(&job.Mcs()).GetValue(), 0.0);
}

TEST_P(CompoundReferences, DiameterIsTwiceTheDistanceFromTheZAxis) {
    HoleJob job(GetParam().frame);
    Group group;
    CompoundModelRefModel model(job.Doc(), true, group.Getter());
    auto& block = job.AddSolid(ThroughHoleBlock());

    const struct {
        const char* name;
        SelScnObj* object;
        double diameter;  // mm
    } cases[] = {
        {"point", &job.AddPoint(mm(30, 0, 77)), 60.0},
        {"point below", &job.AddPoint(mm(0, -30, -12)), 60.0},
        {"workplane", &job.AddWorkplane(mm(6, 8, 5), {1, 0, 1}), 20.0},
        {"coordinate system", &job.Doc().AddObject(std::make_unique<LCSystem2Dto3D>(LCSystem(job.ToGlobal(mm(0, 5, 9)), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})),
                                                   UniqueIdentifier::FromWords(9, 9, 9, 9), L"lcs"),
         10.0},
        // The block's far corner from the axis: (40, 40) mm.
        {"face", SideFace(job, block)->AsSelScnObj(), 2 * std::hypot(0.0, 40.0)},
        {"part", &job.Doc().AddObject(std::make_unique<Part>(), UniqueIdentifier::FromWords(8, 8, 8, 8), L"part"), 0.0},
    };
    for (const auto& c : cases) {
        model.SetObject(c.object);
        EXPECT_NEAR(InMm(model.GetFixedOffsetFromGeometry(&job.Mcs())), c.diameter, 1e-6) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, CompoundReferences, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

TEST(CompoundReference, TotalFollowsTheGeometryAndTheDynamicOffsetStays) {
    HoleJob job(GlobalFrame());
    Group group;
    CompoundModelRefModel model(job.Doc(), false, group.Getter());
    auto& low = AddBox(job, 0, 10);
    auto& high = AddBox(job, 0, 13);
    model.SetObject(&low).SetTotalOffsetMode(false);
    EXPECT_FALSE(model.GetTotalOffsetMode().GetValue());

    model.SetDynamicOffset(Mm(2), nullptr);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 12.0, 1e-9);
    model.SetTotalOffset(Mm(15), nullptr);
    EXPECT_NEAR(InMm(model.GetDynamicOffset()), 5.0, 1e-9);
    EXPECT_NEAR(InMm(model.GetTotalOffset(nullptr)), 15.0, 1e-9);

    // The object changes: the total computed follows at once, the stored
    // one when corrected; the dynamic offset stays.
    model.SetObject(&high);
    EXPECT_NEAR(InMm(model.GetTotalOffset(nullptr)), 18.0, 1e-9);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 15.0, 1e-9);
    model.CorrectTotalOffset(nullptr);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 18.0, 1e-9);
    EXPECT_NEAR(InMm(model.GetDynamicOffset()), 5.0, 1e-9);

    // In total-offset mode the stored total counts.
    group.Access().TotalOffset.SetValue(Mm(40));
    model.SetTotalOffsetMode(true);
    EXPECT_NEAR(InMm(model.GetTotalOffset(nullptr)), 40.0, 1e-9);

    model.SetDynamicOffsetWithZeroTotal(Mm(3));
    EXPECT_NEAR(InMm(model.GetDynamicOffset()), 3.0, 1e-9);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 3.0, 1e-9);

    model.SetFromSource(true);
    EXPECT_TRUE(model.GetDynamicOffset().IsFromSource());
    EXPECT_TRUE(group.Access().TotalOffset.GetValue().IsFromSource());
    model.SetTotalOffsetMode(false);
    EXPECT_TRUE(model.GetTotalOffset(nullptr).IsFromSource());  // the dynamic offset's mark
    model.SetFromSource(false);
    EXPECT_FALSE(group.Access().TotalOffset.GetValue().IsFromSource());

    // Cleared: no object, no fixed offset.
    model.SetObject(nullptr);
    EXPECT_EQ(model.GetObject(), nullptr);
    EXPECT_TRUE(group.Access().Geometry.GetValue().object.IsNull());
    EXPECT_EQ(model.GetFixedOffsetFromGeometry(nullptr).GetValue(), 0.0);
}

// In total-offset mode a total still taken from source under an offset the
// user set is read as typing the offset leaves it: offset plus the level.
TEST(CompoundReference, ATotalStillFromSourceFollowsTheOffsetTheUserSet) {
    HoleJob job(GlobalFrame());
    const auto value = [](double mm, bool fromSource) {
        DoubleValue v = Mm(mm);
        v.SetFromSource(fromSource);
        return v;
    };
    const struct {
        const char* name;
        bool offsetFromSource, totalFromSource;
        double total;  // mm
        bool follows;
    } cases[] = {
        {"both from the model", true, true, 40, false},
        {"the offset set, the total from the model", false, true, 12, true},
        {"both set", false, false, 40, false},
        {"the total set alone", true, false, 40, false},
    };
    for (const auto& c : cases) {
        Group group;
        CompoundModelRefModel model(job.Doc(), false, group.Getter());
        model.SetObject(&AddBox(job, 0, 10)).SetTotalOffsetMode(true);
        group.Access().Numeric.SetValue(value(2, c.offsetFromSource));
        group.Access().TotalOffset.SetValue(value(40, c.totalFromSource));
        EXPECT_NEAR(InMm(model.GetTotalOffset(nullptr)), c.total, 1e-9) << c.name;
        EXPECT_EQ(model.TotalFollowsDynamicOffset(), c.follows) << c.name;
    }
}

TEST(CompoundReference, CoordinateSystemTextDecidesWhetherTheTotalIsCorrected) {
    HoleJob job(GlobalFrame());
    auto& shifted = job.Doc().AddObject(std::make_unique<MCS>(LCSystem(mm(100, 0, 20), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})),
                                        UniqueIdentifier::FromWords(5, 5, 5, 5), L"shifted");
    Group group;
    CompoundModelRefModel model(job.Doc(), false, group.Getter());
    model.SetObject(&AddBox(job, 0, 10)).SetTotalOffsetMode(false).SetDynamicOffset(Mm(1), nullptr);
    group.Access().TotalOffset.SetValue(Mm(99));

    // The global system is the group's default text: nothing to correct, the
    // text is stored all the same.
    EXPECT_FALSE(group.Access().CoordinateSystem.HasValue());
    const CString before = group.Access().CoordinateSystem.GetValue();
    model.SetLCS(nullptr);
    EXPECT_TRUE(group.Access().CoordinateSystem.HasValue());
    EXPECT_EQ(group.Access().CoordinateSystem.GetValue(), before);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 99.0, 1e-9);

    // Another system: the total follows the level measured there (the box
    // spans -20 to -10 mm below its origin).
    model.SetLCS(&shifted);
    EXPECT_EQ(group.Access().CoordinateSystem.GetValue(),
              CString(LR"({"LCS":["Origin",[0.1,0.0,0.02],"XAxis",[1.0,0.0,0.0],"YAxis",[0.0,1.0,0.0],"ZAxis",[0.0,0.0,1.0]]})"));
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), 1.0 - 20.0, 1e-9);

    group.Access().TotalOffset.SetValue(Mm(99));
    model.CheckBindingCoords(&shifted);
    EXPECT_NEAR(InMm(group.Access().TotalOffset.GetValue()), -19.0, 1e-9);
}

TEST(CompoundReference, GroupOfAnotherTypeReadsNeutralAndTakesNoWrites) {
    HoleJob job(GlobalFrame());
    Parameters untyped;
    CompoundModelRefModel model(job.Doc(), false, [&] { return CompoundModelRefParametersAccessor(&untyped); });
    model.SetObject(&AddBox(job, 0, 10)).SetDynamicOffset(Mm(2), nullptr).SetTotalOffset(Mm(3), nullptr);
    model.SetTotalOffsetMode(true).SetFromSource(true).SetLCS(nullptr).SetDynamicOffsetWithZeroTotal(Mm(4));
    model.CheckBindingCoords(nullptr);
    EXPECT_TRUE(untyped.GetEntries().empty());
    EXPECT_EQ(model.GetObject(), nullptr);
    EXPECT_EQ(model.GetDynamicOffset().GetValue(), 0.0);
    EXPECT_EQ(model.GetTotalOffset(nullptr).GetValue(), 0.0);
    EXPECT_FALSE(model.GetTotalOffsetMode().GetValue());

    CompoundModelRefModel empty(job.Doc(), false, {});
    EXPECT_THROW(empty.GetObject(), std::bad_function_call);
    EXPECT_THROW(empty.SetDynamicOffset(Mm(1), nullptr), std::bad_function_call);
}

TEST(CompoundReference, CopiesOfTheModelShareTheGroup) {
    HoleJob job(GlobalFrame());
    Group group;
    CompoundModelRefModel model(job.Doc(), false, group.Getter());
    const CompoundModelRefModel copy(model);
    model.SetObject(&AddBox(job, 0, 10)).SetTotalOffsetMode(false).SetDynamicOffset(Mm(2), nullptr);
    EXPECT_EQ(copy.GetObject(), model.GetObject());
    EXPECT_NEAR(InMm(copy.GetTotalOffset(nullptr)), 12.0, 1e-9);
}

TEST(GeometryWrap, CopiesShareTheBodiesAndSelfAssignmentKeepsThem) {
    HoleJob job(GlobalFrame());
    auto& box = AddBox(job, 0, 10);
    PKBodyInfo body{box.GetBody(0)->GetBody(), KVM::SSE::Matrix4d::IDENTITY, 0};
    const long alone = body.body.use_count();
    {
        CamGeometryWrap wrap{GenericObjectInfo(&box)};
        wrap.AddPkInfo(body);
        EXPECT_EQ(body.body.use_count(), alone + 1);
        CamGeometryWrap copy(wrap);
        EXPECT_EQ(body.body.use_count(), alone + 2);
        CamGeometryWrap other;
        other = wrap;
        EXPECT_EQ(body.body.use_count(), alone + 3);
        EXPECT_EQ(other.GetInfo().object, &box);
        auto& self = other;
        other = self;
        EXPECT_EQ(body.body.use_count(), alone + 3);
        EXPECT_EQ(other.GetInfo().object, &box);
        other = CamGeometryWrap();
        EXPECT_EQ(body.body.use_count(), alone + 2);
        EXPECT_EQ(other.GetInfo().object, nullptr);
    }
    EXPECT_EQ(body.body.use_count(), alone);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
