#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/CamPdmCreator.h"

#include <gtest/gtest.h>

namespace Kavri::Testing::PdmLink {
namespace {

const UniqueIdentifier kEndMillLogic = Id(L"ae471e72-676d-4739-9418-bc4000adb986");

// A tool written as a new store object: lengths in the store's millimetres,
// its kind as text; the object stands for it and the CAM tool keeps no link.
TEST(CamPdmCreator, WritesAToolInTheStoreUnits) {
    ConnectedStore store;
    for (double metres : {0.01, 0.0125}) {
        Shop shop;
        CamObjectRef tool{shop.AddTool(kEndMillLogic)};
        ASSERT_TRUE(CamObjectManager(tool).SetValue(L"D", DoubleValue(metres, KVUnits::Meter)));
        CamPdmCreator creator(tool, ToGuid(Cat::Tools));
        ASSERT_TRUE(IntegrationManager::MakeData(creator)) << metres;
        const auto made = creator.GetRootObject();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ParameterValues().GetParameter(G(Cat::Diameter))->ToDouble(), metres * 1000.0);
        EXPECT_EQ(TextOf(made, Cat::ToolType), L"ToolMillEnd");
        EXPECT_TRUE(CamObjectManager::GetUri(tool).empty());
    }
}

// Updating through a link rewrites the stored value.
TEST(CamPdmCreator, UpdatesTheLinkedObject) {
    ConnectedStore store;
    Shop shop;
    CamObjectRef tool{shop.AddTool(kEndMillLogic)};
    ASSERT_TRUE(CamObjectManager(tool).SetValue(L"D", DoubleValue(11, KVUnits::Millimeter)));
    const auto target = store.Object(Cat::Tools, Cat::EndMill10);
    CamPdmCreator creator(tool, target->Id(), store.Info(Cat::Tools)->Id());
    ASSERT_NE(creator.GetUpdateDatasetObject(), nullptr);
    ASSERT_TRUE(IntegrationManager::MakeData(creator));
    EXPECT_EQ(store.Object(Cat::Tools, Cat::EndMill10)->ParameterValues().GetParameter(G(Cat::Diameter))->ToDouble(), 11.0);
}

}  // namespace
}  // namespace Kavri::Testing::PdmLink

#include "kavri/host/CamModel.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/Materials.h"

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

// The shop's project written with its subtree: every machining appears, the
// store object of each CAM child is made under its parent, and the CAM
// document gets no link.
TEST(CamPdmCreator, WritesAProjectWithItsSubtree) {
    GetMaterialLibraryManager().Load(SourcePath("share/materials/library.tsv"));
    auto loaded = LoadDocument(SourcePath("examples/pdm/shop.kcam.json"));
    CKvw32Doc* doc = loaded.document.get();
    CamObjectRef project(static_cast<CKVObject*>(doc->GetObjectsOf<MachiningProject>().at(0)));

    const std::string document = WriteDocumentText(*doc);
    ConnectedStore store;
    const std::string before = store.Describe();
    CamPdmCreator creator(project, ToGuid(Cat::Projects));
    creator.SetRecursive(true);
    ASSERT_TRUE(IntegrationManager::MakeData(creator));
    const std::string after = store.Describe();
    for (const char* name : {"Block job", "Drill the holes", "Rough the pocket", "Finish the outline"}) {
        EXPECT_EQ(before.find(name), std::string::npos) << name;
        EXPECT_NE(after.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(CamObjectManager::GetUri(project).empty());
    EXPECT_EQ(WriteDocumentText(*doc), document);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
