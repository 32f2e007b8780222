// The link's commands: registration, the context menu and its server test,
// the enabling rules, the object each command acts on, opening links, and
// the handlers ending cleanly when the store fails under them.

#include "PluginFixture.h"

#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/plugin/LinkOpening.h"
#include "pdmlink/plugin/Uri.h"

#include "kavri/host/Menu.h"
#include "kavri/host/DocumentWriter.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

// A tree object of any host kind.
struct KindObject : CamSceneObject {
    explicit KindObject(int kind) : kind(kind) {}
    int GetGroupType() const override { return kind; }
    int kind;
};

template <class Command>
bool Enabled(CKvw32Doc* document) {
    CCmdUI ui;
    Command::UpdateUiHandler(document, &ui);
    return ui.IsEnabled();
}

TEST(PdmCommands, RegisterSixCommandsWithDisplayNamesAndTheSyncIcon) {
    Kavri::I18n::AddDomain(L"kavricam-mw", SourcePath("share/translations"));
    CommandRegisterHandler::Instance().Clear();
    PdmPluginCallbackExtension extension;
    extension.CreateTools();
    const auto commands = CommandRegisterHandler::Instance().GetCommands();
    ASSERT_EQ(commands.size(), 6u);
    const std::vector<std::pair<int, std::wstring>> expected = {
        {26, L"AddFromPdmCommand"}, {27, L"AddToPdmCommand"},  {28, L"UpdateFromPdmCommand"},
        {29, L"UpdateToPdmCommand"}, {30, L"OpenLinkCommand"}, {34, L"SynchronizeCommand"}};
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].LocalId, expected[i].first);
        const std::wstring key = L"KavriCAM:PDM." + expected[i].second;
        const std::wstring caption = Kavri::I18n::Translate(key + L".Caption").str();
        const std::wstring description = Kavri::I18n::Translate(key + L".Description").str();
        EXPECT_NE(caption, key + L".Caption");
        EXPECT_EQ(commands[i].Caption.str(), description + L"\n" + caption);
        EXPECT_EQ(commands[i].Description.str(), i == 5 ? L"PdmSynchronizeCmd.svg" : L"");
        EXPECT_NE(CommandRegisterHandler::GetIdGlobalByLocal(expected[i].first), 0u);
    }
    EXPECT_EQ(AddToPdmCommand::GetCaption().str(),
              Kavri::I18n::Translate(L"KavriCAM:PDM.AddToPdmCommand.Caption").str());
    CommandRegisterHandler::Instance().Clear();
}

TEST(PdmCommands, ModuleKeepsOneDragDropExtensionAndNoStrategies) {
    Module module;
    IDragDropExtension* first = module.GetDragDropExtension();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(module.GetDragDropExtension(), first);
    EXPECT_EQ(module.GetStrategyFactory(), nullptr);
    EXPECT_EQ(module.GetStrategyUISource(), nullptr);
    EXPECT_EQ(module.GetExtructionStrategyFactory(), nullptr);
}

