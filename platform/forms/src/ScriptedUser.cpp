#include "kavri/forms/ScriptedUser.h"

#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <sstream>

namespace Kavri::Cam::UI {
namespace {
using kvpf::UserActionError;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int ToInt(const std::string& text, const std::string& what) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw UserActionError(what + " must be a whole number, not \"" + text + "\"");
    return value;
}

double ToNumber(const std::string& text, const std::string& what) {
    size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value))
        throw UserActionError(what + " must be a number, not \"" + text + "\"");
    return value;
}

bool OnOff(const std::string& text) {
    const std::string v = Lower(text);
    if (v == "on" || v == "true" || v == "1") return true;
    if (v == "off" || v == "false" || v == "0") return false;
    throw UserActionError("give on or off, not \"" + text + "\"");
}

template <class T>
T& Expect(kvpf::BaseControl& control, const char* what) {
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed) throw UserActionError(control.GetPath() + " is a " + control.GetKindName() + ", not " + what);
    return *typed;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Words of a line: blanks separate, double quotes keep blanks (\" and \\ inside).
std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) throw std::runtime_error(where + ": a quoted text is not closed");
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}
}  // namespace

ScriptError::ScriptError(std::string source, int line, const std::string& message)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message), line_(line) {}

std::string ScriptedUser::Step::Text() const {
    std::string text;
    for (const std::string& w : words) {
        const bool quote = w.empty() || w.find_first_of(" \t\"") != std::string::npos;
        text += (text.empty() ? "" : " ") + (quote ? "\"" + w + "\"" : w);
    }
    return text;
}

ScriptedUser::ScriptedUser(FormHost& host) : ScriptedUser(*host.GetForm(), &host.GetDocument()) {}

ScriptedUser::ScriptedUser(BaseStrategyForm& form, CKvw32Doc* document) : form_(form), document_(document) {
    previousDialogPresenter_ = kvpf::Dialogs::SetPresenter(this);
    previousMessagePresenter_ = KVMessageBox::SetPresenter(
        [this](const KVMessageBox::Request& request, CString& by) { return MessagePresenter(request, by); });
    messagesAtStart_ = KVMessageBox::GetRecord().size();
    dialogsAtStart_ = kvpf::Dialogs::GetRecord().size();
    clockAtStart_ = kvpf::UiDispatcher::Instance().Now();
}

ScriptedUser::~ScriptedUser() {
    kvpf::Dialogs::SetPresenter(previousDialogPresenter_);
    KVMessageBox::SetPresenter(std::move(previousMessagePresenter_));
}

std::vector<kvpf::BaseControl*> ScriptedUser::Roots() const {
    if (!scope_.empty()) return {scope_.back()->GetRootControl()};
    return {form_.GetExternalControls(), form_.GetRootControl(), form_.GetSecondaryExternalControls()};
}

kvpf::BaseControl& ScriptedUser::Find(const std::string& path) const {
    std::vector<kvpf::BaseControl*> current;
    std::string rest = path;
    if (rest.rfind("dialog:", 0) == 0) {
        const std::string tail = rest.substr(7);
        const size_t slash = tail.find('/');
        const std::string name = tail.substr(0, slash);
        kvpf::DialogBase* dialog = kvpf::Dialogs::FindOpen(CString(name.c_str()));
        if (!dialog) throw UserActionError("no open dialog is named \"" + name + "\"");
        current = {dialog->GetRootControl()};
        rest = slash == std::string::npos ? std::string() : tail.substr(slash + 1);
        if (rest.empty()) return *dialog->GetRootControl();
    } else {
        current = Roots();
    }
    for (const std::string& segment : Split(rest, '/')) {
        if (segment.empty()) throw UserActionError("control path \"" + path + "\" has an empty name");
        std::vector<kvpf::BaseControl*> found;
        for (kvpf::BaseControl* start : current) {
            for (const auto& child : start->GetChildren())
                child->Visit([&](kvpf::BaseControl& c) {
                    const std::string name = c.GetName().ToUtf8();
                    const std::string kind = std::string("(") + c.GetKindName() + ")";
                    if ((name == segment || (name.empty() && kind == segment)) &&
                        std::find(found.begin(), found.end(), &c) == found.end())
                        found.push_back(&c);
                    return true;
                });
        }
        if (found.empty()) throw UserActionError("no control is named \"" + segment + "\" (path \"" + path + "\")");
        current = std::move(found);
    }
    if (current.size() > 1) {
        std::string list;
        for (size_t i = 0; i < current.size() && i < 4; ++i) list += (i ? ", " : "") + current[i]->GetPath();
        throw UserActionError("path \"" + path + "\" names " + std::to_string(current.size()) +
                              " controls (" + list + "); give more of the path");
    }
    return *current.front();
}

