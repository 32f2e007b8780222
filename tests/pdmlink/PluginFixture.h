#pragma once
// The shop example loaded as the host would, the example store connected,
// the shop's project written into the store's folder of jobs, and what the
// link handed to the shell opener and the message box.

#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/CamPdmCreator.h"
#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/plugin/Commands.h"

#include "kavri/host/CamSettings.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Materials.h"
#include "kavri/host/ShellOpener.h"
#include "kavri/pdm/KVPDMWorkMix.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace Kavri::Testing::PdmLink {

// The loaded shop document, made the active document while it lives.
struct LoadedShop {
    LoadedShop() {
        GetMaterialLibraryManager().Load(SourcePath("share/materials/library.tsv"));
        loaded = LoadDocument(SourcePath("examples/pdm/shop.kcam.json"));
        KVSetActiveDoc(Doc());
    }
    ~LoadedShop() {
        if (KVGetActiveDoc() == Doc()) KVSetActiveDoc(nullptr);
    }
    CKvw32Doc* Doc() const { return loaded.document.get(); }
    CKVObject* Project() const { return Doc()->GetObjectsOf<MachiningProject>().at(0); }
    CKVObject* Part() const { return Doc()->GetObjectsOf<Kavri::Cam::Part>().at(0); }
    CKVObject* ToolTree(size_t index) const { return HostObjects::TreeObjectOf(Doc(), Doc()->GetTools().at(index).get()); }
    LoadedDocument loaded;
};

// The connected example store with the shop's project written below its
// folder of jobs; the link's context menus work with its server ("shop").
struct ShopStore {
    ShopStore() {
        CamPdmCreator creator(CamObjectRef(shop.Project()), ToGuid(Cat::Projects));
        creator.SetParentDatasetObject(store.Object(Cat::Projects, Cat::Jobs));
        creator.SetRecursive(true);
        written = IntegrationManager::MakeData(creator);
        project = creator.GetRootObject();
        GetCamSettings().SetPdmHostName(L"shop");
        GetRecordingShellOpener().SetOutput(nullptr);
        GetRecordingShellOpener().ClearRecord();
        KVPDMWorkMix::Instance().SetMessageStream(&messages);
        KVPDMWorkMix::Instance().SetPickerScript({});
    }
    ~ShopStore() {
        GetCamSettings().SetPdmHostName(L"");
        KVPDMWorkMix::Instance().SetMessageStream(nullptr);
        KVPDMWorkMix::Instance().SetPickerScript({});
    }
    std::vector<std::wstring> Opened() const { return GetRecordingShellOpener().GetRecord(); }

    // The objects of the projects reference of that class.
    std::vector<Model::ReferenceObjectPtr> OfClass(const std::wstring& cls) const { return store.OfClass(cls); }

    // A document made from the store's project: each of its objects is linked.
    std::unique_ptr<CKvw32Doc> LinkedDocument() const {
        auto doc = std::make_unique<CKvw32Doc>();
        PdmCamCreator adding(ToGuid(project->Guid().ToString()), ToGuid(Cat::Projects), doc.get(),
                             DragSpecialNodeMachiningProjects);
        adding.SetRecursive(true);
        EXPECT_TRUE(IntegrationManager::MakeData(adding));
        return doc;
    }

    LoadedShop shop;
    ConnectedStore store;
    bool written = false;
    Model::ReferenceObjectPtr project;
    std::ostringstream messages;
};

}  // namespace Kavri::Testing::PdmLink
