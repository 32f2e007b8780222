// The link over the shop example: the type of every object, the CAM tree's
// children, and every CAM type made under parents that fit it and parents
// that do not, each inside a change scope whose cancel leaves the document
// as it was.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/model/CamTypeTables.h"
#include "pdmlink/model/HostObjects.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/Materials.h"
#include "kavri/host/ToolLogics.h"

#include "TestData.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Pdm;

namespace {

class ShopExample : public testing::Test {
protected:
    static void SetUpTestSuite() {
        GetMaterialLibraryManager().Load(Kavri::Testing::SourcePath("share/materials/library.tsv"));
    }
    void SetUp() override {
        loaded = LoadDocument(Kavri::Testing::SourcePath("examples/pdm/shop.kcam.json"));
        doc = loaded.document.get();
        project = doc->GetObjectsOf<MachiningProject>().at(0);
        holes = project->GetMachiningGroups().GetAll().at(0);
        milling = project->GetMachiningGroups().GetAll().at(1);
        drill = Tree("drill");
        rough = Tree("rough");
        mill = HostObjects::TreeObjectOf(doc, doc->GetTools().at(1).get());
        part = doc->GetObjectsOf<Part>().at(0);
        stock = doc->GetObjectsOf<Stock>().at(0);
        set = doc->GetObjectsOf<SharedGeometrySet>().at(0);
    }
    CKVObject* Tree(const std::string& id) {
        for (const auto& m : doc->GetMachinings())
            if (loaded.IdOf(m.get()) == id) return HostObjects::TreeObjectOf(doc, m.get());
        return nullptr;
    }
    std::shared_ptr<ToolHolderProp> Holder() const { return std::make_shared<ToolHolderProp>(HostObjects::AsTool(mill)); }

    Kavri::Cam::LoadedDocument loaded;
    CKvw32Doc* doc = nullptr;
    MachiningProject* project = nullptr;
    MachiningGroup *holes = nullptr, *milling = nullptr;
    CKVObject *drill = nullptr, *rough = nullptr, *mill = nullptr;
    Part* part = nullptr;
    Stock* stock = nullptr;
    SharedGeometrySet* set = nullptr;
};

TEST_F(ShopExample, EveryObjectHasItsTypeKey) {
    const std::pair<CamObjectRef, const wchar_t*> cases[] = {
        {project, L"MachiningProject"}, {holes, L"MachiningGroup"}, {drill, L"HoleDrill"},
        {rough, L"MillFace"},         {mill, L"ToolMillEnd"},     {part, L"Part"},
        {stock, L"StockCylindr"},       {set, L"SetGeometry"},      {doc->GetObjectsOf<Fixture>().at(0), L"Fixture"},
        {Holder(), L"ToolHolder"},      {CamObjectRef{}, L""},
    };
    for (const auto& [ref, key] : cases) EXPECT_EQ(CamObjectManager(ref).GetAppType(), key) << ref.index();
    EXPECT_TRUE(CamObjectManager::IsCamObject(stock, L"Stock"));
    EXPECT_TRUE(CamObjectManager::IsCamObject(mill, L"Tool"));
    EXPECT_TRUE(CamObjectManager::IsCamObject(mill, L""));
    EXPECT_FALSE(CamObjectManager::IsCamObject(part, L"Stock"));
}

TEST_F(ShopExample, ChildrenFollowTheTree) {
    // The project's groups, then the part, stock and fixture of its shared set.
    const auto projectChildren = CamObjectManager(project).GetChildCamObjects(true);
    ASSERT_EQ(projectChildren.size(), 5u);
    EXPECT_EQ(projectChildren[0], CamObjectRef(holes));
    EXPECT_EQ(projectChildren[1], CamObjectRef(milling));
    EXPECT_EQ(projectChildren[2], CamObjectRef(stock));
    EXPECT_EQ(projectChildren[4], CamObjectRef(part));
    const auto groupChildren = CamObjectManager(milling).GetChildCamObjects(true);
    ASSERT_GE(groupChildren.size(), 2u);
    EXPECT_EQ(groupChildren[0], CamObjectRef(rough));
    // The machining: its tool first, the tool shared by both milling machinings.
    const auto machiningChildren = CamObjectManager(rough).GetChildCamObjects(true);
    ASSERT_FALSE(machiningChildren.empty());
    EXPECT_EQ(machiningChildren[0], CamObjectRef(mill));
    EXPECT_EQ(CamObjectManager(groupChildren[1]).GetChildCamObjects(true).at(0), CamObjectRef(mill));
    const auto toolChildren = CamObjectManager(mill).GetChildCamObjects(true);
    ASSERT_EQ(toolChildren.size(), 2u);  // shank and holder
    EXPECT_EQ(CamObjectManager(toolChildren[1]).GetChildCamObjects(true).size(), 3u);
    EXPECT_EQ(CamObjectManager(set).GetChildCamObjects(true).size(), 3u);
}

TEST_F(ShopExample, AttachingAStockPutsItIntoTheSharedSetOfTheParent) {
    Stock* other = Model(doc).GetStocks().CreateNew();
    CamObjectRef child(other);
    // A group takes the set of its project.
    ASSERT_TRUE(CamObjectManager::AddChild(holes, child));
    EXPECT_EQ(set->GetGeometrySet().GetModelObject(CommonGeometries::StockKind(), true), other);
    EXPECT_EQ(holes->GetOwnSourceGeometrySet(0), nullptr);
    // A project without a set gets one, made its source of kind 0.
    MachiningProject* bare = Model(doc).GetMachiningProjects().CreateNew();
    ASSERT_TRUE(CamObjectManager::AddChild(bare, child));
    SharedGeometrySet* made = bare->GetOwnSourceGeometrySet(0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, set);
    EXPECT_EQ(made->GetGeometrySet().GetType()->GetUID(), GeometrySetTypeManager::SharedSetTypeId());
    EXPECT_EQ(made->GetGeometrySet().GetModelObject(CommonGeometries::StockKind(), true), other);
    // Under the set itself, and nowhere under a tool.
    CamObjectRef again(other);
    EXPECT_TRUE(CamObjectManager::AddChild(set, again));
    EXPECT_FALSE(CamObjectManager::AddChild(mill, again));
}

// The parents a type is made under: one that fits and one that does not.
struct Parents {
    CamObjectRef fitting, unfitting;
    bool madeUnderUnfitting;  // a detached part of a tool is made anyway
};

TEST_F(ShopExample, EveryTypeIsMadeUnderAFittingParentAndNothingStaysAfterACancel) {
    const std::string before = WriteDocumentText(*doc);
    auto parentsOf = [&](CamClass cls) -> Parents {
        switch (cls) {
        case CamClass::Tool: return {rough, CamObjectRef{}, true};
        case CamClass::Project: return {CamObjectRef{}, mill, true};
        case CamClass::Group: return {project, mill, false};
        case CamClass::Machining: return {milling, part, false};
        case CamClass::Part:
        case CamClass::Fixture:
        case CamClass::Stock: return {holes, mill, false};
        case CamClass::GeometrySet: return {project, mill, false};
        case CamClass::Shank:
        case CamClass::Holder:
        case CamClass::Extension: return {mill, rough, true};
        case CamClass::Item: return {Holder(), mill, true};
        }
        return {};
    };
    int rows = 0;
    for (const CamTypeRow& row : CamTypeRows()) {
        ++rows;
        const Parents parents = parentsOf(row.cls);
        for (const bool fitting : {true, false}) {
            SCOPED_TRACE(std::string(CString(row.key).ToUtf8()) + (fitting ? " under a fitting parent" : " under another"));
            ASSERT_TRUE(doc->BeginChanges(CString(L"Created cam objects from pdm")));
            const CamObjectRef made =
                CamObjectManager::MakeCamObject(doc, row.key, fitting ? parents.fitting : parents.unfitting);
            // Tools of a kind the host has no logic for are not made.
            const bool known = row.cls != CamClass::Tool || Tools2::GetDefaultToolLogicFactory().Create(row.typeId);
            const bool expected =
                known && row.cls != CamClass::GeometrySet && (fitting || parents.madeUnderUnfitting);
            EXPECT_EQ(!CamObjectManager::IsNull(made), expected);
            if (expected && fitting) {
                EXPECT_EQ(CamObjectManager(made).GetAppType(), row.key);
            }
            doc->CancelChanges(true);
            EXPECT_EQ(WriteDocumentText(*doc), before);
        }
    }
    EXPECT_EQ(rows, 55);
}

}  // namespace