TEST(PdmCommands, ContextMenuOffersFiveEntriesOnCamTreeKindsOfTheConfiguredServer) {
    ShopStore fixture;
    CommandRegisterHandler::Instance().Clear();
    PdmPluginCallbackExtension extension;
    extension.CreateTools();
    CKvw32Doc* doc = fixture.shop.Doc();
    struct Case {
        int kind;
        const wchar_t* host;
        bool connected;
        size_t entries;
    };
    for (const Case c : {Case{291, L"shop", true, 5}, Case{292, L"shop", true, 5}, Case{293, L"shop", true, 5},
                         Case{287, L"shop", true, 5}, Case{290, L"shop", true, 0}, Case{310, L"shop", true, 0},
                         Case{287, L"SHOP", true, 0}, Case{287, L"other", true, 0}, Case{287, L"", true, 0},
                         Case{287, L"shop", false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << CString(c.host).ToUtf8() << " " << c.connected);
        GetCamSettings().SetPdmHostName(c.host);
        if (!c.connected) Model::ServerGateway::Disconnect();
        KindObject& object = doc->AddObject(std::make_unique<KindObject>(c.kind), UniqueIdentifier{}, CString(L"o"));
        CMenu menu;
        extension.ModifyObjContextMenu(doc, &object, &menu);
        ASSERT_EQ(menu.GetItems().size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(menu.GetItems()[0].id, CommandRegisterHandler::GetIdGlobalByLocal(26));
            EXPECT_EQ(menu.GetItems()[4].caption.str(), OpenLinkCommand::GetCaption().str());
        }
        if (!c.connected) Model::ServerGateway::Connect(fixture.store.connection);
    }
    extension.ModifyObjContextMenu(doc, nullptr, nullptr);
    CommandRegisterHandler::Instance().Clear();
}

TEST(PdmCommands, ContextMenuSetsTheObjectOfFiveCommandsNotOfSynchronize) {
    ShopStore fixture;
    PdmPluginCallbackExtension extension;
    CKVObject* project = fixture.shop.Project();
    CKVObject* tool = fixture.shop.ToolTree(0);
    SynchronizeCommand::SetCurrentObject(tool);
    CMenu menu;
    extension.ModifyObjContextMenu(fixture.shop.Doc(), project, &menu);
    EXPECT_EQ(AddFromPdmCommand::GetCurrentObject(), project);
    EXPECT_EQ(AddToPdmCommand::GetCurrentObject(), project);
    EXPECT_EQ(UpdateFromPdmCommand::GetCurrentObject(), project);
    EXPECT_EQ(UpdateToPdmCommand::GetCurrentObject(), project);
    EXPECT_EQ(OpenLinkCommand::GetCurrentObject(), project);
    EXPECT_EQ(SynchronizeCommand::GetCurrentObject(), tool);
}

// The object a command was offered on is looked up on every use: a closed
// document, or a run on another document, finds nothing.
TEST(PdmCommands, CurrentObjectIsForgottenWithItsDocumentAndNotUsedInAnother) {
    ShopStore fixture;
    auto other = std::make_unique<CKvw32Doc>();
    CKVObject* stranger = &other->AddObject(std::make_unique<MachiningProject>(*other), UniqueIdentifier{}, CString(L"p"));
    UpdateFromPdmCommand::SetCurrentObject(stranger);
    OpenLinkCommand::SetCurrentObject(stranger);
    ASSERT_EQ(UpdateFromPdmCommand::GetCurrentObject(), stranger);

    // The shop's document is the one the toolbar runs on: the object of another one is not touched.
    CKvw32Doc* doc = fixture.shop.Doc();
    const int regenerations = doc->GetRegenerationCount();
    UpdateFromPdmCommand::Handler(doc, 0);
    EXPECT_EQ(doc->GetRegenerationCount(), regenerations);
    EXPECT_FALSE(Enabled<OpenLinkCommand>(doc));

    other.reset();
    EXPECT_EQ(UpdateFromPdmCommand::GetCurrentObject(), nullptr);
    EXPECT_EQ(OpenLinkCommand::GetCurrentObject(), nullptr);
}

TEST(PdmCommands, SharedRuleEnablesWithADocument) {
    ShopStore fixture;
    EXPECT_TRUE(Enabled<AddFromPdmCommand>(fixture.shop.Doc()));
    EXPECT_TRUE(Enabled<SynchronizeCommand>(fixture.shop.Doc()));
    EXPECT_FALSE(Enabled<UpdateToPdmCommand>(nullptr));
}

// Open-link is enabled exactly when the stored link gives a link to open, and
// the shell gets only the link rebuilt from its ids and server address.
TEST(PdmCommands, OpenLinkOpensOnlyTheRebuiltLink) {
    ShopStore fixture;
    CKVObject* part = fixture.shop.Part();
    const CamObjectRef ref(part);
    OpenLinkCommand::SetCurrentObject(part);
    CKvw32Doc* doc = fixture.shop.Doc();
    const std::wstring base = L"/OpenReferenceWindow/?refId=12&objId=345";
    struct Case {
        std::wstring stored;
        std::wstring opened;  // empty: disabled and nothing opened
    };
    const std::vector<Case> cases = {
        {L"tarsk://srv:8080" + base, L"tarsk://srv:8080" + base},
        {L"TARSK://srv" + base, L"tarsk://srv" + base},
        {L"tarsk://10.0.0.7" + base, L"tarsk://10.0.0.7" + base},
        {L"tarsk://[::1]:7400" + base, L"tarsk://[::1]:7400" + base},
        {L"", L""},
        {L"http://srv" + base, L""},
        {L"tarsk://srv/OpenReferenceWindow?refId=12&objId=345", L""},
        {L"tarsk://srv/OpenReferenceWindow/", L""},
        {L"tarsk://srv/OpenReferenceWindow/?refId=12", L""},
        {L"tarsk://srv" + base + L"&run=calc.exe", L"tarsk://srv" + base},
        {L"tarsk://srv" + base + L"#x", L"tarsk://srv" + base},
        {L"tarsk://user:pw@srv" + base, L"tarsk://srv" + base},
        {L"tarsk://srv/OpenReferenceWindow%2F..%2F/?refId=12&objId=345", L""},
        {L"tarsk://$(touch x)" + base, L""},
        {L"tarsk://srv\n" + base, L""},
        {L"tarsk://srv" + base + L"%FF", L""},
        {L"tarsk://srv/OpenReferenceWindow/?refId=1a&objId=345", L""},
        {L"tarsk://srv:0" + base, L"tarsk://srv" + base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stored).ToUtf8());
        CamObjectManager::RemoveUri(ref);
        if (!c.stored.empty()) CamObjectManager::SetUri(ref, c.stored);
        GetRecordingShellOpener().ClearRecord();
        const bool stored = CamObjectManager::GetUri(ref) == c.stored;
        EXPECT_EQ(Enabled<OpenLinkCommand>(doc), stored && !c.opened.empty());
        OpenLinkCommand::Handler(doc, 0);
        const auto opened = fixture.Opened();
        if (stored && !c.opened.empty())
            EXPECT_EQ(opened, std::vector<std::wstring>{c.opened});
        else
            EXPECT_TRUE(opened.empty());
    }
}

