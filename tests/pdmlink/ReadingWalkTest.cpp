// The driver and the reading walk over objects of the example catalogue.

#include "RulesFixture.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

using Calls = std::vector<FillCall>;

TEST(ReadingWalk, PlainGroupsComeFirstInDescendingOrderThenLinkedObjects) {
    ConnectedStore store;
    RecordingReader reader(store.Object(Cat::Projects, Cat::Pocket));
    const auto rules = RulesOf(Cat::Projects, {{Cat::Machining, L"Machining"}},
                               {Rule(L"Description", {Cat::Info}, Cat::Description), Rule(L"Feed", {Cat::Regime}, Cat::Feed),
                                Rule(L"Tool diameter", {Cat::ToolLink, Cat::Cutting}, Cat::Diameter),
                                Rule(L"Nowhere", {}, Cat::ProjectName)});
    EXPECT_TRUE(reader.ProcessRules(rules));
    EXPECT_EQ(reader.calls, (Calls{{Cat::Pocket, {}},
                                   {Cat::Pocket, {L"Feed"}},
                                   {Cat::Pocket, {L"Description"}},
                                   {Cat::EndMill10, {}},
                                   {Cat::EndMill10, {L"Tool diameter"}}}));
}

TEST(ReadingWalk, FirstOfManyLinksEveryTableRowAndTheHierarchyKeyOnTheSameObject) {
    ConnectedStore store;
    RecordingReader reader(store.Object(Cat::Projects, Cat::Bracket));
    const auto rules = RulesOf(Cat::Projects, {{Cat::Project, L"MachiningProject"}},
                               {Rule(L"Name", {Cat::ProjectsHierarchy}, Cat::ProjectName),
                                Rule(L"Used tool", {Cat::UsedTools, Cat::ToolsHierarchy}, Cat::ToolName),
                                Rule(L"Revision", {Cat::Revisions}, Cat::Revision)});
    EXPECT_TRUE(reader.ProcessRules(rules));
    EXPECT_EQ(reader.calls, (Calls{{Cat::Bracket, {}},
                                   {Cat::Bracket, {L"Name"}},
                                   {Cat::EndMill10, {}},
                                   {Cat::RevisionA, {L"Revision"}},
                                   {Cat::RevisionB, {L"Revision"}},
                                   {Cat::RevisionC, {L"Revision"}},
                                   {Cat::EndMill10, {L"Used tool"}}}));

    reader.answer = false;
    reader.calls.clear();
    EXPECT_FALSE(reader.ProcessRules(rules)) << "no FillData used its data";
    EXPECT_EQ(reader.calls.size(), 7u);
}

TEST(ReadingWalk, ErrorsShowTheirMessageAndEndTheWalk) {
    const struct {
        const wchar_t* message;
        std::wstring object;
        std::vector<std::wstring> groups;
        bool storeFails;
    } cases[] = {
        {L"ErrorOfGettingReferenceLinkObject", Cat::Pocket, {Cat::ToolLink, Cat::Cutting}, true},
        {L"ErrorOfGettingReferenceListObject", Cat::Bracket, {Cat::Revisions}, true},
        {L"ErrorOfGettingReferenceObjectData", Cat::Bracket, {Cat::Info}, false},
    };
    for (const auto& c : cases) {
        ConnectedStore store;
        RecordingReader reader(store.Object(Cat::Projects, c.object));
        const auto rules = RulesOf(Cat::Projects, {{L"any", L"any"}}, {Rule(L"Rule", c.groups, Cat::Description)});
        if (c.storeFails) store.connection.AddFault(Model::PdmOperation::Read, 1, Model::FaultAction::Throw);
        else reader.throwAt = 2;
        EXPECT_FALSE(reader.ProcessRules(rules)) << c.message;
        const auto messages = ConnectedStore::Messages();
        ASSERT_EQ(messages.size(), 1u) << c.message;
        const std::wstring error = c.storeFails ? L"the product-data store failed the call (planned fault)" : L"the reader failed";
        EXPECT_EQ(messages[0], ConnectedStore::MessageOf(c.message) + L"\n\n" + error);
        EXPECT_EQ(messages[0].find(L"KavriCAM:"), std::wstring::npos) << "the key is translated";
    }
}

