#include "engine/convert/turning/TurningPartOutlines.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningBodies.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/TurningOutlines.h"
#include "kavri/kvpk/Transf.h"

#include <map>

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
using Key = std::array<double, 3>;

Vector3d Unit(const Vector3d& v) {
    const double length = v.Length();
    return length > KVM::SSE::kFloatEpsilon ? v * (1.0 / length) : v;
}

// The union of the outline moved both ways by the offset.
kvpk::UniqueEntityPtr<int> WidenAlong(int wire, const Vector3d& offset, const LCSystem& lcs) {
    AutoBodyArray moves;
    moves.push_back(kvpk::Transf::Convert(Matrix4d::Translation(-offset)));
    moves.push_back(kvpk::Transf::Convert(Matrix4d::Translation(offset)));
    return TurningConverter::MakePlanarOuter({wire, wire}, moves.Tags(), lcs.origin, lcs.yAxis, true);
}

// Grows the outline by the common allowance, then widens it radially and
// axially along the turning frame's axes; the result is cut back to the
// turning half plane. Empty on failure.
kvpk::UniqueEntityPtr<int> ApplyAllowances(kvpk::UniqueEntityPtr<int> wire, const Key& key, const LCSystem& lcs) {
    const auto [common, radial, axial] = key;
    if (common > kTol) {
        wire = Algorithms::WireOutlineCalculator::Expand(wire.get(), DoubleValue(common, KVUnits::Meter));
        if (!wire) return {};
        wire = Algorithms::WireOutlineCalculator::CutByLcs(wire.get(), lcs);
        if (!wire) return {};
    }
    if (radial > kTol || axial > kTol) {
        wire = WidenAlong(wire.get(), Unit(lcs.xAxis) * radial, lcs);
        if (!wire) return {};
        wire = WidenAlong(wire.get(), Unit(lcs.zAxis) * axial, lcs);
        if (!wire) return {};
        wire = Algorithms::WireOutlineCalculator::CutByLcs(wire.get(), lcs);
    }
    return wire;
}

int IndexAmongReferenced(const Part* part, const CamGeometryWrap& element) {
    if (!part) return -1;
    const auto& referenced = part->GetReferencedObjects();
    for (std::size_t i = 0; i < referenced.size(); ++i)
        if (element == referenced[i]) return static_cast<int>(i);
    return -1;
}
}  // namespace

void TurningConverter::SplitPartGeometry(const std::vector<CamGeometryWrap>& elements,
                                         std::vector<CamGeometryWrap>& toSpin, std::vector<CamGeometryWrap>& planar) {
    for (const CamGeometryWrap& element : elements) {
        const GenericObjectInfo info = element.GetInfo();
        if (!info.object) continue;
        const int kind = info.object->GetGroupType();
        if (kind == GR_Path3D || kind == GR_Profile3D)
            planar.push_back(element);
        else if (kind == GR_Body || kind == GR_ImportedBody)
            (element.GetType() == ElemTypes::BodyType4 ? planar : toSpin).push_back(element);
    }
}

bool GetPartOutlinesWith(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& elements,
                         const LCSystem& lcs, AutoBodyArray& wires, AutoBodyArray& transforms, int spindleDirection,
                         const PartAllowanceReader& allowances) {
    std::vector<CamGeometryWrap> toSpin, planar;
    TurningConverter::SplitPartGeometry(elements, toSpin, planar);
    Machining& machining = *converter.GetContext().GetMachining();
    const Part* part = DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true);

    auto group = [&](const std::vector<CamGeometryWrap>& list) {
        std::map<Key, std::vector<CamGeometryWrap>> groups;
        for (const CamGeometryWrap& element : list)
            groups[allowances(IndexAmongReferenced(part, element))].push_back(element);
        return groups;
    };

    // Outlines are made and widened in the turning half plane, then go to the
    // tool's side of the axis as the target's own outlines do
    // (TurningConverter::GetSpunOutline): the drive curves lie on one side.
    std::optional<Matrix4d> mirror;
    if (TurningConverter::IsMirrored(converter.GetContext().GetTool(), static_cast<RotationDirection>(spindleDirection)))
        mirror = MirrorAcrossRadialAxis(lcs);
    const auto toToolSide = [&mirror](int wire) {
        return !mirror || TransformPkBodyByMatrix(wire, &*mirror, kPkTransformTolerance);
    };

    AutoBodyArray newWires, newTransforms;
    for (const auto& [key, members] : group(toSpin)) {
        std::vector<int> tags;
        std::vector<Matrix4d> placements;
        SplitBodiesAndTransforms(members, tags, placements);
        kvpk::UniqueEntityPtr<int> wire = TurningConverter::MakeSpunOutline(tags, placements, lcs);
        if (!wire) return false;
        wire = ApplyAllowances(std::move(wire), key, lcs);
        if (!wire || !toToolSide(wire.get())) return false;
        newTransforms.push_back(0);
        newWires.push_back(wire.release());
    }

    for (const auto& [key, members] : group(planar)) {
        for (const CamGeometryWrap& element : members) {
            if (element.GetType() != ElemTypes::Profile) continue;
            std::vector<kvpk::UniqueEntityPtr<int>> outlines = element.GetWires(false);
            if (outlines.empty() || !outlines.front()) return false;
            // The outline is placed already: the mirror acts in the turning
            // frame, after the allowances have cut it to the half plane.
            kvpk::UniqueEntityPtr<int> wire = ApplyAllowances(std::move(outlines.front()), key, lcs);
            if (!wire || !toToolSide(wire.get())) return false;
            newTransforms.push_back(kvpk::Transf::Convert(Matrix4d::IDENTITY));
            newWires.push_back(wire.release());
        }
    }
    wires.Append(newWires.ReleaseAll());
    transforms.Append(newTransforms.ReleaseAll());
    return true;
}

}  // namespace Kavri::Cam::MW
