#include "engine/strategies/plunge/PlungeGeometry.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/KernelQueryRecords.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kavri::Cam::MW::Plunge {

namespace {

using KVM::SSE::Matrix4d;

// Kernel transforms of body placements, deleted with the list.
class Transforms {
public:
    Transforms() = default;
    Transforms(const Transforms&) = delete;
    Transforms& operator=(const Transforms&) = delete;
    ~Transforms() { kvpk::DeleteEntities(static_cast<int>(tags_.size()), tags_.data()); }
    void Add(const Matrix4d& placement) { tags_.push_back(kvpk::Transf(&placement, true).GetPkTransfCopy()); }
    const std::vector<int>& Tags() const { return tags_; }

private:
    std::vector<int> tags_;
};

// A sheet filling the closed chain of the loop's edges, owned by the caller;
// empty when the edges make no wire or the wire no sheet.
kvpk::UniqueEntityPtr<int> FillLoop(int loop) {
    const kvpk::AskLoopEdges edges(&loop);
    if (edges.count <= 0) return {};
    kvpk::EdgeMakeWire wire;
    wire.options.allow_disjoint = PK_LOGICAL_false;
    wire.options.allow_general = PK_LOGICAL_true;
    wire.options.want_edge_index = PK_LOGICAL_false;
    wire.options.tolerance = 1e-5;
    if (!wire.Run(edges.count, edges.tags)) return {};
    // The wire becomes the sheet (same tag); from here on it is ours.
    kvpk::UniqueEntityPtr<int> sheet(wire.TakeBody());
    const AskBodyEdges wireEdges(sheet.get());
    kvpk::FillHole fill;
    fill.options.fill_mode = 22102;
    fill.options.sheet_surface = 22373;
    if (!fill.Run(sheet.get(), wireEdges.Count(), wireEdges.Edges(), 1e-6)) return {};
    return sheet;
}

PK_BOX_s BoxOf(int body, const Matrix4d& placement, const LCSystem& frame) {
    const kvpk::UniqueEntityPtr<int> transform(kvpk::Transf::Convert(placement));
    return Algorithms::NABoxCalculator::Get({body}, {transform.get()}, frame);
}

// The body a picked element lies on, placed: the first parent that holds
// geometry and whose first body gives an instance.
bool FindOwnerBody(SelectableObject& object, PKBodyInfo& out) {
    CParentsArray parents;
    object.GetParents(parents);
    for (CKVObject* parent : parents) {
        const SelScnObj* scene = parent ? parent->AsSelScnObj() : nullptr;
        if (!scene) continue;
        const std::vector<GeometricBody*> solids = scene->GetSolids();
        if (solids.empty() || !solids.front()) continue;
        if (solids.front()->getInstanceAux(out.body, out.placement)) return true;
    }
    return false;
}

}  // namespace

bool IsEmptyBox(const PK_BOX_s& box) {
    return std::all_of(std::begin(box.coord), std::end(box.coord), [](double c) { return std::abs(c) < 1e-8; });
}

bool IsInnerLikeLoop(int loop) {
    const PK_LOOP_type_t type = kvpk::LoopAccessor(loop).GetLoopType();
    return type == PK_LOOP_type_inner_c || type == PK_LOOP_type_winding_c || type == PK_LOOP_type_likely_inner_c;
}

std::optional<ElementInOwner> FindElementInOwner(const GenericObjectInfo& element, const LCSystem& frame) {
    SelectableObject* object = element.object;
    const IdentifyElem* identify = object ? object->AsIdentify() : nullptr;
    ElementInOwner out;
    if (!identify || !TopologyInfo(identify).GetEntity(false, out.entity, out.entityPlacement)) return std::nullopt;
    if (!FindOwnerBody(*object, out.owner)) return std::nullopt;
    out.elementBox = ConverterFunctions::GetNABox(object, frame);
    const PK_BOX_s ownerBox = BoxOf(out.owner.body.get(), out.owner.placement, frame);
    out.sweep.Direction = frame.GetZAxis();
    out.sweep.Forward = kvaux::RealParameter(ownerBox.coord[5] - out.elementBox.coord[5], L"m");
    out.sweep.Backward = kvaux::RealParameter(0.0, L"m");
    out.sweep.Owner = dynamic_cast<SelScnObj*>(object);
    out.isLoop = ConverterFunctions::IsLoop(element);
    return out;
}

