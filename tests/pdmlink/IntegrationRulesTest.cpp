// Integration rules: the path cells, the LRU map, loading from the example
// catalogue through the two caches, and the rule names of a CAM object.

#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/rules/PdmConsts.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

const std::wstring R = L"a1b2c3d4-0002-4a00-8000-000000000001";
const std::wstring Gr = L"b0000000-0000-4000-8000-000000000011";
const std::wstring L_ = L"b0000000-0000-4000-8000-000000000012";
const std::wstring P = L"c0000000-0000-4000-8000-000000000011";
std::wstring B(const std::wstring& guid) { return L"{" + guid + L"}"; }

TEST(IntegrationRules, TypePathTakesTheLastPieceWithoutBracesAndNilAsEmpty) {
    const struct {
        std::wstring cell;
        std::wstring type;
    } cases[] = {
        {B(R) + L"^{00000000-0000-0000-0000-000000000000}", L""},
        {B(R) + L"^" + B(P), P},
        {B(R) + L"^" + B(P) + L"^", P},   // a trailing "^" adds no piece
        {P, P},                           // one piece
        {B(P), P},
        {L"{short}", L"{short}"},         // only 38 characters lose their braces
        {L"", L""},
        {L"^", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(getType(c.cell), c.type) << c.cell;
}

TEST(IntegrationRules, ParameterPathSplitsGroupsAndParameter) {
    using Result = std::pair<std::vector<std::wstring>, std::wstring>;
    const struct {
        std::wstring cell;
        Result result;
    } cases[] = {
        {B(Gr) + L"->" + B(P), {{Gr}, P}},
        {B(R) + L"." + B(Gr) + L"." + B(L_) + L"->" + B(P), {{Gr, L_}, P}},   // the reference is dropped
        {B(R) + L"->" + B(Gr) + L"->" + B(P), {{Gr}, P}},
        {B(P), {}},                                        // one piece: nothing
        {B(Gr) + L".", {}},                                // a trailing "." adds no piece
        {B(Gr) + L"->", {{Gr}, L""}},                      // a trailing "->" adds an empty one
        {L"." + B(P), {{L""}, P}},                         // a separator at the start
        {L"a..b", {{L""}, L"b"}},                          // two in a row: an empty group, then the first dropped
        {L"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(getGroupsAndParam(c.cell), c.result) << c.cell;
}

TEST(IntegrationRules, DatasetKeyIgnoresTheName) {
    const AppDataset a{L"KAVRI CAM", L"Tools", R};
    const AppDataset b{L"KAVRI CAM", L"Other name", R};
    EXPECT_EQ(a, b);
    EXPECT_EQ(AppDatasetHash{}(a), AppDatasetHash{}(b));
    EXPECT_FALSE(a == (AppDataset{L"OTHER", L"Tools", R}));
    IntegrationRules rules;
    rules.AddTypes(a.appCode, a.name, L"T1", AppDataType::Object, L"", a.datasetGuid, L"c1", {}, L"", L"");
    rules.AddTypes(b.appCode, b.name, L"T2", AppDataType::Object, L"", b.datasetGuid, L"c2", {}, L"", L"");
    ASSERT_EQ(rules.GetTypes().size(), 1u);
    EXPECT_EQ(rules.GetTypes().begin()->first.name, L"Tools");
    EXPECT_EQ(rules.GetTypes().begin()->second.size(), 2u);
}

TEST(IntegrationRules, LruMapEvictsTheLeastRecentlyUsedAndAHitRefreshes) {
    LruMap<int, int> map(256);
    for (int i = 0; i < 256; ++i) map.insert(i, i);
    EXPECT_EQ(map.size(), 256u);
    ASSERT_NE(map.find(0), map.end());   // 0 is now the most recent; 1 the least
    map.insert(256, 256);
    EXPECT_EQ(map.size(), 256u);
    EXPECT_TRUE(map.contains(0));
    EXPECT_FALSE(map.contains(1));
    map.insert(2, -2);                   // a hit replaces the value and refreshes
    map.insert(257, 257);
    EXPECT_TRUE(map.contains(2));
    EXPECT_FALSE(map.contains(3));
    EXPECT_EQ(map.find(2)->second, -2);
    EXPECT_EQ(map.begin()->first, 2);

    LruMap<int, int> unbounded(0);
    for (int i = 0; i < 1000; ++i) unbounded.insert(i, i);
    EXPECT_EQ(unbounded.size(), 1000u);
}

TEST(IntegrationRules, RuleIdentifiersAreThoseOfTheRuleReference) {
    using Dts = PdmConsts::AppIntegrationDts;
    EXPECT_EQ(Dts::Key.ToNetString(), L"67892771-adc2-4e78-b052-302ad7d10915");
    EXPECT_EQ(Dts::LoadingFolderPrm::Key.ToNetString(), L"dd9ec209-504b-4389-978f-e1b7027cba40");
    EXPECT_EQ(Dts::TypesLst::PlmTypeAppParamPrm::Key.ToNetString(), L"6606734e-8c83-4888-a814-81ae7341269b");
    EXPECT_EQ(Dts::RuleSettingsLst::PlmVisiblePrm::Key.ToNetString(), L"0d86496f-d5b2-471b-87d3-cdb72038067a");
    // Every identifier names a parameter or table of the rule reference of the catalogue.
    ConnectedStore store;
    const auto description = store.Info(Cat::Rules)->Description();
    size_t parameters = description->Parameters().Count();
    size_t tables = 0;
    for (const auto& group : description->GetAllGroups()) {
        parameters += group->Parameters().Count();
        tables += group->IsTableOneToMany();
    }
    EXPECT_EQ(parameters, 4u + 16u);
    EXPECT_EQ(tables, 2u);
    for (const GuidKey& key : {Dts::NamePrm::Key, Dts::AppCodePrm::Key, Dts::DatasetGuidPrm::Key, Dts::LoadingFolderPrm::Key})
        EXPECT_TRUE(description->Parameters().Find(key.ToNetGuid())) << key.ToNetString();
}

// A builder that asks for what the test sets and keeps the rules it got.
struct FilterBuilder : IntegrationBuilder {
    NameFilter names;
    AppFilter apps;
    PlmFilter plms;
    NameFilter GetNameFilter() const override { return names; }
    AppFilter GetAppFilter() const override { return apps; }
    PlmFilter GetPlmFilter() const override { return plms; }
    bool IsValidType(const AppDataset&, const Types&) const override { return true; }
    bool ProcessRules(const IntegrationRules&) override { return true; }
};

std::vector<std::wstring> Names(const std::vector<Parameters>& params) {
    std::vector<std::wstring> names;
    for (const auto& p : params) names.push_back(p.paramName);
    return names;
}

const std::wstring Name = L"a14eaf5b-beae-434e-ad9c-2f4bb3fb3178";
const std::wstring Code = L"d5cdcb27-31c9-4fa4-a8ec-868ba01409ca";
const std::wstring Dataset = L"025bce87-b3a9-4dc1-854d-c7e5554a3adf";

TEST(IntegrationRules, SearchHasOneGroupOfAlternativesPerCondition) {
    ConnectedStore store;
    const auto info = store.Info(Cat::Rules);
    const auto filter = makeRuleFilter(info, {L"Tool", L"Part"}, {{L"KAVRI CAM", std::nullopt}, {L"OTHER CAM", AppTypeSet{}}},
                                       {{Cat::Tools, {}}});
    const std::wstring text = filter->ToString();
    EXPECT_EQ(text, L"(" + Name + L" = 'Tool' or " + Name + L" = 'Part') and (" + Code + L" = 'KAVRI CAM' or " + Code +
                        L" = 'OTHER CAM') and (" + Dataset + L" = '" + Cat::Tools + L"')");
    EXPECT_EQ(Model::Filter::Parse(info, text)->ToString(), text);
    EXPECT_EQ(makeRuleFilter(info, {}, {{L"KAVRI CAM", std::nullopt}}, {})->ToString(), L"(" + Code + L" = 'KAVRI CAM')");
    EXPECT_EQ(makeRuleFilter(info, {}, {}, {})->ToString(), L"");
}

TEST(IntegrationRules, EmptyFiltersLoadEveryDatasetInSearchOrder) {
    ConnectedStore store;
    FilterBuilder all;
    const auto rules = LoadIntegrationRules(store.connection, all);
    ASSERT_TRUE(rules);
    // Four datasets of the projects share one key and keep the first name.
    std::vector<std::tuple<std::wstring, std::wstring, size_t>> keys;
    for (const auto& [key, types] : rules->GetTypes()) keys.emplace_back(key.appCode, key.name, types.size());
    EXPECT_EQ(keys, (std::vector<std::tuple<std::wstring, std::wstring, size_t>>{
                        {L"KAVRI CAM", L"Tool", 4}, {L"KAVRI CAM", L"Project", 6}, {L"OTHER CAM", L"Tool", 1}}));
    EXPECT_EQ(rules->GetUploadFolder(), L"Other/Tools");

    const auto& types = rules->GetTypes().begin()->second;
    EXPECT_EQ(types[0].plmType, Cat::EndMill);
    EXPECT_EQ(types[0].appType, L"Tool");
    EXPECT_EQ(types[0].plmTypeAppParam, L"ToolType");
    EXPECT_EQ(types[1].appDataType, AppDataType::Object);   // an empty cell
    EXPECT_EQ(types[2].plmType, Cat::Drill);                // a trailing "^"
    const auto& params = rules->GetParams().begin()->second;
    ASSERT_EQ(params.size(), 10u);
    EXPECT_EQ(params[0].plmParamGroups, std::vector<std::wstring>{Cat::ToolsHierarchy});
    EXPECT_EQ(params[0].plmParam, Cat::ToolName);
    EXPECT_EQ(params[0].order, 1);
    EXPECT_EQ(params[9].order, 10);
    EXPECT_TRUE(params[0].appVisible && params[0].plmVisible);   // empty cells
    EXPECT_EQ(params[0].appParamType, ObjectParamType);
    EXPECT_EQ(params[5].appParam, L"ToolType");   // names the concrete type of the generic "Tool"
    EXPECT_FALSE(params[5].appVisible);
    EXPECT_EQ(params[6].plmParamGroups, (std::vector<std::wstring>{Cat::HolderLink, Cat::Dimensions}));
    EXPECT_EQ(params[7].plmTagGroups, std::vector<std::wstring>{Cat::HolderParts});
    EXPECT_EQ(params[7].plmTagParam, Cat::Element);
    EXPECT_EQ(params[7].plmTagValue, L"shank");
    EXPECT_FALSE(params[9].plmVisible);
}

TEST(IntegrationRules, FiltersSelectTypeRowsAndTheUploadFolderFollowsTheLastAccepted) {
    ConnectedStore store;
    FilterBuilder builder;
    builder.apps = {{Cat::AppCode, std::nullopt}};
    EXPECT_EQ(LoadIntegrationRules(store.connection, builder)->GetUploadFolder(), L"Projects/Parts");

    builder.apps = {{Cat::AppCode, AppTypeSet{{L"Tool", AppDataType::Object}}}};
    builder.plms = {{Cat::Tools, {Cat::EndMill, Cat::Drill}}};
    auto rules = LoadIntegrationRules(store.connection, builder);
    ASSERT_EQ(rules->GetTypes().size(), 1u);
    EXPECT_EQ(rules->GetTypes().begin()->second.size(), 2u);
    EXPECT_EQ(rules->GetUploadFolder(), L"Tools/Milling");
    // Rows of a rejected class stay out; rows of any class (empty) stay in.
    EXPECT_EQ(Names(rules->GetParams().begin()->second),
              (std::vector<std::wstring>{L"Name", L"Diameter", L"Flutes", L"Drill diameter", L"Tool type", L"Holder length",
                                         L"Shank diameter", L"Shank length", L"Holder element diameter"}));

    // A class condition on the dataset.
    builder.apps = {};
    builder.plms = {{Cat::Tools, {Cat::BallMill}}};
    rules = LoadIntegrationRules(store.connection, builder);
    ASSERT_EQ(rules->GetTypes().size(), 1u);   // the other application's dataset maps no ball mill
    EXPECT_EQ(rules->GetTypes().begin()->second.size(), 1u);
    EXPECT_EQ(rules->GetTypes().begin()->second[0].plmType, Cat::BallMill);
}

TEST(IntegrationRules, ARepeatReadsNothingAndCachedDatasetsAreNotReadAgain) {
    ConnectedStore store;
    FilterBuilder builder;
    builder.apps = {{Cat::AppCode, std::nullopt}};
    ASSERT_TRUE(LoadIntegrationRules(store.connection, builder));
    store.connection.ResetCounters();
    ASSERT_TRUE(LoadIntegrationRules(store.connection, builder));
    EXPECT_EQ(store.connection.Counters().reads, 0u);
    EXPECT_EQ(store.connection.Counters().loads, 0u);

    // Another filter searches again but reads only the five datasets found.
    builder.names = {L"Tool", L"Project", L"Machining", L"Stock", L"Part"};
    ASSERT_TRUE(LoadIntegrationRules(store.connection, builder));
    EXPECT_EQ(store.connection.Counters().loads, 1u);
    EXPECT_EQ(store.connection.Counters().reads, 5u);
    EXPECT_EQ(ruleCache().size(), 2u);
    EXPECT_EQ(ruleListCache().size(), 5u);
}

TEST(IntegrationRules, ADatasetWithoutAcceptedTypesBeforeAnyOtherKeepsItsParameterRowsUnread) {
    ConnectedStore store;
    FilterBuilder builder;
    builder.apps = {{Cat::AppCode, AppTypeSet{{L"MachiningProject", AppDataType::Object}}}};
    const auto rules = LoadIntegrationRules(store.connection, builder);
    ASSERT_TRUE(rules);
    const auto& server = store.connection.ServerName();
    const auto tool = ruleListCache().find({server, Cat::ToolRules});
    ASSERT_NE(tool, ruleListCache().end());
    EXPECT_TRUE(tool->second.types);
    EXPECT_FALSE(tool->second.params);
    // Later datasets without accepted types are read and filtered by their
    // own empty pairs: only rows with an empty class or type pass.
    EXPECT_TRUE(ruleListCache().find({server, Cat::MachiningRules})->second.params);
    ASSERT_EQ(rules->GetParams().size(), 1u);
    EXPECT_EQ(Names(rules->GetParams().begin()->second),
              (std::vector<std::wstring>{L"Name", L"Description", L"Name", L"Machining type", L"Name", L"Stock type", L"Name"}));
}

// The rule store of the catalogue with the tool dataset's folder changed.
void ChangeToolFolder(const Model::ServerConnection& connection, const std::wstring& folder) {
    auto dataset = connection.ReferenceCatalog().Find(std::wstring_view(Cat::Rules))->CreateReference()->Find(G(Cat::ToolRules));
    dataset->BeginChanges();
    ASSERT_TRUE(dataset->ParameterValues().TrySetValue(PdmConsts::AppIntegrationDts::LoadingFolderPrm::Key.ToNetGuid(), folder));
    ASSERT_TRUE(dataset->ApplyChanges());
}

TEST(IntegrationRules, StoresWithTheSameRuleIdentifiersLoadTheirOwnRows) {
    FilterBuilder builder;
    builder.names = {L"Tool"};
    builder.apps = {{Cat::AppCode, std::nullopt}};
    std::wstring first;
    {
        ConnectedStore store;
        first = LoadIntegrationRules(store.connection, builder)->GetUploadFolder();
        // Another server in the same session: its rows are its own.
        const auto other = Model::CreateStoreInMemory(CatalogueText(), {std::string("other"), std::nullopt});
        ChangeToolFolder(other, L"Elsewhere");
        EXPECT_EQ(LoadIntegrationRules(other, builder)->GetUploadFolder(), L"Elsewhere");
        EXPECT_EQ(LoadIntegrationRules(store.connection, builder)->GetUploadFolder(), first);
    }
    EXPECT_EQ(first, L"Tools/Milling");
    // The same server name again after reconnecting: edited rules are seen.
    auto edited = Model::CreateStoreInMemory(CatalogueText());
    ChangeToolFolder(edited, L"Edited");
    Model::ServerGateway::Connect(edited);
    EXPECT_EQ(LoadIntegrationRules(edited, builder)->GetUploadFolder(), L"Edited");
    Model::ServerGateway::Disconnect();
}

TEST(IntegrationRules, AFailedLoadLeavesBothCachesAsTheyWere) {
    ConnectedStore store;
    FilterBuilder builder;
    builder.apps = {{Cat::AppCode, std::nullopt}};
    ASSERT_TRUE(LoadIntegrationRules(store.connection, builder));
    const size_t rulesCached = ruleCache().size();
    const size_t listsCached = ruleListCache().size();

    builder.names = {L"Tool"};
    store.connection.AddFault(Model::PdmOperation::Load, 1, Model::FaultAction::Refuse);
    EXPECT_FALSE(LoadIntegrationRules(store.connection, builder));
    // Both applications' tool datasets: the second one's type rows fail.
    builder.apps = {};
    store.connection.AddFault(Model::PdmOperation::Read, 3, Model::FaultAction::Throw);
    EXPECT_THROW(LoadIntegrationRules(store.connection, builder), Model::PdmException);
    EXPECT_EQ(ruleCache().size(), rulesCached);
    EXPECT_EQ(ruleListCache().size(), listsCached);
    EXPECT_FALSE(ruleListCache().contains({store.connection.ServerName(), Cat::OtherAppRules}));
    EXPECT_TRUE(LoadIntegrationRules(store.connection, builder));

    // A store without the rule reference loads nothing.
    ConnectedStore empty("");
    EXPECT_FALSE(IntegrationManager::MakeData(builder));
    EXPECT_EQ(ruleCache().size(), 0u);
}

TEST(IntegrationRules, RuleNamesOfACamObjectFollowItsTypeAndItsGenericTypes) {
    ConnectedStore store;
    Shop shop;
    // An end mill: its own type and the generic "Tool" that the tool rules and
    // the machining rules (a machining's tool in the projects) name.
    CamRuleNameCreator mill{CamObjectRef{shop.AddTool(Id(L"ae471e72-676d-4739-9418-bc4000adb986"))}};
    EXPECT_EQ(mill.GetAppFilter(), (AppFilter{{Cat::AppCode, AppTypeSet{{L"Tool", AppDataType::Object}, {L"ToolMillEnd", AppDataType::Object}}}}));
    ASSERT_TRUE(IntegrationManager::MakeData(mill));
    EXPECT_EQ(mill.GetRuleNames(),
              (std::vector<std::pair<std::wstring, std::wstring>>{{L"Tool", Cat::Tools}, {L"Machining", Cat::Projects}}));
    // No object: every concrete type.
    CamRuleNameCreator any{CamObjectRef{static_cast<CKVObject*>(nullptr)}};
    EXPECT_EQ(any.GetAppFilter().at(Cat::AppCode)->size(), CamObjectManager::GetAppTypes().size());
    ASSERT_TRUE(IntegrationManager::MakeData(any));
    EXPECT_EQ(any.GetRuleNames(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"Project", Cat::Projects}}));

    Model::ServerGateway::Disconnect();
    EXPECT_FALSE(IntegrationManager::MakeData(any));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
