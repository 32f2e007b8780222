#pragma once
// The Qt 5 Widgets view of the form model: a widget per control, kept in step
// by observing the control trees. What the user does in a widget goes through
// the scripted user's operations, so the view takes exactly the input a
// script could give and is refused exactly the same way.
//
// ListWidgets reads the widgets back into the shape of the model's view dump
// (kavri/forms/Dump.h with viewOnly), so a test can check that the view shows
// what the model holds. Without a display, Qt's offscreen platform draws the
// form into a PNG file.

#include "kavri/forms/Dialogs.h"
#include "kavri/forms/ScriptedUser.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

class QApplication;
class QScrollArea;
class QWidget;

namespace Kavri::Cam::UI::QtView {

// Whether a window system is there (DISPLAY or WAYLAND_DISPLAY is set and
// the offscreen platform is not asked for).
bool HasDisplay();
// The process's QApplication, made on first use: with no display Qt's
// offscreen platform is chosen before it starts.
QApplication& Application();

class TreeView;

// The widgets of one open form: the header pages, the external controls, the pages.
class FormView {
public:
    FormView(BaseStrategyForm& form, ScriptedUser& user);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    QWidget* GetWidget() const;
    // The widgets read back, in the shape of DumpForm(form, viewOnly); with
    // `boxes`, each control shown also gets "box": [x, y, width, height], its
    // place in the window as last drawn (SavePng lays the form out).
    nlohmann::json ListWidgets(bool boxes = false) const;
    // Draws the form into a PNG file, at least `width` by `height` and grown
    // until the page shows whole (no scrolling, no row cut at the right);
    // the size drawn comes back in `width` and `height`. False (with the
    // reason) when it cannot.
    bool SavePng(const std::string& file, int& width, int& height, std::string* error = nullptr);
    // Shows the form in a window (a display is needed); the caller runs the event loop.
    void Show();

private:
    void SyncHeader();

    BaseStrategyForm& form_;
    ScriptedUser& user_;
    std::unique_ptr<QWidget> widget_;
    class HeaderBar;
    HeaderBar* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::unique_ptr<TreeView> external_;
    std::unique_ptr<TreeView> pages_;
    std::unique_ptr<TreeView> secondary_;
    std::unique_ptr<kvpf::IControlObserver> headerObserver_;
};

// Answers dialogs and message boxes with Qt's own when a person is there:
// installed by an application that shows a window, never in tests.
class WindowPresenters : public kvpf::IDialogPresenter {
public:
    explicit WindowPresenters(ScriptedUser& user);
    ~WindowPresenters() override;
    CString RunModal(kvpf::ModalDialog& dialog) override;
    void ShowModeless(kvpf::ModelessDialog& dialog) override;
    void CloseModeless(kvpf::ModelessDialog& dialog) override;

private:
    struct Window;
    ScriptedUser& user_;
    kvpf::IDialogPresenter* previous_;
    std::map<const kvpf::ModelessDialog*, std::unique_ptr<Window>> modeless_;
};

}  // namespace Kavri::Cam::UI::QtView
