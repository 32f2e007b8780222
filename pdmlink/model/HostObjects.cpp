#include "pdmlink/model/HostObjects.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Parameters.h"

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
