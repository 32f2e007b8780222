// Drag and drop between the CAM tree and the product-data client: the drag
// text's object pairs, dragging a CAM object out, checking and dropping
// product-data objects, and drags whose text or store fails.

#include "PluginFixture.h"

#include "pdmlink/plugin/DragDrop.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {
using Kavri::Cam::UI::DragDropData;
using Kavri::Cam::UI::DragObject;

std::wstring Element(const std::wstring& object, const std::wstring& reference, bool link = true) {
    return L"<Object Object=\"" + object + L"\" Reference=\"" + reference + L"\">" +
           (link ? L"<ParentHierarchyLink/>" : L"") + L"</Object>";
}

CString DragText(const std::vector<std::wstring>& elements) {
    std::wstring text = L"<Drag><Objects>";
    for (const auto& element : elements) text += element;
    return CString(text + L"</Objects></Drag>");
}

TEST(PdmDragText, PairsOfTheElementsThatNameAnObject) {
    const std::wstring a = L"e0000000-0000-4000-8000-000000000012";
    const std::wstring b = L"E0000000-0000-4000-8000-000000000013";
    const std::wstring r = Cat::Tools;
    struct Case {
        const char* what;
        CString text;
        size_t pairs;
    };
    const std::vector<Case> cases = {
        {"two objects", DragText({Element(a, r), Element(b, r)}), 2},
        {"no ParentHierarchyLink", DragText({Element(a, r, false), Element(b, r)}), 1},
        {"attribute missing", DragText({L"<O Object=\"" + a + L"\"><ParentHierarchyLink/></O>", Element(b, r)}), 1},
        {"short GUID", DragText({Element(a.substr(0, 35), r), Element(b, r)}), 1},
        {"empty GUID", DragText({Element(L"", r), Element(b, r)}), 1},
        {"braced GUID", DragText({Element(L"{" + a + L"}", r), Element(b, r)}), 1},
        {"letters", DragText({Element(L"g" + a.substr(1), r), Element(b, r)}), 1},
        {"no Objects", CString(L"<Drag><Other/></Drag>"), 0},
        {"not XML", CString(L"<Drag><Objects>"), 0},
        {"empty", CString(L""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<GUID, GUID>> pairs;
        ASSERT_NO_THROW(pairs = GetObjectUuid(c.text));
        ASSERT_EQ(pairs.size(), c.pairs);
    }
    const auto pairs = GetObjectUuid(DragText({Element(a, r), Element(b, r)}));
    EXPECT_EQ(ToNetGuid(pairs[0].first).ToString(), r);
    EXPECT_EQ(ToNetGuid(pairs[0].second).ToString(), a);
    EXPECT_EQ(ToNetGuid(pairs[1].second).ToString(), L"e0000000-0000-4000-8000-000000000013");
}

TEST(PdmDragDrop, DraggingAProjectOutCarriesItsExchangeXml) {
    ShopStore fixture;
    PdmDragDropExtension extension;
    DragDropData data;
    data.objects.emplace_back(fixture.shop.Project());
    extension.StartDrag(data);
    EXPECT_TRUE(data.accepted);
    EXPECT_NE(data.text.str().find(L"<"), std::wstring::npos);

    DragDropData none;
    none.objects.emplace_back(Kavri::Cam::UI::DragSpecialNodeTools);
    extension.StartDrag(none);
    EXPECT_FALSE(none.accepted);
    EXPECT_TRUE(none.text.IsEmpty());
}

TEST(PdmDragDrop, DragOverRefusesEmptyTextAndBusyDocumentsAndKeepsTheRecordWithoutConnection) {
    ShopStore fixture;
    PdmDragDropExtension extension;
    const CString text = DragText({Element(fixture.project->Guid().ToString(), Cat::Projects)});
    DragDropData empty;
    empty.accepted = true;
    empty.effect = 1;
    extension.DragOver(empty);
    EXPECT_FALSE(empty.accepted);
    EXPECT_EQ(empty.effect, 0);

    CKvw32Doc* doc = fixture.shop.Doc();
    ASSERT_TRUE(doc->BeginChanges(CString(L"busy")));
    DragDropData busy;
    busy.text = text;
    busy.accepted = true;
    extension.DragOver(busy);
    EXPECT_FALSE(busy.accepted);
    doc->EndChanges(true, false);

    Model::ServerGateway::Disconnect();
    DragDropData offline;
    offline.text = text;
    offline.accepted = true;
    offline.effect = 7;
    extension.DragOver(offline);
    EXPECT_TRUE(offline.accepted);
    EXPECT_EQ(offline.effect, 7);
    Model::ServerGateway::Connect(fixture.store.connection);
}

TEST(PdmDragDrop, DropMakesTheProjectInAFreshDocumentAndADropWithAFailingPairMakesNothing) {
    ShopStore fixture;
    ASSERT_TRUE(fixture.written);
    PdmDragDropExtension extension;
    const std::wstring project = fixture.project->Guid().ToString();
    const std::wstring missing = L"e0000000-0000-4000-8000-0000000000ff";

    CKvw32Doc fresh;
    KVSetActiveDoc(&fresh);
    DragDropData over;
    over.text = DragText({Element(project, Cat::Projects)});
    over.target = DragObject(Kavri::Cam::UI::DragSpecialNodeMachiningProjects);
    extension.DragOver(over);
    EXPECT_TRUE(over.accepted);
    EXPECT_EQ(over.effect, 1);
    EXPECT_TRUE(fresh.GetObjectsOf<MachiningProject>().empty());  // a try creates nothing

    DragDropData three = over;
    three.text = DragText({Element(project, Cat::Projects), Element(missing, Cat::Projects), Element(project, Cat::Projects)});
    extension.DragOver(three);
    EXPECT_TRUE(three.accepted);
    EXPECT_EQ(three.effect, 0);
    extension.Dropped(three);
    EXPECT_EQ(fresh.GetChangesDepth(), 0);
    EXPECT_TRUE(fresh.GetObjectsOf<MachiningProject>().empty());
    EXPECT_TRUE(fresh.GetTools().empty());

    extension.Dropped(over);
    EXPECT_EQ(fresh.GetChangesDepth(), 0);
    EXPECT_EQ(fresh.GetObjectsOf<MachiningProject>().size(), 1u);
    EXPECT_EQ(fresh.GetMachinings().size(), 3u);
    KVSetActiveDoc(fixture.shop.Doc());
}

// Errors of the store inside a drop end the drop: the scope is cancelled and
// the error does not leave the extension.
TEST(PdmDragDrop, StoreErrorsInsideADropCancelItsScope) {
    ShopStore fixture;
    ASSERT_TRUE(fixture.written);
    PdmDragDropExtension extension;
    CKvw32Doc fresh;
    KVSetActiveDoc(&fresh);
    DragDropData data;
    data.text = DragText({Element(fixture.project->Guid().ToString(), Cat::Projects)});
    data.target = DragObject(Kavri::Cam::UI::DragSpecialNodeMachiningProjects);
    for (uint64_t nth : {1u, 5u, 12u}) {
        SCOPED_TRACE(nth);
        FlushRuleCaches();
        fixture.store.connection.AddFault(Model::PdmOperation::Read, nth, Model::FaultAction::Throw);
        EXPECT_NO_THROW(extension.DragOver(data));
        EXPECT_NO_THROW(extension.Dropped(data));
        fixture.store.connection.ClearFaults();
        EXPECT_EQ(fresh.GetChangesDepth(), 0);
    }
    KVSetActiveDoc(fixture.shop.Doc());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
