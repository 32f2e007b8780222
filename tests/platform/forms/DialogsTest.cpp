// Dialogs, message boxes, the part-information dialog, menus, pick filters
// and image keys.

#include "SampleForm.h"
#include "kavri/forms/Dialogs.h"
#include "kavri/forms/Image.h"
#include "kavri/forms/Menu.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/MessageBox.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace FormsTest;

namespace {
class CountDialog : public kvpf::ModalDialog {
public:
    CountDialog() : kvpf::ModalDialog(L"Count") {
        input = GetContentAdder().Add(kvpf::NumericInputControl::Create(L"Value"));
        AddStandardButton(kvpf::StandardButton::Accept)->OnClick() += [this] { accepted = input->GetValue(); };
        AddStandardButton(kvpf::StandardButton::Cancel);
    }
    kvpf::NumericInputControl* input;
    double accepted = -1;
};

struct Scripted {
    SampleJob job;
    std::shared_ptr<UI::BaseStrategyForm> form =
        std::make_shared<UI::BaseStrategyForm>(std::make_shared<UI::StrategyFormContext>(&job.document, job.machining), L"F");
    UI::ScriptedUser user{*form, &job.document};
};
}  // namespace

TEST(FormDialogs, ModalDialogsAnswerCancelWhenNobodyAnswers) {
    CountDialog dialog;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.DoModal(), kvpf::kDialogCancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "dialog Count: nobody to answer it; answered Cancel\n");
    EXPECT_EQ(dialog.accepted, -1);
    EXPECT_EQ(kvpf::Dialogs::GetRecord().back().answeredBy, CString(L"default"));
}

TEST(FormDialogs, ScriptedAnswersPressButtonsOrRunSteps) {
    Scripted s;
    s.user.Run("dialog Count ok\n");
    CountDialog first;
    EXPECT_EQ(first.DoModal(), kvpf::kDialogOk);
    EXPECT_EQ(first.accepted, 0);  // the accept button's own handler ran
    s.user.Run("dialog Count\n  type Value 4\n  click Accept\nend\ndialog Count\n  type Value 9\nend\n");
    CountDialog second, third;
    EXPECT_EQ(second.DoModal(), kvpf::kDialogOk);
    EXPECT_EQ(second.accepted, 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(third.DoModal(), kvpf::kDialogCancel);  // its steps left it open
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "dialog Count: still open after its scripted steps; answered Cancel\n");
    EXPECT_EQ(third.input->GetValue(), 9);
}

TEST(FormDialogs, MessageBoxesTakeTheScriptedOrTheSafestAnswer) {
    struct Row {
        unsigned flags;
        int safe;
    };
    for (const Row& row : {Row{MB_OK, IDOK}, Row{MB_OKCANCEL, IDCANCEL}, Row{MB_YESNO, IDNO}, Row{MB_YESNOCANCEL, IDCANCEL}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(KVMessageBox::Show(L"Go on?", row.flags), row.safe);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("message box: Go on? [answered"), std::string::npos);
    }
    Scripted s;
    s.user.Run("message yes\nmessage ok\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(KVMessageBox::Show(L"Replace the link?", MB_YESNO), IDYES);
    EXPECT_EQ(KVMessageBox::Show(L"Delete?", MB_YESNO), IDNO);  // "ok" is no answer of a yes/no box
    EXPECT_EQ(KVMessageBox::Show(L"Delete?", MB_YESNO), IDNO);  // nothing queued
    testing::internal::GetCapturedStderr();
    const auto record = KVMessageBox::GetRecord();
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(record[record.size() - 3].answeredBy, CString(L"scripted"));
    EXPECT_EQ(record.back().answeredBy, CString(L"default"));
}

TEST(PartInfoDialog, IncludeColumnRewritesTheExcludedIdsOfItsOwnAccessorCopy) {
    SampleJob job;
    auto excluded = Descriptor(L"ExcludedGeometries", std::make_unique<StringValue>());
    Parameters set(std::make_shared<ParametersType>(CString(L"G"), UniqueIdentifier::FromWords(9, 9, 9, 9), 1,
                                                    std::vector{excluded}));
    StringParameterAccessor(&set, excluded).SetValue(L"77;" + job.p2->GetObjectID().toString());
    int calls = 0;
    std::unique_ptr<UI::PartInfoDialog> dialog;
    {
        const StringParameterAccessor temporary(&set, excluded);  // the caller's accessor goes away
        dialog = std::make_unique<UI::PartInfoDialog>(
            job.part, temporary, std::vector{GenericObjectInfo(job.p1), GenericObjectInfo(job.p2), GenericObjectInfo(job.p3)});
    }
    dialog->SetColumnCallback(UI::PartInfoDialog::kIncludeColumn, [&] { ++calls; });
    dialog->Show();
    kvpf::SimpleListControl* list = dialog->GetList();
    EXPECT_EQ(list->GetCellCheck(0, 7), kvpf::CheckState::Checked);
    EXPECT_EQ(list->GetCellCheck(1, 7), kvpf::CheckState::Unchecked);
    EXPECT_EQ(list->GetCellText(0, 1), CString(L"point"));

    list->UserEditCell(0, 7, L"off");
    list->UserEditCell(1, 7, L"on");
    const CString p1 = job.p1->GetObjectID().toString();
    EXPECT_EQ(StringParameterAccessor(&set, excluded).GetValue(), L"77;" + p1);  // the unknown id stays
    EXPECT_EQ(calls, 2);

    dialog->UseColumnInclude(false);
    EXPECT_THROW(list->UserEditCell(2, 7, L"off"), kvpf::UserActionError);
    EXPECT_EQ(kvpf::Dialogs::FindOpen(L"PartInfo"), dialog.get());
    dialog->Close();
    EXPECT_EQ(kvpf::Dialogs::FindOpen(L"PartInfo"), nullptr);
}

TEST(PartInfoDialog, IdentifierStringJoinsTheRepresentationChain) {
    SampleJob job;
    GenericObjectInfo info(job.p1);
    EXPECT_EQ(UI::PartInfoDialog::ObjectIdString(info), job.p1->GetObjectID().toString());
    info.key.SetChain(ShortKVObjectIDArray{{12, 40, 0xFFFFFFFFu}});
    EXPECT_EQ(UI::PartInfoDialog::ObjectIdString(info), CString(L"12_40_0"));
    EXPECT_EQ(UI::PartInfoDialog::ObjectIdString(GenericObjectInfo()), CString());
}

TEST(FormMenus, ContextMenuKeepsPlainItemsInOrder) {
    CMenu menu;
    EXPECT_TRUE(AppendMenuW(menu.GetSafeHmenu(), MF_STRING, 20, L"Write kernel file"));
    EXPECT_TRUE(menu.AppendMenuW(MF_STRING, 47, L"Write parameters"));
    EXPECT_FALSE(menu.AppendMenuW(MF_STRING, 48, L""));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetItems()[1], (CMenu::Item{MF_STRING, 47, CString(L"Write parameters")}));
}