void ScriptedUser::Page(int index) {
    const int count = form_.GetCtx() ? form_.GetCtx()->GetHeaderSelectItemCount() : 0;
    if (index < -1 || index >= count)
        throw UserActionError("the form has " + std::to_string(count) + " header pages; there is no page " + std::to_string(index));
    form_.SelectHeaderPage(index);
}

void ScriptedUser::Page(const std::string& tabControl, int index) { Page(Find(tabControl), index); }

void ScriptedUser::Page(kvpf::BaseControl& tabControl, int index) {
    Expect<kvpf::TabControl>(tabControl, "a tab control").UserSelectTab(index);
}

void ScriptedUser::Type(const std::string& path, const std::string& text) { Type(Find(path), text); }

void ScriptedUser::Type(kvpf::BaseControl& control, const std::string& text) {
    Expect<kvpf::NumericInputControl>(control, "a numeric input").UserType(CString(text.c_str()));
}

void ScriptedUser::Clear(const std::string& path) { Clear(Find(path)); }

void ScriptedUser::Clear(kvpf::BaseControl& control) {
    if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(&control))
        input->UserClear();
    else if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(&control))
        select->UserClear();
    else
        throw UserActionError(control.GetPath() + " is a " + control.GetKindName() + ": only inputs and object selects are cleared");
}

void ScriptedUser::Select(const std::string& path, const std::string& item) {
    auto& select = Expect<kvpf::SelectControl>(Find(path), "a select");
    if (!item.empty() && item[0] == '#') {
        const int id = ToInt(item.substr(1), "a custom id");
        const int index = select.FindIndexByCustomId(id);
        if (index < 0) throw UserActionError(select.GetPath() + " has no item with custom id " + std::to_string(id));
        select.UserSelect(index);
        return;
    }
    for (int i = 0; i < select.GetItemCount(); ++i)
        if (select.GetItem(i).text.ToUtf8() == item) {
            select.UserSelect(i);
            return;
        }
    throw UserActionError(select.GetPath() + " has no item \"" + item + "\"");
}

void ScriptedUser::SelectIndex(kvpf::BaseControl& control, int index) {
    Expect<kvpf::SelectControl>(control, "a select").UserSelect(index);
}

void ScriptedUser::Check(const std::string& path, bool on) { Check(Find(path), on); }

void ScriptedUser::Check(kvpf::BaseControl& control, bool on) {
    if (auto* toggle = dynamic_cast<kvpf::ToggleControl*>(&control))
        toggle->UserSetChecked(on);
    else if (auto* frame = dynamic_cast<kvpf::FrameControl*>(&control))
        frame->UserSetChecked(on);
    else
        throw UserActionError(control.GetPath() + " is a " + control.GetKindName() + ": only check boxes and frames are checked");
}

void ScriptedUser::Lock(const std::string& path) { Lock(Find(path)); }

void ScriptedUser::Lock(kvpf::BaseControl& control) { control.UserToggleLock(); }

void ScriptedUser::Click(const std::string& path) { Click(Find(path)); }

void ScriptedUser::Click(kvpf::BaseControl& control) {
    if (auto* button = dynamic_cast<kvpf::ButtonControl*>(&control))
        button->UserClick();
    else if (auto* expander = dynamic_cast<kvpf::ExpanderControl*>(&control))
        expander->UserToggleExpanded();
    else if (control.IsLockable())
        control.UserToggleLock();
    else
        throw UserActionError(control.GetPath() + " is a " + control.GetKindName() + ": nothing happens when it is clicked");
}

