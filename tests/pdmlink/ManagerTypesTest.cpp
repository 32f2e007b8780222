#include "ManagerFixture.h"

#include "pdmlink/model/CamTypeTables.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing::PdmLink;

namespace {

// Every exchangeable tool kind the host has a logic for is made from its key
// and recognised as it; the host has no barrel mill.
TEST(CamTypes, ToolsAreMadeAndRecognisedByTheirKeys) {
    Shop shop;
    int tools = 0;
    for (const CamTypeRow& row : CamTypeRows()) {
        if (row.cls != CamClass::Tool) continue;
        ++tools;
        if (row.key == L"ToolMillBarrel") {
            EXPECT_TRUE(CamObjectManager::IsNull(CamObjectManager::MakeCamObject(&shop.doc, row.key, CamObjectRef{})));
            continue;
        }
        const CamObjectRef ref = CamObjectManager::MakeCamObject(&shop.doc, row.key, CamObjectRef{});
        ASSERT_FALSE(CamObjectManager::IsNull(ref)) << row.key.size();
        EXPECT_EQ(TypeOf(ref), row.key);
        EXPECT_TRUE(CamObjectManager::IsCamObject(ref, L"Tool"));
        EXPECT_FALSE(CamObjectManager::IsCamObject(ref, L"Stock"));
    }
    EXPECT_EQ(tools, 23);
    EXPECT_EQ(shop.doc.GetTools().size(), 22u);
}

TEST(CamTypes, TurningInsertsAreToldByTheirPlateType) {
    Shop shop;
    const std::pair<int, const wchar_t*> plates[] = {{0, L"ToolTurnTwoEdge"},       {1, L"ToolTurnDiamond"},
                                                     {2, L"ToolTurnParallelogram"}, {3, L"ToolTurnTriangle"},
                                                     {4, L"ToolTurnCircle"},        {5, L"ToolTurnPolygonal"},
                                                     {6, L""}};
    for (const auto& [plate, key] : plates) EXPECT_EQ(TypeOf(shop.AddTurningCutter(plate)), key) << plate;

    // Without a plate type every insert entry accepts it; the first listed wins.
    CKVObject* bare = shop.AddTool(ToolLogics::TurningCutter::UID);
    Tool* tool = HostObjects::AsTool(bare);
    tool->GetParameters().SetType(nullptr, true);
    EXPECT_EQ(TypeOf(bare), L"ToolTurnTwoEdge");
    for (const wchar_t* key : {L"ToolTurnDiamond", L"ToolTurnCircle", L"ToolTurnPolygonal"})
        EXPECT_TRUE(CamObjectManager::IsCamObject(bare, key));

    // A plate type that is no integer fits no entry.
    auto plate = std::make_shared<ParameterDescriptor>();
    plate->SetUID(Id(L"a65ca893-be15-4c84-b885-5842d77f4ec5"));
    plate->SetSystemName(L"PlateType");
    tool->GetParameters().SetValue(plate, DoubleValue(1.0));
    EXPECT_EQ(TypeOf(bare), L"");
}

TEST(CamTypes, HostObjectsOfEveryKind) {
    Shop shop;
    Tool& noLogic = shop.doc.AddTool(std::make_unique<Tool>());
    std::vector<Machining*> members;
    struct Case {
        CamObjectRef ref;
        const wchar_t* key;
    };
    const Case cases[] = {
        {shop.AddMachining(Id(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909")), L"MillLayers"},
        {shop.AddMachining(Id(L"6cb6672b-5366-4b85-831c-2be5549d9bb6")), L"HoleThread"},
        {shop.AddMachining(Id(L"dc547bd5-c2d7-4c46-bba0-38429396a8e9"), &members), L"TurnGroove"},
        // Thread milling is not exchanged; a machining without strategy has no type.
        {shop.AddMachining(Id(L"aa4a82dd-e695-4d0c-b664-e0af9c698647")), L""},
        {shop.AddMachining(UniqueIdentifier{}), L""},
        {HostObjects::TreeObjectOf(&shop.doc, &noLogic), L""},
        {shop.Add<MachiningProject>(L"project", shop.doc), L"MachiningProject"},
        {shop.Add<MachiningGroup>(L"group", shop.doc), L"MachiningGroup"},
        {shop.Add<Part>(L"part"), L"Part"},
        {shop.Add<Fixture>(L"fixture"), L"Fixture"},
        {shop.AddStock(StockTypes::Body), L"StockBody"},
        {shop.AddStock(StockTypes::BoundingBody, 0), L"StockBlock"},
        {shop.AddStock(StockTypes::BoundingBody, 1), L"StockCylindr"},
        {shop.AddStock(StockTypes::BoundingBody, 2), L""},
        {shop.AddStock(StockTypes::Extrusion), L"StockExtrude"},
        {shop.AddStock(StockTypes::ContourRotation), L"StockRotation"},
        {shop.AddStock(StockTypes::SectionRotation), L"StockSection"},
        {shop.Add<MovementZone>(L"zone"), L""},
        {CamObjectRef{}, L""},
        // Parts of a tool are told by the alternative, an empty view too.
        {std::shared_ptr<ToolShankProp>(), L"ToolShank"},
        {std::make_shared<ToolHolderProp>(nullptr), L"ToolHolder"},
        {std::make_shared<ToolExtensionProp>(nullptr), L"ToolExtension"},
        {ToolItemRef{}, L"ToolItem"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeOf(c.ref), c.key) << (&c - cases);

    EXPECT_TRUE(CamObjectManager::IsNull(CamObjectRef{}));
    EXPECT_FALSE(CamObjectManager::IsNull(std::shared_ptr<ToolShankProp>()));
    for (int type = StockTypes::Body; type <= StockTypes::SectionRotation; ++type)
        EXPECT_TRUE(CamObjectManager::IsCamObject(shop.AddStock(type, 1), L"Stock")) << type;
    EXPECT_TRUE(CamObjectManager::IsCamObject(cases[0].ref, L""));
    EXPECT_TRUE(CamObjectManager::IsCamObject(cases[0].ref, L"Machining"));
    EXPECT_FALSE(CamObjectManager::IsCamObject(cases[0].ref, L"Tool"));
    EXPECT_FALSE(CamObjectManager::IsCamObject(cases[17].ref, L""));
    EXPECT_FALSE(CamObjectManager::IsCamObject(CamObjectRef{}, L""));
}

TEST(CamTypes, GenericKeysAndTheirParameters) {
    const std::pair<const wchar_t*, const wchar_t*> params[] = {
        {L"Tool", L"ToolType"},        {L"ToolDrill", L"ToolType"},     {L"Stock", L"StockType"},
        {L"StockCylindr", L"StockType"}, {L"Machining", L"MachiningType"}, {L"HoleReam", L"MachiningType"},
        {L"Part", L""},                {L"", L""},                      {L"tool", L""},
    };
    for (const auto& [key, param] : params) EXPECT_EQ(CamObjectManager::GetAppTypeParam(key), param) << key;
    EXPECT_TRUE(CamObjectManager::IsGenericAppType(L"Machining"));
    EXPECT_FALSE(CamObjectManager::IsGenericAppType(L"MillLayers"));
    EXPECT_FALSE(CamObjectManager::IsGenericAppType(L"AnyObject"));

    const auto keys = CamObjectManager::GetAppTypes();
    ASSERT_EQ(keys.size(), 55u);
    EXPECT_EQ(keys.front(), L"ToolMillEnd");
    EXPECT_EQ(keys.back(), L"ToolItem");
}

TEST(CamTypes, ChildTypesIncludeGenericFamilies) {
    const auto project = CamObjectManager::GetChildAppTypes(L"MachiningProject");
    EXPECT_EQ(project.size(), 1u + 1 + 17 + 1 + 1 + 6 + 1);  // group, Machining and kinds, Part, Stock and kinds, Fixture
    EXPECT_TRUE(project.contains(L"Machining"));
    EXPECT_TRUE(project.contains(L"HoleCounter"));
    EXPECT_TRUE(project.contains(L"StockCylindr"));
    EXPECT_FALSE(project.contains(L"Tool"));

    // A machining kind takes the children of "Machining"; a tool kind those of "Tool".
    const auto rough = CamObjectManager::GetChildAppTypes(L"MillLayers");
    EXPECT_TRUE(rough.contains(L"ToolMillEnd"));
    EXPECT_TRUE(rough.contains(L"Fixture"));
    EXPECT_EQ(CamObjectManager::GetChildAppTypes(L"ToolDrill"),
              (std::set<std::wstring_view>{L"ToolExtension", L"ToolHolder", L"ToolShank"}));
    EXPECT_EQ(CamObjectManager::GetChildAppTypes(L"ToolHolder"), (std::set<std::wstring_view>{L"ToolItem"}));
    EXPECT_TRUE(CamObjectManager::GetChildAppTypes(L"Part").empty());
    EXPECT_TRUE(CamObjectManager::GetChildAppTypes(L"").empty());
    EXPECT_EQ(CamObjectManager::GetChildAppTypes(L"ToolsFolder").size(), 24u);
}

// What the host of this program makes under fitting and unfitting parents.
TEST(CamTypes, MakingObjectsUnderParents) {
    Shop shop;
    CKVObject* machining = shop.AddMachining(Id(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909"));
    CKVObject* tool = shop.AddTool(Id(L"ae471e72-676d-4739-9418-bc4000adb986"));

    // A tool made under a machining becomes its tool.
    const CamObjectRef drill = CamObjectManager::MakeCamObject(&shop.doc, L"ToolDrill", machining);
    EXPECT_EQ(HostObjects::AsMachining(machining)->GetTool().GetReferencedTool(),
              HostObjects::AsTool(HostObjects::Object(drill)));
    EXPECT_TRUE(CamObjectManager::IsNull(CamObjectManager::MakeCamObject(nullptr, L"ToolDrill", CamObjectRef{})));

    // Parts of a tool: on the parent tool, or on a detached tool of their own.
    const auto shank = std::get<1>(CamObjectManager::MakeCamObject(&shop.doc, L"ToolShank", tool));
    EXPECT_EQ(shank->GetOwner(), HostObjects::AsTool(tool));
    EXPECT_TRUE(HostObjects::AsTool(tool)->HasShank());
    const auto holder = std::get<2>(CamObjectManager::MakeCamObject(&shop.doc, L"ToolHolder", tool));
    EXPECT_EQ(holder->GetOwner(), HostObjects::AsTool(tool));
    const auto detached = std::get<1>(CamObjectManager::MakeCamObject(&shop.doc, L"ToolShank", machining));
    ASSERT_TRUE(detached->GetOwner());
    EXPECT_NE(detached->GetOwner(), HostObjects::AsTool(tool));
    EXPECT_TRUE(detached->HasShank());

    // An element: appended to a holder, else detached with no holder.
    const auto item = std::get<4>(CamObjectManager::MakeCamObject(&shop.doc, L"ToolItem", holder));
    EXPECT_EQ(holder->GetParamsProp()->GetParamsCount(), 1);
    EXPECT_EQ(item.first.get(), holder->GetParamsProp()->GetParams(0));
    EXPECT_EQ(std::get<0>(item.second), holder);
    for (const CamObjectRef& parent : {CamObjectRef(tool), CamObjectRef{}}) {
        const auto lone = std::get<4>(CamObjectManager::MakeCamObject(&shop.doc, L"ToolItem", parent));
        ASSERT_TRUE(lone.first);
        EXPECT_EQ(lone.first->GetDocument(), &shop.doc);
        EXPECT_FALSE(std::get<0>(lone.second));
    }
    EXPECT_EQ(holder->GetParamsProp()->GetParamsCount(), 1);
    // A holder of no tool has no list to take the element.
    EXPECT_TRUE(CamObjectManager::IsNull(
        CamObjectManager::MakeCamObject(&shop.doc, L"ToolItem", std::make_shared<ToolHolderProp>(nullptr))));

    // Never made: a shared geometry set, generic and unknown keys; groups
    // and machinings under a machining.
    for (const wchar_t* key : {L"SetGeometry", L"Tool", L"Stock", L"Nothing", L"", L"MachiningGroup", L"MillLayers"})
        EXPECT_TRUE(CamObjectManager::IsNull(CamObjectManager::MakeCamObject(&shop.doc, key, machining))) << key;
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