bool OwnerSectionWithinElement(const ElementInOwner& element, const LCSystem& frame) {
    // The cut is a plane of the frame itself at the element's bottom.
    kvpk::UniqueEntityPtr<int> placed =
        CopyAndTransformPkBody(element.owner.body.get(), &element.owner.placement, 1e-6);
    if (!placed) return false;
    LCSystem plane = frame;
    plane.SetOrigin(frame.GetOrigin() + frame.GetZAxis() * element.elementBox.coord[2]);
    std::vector<int> sections = Algorithms::GetSectedBodies({placed.get()}, {0}, plane);
    const PK_BOX_s cut = Algorithms::NABoxCalculator::Get(sections, std::vector<int>(sections.size(), 0), frame);
    if (!sections.empty()) kvpk::DeleteEntities(static_cast<int>(sections.size()), sections.data());
    if (IsEmptyBox(cut)) return false;
    const PK_BOX_s& e = element.elementBox;
    return e.coord[0] <= cut.coord[0] + 1e-8 && e.coord[1] <= cut.coord[1] + 1e-8 &&
           e.coord[3] >= cut.coord[3] - 1e-8 && e.coord[4] >= cut.coord[4] - 1e-8;
}

bool EnclosesMaterial(const GenericObjectInfo& element, const LCSystem& frame) {
    const std::optional<ElementInOwner> picked = FindElementInOwner(element, frame);
    if (!picked) return false;
    if (picked->isLoop && IsInnerLikeLoop(picked->entity))
        return LoopBoundsMaterial(picked->owner, picked->entity, picked->entityPlacement, picked->sweep);
    if (!OwnerSectionWithinElement(*picked, frame)) return false;
    if (picked->isLoop) return true;
    // A face with an inner loop that bounds material (a boss rising from
    // it) is the floor around material, not material's top.
    for (PK_LOOP_t loop : kvpk::FaceAccessor(picked->entity).GetLoops())
        if (IsInnerLikeLoop(loop) && LoopBoundsMaterial(picked->owner, loop, picked->entityPlacement, picked->sweep))
            return false;
    return true;
}

kvpk::UniqueEntityPtr<int> SectionStockOutline(const Stock* stock, const MCS* mcs, DoubleValue level,
                                               DoubleValue tolerance) {
    if (!stock) return {};
    std::vector<int> bodies;
    Transforms transforms;
    if (const auto infos = stock->GetPKBodyInfos()) {
        if (auto cursor = infos->GetEnumerator()) {
            while (cursor->MoveNext()) {
                const PKBodyInfo info = cursor->Current();
                if (!info.body) continue;
                bodies.push_back(info.body.GetEntity());
                transforms.Add(info.placement);
            }
        }
    }
    if (bodies.empty()) return {};
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    LCSystem plane = lcs;
    plane.SetOrigin(lcs.GetOrigin() + lcs.GetZAxis() * level.GetValueAs(KVUnits::Meter));
    return kvpk::UniqueEntityPtr<int>(Algorithms::GetSectedBodiesOutline(
        bodies, transforms.Tags(), plane, tolerance.GetValueAs(KVUnits::Meter)));
}

bool CollectNestedWires(const Algorithms::PlanarWireNestedTree::Node& node,
                        Algorithms::OrientedNestedWireCollector& collector) {
    if (!collector(node)) return false;
    for (const auto& child : node.children)
        if (!CollectNestedWires(child, collector)) return false;
    return true;
}

bool CollectNestedWires(const Algorithms::PlanarWireNestedTree& tree,
                        Algorithms::OrientedNestedWireCollector& collector) {
    return CollectNestedWires(tree.GetRoot(), collector);
}

bool LoopBoundsMaterial(const PKBodyInfo& parent, int loop, const Matrix4d& loopPlacement,
                            const ConverterFunctions::ExtrudeData& extrude) {
    kvpk::UniqueEntityPtr<int> sheet = FillLoop(loop);
    if (!sheet) return true;
    if (!TransformPkBodyByMatrix(sheet.get(), &loopPlacement, 1e-6)) return true;
    kvpk::UniqueEntityPtr<int> solid(ConverterFunctions::ExtrudeSheet(sheet.get(), extrude));
    if (!solid) return true;
    kvpk::UniqueEntityPtr<int> target = CopyAndTransformPkBody(parent.body.GetEntity(), &parent.placement, 1e-6);
    if (!target) return true;

    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_intersect_c;
    kvpk::Boolean intersect;
    const PK_BODY_t tool = solid.get();
    if (!intersect.Run(target.get(), 1, &tool, &options)) return true;
    // The kernel consumed both; what it made goes with the operation.
    target.release();
    solid.release();
    return intersect.results.n_bodies > 0;
}

}  // namespace Kavri::Cam::MW::Plunge
