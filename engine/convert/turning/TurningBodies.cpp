#include "engine/convert/turning/TurningBodies.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningConverter.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"

#include <unordered_set>

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;

bool IsBodyKind(int kind) {
    return kind == GR_Body || kind == GR_ImportedBody || kind == GR_Picture117 || kind == GR_Picture336;
}
bool IsContourKind(int kind) { return kind == GR_Path3D || kind == GR_Profile3D; }
// Scene objects that hold solids.
bool IsSceneKind(int kind) { return kind == 307 || kind == 309 || kind == 311; }
bool IsReferencingKind(int kind) { return kind == GR_Part || kind == GR_Stock || kind == GR_Fixture; }

void AddSolids(const std::vector<GeometricBody*>& solids, PlacedBodies& out) {
    for (GeometricBody* body : solids) {
        if (!body || !body->GetBody()) continue;
        out.push_back({body->GetBody(), body->GetTransform(), 0});
    }
}

// A profile's sheet or a path's wire, as the model keeps it.
bool AddContour(const SelectableObject* object, PlacedBodies& out) {
    if (auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) {
        std::vector<int> tags;
        BodyType type = BodyType::None;
        Matrix4d placement;
        if (!profile->GetProfile().GetBodies(tags, type, placement)) return false;
        bool added = false;
        for (int tag : tags) {
            if (!tag) continue;
            out.push_back({kvpk::SharedEntityPtr(tag, kvpk::kEntityBorrowed), placement, 0});
            added = true;
        }
        return added;
    }
    if (auto* path = dynamic_cast<const Path2Dto3D*>(object)) {
        Matrix4d placement;
        const int wire = path->GetWireBody(placement);
        if (!wire) return false;
        out.push_back({kvpk::SharedEntityPtr(wire, kvpk::kEntityBorrowed), placement, 0});
        return true;
    }
    return false;
}

// The body made of a picked face, loop or edge.
void AddOwnBody(const SelectableObject* element, PlacedBodies& out) {
    GenericObjectInfo info(const_cast<SelectableObject*>(element));
    for (const PKBodyInfo& body : CollectSequence(GeometryHelper::GetBodyInfosEnum(info)))
        if (body.body) out.push_back(body);
}

const IdentifyElem* Identified(const SelectableObject* object) { return object ? object->AsIdentify() : nullptr; }
}  // namespace

uint64_t ElementIdentifier(const GenericObjectInfo& info) {
    if (const ShortKVObjectIDArray* chain = info.key.GetChain(); chain && chain->GetCount() > 0) {
        const uint32_t last = chain->ids.back();
        return last == 0xFFFFFFFFu ? 0 : last;
    }
    return info.object ? info.object->GetObjectID().GetValue() : 0;
}

void GetBodiesOfElements(const std::vector<GenericObjectInfo>& elements, PlacedBodies& out) {
    out.reserve(out.size() + elements.size());
    for (const GenericObjectInfo& element : elements) {
        SelectableObject* object = element.object;
        if (!object || !object->AsSelScnObj()) continue;
        const int kind = object->GetGroupType();
        if (IsBodyKind(kind) || IsSceneKind(kind)) {
            AddSolids(CollectSequence(element.GetBodies()), out);
        } else if (IsContourKind(kind)) {
            AddContour(object, out);
        } else if (kind == GR_TopologyElement) {
            if (Identified(object)) AddOwnBody(object, out);
        } else if (IsReferencingKind(kind)) {
            for (const PKBodyInfo& body : CollectSequence(static_cast<ReferencingObject*>(object)->GetPKBodyInfos()))
                out.push_back(body);
        }
    }
}

void GetBodiesOfModelObject(SelectableObject* object, PlacedBodies& out) {
    GetBodiesOfElements({GenericObjectInfo(object)}, out);
}

