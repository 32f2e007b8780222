// The plate's scene drawn offscreen: a picture, an id picture in which every
// shown handle covers its projected place and no hidden, released or
// removed one shows, and ray picks on the drawn graph.

#include "SceneFixture.h"
#include "kavri/host/Identification.h"
#include "kavri/scene/coin/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <set>

namespace KAVRI_UNIT_ID {

namespace {
using namespace SceneTest;
using namespace Kavri::Scene;
using Kavri::Scene::Coin::Image;
using Kavri::Scene::Coin::SceneRenderer;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The renderer, or a skip saying why this machine draws nothing.
std::unique_ptr<SceneRenderer> Renderer(DocumentScene& scene) {
    try {
        return std::make_unique<SceneRenderer>(scene);
    } catch (const std::runtime_error& e) {
        return nullptr;
    }
}

#define RENDERER_OR_SKIP(var, scene)                                        \
    auto var = Renderer(scene);                                             \
    if (!var) GTEST_SKIP() << "no offscreen GL context on this machine";

std::set<std::string> Names(const SceneRenderer& renderer, const Image& image) {
    std::set<std::string> names;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) names.insert(renderer.IdName(image.At(x, y)));
    return names;
}

// Every shown handle's own id where its anchor falls.
void ExpectHandlesAtTheirPlaces(const DocumentScene& scene, const SceneRenderer& renderer, const Image& ids) {
    for (const ShownHandle& h : scene.GetShownHandles()) {
        const auto p = scene.GetCamera().Project(h.anchor, kWidth, kHeight);
        EXPECT_EQ(renderer.IdName(ids.At(int(std::floor(p[0])), int(std::floor(p[1])))), "handle " + h.name)
            << "at " << p[0] << ", " << p[1];
    }
}
}  // namespace

TEST(CoinScene, DrawsThePlateAndWritesAPng) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    const Image picture = renderer->Render(kWidth, kHeight);
    ASSERT_EQ(picture.width, kWidth);
    int drawn = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) drawn += picture.rgba[i] != 255 || picture.rgba[i + 1] != 255 || picture.rgba[i + 2] != 255;
    EXPECT_GT(drawn, kWidth * kHeight / 10);

    // Part, vice, clearance plane and machine frame are in the picture.
    const std::set<std::string> shown = Names(*renderer, renderer->RenderIds(kWidth, kHeight));
    for (const char* item : {"body plate", "body jaw-left", "body jaw-right", "zone clearance", "system mcs"})
        EXPECT_TRUE(shown.count(item)) << item;
    // The stock is an outline without id: from the front its top edge (28 mm)
    // shows above the part's top, while between them, where the id picture has
    // nothing, the stock hides nothing.
    ASSERT_TRUE(s.scene->FitView(ViewKind::Front));
    const Image front = renderer->Render(kWidth, kHeight), frontIds = renderer->RenderIds(kWidth, kHeight);
    const auto white = [](const auto& pixel) { return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255; };
    int stockOnly = 0;
    for (int x = 5; x <= 115; x += 5) {
        const auto p = s.scene->GetCamera().Project(Mm(x, 40, 24), kWidth, kHeight);
        const int px = int(p[0]), py = int(p[1]);
        if (!renderer->IdName(frontIds.At(px, py)).empty()) continue;
        ++stockOnly;
        EXPECT_TRUE(white(front.At(px, py))) << "the stock hides the view at " << x << " mm";
        const auto edge = s.scene->GetCamera().Project(Mm(x, 40, 28), kWidth, kHeight);
        bool drawn = false;
        for (int dy = -1; dy <= 1; ++dy) drawn = drawn || !white(front.At(int(edge[0]), int(edge[1]) + dy));
        EXPECT_TRUE(drawn) << "no stock outline at " << x << " mm";
    }
    EXPECT_GT(stockOnly, 10);

    const auto file = std::filesystem::temp_directory_path() / "kavricam-scene-test.png";
    ASSERT_EQ(Kavri::Scene::Coin::SavePng(file, picture), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(file);
    EXPECT_NE(Kavri::Scene::Coin::SavePng("/nonexistent-folder/x.png", picture), std::nullopt);
}

