// The writing walk: choosing the class, the tag of a new object, linked
// objects and table rows made or reused, the commit order, and a store left
// as it was by any failure.

#include "RulesFixture.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

using Objects = std::vector<Model::ReferenceObjectPtr>;

std::vector<std::wstring> GuidsOf(const Objects& objects) {
    std::vector<std::wstring> guids;
    for (const auto& object : objects) guids.push_back(object->Guid().ToString());
    return guids;
}

TEST(WritingWalk, CreateWithoutParentMakesARootOfTheFirstRuleWhoseClassIsARootClass) {
    ConnectedStore store;
    TableWriter writer(ToGuid(Cat::Tools));
    EXPECT_EQ(writer.GetPlmFilter(), (PlmFilter{{Cat::Tools, {Cat::Folder, Cat::EndMill, Cat::Drill}}}));
    writer.values = {{L"Name", std::wstring(L"End mill 12")}, {L"Diameter", 12.0}};
    // The ball mill derives from the end mill: no root class.
    const auto rules = RulesOf(Cat::Tools, {{Cat::BallMill, L"ToolMillSpehere"}, {Cat::EndMill, L"ToolMillEnd"}},
                               {Rule(L"Name", {Cat::ToolsHierarchy}, Cat::ToolName), Rule(L"Diameter", {Cat::Cutting}, Cat::Diameter)});
    ASSERT_TRUE(writer.ProcessRules(rules));
    const auto root = writer.GetRootObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Class()->Guid(), G(Cat::EndMill));
    EXPECT_NE(root->Id(), 0);
    EXPECT_FALSE(root->IsModified());
    EXPECT_EQ(writer.GetDatasetObjects(), Objects{root});
    EXPECT_EQ(TextOf(root, Cat::ToolName), L"End mill 12");
    EXPECT_EQ(TextOf(root, Cat::Diameter), L"12");
    const std::wstring made = root->Guid().ToString();
    EXPECT_EQ(writer.calls, (std::vector<FillCall>{{made, {L"Name"}}, {made, {L"Diameter"}}, {made, {}}}));
}

TEST(WritingWalk, DriverMakesAChildOfTheParentWithTheCatalogueRules) {
    ConnectedStore store;
    const auto folder = store.Object(Cat::Tools, L"e0000000-0000-4000-8000-000000000010");
    TableWriter writer(store.Info(Cat::Tools)->Id());
    writer.SetParentDatasetObject(folder);
    writer.values = {{L"Name", std::wstring(L"End mill 16")}, {L"Diameter", 16.0}, {L"Flutes", int32_t{3}}};
    ASSERT_TRUE(IntegrationManager::MakeData(writer));
    const auto root = writer.GetRootObject();
    EXPECT_EQ(root->Class()->Guid(), G(Cat::EndMill));
    EXPECT_EQ(TextOf(root, Cat::Diameter), L"16");
    auto children = store.Reference(Cat::Tools)->CreateLoader(nullptr, folder);
    children->Load();
    EXPECT_EQ(GuidsOf(children->Objects()).back(), root->Guid().ToString());
}

TEST(WritingWalk, TheTagIsSetBeforeAnyValueAndItsRefusalEndsTheRun) {
    const struct {
        std::wstring tag;
        std::wstring value;
        const wchar_t* error;   // null: accepted
    } cases[] = {
        {Cat::ToolType, L"ToolMillEnd", nullptr},
        {Cat::Element, L"shank", L""},                 // a row parameter: the tool refuses it
        {L"not-a-guid", L"x", L"a GUID text has 36 characters, this one has 10"},
    };
    for (const auto& c : cases) {
        ConnectedStore store;
        const std::string before = store.Describe();
        TableWriter writer(ToGuid(Cat::Tools));
        writer.tagParam = Cat::ToolType;
        writer.values = {{L"Diameter", 8.0}};
        const auto rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}}, {Rule(L"Diameter", {Cat::Cutting}, Cat::Diameter)},
                                   c.tag, c.value);
        EXPECT_EQ(writer.ProcessRules(rules), c.error == nullptr) << c.tag;
        if (!c.error) {
            EXPECT_EQ(writer.firstTag, L"ToolMillEnd");
            EXPECT_EQ(TextOf(writer.GetRootObject(), Cat::ToolType), L"ToolMillEnd");
            continue;
        }
        EXPECT_TRUE(writer.calls.empty());
        EXPECT_EQ(store.Describe(), before);
        const std::wstring expected = ConnectedStore::MessageOf(L"ErrorOfSettingTypePlmTag") +
                                      (*c.error ? std::wstring(L"\n\n") + c.error : std::wstring());
        EXPECT_EQ(ConnectedStore::Messages(), std::vector<std::wstring>{expected});
    }
}

