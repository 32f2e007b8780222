#include "engine/strategies/wireframe/TwoAxisProfileContours.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/plunge/PlungeGeometry.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Units.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::Wireframe {
namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;

std::shared_ptr<IEnumerable<PKBodyInfo>> Sequence(std::vector<PKBodyInfo> items) {
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(items));
}

PKBodyInfo Record(kvpk::SharedEntityPtr body) {
    PKBodyInfo info;
    info.body = std::move(body);
    info.placement = Matrix4d::IDENTITY;
    return info;
}

// The loops of the wire, each turned about the direction by its nesting
// depth, as one body; empty when the wire's loops do not nest.
kvpk::SharedEntityPtr CollectNested(int wire, const Vector3d& direction) {
    Algo::PlanarWireNestedTree tree(wire);
    if (!tree.IsValid()) return {};
    Algo::OrientedNestedWireCollector collector(direction);
    if (!Plunge::CollectNestedWires(tree, collector)) return {};
    return kvpk::SharedEntityPtr(collector.ReleaseWireBody(false, true));
}

// The element's contour wire widened by the distance along its own turning
// sense; the wire itself when the offset fails.
kvpk::SharedEntityPtr Widened(kvpk::SharedEntityPtr wire, const DoubleValue& distance) {
    if (!wire) return wire;
    kvpk::UniqueEntityPtr<int> expanded =
        Algo::WireOutlineCalculator::ExpandOrientation(wire.get(), distance.GetValueAs(KVUnits::Meter));
    if (!expanded) return wire;
    return kvpk::SharedEntityPtr(std::move(expanded));
}

// A picked profile or path: one record per wire, its loops oriented about Z.
void AddContourWires(const CamGeometryWrap& element, const ContourRequest& request, ContourSet& set) {
    const Vector3d z = request.Lcs.GetZAxis();
    for (kvpk::UniqueEntityPtr<int>& wire : element.GetWires(false)) {
        int components = 0;
        PK_TOPOL_t* topologies = nullptr;
        if (PK_BODY_ask_components(wire.get(), &components, &topologies) != PK_ERROR_no_errors) {
            FlushPkError();
            components = 0;
        }
        PkMemoryGuard guard(topologies);
        kvpk::SharedEntityPtr body;
        if (components == 1) {
            body = Algo::GetOrientedWire(wire.get(), z, true);
        } else {
            body = CollectNested(wire.get(), -z);
            if (!body) body = Algo::GetOrientedWireByDisjoinedBody(wire.get(), z, true);
        }
        // A single straight piece spans no plane to turn it in: it stays as drawn.
        if (!body && components == 1) body = kvpk::SharedEntityPtr(std::move(wire));
        if (request.IsCycloid) body = Widened(std::move(body), request.Offset);
        set.Wires.push_back(Record(std::move(body)));
    }
}

// A picked face, loop or edge: the material side decides the sense.
void AddTopologyWires(const CamGeometryWrap& element, const ContourRequest& request, ContourSet& set) {
    const GenericObjectInfo info = element.GetInfo();
    const IdentifyElem* identify = info.object ? info.object->AsIdentify() : nullptr;
    const bool isFace = identify && identify->GetIdentifyType() == IdentifyType::Face;
    const Vector3d z = request.Lcs.GetZAxis();
    for (kvpk::UniqueEntityPtr<int>& owned : element.GetWires(false)) {
        const bool reverse = request.CutSide == 0 ? IsMaterialInside(info, request.Lcs) : true;
        kvpk::SharedEntityPtr wire(std::move(owned));
        if (request.IsCycloid) {
            DoubleValue distance = request.Offset;
            if (request.CutSide != 1 && !reverse) distance = distance * -1.0;
            wire = Widened(std::move(wire), distance);
        }
        kvpk::SharedEntityPtr body;
        if (isFace) {
            body = CollectNested(wire.get(), z * (reverse ? -1.0 : 1.0));
            if (!body) body = Algo::GetOrientedWire(wire.get(), z, reverse);
        } else {
            body = Algo::GetOrientedWire(wire.get(), z, reverse);
        }
        set.Wires.push_back(Record(std::move(body)));
    }
}

// The placed bodies of every parent of the object that holds geometry.
void AddParentInstances(SelectableObject& object, std::vector<PKBodyInfo>& out) {
    CParentsArray parents;
    object.GetParents(parents);
    for (CKVObject* parent : parents) {
        const SelScnObj* scene = parent ? parent->AsSelScnObj() : nullptr;
        if (!scene) continue;
        for (GeometricBody* solid : scene->GetSolids()) {
            PKBodyInfo info;
            if (solid && solid->getInstanceAux(info.body, info.placement)) out.push_back(std::move(info));
        }
    }
}

