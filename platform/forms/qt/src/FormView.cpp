#include "kavri/forms/qt/FormView.h"

#include "TreeView.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace Kavri::Cam::UI::QtView {
namespace {
QString Q(const CString& text) { return QString::fromStdString(text.ToUtf8()); }

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt wants a private runtime folder and complains on every start when the
// session has none (a terminal without a login session, CI): give it one of
// our own in the temporary folder, owned by the user and closed to others.
void EnsureRuntimeFolder() {
    if (EnvSet("XDG_RUNTIME_DIR")) return;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("kavricam-runtime-" + std::to_string(::getuid()));
    if (error) return;
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return;
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// Lays out a tree of widgets that was never shown, from what its widgets ask
// now. Such a tree refreshes its sizes only through layout events that are
// never processed while it stays hidden, so sizes asked before the widgets
// were polished would stand (a group box makes room for its title when it is
// polished): a frame came out lower than its rows and squeezed them, while
// other rows kept room they no longer needed. Every size kept is dropped, then
// each layout is laid out after its parent's.
void LayOutAfresh(QWidget& top) {
    const QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        widget->updateGeometry();
        if (QLayout* layout = widget->layout()) layout->invalidate();
    }
    if (QLayout* layout = top.layout()) layout->invalidate();
    std::function<void(QWidget&)> layOut = [&layOut](QWidget& widget) {
        if (QLayout* layout = widget.layout()) layout->activate();
        for (QObject* child : widget.children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (childWidget && !childWidget->isWindow() && !childWidget->isHidden()) layOut(*childWidget);
        }
    };
    layOut(top);
}
}  // namespace

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) == "offscreen") return false;
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

QApplication& Application() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureRuntimeFolder();
    static int argc = 1;
    static char name[] = "kavricam";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

class FormView::HeaderBar : public QTabBar {
public:
    using QTabBar::QTabBar;
};

FormView::FormView(BaseStrategyForm& form, ScriptedUser& user) : form_(form), user_(user) {
    Application();
    widget_ = std::make_unique<QWidget>();
    widget_->setObjectName(Q(form.GetName()));
    widget_->setWindowTitle(Q(form.GetName()));
    auto* layout = new QVBoxLayout(widget_.get());
    header_ = new HeaderBar(widget_.get());
    header_->setObjectName(QStringLiteral("!Header"));
    layout->addWidget(header_);
    external_ = std::make_unique<TreeView>(*form.GetExternalControls(), user, widget_.get());
    layout->addWidget(external_->GetWidget());
    scroll_ = new QScrollArea(widget_.get());
    pages_ = std::make_unique<TreeView>(*form.GetRootControl(), user, scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page keeps the height it asks for and the room left goes below it,
    // rather than into gaps between its rows; the secondary external controls
    // follow the page directly, not across that room at the window's foot.
    auto* content = new QWidget(scroll_);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(pages_->GetWidget());
    secondary_ = std::make_unique<TreeView>(*form.GetSecondaryExternalControls(), user, content);
    contentLayout->addWidget(secondary_->GetWidget());
    contentLayout->addStretch(1);
    scroll_->setWidget(content);
    layout->addWidget(scroll_, 1);
    QObject::connect(header_, &QTabBar::tabBarClicked, [this](int index) {
        if (index == form_.GetHeaderPageIndex()) return;
        const std::string error = user_.Try("page " + std::to_string(index), [this, index] { user_.Page(index); });
        if (!error.empty()) std::cerr << "refused: " << error << "\n";
        SyncHeader();
    });
    // Header texts and the page shown change with the page frames and the root.
    struct HeaderObserver : kvpf::IControlObserver {
        explicit HeaderObserver(FormView* v) : view(v) {}
        FormView* view;
        void OnControlChanged(kvpf::BaseControl&) override { view->SyncHeader(); }
        void OnChildrenChanged(kvpf::BaseControl&) override { view->SyncHeader(); }
    };
    headerObserver_ = std::make_unique<HeaderObserver>(this);
    form.GetRootControl()->AddObserver(headerObserver_.get());
    SyncHeader();
}

FormView::~FormView() {
    form_.GetRootControl()->RemoveObserver(headerObserver_.get());
    // The tree views go before the widgets they fill.
    external_.reset();
    pages_.reset();
    secondary_.reset();
}

QWidget* FormView::GetWidget() const { return widget_.get(); }

void FormView::SyncHeader() {
    IStrategyFormContext* context = form_.GetCtx();
    const int count = context ? context->GetHeaderSelectItemCount() : 0;
    const QSignalBlocker quiet(header_);
    while (header_->count() > count) header_->removeTab(header_->count() - 1);
    while (header_->count() < count) header_->addTab(QString());
    for (int i = 0; i < count; ++i) {
        const IHeaderSelectItem* item = context->GetHeaderSelectItem(i);
        header_->setTabText(i, Q(item->GetText()));
        header_->setTabToolTip(i, Q(item->GetSecondText()));
        header_->setTabData(i, Q(item->GetName()));
    }
    if (form_.GetHeaderPageIndex() >= 0) header_->setCurrentIndex(form_.GetHeaderPageIndex());
}

nlohmann::json FormView::ListWidgets(bool boxes) const {
    nlohmann::json j;
    j["form"] = widget_->objectName().toStdString();
    nlohmann::json header = nlohmann::json::array();
    for (int i = 0; i < header_->count(); ++i) {
        nlohmann::json entry{{"name", header_->tabData(i).toString().toStdString()}};
        if (!header_->tabText(i).isEmpty()) entry["text"] = header_->tabText(i).toStdString();
        if (!header_->tabToolTip(i).isEmpty()) entry["secondText"] = header_->tabToolTip(i).toStdString();
        header.push_back(entry);
    }
    j["headerPages"] = header;
    j["headerPage"] = header_->count() > 0 ? header_->currentIndex() : -1;
    j["external"] = external_->List(boxes);
    j["pages"] = pages_->List(boxes);
    j["secondaryExternal"] = secondary_->List(boxes);
    return j;
}

bool FormView::SavePng(const std::string& file, int& width, int& height, std::string* error) {
    // A picture cannot scroll: the form is drawn, and grown by what the page
    // laid out beyond the visible area, until the page shows whole.
    constexpr int kLargest = 16384;
    QWidget* content = scroll_->widget();
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSize size(width, height);
    QPixmap pixmap;
    for (int pass = 0; pass < 4; ++pass) {
        widget_->resize(size);
        widget_->ensurePolished();
        LayOutAfresh(*widget_);
        pixmap = widget_->grab(QRect(QPoint(0, 0), size));  // sizes the scrolled page as it draws it
        const QSize room = scroll_->viewport()->size();
        // By the height the page asks for: the scroll area squeezes it into the room while it can.
        const int wanted = std::max(content->height(), content->sizeHint().height());
        const QSize beyond(std::max(0, content->width() - room.width()), std::max(0, wanted - room.height()));
        const QSize grown = (size + beyond).boundedTo({kLargest, kLargest});
        if (grown == size) break;
        size = grown;
    }
    // The window, when shown later, scrolls again.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (pixmap.isNull()) {
        if (error) *error = "the form could not be drawn";
        return false;
    }
    if (!pixmap.save(QString::fromStdString(file), "PNG")) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    width = size.width();
    height = size.height();
    return true;
}