// A stored holder part row with the tag on the end mill.
void AddTaggedRow(ConnectedStore& store, const Model::ReferenceObjectPtr& mill, const wchar_t* tag) {
    mill->BeginChanges();
    const auto table = store.Group(Cat::Tools, Cat::HolderParts);
    auto row = mill->CreateListObject(*table, table->Classes().Find(G(Cat::HolderPart)));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->ParameterValues().TrySetValue(G(Cat::Element), std::wstring(tag)));
    ASSERT_TRUE(row->ApplyChanges());
    ASSERT_TRUE(mill->ApplyChanges());
}

TEST(WritingWalk, UpdateReusesTheRowOfItsTagAndMakesTheMissingOne) {
    ConnectedStore store;
    const auto mill = store.Object(Cat::Tools, Cat::EndMill10);
    AddTaggedRow(store, mill, L"A");
    TableWriter writer(mill->Id(), store.Info(Cat::Tools)->Id());
    ASSERT_EQ(writer.GetUpdateDatasetObject(), mill);
    writer.values = {{L"A diameter", 20.0}, {L"B length", 50.0}};
    const auto rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}},
                               {Rule(L"A diameter", {Cat::HolderParts}, Cat::PartDiameter, Cat::Element, L"A"),
                                Rule(L"B length", {Cat::HolderParts}, Cat::PartLength, Cat::Element, L"B")});
    ASSERT_TRUE(writer.ProcessRules(rules));
    const auto rows = mill->GetObjects(*store.Group(Cat::Tools, Cat::HolderParts));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::vector<std::wstring>({TextOf(rows[0], Cat::Element), TextOf(rows[0], Cat::PartDiameter), TextOf(rows[0], Cat::PartLength)}),
              std::vector<std::wstring>({L"A", L"20", L""}));
    EXPECT_EQ(std::vector<std::wstring>({TextOf(rows[1], Cat::Element), TextOf(rows[1], Cat::PartDiameter), TextOf(rows[1], Cat::PartLength)}),
              std::vector<std::wstring>({L"B", L"", L"50"}));
    EXPECT_EQ(writer.GetDatasetObjects(), (Objects{rows[1], rows[0]})) << "the mill got no value of its own";
    EXPECT_EQ(writer.GetRootObject(), mill);
}

TEST(WritingWalk, UpdateThroughAnUntaggedTableRuleTakesTheExistingRows) {
    ConnectedStore store;
    const auto mill = store.Object(Cat::Tools, Cat::EndMill10);
    TableWriter writer(mill->Id(), store.Info(Cat::Tools)->Id());
    writer.values = {{L"Step diameter", 11.0}};
    ASSERT_TRUE(writer.ProcessRules(RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}},
                                            {Rule(L"Step diameter", {Cat::Steps}, Cat::StepDiameter)})));
    const auto rows = mill->GetObjects(*store.Group(Cat::Tools, Cat::Steps));
    ASSERT_EQ(rows.size(), 2u) << "no row made while one is left";
    EXPECT_EQ(TextOf(rows[0], Cat::StepDiameter), L"11");
    EXPECT_EQ(TextOf(rows[1], Cat::StepDiameter), L"11");
    EXPECT_TRUE(ConnectedStore::Messages().empty());
}

