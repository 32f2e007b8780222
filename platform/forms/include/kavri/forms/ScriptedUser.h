#pragma once
// The scripted user: a person at the form, played from code or from a script
// (docs/forms.md). Every operation goes through the controls' user
// operations, so it is refused, with a message naming the control and the
// reason, when the control is hidden, disabled or read-only. While it lives it
// answers dialogs and message boxes from its queue (nothing queued: Cancel,
// or the safest answer of a message box, noted on the standard error stream).

#include "kavri/forms/Dialogs.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/MessageBox.h"

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class SelectableObject;

namespace Kavri::Cam::UI {

// A script step that failed: the line and what went wrong.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string source, int line, const std::string& message);
    int GetLine() const { return line_; }

private:
    int line_;
};

class ScriptedUser : public kvpf::IDialogPresenter {
public:
    // One parsed line of a script; a dialog block holds its own steps.
    struct Step {
        int line = 0;
        std::vector<std::string> words;
        std::vector<Step> block;
        bool isBlock = false;
        std::string Text() const;
    };

    // Plays the user of an open form.
    explicit ScriptedUser(FormHost& host);
    ScriptedUser(BaseStrategyForm& form, CKvw32Doc* document);
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // A control by path: names separated by "/", each found among the
    // descendants of the one before ("StartPosFrame/StartPosX"); "dialog:NAME/..."
    // looks in an open dialog. Throws kvpf::UserActionError when no control or
    // more than one has the path.
    kvpf::BaseControl& Find(const std::string& path) const;

    void Page(int index);
    void Page(const std::string& tabControl, int index);
    void Type(const std::string& path, const std::string& text);
    void Clear(const std::string& path);
    // An item by its text, or "#ID" by its custom id.
    void Select(const std::string& path, const std::string& item);
    void Check(const std::string& path, bool on);
    void Lock(const std::string& path);
    void Click(const std::string& path);
    // An additional button of an input, by index or id.
    void Button(const std::string& path, const std::string& button);
    void Focus(const std::string& path);
    // Picks the object with that document id in the scene. Answers whether
    // the active select took it; a refused pick changes nothing.
    bool Pick(const std::string& documentId);
    void Remove(const std::string& path, int index);
    void Row(const std::string& path, int row);
    // Selects rows of an object select's list, in this order.
    void Rows(const std::string& path, std::vector<int> rows);
    void Cell(const std::string& path, int row, int column, const std::string& value);
    // "add", "remove", "up", "down".
    void ListButton(const std::string& path, const std::string& button);
    // A menu item by its text or "#ID".
    void Menu(const std::string& path, const std::string& item);
    // Lets the time pass: delayed actions that became due run.
    void Wait(int milliseconds);
    // Drags and clicks of the scene's handles (SetScene); see IScriptedScene.
    void DragTo(const std::string& handle, const KVM::SSE::Vector3d& point, const std::string& onto = {});
    void DragBy(const std::string& handle, double distance);
    void DragAlong(const std::string& handle, double position);
    void ClickHandle(const std::string& handle);

    // The same operations on a control at hand (a view's widgets use these).
    void Page(kvpf::BaseControl& tabControl, int index);
    void Type(kvpf::BaseControl& control, const std::string& text);
    void Clear(kvpf::BaseControl& control);
    void SelectIndex(kvpf::BaseControl& control, int index);
    void Check(kvpf::BaseControl& control, bool on);
    void Lock(kvpf::BaseControl& control);
    void Click(kvpf::BaseControl& control);
    void Button(kvpf::BaseControl& control, int index);
    void Focus(kvpf::BaseControl& control);
    void Row(kvpf::BaseControl& control, int row);
    void Cell(kvpf::BaseControl& control, int row, int column, const std::string& value);
    void MenuItem(kvpf::BaseControl& control, int id);
    // Runs an operation as a step: refusals and failures come back as the text
    // (empty when it went through), and AfterStep runs. For views.
    std::string Try(const std::string& what, const std::function<void()>& operation);

    // The next message box is answered so ("ok", "cancel", "yes", "no").
    void AnswerNextMessage(const std::string& answer);
    // The next modal dialog of that name (or label) ends so ("ok" presses
    // its accept button, "cancel" cancels it).
    void AnswerNextDialog(const std::string& name, const std::string& answer);
    // The next modal dialog of that name runs these steps; still open after
    // them, it is cancelled.
    void AnswerNextDialog(const std::string& name, std::vector<Step> steps);

    // Parses and runs a script; throws ScriptError at the first failing line.
    void Run(const std::string& script, const std::string& source = "script");
    static std::vector<Step> Parse(const std::string& script, const std::string& source = "script");
    void RunStep(const Step& step);

    // Called after every step with the step's text (a view checks itself here).
    std::function<void(const std::string& step)> AfterStep;

    // The scene whose handles the drag steps move, and whose handles "click"
    // clicks when the scene knows the name (null: no scene).
    void SetScene(IScriptedScene* scene) { scene_ = scene; }
    IScriptedScene* GetScene() const { return scene_; }
    // How a document id names an object (default: the document's id scheme).
    void SetObjectResolver(std::function<SelectableObject*(const std::string&)> resolver) { resolver_ = std::move(resolver); }
    // How the dump names objects (default: their names).
    void SetObjectNamer(std::function<std::string(const CKVObject*)> namer) { namer_ = std::move(namer); }

    // The form dump with the message boxes, dialogs and delayed actions of this user's time.
    nlohmann::json Dump() const;
    BaseStrategyForm& GetForm() const { return form_; }

    // kvpf::IDialogPresenter
    CString RunModal(kvpf::ModalDialog& dialog) override;

private:
    struct DialogAnswer {
        std::string name;
        std::string answer;
        std::vector<Step> steps;
    };
    int MessagePresenter(const KVMessageBox::Request& request, CString& answeredBy);
    std::vector<kvpf::BaseControl*> Roots() const;
    IScriptedScene& SceneFor(const std::string& handle) const;
    void Dispatch(const Step& step);

    BaseStrategyForm& form_;
    CKvw32Doc* document_;
    IScriptedScene* scene_ = nullptr;
    std::function<SelectableObject*(const std::string&)> resolver_;
    std::function<std::string(const CKVObject*)> namer_;
    std::deque<int> messageAnswers_;
    std::deque<DialogAnswer> dialogAnswers_;
    // The dialog whose block runs now: paths are found in it.
    std::vector<kvpf::DialogBase*> scope_;
    kvpf::IDialogPresenter* previousDialogPresenter_ = nullptr;
    KVMessageBox::Presenter previousMessagePresenter_;
    size_t messagesAtStart_ = 0;
    size_t dialogsAtStart_ = 0;
    int64_t clockAtStart_ = 0;
    std::string source_ = "script";
};

}  // namespace Kavri::Cam::UI
