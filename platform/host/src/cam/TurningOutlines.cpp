#include "kavri/host/TurningOutlines.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kavri::Cam::Algorithms::WireOutlineCalculator {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

double InMetres(const DoubleValue& value) { return value.HasUnit() ? value.GetValueAs(KVUnits::Meter) : value.GetValue(); }

// Owns the transforms made for a call.
struct Transforms {
    std::vector<int> tags;
    ~Transforms() {
        for (int t : tags)
            if (t) PK_ENTITY_delete(1, &t);
    }
};
}  // namespace

kvpk::UniqueEntityPtr<int> GetSpun(const std::shared_ptr<IEnumerable<PKBodyInfo>>& bodies, const LCSystem& system,
                                   bool fixedAngle, const DoubleValue& angle, const DoubleValue& tolerance) {
    std::vector<int> tags;
    Transforms transforms;
    if (bodies) {
        if (auto cursor = bodies->GetEnumerator()) {
            while (cursor->MoveNext()) {
                const PKBodyInfo info = cursor->Current();
                if (!info.body || !info.body.get()) continue;
                // Turned back by the angle about the spindle axis, the half
                // plane at the angle becomes the XZ half plane.
                Matrix4d placement = info.placement;
                if (fixedAngle) {
                    const double a = angle.HasUnit() ? angle.GetValueAs(KVUnits::Radian) : angle.GetValue() * M_PI / 180.0;
                    placement = placement * system.GetMapFromGlobal() * Matrix4d::Rotation({0, 0, 1}, -a) *
                                system.GetMapToGlobal();
                }
                tags.push_back(info.body.get());
                transforms.tags.push_back(placement.IsIdentity() ? 0 : kvpk::Transf::Convert(placement));
            }
        }
    }
    if (tags.empty()) return {};
    const double tol = std::max(InMetres(tolerance), 1e-9);
    if (!fixedAngle) return GetSpun(tags, transforms.tags, system, tol);

    // The section by the plane of the system's X and Z axes, then its side x >= 0.
    const LCSystem plane(system.origin, system.xAxis, system.zAxis, system.xAxis.Cross(system.zAxis));
    kvpk::UniqueEntityPtr<int> section(GetSectedBodiesOutline(tags, transforms.tags, plane, tol));
    if (!section) return {};
    return CutByLcs(section.get(), system);
}

kvpk::UniqueEntityPtr<int> Expand(int wire, const DoubleValue& length) { return Expand(wire, InMetres(length)); }

kvpk::UniqueEntityPtr<int> CutByLcs(int wire, const LCSystem& system) {
    if (!wire) return {};
    // The half plane as a rectangle that holds the whole wire.
    const PK_BOX_s box = NABoxCalculator::Get({wire}, {}, system);
    const double reach =
        std::max({std::abs(box.coord[0]), std::abs(box.coord[2]), std::abs(box.coord[3]), std::abs(box.coord[5])}) *
            2.0 + 1.0;
    if (box.coord[3] <= 0.0) return {};
    std::vector<Vector3d> corners{{0, 0, -reach}, {reach, 0, -reach}, {reach, 0, reach}, {0, 0, reach}, {0, 0, -reach}};
    for (auto& c : corners) c = system.LocalToGlobal(c);
    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    if (!CreatePolyline(corners, curves, intervals)) return {};
    kvpk::CurveMakeWire join;
    join.options.orientation = 23461;
    const bool joined = join.Run(curves, intervals);
    if (!curves.empty()) PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
    if (!joined) return {};
    kvpk::UniqueEntityPtr<int> rectangle(join.TakeBody());

    auto regions = SheetConverter::GetFromWire(wire, 0);
    auto half = SheetConverter::GetFromWire(rectangle.get(), 0);
    if (regions.empty() || half.empty()) return {};
    // Every region of the wire is cut; the pieces are united into one outline.
    std::vector<kvpk::UniqueEntityPtr<int>> kept;
    for (auto& region : regions) {
        kvpk::UniqueEntityPtr<int> tool = [&] {
            auto copy = kvpk::UniqueEntityPtr<int>();
            int c = 0;
            if (PK_ENTITY_copy(half.front().get(), &c) == PK_ERROR_no_errors) copy.reset(c);
            return copy;
        }();
        if (!tool) {
            kvpk::concurrency::Manager::flushLastError(true);
            return {};
        }
        PK_BODY_boolean_o_t options;
        options.function = PK_boolean_intersect_c;
        kvpk::Boolean common;
        const int toolTag = tool.get();
        if (!common.Run(region.get(), 1, &toolTag, &options)) continue;
        region.release();  // consumed by the boolean
        tool.release();
        for (int piece : common.TakeBodies()) kept.emplace_back(piece);
    }
    if (kept.empty()) return {};
    std::vector<int> pieces;
    for (auto& k : kept) pieces.push_back(k.get());
    if (pieces.size() == 1) return GetFromSheet(pieces.front(), 0);
    kvpk::FindPlanarOuter outer;
    outer.options.SetNormal(system.origin, system.yAxis);
    outer.options.wantSheet = false;
    if (!outer.Run(pieces, std::vector<int>(pieces.size(), 0))) return {};
    return kvpk::UniqueEntityPtr<int>(outer.DetachResult());
}

}  // namespace Kavri::Cam::Algorithms::WireOutlineCalculator
