// The Qt view of the sample form: after every step of the script its widgets
// show what the model holds; it draws a PNG without a display; input in a
// widget goes through the scripted user.

#include "SampleForm.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/forms/qt/FormView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QScrollArea>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace FormsTest;

namespace {
struct ViewSession {
    SampleJob job;
    SampleUI ui{job.types};
    UI::FormHost host{job.document, *job.machining, ui};
    std::unique_ptr<UI::ScriptedUser> user;
    std::unique_ptr<UI::QtView::FormView> view;

    ViewSession() {
        // No display is needed: the test asks for Qt's offscreen platform itself.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        UI::QtView::Application();
        kvpf::UiDispatcher::Instance().Reset();
        host.Open();
        user = std::make_unique<UI::ScriptedUser>(host);
        view = std::make_unique<UI::QtView::FormView>(*host.GetForm(), *user);
    }
    nlohmann::json Model() const { return UI::DumpForm(*host.GetForm(), kvpf::DumpOptions{true, {}}); }
    template <class W>
    W* Widget(const char* control) const {
        QWidget* container = view->GetWidget()->findChild<QWidget*>(control);
        return container ? container->findChild<W*>() : nullptr;
    }
};
}  // namespace

TEST(FormView, WidgetsShowTheModelAfterEveryStepOfTheScript) {
    ViewSession s;
    EXPECT_EQ(s.view->ListWidgets(), s.Model()) << "on opening";
    int steps = 0;
    s.user->AfterStep = [&](const std::string& step) {
        ++steps;
        EXPECT_EQ(s.view->ListWidgets(), s.Model()) << "after " << step;
    };
    s.user->Run(SampleScript(), "sample-form.script");
    EXPECT_GT(steps, 20);
}

TEST(FormView, DrawsThePngWithoutADisplay) {
    ViewSession s;
    s.user->Run("page 1\n");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kavri-sample-form.png";
    std::string error;
    // Asked far too small: the picture grows until the page shows whole,
    // nothing beyond the page area's right or bottom edge.
    int width = 200, height = 150;
    ASSERT_TRUE(s.view->SavePng(file.string(), width, height, &error)) << error;
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(width, height));
    EXPECT_GE(width, 200);
    EXPECT_GT(height, 150);
    const auto* area = s.view->GetWidget()->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    EXPECT_LE(area->widget()->height(), area->viewport()->height());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);  // text and frames, not one blank colour
    std::filesystem::remove(file);
}

TEST(FormView, WidgetInputGoesThroughTheScriptedUser) {
    ViewSession s;
    s.user->Run("page 1\n");
    QLineEdit* length = s.Widget<QLineEdit>("LeadLength");
    ASSERT_NE(length, nullptr);
    length->setText(QStringLiteral("6"));
    length->editingFinished();
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&s.job.Strategy(), s.job.types.leadLength).GetValueAs(KVUnits::Millimeter), 6.0);

    QGroupBox* frame = s.Widget<QGroupBox>("LeadFrame");
    ASSERT_NE(frame, nullptr);
    frame->setChecked(false);
    frame->clicked(false);
    EXPECT_FALSE(BoolParameterAccessor(&s.job.Strategy(), s.job.types.useLead).GetValue());

    // The grid is disabled now: typing is refused and the box shows the model again.
    testing::internal::CaptureStderr();
    length->setText(QStringLiteral("9"));
    length->editingFinished();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it is disabled"), std::string::npos);
    EXPECT_EQ(length->text().toStdString(), "6");
    EXPECT_EQ(s.view->ListWidgets(), s.Model());
}

TEST(FormView, WindowPresentersAskThroughQtWindows) {
    ViewSession s;
    UI::QtView::WindowPresenters presenters(*s.user);
    kvpf::ModalDialog dialog(L"Ask");
    dialog.SetLabel(L"Ask");
    dialog.AddStandardButton(kvpf::StandardButton::Accept);
    // The person presses OK in the window.
    QTimer::singleShot(20, [&] { dialog.GetStandardButton(kvpf::StandardButton::Accept)->UserClick(); });
    EXPECT_EQ(dialog.DoModal(), kvpf::kDialogOk);
    EXPECT_EQ(kvpf::Dialogs::GetRecord().back().answeredBy, CString(L"shown"));

    QTimer::singleShot(20, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Yes")) button->click();
    });
    EXPECT_EQ(KVMessageBox::Show(L"Keep the link?", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(KVMessageBox::GetRecord().back().answeredBy, CString(L"shown"));
}

}  // namespace KAVRI_UNIT_ID
