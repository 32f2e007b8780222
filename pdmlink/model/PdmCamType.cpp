#include "pdmlink/model/PdmCamType.h"

#include "pdmlink/model/HostObjects.h"
#include "pdmlink/model/KvUid.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyFactories.h"
#include "kavri/host/ToolLogics.h"

#include <memory>

namespace Kavri::Cam::Pdm {
namespace {

using Discriminator = std::pair<UniqueIdentifier, int>;

// The stock kinds with the stock type each stands for.
constexpr std::pair<UniqueIdentifier, int> kStockKinds[] = {
    {"b7ee5de6-61d7-4085-aab4-87926904fb7f"_kvuid, StockTypes::Body},
    {"5dc07980-2b50-46b5-8224-801ebbe47e00"_kvuid, StockTypes::BoundingBody},
    {"29696128-5b9d-426f-a34e-cd99eee83e41"_kvuid, StockTypes::Extrusion},
    {"fc9a5481-c066-4524-ae3c-b1bd46e45eb2"_kvuid, StockTypes::ContourRotation},
    {"5c816567-4a33-4ce1-8075-edf578ee0f9d"_kvuid, StockTypes::SectionRotation},
};

// Steps shared by every class: tools by their logic (and discriminator),
// machinings by the strategy identifier they keep, stocks by their kind.
// Nullopt when the object is none of these.
std::optional<bool> TestByKind(const CKVObject& object, const UniqueIdentifier& typeId, const Discriminator& disc) {
    if (const Tool* tool = HostObjects::AsTool(&object)) {
        // A tool without logic is of no type.
        if (!tool->GetLogic() || tool->GetLogic()->GetUID() != typeId) return false;
        if (disc.first.IsNull()) return true;
        const BaseValue* value = HostObjects::ParameterValue(tool->GetParameters(), disc.first);
        if (!value) return true;
        const IntValue* number = value->AsInt();
        return number && number->GetValue() == disc.second;
    }
    if (const Machining* machining = HostObjects::AsMachining(&object)) {
        // Typed by the strategy identifier it keeps, whether or not the
        // strategy object is built; a machining without one is of no type.
        return !machining->GetStrategyId().IsNull() && machining->GetStrategyId() == typeId;
    }
    if (const Stock* stock = HostObjects::AsStock(&object)) {
        const int kind = StockTypeOfKind(typeId);
        if (kind < 0 || stock->GetStockType() != kind) return false;
        if (kind == StockTypes::BoundingBody)
            return stock->GetBoundingBodyProp().GetParameters().GetType() == disc.second;
        return true;
    }
    return std::nullopt;
}

bool IsInstance(CamClass cls, const CKVObject& object) {
    switch (cls) {
    case CamClass::Project: return HostObjects::AsProject(&object) != nullptr;
    case CamClass::Group: return HostObjects::AsGroup(&object) != nullptr;
    case CamClass::Part: return HostObjects::AsPart(&object) != nullptr;
    case CamClass::Fixture: return HostObjects::AsFixture(&object) != nullptr;
    case CamClass::GeometrySet: return HostObjects::AsSharedSet(&object) != nullptr;
    // Tools, machinings and stocks were decided by their kind; the parts of
    // a tool are no host objects.
    default: return false;
    }
}

// The reference alternative that holds a part of a tool of the class; 0 for
// classes of host objects.
size_t ToolPartAlternative(CamClass cls) {
    switch (cls) {
    case CamClass::Shank: return 1;
    case CamClass::Holder: return 2;
    case CamClass::Extension: return 3;
    case CamClass::Item: return 4;
    default: return 0;
    }
}

bool IsOfType(CamClass cls, const CamObjectRef& ref, const UniqueIdentifier& typeId, const Discriminator& disc) {
    try {
        // A part of a tool is told by the alternative alone.
        if (const size_t alternative = ToolPartAlternative(cls); alternative != 0 && ref.index() != 0)
            return ref.index() == alternative;
        const CKVObject* object = HostObjects::Object(ref);
        if (!object) return false;
        if (auto decided = TestByKind(*object, typeId, disc)) return *decided;
        return IsInstance(cls, *object);
    } catch (...) {
        return false;
    }
}

CamObjectRef CreateTool(CKvw32Doc* document, const CamObjectRef& parent, const UniqueIdentifier& typeId,
                        const Discriminator& disc) {
    if (!document) return {};
    auto logic = Tools2::GetDefaultToolLogicFactory().Create(typeId);
    if (!logic) return {};
    Tool& tool = document->AddTool(std::make_unique<Tool>());
    tool.SetLogic(std::move(logic));
    if (!disc.first.IsNull()) tool.GetParameters().TrySetValue(disc.first, IntValue(disc.second));
    if (Machining* machining = HostObjects::AsMachining(HostObjects::Object(parent))) {
        HostObjects::RecordState(parent);
        machining->SetToolReference(std::make_unique<DirectToolReference>(&tool));
    }
    return HostObjects::TreeObjectOf(document, &tool);
}

CamObjectRef CreateGroup(CKvw32Doc* document, const CamObjectRef& parent) {
    CKVObject* parentObject = HostObjects::Object(parent);
    MachiningGroup* group = nullptr;
    if (MachiningGroup* parentGroup = HostObjects::AsGroup(parentObject)) {
        if (!document) return {};
        group = Model(document).GetMachiningGroups().CreateNew();
        if (!group) return {};
        auto& children = parentGroup->GetChildGroups();
        children.push_back(group);
        document->RecordUndo([&children, group] { std::erase(children, group); });
    } else if (MachiningProject* project = HostObjects::AsProject(parentObject)) {
        group = project->GetMachiningGroups().CreateNew();
    }
    if (!group) return {};
    group->TrySetParentGeometrySetOwner(parentObject);
    group->RegenerateSelf();
    return group;
}

CamObjectRef CreateMachining(CKvw32Doc* document, const CamObjectRef& parent, const UniqueIdentifier& typeId) {
    CKVObject* parentObject = HostObjects::Object(parent);
    MachiningsContainer* container = nullptr;
    if (MachiningGroup* group = HostObjects::AsGroup(parentObject)) container = &group->GetMachinings();
    if (MachiningProject* project = HostObjects::AsProject(parentObject)) container = &project->GetMachinings();
    if (!container || !document) return {};
    // Made with its strategy object where a module offers one, and typed by
    // the identifier in any case.
    std::unique_ptr<IStrategy> strategy;
    if (IStrategyFactory* factory = GetDefaultStrategyFactory()) strategy.reset(factory->CreateStrategy(typeId));
    Machining* machining = container->CreateNew();
    if (!machining) return {};
    machining->SetStrategy(typeId, std::move(strategy));
    CKVObject* tree = HostObjects::TreeObjectOf(machining->GetDocument() ? machining->GetDocument() : document, machining);
    if (auto* owner = HostObjects::AsOwner(tree)) owner->TrySetParentGeometrySetOwner(parentObject);
    return tree;
}

// The part, fixture or stock in the slot of the parent's shared geometry
// set, made in the model when the slot holds none of the class.
template <class T>
T* SlotObject(CKvw32Doc* document, const CamObjectRef& parent, const UniqueIdentifier& slot) {
    SharedGeometrySet* set = HostObjects::FindSharedGeometrySet(document, HostObjects::Object(parent), true, false);
    if (!set) return nullptr;
    GeometrySet& slots = set->GetGeometrySet();
    if (T* held = dynamic_cast<T*>(slots.GetModelObject(slot, true))) return held;
    CKvw32Doc* target = document ? document : set->GetDocumentPtr();
    Model model(target);
    T* made = nullptr;
    if constexpr (std::is_same_v<T, Part>) made = model.GetParts().CreateNew();
    if constexpr (std::is_same_v<T, Fixture>) made = model.GetFixtures().CreateNew();
    if constexpr (std::is_same_v<T, Stock>) made = model.GetStocks().CreateNew();
    if (made) slots.SetModelObject(slot, made);
    return made;
}

CamObjectRef CreateStock(CKvw32Doc* document, const CamObjectRef& parent, const UniqueIdentifier& typeId,
                         const Discriminator& disc) {
    Stock* stock = SlotObject<Stock>(document, parent, "b9c98044-f266-4990-bba1-8cb35dd972f2"_kvuid);
    if (!stock) return {};
    HostObjects::RecordState(CamObjectRef(stock));
    const int kind = StockTypeOfKind(typeId);
    if (kind == StockTypes::BoundingBody) {
        stock->ChangeStockType(StockTypes::BoundingBody);
        stock->GetBoundingBodyProp().GetParameters().SetType(disc.second, true);
    } else {
        stock->ChangeStockType(kind > 0 ? kind : StockTypes::Body);
    }
    return stock;
}

// A view of the parent tool's part, or of a new detached tool that lives as
// long as the view.
template <class View>
std::shared_ptr<View> PartView(const CamObjectRef& parent) {
    if (Tool* tool = HostObjects::AsTool(HostObjects::Object(parent))) return std::make_shared<View>(tool);
    auto owner = std::make_unique<Tool>();
    View* view = new View(owner.get());
    owner.release();
    // Should the pointer fail to be made, the deleter runs on the view at once.
    return std::shared_ptr<View>(view, [](View* v) {
        Tool* tool = v->GetOwner();
        delete v;
        delete tool;
    });
}

CamObjectRef CreateItem(CKvw32Doc* document, const CamObjectRef& parent) {
    ToolAdditionalProp* container = nullptr;
    ToolItemOwner owner;
    if (const auto* holder = std::get_if<std::shared_ptr<ToolHolderProp>>(&parent); holder && *holder) {
        container = holder->get();
        owner = *holder;
    } else if (const auto* extension = std::get_if<std::shared_ptr<ToolExtensionProp>>(&parent);
               extension && *extension) {
        container = extension->get();
        owner = *extension;
    }
    if (!container)
        return ToolItemRef{std::make_shared<ToolAdditionalParams>(document), std::shared_ptr<ToolHolderProp>()};
    ToolAdditionalParamsProp* list = container->GetParamsProp();
    HostObjects::RecordState(parent);
    if (!list || !list->AddParam()) return {};
    // The list owns the element.
    std::shared_ptr<ToolAdditionalParams> item(list->GetParams(list->GetParamsCount() - 1), [](ToolAdditionalParams*) {});
    return ToolItemRef{std::move(item), std::move(owner)};
}

CamObjectRef Create(CamClass cls, CKvw32Doc* document, const CamObjectRef& parent, const UniqueIdentifier& typeId,
                    const Discriminator& disc) {
    try {
        switch (cls) {
        case CamClass::Tool: return CreateTool(document, parent, typeId, disc);
        case CamClass::Project: return document ? CamObjectRef(Model(document).GetMachiningProjects().CreateNew()) : CamObjectRef{};
        case CamClass::Group: return CreateGroup(document, parent);
        case CamClass::Machining: return CreateMachining(document, parent, typeId);
        case CamClass::Part: return SlotObject<Part>(document, parent, "7eaf7d26-20e1-4f10-90e5-8a1dbc6dfaa9"_kvuid);
        case CamClass::Fixture: return SlotObject<Fixture>(document, parent, "e0717ec0-b61a-45d9-bcb7-bfe5482285c9"_kvuid);
        case CamClass::Stock: return CreateStock(document, parent, typeId, disc);
        case CamClass::Shank: {
            HostObjects::RecordState(parent);
            auto shank = PartView<ToolShankProp>(parent);
            shank->SetNeedShank(true);
            return shank;
        }
        case CamClass::Holder: return PartView<ToolHolderProp>(parent);
        case CamClass::Extension: return PartView<ToolExtensionProp>(parent);
        case CamClass::Item: return CreateItem(document, parent);
        // A shared geometry set is never made here.
        default: return {};
        }
    } catch (...) {
        return {};
    }
}

std::vector<std::pair<std::wstring_view, PdmCamType>> BuildCamTypes() {
    std::vector<std::pair<std::wstring_view, PdmCamType>> types;
    for (const CamTypeRow& row : CamTypeRows()) {
        std::vector<std::pair<std::wstring_view, UniqueIdentifier>> params;
        Discriminator disc{UniqueIdentifier::Null, 0};
        for (const CamParamRow& p : row.params) {
            params.emplace_back(p.key, p.id);
            if (row.hasDiscriminator && !row.discriminatorKey.empty() && p.key == row.discriminatorKey)
                disc = {p.id, row.discriminatorValue};
        }
        if (row.hasDiscriminator && row.discriminatorKey.empty()) disc.second = row.discriminatorValue;
        types.emplace_back(row.key, PdmCamType::Make(row.cls, std::move(params), row.typeId, disc));
    }
    return types;
}

}  // namespace

PdmCamType PdmCamType::Make(CamClass cls, std::vector<std::pair<std::wstring_view, UniqueIdentifier>> paramIds,
                            UniqueIdentifier typeId, std::pair<UniqueIdentifier, int> discriminator) {
    PdmCamType type;
    for (const auto& [key, id] : paramIds) {
        type.paramIds.emplace(key, id);
        type.paramKeys.emplace(id, key);
    }
    type.create = [cls, typeId, discriminator](CKvw32Doc* document, const CamObjectRef& parent) {
        return Create(cls, document, parent, typeId, discriminator);
    };
    type.isOfType = [cls, typeId, discriminator](const CamObjectRef& object) {
        return IsOfType(cls, object, typeId, discriminator);
    };
    return type;
}

int StockTypeOfKind(const UniqueIdentifier& kind) {
    for (const auto& [id, type] : kStockKinds)
        if (id == kind) return type;
    return -1;
}

const std::vector<std::pair<std::wstring_view, PdmCamType>>& CamTypes() {
    static const auto types = BuildCamTypes();
    return types;
}

const PdmCamType* FindCamType(std::wstring_view key) {
    static const auto index = [] {
        std::unordered_map<std::wstring_view, const PdmCamType*> map;
        for (const auto& [k, type] : CamTypes()) map.emplace(k, &type);
        return map;
    }();
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

const GenericCamTypeTable& GenericCamTypes() {
    static const GenericCamTypeTable table = [] {
        GenericCamTypeTable t;
        for (const GenericTypeRow& row : GenericTypeRows())
            t.push_back({row.key, {std::set<std::wstring_view>(row.members.begin(), row.members.end()), row.typeParam}});
        return t;
    }();
    return table;
}

const std::unordered_map<std::wstring_view, std::vector<std::wstring_view>>& ChildCamTypes() {
    static const auto table = [] {
        std::unordered_map<std::wstring_view, std::vector<std::wstring_view>> t;
        for (const ChildTypesRow& row : ChildTypesRows())
            t.emplace(row.key, std::vector<std::wstring_view>(row.children.begin(), row.children.end()));
        return t;
    }();
    return table;
}

const std::unordered_map<std::pair<std::wstring_view, std::wstring_view>, std::pair<UniqueIdentifier, bool>>&
ToolShoulders() {
    static const auto table = [] {
        std::unordered_map<std::pair<std::wstring_view, std::wstring_view>, std::pair<UniqueIdentifier, bool>> t;
        for (const ShoulderRow& row : ShoulderRows())
            for (std::wstring_view key : row.keys) t.emplace(std::pair{row.toolType, key}, std::pair{row.shoulderId, row.required});
        return t;
    }();
    return table;
}

}  // namespace Kavri::Cam::Pdm
