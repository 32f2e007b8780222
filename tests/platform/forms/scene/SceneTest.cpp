// The scene of the plate with one manipulator of every kind, two labels and
// a visual object: its dump, what it shows and what goes with a release.

#include "SceneFixture.h"
#include "TestData.h"
#include "kavri/scene/Color.h"
#include "kavri/scene/LinConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace KAVRI_UNIT_ID {

namespace {
using namespace SceneTest;
using namespace Kavri::Scene;

constexpr const char* kGolden = "tests/platform/forms/scene/data/plate-scene.json";

std::vector<std::string> HandleNames(const DocumentScene& scene) {
    std::vector<std::string> names;
    for (const ShownHandle& h : scene.GetShownHandles()) names.push_back(h.name);
    return names;
}
}  // namespace

TEST(DocumentScene, DumpOfThePlateWithEveryHandleKind) {
    PlateScene s;
    const nlohmann::json dump = s.scene->Dump();
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(Kavri::Testing::SourcePath(kGolden)) << dump.dump(2) << "\n";
    std::ifstream in(Kavri::Testing::SourcePath(kGolden));
    ASSERT_TRUE(in) << "no golden file " << kGolden;
    EXPECT_EQ(dump, nlohmann::json::parse(in)) << "the dump differs from " << kGolden << "; got:\n" << dump.dump(2);
}

TEST(DocumentScene, ShowsTheShownHandlesOnly) {
    PlateScene s;
    const std::vector<std::string> all{"point1",      "plane1",      "ball1",        "arrow1", "box1.top",
                                       "box1.bottom", "level1",      "ring1.top",    "ring1.bottom", "ring1.outer",
                                       "ring1.inner", "path1",       "cone1",        "segment1.start", "segment1.end"};
    EXPECT_EQ(HandleNames(*s.scene), all);

    // Hidden manipulators and elements, ring parts and a flat ring, a released manipulator.
    s.form->plane->SetVisible(false);
    s.form->ring->GetRingPart().SetParts(2);
    s.form->ballElem->SetVisible(false);
    s.form->segment.reset();
    const std::vector<std::string> left{"point1", "arrow1", "box1.top", "box1.bottom", "level1", "ring1.outer", "ring1.inner",
                                        "path1", "cone1"};
    EXPECT_EQ(HandleNames(*s.scene), left);
    EXPECT_EQ(s.scene->FindManip("segment1"), nullptr);
    EXPECT_FALSE(s.scene->HasHandle("segment1.start"));
}

TEST(DocumentScene, ResolvesAndNamesObjectsAndElements) {
    PlateScene s;
    struct Case {
        std::string name;
        bool found;
    };
    for (const Case& c : std::vector<Case>{{"plate", true},
                                          {"plate:face:0", true},
                                          {"plate:edge:3", true},
                                          {"plate:vertex:2", true},
                                          {"plate:loop:1", true},
                                          {"engraving", true},
                                          {"clearance", true},
                                          {"plate:face:100000", false},
                                          {"plate:face:x", false},
                                          {"plate:side:1", false},
                                          {"engraving:edge:0", false},
                                          {"nothing", false}}) {
        SelectableObject* object = s.scene->Resolve(c.name);
        EXPECT_EQ(object != nullptr, c.found) << c.name;
        if (object) {
            EXPECT_EQ(s.scene->NameOf(object), c.name);
        }
    }
}

TEST(DocumentScene, HiddenBodiesLeaveTheSceneAndComeBackInTheirPlace) {
    PlateScene s;
    auto names = [&] {
        std::vector<std::string> out;
        for (const BodyItem& item : s.scene->GetBodies()) out.push_back(item.name);
        return out;
    };
    const std::vector<std::string> all = names();
    ASSERT_GE(all.size(), 2u);
    const CKVObject* first = s.scene->GetBodies().front().object;
    const std::size_t boxes = s.scene->GetBoxes().size();
    s.scene->SetBodyShown(first, false);
    EXPECT_EQ(names(), std::vector<std::string>(all.begin() + 1, all.end()));
    EXPECT_EQ(s.scene->GetBoxes().size(), boxes - 1);
    s.scene->SetBodyShown(first, false);  // hidden already: nothing changes
    s.scene->SetBodyShown(nullptr, true);
    EXPECT_EQ(names().size(), all.size() - 1);
    s.scene->SetBodyShown(first, true);
    EXPECT_EQ(names(), all);
}

