#include "TestFiles.h"

#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/CamPdmXmlCreator.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Materials.h"
#include "kavri/host/Xml.h"
#include "kavri/win/Utf16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

const char* const kGolden = "tests/pdmlink/data/shop-project.xml";

using Kavri::Testing::ReadFile;

// The shop's project described with its subtree, one machining renamed with
// the characters XML escapes.
TEST(XmlExchange, TheShopProjectMatchesItsGoldenFile) {
    GetMaterialLibraryManager().Load(SourcePath("share/materials/library.tsv"));
    auto loaded = LoadDocument(SourcePath("examples/pdm/shop.kcam.json"));
    CKvw32Doc* doc = loaded.document.get();
    const std::wstring awkward = L"Finish <outline> & \"edge\" 'A'";
    for (const auto& machining : doc->GetMachinings())
        if (machining->GetName() == CString(L"Finish the outline")) machining->SetName(CString(awkward));
    CamObjectRef project(static_cast<CKVObject*>(doc->GetObjectsOf<MachiningProject>().at(0)));

    ConnectedStore store;
    CamPdmXmlCreator creator(project);
    creator.SetRecursive(true);
    ASSERT_TRUE(IntegrationManager::MakeData(creator));
    const std::string actual = Kavri::Win::ToUtf8(creator.GetXmlValue()) + "\n";
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(SourcePath(kGolden), std::ios::binary) << actual;
    EXPECT_EQ(actual, ReadFile(SourcePath(kGolden)));
}

const UniqueIdentifier kEndMillLogic = Id(L"ae471e72-676d-4739-9418-bc4000adb986");
const std::wstring kFlutes = L"c0000000-0000-4000-8000-000000000012";
const std::wstring kCoated = L"c0000000-0000-4000-8000-000000000013";
const std::wstring kPointAngle = L"c0000000-0000-4000-8000-000000000014";
const std::wstring kStepLength = L"c0000000-0000-4000-8000-000000000022";

// "guid=type:text" of each value of an element, in order.
std::vector<std::wstring> ValuesOf(const kvaux::xml::Node& element) {
    std::vector<std::wstring> values;
    for (const auto& value : element.GetChildren(L"Value"))
        values.push_back(value.GetAttribute(L"guid").value_or(L"") + L"=" + value.GetAttribute(L"type").value_or(L"") + L":" +
                         value.GetText());
    return values;
}

// An end mill under the test's rules: values by kind in the store's units, a
// length into an angle left out, a table row per tag starting with its tag,
// and no linked holder since no value reaches it.
TEST(XmlExchange, ValuesByKindAndARowPerTag) {
    ConnectedStore store;
    Shop shop;
    CamObjectRef tool{shop.AddTool(kEndMillLogic)};
    CamObjectManager manager(tool);
    ASSERT_TRUE(manager.SetValue(L"Name", StringValue(L"Mill <6> & \"co\"")));
    ASSERT_TRUE(manager.SetValue(L"D", DoubleValue(0.0125, KVUnits::Meter)));
    ASSERT_TRUE(manager.SetValue(L"Z", IntValue(4)));
    ASSERT_TRUE(manager.SetValue(L"Shoulder", BoolValue(true)));
    ASSERT_TRUE(manager.SetValue(L"Lw", DoubleValue(0.03, KVUnits::Meter)));
    auto row = [](const wchar_t* key, std::vector<std::wstring> groups, const std::wstring& parameter,
                  const std::wstring& tag = L"") {
        Parameters p = Rule(key, std::move(groups), parameter, tag.empty() ? L"" : Cat::StepKind, tag);
        p.appParam = key;
        return p;
    };
    const auto rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}},
                               {row(L"Name", {Cat::ToolsHierarchy}, Cat::ToolName), row(L"D", {Cat::Cutting}, Cat::Diameter),
                                row(L"Z", {Cat::Cutting}, kFlutes), row(L"Shoulder", {Cat::Cutting}, kCoated),
                                row(L"D", {Cat::Cutting}, kPointAngle), row(L"D", {Cat::Steps}, Cat::StepDiameter, L"shank"),
                                row(L"Lw", {Cat::Steps}, kStepLength, L"neck"),
                                row(L"HE", {Cat::HolderLink, Cat::Dimensions}, Cat::HolderLength)});
    CamPdmXmlCreator creator(tool);
    ASSERT_TRUE(creator.ProcessRules(rules));

    kvaux::xml::Document parsed;
    ASSERT_TRUE(parsed.LoadXml(creator.GetXmlValue()));
    const auto roots = parsed.GetRoot().GetChild(L"Objects").GetChildren(L"RootObject");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].GetAttribute(L"id"), CamObjectManager::idToString(CamObjectManager::GetId(tool)));
    const auto object = roots[0].GetChild(L"Object");
    EXPECT_EQ(object.GetAttribute(L"referenceGuid"), Cat::Tools);
    EXPECT_EQ(object.GetAttribute(L"classGuid"), Cat::EndMill);
    // The object's own groups in ascending key order: the hierarchy's, then the cutting group.
    EXPECT_EQ(ValuesOf(object), (std::vector<std::wstring>{Cat::ToolName + L"=string:Mill <6> & \"co\"", Cat::Diameter + L"=double:12.500000",
                                                          kFlutes + L"=int:4", kCoated + L"=bool:true"}));
    EXPECT_TRUE(object.GetChildren(L"LinkObject").empty());
    const auto rows = object.GetChildren(L"ListObject");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.GetAttribute(L"classGuid"), L"d0000000-0000-4000-8000-000000000020");
        EXPECT_EQ(r.GetAttribute(L"linkGuid"), Cat::Steps);
    }
    EXPECT_EQ(ValuesOf(rows[0]), (std::vector<std::wstring>{Cat::StepKind + L"=string:shank", Cat::StepDiameter + L"=double:12.500000"}));
    EXPECT_EQ(ValuesOf(rows[1]), (std::vector<std::wstring>{Cat::StepKind + L"=string:neck", kStepLength + L"=double:30.000000"}));
    EXPECT_NE(creator.GetXmlValue().find(L"Mill &lt;6&gt; &amp;"), std::wstring::npos);
}

TEST(XmlExchange, NoTextWhileDisconnected) {
    Shop shop;
    CamObjectRef tool{shop.AddTool(kEndMillLogic)};
    IntegrationRules rules;
    {
        ConnectedStore store;
        rules = RulesOf(Cat::Tools, {{Cat::EndMill, L"ToolMillEnd"}}, {Rule(L"Name", {Cat::ToolsHierarchy}, Cat::ToolName)});
    }
    CamPdmXmlCreator creator(tool);
    creator.SetRecursive(true);
    EXPECT_FALSE(IntegrationManager::MakeData(creator));
    EXPECT_FALSE(creator.ProcessRules(rules));
    EXPECT_EQ(creator.GetXmlValue(), L"");
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
