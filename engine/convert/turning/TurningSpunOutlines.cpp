// Bringing the turning target into the turning half plane: spun outlines of
// bodies, placed (and, for the tool's side, mirrored) copies of planar
// contours, their outer boundary, the mirror of the conversions and the
// corners of an axial-section rectangle.

#include "engine/convert/turning/TurningConverter.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningBodies.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr double kSpunTolerance = 0.0001;

// A copy of the body moved by its placement and, when asked, mirrored across
// the spindle axis in the turning frame; empty when either step fails.
kvpk::UniqueEntityPtr<int> PlacedCopy(int body, const Matrix4d& placement, const std::optional<Matrix4d>& mirror) {
    kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(body, &placement, kPkTransformTolerance);
    if (!copy || !mirror) return copy;
    if (!TransformPkBodyByMatrix(copy.get(), &*mirror, kPkTransformTolerance)) return {};
    return copy;
}

// Appends the placed (and mirrored) copies of the planar elements' bodies;
// false when one fails.
bool AppendPlacedCopies(const std::vector<CamGeometryWrap>& planar, const std::optional<Matrix4d>& mirror,
                        AutoBodyArray& newBodies) {
    std::vector<int> tags;
    std::vector<Matrix4d> placements;
    SplitBodiesAndTransforms(planar, tags, placements);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        kvpk::UniqueEntityPtr<int> copy = PlacedCopy(tags[i], placements[i], mirror);
        if (!copy) return false;
        newBodies.push_back(copy.release());
    }
    return true;
}
}  // namespace

Matrix4d TurningConverter::GetMirrorTransform(const BasicMwConverter& converter, Tool* tool, RotationDirection r) {
    if (!tool || !IsMirrored(tool, r)) return Matrix4d::IDENTITY;
    const LCSystem& lcs = ConverterFunctions::GetLcs(converter.GetContext().GetMCS());
    LCSystem turned = lcs;
    turned.xAxis = -lcs.xAxis;
    turned.yAxis = -lcs.yAxis;
    return lcs.GetMovementTo(turned);
}

kvpk::UniqueEntityPtr<int> TurningConverter::MakeSpunOutline(const std::vector<int>& bodies,
                                                             const std::vector<Matrix4d>& placements,
                                                             const LCSystem& lcs) {
    PK_AXIS2_sf_s frame{};
    frame.location = {{lcs.origin.x, lcs.origin.y, lcs.origin.z}};
    frame.axis = {{lcs.zAxis.x, lcs.zAxis.y, lcs.zAxis.z}};
    frame.ref_direction = {{lcs.xAxis.x, lcs.xAxis.y, lcs.xAxis.z}};
    int wire = 0;
    if (!GeometryHelper::GetSpunOutline(bodies, placements, frame, kSpunTolerance, wire)) {
        if (wire) PK_ENTITY_delete(1, &wire);
        return {};
    }
    return kvpk::UniqueEntityPtr<int>(wire);
}

kvpk::UniqueEntityPtr<int> TurningConverter::MakeSpunOutlineOfGeometry(const std::vector<CamGeometryWrap>& geometry,
                                                                       const LCSystem& lcs) {
    std::vector<int> tags;
    std::vector<Matrix4d> placements;
    SplitBodiesAndTransforms(geometry, tags, placements);
    return MakeSpunOutline(tags, placements, lcs);
}

