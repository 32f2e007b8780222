#include "engine/framework/ConverterFunctionsElements.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsBoxes.h"

#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"

#include <algorithm>

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

const IdentifyElem* ElementOf(const SelectableObject* object) { return object ? object->AsIdentify() : nullptr; }

// The element's kernel entity and its body's placement, for an element of the type.
bool PlacedEntity(const SelectableObject* object, IdentifyType type, int& tag, Matrix4d& placement) {
    const IdentifyElem* element = ElementOf(object);
    if (!element || element->GetType() != static_cast<int>(type)) return false;
    placement = Matrix4d::IDENTITY;
    return TopologyInfo(element).GetEntity(true, tag, placement);
}

// The body type of the element's first body, if it has one.
std::optional<BodyType> FirstBodyType(const GenericObjectInfo& info) {
    auto bodies = info.GetBodies();
    auto cursor = bodies ? bodies->GetEnumerator() : nullptr;
    if (!cursor || !cursor->MoveNext()) return std::nullopt;
    const GeometricBody* body = cursor->Current();
    return body ? std::optional(body->GetBodyType()) : std::nullopt;
}

ElemTypes TopologyKind(const IdentifyElem* element) {
    if (!element) return ElemTypes::Undefined;
    switch (static_cast<IdentifyType>(element->GetType())) {
    case IdentifyType::Face: return ElemTypes::Face;
    case IdentifyType::Loop: return ElemTypes::Loop;
    case IdentifyType::Edge: return ElemTypes::Edge;
    case IdentifyType::Vertex: break;
    }
    return ElemTypes::Undefined;
}

bool ProfilePasses(int closed, int open, ClosedState state) {
    switch (state) {
    case ClosedState::AnyClosed: return closed > 0;
    case ClosedState::AnyOpen: return open > 0;
    case ClosedState::AllClosed: return closed + open > 0 && open == 0;
    case ClosedState::AllOpen: return closed + open > 0 && closed == 0;
    }
    return false;
}

bool WantsClosed(ClosedState state) { return state == ClosedState::AnyClosed || state == ClosedState::AllClosed; }

const CKVObject* AsObject(Operation3DBase* operation) { return dynamic_cast<const CKVObject*>(operation); }

// The candidate's defining object: a body object's top operation, else its
// geometry owner or that owner's top operation.
const CKVObject* ParentTarget(const GenericObjectInfo& candidate) {
    if (auto* body = dynamic_cast<CKVBodyRepresentation*>(candidate.object)) {
        if (const CKVObject* top = AsObject(body->GetTopOperation(true))) return top;
        return body;
    }
    SelScnObj* owner = candidate.GetGeometryOwner();
    if (Operation3DBase* operation = owner ? owner->AsOperation() : nullptr)
        if (const CKVObject* top = AsObject(operation->GetTopOperation(true))) return top;
    return owner;
}

template <class T, class Id>
void RemoveByIds(std::vector<T>& items, const std::vector<CString>& ids, Id idOf) {
    if (ids.empty()) return;
    std::erase_if(items, [&](const T& item) { return std::find(ids.begin(), ids.end(), idOf(item)) != ids.end(); });
}

// Whether the planar path lies parallel to the XY plane of the MCS.
bool PathParallelToMcs(const Path2Dto3D& path, const MCS& mcs) {
    const Vector3d z = mcs.GetLCSystem().GetZAxis();
    Vector3d normal;
    LCSystem plane;
    if (path.GetPath3D().GetPlane(GM_PlaneSystem, plane, true)) normal = plane.GetZAxis();
    return normal.Length() > 1e-8 && KVM::SSE::AreParallel(normal, z);
}

}  // namespace

// ---- kinds -----------------------------------------------------------------