TEST(WritingWalk, ALinkNeedsASubGroupOfItsClassWhileATableMayTakeItsFirstClass) {
    ConnectedStore store;
    ParamNode bare;
    ParamNode unknown;
    unknown.children[L"b0000000-0000-4000-8000-0000000000ff"];
    ParamNode dimensions;
    dimensions.children[Cat::Dimensions];
    const auto link = store.Group(Cat::Tools, Cat::HolderLink);
    const auto table = store.Group(Cat::Tools, Cat::HolderParts);
    auto guid = [](const Model::ClassObjectPtr& cls) { return cls ? cls->Guid().ToString() : std::wstring(L"none"); };
    EXPECT_EQ(guid(getClassObject(*link, unknown)), L"none");
    EXPECT_EQ(guid(getClassObject(*link, dimensions)), Cat::HolderClass);
    EXPECT_EQ(guid(getClassObject(*link, bare)), Cat::HolderClass);
    EXPECT_EQ(guid(getClassObject(*table, unknown)), Cat::HolderPart);
    EXPECT_EQ(guid(getClassObject(*table, bare)), Cat::HolderPart);
    EXPECT_EQ(guid(getClassObject(*store.Group(Cat::Tools, Cat::Cutting), bare)), L"none");
    // Among the tools' root classes the one with the most sub-groups found.
    ParamNode cuttingAndMore;
    cuttingAndMore.children[Cat::Cutting];
    cuttingAndMore.children[L"b0000000-0000-4000-8000-0000000000ff"];
    EXPECT_EQ(guid(getClassObject(*store.Group(Cat::Projects, Cat::ToolLink), cuttingAndMore)), Cat::EndMill);
}

// A new end mill with a new holder linked and a new holder part row.
IntegrationRules MillWithHolderAndRow() {
    return RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}},
                   {Rule(L"Name", {Cat::ToolsHierarchy}, Cat::ToolName),
                    Rule(L"Holder length", {Cat::HolderLink, Cat::Dimensions}, Cat::HolderLength),
                    Rule(L"Part diameter", {Cat::HolderParts}, Cat::PartDiameter)});
}

TEST(WritingWalk, CommitsTheLinkedObjectThenTheRowThenTheRoot) {
    ConnectedStore store;
    TableWriter writer(ToGuid(Cat::Tools));
    writer.values = {{L"Name", std::wstring(L"Mill 20")}, {L"Holder length", 90.0}, {L"Part diameter", 20.0}};
    ASSERT_TRUE(writer.ProcessRules(MillWithHolderAndRow()));
    const auto root = writer.GetRootObject();
    const auto holder = root->GetObject(*store.Group(Cat::Tools, Cat::HolderLink));
    const auto rows = root->GetObjects(*store.Group(Cat::Tools, Cat::HolderParts));
    ASSERT_TRUE(holder);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(writer.GetDatasetObjects(), (Objects{holder, rows[0], root}));
    EXPECT_EQ(TextOf(holder, Cat::HolderLength), L"90");
    EXPECT_EQ(TextOf(rows[0], Cat::PartDiameter), L"20");
    for (const auto& object : writer.GetDatasetObjects()) EXPECT_TRUE(object->Id() != 0 && !object->IsModified());
}

TEST(WritingWalk, ARefusalAtAnyCommitLeavesTheStoreAsBeforeWithNothingPending) {
    // Update of the end mill: its row tagged "B" is made, its holder reused;
    // three commits (row, holder, mill).
    const auto rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}},
                               {Rule(L"Name", {Cat::ToolsHierarchy}, Cat::ToolName),
                                Rule(L"Holder length", {Cat::HolderLink, Cat::Dimensions}, Cat::HolderLength),
                                Rule(L"B length", {Cat::HolderParts}, Cat::PartLength, Cat::Element, L"B")});
    const wchar_t* planned = L"\n\nthe product-data store failed the call (planned fault)";
    const wchar_t* commitFailed = L"ErrorOfCreatingReferenceListObject";
    const struct {
        uint64_t commit;
        Model::FaultAction action;
        int throwAt;
        const wchar_t* message;   // null: the run succeeds
        const wchar_t* error;
    } cases[] = {
        {1, Model::FaultAction::Refuse, 0, commitFailed, L""},
        {2, Model::FaultAction::Refuse, 0, commitFailed, L""},
        {3, Model::FaultAction::Refuse, 0, commitFailed, L""},
        {1, Model::FaultAction::Throw, 0, commitFailed, planned},
        {3, Model::FaultAction::Throw, 0, commitFailed, planned},
        {0, Model::FaultAction::Refuse, 3, L"ErrorOfGettingReferenceObjectData", L"\n\nthe writer failed"},
        {4, Model::FaultAction::Refuse, 0, nullptr, L""},   // three commits: the run succeeds
    };
    for (const auto& c : cases) {
        ConnectedStore store;
        const std::string before = store.Describe();
        const auto mill = store.Object(Cat::Tools, Cat::EndMill10);
        const auto holder = store.Object(Cat::Holders, Cat::ShrinkHolder);
        TableWriter writer(mill->Id(), store.Info(Cat::Tools)->Id());
        writer.values = {{L"Name", std::wstring(L"End mill 10, reground")}, {L"Holder length", 101.0}, {L"B length", 45.0}};
        writer.throwAt = c.throwAt;
        if (c.commit) store.connection.AddFault(Model::PdmOperation::Commit, c.commit, c.action);
        const bool done = writer.ProcessRules(rules);
        const std::string at = "commit " + std::to_string(c.commit) + " call " + std::to_string(c.throwAt);
        if (!c.message) {
            EXPECT_TRUE(done) << at;
            EXPECT_EQ(writer.GetDatasetObjects().size(), 3u);
            EXPECT_EQ(TextOf(holder, Cat::HolderLength), L"101");
            continue;
        }
        EXPECT_FALSE(done) << at;
        EXPECT_EQ(ConnectedStore::Messages(), std::vector<std::wstring>{ConnectedStore::MessageOf(c.message) + c.error}) << at;
        EXPECT_EQ(store.Describe(), before) << at;
        EXPECT_TRUE(writer.GetDatasetObjects().empty()) << at;
        EXPECT_FALSE(writer.GetRootObject()) << at;
        for (const auto& object : {mill, holder}) EXPECT_FALSE(object->IsModified() || object->IsChanging()) << at;
        EXPECT_TRUE(mill->GetObjects(*store.Group(Cat::Tools, Cat::HolderParts)).empty()) << at;
        EXPECT_EQ(TextOf(mill, Cat::ToolName), L"End mill 10") << at;
    }
}