// An error of the store while a handler runs ends the handler: the change
// scope it opened is cancelled and nothing is left half made.
TEST(PdmCommands, StoreErrorsEndTheHandlerWithItsScopeCancelled) {
    ShopStore fixture;
    ASSERT_TRUE(fixture.written);
    const auto linked = fixture.LinkedDocument();
    CKvw32Doc* doc = linked.get();
    CKVObject* project = doc->GetObjectsOf<MachiningProject>().at(0);
    ASSERT_TRUE(GetObjectIdFromUri(CamObjectManager::GetUri(CamObjectRef(project))).has_value());
    const std::string before = WriteDocumentText(*doc);

    UpdateFromPdmCommand::SetCurrentObject(project);
    for (uint64_t nth : {1u, 4u, 9u}) {
        SCOPED_TRACE(nth);
        FlushRuleCaches();
        fixture.store.connection.AddFault(Model::PdmOperation::Read, nth, Model::FaultAction::Throw);
        EXPECT_NO_THROW(UpdateFromPdmCommand::Handler(doc, 0));
        fixture.store.connection.ClearFaults();
        EXPECT_EQ(doc->GetChangesDepth(), 0);
        EXPECT_EQ(WriteDocumentText(*doc), before);
    }

    // Without a fault the refresh runs in one scope and shows the result.
    const int regenerations = doc->GetRegenerationCount();
    UpdateFromPdmCommand::Handler(doc, 0);
    EXPECT_GT(doc->GetRegenerationCount(), regenerations);
    EXPECT_EQ(doc->GetChangesDepth(), 0);

    // A link whose ids are no numbers: nothing happens, no scope is opened.
    CamObjectManager::SetUri(CamObjectRef(project), L"tarsk://shop/OpenReferenceWindow/?refId=x&objId=1");
    const int unchanged = doc->GetRegenerationCount();
    UpdateFromPdmCommand::Handler(doc, 0);
    EXPECT_EQ(doc->GetRegenerationCount(), unchanged);
}

TEST(PdmCommands, AddFromUnderAToolFallsBackToTheToolsFolder) {
    ShopStore fixture;
    ASSERT_TRUE(fixture.written);
    const auto cutters = fixture.OfClass(Cat::Cutter);
    ASSERT_FALSE(cutters.empty());
    const std::wstring cutter = cutters.front()->Guid().ToString();
    CKvw32Doc* doc = fixture.shop.Doc();
    const size_t tools = doc->GetTools().size();
    AddFromPdmCommand::SetCurrentObject(fixture.shop.ToolTree(0));
    KVPDMWorkMix::Instance().SetPickerScript({Cat::Projects, cutter});
    AddFromPdmCommand::Handler(doc, 0);
    EXPECT_EQ(doc->GetChangesDepth(), 0);
    EXPECT_EQ(doc->GetTools().size(), tools + 1);

    // Under a machining group a failure simply cancels.
    AddFromPdmCommand::SetCurrentObject(doc->GetObjectsOf<MachiningGroup>().at(0));
    KVPDMWorkMix::Instance().SetPickerScript({Cat::Projects, cutter});
    AddFromPdmCommand::Handler(doc, 0);
    EXPECT_EQ(doc->GetTools().size(), tools + 1);
    EXPECT_EQ(doc->GetChangesDepth(), 0);

    // A cancelled choice does nothing.
    KVPDMWorkMix::Instance().SetPickerScript({L"cancel"});
    AddFromPdmCommand::Handler(doc, 0);
    EXPECT_EQ(doc->GetTools().size(), tools + 1);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