TEST(DocumentScene, FittingLeavesOutEmptyAndUnboundedBoxes) {
    PlateScene s;
    ASSERT_TRUE(s.scene->FitView(ViewKind::Top));
    const Camera fitted = s.scene->GetCamera();

    // A mesh with no vertices has a box from +infinity to -infinity; a bad one NaN.
    class Odd : public BoxVisualObject {
    public:
        Odd(float value) : BoxVisualObject({0, 0, 0}, {0, 0, 0}), value_(value) {}
        std::array<float, 6> GetBoundingBox() const override {
            const float inf = std::numeric_limits<float>::infinity();
            return std::isnan(value_) ? std::array<float, 6>{value_, 0, 0, 1, 1, 1} : std::array<float, 6>{inf, inf, inf, -inf, -inf, -inf};
        }

    private:
        float value_;
    };
    Odd empty(0.0f), nan(std::numeric_limits<float>::quiet_NaN());
    s.scene->Add({7, 1000016}, &empty, 0, 0x3F);
    s.scene->Add({8, 1000016}, &nan, 0, 0x3F);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Top));
    const Camera& camera = s.scene->GetCamera();
    for (double v : {camera.GetTarget().x, camera.GetTarget().y, camera.GetTarget().z, camera.GetHeight(), camera.GetNear(),
                     camera.GetFar()})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(camera.GetTarget().IsEqual(fitted.GetTarget(), 1e-12));
    EXPECT_DOUBLE_EQ(camera.GetHeight(), fitted.GetHeight());
    s.scene->Remove({7, 1000016}, 0);
    s.scene->Remove({8, 1000016}, 0);

    // Nothing with an extent: the camera stays as it was.
    Camera alone = Camera::For(ViewKind::Iso);
    EXPECT_FALSE(alone.Fit({{1, 1, 1, 0, 0, 0}}));
    EXPECT_DOUBLE_EQ(alone.GetHeight(), Camera::For(ViewKind::Iso).GetHeight());
}

// A box fills the picture along the side it reaches, whatever the
// picture's shape: no wide band left empty above and below a flat job.
TEST(DocumentScene, AFittedBoxFillsThePictureAlongItsTighterSide) {
    const struct {
        std::array<double, 6> box;
        int width, height;
    } cases[] = {
        {{0, 0, 0, 0.2, 0.1, 0.01}, 400, 200},   // as wide as the picture
        {{0, 0, 0, 0.2, 0.05, 0.01}, 400, 300},  // wider than the picture
        {{0, 0, 0, 0.05, 0.2, 0.01}, 400, 300},  // higher than the picture
        {{0, 0, 0, 0.05, 0.2, 0.01}, 200, 400},  // a picture higher than wide
    };
    for (const auto& c : cases) {
        Camera camera = Camera::For(ViewKind::Top);
        ASSERT_TRUE(camera.Fit({c.box}));
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (int corner = 0; corner < 8; ++corner) {
            const auto p = camera.Project({c.box[corner & 1 ? 3 : 0], c.box[corner & 2 ? 4 : 1], c.box[corner & 4 ? 5 : 2]},
                                          c.width, c.height);
            left = std::min(left, p[0]), right = std::max(right, p[0]);
            top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
        }
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_GE(left, 0.0);
        EXPECT_LE(right, c.width);
        EXPECT_GE(top, 0.0);
        EXPECT_LE(bottom, c.height);
        EXPECT_GT(std::max((right - left) / c.width, (bottom - top) / c.height), 0.85);
    }
}

