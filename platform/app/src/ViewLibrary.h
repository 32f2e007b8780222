#pragma once
// What kavricam draws with: the scene renderer (Coin3D, OpenGL) and the form
// view (Qt Widgets). They live in a library of their own beside the program,
// loaded the first time a command draws: every other command, most of all
// validate and generate, which tools and tests start by the thousand, then
// neither loads nor binds those libraries when it starts.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class SelectableObject;

namespace Kavri::Scene {
class DocumentScene;
}
namespace Kavri::Cam::UI {
class BaseStrategyForm;
class ScriptedUser;
}  // namespace Kavri::Cam::UI

namespace Kavri::Cam::App {

// The library's file name, beside the program.
inline constexpr const char* kViewLibrary = "libkavricam_views.so";

// A scene as the renderer draws it.
class SceneDrawing {
public:
    virtual ~SceneDrawing() = default;
    // Draws the scene at the size and writes it as a PNG file: an error text
    // where the file cannot be written. Throws where it cannot be drawn.
    virtual std::optional<std::string> SavePng(const std::string& file, int width, int height) = 0;
    // The face of a body the ray through the pixel meets first, or none.
    virtual SelectableObject* PickFace(int x, int y, int width, int height) = 0;
};

// An open form shown in widgets.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    // Lays the form out and writes it as a PNG file at least the size asked,
    // the size drawn coming back; false with the reason in `error`.
    virtual bool SavePng(const std::string& file, int& width, int& height, std::string* error) = 0;
    // The widgets read back, with their boxes where asked.
    virtual nlohmann::json ListWidgets(bool boxes) const = 0;
    // Shows the form in a window; RunWindows runs the event loop.
    virtual void Show() = 0;
};

class ViewLibrary {
public:
    virtual ~ViewLibrary() = default;
    // A renderer of the scene (throws where it cannot be set up, or where the
    // library was built without it).
    virtual std::unique_ptr<SceneDrawing> Draw(Kavri::Scene::DocumentScene& scene) const = 0;
    // Whether a window system is there to show forms in.
    virtual bool HasDisplay() const = 0;
    virtual std::unique_ptr<FormWindow> Open(UI::BaseStrategyForm& form, UI::ScriptedUser& user) const = 0;
    // Runs the windows' event loop until the last one is closed.
    virtual int RunWindows() const = 0;
};

// The library, loaded on first use and kept for the life of the process;
// nothing, with the reason in `error`, where it is missing or cannot load.
const ViewLibrary* Views(std::string& error);

}  // namespace Kavri::Cam::App

// The library's one entry point, looked up by name.
extern "C" const Kavri::Cam::App::ViewLibrary* KavriCamViewLibrary();