// The passes of a whole job lie closer than a pixel over the plate's top: the
// top stays readable under them, its shading showing through rather than a
// plane of path colour.
TEST(CoinScene, APathDenserThanThePixelsLeavesThePartReadable) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Top));
    const Image bare = renderer->Render(kWidth, kHeight);
    StageItem passes{"finish", {}, {}};
    for (double y = 1; y <= 79; y += 0.1) passes.feeds.push_back({Mm(1, y, 20.01), Mm(119, y, 20.01)});
    s.scene->AddStage(std::move(passes));
    const Image drawn = renderer->Render(kWidth, kHeight);
    // Where the top shows in the bare picture (off its pocket and holes), the
    // covered picture keeps most of its colour.
    const auto distance = [](const auto& a, const auto& b) {
        return std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2]));
    };
    const unsigned char pathBlue[3] = {20, 60, 200};
    int sampled = 0, washed = 0;
    for (double x = 5; x <= 115; x += 10)
        for (double y = 5; y <= 75; y += 10) {
            const auto p = s.scene->GetCamera().Project(Mm(x, y, 20), kWidth, kHeight);
            const auto before = bare.At(int(p[0]), int(p[1])), after = drawn.At(int(p[0]), int(p[1]));
            ++sampled;
            washed += distance(after, pathBlue) < distance(after, before);
        }
    EXPECT_GT(sampled, 50);
    EXPECT_LT(washed, sampled / 10) << washed << " of " << sampled << " points look like the path, not the part";
}

TEST(CoinScene, IdPictureShowsEveryShownHandleAndNoOther) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    for (ViewKind view : {ViewKind::Iso}) {
        ASSERT_TRUE(s.scene->FitView(view));
        const Image ids = renderer->RenderIds(kWidth, kHeight);
        ExpectHandlesAtTheirPlaces(*s.scene, *renderer, ids);
        EXPECT_TRUE(Names(*renderer, ids).count("body plate"));
        EXPECT_TRUE(Names(*renderer, ids).count("visual 1"));
    }

    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    s.form->plane->SetVisible(false);
    s.form->ring->GetRingPart().SetParts(2);
    s.form->ballElem->SetVisible(false);
    s.form->segment.reset();
    s.scene->Remove(ObjectIdentity{1, 1000016}, 0);
    s.user->Run("drag point1 to 40 60 20");
    const Image ids = renderer->RenderIds(kWidth, kHeight);
    ExpectHandlesAtTheirPlaces(*s.scene, *renderer, ids);
    const std::set<std::string> shown = Names(*renderer, ids);
    for (const char* gone : {"handle plane1", "manipulator plane1", "handle ring1.top", "handle ring1.bottom", "handle ball1",
                             "handle segment1.start", "handle segment1.end", "manipulator segment1", "visual 1"})
        EXPECT_FALSE(shown.count(gone)) << gone;
    for (const char* still : {"handle point1", "handle ring1.outer", "handle box1.top", "handle path1"})
        EXPECT_TRUE(shown.count(still)) << still;
}

TEST(CoinScene, ARayThroughAFacesPixelPicksThatFace) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    const double r = 4.0 / std::sqrt(2.0);
    for (const Vector3d& point : {Mm(10 - r, 10 + r, 19.5), Mm(100, 30, 20), Mm(60, 58, 14), Mm(120, 40, 10)}) {
        const auto p = s.scene->GetCamera().Project(point, kWidth, kHeight);
        SelectableObject* picked = renderer->PickFace(int(p[0]), int(p[1]), kWidth, kHeight);
        Vector3d origin, direction;
        s.scene->GetCamera().RayAt(std::floor(p[0]) + 0.5, std::floor(p[1]) + 0.5, kWidth, kHeight, origin, direction);
        const auto hit = s.scene->HitRay(origin, direction);
        ASSERT_TRUE(picked && hit && hit->face);
        EXPECT_EQ(s.scene->NameOf(picked), s.scene->NameOf(hit->face));
    }
    EXPECT_EQ(renderer->PickFace(0, 0, kWidth, kHeight), nullptr);
}

TEST(CoinScene, RedrawsInPlaceWithoutFacetingAgain) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    renderer->Render(320, 240);
    const int faceted = renderer->GetFacetedCount();
    EXPECT_EQ(faceted, 4);
    s.user->Run("drag box1.top by 3\nfocus Target");
    s.scene->Pick(s.scene->Resolve("plate:face:0"));
    const Image after = renderer->Render(320, 240);
    EXPECT_EQ(renderer->GetFacetedCount(), faceted);
    EXPECT_EQ(after.width, 320);
}

