#include "ManagerFixture.h"

#include "kavri/host/CommonGeometries.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing::PdmLink;

namespace {

const UniqueIdentifier kRough = Id(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909");
const UniqueIdentifier kEndMill = Id(L"ae471e72-676d-4739-9418-bc4000adb986");

// A tool with a shank and a holder of three elements.
struct ToolWithParts : Shop {
    CKVObject* tool = AddTool(kEndMill);
    Tool& host = *HostObjects::AsTool(tool);
    ToolWithParts() {
        host.GetToolShankProp().Set({}, kvaux::RealParameter(0.05, L"m"));
        host.GetHolderProp().Set({}, kvaux::RealParameter(0.1, L"m"));
        for (const wchar_t* name : {L"cone", L"collar", L"nut"}) host.GetHolderProp().GetParamsProp()->AddParam()->SetName(name);
    }
    ToolItemRef Element(int index) {
        auto holder = std::make_shared<ToolHolderProp>(&host);
        return {std::shared_ptr<ToolAdditionalParams>(holder->GetParamsProp()->GetParams(index), [](ToolAdditionalParams*) {}),
                holder};
    }
};

TEST(CamObjects, ChildrenInTheHostModel) {
    ToolWithParts shop;
    CKVObject* first = shop.AddMachining(kRough);
    CKVObject* second = shop.AddMachining(kRough);
    auto* project = shop.Add<MachiningProject>(L"project", shop.doc);
    auto* group = shop.Add<MachiningGroup>(L"group", shop.doc);
    Machining& machining = *HostObjects::AsMachining(first);
    machining.SetToolReference(std::make_unique<DirectToolReference>(&shop.host));
    Stock* stock = shop.AddStock(StockTypes::Body);
    Part* part = shop.Add<Part>(L"part");
    machining.GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType());
    machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), part);
    machining.GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), stock);
    project->GetMachiningList() = {&machining, HostObjects::AsMachining(second)};
    project->GetGroupList().push_back(group);

    EXPECT_EQ(CamObjectManager(project).GetChildCamObjects(true),
              (std::vector<CamObjectRef>{first, second, group}));
    // The machining's tool, then stock, fixture and part of its geometry.
    EXPECT_EQ(CamObjectManager(first).GetChildCamObjects(true), (std::vector<CamObjectRef>{shop.tool, stock, part}));

    const auto parts = CamObjectManager(shop.tool).GetChildCamObjects(true);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(std::get<1>(parts[0])->GetOwner(), &shop.host);
    const auto elements = CamObjectManager(parts[1]).GetChildCamObjects(true);
    ASSERT_EQ(elements.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<4>(elements[static_cast<size_t>(i)]).first.get(),
                  shop.host.GetHolderProp().GetParamsProp()->GetParams(i));
        EXPECT_EQ(std::get<0>(std::get<4>(elements[static_cast<size_t>(i)]).second), std::get<2>(parts[1]));
    }

    // Objects with no children.
    CKVObject* bare = shop.AddTool(kEndMill);
    for (const CamObjectRef& leaf : {CamObjectRef(bare), CamObjectRef(stock), CamObjectRef(part), parts[0],
                                     elements[0], CamObjectRef{}})
        EXPECT_TRUE(CamObjectManager(leaf).GetChildCamObjects(true).empty()) << leaf.index();
}

TEST(CamObjects, AttachingChildren) {
    ToolWithParts source;
    Shop target;
    CKVObject* machining = target.AddMachining(kRough);
    CKVObject* tool = target.AddTool(kEndMill);
    auto* group = target.Add<MachiningGroup>(L"group", target.doc);
    Tool& host = *HostObjects::AsTool(tool);

    struct Case {
        CamObjectRef parent;
        CamObjectRef child;
        bool attached;
    };
    Case cases[] = {
        {group, tool, false},
        {machining, tool, true},
        {machining, target.AddStock(StockTypes::Body), true},
        {tool, std::make_shared<ToolShankProp>(&source.host), true},
        {machining, std::make_shared<ToolShankProp>(&source.host), false},
        {tool, std::make_shared<ToolHolderProp>(&source.host), true},
        {tool, std::make_shared<ToolExtensionProp>(nullptr), false},
        {std::make_shared<ToolHolderProp>(&host), source.Element(2), true},
        {std::make_shared<ToolHolderProp>(nullptr), source.Element(1), false},
        {tool, source.Element(1), false},
        {machining, CamObjectRef{}, false},
        // A stock goes into a shared geometry set, which a tool has none of.
        {tool, target.AddStock(StockTypes::Body), false},
    };
    for (auto& c : cases) EXPECT_EQ(CamObjectManager::AddChild(c.parent, c.child), c.attached) << (&c - cases);

    EXPECT_EQ(HostObjects::AsMachining(machining)->GetTool().GetReferencedTool(), &host);
    // Copies of the parts now belong to the tool, and the references point at them.
    EXPECT_TRUE(host.HasShank());
    EXPECT_EQ(std::get<1>(cases[3].child)->GetOwner(), &host);
    EXPECT_EQ(host.GetToolShankProp().GetCommonLength().GetValue(), 0.05);
    EXPECT_EQ(host.GetHolderProp().GetParamsProp()->GetParamsCount(), 3 + 1);
    EXPECT_EQ(host.GetHolderProp().GetParamsProp()->GetParams(3)->GetName(), L"nut");
    EXPECT_EQ(std::get<4>(cases[7].child).first.get(), host.GetHolderProp().GetParamsProp()->GetParams(3));
    EXPECT_EQ(source.host.GetHolderProp().GetParamsProp()->GetParamsCount(), 3);
}

