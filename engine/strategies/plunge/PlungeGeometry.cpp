#include "engine/strategies/plunge/PlungeGeometry.h"

#include "engine/convert/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/KernelQueryRecords.h"

#include "kavri/host/CamObjects.h"
#include "kavri/kvpk/Transf.h"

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

}  // namespace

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
