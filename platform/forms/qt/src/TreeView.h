#pragma once
// The widgets of one control tree (a form's pages, its external controls, a
// dialog), kept in step with the model by observing the tree's root.

#include "kavri/forms/Controls.h"
#include "kavri/forms/ScriptedUser.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace Kavri::Cam::UI::QtView {

class TreeView : public kvpf::IControlObserver {
public:
    // The root's widget is made a child of `parent`.
    TreeView(kvpf::BaseControl& root, ScriptedUser& user, QWidget* parent);
    ~TreeView() override;
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;

    // The root's widget; the caller puts it into a layout.
    QWidget* GetWidget() const;
    // The widgets read back in the shape of kvpf::DumpControl(root, viewOnly);
    // with `boxes`, each control shown also gets "box": [x, y, width, height],
    // its place in the window as last laid out.
    nlohmann::json List(bool boxes = false) const;
    void SyncAll();

    void OnControlChanged(kvpf::BaseControl& control) override;
    void OnChildrenChanged(kvpf::BaseControl& container) override;

private:
    struct Entry {
        QWidget* container = nullptr;
        QLabel* label = nullptr;
        QToolButton* lock = nullptr;
        QLabel* error = nullptr;
        // Where the children go, and the slot of each (the parent hides a
        // slot for a page not shown; the child's own widget keeps its own state).
        QWidget* childArea = nullptr;
        QBoxLayout* childBox = nullptr;
        QGridLayout* childGrid = nullptr;
        std::vector<QWidget*> slotWidgets;
        // The slot this control sits in, unless a tab's page: hidden with the
        // control, so that a hidden control takes no room among its siblings.
        QWidget* slot = nullptr;
        std::vector<const kvpf::BaseControl*> children;
        std::vector<std::pair<int, int>> cells;  // per child; (-1, -1) outside the grid's cells
        std::vector<int> spans;
        // Kind-specific widgets.
        QLineEdit* edit = nullptr;
        QLabel* unit = nullptr;
        std::vector<QToolButton*> buttons;
        QComboBox* combo = nullptr;
        QAbstractButton* toggle = nullptr;
        QPushButton* push = nullptr;
        QLabel* text = nullptr;
        QListWidget* objects = nullptr;
        QTreeWidget* tree = nullptr;
        QGroupBox* group = nullptr;
        QToolButton* expander = nullptr;
        QTabWidget* tabs = nullptr;
    };

    QWidget* Build(kvpf::BaseControl& control, QWidget* parent);
    void BuildKind(kvpf::BaseControl& control, Entry& e);
    void BuildChildren(kvpf::BaseControl& control, Entry& e);
    void Sync(kvpf::BaseControl& control, Entry& e);
    void SyncKind(kvpf::BaseControl& control, Entry& e);
    void SyncSlots(kvpf::BaseControl& control, Entry& e);
    // Shows a child's slot while the child is visible and on the page shown.
    static void ShowSlot(const kvpf::BaseControl& child, QWidget* slot);
    void Forget(const kvpf::BaseControl* control);
    nlohmann::json ListEntry(const kvpf::BaseControl* control, bool boxes) const;
    // A user operation through the scripted user; a refusal goes to stderr
    // and the control's widgets show the model again.
    void Act(kvpf::BaseControl* control, const std::string& what, const std::function<void()>& operation);
    void FocusOn(QWidget* widget, kvpf::BaseControl* control);

    kvpf::BaseControl& root_;
    ScriptedUser& user_;
    std::map<const kvpf::BaseControl*, Entry> entries_;
    QWidget* rootWidget_ = nullptr;
};

}  // namespace Kavri::Cam::UI::QtView