void ScriptedUser::Button(const std::string& path, const std::string& button) {
    auto& input = Expect<kvpf::InputControlBase>(Find(path), "an input with buttons");
    int index = input.FindAdditionalButton(CString(button.c_str()));
    if (index < 0) index = ToInt(button, "a button of " + input.GetPath());
    input.UserClickAdditionalButton(index);
}

void ScriptedUser::Button(kvpf::BaseControl& control, int index) {
    Expect<kvpf::InputControlBase>(control, "an input with buttons").UserClickAdditionalButton(index);
}

void ScriptedUser::Focus(const std::string& path) { Focus(Find(path)); }

void ScriptedUser::Focus(kvpf::BaseControl& control) { control.UserFocus(); }

bool ScriptedUser::Pick(const std::string& documentId) {
    if (!scope_.empty()) throw UserActionError("the scene takes no picks while a dialog is open");
    SelectableObject* object = nullptr;
    if (resolver_) {
        object = resolver_(documentId);
    } else if (document_) {
        if (CKVObject* found = document_->FindObject(UidOfDocumentId(documentId))) object = found->AsSelectableObject();
    }
    if (!object) throw UserActionError("the document has no object with id \"" + documentId + "\"");
    return form_.Pick(GenericObjectInfo(object));
}

void ScriptedUser::Remove(const std::string& path, int index) {
    Expect<kvpf::ObjectSelectControl>(Find(path), "an object select").UserRemoveAt(index);
}

void ScriptedUser::Row(const std::string& path, int row) { Row(Find(path), row); }

void ScriptedUser::Row(kvpf::BaseControl& control, int row) {
    if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(&control)) {
        select->UserSelectRows({row});
        return;
    }
    Expect<kvpf::SimpleListControl>(control, "a list").UserSelectRow(row);
}

void ScriptedUser::Rows(const std::string& path, std::vector<int> rows) {
    Expect<kvpf::ObjectSelectControl>(Find(path), "an object select").UserSelectRows(std::move(rows));
}

void ScriptedUser::Cell(const std::string& path, int row, int column, const std::string& value) {
    Cell(Find(path), row, column, value);
}

void ScriptedUser::Cell(kvpf::BaseControl& control, int row, int column, const std::string& value) {
    Expect<kvpf::SimpleListControl>(control, "a list").UserEditCell(row, column, CString(value.c_str()));
}

void ScriptedUser::ListButton(const std::string& path, const std::string& button) {
    auto& list = Expect<kvpf::SimpleListControl>(Find(path), "a list");
    const std::string b = Lower(button);
    const int kind = b == "add"      ? kvpf::ListStandardButton::Add
                     : b == "remove" ? kvpf::ListStandardButton::Remove
                     : b == "up"     ? kvpf::ListStandardButton::MoveUp
                     : b == "down"   ? kvpf::ListStandardButton::MoveDown
                                     : 0;
    if (kind == 0) throw UserActionError("a list has the buttons add, remove, up and down, not \"" + button + "\"");
    list.UserStandardButton(kind);
}

void ScriptedUser::Menu(const std::string& path, const std::string& item) {
    auto& button = Expect<kvpf::ButtonControl>(Find(path), "a button");
    if (!button.GetMenu()) throw UserActionError(button.GetPath() + " has no menu");
    if (!item.empty() && item[0] == '#') {
        button.UserChooseMenuItem(ToInt(item.substr(1), "a menu item id"));
        return;
    }
    for (const kvpf::Menu::Item& entry : button.GetMenu()->GetItems())
        if (entry.text.ToUtf8() == item) {
            button.UserChooseMenuItem(entry.id);
            return;
        }
    throw UserActionError("the menu of " + button.GetPath() + " has no item \"" + item + "\"");
}