TEST(DocumentScene, ProjectionAndRaysAgree) {
    PlateScene s;
    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    const Camera& camera = s.scene->GetCamera();
    for (auto [w, h] : {std::pair{640, 480}, std::pair{300, 500}}) {
        const Vector3d p = Mm(110, 70, 20);
        const auto pixel = camera.Project(p, w, h);
        Vector3d origin, direction;
        camera.RayAt(pixel[0], pixel[1], w, h, origin, direction);
        const Vector3d d = p - origin;
        EXPECT_LT((d - direction * d.Dot(direction)).Length(), 1e-9) << w << "x" << h;
    }
}

TEST(DocumentScene, LabelsAndVisualObjectsComeAndGo) {
    PlateScene s;
    auto& labels = CLabelManager::GetLabelManager();
    ASSERT_EQ(s.scene->GetLabels().size(), 2u);
    EXPECT_TRUE(labels.RemoveLabel(s.loaded.document.get(), s.labels[0], false));
    EXPECT_FALSE(labels.RemoveLabel(s.loaded.document.get(), s.labels[0], false));
    ASSERT_EQ(s.scene->GetLabels().size(), 1u);
    EXPECT_EQ(s.scene->GetLabels()[0]->GetText(), CString(L"Pocket"));

    // A label made without a scene is kept all the same, shown nowhere.
    CKV3dActiveTextLabel own;
    const int handle = labels.AddLabel(AbstractIntIdentifier(0, 1, 0, 0, 0), nullptr, &own, false);
    EXPECT_EQ(s.scene->GetLabels().size(), 1u);
    EXPECT_TRUE(labels.RemoveLabel(nullptr, handle, false));

    // Shown once per identity, hidden by its state, gone when removed.
    BoxVisualObject other(Mm(0, 0, 30), Mm(10, 10, 40));
    s.scene->Add({1, 1000016}, &other, 0, 0x3F);
    ASSERT_EQ(s.scene->GetVisualEntries().size(), 1u);
    EXPECT_EQ(s.scene->GetVisualEntries().begin()->second.object, &other);
    DisplayState hidden;
    hidden.visible = 0;
    s.scene->UpdateState({1, 1000016}, hidden);
    EXPECT_FALSE(s.scene->Dump()["visualObjects"][0]["visible"].get<bool>());
    s.scene->UpdateState({9, 1000016}, hidden);
    s.scene->Remove({9, 1000016}, 0);
    s.scene->Remove({1, 1000016}, 0);
    EXPECT_TRUE(s.scene->GetVisualEntries().empty());
}

TEST(SceneUnits, ColourIndicesAndUserCoordinates) {
    using Kavri::Color::Rgba;
    struct Case {
        int index;
        Rgba colour;
    };
    for (const Case& c : {Case{0, {0, 0, 0, 255}}, Case{9, {255, 0, 0, 255}}, Case{12, {0, 0, 255, 255}},
                          Case{16, {0, 0, 0, 255}}, Case{21, {0, 0, 255, 255}}, Case{231, {255, 255, 255, 255}},
                          Case{232, {8, 8, 8, 255}}, Case{255, {238, 238, 238, 255}}, Case{-1, {128, 128, 128, 255}},
                          Case{256, {128, 128, 128, 255}}})
        EXPECT_EQ(Kavri::Color::FromKvIndex(c.index), c.colour) << c.index;
    EXPECT_EQ(Kavri::Color::ToColorRef({255, 0, 0, 0}), 255);
    EXPECT_EQ(Kavri::Color::ToColorRef({0, 255, 0, 0}), 65280);
    EXPECT_EQ(Kavri::Color::ToColorRef({0, 0, 255, 0}), 16711680);
    EXPECT_EQ(Kavri::Color::FromColorRef(0x800000), (Rgba{0, 0, 128, 255}));

    PlateScene inch(true);
    const Vector3d user = LinConv::ModelToUserPoint(inch.loaded.document.get(), Mm(25.4, 50.8, -12.7));
    EXPECT_TRUE(user.IsEqual({1, 2, -0.5}, 1e-12));
    EXPECT_TRUE(LinConv::UserToModelPoint(inch.loaded.document.get(), user).IsEqual(Mm(25.4, 50.8, -12.7), 1e-15));
    EXPECT_DOUBLE_EQ(LinConv::ModelToUser(nullptr, 0.001), 1.0);
}

}  // namespace KAVRI_UNIT_ID
