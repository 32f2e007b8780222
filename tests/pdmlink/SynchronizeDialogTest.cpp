// The synchronisation dialog over the shop: its folders and rows, the
// statuses of linked, differing and unlinked objects, the toolbar's
// enabling, refreshing, dropping and making links, and accepting.

#include "PluginFixture.h"

#include "pdmlink/plugin/Uri.h"
#include "pdmlink/ui/SynchronizeDialog.h"

#include "kavri/forms/Dump.h"
#include "kavri/host/DocumentWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {
using kvpf::CheckState;
using Dialog = Kavri::Cam::Pdm::SynchronizeDialog;

kvpf::ButtonControl& ButtonOf(const Dialog& dialog, const char* name) {
    kvpf::ButtonControl* found = nullptr;
    dialog.GetRootControl()->Visit([&](kvpf::BaseControl& control) {
        if (control.GetName() == CString(std::string_view(name))) found = dynamic_cast<kvpf::ButtonControl*>(&control);
        return !found;
    });
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Which of show, update, delete, find, add are enabled.
std::string Toolbar(const Dialog& dialog) {
    std::string flags;
    for (const char* name : {"ShowLink", "UpdateLink", "DeleteLink", "FindLink", "AddLink"})
        flags += ButtonOf(dialog, name).IsEnabled() ? '1' : '0';
    return flags;
}

// Object rows have no filter check; parameter rows have one.
bool IsObjectRow(const kvpf::SimpleListControl& list, int row) {
    return row >= Dialog::FolderCount && !list.GetCellCheck(row, Dialog::FilterColumn).has_value();
}

int RowNamed(const kvpf::SimpleListControl& list, const wchar_t* name) {
    for (int row = 0; row < list.GetRowCount(); ++row)
        if (list.GetCellText(row, Dialog::NameColumn) == CString(name) && IsObjectRow(list, row)) return row;
    return -1;
}

MachiningGroup* GroupNamed(CKvw32Doc& doc, const wchar_t* name) {
    for (MachiningGroup* group : doc.GetObjectsOf<MachiningGroup>())
        if (group->GetName() == CString(name)) return group;
    return nullptr;
}

// The shop's linked document with a machining group "Local" of its own (no
// link), shown in the dialog.
struct LocalGroupShown {
    LocalGroupShown() : doc(fixture.LinkedDocument()) {
        CKVObject* project = doc->GetObjectsOf<MachiningProject>().at(0);
        local = CamObjectManager::MakeCamObject(doc.get(), L"MachiningGroup", CamObjectRef(project));
        CamObjectManager(local).SetValue(L"Name", StringValue(L"Local"));
        dialog = std::make_unique<Dialog>(doc.get());
        row = RowNamed(*dialog->GetList(), L"Local");
    }

    ShopStore fixture;
    std::unique_ptr<CKvw32Doc> doc;
    CamObjectRef local;
    std::unique_ptr<Dialog> dialog;
    int row = -1;
};

int Depth(const kvpf::SimpleListControl& list, int row) {
    int depth = 0;
    for (int parent = list.GetParentRow(row); parent >= 0; parent = list.GetParentRow(parent)) ++depth;
    return depth;
}

TEST(SynchronizeDialog, ListsTheShopByFolderAndEnablesTheToolbarBySelection) {
    ShopStore fixture;
    Dialog dialog(fixture.shop.Doc());
    const kvpf::SimpleListControl& list = *dialog.GetList();
    ASSERT_GE(list.GetRowCount(), Dialog::FolderCount);
    EXPECT_EQ(list.GetColumnCount(), 5);
    EXPECT_FALSE(list.IsColumnVisible(Dialog::LinkColumn));
    for (int folder = 0; folder < Dialog::FolderCount; ++folder) {
        EXPECT_EQ(list.GetRowId(folder), folder);
        EXPECT_EQ(list.GetParentRow(folder), -1);
        EXPECT_EQ(list.GetRow(folder).icon.GetKey(), "icon:157");
    }
    EXPECT_EQ(list.GetCellText(Dialog::Tools, 0), Kavri::I18n::Translate(L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Tools"));

    const int mill = RowNamed(list, L"End mill 10");
    ASSERT_GE(mill, 0);
    EXPECT_EQ(list.GetParentRow(mill), Dialog::Tools);
    EXPECT_EQ(list.GetCellCheck(mill, Dialog::StatusColumn), CheckState::Unchecked);
    // Parts of a tool are listed below it when the rules compare them, and
    // nothing lies deeper than their elements.
    for (int row = 0; row < list.GetRowCount(); ++row) {
        if (IsObjectRow(list, row)) {
            EXPECT_LE(Depth(list, row), 3) << row;
        }
    }

    EXPECT_EQ(Toolbar(dialog), "00000");
    EXPECT_FALSE(dialog.GetAcceptButton()->IsEnabled());
    kvpf::SimpleListControl& editable = *dialog.GetList();
    editable.UserSelectRow(Dialog::Tools);
    EXPECT_EQ(Toolbar(dialog), "00000");
    editable.UserSelectRow(mill);
    EXPECT_EQ(Toolbar(dialog), "00011");
    // A parameter row acts for its object.
    int parameter = mill + 1;
    while (parameter < list.GetRowCount() && (IsObjectRow(list, parameter) || list.GetParentRow(parameter) != mill)) ++parameter;
    ASSERT_LT(parameter, list.GetRowCount());
    editable.UserSelectRow(parameter);
    EXPECT_EQ(Toolbar(dialog), "00011");
}

TEST(SynchronizeDialog, AnEmptyDocumentShowsTheFoldersOnly) {
    ConnectedStore store;
    CKvw32Doc empty;
    Dialog dialog(&empty);
    EXPECT_EQ(dialog.GetList()->GetRowCount(), Dialog::FolderCount);
    EXPECT_EQ(Toolbar(dialog), "00000");
}

// A document made from the store: agreeing objects are checked, an object
// changed since is indeterminate, a new local object unchecked.
TEST(SynchronizeDialog, StatusesUpdateAllAndAcceptWriteTheStoreValues) {
    ShopStore fixture;
    const auto doc = fixture.LinkedDocument();
    MachiningGroup* holes = GroupNamed(*doc, L"Holes");
    ASSERT_NE(holes, nullptr);
    CamObjectManager(CamObjectRef(holes)).SetValue(L"Name", StringValue(L"Bores"));

    Dialog dialog(doc.get());
    kvpf::SimpleListControl& list = *dialog.GetList();
    const int bores = RowNamed(list, L"Bores");
    const int milling = RowNamed(list, L"Milling");
    ASSERT_GE(bores, 0);
    ASSERT_GE(milling, 0);
    EXPECT_EQ(list.GetCellCheck(bores, Dialog::StatusColumn), CheckState::Indeterminate);
    EXPECT_EQ(list.GetCellCheck(milling, Dialog::StatusColumn), CheckState::Checked);
    list.UserSelectRow(bores);
    EXPECT_EQ(Toolbar(dialog), "11100");

    ButtonOf(dialog, "UpdateLink").UserClick();
    ButtonOf(dialog, "UpdateLink").UserChooseMenuItem(3);
    EXPECT_EQ(list.GetCellCheck(bores, Dialog::StatusColumn), CheckState::Checked);
    EXPECT_TRUE(dialog.GetAcceptButton()->IsEnabled());
    EXPECT_EQ(CamObjectManager(CamObjectRef(holes)).GetValue(L"Name")->GetKind(), ValueKind::String);
    EXPECT_EQ(holes->GetName(), CString(L"Bores"));  // nothing before accepting

    const int regenerations = doc->GetRegenerationCount();
    dialog.GetAcceptButton()->UserClick();
    EXPECT_EQ(holes->GetName(), CString(L"Holes"));
    EXPECT_EQ(doc->GetChangesDepth(), 0);
    EXPECT_EQ(doc->GetRegenerationCount(), regenerations + 1);
}

TEST(SynchronizeDialog, RemovingALinkTakesEffectOnAccept) {
    ShopStore fixture;
    const auto doc = fixture.LinkedDocument();
    MachiningGroup* milling = GroupNamed(*doc, L"Milling");
    ASSERT_NE(milling, nullptr);
    const CamObjectRef ref(milling);
    ASSERT_FALSE(CamObjectManager::GetUri(ref).empty());

    Dialog dialog(doc.get());
    kvpf::SimpleListControl& list = *dialog.GetList();
    const int row = RowNamed(list, L"Milling");
    list.UserSelectRow(row);
    ButtonOf(dialog, "DeleteLink").UserClick();
    EXPECT_EQ(list.GetCellCheck(row, Dialog::StatusColumn), CheckState::Unchecked);
    EXPECT_TRUE(list.GetCellText(row, Dialog::LinkColumn).IsEmpty());
    EXPECT_EQ(Toolbar(dialog), "00011");
    EXPECT_FALSE(CamObjectManager::GetUri(ref).empty());
    dialog.GetAcceptButton()->UserClick();
    EXPECT_TRUE(CamObjectManager::GetUri(ref).empty());
}

// A link to an object the store no longer has is compared without it: its
// rows have no product-data value, and accepting writes none of them.
TEST(SynchronizeDialog, AcceptSkipsRowsWithoutAProductDataValue) {
    ShopStore fixture;
    const auto doc = fixture.LinkedDocument();
    MachiningGroup* milling = GroupNamed(*doc, L"Milling");
    ASSERT_NE(milling, nullptr);
    const CamObjectRef ref(milling);
    const auto ids = GetObjectIdFromUri(CamObjectManager::GetUri(ref));
    ASSERT_TRUE(ids);
    const std::wstring gone = GetUriFromObjectId(ids->first, 999999, L"pdm.shop.example:7400");
    CamObjectManager::SetUri(ref, gone);
    const std::string before = WriteDocumentText(*doc);

    Dialog dialog(doc.get());
    kvpf::SimpleListControl& list = *dialog.GetList();
    const int row = RowNamed(list, L"Milling");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.GetCellCheck(row, Dialog::StatusColumn), CheckState::Indeterminate);
    list.UserSelectRow(row);
    ButtonOf(dialog, "UpdateLink").UserChooseMenuItem(1);
    ASSERT_TRUE(dialog.GetAcceptButton()->IsEnabled());
    dialog.GetAcceptButton()->UserClick();
    EXPECT_EQ(milling->GetName(), CString(L"Milling"));
    EXPECT_EQ(CamObjectManager::GetUri(ref), gone);
    EXPECT_EQ(WriteDocumentText(*doc), before);
}

TEST(SynchronizeDialog, FindLinksAnUnlinkedObjectToTheChosenObject) {
    LocalGroupShown shown;
    ASSERT_TRUE(shown.fixture.written);
    Dialog& dialog = *shown.dialog;
    kvpf::SimpleListControl& list = *dialog.GetList();
    ASSERT_GE(shown.row, 0);
    EXPECT_EQ(list.GetCellCheck(shown.row, Dialog::StatusColumn), CheckState::Unchecked);
    list.UserSelectRow(shown.row);
    kvpf::ButtonControl& find = ButtonOf(dialog, "FindLink");
    find.UserClick();
    ASSERT_TRUE(find.GetMenu());
    ASSERT_FALSE(find.GetMenu()->IsEmpty());
    const auto groups = shown.fixture.OfClass(Cat::Group);
    ASSERT_FALSE(groups.empty());
    KVPDMWorkMix::Instance().SetPickerScript({groups.front()->Guid().ToString()});
    find.UserChooseMenuItem(find.GetMenu()->GetItems().front().id);
    EXPECT_EQ(list.GetCellCheck(RowNamed(list, L"Local"), Dialog::StatusColumn), CheckState::Checked);
    dialog.GetAcceptButton()->UserClick();
    EXPECT_TRUE(GetObjectIdFromUri(CamObjectManager::GetUri(shown.local)).has_value());
}

// Find searches with the ticked parameters: a ticked name that no group of
// the store has finds nothing; unticked, the first group is found and linked.
TEST(SynchronizeDialog, FindSearchesByTheTickedParameters) {
    LocalGroupShown shown;
    ASSERT_TRUE(shown.fixture.written);
    Dialog& dialog = *shown.dialog;
    kvpf::SimpleListControl& list = *dialog.GetList();
    ASSERT_GE(shown.row, 0);
    int nameRow = -1;
    for (int r = shown.row + 1; r < list.GetRowCount() && list.GetParentRow(r) == shown.row; ++r)
        if (list.GetCellText(r, Dialog::ValueColumn) == CString(L"Local")) nameRow = r;
    ASSERT_GE(nameRow, 0);
    list.UserEditCell(nameRow, Dialog::FilterColumn, CString(L"on"));
    list.UserSelectRow(shown.row);

    kvpf::ButtonControl& find = ButtonOf(dialog, "FindLink");
    find.UserClick();
    KVPDMWorkMix::Instance().SetPickerScript({L"first"});
    find.UserChooseMenuItem(find.GetMenu()->GetItems().front().id);
    EXPECT_EQ(list.GetCellCheck(RowNamed(list, L"Local"), Dialog::StatusColumn), CheckState::Unchecked);
    EXPECT_EQ(KVPDMWorkMix::Instance().PendingAnswers(), 0u);

    list.UserEditCell(nameRow, Dialog::FilterColumn, CString(L"off"));
    find.UserClick();
    KVPDMWorkMix::Instance().SetPickerScript({L"first"});
    find.UserChooseMenuItem(find.GetMenu()->GetItems().front().id);
    EXPECT_EQ(list.GetCellCheck(RowNamed(list, L"Local"), Dialog::StatusColumn), CheckState::Checked);
}

// The catalogue with a second rule for projects and groups, listed first,
// whose reference the store does not have.
std::string CatalogueWithARuleOfAMissingReference() {
    nlohmann::json catalogue = nlohmann::json::parse(CatalogueText());
    for (auto& reference : catalogue["references"]) {
        if (reference["name"] != "Integration rules") continue;
        auto& objects = reference["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]["guid"] != "f0000000-0000-4000-8000-000000000002") continue;
            std::string copy = objects[i].dump();
            for (size_t at = copy.find("f1000000-"); at != std::string::npos; at = copy.find("f1000000-", at)) copy[at + 1] = '2';
            nlohmann::json rule = nlohmann::json::parse(copy);
            rule["guid"] = "f0000000-0000-4000-8000-0000000000a2";
            rule["values"]["a14eaf5b-beae-434e-ad9c-2f4bb3fb3178"] = "Elsewhere";
            rule["values"]["025bce87-b3a9-4dc1-854d-c7e5554a3adf"] = "a1b2c3d4-00ff-4a00-8000-000000000001";
            objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i), rule);
            return catalogue.dump();
        }
    }
    ADD_FAILURE() << "the catalogue has no rule for projects";
    return CatalogueText();
}

