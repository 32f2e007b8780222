#include "engine/framework/ConverterFunctionsChains.h"

#include "engine/framework/PkEntityHelpers.h"

#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {

using KVM::SSE::Vector3d;

// The curves of one chain, joined in order, with everything made for them.
class ChainBuilder {
public:
    // Appends the element's wire, reversed when asked, after a straight line
    // from the end of the previous element when there is a gap.
    void Add(const IdentifyElem& element, bool reverse) {
        kvpk::UniqueEntityPtr<int> wire = Algorithms::WireOutlineCalculator::Get(element);
        if (!wire) return;
        kvpk::WireAccessor accessor(wire.get());
        if (reverse) Reverse(accessor);
        Vector3d start;
        Vector3d end;
        unsigned char closed = 0;
        accessor.AskEnds(start, end, closed);
        if (!wires_.empty()) Bridge(start);
        last_ = end;
        for (PK_EDGE_t edge : kvpk::BodyAccessor(wire.get()).GetEdges()) AppendEdge(edge);
        wires_.push_back(std::move(wire));
    }

    // One wire of all curves, owned by the caller; empty when the kernel
    // cannot join them.
    kvpk::SharedEntityPtr Join() {
        kvpk::CurveMakeWire join;
        join.options.o_t_version = 3;
        join.options.tolerance = 1e-6;
        join.options.allow_disjoint = PK_LOGICAL_false;
        join.options.allow_general = PK_LOGICAL_false;
        join.options.check = PK_LOGICAL_false;
        join.options.want_edges = PK_LOGICAL_false;
        join.options.want_indices = PK_LOGICAL_false;
        join.options.orientation = PK_wire_orient_head_to_tail_c;
        if (!join.Run(curves_, intervals_)) return {};
        return kvpk::SharedEntityPtr(join.TakeBody());
    }

private:
    static void Reverse(kvpk::WireAccessor& accessor) {
        const std::vector<PK_EDGE_t> edges = accessor.GetInfo().edges;
        if (edges.empty()) return;
        const PK_EDGE_reverse_o_t options;
        if (PK_EDGE_reverse_2(1, &edges.front(), &options) != PK_ERROR_no_errors) {
            FlushPkError();
            return;
        }
        if (!accessor.PropagateOrientation()) return;
        if (const int body = kvpk::TopolAccessor(edges.front()).GetBody()) accessor.ReverseEdgeAttributes(body);
    }

    // A straight line from the previous element's end to the start, unless
    // they meet (within 1e-8 m).
    void Bridge(const Vector3d& start) {
        const Vector3d gap = start - last_;
        const double length = gap.Length();
        if (length < 1e-8) return;
        Vector3d direction = gap;
        direction.Normalize();
        PK_LINE_sf_t sf{};
        sf.basis_set.location = {{last_.x, last_.y, last_.z}};
        sf.basis_set.axis = {{direction.x, direction.y, direction.z}};
        PK_LINE_t line = PK_ENTITY_null;
        if (PK_LINE_create(&sf, &line) != PK_ERROR_no_errors) {
            FlushPkError();
            return;
        }
        lines_.emplace_back(line);
        curves_.push_back(line);
        intervals_.push_back(PK_INTERVAL_t{{0.0, length}});
    }

    void AppendEdge(PK_EDGE_t edge) {
        PK_CURVE_t curve = PK_ENTITY_null;
        PK_CLASS_t curveClass = PK_CLASS_null;
        PK_VECTOR_t ends[2];
        PK_INTERVAL_t interval{{0, 0}};
        PK_LOGICAL_t sense = PK_LOGICAL_true;
        if (PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &curveClass, ends, &interval, &sense) !=
            PK_ERROR_no_errors) {
            FlushPkError();
            curve = PK_ENTITY_null;
            interval = PK_INTERVAL_t{{0, 0}};
        }
        curves_.push_back(curve);
        intervals_.push_back(interval);
    }

    std::vector<PK_CURVE_t> curves_;
    std::vector<PK_INTERVAL_t> intervals_;
    // The element wires (their edges own the curves) and the connecting
    // lines, deleted when the chain is done.
    std::vector<kvpk::UniqueEntityPtr<int>> wires_;
    std::vector<kvpk::UniqueEntityPtr<int>> lines_;
    Vector3d last_;
};

// The identification element of the group's element, or null.
const IdentifyElem* ElementOf(TargetElementParametersAccessor* group, CKvw32Doc& doc) {
    if (!group) return nullptr;
    const GenericObjectInfo info = group->Element.GetObjectInfo(doc);
    return info.object ? info.object->AsIdentify() : nullptr;
}

bool IsJoining(const std::shared_ptr<TargetElementParametersAccessor>& group) {
    return group && group->Joining.GetValue();
}

// The chains: the index of each chain's first group with the indices of the
// joined groups after it.
std::map<int, std::vector<int>> FindChains(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements) {
    std::map<int, std::vector<int>> chains;
    int start = -1;
    for (int i = 0; i < elements.GetCount(); ++i) {
        if (!IsJoining(elements.GetAt(i))) {
            start = -1;
        } else if (i == 0) {
            start = 0;  // nothing before the first group: it heads the chain
        } else {
            if (start == -1) start = i - 1;
            chains[start].push_back(i);
        }
    }
    return chains;
}

}  // namespace

std::map<int, std::pair<int, kvpk::SharedEntityPtr>> GetJoinedEdges(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& doc) {
    std::map<int, std::pair<int, kvpk::SharedEntityPtr>> result;
    const std::map<int, std::vector<int>> chains = FindChains(elements);
    for (int j = 0; j < elements.GetCount(); ++j) {
        const auto chain = chains.find(j);
        if (chain == chains.end()) continue;
        const std::shared_ptr<TargetElementParametersAccessor> head = elements.GetAt(j);
        const IdentifyElem* first = ElementOf(head.get(), doc);
        if (!first || first->GetType() != static_cast<int>(IdentifyType::Edge)) continue;

        ChainBuilder builder;
        builder.Add(*first, head->Reverse.GetValue());
        for (int k : chain->second) {
            const std::shared_ptr<TargetElementParametersAccessor> group = elements.GetAt(k);
            if (const IdentifyElem* element = ElementOf(group.get(), doc)) builder.Add(*element, group->Reverse.GetValue());
        }
        kvpk::SharedEntityPtr wire = builder.Join();
        if (wire) result.emplace(j, std::make_pair(chain->second.back(), std::move(wire)));
    }
    return result;
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
