// Model references resolved against the document: parameter values,
// geometry-set selections and the machining's tool path frame.

#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Stages.h"

namespace Kavri::Cam {

GenericObjectInfo ModelRefValue::GetValue(CKvw32Doc& document) const {
    return GenericObjectInfo(document.Resolve(reference_));
}

void ModelRefValue::SetValue(const GenericObjectKey& key) {
    CKvw32Doc* document = key.object ? key.object->GetDocumentPtr() : nullptr;
    reference_ = document ? document->ReferenceOf(key.object) : ModelReference{};
}

GenericObjectInfo ModelRefParameterAccessor::GetObjectInfo(CKvw32Doc& document) const {
    const BaseValue* value = GetValueOrDefault();
    const ModelRefValue* reference = value ? value->AsModelRef() : nullptr;
    return reference ? reference->GetValue(document) : GenericObjectInfo();
}

namespace {

// The slot identifiers the product-data link names part, fixture and stock
// by, answered as the kinds of the same slots.
const UniqueIdentifier& SlotKind(const UniqueIdentifier& kind) {
    static const std::pair<UniqueIdentifier, const UniqueIdentifier*> kAliases[] = {
        {UniqueIdentifier::FromString(L"7eaf7d26-20e1-4f10-90e5-8a1dbc6dfaa9"), &CommonGeometries::PartKind()},
        {UniqueIdentifier::FromString(L"e0717ec0-b61a-45d9-bcb7-bfe5482285c9"), &CommonGeometries::FixtureKind()},
        {UniqueIdentifier::FromString(L"b9c98044-f266-4990-bba1-8cb35dd972f2"), &CommonGeometries::StockKind()},
    };
    for (const auto& [alias, slot] : kAliases)
        if (alias == kind) return *slot;
    return kind;
}

}  // namespace

SelectableObject* GeometrySet::GetModelObject(const UniqueIdentifier& slot, bool) const {
    const UniqueIdentifier& kind = SlotKind(slot);
    const BaseValue* value = GetValue(kind);
    const ModelRefValue* reference = value ? value->AsModelRef() : nullptr;
    if (!reference || !document_) return nullptr;
    return document_->Resolve(reference->GetReference());
}

void GeometrySet::SetModelObject(const UniqueIdentifier& slot, const SelectableObject* object) {
    const UniqueIdentifier& kind = SlotKind(slot);
    const auto& type = CommonGeometries::GetGeometrySetType();
    auto descriptor = type->FindDescriptor(kind);
    if (!descriptor) throw ParameterError("no geometry kind has the identifier " + CString(kind.ToString()).ToUtf8());
    ModelReference reference;
    if (object && object->GetDocumentPtr()) reference = object->GetDocumentPtr()->ReferenceOf(object);
    if (document_) {
        const BaseValue* held = GetValue(kind);
        std::shared_ptr<BaseValue> before(held ? held->Copy().release() : nullptr);
        document_->RecordUndo([this, descriptor, before] {
            if (before)
                SetValue(descriptor, *before);
            else
                ResetValue(*descriptor);
        });
    }
    SetValue(descriptor, ModelRefValue(reference));
}

ToolPath* Machining::ResetToolPath() {
    const auto* mcs = dynamic_cast<const LCSystem2Dto3D*>(
        geometrySet_.GetModelObject(CommonGeometries::McsKind(), true));
    toolPath_ = std::make_shared<ToolPath>(mcs ? mcs->GetLCSystem() : LCSystem::GLOBAL);
    return toolPath_.get();
}

namespace CommonGeometries {

const UniqueIdentifier& PartKind() {
    static const auto id = UniqueIdentifier::FromString(L"D5649D9F-5C6D-4C4C-8475-D19E82B9219D");
    return id;
}
const UniqueIdentifier& StockKind() {
    static const auto id = UniqueIdentifier::FromString(L"8542548C-6BFE-499A-9668-81CA73A5CF16");
    return id;
}
const UniqueIdentifier& FixtureKind() {
    static const auto id = UniqueIdentifier::FromString(L"B5C38336-6CB4-408D-B6A5-BC0AABB00BF1");
    return id;
}
const UniqueIdentifier& McsKind() {
    static const auto id = UniqueIdentifier::FromString(L"D9709574-4388-4E0E-BC50-C7533A9A844D");
    return id;
}
const UniqueIdentifier& SafetyZoneKind() {
    static const auto id = UniqueIdentifier::FromString(L"11A38902-857A-492F-9065-B5B5310DB538");
    return id;
}
const UniqueIdentifier& MovementZoneKind() {
    static const auto id = UniqueIdentifier::FromString(L"31468834-2A16-4FF5-8A67-0C1B02010EDE");
    return id;
}

std::shared_ptr<const ParametersType> GetGeometrySetType() {
    static const auto type = [] {
        std::vector<std::shared_ptr<ParameterDescriptor>> descriptors;
        const std::pair<const wchar_t*, const UniqueIdentifier*> kinds[] = {
            {L"Part", &PartKind()}, {L"Stock", &StockKind()}, {L"Fixture", &FixtureKind()},
            {L"MCS", &McsKind()}, {L"SafetyZone", &SafetyZoneKind()}, {L"MovementZone", &MovementZoneKind()}};
        for (const auto& [name, id] : kinds) {
            auto d = std::make_shared<ParameterDescriptor>();
            d->SetUID(*id);
            d->SetSystemName(name);
            d->SetName(name);
            d->SetDefaultValue(std::make_unique<ModelRefValue>());
            descriptors.push_back(std::move(d));
        }
        return std::make_shared<const ParametersType>(
            CString(L"GeometrySet"), UniqueIdentifier::FromString(L"FFC738F5-C470-4C9B-852A-B738440DF1F5"), 1,
            std::move(descriptors));
    }();
    return type;
}

BasicAccessor::BasicAccessor(GeometrySet* set)
    : part{set, PartKind()}, stock{set, StockKind()}, fixture{set, FixtureKind()} {}

MachineSetupAccessor::MachineSetupAccessor(GeometrySet* set)
    : mcs{set, McsKind()}, safetyZone{set, SafetyZoneKind()}, movementZone{set, MovementZoneKind()} {}

}  // namespace CommonGeometries

}  // namespace Kavri::Cam