void ScriptedUser::MenuItem(kvpf::BaseControl& control, int id) {
    Expect<kvpf::ButtonControl>(control, "a button").UserChooseMenuItem(id);
}

std::string ScriptedUser::Try(const std::string& what, const std::function<void()>& operation) {
    std::string error;
    try {
        operation();
    } catch (const std::exception& e) {
        error = what + ": " + e.what();
    }
    if (AfterStep) AfterStep(what);
    return error;
}

void ScriptedUser::Wait(int milliseconds) {
    if (milliseconds < 0) throw UserActionError("cannot wait a negative time");
    kvpf::UiDispatcher::Instance().AdvanceAndRun(milliseconds);
}

IScriptedScene& ScriptedUser::SceneFor(const std::string& handle) const {
    if (!scope_.empty()) throw UserActionError("the scene takes no drags while a dialog is open");
    if (!scene_) throw UserActionError("no scene is shown, so there is no handle \"" + handle + "\"");
    return *scene_;
}

void ScriptedUser::DragTo(const std::string& handle, const KVM::SSE::Vector3d& point, const std::string& onto) {
    SceneFor(handle).DragTo(handle, point, onto);
}

void ScriptedUser::DragBy(const std::string& handle, double distance) { SceneFor(handle).DragBy(handle, distance); }

void ScriptedUser::DragAlong(const std::string& handle, double position) {
    SceneFor(handle).DragAlong(handle, position);
}

void ScriptedUser::ClickHandle(const std::string& handle) { SceneFor(handle).Click(handle); }

void ScriptedUser::AnswerNextMessage(const std::string& answer) {
    const int a = KVMessageBox::AnswerByName(CString(answer.c_str()));
    if (a == 0) throw UserActionError("a message box is answered ok, cancel, yes or no, not \"" + answer + "\"");
    messageAnswers_.push_back(a);
}

void ScriptedUser::AnswerNextDialog(const std::string& name, const std::string& answer) {
    const std::string a = Lower(answer);
    if (a != "ok" && a != "cancel") throw UserActionError("a dialog is answered ok or cancel, not \"" + answer + "\"");
    dialogAnswers_.push_back(DialogAnswer{name, a, {}});
}

void ScriptedUser::AnswerNextDialog(const std::string& name, std::vector<Step> steps) {
    dialogAnswers_.push_back(DialogAnswer{name, std::string(), std::move(steps)});
}

int ScriptedUser::MessagePresenter(const KVMessageBox::Request& request, CString& answeredBy) {
    int answer;
    if (!messageAnswers_.empty()) {
        answer = messageAnswers_.front();
        messageAnswers_.pop_front();
        answeredBy = L"scripted";
    } else {
        answer = KVMessageBox::SafeAnswer(request.flags);
        answeredBy = L"default";
    }
    std::cerr << "message box: " << request.text.ToUtf8() << " [answered "
              << CString(KVMessageBox::AnswerName(answer)).ToUtf8()
              << (answeredBy == L"default" ? ": no answer scripted]\n" : "]\n");
    return answer;
}

CString ScriptedUser::RunModal(kvpf::ModalDialog& dialog) {
    const std::string name = dialog.GetName().ToUtf8();
    const std::string label = dialog.GetLabel().ToUtf8();
    auto it = std::find_if(dialogAnswers_.begin(), dialogAnswers_.end(),
                           [&](const DialogAnswer& a) { return a.name == name || (!label.empty() && a.name == label); });
    if (it == dialogAnswers_.end()) {
        std::cerr << "dialog " << name << ": no answer scripted; answered Cancel\n";
        dialog.EndDialog(kvpf::kDialogCancel);
        return L"default";
    }
    const DialogAnswer answer = *it;
    dialogAnswers_.erase(it);
    if (!answer.answer.empty()) {
        if (answer.answer == "ok") {
            if (kvpf::ButtonControl* accept = dialog.GetStandardButton(kvpf::StandardButton::Accept))
                accept->UserClick();
            else
                dialog.EndDialog(kvpf::kDialogOk);
        } else {
            dialog.EndDialog(kvpf::kDialogCancel);
        }
        return L"scripted";
    }
    scope_.push_back(&dialog);
    struct Pop {
        std::vector<kvpf::DialogBase*>& scope;
        ~Pop() { scope.pop_back(); }
    } pop{scope_};
    for (const Step& step : answer.steps) {
        if (dialog.HasEnded()) break;
        RunStep(step);
    }
    if (!dialog.HasEnded()) {
        std::cerr << "dialog " << name << ": still open after its scripted steps; answered Cancel\n";
        dialog.EndDialog(kvpf::kDialogCancel);
    }
    return L"scripted";
}