// The body a picked element lies on, placed; the model keeps it.
bool AddOwningBody(const GenericObjectInfo& info, std::vector<PKBodyInfo>& out) {
    const IdentifyElem* identify = info.object ? info.object->AsIdentify() : nullptr;
    int tag = 0;
    Matrix4d placement;
    if (!TopologyInfo(identify).GetEntity(false, tag, placement)) return false;
    const int body = kvpk::TopolAccessor(tag).GetBody();
    if (!body) return false;
    PKBodyInfo record;
    record.body = kvpk::SharedEntityPtr(body, kvpk::kEntityBorrowed);
    record.placement = placement;
    out.push_back(std::move(record));
    return true;
}

std::vector<PKBodyInfo> UserCheckBodies(const std::vector<CamGeometryWrap>& geometries) {
    std::vector<PKBodyInfo> list;
    for (const CamGeometryWrap& element : geometries) {
        const ElemTypes kind = element.GetType();
        if (kind != ElemTypes::Face && kind != ElemTypes::Loop) {
            for (PKBodyInfo& info : element.GetPkInfos()) list.push_back(std::move(info));
            continue;
        }
        const GenericObjectInfo info = element.GetInfo();
        const bool parentPicked = std::any_of(geometries.begin(), geometries.end(), [&](const CamGeometryWrap& other) {
            return &other != &element && ConverterFunctions::IsParent(info, other.GetInfo());
        });
        if (parentPicked) continue;
        if (info.object && dynamic_cast<Path2Dto3D*>(info.object))
            AddParentInstances(*info.object, list);
        else
            AddOwningBody(info, list);
    }
    return list;
}

// The part's elements of the body kinds, in the order 0, 1, 3, 2; empty when
// it has none.
std::vector<CamGeometryWrap> PartBodyElements(const std::vector<CamGeometryWrap>& partGeometries) {
    std::vector<CamGeometryWrap> copy = partGeometries;
    auto byKind = ConverterFunctions::GetCountTypes(copy);
    std::vector<CamGeometryWrap> ordered;
    for (ElemTypes kind : {ElemTypes::Body, ElemTypes::BodyType4, ElemTypes::Picture117, ElemTypes::Picture336}) {
        auto found = byKind.find(kind);
        if (found != byKind.end()) ordered.insert(ordered.end(), found->second.begin(), found->second.end());
    }
    return ordered;
}

bool AllContours(std::vector<CamGeometryWrap> geometries) {
    const auto byKind = ConverterFunctions::GetCountTypes(geometries);
    if (byKind.empty()) return false;
    return std::all_of(byKind.begin(), byKind.end(), [](const auto& entry) {
        return entry.first == ElemTypes::Profile || entry.first == ElemTypes::Path;
    });
}

}  // namespace

ContourSet CollectContours(const ContourRequest& request) {
    std::vector<CamGeometryWrap> geometries = request.Geometries;
    if (request.SourceIsPart) ConverterFunctions::ExcludeGeometryByID(geometries, request.ExcludedIds);

    ContourSet set;
    std::vector<PKBodyInfo> bodies;
    for (const CamGeometryWrap& element : geometries) {
        const ElemTypes kind = element.GetType();
        const GenericObjectInfo info = element.GetInfo();
        if (kind == ElemTypes::Profile || kind == ElemTypes::Path) {
            AddContourWires(element, request, set);
        } else if (!info.object || !info.object->AsIdentify()) {
            for (PKBodyInfo& body : element.GetPkInfos()) bodies.push_back(std::move(body));
        } else {
            AddTopologyWires(element, request, set);
        }
    }
    set.Bodies = Sequence(std::move(bodies));
    set.CheckBodies = Sequence({});
    if (!request.CheckCollisions) return set;

    set.CheckBodies = SelectCheckBodies(geometries, request.PartGeometries, request.SourceIsPart, set.Bodies);
    return set;
}

std::shared_ptr<IEnumerable<PKBodyInfo>> SelectCheckBodies(const std::vector<CamGeometryWrap>& elements,
                                                           const std::vector<CamGeometryWrap>& partGeometries,
                                                           bool sourceIsPart,
                                                           const std::shared_ptr<IEnumerable<PKBodyInfo>>& machinedBodies) {
    std::vector<CamGeometryWrap> partBodies = PartBodyElements(partGeometries);
    if (AllContours(elements) && !partBodies.empty()) return CamGeometryWrap::ToPkBodyInfoEnum(partBodies);
    if (!sourceIsPart) return Sequence(UserCheckBodies(elements));
    return machinedBodies;
}

