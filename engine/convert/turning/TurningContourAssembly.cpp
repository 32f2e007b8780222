#include "engine/convert/turning/TurningContourAssembly.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/convert/turning/TurningContourGeometry.h"

#include "kavri/host/AutoBodyArray.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

#include <limits>

namespace Kavri::Cam::MW::Turning {
namespace {
using KVM::SSE::Vector3d;

// Closed and open wires by the closed flag of their ends; wires whose ends
// cannot be asked are left out.
void SortByClosed(const std::vector<int>& wires, std::vector<int>& closed, std::vector<int>& open) {
    for (int wire : wires) {
        kvpk::WireAccessor accessor(wire);
        Vector3d s, e;
        unsigned char isClosed = 0;
        if (!accessor.AskEnds(s, e, isClosed)) continue;
        (isClosed ? closed : open).push_back(wire);
    }
}

KV3D::Axis Plane(const TurningContourSettings& settings) {
    return {settings.coordinateSystem.origin, settings.coordinateSystem.yAxis};
}

// The outer boundary of the wires in the turning plane, as a wire.
kvpk::UniqueEntityPtr<int> OuterOf(const TurningContourSettings& settings, const std::vector<int>& wires) {
    if (wires.empty()) return {};
    return TurningConverter::MakePlanarOuter(wires, std::vector<int>(wires.size(), 0), settings.coordinateSystem.origin,
                                             settings.coordinateSystem.yAxis, true);
}

// Open wires projected to the limits and closed through the limit line.
void CloseOpenWires(const TurningContourSettings& settings, const std::vector<int>& open, AutoBodyArray& closedOut) {
    std::vector<int> projectedTags;
    ProjectWiresToLimits(settings, open, projectedTags);
    AutoBodyArray projected(projectedTags);
    for (int wire : projected)
        if (auto closed = CloseWireToLimit(settings, wire)) closedOut.push_back(closed.release());
}

// The final pieces as one body (a single piece as it is), or none.
bool Finish(const TurningContourSettings& settings, AutoBodyArray& pieces, bool wantSheet, int& result) {
    std::vector<int> live;
    for (int piece : pieces)
        if (piece) live.push_back(piece);
    if (live.empty()) return false;
    if (live.size() == 1) {
        pieces.ReleaseTag(live.front());
        result = live.front();
        return true;
    }
    kvpk::FindPlanarOuter outer;
    outer.options.SetNormal(settings.coordinateSystem.origin, settings.coordinateSystem.yAxis);
    outer.options.wantSheet = wantSheet;
    if (!outer.Run(live, std::vector<int>(live.size(), 0))) return false;
    result = outer.DetachResult();
    return result != 0;
}
}  // namespace

bool BuildTurningContour(const TurningContourSettings& settings, const std::vector<int>& bodies,
                         const std::vector<KVM::SSE::Matrix4d>& placements, int& result, bool separate) {
    AutoBodyArray transforms;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        transforms.push_back(i < placements.size() && !placements[i].IsIdentity() ? kvpk::Transf::Convert(placements[i])
                                                                                 : 0);
    const KV3D::Axis view = Plane(settings);

    AutoBodyArray outlines;
    std::vector<AutoBodyArray> groups;
    if (!separate) {
        std::vector<int> made;
        if (!MakeBodiesOutline(view, bodies, transforms, made)) return false;
        outlines.Append(made);
    } else {
        AutoBodyArray joint;
        std::vector<int> jointTransforms;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            std::vector<int> own;
            if (!MakeBodiesOutline(view, {bodies[i]}, {transforms[i]}, own)) return false;
            AutoBodyArray ownWires(own);
            if (own.size() > 1) {
                groups.push_back(std::move(ownWires));
            } else if (own.size() == 1) {
                joint.push_back(CopyPkEntity(bodies[i]).release());
                jointTransforms.push_back(transforms[i]);
            }
        }
        if (!joint.empty()) {
            std::vector<int> made;
            if (!MakeBodiesOutline(view, joint.Tags(), jointTransforms, made)) return false;
            outlines.Append(made);
        }
    }

