// The drawing library kavricam loads when a command draws: the scene
// renderer and the form view, each where it is built.
#include "ViewLibrary.h"

#if KAVRICAM_SCENE
#include "kavri/scene/coin/SceneRenderer.h"
#endif
#if KAVRICAM_FORM_VIEW
#include "kavri/forms/qt/FormView.h"

#include <QApplication>
#endif

#include <stdexcept>

namespace Kavri::Cam::App {
namespace {

#if KAVRICAM_SCENE
class CoinDrawing final : public SceneDrawing {
public:
    explicit CoinDrawing(Kavri::Scene::DocumentScene& scene) : renderer_(scene) {}
    std::optional<std::string> SavePng(const std::string& file, int width, int height) override {
        return Kavri::Scene::Coin::SavePng(file, renderer_.Render(width, height));
    }
    SelectableObject* PickFace(int x, int y, int width, int height) override {
        return renderer_.PickFace(x, y, width, height);
    }

private:
    Kavri::Scene::Coin::SceneRenderer renderer_;
};
#endif

#if KAVRICAM_FORM_VIEW
class QtFormWindow final : public FormWindow {
public:
    QtFormWindow(UI::BaseStrategyForm& form, UI::ScriptedUser& user) : view_(form, user) {}
    bool SavePng(const std::string& file, int& width, int& height, std::string* error) override {
        return view_.SavePng(file, width, height, error);
    }
    nlohmann::json ListWidgets(bool boxes) const override { return view_.ListWidgets(boxes); }
    void Show() override { view_.Show(); }

private:
    UI::QtView::FormView view_;
};
#endif

class Library final : public ViewLibrary {
public:
    std::unique_ptr<SceneDrawing> Draw([[maybe_unused]] Kavri::Scene::DocumentScene& scene) const override {
#if KAVRICAM_SCENE
        return std::make_unique<CoinDrawing>(scene);
#else
        throw std::runtime_error("the scene renderer is not built here: it needs Coin3D, EGL, OpenGL and libpng");
#endif
    }

    bool HasDisplay() const override {
#if KAVRICAM_FORM_VIEW
        return UI::QtView::HasDisplay();
#else
        return false;
#endif
    }

    std::unique_ptr<FormWindow> Open([[maybe_unused]] UI::BaseStrategyForm& form,
                                     [[maybe_unused]] UI::ScriptedUser& user) const override {
#if KAVRICAM_FORM_VIEW
        return std::make_unique<QtFormWindow>(form, user);
#else
        throw std::runtime_error("the form view is not built here: it needs Qt 5 Widgets");
#endif
    }

    int RunWindows() const override {
#if KAVRICAM_FORM_VIEW
        return UI::QtView::Application().exec();
#else
        return 0;
#endif
    }
};

}  // namespace
}  // namespace Kavri::Cam::App

extern "C" const Kavri::Cam::App::ViewLibrary* KavriCamViewLibrary() {
    static const Kavri::Cam::App::Library library;
    return &library;
}
