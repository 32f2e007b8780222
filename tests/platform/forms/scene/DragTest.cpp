// Drags and clicks of the scene's handles as the scripted user plays them:
// what the pages read back in a millimetre and an inch document, the events
// in order, refusals, and releases before and during a drag.

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace SceneTest;
using Kavri::Cam::UI::ScriptError;

struct DragCase {
    bool inch;
    std::string step;
    std::string lastEvent;
};
// A table row goes by the step it plays, in the document's unit.
void PrintTo(const DragCase& c, std::ostream* out) { *out << (c.inch ? "inch: " : "mm: ") << c.step; }

class Drags : public ::testing::TestWithParam<DragCase> {};

std::string Last(const std::vector<std::string>& events) { return events.empty() ? std::string() : events.back(); }

TEST_P(Drags, EndWithTheValuesThePagesReadBack) {
    const DragCase& c = GetParam();
    PlateScene s(c.inch);
    s.user->Run(c.step);
    EXPECT_EQ(Last(s.form->events), c.lastEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drags,
    ::testing::Values(
        // Frames: the dynamic map's translation in the document's unit.
        DragCase{false, "drag point1 to 30 40 20", "point1 end (30,40,20)"},
        DragCase{true, "drag point1 to 1 2 0.5", "point1 end (1,2,0.5)"},
        DragCase{true, "drag point1 to 1 2 0.5 onto plate:face:0", "point1 end (1,2,0.5) on Plate.face[0]"},
        DragCase{false, "drag plane1 by 10", "plane1 end (90,60,40)"},
        DragCase{true, "drag plane1 by 1", "plane1 end (3.54331,2.3622,2.1811)"},
        DragCase{false, "drag plane1 to 0 0 35", "plane1 end (0,0,35)"},
        // Offsets along the axis in the document's unit; the bottom counts upwards.
        DragCase{false, "drag box1.top by 3", "box1 top end 8"},
        DragCase{true, "drag box1.top by 1", "box1 top end 1.19685"},
        DragCase{false, "drag box1.bottom by -5", "box1 bottom end -25"},
        DragCase{false, "drag box1.top to 0 0 30", "box1 top end 10"},
        DragCase{true, "drag box1.top to 0 0 1 onto plate:face:0", "box1 top end 0.212598 on Plate.face[0]"},
        DragCase{false, "drag level1 by 10", "level1 end 60"},
        DragCase{true, "drag level1 by 1", "level1 end 2.9685"},
        // Ring: ends along the axis, diameters across it in the range's unit.
        DragCase{false, "drag ring1.top by 2", "ring1 top end"},
        DragCase{false, "drag ring1.bottom by 1", "ring1 bottom end"},
        DragCase{false, "drag ring1.outer to 80 22 20", "ring1 external end 40"},
        DragCase{false, "drag ring1.inner by 1", "ring1 internal end 12"},
        DragCase{true, "drag ring1.outer by 0.5", "ring1 external end 55.4"},
        // Along the engraving path: millimetres, and the point in the document's unit.
        DragCase{false, "drag path1 along 30", "path1 end 30 mm"},
        DragCase{true, "drag path1 along 30", "path1 end 30 mm"},
        DragCase{false, "drag path1 along 500", "path1 end 80 mm"},
        DragCase{false, "click arrow1", "arrow1 click"}));

TEST(Drag, StepsAreDynamicWhileInteractingThenOneEnd) {
    PlateScene s;
    s.user->Run("drag point1 to 30 40 20 onto plate:face:0");
    const std::vector<std::string> expected{"point1 dynamic (15,17.5,20) interacting", "point1 dynamic (20,25,20) interacting",
                                            "point1 dynamic (25,32.5,20) interacting", "point1 dynamic (30,40,20) interacting",
                                            "point1 end (30,40,20) on Plate.face[0]"};
    EXPECT_EQ(s.form->events, expected);
    EXPECT_EQ(s.form->point->GetBind3DObject(), s.scene->Resolve("plate:face:0"));
    EXPECT_TRUE(s.form->point->GetOrigin().IsEqual(Mm(30, 40, 20), 1e-12));
    EXPECT_FALSE(s.form->point->IsInteracting());

    // A drop onto nothing binds nothing.
    s.user->Run("drag point1 to 10 10 20");
    EXPECT_EQ(s.form->point->GetBind3DObject(), nullptr);
}

TEST(Drag, TheWireHandleGivesMillimetresAndTheEvaluatedPoint) {
    for (bool inch : {false, true}) {
        PlateScene s(inch);
        s.user->Run("drag path1 along 30");
        ASSERT_GE(s.form->events.size(), 2u);
        EXPECT_EQ(s.form->events[s.form->events.size() - 2],
                  inch ? "path1 drag 30 mm at (1.9685,0.15748,0.787402)" : "path1 drag 30 mm at (50,4,20)");
        EXPECT_DOUBLE_EQ(s.form->path->GetDynamicPosition(), 30.0);
        EXPECT_TRUE(s.form->path->GetDynamicGeom().GetModelPoint().IsEqual(Mm(50, 4, 20), 1e-9));
    }
}

TEST(Drag, ConeAndSegmentEditTheirControlsAsTheUser) {
    PlateScene s;
    s.user->Run("click cone1\ndrag segment1.start to 35 40 15\ndrag segment1.end by 5");
    EXPECT_EQ(s.form->side->GetIndex(), 1);
    EXPECT_EQ(s.form->cone->GetSide(), 1);
    EXPECT_DOUBLE_EQ(s.form->diameter->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(s.form->position->GetValue(), 15.0);
    EXPECT_DOUBLE_EQ(s.form->length->GetValue(), 17.0);
    EXPECT_NEAR(s.form->segment->GetYCoord(), 0.015, 1e-12);

    // A disabled input refuses the drag's typing as it refuses the user's.
    s.form->diameter->SetEnabled(false);
    EXPECT_THROW(s.user->Run("drag segment1.start to 40 40 15"), ScriptError);
    EXPECT_DOUBLE_EQ(s.form->diameter->GetValue(), 10.0);
}

TEST(Drag, RefusalsSayWhy) {
    struct Refusal {
        std::string step;
        std::string reason;
    };
    for (const Refusal& r : std::vector<Refusal>{
             {"drag ball1 to 1 2 3", "cannot drag ball1: it is a ball marker"},
             {"drag arrow1 by 5", "cannot drag arrow1: it is not draggable"},
             {"click ball1", "cannot click ball1: it is not clickable"},
             {"drag point1 by 5", "point1 moves to a point: drag point1 to X Y Z"},
             {"drag path1 to 1 2 3", "path1 moves along its wire"},
             {"drag point1 to 1 2 x", "Z must be a number, not \"x\""},
             {"drag point1 to 1 2 3 onto nothing", "the document has no object \"nothing\""},
             {"drag point9 to 1 2 3", "the scene has no handle \"point9\""},
             {"drag box1.side by 1", "the scene has no handle \"box1.side\""},
             {"drag point1 along 3", "point1 moves to a point"},
             {"drag point1 up 3", "usage: drag HANDLE to X Y Z"}}) {
        PlateScene s;
        try {
            s.user->Run(r.step, "drags");
            ADD_FAILURE() << r.step << " went through";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos) << e.what();
        }
        EXPECT_TRUE(s.form->events.empty()) << r.step;
    }
    PlateScene hidden;
    hidden.form->plane->SetVisible(false);
    EXPECT_THROW(hidden.user->Run("drag plane1 by 1"), ScriptError);
    EXPECT_TRUE(hidden.form->events.empty());
}

TEST(Drag, AReleasedManipulatorGetsNoDragAndNoEvent) {
    PlateScene s;
    s.form->box.reset();
    try {
        s.user->Run("drag box1.top by 1");
        ADD_FAILURE() << "a released box was dragged";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("the scene has no handle \"box1.top\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(s.form->events.empty());
}

TEST(Drag, ReleasedWhileDraggedItEndsWithoutFurtherEvents) {
    PlateScene s;
    // The page lets go of its driver at the first drag step, after its own handler ran.
    mnp3d::Manip::DynamicEvent::Connect(s.form->point->EvOnDynamicUserAction,
                                        [&s](CKVAssocReference<const Kavri::GeomFixes::GeomFix>) { s.form->point.reset(); });
    s.user->Run("drag point1 to 30 40 20");
    EXPECT_EQ(s.form->events, std::vector<std::string>{"point1 dynamic (15,17.5,20) interacting"});
    EXPECT_EQ(s.scene->FindManip("point1"), nullptr);
    EXPECT_THROW(s.user->Run("drag point1 to 1 1 1"), ScriptError);

    // Released by the end handler of another: the remaining end handlers do not run.
    PlateScene t;
    t.form->box->OnTopEndAction3D() += [&t](mnp3d::DragElem*) { t.form->box.reset(); };
    t.form->box->OnTopEndAction3D() += [&t](mnp3d::DragElem*) { t.form->events.push_back("after release"); };
    t.user->Run("drag box1.top by 1");
    EXPECT_EQ(t.form->events, std::vector<std::string>{"box1 top end 6"});
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