// The threads of this process, as the system lists them.
std::size_t Threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The driver draws on threads of its own; they end with the last renderer,
// so that a program that has drawn ends with its own threads alone. A second
// renderer after that draws as the first did.
TEST(CoinScene, TheDriversThreadsEndWithTheLastRenderer) {
    PlateScene s;
    ASSERT_TRUE(s.scene->FitView(ViewKind::Iso));
    const std::size_t before = Threads();
    Image first;
    {
        RENDERER_OR_SKIP(renderer, *s.scene);
        first = renderer->Render(320, 240);
    }
    EXPECT_EQ(Threads(), before);
    {
        RENDERER_OR_SKIP(renderer, *s.scene);
        EXPECT_EQ(renderer->Render(320, 240).rgba, first.rgba);
    }
    EXPECT_EQ(Threads(), before);
}

// A path under the plate's top (a thread's passes cut below the finished
// part) shows through it, lighter than a path on the top face, which shows
// whole in the path's own colour instead of in and out of the face.
TEST(CoinScene, APathInsideThePartShowsLighterAndOneOnAFaceWhole) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    const double top = 20.0, inside = 12.0;
    s.scene->SetZonesShown(false);
    Kavri::Scene::StageItem stage;
    stage.name = "passes";
    stage.feeds = {{Mm(5, 70, inside), Mm(115, 70, inside)}, {Mm(5, 75, top), Mm(115, 75, top)}};
    s.scene->AddStage(stage);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Top));
    const Image picture = renderer->Render(kWidth, kHeight), ids = renderer->RenderIds(kWidth, kHeight);
    int under = 0, on = 0;
    for (double x = 6; x <= 114; x += 1) {
        for (double z : {inside, top}) {
            const auto p = s.scene->GetCamera().Project(Mm(x, z == top ? 75 : 70, z), kWidth, kHeight);
            Vector3d origin, direction;
            s.scene->GetCamera().RayAt(std::floor(p[0]) + 0.5, std::floor(p[1]) + 0.5, kWidth, kHeight, origin, direction);
            const auto hit = s.scene->HitRay(origin, direction);
            const std::string id = renderer->IdName(ids.At(int(p[0]), int(p[1])));
            // Only where the plate's top lies over the line or under it, with no handle in front.
            if (!hit || std::abs(hit->point.z - top / 1000.0) > 1e-6 || !(id == "body plate" || id == "stage passes"))
                continue;
            const auto pixel = picture.At(int(p[0]), int(p[1]));
            SCOPED_TRACE("x " + std::to_string(x) + " mm, z " + std::to_string(z) + " mm");
            EXPECT_GT(pixel[2], pixel[0] + 100) << "no path colour";
            if (z == inside) {
                ++under;
                EXPECT_GT(pixel[0], 60) << "drawn as if in front";
            } else {
                ++on;
                EXPECT_LT(pixel[0], 60) << "not whole in its own colour";
            }
        }
    }
    EXPECT_GT(under, 15);
    EXPECT_GT(on, 15);
}

// Passes 0.4 mm apart over the whole top (a finishing path) leave the top
// showing between them instead of covering it in the path's colour.
TEST(CoinScene, ADensePathLeavesThePartShowingBetweenItsPasses) {
    PlateScene s;
    RENDERER_OR_SKIP(renderer, *s.scene);
    s.scene->SetZonesShown(false);
    Kavri::Scene::StageItem stage;
    stage.name = "finish";
    for (double y = 2; y <= 78; y += 0.4) stage.feeds.push_back({Mm(2, y, 20), Mm(118, y, 20)});
    s.scene->AddStage(stage);
    ASSERT_TRUE(s.scene->FitView(ViewKind::Top));
    const Image picture = renderer->Render(kWidth, kHeight);
    int part = 0, path = 0;
    for (double x = 30; x <= 90; x += 0.5) {
        const auto p = s.scene->GetCamera().Project(Mm(x, 60.1, 20), kWidth, kHeight);
        for (int dy = -10; dy <= 10; ++dy) {
            const auto pixel = picture.At(int(p[0]), int(p[1]) + dy);
            (pixel[2] > pixel[0] + 100 ? path : part) += 1;
        }
    }
    EXPECT_GT(path, 0);
    EXPECT_GT(part, (part + path) / 8) << "the passes cover the part";
}

}  // namespace KAVRI_UNIT_ID