std::vector<ScriptedUser::Step> ScriptedUser::Parse(const std::string& script, const std::string& source) {
    std::vector<std::vector<Step>*> stack;
    std::vector<Step> steps;
    stack.push_back(&steps);
    std::vector<int> openLines;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        try {
            words = Words(line, source + ":" + std::to_string(number));
        } catch (const std::runtime_error& e) {
            throw ScriptError(source, number, "a quoted text is not closed");
        }
        if (words.empty()) continue;
        if (words[0] == "end") {
            if (stack.size() == 1) throw ScriptError(source, number, "\"end\" without a dialog block to end");
            stack.pop_back();
            openLines.pop_back();
            continue;
        }
        Step step;
        step.line = number;
        step.words = words;
        if (words[0] == "dialog" && words.size() == 2) {
            step.isBlock = true;
            stack.back()->push_back(std::move(step));
            stack.push_back(&stack.back()->back().block);
            openLines.push_back(number);
            continue;
        }
        stack.back()->push_back(std::move(step));
    }
    if (stack.size() > 1) throw ScriptError(source, openLines.back(), "the dialog block is not closed by \"end\"");
    return steps;
}

void ScriptedUser::Run(const std::string& script, const std::string& source) {
    source_ = source;
    for (const Step& step : Parse(script, source)) RunStep(step);
}

void ScriptedUser::RunStep(const Step& step) {
    try {
        Dispatch(step);
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(source_, step.line, step.Text() + ": " + e.what());
    }
    if (AfterStep) AfterStep(step.Text());
}

