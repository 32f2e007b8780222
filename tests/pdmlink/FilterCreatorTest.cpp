#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/PdmCamCreator.h"

#include "kavri/pdm/Filter.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

const UniqueIdentifier kEndMillLogic = Id(L"ae471e72-676d-4739-9418-bc4000adb986");

// The names of the tools the filter text finds.
std::vector<std::wstring> Found(const ConnectedStore& store, const std::wstring& filter) {
    std::shared_ptr<const Model::Filter> parsed = Model::Filter::Parse(store.Info(Cat::Tools), filter);
    const auto loader = store.Reference(Cat::Tools)->CreateLoader(parsed, nullptr);
    loader->Load();
    std::vector<std::wstring> names;
    for (const auto& object : *loader) names.push_back(TextOf(object, Cat::ToolName));
    return names;
}

// An end mill of the values of the store's "End mill 10", whose cutting
// length is as long as that tool's holder.
CamObjectRef EndMill(Shop& shop) {
    CamObjectRef tool{shop.AddTool(kEndMillLogic)};
    CamObjectManager manager(tool);
    EXPECT_TRUE(manager.SetValue(L"Name", StringValue(L"End mill 10")));
    EXPECT_TRUE(manager.SetValue(L"D", DoubleValue(0.01, KVUnits::Meter)));
    EXPECT_TRUE(manager.SetValue(L"Z", IntValue(4)));
    EXPECT_TRUE(manager.SetValue(L"Lw", DoubleValue(0.1, KVUnits::Meter)));
    return tool;
}

// Under the catalogue's tool rules: one group of terms per class, joined by
// "or"; the CAM values asked for narrow each class's group.
TEST(FilterCreator, FindsTheToolByItsClassAndValues) {
    ConnectedStore store;
    Shop shop;
    const CamObjectRef tool = EndMill(shop);
    PdmCamFilterCreator creator(tool, ToGuid(Cat::Tools), {L"Name", L"D", L"Z", L"ToolType"});
    ASSERT_TRUE(IntegrationManager::MakeData(creator));
    EXPECT_NE(creator.GetFilter().find(Cat::Diameter), std::wstring::npos);
    EXPECT_EQ(Found(store, creator.GetFilter()), std::vector<std::wstring>{L"End mill 10"});

    PdmCamFilterCreator classes(tool, ToGuid(Cat::Tools), {});
    ASSERT_TRUE(IntegrationManager::MakeData(classes));
    EXPECT_EQ(classes.GetFilter().find(Cat::Diameter), std::wstring::npos);
    EXPECT_EQ(Found(store, classes.GetFilter()), (std::vector<std::wstring>{L"End mill 10", L"Ball mill 6", L"Drill 8.5"}));

    PdmCamFilterCreator elsewhere(tool, ToGuid(Cat::Holders), {L"D"});
    EXPECT_FALSE(IntegrationManager::MakeData(elsewhere));
    EXPECT_TRUE(elsewhere.GetFilter().empty());
}

// Terms of the test's rules: the type's tag, a path through the holder link
// into the holders' reference, a group the reference lacks passed over; a
// key the tool has no value for and a parameter the reference lacks add no
// term.
TEST(FilterCreator, TermsFollowTheirGroupPaths) {
    ConnectedStore store;
    Shop shop;
    const CamObjectRef tool = EndMill(shop);
    auto row = [](const wchar_t* key, std::vector<std::wstring> groups, const std::wstring& parameter) {
        Parameters p = Rule(key, std::move(groups), parameter);
        p.appParam = key;
        return p;
    };
    const std::wstring unknown = L"b0000000-0000-4000-8000-0000000000ff";
    const auto rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}, {Cat::BallMill, L"ToolMillEnd"}},
                               {row(L"D", {unknown, Cat::Cutting}, Cat::Diameter),
                                row(L"Lw", {Cat::HolderLink, Cat::Dimensions}, Cat::HolderLength),
                                row(L"NoSuchKey", {Cat::Cutting}, Cat::Diameter),
                                row(L"Z", {Cat::Cutting}, L"c0000000-0000-4000-8000-0000000000ff")},
                               Cat::ToolType, L"ToolMillEnd");
    struct Case {
        bool withLength;
        double cutMetres;
        std::vector<std::wstring> found;
    };
    for (const Case& c : {Case{true, 0.1, {L"End mill 10"}}, Case{true, 0.0725, {}}, Case{false, 0.0725, {L"End mill 10"}}}) {
        ASSERT_TRUE(CamObjectManager(tool).SetValue(L"Lw", DoubleValue(c.cutMetres, KVUnits::Meter)));
        std::unordered_set<std::wstring> keys{L"D", L"NoSuchKey", L"Z"};
        if (c.withLength) keys.insert(L"Lw");
        PdmCamFilterCreator creator(tool, ToGuid(Cat::Tools), keys);
        ASSERT_TRUE(creator.ProcessRules(rules));
        const std::wstring& text = creator.GetFilter();
        EXPECT_EQ(text.find(unknown), std::wstring::npos);
        EXPECT_EQ(text.find(L"0000000000ff"), std::wstring::npos);
        EXPECT_NE(text.find(Cat::ToolType + L" = 'ToolMillEnd'"), std::wstring::npos);
        EXPECT_EQ(text.find(Cat::HolderLink + L"/" + Cat::HolderLength) != std::wstring::npos, c.withLength);
        EXPECT_EQ(Found(store, text), c.found) << c.cutMetres;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