TEST(CamObjects, IdsAndTheirText) {
    ToolWithParts shop;
    const KVObjectID toolId = shop.tool->GetObjectID();
    const std::wstring t = toolId.toString().str();

    EXPECT_EQ(CamObjectManager::GetId(shop.tool), (CamObjectId{toolId, SubTool::None, 0}));
    EXPECT_EQ(CamObjectManager::GetId(std::make_shared<ToolHolderProp>(&shop.host)),
              (CamObjectId{toolId, SubTool::Holder, 0}));
    EXPECT_EQ(CamObjectManager::GetId(shop.Element(2)), (CamObjectId{toolId, SubTool::Holder, 3}));
    EXPECT_EQ(CamObjectManager::GetId(std::make_shared<ToolShankProp>(nullptr)), CamObjectId{});
    ToolItemRef stray{std::make_shared<ToolAdditionalParams>(), std::make_shared<ToolHolderProp>(&shop.host)};
    EXPECT_EQ(CamObjectManager::GetId(stray), CamObjectId{});
    EXPECT_EQ(CamObjectManager::GetDocument(shop.Element(0)), nullptr);
    EXPECT_EQ(CamObjectManager::GetDocument(std::make_shared<ToolShankProp>(&shop.host)), &shop.doc);

    const std::pair<CamObjectId, std::wstring> texts[] = {
        {{KVObjectID(7), SubTool::None, 5}, L"7"},
        {{KVObjectID(7), SubTool::Holder, 3}, L"7_2_3"},
        {{KVObjectID(7), SubTool::Extension, 300}, L"7_3_44"},
    };
    for (const auto& [id, text] : texts) EXPECT_EQ(CamObjectManager::idToString(id), text);

    const std::pair<std::wstring, CamObjectId> parsed[] = {
        {L"7", {KVObjectID(7), SubTool::None, 0}},
        {L"7_", {KVObjectID(7), SubTool::None, 0}},
        {L"7_2", {KVObjectID(7), SubTool::Holder, 0}},
        {L"7_2_", {KVObjectID(7), SubTool::Holder, 0}},
        {L"7_2_7", {KVObjectID(7), SubTool::Holder, 7}},
        {L"7_3_300", {KVObjectID(7), SubTool::Extension, 44}},
        {t + L"_1_0", {toolId, SubTool::Shank, 0}},
    };
    for (const auto& [text, id] : parsed) EXPECT_EQ(CamObjectManager::idFromString(text), id) << text.size();
    EXPECT_THROW(CamObjectManager::idFromString(L"7_ab_1"), std::invalid_argument);
    EXPECT_THROW(CamObjectManager::idFromString(L"7_2_x"), std::invalid_argument);

    CamObjectIdHash hash;
    EXPECT_NE(hash({KVObjectID(7), SubTool::Holder, 1}), hash({KVObjectID(7), SubTool::Extension, 1}));
}

TEST(CamObjects, LinksAreKeptOnTheObjectOrItsTool) {
    ToolWithParts shop;
    const std::pair<CamObjectRef, const wchar_t*> places[] = {
        {shop.tool, L"uri"},
        {std::make_shared<ToolShankProp>(&shop.host), L"shank_uri"},
        {std::make_shared<ToolHolderProp>(&shop.host), L"holder_uri"},
        {std::make_shared<ToolExtensionProp>(&shop.host), L"ext_uri"},
        {shop.Element(0), L"holder_elem_0_uri"},
        {shop.Element(2), L"holder_elem_2_uri"},
    };
    int n = 0;
    for (const auto& [ref, name] : places) {
        const std::wstring link = L"tarsk://srv/OpenReferenceWindow/?refId=1&objId=" + std::to_wstring(++n);
        EXPECT_TRUE(CamObjectManager::SetUri(ref, link)) << name;
        EXPECT_EQ(CamObjectManager::GetUri(ref), link) << name;
        EXPECT_EQ(shop.tool->GetTextAttrib(name), link) << name;
    }
    CamObjectManager::RemoveUri(places[5].first);
    EXPECT_EQ(CamObjectManager::GetUri(places[5].first), L"");
    EXPECT_EQ(shop.tool->GetTextAttrib(L"holder_elem_0_uri"), L"tarsk://srv/OpenReferenceWindow/?refId=1&objId=5");

    // No place to keep a link.
    ToolItemRef stray{std::make_shared<ToolAdditionalParams>(), std::make_shared<ToolHolderProp>(&shop.host)};
    for (const CamObjectRef& nowhere : {CamObjectRef{}, CamObjectRef(std::make_shared<ToolShankProp>(nullptr)), CamObjectRef(stray)}) {
        EXPECT_FALSE(CamObjectManager::SetUri(nowhere, L"tarsk://x/"));
        EXPECT_EQ(CamObjectManager::GetUri(nowhere), L"");
        CamObjectManager::RemoveUri(nowhere);
    }
    EXPECT_TRUE(CamObjectManager::GetIcon(places[4].first, {16, 32}).GetKey().ends_with("CamToolAdditionalParams.svg"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