    std::vector<int> closed, open;
    SortByClosed(outlines.Tags(), closed, open);
    std::vector<std::vector<int>> groupClosed;
    for (const AutoBodyArray& group : groups) {
        std::vector<int> c, o;
        SortByClosed(group.Tags(), c, o);
        if (!c.empty()) groupClosed.push_back(std::move(c));
    }

    AutoBodyArray pieces;
    if (!closed.empty() || !groupClosed.empty()) {
        if (!separate) {
            std::vector<int> clippedTags;
            CutWiresToLimits(settings, closed, clippedTags);
            AutoBodyArray clipped(clippedTags);
            std::vector<int> sheets;
            if (!MakeSheetFromWires(clipped.Tags(), view, sheets)) return false;
            pieces.Append(sheets);
        } else {
            std::vector<int> projectedTags;
            ProjectWiresToLimits(settings, closed, projectedTags);
            AutoBodyArray projected(projectedTags);
            AutoBodyArray regions;
            for (const std::vector<int>& group : groupClosed) {
                std::vector<int> groupProjectedTags;
                ProjectWiresToLimits(settings, group, groupProjectedTags);
                AutoBodyArray groupProjected(groupProjectedTags);
                // The wire reaching farthest from the origin along -Z.
                int chosen = 0;
                double best = -std::numeric_limits<double>::max();
                for (int wire : groupProjected) {
                    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(wire);
                    Vector3d extreme;
                    int topology = 0;
                    const LCSystem& c = settings.coordinateSystem;
                    if (!copy || !TurningConverter::FindBodyExtreme(copy.get(), -c.zAxis, c.xAxis, c.yAxis, extreme, topology))
                        continue;
                    const double d = (extreme - c.origin).LengthSquared();
                    if (d - best > 1e-8) best = d, chosen = wire;
                }
                if (chosen)
                    if (auto region = MakeRegionToLimit(settings, chosen)) regions.push_back(region.release());
            }
            for (int wire : projected)
                if (auto region = MakeRegionToLimit(settings, wire)) regions.push_back(region.release());
            // An empty boundary adds nothing.
            if (auto outer = OuterOf(settings, regions.Tags())) pieces.push_back(outer.release());
        }
    }
    if (!open.empty()) {
        AutoBodyArray closedWires;
        CloseOpenWires(settings, open, closedWires);
        if (auto outer = OuterOf(settings, closedWires.Tags())) pieces.push_back(outer.release());
    }
    return Finish(settings, pieces, true, result);
}

bool BuildTurningContourFromWires(const TurningContourSettings& settings, const std::vector<int>& wires, int& result) {
    // The given wires stay the caller's: only the lists made here delete.
    std::vector<int> closed, open;
    SortByClosed(wires, closed, open);
    AutoBodyArray collection;
    if (!closed.empty()) {
        std::vector<int> projectedTags;
        ProjectWiresToLimits(settings, closed, projectedTags);
        AutoBodyArray projected(projectedTags);
        for (int wire : projected)
            if (auto region = MakeRegionToLimit(settings, wire)) collection.push_back(region.release());
    }
    if (!open.empty()) CloseOpenWires(settings, open, collection);
    return Finish(settings, collection, false, result);
}

void TurningContourBuilder::SetCoordinateSystem(const KV3D::Axis& axis, const Vector3d& radial) {
    LCSystem system;
    system.origin = axis.location;
    system.xAxis = radial;
    system.zAxis = axis.direction;
    system.yAxis = axis.direction.Cross(radial);
    system_ = system;
}

bool TurningContourBuilder::Build(const std::vector<int>& bodies, const std::vector<KVM::SSE::Matrix4d>& placements,
                                  int& result) const {
    if (!system_ || !axialRange_ || !radialRange_) return false;
    const TurningContourSettings settings{*system_, *axialRange_, *radialRange_, 0};
    return BuildTurningContour(settings, bodies, placements, result, false);
}

}  // namespace Kavri::Cam::MW::Turning
