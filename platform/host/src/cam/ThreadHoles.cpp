#include "kavri/host/ThreadHoles.h"

#include "kavri/host/Document.h"

#include "KernelHelpers.h"

#include <algorithm>
#include <array>

namespace {

std::vector<PK_FACE_t> FacesOf(int body) {
    if (body == PK_ENTITY_null) return {};
    int n = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(body, &n, &faces) != PK_ERROR_no_errors) {
        Kavri::Cam::Kernel::Flush();
        return {};
    }
    std::vector<PK_FACE_t> out(faces, faces + n);
    PK_MEMORY_free(faces);
    return out;
}

const Kavri::ThreadTopolData* ThreadDataOf(const Kavri::DataOnTopol::TopolDataItem& item) {
    return item.id == Kavri::ThreadTopolData::GetDataId() ? dynamic_cast<const Kavri::ThreadTopolData*>(item.data.get())
                                                          : nullptr;
}

// The thread data laid on the body's face of that identifier, the first
// when several features lay one.
const Kavri::ThreadTopolData* ThreadDataOn(const GeometricBody& body, const VariantTopologyId& face) {
    for (const auto& entry : body.DataOnTopols(0)) {
        if (entry.topology != face) continue;
        for (const auto& item : entry.items)
            if (const auto* data = ThreadDataOf(item)) return data;
    }
    return nullptr;
}

void PutThreadProperties(MeasureProperties& properties, const Kavri::Thread::Specifications::ThreadInfoEx& info) {
    using Kavri::Cam::DoubleValue;
    properties.Set(MeasurePropertyKey::ThreadDiameter, DoubleValue(info.diameter, KVUnits::Meter));
    properties.Set(MeasurePropertyKey::ThreadPitch, DoubleValue(info.pitch, KVUnits::Meter));
    properties.Set(MeasurePropertyKey::ThreadLength, DoubleValue(info.length, KVUnits::Meter));
}

}  // namespace

// --- topology identifiers ---

VariantTopologyId VariantTopologyId::OfFace(int body, int face) {
    const std::vector<PK_FACE_t> faces = FacesOf(body);
    const auto it = std::find(faces.begin(), faces.end(), face);
    return it == faces.end() || face == PK_ENTITY_null ? VariantTopologyId() : VariantTopologyId(static_cast<int>(it - faces.begin()));
}

int VariantTopologyId::GetTopologyByBody(int body) const {
    if (faceIndex_ < 0) return 0;
    const std::vector<PK_FACE_t> faces = FacesOf(body);
    return static_cast<size_t>(faceIndex_) < faces.size() ? faces[static_cast<size_t>(faceIndex_)] : 0;
}

const std::vector<Kavri::DataOnTopol::TopolDataEntry>& GeometricBody::DataOnTopols(int) const { return dataOnTopols_; }

void GeometricBody::AddDataOnTopol(const VariantTopologyId& topology, Kavri::DataOnTopol::TopolDataItem item) {
    for (auto& entry : dataOnTopols_) {
        if (entry.topology == topology) {
            entry.items.push_back(std::move(item));
            return;
        }
    }
    dataOnTopols_.push_back({topology, {std::move(item)}});
}

// --- thread data and measure properties ---

Kavri::DataOnTopol::DataId Kavri::ThreadTopolData::GetDataId() {
    static const DataOnTopol::DataId id{Cam::UniqueIdentifier::FromString(L"5d0e3b8a-6f2c-4c1e-9a47-2b8d61f0c3a9")};
    return id;
}