// The copies are placed before they are mirrored, so the mirror acts in the
// turning frame whatever the contour's placement; they then need no transform.
bool TurningConverter::GetSpunOutline(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& geometry,
                                      const LCSystem& lcs, AutoBodyArray& bodies, AutoBodyArray& transforms,
                                      RotationDirection r) {
    std::vector<CamGeometryWrap> toSpin, planar;
    SplitSpunAndPlanarGeometry(geometry, toSpin, planar);
    AutoBodyArray newBodies;
    std::optional<Matrix4d> mirror;
    if (IsMirrored(converter.GetContext().GetTool(), r)) mirror = MirrorAcrossRadialAxis(lcs);
    if (!toSpin.empty()) {
        // The outline goes to the tool's side of the axis like the contours.
        kvpk::UniqueEntityPtr<int> outline = MakeSpunOutlineOfGeometry(toSpin, lcs);
        if (!outline || (mirror && !TransformPkBodyByMatrix(outline.get(), &*mirror, kPkTransformTolerance)))
            return false;
        newBodies.push_back(outline.release());
    }
    if (!planar.empty() && !AppendPlacedCopies(planar, mirror, newBodies)) return false;
    for (std::size_t i = 0; i < newBodies.size(); ++i) transforms.push_back(0);
    bodies.Append(newBodies.ReleaseAll());
    return true;
}

bool TurningConverter::GetOutlineBodies(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& toSpin,
                                        const std::vector<CamGeometryWrap>& planar, const LCSystem& lcs,
                                        RotationDirection r, AutoBodyArray& bodies, AutoBodyArray& transforms) {
    AutoBodyArray newBodies;
    std::optional<Matrix4d> mirror;
    if (!IsMirrored(converter.GetContext().GetTool(), r)) mirror = MirrorAcrossRadialAxis(lcs);
    if (!AppendPlacedCopies(planar, mirror, newBodies)) return false;
    if (!toSpin.empty()) {
        kvpk::UniqueEntityPtr<int> outline = MakeSpunOutlineOfGeometry(toSpin, lcs);
        if (!outline) return false;
        newBodies.push_back(outline.release());
    }
    AutoBodyArray newTransforms(std::vector<int>(newBodies.size(), 0));
    bodies = std::move(newBodies);
    transforms = std::move(newTransforms);
    return true;
}

kvpk::UniqueEntityPtr<int> TurningConverter::MakePlanarOuter(const std::vector<int>& bodies,
                                                             const std::vector<int>& transforms, const Vector3d& point,
                                                             const Vector3d& normal, bool wantWire) {
    if (bodies.size() == 1) {
        const int transform = transforms.empty() ? 0 : transforms.front();
        kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(bodies.front());
        if (!copy) return {};
        PK_BODY_type_t type = PK_BODY_type_unspecified_c;
        if (PK_BODY_ask_type(copy.get(), &type) != PK_ERROR_no_errors) kvpk::concurrency::Manager::flushLastError(true);
        const bool sheet = type == PK_BODY_type_sheet_c;
        if (wantWire && sheet) return Algorithms::WireOutlineCalculator::GetFromSheet(copy.get(), transform);
        if (!wantWire && !sheet) {
            auto sheets = Algorithms::SheetConverter::GetFromWire(copy.get(), transform);
            if (sheets.empty()) return {};
            return std::move(sheets.front());
        }
        // Returned as it is: placed by its transform like the converted kinds.
        if (transform && !TransformPkBody(copy, transform, kPkTransformTolerance)) return {};
        return copy;
    }
    kvpk::FindPlanarOuter outer;
    outer.options.SetNormal(point, normal);
    outer.options.wantSheet = !wantWire;
    std::vector<int> placed(transforms);
    placed.resize(bodies.size(), 0);
    if (!outer.Run(bodies, placed)) return {};
    return kvpk::UniqueEntityPtr<int>(outer.DetachResult());
}

RectangleCorners TurningConverter::GetSectionRectangleCorners(const DoubleValue& axialA, const DoubleValue& axialB,
                                                              const DoubleValue& diameterA,
                                                              const DoubleValue& diameterB, const Matrix4d& matrix) {
    const double a = axialA.GetValueAs(KVUnits::Meter), b = axialB.GetValueAs(KVUnits::Meter);
    const double ra = diameterA.GetValueAs(KVUnits::Meter) / 2, rb = diameterB.GetValueAs(KVUnits::Meter) / 2;
    return {matrix.TransformPoint({rb, 0, b}), matrix.TransformPoint({rb, 0, a}), matrix.TransformPoint({ra, 0, a}),
            matrix.TransformPoint({ra, 0, b})};
}

}  // namespace Kavri::Cam::MW