kvpk::SharedEntityPtr OrientLoops(int wire, const Vector3d& direction, bool againstDirection) {
    int copy = PK_ENTITY_null;
    if (PK_ENTITY_copy_2(wire, nullptr, &copy, nullptr) != PK_ERROR_no_errors) {
        FlushPkError();
        copy = PK_ENTITY_null;
    }
    if (!copy) return {};
    kvpk::BodyDisjoin disjoin;
    std::vector<int> pieces;
    if (disjoin.Run(copy))
        for (int i = 0; i < disjoin.nBodies; ++i) pieces.push_back(disjoin.bodies[i]);
    if (pieces.empty()) pieces.push_back(copy);

    // The outer piece is the first whose box holds the running box of those before it.
    constexpr double kMax = std::numeric_limits<double>::max();
    double running[6] = {kMax, kMax, kMax, -kMax, -kMax, -kMax};
    auto runningEmpty = [&] { return running[0] > running[3]; };
    std::size_t outer = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PK_BOX_s box = Algo::NABoxCalculator::Get({pieces[i]}, {0}, LCSystem::GLOBAL);
        const bool holds = box.coord[0] <= running[0] + 1e-9 && box.coord[1] <= running[1] + 1e-9 &&
                           box.coord[2] <= running[2] + 1e-9 && box.coord[3] >= running[3] - 1e-9 &&
                           box.coord[4] >= running[4] - 1e-9 && box.coord[5] >= running[5] - 1e-9;
        if (runningEmpty() || holds) {
            outer = i;
            std::copy(std::begin(box.coord), std::end(box.coord), running);
        } else if (!Plunge::IsEmptyBox(box)) {
            for (int k = 0; k < 3; ++k) {
                running[k] = std::min(running[k], box.coord[k]);
                running[k + 3] = std::max(running[k + 3], box.coord[k + 3]);
            }
        }
    }

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        kvpk::WireAccessor piece(pieces[i]);
        piece.ResetOrderedEdges();
        piece.InitOrderedEdges();
        const Vector3d d = i == outer ? direction : direction * -1.0;
        const Vector3d n = Algo::GetPlanarContourNormal(pieces[i]);
        const double squared = n.x * n.x + n.y * n.y + n.z * n.z;
        if (std::abs(squared) <= 1e-8) continue;
        const bool against = n.x * d.x + n.y * d.y + n.z * d.z < -1e-8;
        if (against == againstDirection) continue;
        const kvpk::WireEdgesInfo& edges = piece.GetInfo();
        if (edges.edges.empty()) continue;
        const PK_EDGE_t first = edges.edges.front();
        if (PK_EDGE_reverse_2(1, &first, nullptr) != PK_ERROR_no_errors) FlushPkError();
        piece.ResetOrderedEdges();
        piece.PropagateOrientation();
        piece.ReverseEdgeAttributes(pieces[i]);
    }

    std::vector<int> tools;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (i != outer) tools.push_back(pieces[i]);
    if (!tools.empty() && !kvpk::BodyAccessor::Combine(pieces[outer], static_cast<int>(tools.size()), tools.data())) {
        kvpk::DeleteEntities(static_cast<int>(pieces.size()), pieces.data());
        return {};
    }
    kvpk::SharedEntityPtr combined(pieces[outer]);
    ConverterFunctions::FixPkBody(combined);
    return combined;
}

bool IsMaterialInside(const GenericObjectInfo& element, const LCSystem& lcs) {
    const std::optional<Plunge::ElementInOwner> picked = Plunge::FindElementInOwner(element, lcs);
    if (!picked) return false;
    if (picked->isLoop && Plunge::IsInnerLikeLoop(picked->entity))
        return Plunge::LoopBoundsMaterial(picked->owner, picked->entity, picked->entityPlacement, picked->sweep);
    if (!Plunge::OwnerSectionWithinElement(*picked, lcs)) return false;
    if (picked->isLoop) return true;
    for (PK_LOOP_t loop : kvpk::FaceAccessor(picked->entity).GetLoops())
        if (Plunge::IsInnerLikeLoop(loop) &&
            Plunge::LoopBoundsMaterial(picked->owner, loop, picked->entityPlacement, picked->sweep))
            return true;
    return false;
}

}  // namespace Kavri::Cam::MW::Wireframe