TEST(PickFilters, TheSetAcceptsWhatOneFilterAcceptsAndLogsEveryCall) {
    SampleJob job;
    CFilterOrSet set;
    set.SetMode(4);
    set.AddFilter(set.MakeBaseFilter(GR_Part));
    set.AddFilter(set.Combine({std::make_shared<CSearchFilter>(GR_Point3D), std::make_shared<CSearchFilter>(GR_Point3D)}));
    EXPECT_TRUE(set.CanSelect(GenericObjectInfo(job.part)));
    EXPECT_TRUE(set.CanSelect(GenericObjectInfo(job.p1)));
    EXPECT_FALSE(set.CanSelect(GenericObjectInfo(job.workplane)));
    set.Clear();
    EXPECT_FALSE(set.CanSelect(GenericObjectInfo(job.part)));  // no filter accepts anything
    const std::vector<std::string> expected{"SetMode 4", "MakeBaseFilter 401", "AddFilter type 401",
                                            "Combine all of (type 107, type 107)", "AddFilter all of (type 107, type 107)",
                                            "Clear"};
    EXPECT_EQ(set.GetCallLog(), expected);
}

TEST(FormImages, KeysMapIntoTheIconFolderAndNeverOutside) {
    auto& resources = Kavri::Images::ResourceManager::Instance();
    const std::filesystem::path saved = resources.GetIconsFolder();
    resources.SetIconsFolder("/opt/kavri/share/icons");
    EXPECT_EQ(kvpf::Image::FromFilePath(resources.GetImagePath(L"KavriCAM\\Geometry.svg")).GetKey(), "file:KavriCAM/Geometry.svg");
    EXPECT_EQ(kvpf::Image::FromFilePath(L"KavriCAM/Geometry.svg").GetKey(), "file:KavriCAM/Geometry.svg");
    EXPECT_EQ(resources.GetImagePath(L"..\\..\\etc\\passwd"), CString());
    EXPECT_EQ(kvpf::Image::FromFilePath(L"/etc/passwd").GetKey(), "refused:outside the icon folder");
    EXPECT_EQ(kvpf::Image::FromFilePath(L"KavriCAM/../../secret.svg").GetKey(), "refused:outside the icon folder");
    EXPECT_FALSE(kvpf::Image::FromFilePath(L"/etc/passwd").ResolveFile().has_value());
    EXPECT_EQ(kvpf::Image::FromResourceIcon(40782, 16, -1).GetSizes(), std::vector<int>{16});
    resources.SetIconsFolder(saved);
}

}  // namespace KAVRI_UNIT_ID