void GetBodiesOfObject(const std::vector<GenericObjectInfo>& elements, PlacedBodies& out) {
    out.reserve(out.size() + elements.size());
    std::unordered_set<uint64_t> visited;
    for (const GenericObjectInfo& element : elements) {
        SelectableObject* object = element.object;
        if (!object || !object->AsSelScnObj()) continue;
        const int kind = object->GetGroupType();
        const uint64_t id = ElementIdentifier(element);
        if (IsBodyKind(kind)) {
            if (!visited.insert(id).second) continue;
            AddSolids(CollectSequence(element.GetBodies()), out);
        } else if (IsContourKind(kind)) {
            if (visited.contains(id)) continue;
            if (AddContour(object, out)) visited.insert(id);
        } else if (IsSceneKind(kind)) {
            AddSolids(CollectSequence(element.GetBodies()), out);
        } else if (kind == GR_TopologyElement) {
            const IdentifyElem* identified = Identified(object);
            auto* picked = dynamic_cast<AddSelScnObj*>(object);
            if (!identified || !picked) continue;
            const auto type = identified->GetIdentifyType();
            if (type == IdentifyType::Face) {
                AddOwnBody(object, out);
                // Bodies of this host are made whole, by no operation: the
                // body object the face lies on is the target.
                CKVBodyRepresentation& owner = picked->GetOwnerObject();
                if (visited.insert(owner.GetObjectID().GetValue()).second)
                    for (int i = 0; i < owner.GetBodyCount(); ++i)
                        if (GeometricBody* body = owner.GetBody(i); body && body->GetBody())
                            out.push_back({body->GetBody(), body->GetTransform(), 0});
            } else if (type == IdentifyType::Edge) {
                AddOwnBody(object, out);
                SimpleParentsArray parents;
                object->GetParents(parents);
                for (CKVObject* parent : parents) {
                    auto* profile = dynamic_cast<Profile2Dto3D*>(parent);
                    if (!profile) continue;
                    const uint64_t profileId = profile->GetObjectID().GetValue();
                    if (visited.contains(profileId)) continue;
                    if (AddContour(profile, out)) visited.insert(profileId);
                }
            }
        } else if (IsReferencingKind(kind)) {
            if (!visited.insert(id).second) continue;
            for (const PKBodyInfo& body : CollectSequence(static_cast<ReferencingObject*>(object)->GetPKBodyInfos()))
                out.push_back(body);
        }
    }
}

void SplitPlacedBodies(const PlacedBodies& bodies, std::vector<int>& tags, std::vector<Matrix4d>& placements) {
    tags.reserve(tags.size() + bodies.size());
    placements.reserve(placements.size() + bodies.size());
    for (const PKBodyInfo& body : bodies) {
        tags.push_back(body.body ? body.body.get() : 0);
        placements.push_back(body.placement);
    }
}

void SplitBodiesAndTransforms(const std::vector<CamGeometryWrap>& geometry, std::vector<int>& tags,
                              std::vector<Matrix4d>& placements) {
    for (const CamGeometryWrap& element : geometry) SplitPlacedBodies(element.GetPkInfos(), tags, placements);
}

void CopyBodiesAndTransforms(const std::vector<CamGeometryWrap>& geometry, AutoBodyArray& bodies,
                             std::vector<Matrix4d>& placements) {
    std::vector<int> tags;
    SplitBodiesAndTransforms(geometry, tags, placements);
    for (int tag : tags) bodies.push_back(tag ? CopyPkEntity(tag).release() : 0);
}

void TurningConverter::SplitSpunAndPlanarGeometry(const std::vector<CamGeometryWrap>& geometry,
                                                  std::vector<CamGeometryWrap>& toSpin,
                                                  std::vector<CamGeometryWrap>& planar) {
    std::unordered_set<uint64_t> visited;
    for (const CamGeometryWrap& element : geometry) {
        const GenericObjectInfo info = element.GetInfo();
        if (!info.object) continue;
        const int kind = info.object->GetGroupType();
        const uint64_t id = ElementIdentifier(info);
        if (IsContourKind(kind)) {
            if (visited.insert(id).second) planar.push_back(element);
        } else if (IsBodyKind(kind)) {
            // A body object of sheets (body type 4) lies in its plane already.
            const bool flat = element.GetType() == ElemTypes::BodyType4;
            if (visited.insert(id).second) (flat ? planar : toSpin).push_back(element);
        } else if (kind == GR_TopologyElement) {
            const IdentifyElem* identified = Identified(info.object);
            auto* picked = dynamic_cast<AddSelScnObj*>(info.object);
            if (!identified || !picked) continue;
            if (identified->GetIdentifyType() == IdentifyType::Face) {
                CKVBodyRepresentation& owner = picked->GetOwnerObject();
                if (visited.insert(owner.GetObjectID().GetValue()).second)
                    toSpin.emplace_back(GenericObjectInfo(&owner));
            } else if (identified->GetIdentifyType() == IdentifyType::Edge) {
                SimpleParentsArray parents;
                info.object->GetParents(parents);
                for (CKVObject* parent : parents)
                    if (auto* profile = dynamic_cast<Profile2Dto3D*>(parent))
                        if (visited.insert(profile->GetObjectID().GetValue()).second)
                            planar.emplace_back(GenericObjectInfo(profile));
            }
        }
    }
}

}  // namespace Kavri::Cam::MW