namespace {

int Order(const CamObjectRef& ref) {
    const auto value = CamObjectManager(ref).GetValue(L"OrderNo");
    return value && value->AsInt() ? value->AsInt()->GetValue() : -1;
}

TEST_F(ShopExample, OrderNumbersAreThePlacesInTheMachiningTree) {
    CKVObject* finish = Tree("finish");
    EXPECT_EQ(Order(rough), 1);
    EXPECT_EQ(Order(finish), 2);
    EXPECT_EQ(Order(milling), 2);
    ASSERT_TRUE(doc->BeginChanges(CString(L"Updated cam objects from pdm")));
    EXPECT_TRUE(CamObjectManager(finish).SetValue(L"OrderNo", IntValue(1)));
    EXPECT_EQ(Order(finish), 1);
    EXPECT_EQ(Order(rough), 2);
    EXPECT_TRUE(CamObjectManager(milling).SetValue(L"OrderNo", IntValue(1)));
    EXPECT_EQ(project->GetMachiningGroups().GetAll().front(), milling);
    EXPECT_FALSE(CamObjectManager(milling).SetValue(L"OrderNo", StringValue(CString(L"1"))));
    doc->CancelChanges(true);
    EXPECT_EQ(Order(rough), 1);
    EXPECT_EQ(Order(holes), 1);
    // A group that stands in no project or group has no order.
    MachiningGroup* loose = Model(doc).GetMachiningGroups().CreateNew();
    EXPECT_EQ(Order(loose), 0);
    EXPECT_FALSE(CamObjectManager(loose).SetValue(L"OrderNo", IntValue(1)));
}

}  // namespace

namespace {

TEST_F(ShopExample, ASharedSetMeasuresWhatItHoldsAndKeepsADescription) {
    CamObjectManager manager(set);
    auto mm = [&](const wchar_t* key) { return manager.GetValue(key)->AsDouble()->GetValueAs(KVUnits::Millimeter); };
    // Bar, block and jaw together: the jaw from x -26 against the bar's side
    // (x -15 to 95, y -25 to 85), the bar from z -22 to 32.
    EXPECT_NEAR(mm(L"Length"), 121.0, 1e-6);
    EXPECT_NEAR(mm(L"Width"), 110.0, 1e-6);
    EXPECT_NEAR(mm(L"Height"), 54.0, 1e-6);
    EXPECT_TRUE(manager.SetValue(L"Description", StringValue(CString(L"first set-up"))));
    EXPECT_EQ(manager.GetValue(L"Description")->AsString()->GetValue(), CString(L"first set-up"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
