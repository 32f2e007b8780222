#pragma once
// A small document of every kind of CAM object the link exchanges: tools
// with their parts, machinings, the project and a group, part, fixture and
// stocks of each kind.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/model/HostObjects.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/TurningTools.h"

#include <memory>

namespace Kavri::Testing::PdmLink {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Pdm;

inline UniqueIdentifier Id(const wchar_t* text) { return UniqueIdentifier::FromString(text); }

struct Shop {
    CKvw32Doc doc;

    // A tool of the logic, in the document, as its tree object.
    CKVObject* AddTool(const UniqueIdentifier& logic) {
        Tool& tool = doc.AddTool(std::make_unique<Tool>());
        if (!logic.IsNull()) tool.SetLogic(Tools2::GetDefaultToolLogicFactory().Create(logic));
        return HostObjects::TreeObjectOf(&doc, &tool);
    }

    // A turning cutter whose plate type holds the value.
    CKVObject* AddTurningCutter(int plateType) {
        CKVObject* object = AddTool(ToolLogics::TurningCutter::UID);
        HostObjects::AsTool(object)->GetParameters().TrySetValue(Id(L"a65ca893-be15-4c84-b885-5842d77f4ec5"),
                                                                 IntValue(plateType));
        return object;
    }

    // A machining that keeps the strategy identifier and builds no strategy.
    CKVObject* AddMachining(const UniqueIdentifier& strategy, std::vector<Machining*>* group = nullptr) {
        auto machining = std::make_unique<Machining>();
        machining->SetStrategy(strategy, nullptr);
        Machining& added = doc.AddMachining(std::move(machining));
        if (group) group->push_back(&added);
        return HostObjects::TreeObjectOf(&doc, &added);
    }

    template <class T, class... Args>
    T* Add(const wchar_t* name, Args&&... args) {
        return &doc.AddObject(std::make_unique<T>(std::forward<Args>(args)...),
                              UniqueIdentifier::FromWords(++objects, 0x5eed, 0, 0), CString(name));
    }
    uint32_t objects = 0;

    Stock* AddStock(int type, int bounding = 0) {
        Stock* stock = Add<Stock>(L"stock");
        stock->ChangeStockType(type);
        stock->GetBoundingBodyProp().GetParameters().SetType(bounding, true);
        return stock;
    }
};

inline std::wstring TypeOf(const CamObjectRef& ref) { return CamObjectManager(ref).GetAppType(); }

}  // namespace Kavri::Testing::PdmLink