void FormView::Show() {
    widget_->resize(520, 640);
    widget_->show();
    // Delayed actions follow the time that really passes while the window is open.
    auto* timer = new QTimer(widget_.get());
    auto* clock = new QElapsedTimer();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [clock] {
        const qint64 elapsed = clock->restart();
        kvpf::UiDispatcher::Instance().AdvanceAndRun(elapsed);
    });
    QObject::connect(widget_.get(), &QObject::destroyed, [clock] { delete clock; });
    timer->start(10);
}

// A modeless dialog's window: the widgets of its tree.
struct WindowPresenters::Window {
    // Deleted later: the window may be closed from its own signal.
    QDialog* window = new QDialog();
    std::unique_ptr<TreeView> view;
    ~Window() {
        view.reset();
        QObject::disconnect(window, nullptr, nullptr, nullptr);
        window->close();
        window->deleteLater();
    }
};

WindowPresenters::WindowPresenters(ScriptedUser& user) : user_(user), previous_(kvpf::Dialogs::SetPresenter(this)) {
    KVMessageBox::SetPresenter([](const KVMessageBox::Request& request, CString& answeredBy) {
        QMessageBox box;
        box.setWindowTitle(Q(request.caption));
        box.setText(Q(request.text));
        for (int answer : KVMessageBox::Answers(request.flags)) {
            const auto role = answer == IDCANCEL || answer == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
            box.addButton(QString::fromWCharArray(KVMessageBox::AnswerName(answer)), role)->setProperty("kvAnswer", answer);
        }
        box.exec();
        answeredBy = L"shown";
        QAbstractButton* clicked = box.clickedButton();
        return clicked ? clicked->property("kvAnswer").toInt() : KVMessageBox::SafeAnswer(request.flags);
    });
}

WindowPresenters::~WindowPresenters() {
    modeless_.clear();
    kvpf::Dialogs::SetPresenter(previous_);
    KVMessageBox::SetPresenter(nullptr);
}

CString WindowPresenters::RunModal(kvpf::ModalDialog& dialog) {
    QDialog window;
    window.setWindowTitle(Q(dialog.GetLabel()));
    if (dialog.GetWidth() > 0) window.resize(dialog.GetWidth(), dialog.GetHeight());
    auto* layout = new QVBoxLayout(&window);
    TreeView view(*dialog.GetRootControl(), user_, &window);
    layout->addWidget(view.GetWidget());
    // The dialog ends through its own buttons; the window follows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dialog.HasEnded()) window.done(dialog.GetResult());
    });
    watch.start(20);
    window.exec();
    if (!dialog.HasEnded()) dialog.EndDialog(kvpf::kDialogCancel);
    return L"shown";
}

void WindowPresenters::ShowModeless(kvpf::ModelessDialog& dialog) {
    auto window = std::make_unique<Window>();
    window->window->setWindowTitle(Q(dialog.GetLabel()));
    auto* layout = new QVBoxLayout(window->window);
    window->view = std::make_unique<TreeView>(*dialog.GetRootControl(), user_, window->window);
    layout->addWidget(window->view->GetWidget());
    // Closing the window closes the dialog.
    kvpf::ModelessDialog* model = &dialog;
    QObject::connect(window->window, &QDialog::finished, [model](int) { model->Close(); });
    window->window->show();
    modeless_[&dialog] = std::move(window);
}

void WindowPresenters::CloseModeless(kvpf::ModelessDialog& dialog) {
    auto it = modeless_.find(&dialog);
    if (it == modeless_.end()) return;
    modeless_.erase(it);
}

}  // namespace Kavri::Cam::UI::QtView