ElemTypes GetElemType(const GenericObjectInfo& info) {
    if (!info.object) return ElemTypes::Undefined;
    const int group = info.object->GetGroupType();
    const std::optional<BodyType> first = FirstBodyType(info);
    switch (group) {
    case GR_Body:
    case GR_ImportedBody: return first == BodyType::Sheet ? ElemTypes::BodyType4 : ElemTypes::Body;
    case GR_Picture336: return ElemTypes::Picture336;
    case GR_Picture117: return ElemTypes::Picture117;
    case GR_Profile3D: return ElemTypes::Profile;
    case GR_Path3D: return ElemTypes::Path;
    case GR_Loop: return ElemTypes::Loop;
    case GR_Edge: return ElemTypes::Edge;
    case GR_TopologyElement: return TopologyKind(info.object->AsIdentify());
    default: return ElemTypes::Undefined;
    }
}

bool IsEdge(const GenericObjectInfo& info) {
    const IdentifyElem* element = ElementOf(info.object);
    return element && element->GetType() == static_cast<int>(IdentifyType::Edge);
}

bool IsFace(const GenericObjectInfo& info) {
    const IdentifyElem* element = ElementOf(info.object);
    return element && element->GetType() == static_cast<int>(IdentifyType::Face);
}

bool IsLoop(const GenericObjectInfo& info) {
    if (const IdentifyElem* element = ElementOf(info.object))
        return element->GetType() == static_cast<int>(IdentifyType::Loop);
    const auto* path = dynamic_cast<const Path2Dto3D*>(info.object);
    return path && path->GetPath3D().IsClosed();
}

bool CheckClosedStateElement(SelectableObject* object, ClosedState state) {
    if (!object) return false;
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) {
        int closed = 0;
        int open = 0;
        for (const auto& wire : Algorithms::WireOutlineCalculator::Get(*profile))
            ++(kvpk::WireInfo(wire.get()).IsClosed() ? closed : open);
        return ProfilePasses(closed, open, state);
    }
    const IdentifyElem* element = object->AsIdentify();
    if (!element) return false;
    if (element->GetType() != static_cast<int>(IdentifyType::Edge)) return WantsClosed(state);
    const auto wire = Algorithms::WireOutlineCalculator::Get(*element);
    const bool closed = kvpk::WireInfo(wire.get()).IsClosed();
    return WantsClosed(state) ? closed : !closed;
}

// ---- points ----------------------------------------------------------------

bool GetVertexPoint(SelectableObject* object, Vector3d& point) {
    int vertex = PK_ENTITY_null;
    Matrix4d placement;
    if (!PlacedEntity(object, IdentifyType::Vertex, vertex, placement)) return false;
    const kvpk::VertexInfo info(vertex);
    point = placement.TransformPoint(info.GetPoint());
    return true;
}

bool GetEdgePoint(SelectableObject* object, Vector3d& point) {
    int edge = PK_ENTITY_null;
    Matrix4d placement;
    if (!PlacedEntity(object, IdentifyType::Edge, edge, placement)) return false;
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_CLASS_t curveClass = PK_CLASS_null;
    PK_VECTOR_t ends[2] = {{{0, 0, 0}}, {{0, 0, 0}}};
    PK_INTERVAL_t interval{{0, 0}};
    PK_LOGICAL_t sense = PK_LOGICAL_true;
    if (PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &curveClass, ends, &interval, &sense) !=
        PK_ERROR_no_errors) {
        FlushPkError();
        return false;
    }
    Vector3d local;
    PK_CIRCLE_sf_s circle{};
    if (curveClass == PK_CLASS_circle && Algorithms::CircleGeometryHelper::GetCircleParams(curve, circle)) {
        const PK_VECTOR_t& c = circle.basis_set.location;
        local = {c.coord[0], c.coord[1], c.coord[2]};
    } else {
        local = Vector3d(ends[0].coord[0] + ends[1].coord[0], ends[0].coord[1] + ends[1].coord[1],
                         ends[0].coord[2] + ends[1].coord[2]) /
                2.0;
    }
    point = placement.TransformPoint(local);
    return true;
}

// ---- parents ---------------------------------------------------------------

GenericObjectInfo GetParent(const GenericObjectInfo& info) {
    if (!info.object) return {};
    SimpleParentsArray parents;
    info.object->GetParents(parents);
    for (CKVObject* parent : parents)
        if (SelectableObject* selectable = parent ? parent->AsSelectableObject() : nullptr)
            return GenericObjectInfo(selectable);
    return {};
}

