#include "pdmlink/model/HostObjects.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Parameters.h"

#include <array>
#include <memory>

namespace Kavri::Cam::Pdm::HostObjects {

CKVObject* Object(const CamObjectRef& ref) {
    const auto* object = std::get_if<CKVObject*>(&ref);
    return object ? *object : nullptr;
}

Tool* AsTool(const CKVObject* object) {
    const auto* tree = dynamic_cast<const ToolObject*>(object);
    return tree ? &tree->GetTool() : nullptr;
}

Machining* AsMachining(const CKVObject* object) {
    const auto* tree = dynamic_cast<const MachiningObject*>(object);
    return tree ? &tree->GetMachining() : nullptr;
}

MachiningProject* AsProject(const CKVObject* object) {
    return dynamic_cast<MachiningProject*>(const_cast<CKVObject*>(object));
}

MachiningGroup* AsGroup(const CKVObject* object) {
    return dynamic_cast<MachiningGroup*>(const_cast<CKVObject*>(object));
}

Stock* AsStock(const CKVObject* object) { return dynamic_cast<Stock*>(const_cast<CKVObject*>(object)); }
Part* AsPart(const CKVObject* object) { return dynamic_cast<Part*>(const_cast<CKVObject*>(object)); }
Fixture* AsFixture(const CKVObject* object) { return dynamic_cast<Fixture*>(const_cast<CKVObject*>(object)); }

SharedGeometrySet* AsSharedSet(const CKVObject* object) {
    return dynamic_cast<SharedGeometrySet*>(const_cast<CKVObject*>(object));
}

IGeometrySetOwner* AsOwner(const CKVObject* object) {
    return dynamic_cast<IGeometrySetOwner*>(const_cast<CKVObject*>(object));
}

SharedGeometrySet* FindSharedGeometrySet(CKvw32Doc* document, CKVObject* object, bool create, bool flag) {
    if (SharedGeometrySet* set = AsSharedSet(object)) return set;
    IGeometrySetOwner* owner = AsOwner(object);
    if (!owner) return nullptr;
    for (int kind : {0, 1})
        if (SharedGeometrySet* set = owner->GetSourceGeometrySet(kind, flag)) return set;
    if (!create) return nullptr;
    const auto type = GeometrySetTypeManager::Instance().FindType(GeometrySetTypeManager::SharedSetTypeId());
    CKvw32Doc* target = document ? document : object->GetDocumentPtr();
    if (!type || !target) return nullptr;
    SharedGeometrySet* set = Model(target).GetSharedGeometrySets().CreateNew();
    if (!set) return nullptr;
    set->GetGeometrySet().SetType(type);
    owner->SetSourceGeometrySet(set, 0);
    return set;
}

namespace {

void RecordTool(Tool* tool) {
    CKvw32Doc* document = tool ? tool->GetDocument() : nullptr;
    if (!document || !document->IsChanging()) return;
    using Slot = BaseToolProp::Slot;
    document->RecordUndo([tool, parameters = tool->GetParameters(), name = tool->GetName(),
                          shank = tool->GetPartData(Slot::Shank), holder = tool->GetPartData(Slot::Holder),
                          extension = tool->GetPartData(Slot::Extension)] {
        tool->GetParameters() = parameters;
        tool->SetName(name);
        tool->GetPartData(Slot::Shank) = shank;
        tool->GetPartData(Slot::Holder) = holder;
        tool->GetPartData(Slot::Extension) = extension;
    });
}

}  // namespace

void RecordState(const CamObjectRef& ref) {
    if (ref.index() != 0) {
        if (ref.index() == 1) RecordTool(std::get<1>(ref) ? std::get<1>(ref)->GetOwner() : nullptr);
        if (ref.index() == 2) RecordTool(std::get<2>(ref) ? std::get<2>(ref)->GetOwner() : nullptr);
        if (ref.index() == 3) RecordTool(std::get<3>(ref) ? std::get<3>(ref)->GetOwner() : nullptr);
        if (ref.index() == 4) {
            const ToolItemOwner& owner = std::get<4>(ref).second;
            if (const auto* holder = std::get_if<0>(&owner); holder && *holder) RecordTool((*holder)->GetOwner());
            if (const auto* extension = std::get_if<1>(&owner); extension && *extension) RecordTool((*extension)->GetOwner());
        }
        return;
    }
    CKVObject* object = Object(ref);
    CKvw32Doc* document = object ? object->GetDocumentPtr() : nullptr;
    if (!document || !document->IsChanging()) return;
    document->RecordUndo([object, name = object->GetName(), description = object->GetDescription(true)] {
        object->SetName(name);
        object->SetDescription(description);
    });
    if (Tool* tool = AsTool(object)) {
        RecordTool(tool);
    } else if (Machining* machining = AsMachining(object)) {
        document->RecordUndo([machining, parameters = machining->GetParameters(), name = machining->GetName(),
                              tool = machining->GetTool().GetReferencedTool()] {
            machining->GetParameters() = parameters;
            machining->SetName(name);
            machining->SetToolReference(std::make_unique<DirectToolReference>(tool));
        });
    } else if (Stock* stock = AsStock(object)) {
        const auto& dimensions = stock->GetDimensionProp();
        std::array<kvaux::RealParameter, StockDimensionProp::kCount> sizes;
        for (int i = 0; i < StockDimensionProp::kCount; ++i) sizes[static_cast<size_t>(i)] = dimensions.GetDimension(i);
        const VisualProperty& visual = stock->GetVisualProperty();
        const MaterialUtilStockProp& util = stock->GetMaterialUtilProp();
        document->RecordUndo([stock, document, type = stock->GetStockType(),
                              bounding = stock->GetBoundingBodyProp().GetParameters().GetType(),
                              thickness = stock->GetBoundingBodyProp().GetThicknessType(), sizes,
                              derived = visual.IsGenericMaterialDerived(),
                              material = visual.GetMaterial() ? visual.GetMaterial()->GetMaterialName() : CString(),
                              state = util.GetMaterialUtilState(), massDefault = util.IsMassDefault(), mass = util.GetMass()] {
            stock->ChangeStockType(type);
            stock->GetBoundingBodyProp().GetParameters().SetType(bounding, true);
            stock->GetBoundingBodyProp().SetThicknessType(thickness);
            for (int i = 0; i < StockDimensionProp::kCount; ++i)
                stock->GetDimensionProp().SetDimension(i, sizes[static_cast<size_t>(i)]);
            stock->GetVisualProperty().SetGenericMaterialDerived(derived);
            if (!material.IsEmpty()) stock->GetVisualProperty().SetMaterial(document, material, -1);
            stock->GetMaterialUtilProp().SetMaterialUtilState(state);
            stock->GetMaterialUtilProp().SetMassDefault(massDefault);
            stock->GetMaterialUtilProp().SetMass(mass, true);
        });
    } else if (Part* part = AsPart(object)) {
        const VisualProperty& visual = part->GetVisualProperty();
        document->RecordUndo([part, document, derived = visual.IsGenericMaterialDerived(),
                              material = visual.GetMaterial() ? visual.GetMaterial()->GetMaterialName() : CString(),
                              coatingDerived = visual.IsCoatingMaterialDerived(),
                              coating = visual.GetCoatingMaterial() ? visual.GetCoatingMaterial()->GetMaterialName() : CString(),
                              massDefault = part->IsMassDefault(), mass = part->GetMass()] {
            part->GetVisualProperty().SetGenericMaterialDerived(derived);
            if (!material.IsEmpty()) part->GetVisualProperty().SetMaterial(document, material, -1);
            part->GetVisualProperty().SetCoatingMaterialDerived(coatingDerived);
            if (!coating.IsEmpty()) part->GetVisualProperty().SetCoatingMaterial(document, coating, -1);
            part->SetMassDefault(massDefault);
            part->SetMass(mass);
        });
    }
}

const BaseValue* ParameterValue(const Parameters& parameters, const UniqueIdentifier& id) {
    if (const BaseValue* stored = parameters.GetValue(id)) return stored;
    if (!parameters.GetType()) return nullptr;
    const auto descriptor = parameters.GetType()->FindDescriptor(id);
    return descriptor ? parameters.GetValueOrDefaultSafe(*descriptor) : nullptr;
}

CKVObject* TreeObjectOf(CKvw32Doc* document, Tool* tool) {
    if (!document || !tool) return nullptr;
    for (ToolObject* tree : document->GetObjectsOf<ToolObject>())
        if (&tree->GetTool() == tool) return tree;
    // The tree object is known by its object id; the tool keeps its own identifier.
    return &document->AddObject(std::make_unique<ToolObject>(*tool), UniqueIdentifier{}, tool->GetName());
}

CKVObject* TreeObjectOf(CKvw32Doc* document, Machining* machining) {
    if (!document || !machining) return nullptr;
    for (MachiningObject* tree : document->GetObjectsOf<MachiningObject>())
        if (&tree->GetMachining() == machining) return tree;
    return &document->AddObject(std::make_unique<MachiningObject>(*machining), UniqueIdentifier{}, machining->GetName());
}

}  // namespace Kavri::Cam::Pdm::HostObjects