void ScriptedUser::Dispatch(const Step& step) {
    const std::vector<std::string>& w = step.words;
    const std::string& command = w[0];
    auto need = [&](size_t count, const char* usage) {
        if (w.size() != count) throw UserActionError(std::string("usage: ") + usage);
    };
    if (command == "page") {
        if (w.size() == 2)
            Page(ToInt(w[1], "a page"));
        else if (w.size() == 3)
            Page(w[1], ToInt(w[2], "a page"));
        else
            throw UserActionError("usage: page N, or page TABCONTROL N");
    } else if (command == "type") {
        need(3, "type PATH TEXT");
        Type(w[1], w[2]);
    } else if (command == "clear") {
        need(2, "clear PATH");
        Clear(w[1]);
    } else if (command == "select") {
        need(3, "select PATH ITEM");
        Select(w[1], w[2]);
    } else if (command == "check") {
        need(3, "check PATH on|off");
        Check(w[1], OnOff(w[2]));
    } else if (command == "lock") {
        need(2, "lock PATH");
        Lock(w[1]);
    } else if (command == "click") {
        need(2, "click PATH, or click HANDLE");
        if (scene_ && scope_.empty() && scene_->HasHandle(w[1]))
            ClickHandle(w[1]);
        else
            Click(w[1]);
    } else if (command == "drag") {
        const char* usage = "usage: drag HANDLE to X Y Z [onto OBJECT], drag HANDLE by DISTANCE, drag HANDLE along POSITION";
        if (w.size() == 4 && w[2] == "by")
            DragBy(w[1], ToNumber(w[3], "a distance"));
        else if (w.size() == 4 && w[2] == "along")
            DragAlong(w[1], ToNumber(w[3], "a position along the wire"));
        else if ((w.size() == 6 || (w.size() == 8 && w[6] == "onto")) && w[2] == "to")
            DragTo(w[1], {ToNumber(w[3], "X"), ToNumber(w[4], "Y"), ToNumber(w[5], "Z")}, w.size() == 8 ? w[7] : "");
        else
            throw UserActionError(usage);
    } else if (command == "button") {
        need(3, "button PATH INDEX|ID");
        Button(w[1], w[2]);
    } else if (command == "focus") {
        need(2, "focus PATH");
        Focus(w[1]);
    } else if (command == "pick") {
        need(2, "pick DOCUMENT-ID");
        Pick(w[1]);
    } else if (command == "remove") {
        need(3, "remove PATH INDEX");
        Remove(w[1], ToInt(w[2], "an index"));
    } else if (command == "row") {
        if (w.size() < 3) throw UserActionError("usage: row PATH ROW, or row OBJECTSELECT ROW...");
        if (w.size() == 3) {
            Row(w[1], ToInt(w[2], "a row"));
        } else {
            std::vector<int> rows;
            for (size_t i = 2; i < w.size(); ++i) rows.push_back(ToInt(w[i], "a row"));
            Rows(w[1], std::move(rows));
        }
    } else if (command == "cell") {
        need(5, "cell PATH ROW COLUMN VALUE");
        Cell(w[1], ToInt(w[2], "a row"), ToInt(w[3], "a column"), w[4]);
    } else if (command == "list") {
        need(3, "list PATH add|remove|up|down");
        ListButton(w[1], w[2]);
    } else if (command == "menu") {
        need(3, "menu PATH ITEM");
        Menu(w[1], w[2]);
    } else if (command == "message") {
        need(2, "message ok|cancel|yes|no");
        AnswerNextMessage(w[1]);
    } else if (command == "dialog") {
        if (step.isBlock)
            AnswerNextDialog(w[1], step.block);
        else {
            need(3, "dialog NAME ok|cancel, or a block: dialog NAME ... end");
            AnswerNextDialog(w[1], w[2]);
        }
    } else if (command == "wait") {
        need(2, "wait MILLISECONDS");
        Wait(ToInt(w[1], "a time"));
    } else {
        throw UserActionError("unknown command \"" + command +
                              "\" (page, type, clear, select, check, lock, click, button, focus, pick, remove, row, "
                              "cell, list, menu, message, dialog, wait, drag)");
    }
}

nlohmann::json ScriptedUser::Dump() const {
    kvpf::DumpOptions options;
    options.objectName = namer_;
    nlohmann::json j = DumpForm(form_, options);
    nlohmann::json messages = nlohmann::json::array();
    const auto record = KVMessageBox::GetRecord();
    for (size_t i = messagesAtStart_; i < record.size(); ++i)
        messages.push_back({{"text", record[i].text.ToUtf8()},
                            {"answer", CString(KVMessageBox::AnswerName(record[i].answer)).ToUtf8()},
                            {"by", record[i].answeredBy.ToUtf8()}});
    j["messages"] = messages;
    nlohmann::json dialogs = nlohmann::json::array();
    const auto runs = kvpf::Dialogs::GetRecord();
    for (size_t i = dialogsAtStart_; i < runs.size(); ++i)
        dialogs.push_back({{"name", runs[i].name.ToUtf8()},
                           {"label", runs[i].label.ToUtf8()},
                           {"result", runs[i].result == kvpf::kDialogOk ? "ok" : "cancel"},
                           {"by", runs[i].answeredBy.ToUtf8()}});
    j["dialogs"] = dialogs;
    nlohmann::json open = nlohmann::json::array();
    for (kvpf::DialogBase* dialog : kvpf::Dialogs::GetOpen())
        if (!dialog->IsModal()) open.push_back(kvpf::DumpDialog(*dialog, options));
    j["openDialogs"] = open;
    const auto& dispatcher = kvpf::UiDispatcher::Instance();
    j["clock"] = {{"elapsed", dispatcher.Now() - clockAtStart_}, {"waiting", dispatcher.GetWaitingCount()}};
    return j;
}

}  // namespace Kavri::Cam::UI