bool IsParent(GenericObjectInfo element, GenericObjectInfo candidate) {
    if (!element.object) return false;
    SimpleParentsArray parents;
    element.object->GetParents(parents);
    SimpleParentsArray partParents;
    for (CKVObject* parent : parents)
        if (const auto* part = dynamic_cast<const Part*>(parent)) part->GetParents(partParents);
    for (CKVObject* parent : partParents) parents.insert(parent);
    const CKVObject* target = ParentTarget(candidate);
    return target && parents.contains(target);
}

// ---- grouping ----------------------------------------------------------------

std::map<ElemTypes, std::vector<GenericObjectInfo>> GetCountTypes(std::vector<GenericObjectInfo>& elements) {
    std::map<ElemTypes, std::vector<GenericObjectInfo>> kinds;
    for (const GenericObjectInfo& element : elements) {
        if (!element.object) continue;
        const ElemTypes kind = GetElemType(element);
        if (kind != ElemTypes::Undefined) kinds[kind].push_back(element);
    }
    return kinds;
}

std::map<ElemTypes, std::vector<CamGeometryWrap>> GetCountTypes(std::vector<CamGeometryWrap>& geometries) {
    std::map<ElemTypes, std::vector<CamGeometryWrap>> kinds;
    for (const CamGeometryWrap& geometry : geometries) {
        if (!geometry.GetInfo().object) continue;
        const ElemTypes kind = geometry.GetType();
        if (kind != ElemTypes::Undefined) kinds[kind].push_back(geometry);
    }
    return kinds;
}

// ---- element lists -----------------------------------------------------------

std::vector<GenericObjectInfo> ConvertModelRefValues(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& doc) {
    std::vector<GenericObjectInfo> infos;
    for (const std::shared_ptr<TargetElementParametersAccessor>& group : elements.GetCollection())
        infos.push_back(group ? group->Element.GetObjectInfo(doc) : GenericObjectInfo());
    return infos;
}

std::vector<GenericObjectInfo> ConvertModelRefValues(CollectionParameterAccessorT<ModelRefValue>& values,
                                                     CKvw32Doc& doc) {
    return ConvertModelRefValues(values.GetCollection(), doc);
}

std::vector<GenericObjectInfo> ConvertModelRefValues(std::shared_ptr<IEnumerable<ModelRefValue*>> values,
                                                     CKvw32Doc& doc) {
    std::vector<GenericObjectInfo> infos;
    for (ModelRefValue* value : values) infos.push_back(value ? value->GetValue(doc) : GenericObjectInfo());
    return infos;
}

void ExcludeGeometryByID(std::vector<GenericObjectInfo>& elements, const std::vector<CString>& ids) {
    RemoveByIds(elements, ids, [](const GenericObjectInfo& info) { return GetObjectIdString(info); });
}

void ExcludeGeometryByID(std::vector<CamGeometryWrap>& geometries, const std::vector<CString>& ids) {
    RemoveByIds(geometries, ids, [](const CamGeometryWrap& geometry) { return GetObjectIdString(geometry.GetInfo()); });
}

std::vector<GenericObjectInfo> GetGeometriesFromPart(Part* part, const MCS* mcs) {
    std::vector<GenericObjectInfo> out;
    if (!part) return out;
    for (size_t i = 0; i < part->GetReferencedObjects().size(); ++i) {
        GenericObjectInfo element = part->GetReferencedObjects()[i];
        if (element.key.GetPositions().empty())
            if (CKvw32Doc* doc = part->GetDocumentPtr()) element.key.Update(*doc, element.object);
        const int group = element.object ? element.object->GetGroupType() : GR_Undefined;
        const std::optional<BodyType> first = FirstBodyType(element);
        bool accepted = first == BodyType::Sheet || first == BodyType::Faceted || first == BodyType::Solid ||
                        group == GR_Picture336 || group == GR_Picture117 || group == GR_Profile3D;
        if (!accepted && mcs && group == GR_Path3D)
            if (const auto* path = dynamic_cast<const Path2Dto3D*>(element.object))
                accepted = PathParallelToMcs(*path, *mcs);
        if (accepted) out.push_back(std::move(element));
    }
    return out;
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