TEST(ReadingWalk, NothingToWalkAnswersFalseWithoutFillData) {
    ConnectedStore store;
    RecordingReader reader(store.Object(Cat::Tools, Cat::EndMill10));
    // Type rules without parameter rules, and no rules at all.
    EXPECT_FALSE(reader.ProcessRules(RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}}, {})));
    EXPECT_FALSE(reader.ProcessRules(IntegrationRules{}));
    // An object that does not resolve.
    RecordingReader missing(999, store.Info(Cat::Tools)->Id());
    EXPECT_FALSE(missing.GetDatasetObject());
    EXPECT_TRUE(missing.GetPlmFilter().empty());
    EXPECT_FALSE(missing.ProcessRules(RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}}, {Rule(L"D", {Cat::Cutting}, Cat::Diameter)})));
    EXPECT_TRUE(reader.calls.empty() && missing.calls.empty());
}

TEST(ReadingWalk, DriverRunsTheCatalogueRulesAndKeepsTheCachedSetWhole) {
    ConnectedStore store;
    RecordingReader first(ToGuid(Cat::EndMill10), ToGuid(Cat::Tools));
    ASSERT_TRUE(first.GetDatasetObject());
    EXPECT_EQ(first.GetPlmFilter(), (PlmFilter{{Cat::Tools, {Cat::EndMill}}}));
    first.plms = PlmFilter{{Cat::Tools, {}}};
    first.refused = {L"ToolsFolder"};
    ASSERT_TRUE(IntegrationManager::MakeData(first));
    ASSERT_EQ(first.seen->GetTypes().size(), 1u);
    EXPECT_EQ(first.seen->GetTypes().begin()->second.size(), 3u);
    EXPECT_EQ(first.uploadFolder, L"Tools/Milling");
    // The end mill has no holder parts: their table is read and holds no row.
    EXPECT_EQ(first.calls, (Calls{{Cat::EndMill10, {}},
                                  {Cat::EndMill10, {L"Diameter", L"Flutes", L"Ball diameter", L"Drill diameter", L"Tool type"}},
                                  {Cat::EndMill10, {L"Name"}},
                                  {Cat::ShrinkHolder, {}},
                                  {Cat::ShrinkHolder, {L"Holder length"}}}));

    RecordingReader second(store.Object(Cat::Tools, Cat::Drill85));
    second.plms = first.plms;
    store.connection.ResetCounters();
    ASSERT_TRUE(IntegrationManager::MakeData(second));
    EXPECT_EQ(second.seen->GetTypes().begin()->second.size(), 4u) << "the full cached rule set";
    EXPECT_EQ(store.connection.Counters().loads, 0u);
}

TEST(ReadingWalk, TagTestDropsTypeRulesTheObjectDoesNotShow) {
    ConnectedStore store;
    const auto mill = store.Object(Cat::Tools, Cat::EndMill10);
    RecordingReader reader(mill);
    const struct {
        std::wstring tag;
        std::wstring value;
        bool kept;
    } cases[] = {
        {L"", L"anything", true},
        {Cat::ToolType, L"ToolMillEnd", true},
        {Cat::ToolType, L"toolmillend", false},
        {Cat::Element, L"shank", false},            // a parameter the object lacks
        {L"not-a-guid", L"", false},
        {Cat::HolderLength, L"", false},            // a parameter of another reference
    };
    for (const auto& c : cases) {
        Types type;
        type.plmTagParam = c.tag;
        type.plmTagValue = c.value;
        EXPECT_EQ(reader.IsValidType(AppDataset{}, type), c.kept) << c.tag << " " << c.value;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