std::optional<Kavri::Cam::DoubleValue> MeasureProperties::Get(int key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

MeasureProperties CKVObject::Properties() const {
    MeasureProperties properties;
    if (const auto* feature = dynamic_cast<const ThreadFeatureBase*>(this)) {
        PutThreadProperties(properties, feature->GetThreadProp().GetInfo());
    } else if (const IdentifyElem* element = AsIdentify();
               element && element->GetIdentifyType() == IdentifyType::Face) {
        if (const auto info = Kavri::Cam::Algorithms::ThreadHole3DHelper::GetThreadInfoEx(element))
            PutThreadProperties(properties, *info);
    }
    return properties;
}

SelectableObject* Reference3D2D::GetObjectByPointer(const Reference3D2D* reference) {
    return reference && reference->document_ ? reference->document_->Resolve(reference->reference_) : nullptr;
}

// --- features ---

Kavri::Cam::DoubleValue ThreadFeatureBase::ThreadProp::GetSpecDiameter() const {
    return Kavri::Cam::DoubleValue(info_.diameter, KVUnits::Meter);
}
Kavri::Cam::DoubleValue ThreadFeatureBase::ThreadProp::GetLength() const {
    return Kavri::Cam::DoubleValue(info_.length, KVUnits::Meter);
}
Kavri::Cam::DoubleValue ThreadFeatureBase::ThreadProp::GetSpecStep() const {
    return Kavri::Cam::DoubleValue(info_.pitch, KVUnits::Meter);
}

bool ThreadFeatureBase::GetBox(double box[6], bool) const {
    std::optional<std::array<double, 6>> all;
    for (int face : faces_)
        if (auto one = Kavri::Cam::Kernel::PlacedBox(face, solid_.GetTransform())) Kavri::Cam::Kernel::Merge(all, *one);
    if (!all) return false;
    std::copy(all->begin(), all->end(), box);
    return true;
}

void ThreadFeatureBase::GetParents(CParentsArray& parents) const { parents.insert(&body_); }

void LayThreadData(const ThreadFeatureBase& feature) {
    auto data = std::make_shared<Kavri::ThreadTopolData>(feature.GetThreadProp().GetInfo());
    const int body = feature.GetSolid().GetBodyTag();
    for (int face : feature.GetFaceTags()) {
        const VariantTopologyId id = VariantTopologyId::OfFace(body, face);
        if (id.IsEmpty()) continue;
        feature.GetSolid().AddDataOnTopol(id, {Kavri::ThreadTopolData::GetDataId(), data, feature.GetIdentifier()});
    }
}

// --- finding faces ---

FaceParentOperationKey FaceParentOperationKey::FromIdentifier(int64_t identifier) {
    return {identifier >= 1 && identifier <= 4294967295LL ? identifier : -1};
}

bool FindFacesByOperation::RunByIdentification(int instance, const std::set<FaceParentOperationKey>& operations,
                                               std::set<int>& faces) const {
    if (!document_ || instance == PK_ENTITY_null) return false;
    bool found = false;
    for (CKVBodyRepresentation* representation : document_->GetObjectsOf<CKVBodyRepresentation>()) {
        for (GeometricBody* body : representation->GetSolids()) {
            if (body->GetInstance(true) != instance) continue;
            for (const auto& entry : body->DataOnTopols(0)) {
                const bool owned = std::any_of(entry.items.begin(), entry.items.end(), [&](const auto& item) {
                    return operations.count(FaceParentOperationKey::FromIdentifier(item.GetOwner())) != 0;
                });
                if (!owned) continue;
                if (const int face = entry.topology.GetTopologyByBody(instance)) {
                    faces.insert(face);
                    found = true;
                }
            }
        }
    }
    return found;
}

std::unique_ptr<TempTopolObject> MakeTempTopolObject(const Kavri::GeomRefs::TopologyRef& reference, CKvw32Doc* document) {
    auto* representation = dynamic_cast<CKVBodyRepresentation*>(reference.GetTopOperation());
    if (!document || !representation || !reference.GetBody() || reference.GetFace() == PK_ENTITY_null) return nullptr;
    const int count = document->CountElements(*representation, IdentifyType::Face);
    for (int i = 0; i < count; ++i) {
        AddSelScnObj* face = document->GetElement(*representation, IdentifyType::Face, i);
        if (face && face->GetOwnerBody() == reference.GetBody() && face->GetEntity() == reference.GetFace())
            return std::make_unique<TempTopolObject>(*representation, i);
    }
    return nullptr;
}

SelectableObject* RegisterTempTopolObject(CKvw32Doc* document, const TempTopolObject& object) {
    return document ? document->GetElement(object.GetBodyRepresentation(), IdentifyType::Face, object.GetFaceIndex())
                    : nullptr;
}

// --- the helper ---

namespace Kavri::Cam::Algorithms {

std::optional<Thread::Specifications::ThreadInfoEx> ThreadHole3DHelper::GetThreadInfoEx(const GeometricBody* body, int face) {
    if (!body || face == PK_ENTITY_null) return std::nullopt;
    const VariantTopologyId id = VariantTopologyId::OfFace(body->GetBodyTag(), face);
    if (id.IsEmpty()) return std::nullopt;
    const ThreadTopolData* data = ThreadDataOn(*body, id);
    if (!data) return std::nullopt;
    return data->GetInfo();
}

std::optional<Thread::Specifications::ThreadInfoEx> ThreadHole3DHelper::GetThreadInfoEx(const IdentifyElem* element) {
    if (!element || element->GetIdentifyType() != IdentifyType::Face) return std::nullopt;
    return GetThreadInfoEx(element->GetBody(), element->GetEntityTag());
}

ThreadHolesBodyInfo ThreadHole3DHelper::GetThreadHolesBodyInfo(CKvw32Doc* document) {
    ThreadHolesBodyInfo holes;
    if (!document) return holes;
    for (const Hole3D* hole : document->GetObjectsOf<Hole3D>())
        holes.emplace(hole->GetObjectID(), hole->GetBodyRepresentation().GetObjectID());
    return holes;
}

GeometricBody* ThreadHole3DHelper::GetActualGeometricBodyWithThreadHoleFaces(const Hole3D* hole,
                                                                             const CKVBodyRepresentation* body,
                                                                             std::set<int>& faces) {
    if (!hole || !body || &hole->GetBodyRepresentation() != body) return nullptr;
    GeometricBody& solid = hole->GetSolid();
    for (int face : hole->GetFaceTags())
        if (GetThreadInfoEx(&solid, face)) faces.insert(face);
    return &solid;
}

}  // namespace Kavri::Cam::Algorithms