TEST(WritingWalk, ARefusedLinkedObjectLeavesNoObjectBehind) {
    ConnectedStore store;
    const std::string before = store.Describe();
    TableWriter writer(ToGuid(Cat::Tools));
    writer.values = {{L"Name", std::wstring(L"Mill 20")}, {L"Holder length", 90.0}, {L"Part diameter", 20.0}};
    store.connection.AddFault(Model::PdmOperation::Commit, 1, Model::FaultAction::Refuse);
    EXPECT_FALSE(writer.ProcessRules(MillWithHolderAndRow()));
    EXPECT_EQ(ConnectedStore::Messages(), std::vector<std::wstring>{ConnectedStore::MessageOf(L"ErrorOfCreatingReferenceLinkObject")});
    EXPECT_EQ(store.Describe(), before);
}

TEST(WritingWalk, CreateFailsWhenTheNewRootGetsNoValue) {
    ConnectedStore store;
    const std::string before = store.Describe();
    TableWriter writer(ToGuid(Cat::Tools));
    writer.values = {{L"Holder length", 90.0}};   // only below the root: never reached
    EXPECT_FALSE(writer.ProcessRules(MillWithHolderAndRow()));
    EXPECT_TRUE(writer.GetDatasetObjects().empty());
    EXPECT_FALSE(writer.GetRootObject());
    EXPECT_EQ(writer.calls.size(), 2u);
    EXPECT_EQ(store.Describe(), before);
    EXPECT_TRUE(ConnectedStore::Messages().empty());
}

TEST(WritingWalk, AnExistingObjectWithoutValuesStillKeepsItsNewLink) {
    ConnectedStore store;
    const auto pocket = store.Object(Cat::Projects, Cat::Pocket);
    const auto toolLink = store.Group(Cat::Projects, Cat::ToolLink);
    pocket->BeginChanges();
    pocket->SetLinkedObject(*toolLink, nullptr);
    ASSERT_TRUE(pocket->ApplyChanges());
    ASSERT_FALSE(pocket->GetObject(*toolLink));

    TableWriter writer(pocket->Id(), store.Info(Cat::Projects)->Id());
    writer.values = {{L"Tool diameter", 14.0}};
    ASSERT_TRUE(writer.ProcessRules(RulesOf(Cat::Projects, {{Cat::Machining, L"Machining"}},
                                            {Rule(L"Tool diameter", {Cat::ToolLink, Cat::Cutting}, Cat::Diameter)})));
    const auto tool = pocket->GetObject(*toolLink);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Class()->Guid(), G(Cat::EndMill));
    EXPECT_EQ(TextOf(tool, Cat::Diameter), L"14");
    EXPECT_FALSE(pocket->IsModified());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