TEST(SynchronizeDialog, ARuleOfAMissingReferenceHasNoItemAndTheOthersKeepTheirRules) {
    ConnectedStore store(CatalogueWithARuleOfAMissingReference());
    LoadedShop shop;
    Dialog dialog(shop.Doc());
    kvpf::SimpleListControl& list = *dialog.GetList();
    const int row = RowNamed(list, L"Holes");
    ASSERT_GE(row, 0);
    list.UserSelectRow(row);
    kvpf::ButtonControl& add = ButtonOf(dialog, "AddLink");
    add.UserClick();
    ASSERT_TRUE(add.GetMenu());
    ASSERT_EQ(add.GetMenu()->GetItems().size(), 1u);
    const auto item = add.GetMenu()->GetItems().front();
    EXPECT_EQ(item.id, 2);
    EXPECT_EQ(item.text, CString(L"Project"));
    EXPECT_EQ(item.icon.GetKey(), "file:KavriCAM/PdmReference.svg");

    // The item acts on its own rule: the reference of projects offers the group.
    const auto loader = store.Reference(Cat::Projects)->CreateLoader(nullptr, nullptr);
    loader->Load();
    Model::ReferenceObjectPtr group;
    for (const auto& object : *loader)
        if (object->Class()->Guid() == G(Cat::Group)) group = object;
    ASSERT_TRUE(group);
    KVPDMWorkMix::Instance().SetPickerScript({group->Guid().ToString()});
    add.UserChooseMenuItem(item.id);
    EXPECT_EQ(KVPDMWorkMix::Instance().PendingAnswers(), 0u);
    EXPECT_EQ(list.GetCellCheck(row, Dialog::StatusColumn), CheckState::Checked);
    EXPECT_TRUE(dialog.GetAcceptButton()->IsEnabled());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
