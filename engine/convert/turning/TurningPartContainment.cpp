// The region of the picked turning target within the limits and outside the
// fixture, as the kernel's 2D containment curves in the machine frame.

#include "engine/convert/turning/TurningConverter.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/convert/turning/TurningContourAssembly.h"
#include "engine/convert/turning/TurningContourGeometry.h"

#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Transf.h"

namespace Kavri::Cam::MW {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

PK_BODY_type_t AskBodyType(int body) {
    PK_BODY_type_t type = PK_BODY_type_unspecified_c;
    if (PK_BODY_ask_type(body, &type) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return PK_BODY_type_unspecified_c;
    }
    return type;
}

// A copy placed in model space and, for the mirrored side, reflected across
// the spindle axis there; empty when a step fails.
kvpk::UniqueEntityPtr<int> PlacedCopy(int body, const Matrix4d& placement, const std::optional<Matrix4d>& mirror) {
    kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(body, &placement, kPkTransformTolerance);
    if (copy && mirror && !TransformPkBodyByMatrix(copy.get(), &*mirror, kPkTransformTolerance)) return {};
    return copy;
}

// Whether the single face of the body has an interior point with a normal.
bool HasInteriorPointWithNormal(int body) {
    int count = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(body, &count, &faces) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return false;
    }
    PkMemoryGuard guard(faces);
    if (count != 1) return false;
    KVM::SSE::Vector2d uv;
    if (!kvpk::FaceAccessor(faces[0]).GetInteriorPoint(&uv)) return false;
    KV3D::Axis normal;
    return kvpk::FaceInfo(faces[0]).GetNormal(uv, normal);
}

int FaceCount(int body) {
    int count = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(body, &count, &faces) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return 0;
    }
    PK_MEMORY_free(faces);
    return count;
}
}  // namespace

kvpk::UniqueEntityPtr<int> TurningConverter::MakeLimitsRectangle(const TurningLimits& limits) {
    if (!limits.lcs || !limits.axialRange || !limits.radialRange) return {};
    const LCSystem& c = *limits.lcs;
    const double aMin = limits.axialRange->GetMinAs(KVUnits::Meter), aMax = limits.axialRange->GetMaxAs(KVUnits::Meter);
    const double dMin = limits.radialRange->GetMinAs(KVUnits::Meter), dMax = limits.radialRange->GetMaxAs(KVUnits::Meter);
    auto at = [&](double d, double a) { return c.origin + c.xAxis * (d / 2) + c.zAxis * a; };
    return Turning::MakePolylineWire({at(dMin, aMin), at(dMin, aMax), at(dMax, aMax), at(dMax, aMin), at(dMin, aMin)});
}

bool TurningConverter::CrossesLimitsRectangle(const TurningLimits& limits, const std::vector<int>& bodies,
                                              const std::vector<Matrix4d>& placements) {
    if (!limits.lcs || !limits.axialRange || !limits.radialRange) return false;
    AutoBodyArray copies;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Matrix4d placement = i < placements.size() ? placements[i] : Matrix4d::IDENTITY;
        copies.push_back(CopyAndTransformPkBody(bodies[i], &placement, kPkTransformTolerance).release());
    }
    kvpk::UniqueEntityPtr<int> rectangle = MakeLimitsRectangle(limits);
    if (!rectangle) return false;
    std::vector<int> live;
    for (int copy : copies)
        if (copy) live.push_back(copy);
    std::vector<Vector3d> points;
    const PK_BODY_t r = rectangle.get();
    return kvpk::BaseWireAccessor::IntersectWire(1, &r, static_cast<int>(live.size()), live.data(), points) &&
           !points.empty();
}

bool TurningConverter::SetPartContainment(TurningConverter& converter, const std::vector<int>& targetBodies,
                                          std::vector<Matrix4d> targetPlacements,
                                          const std::vector<int>& edgeOwnerBodies,
                                          const std::vector<int>& fixtureBodies,
                                          std::vector<Matrix4d> fixturePlacements, const LCSystem& lcs,
                                          RotationDirection r, const kvaux::RangeWithUnit& axialRange,
                                          const kvaux::RangeWithUnit& radialRange) {
    targetPlacements.resize(targetBodies.size(), Matrix4d::IDENTITY);
    fixturePlacements.resize(fixtureBodies.size(), Matrix4d::IDENTITY);
    // The limits' system keeps origin, X and Z, its Y made Z x X.
    LCSystem limitsLcs = lcs;
    limitsLcs.yAxis = lcs.zAxis.Cross(lcs.xAxis);

    std::vector<int> faceGroup, wireGroup;
    std::vector<Matrix4d> facePlacements, wirePlacements;
    for (std::size_t i = 0; i < targetBodies.size(); ++i) {
        const PK_BODY_type_t type = AskBodyType(targetBodies[i]);
        const bool faces = type == PK_BODY_type_solid_c || type == PK_BODY_type_sheet_c;
        (faces ? faceGroup : wireGroup).push_back(targetBodies[i]);
        (faces ? facePlacements : wirePlacements).push_back(targetPlacements[i]);
    }

    kvpk::UniqueEntityPtr<int> candidate;
    if (!wireGroup.empty()) {
        const TurningLimits limits{limitsLcs, axialRange, radialRange};
        if (CrossesLimitsRectangle(limits, wireGroup, wirePlacements)) candidate = MakeLimitsRectangle(limits);
    }

    std::optional<Matrix4d> mirror;
    if (IsMirrored(converter.GetContext().GetTool(), r)) mirror = MirrorAcrossRadialAxis(lcs);
    const int cuttingSide = converter.Turning().GetCuttingSide();

    if (!edgeOwnerBodies.empty()) {
        AutoBodyArray copies;
        for (int body : edgeOwnerBodies) copies.push_back(PlacedCopy(body, Matrix4d::IDENTITY, mirror).release());
        const Turning::TurningContourSettings settings{lcs, axialRange, radialRange, cuttingSide};
        int edgeContour = 0;
        if (Turning::BuildTurningContourFromWires(settings, copies.Tags(), edgeContour))
            candidate.reset(edgeContour);
    }

    std::vector<int> curves;
    std::vector<PK_INTERVAL_t> intervals;
    if (!faceGroup.empty()) {
        AutoBodyArray faceList;
        for (std::size_t i = 0; i < faceGroup.size(); ++i) {
            kvpk::UniqueEntityPtr<int> copy = PlacedCopy(faceGroup[i], facePlacements[i], mirror);
            if (!copy || FaceCount(copy.get()) != 1) continue;
            // A face without an interior point or normal cannot bound the
            // region; the other faces still can.
            if (!HasInteriorPointWithNormal(copy.get())) continue;
            faceList.push_back(copy.release());
        }
        AutoBodyArray faceContour;
        if (!faceList.empty()) {
            const Turning::TurningContourSettings settings{limitsLcs, axialRange, radialRange, cuttingSide};
            int contour = 0;
            if (!Turning::BuildTurningContour(settings, faceList.Tags(),
                                              std::vector<Matrix4d>(faceList.size(), Matrix4d::IDENTITY), contour, true))
                return false;
            faceContour.push_back(contour);
            AskEdgeCurves(contour, curves, intervals);
        }
        if (!curves.empty()) {
            kvpk::UniqueEntityPtr<int> wire = JoinCurvesToWire(curves, intervals, PK_wire_orient_as_curves_c, true);
            if (!wire) return false;
            if (!candidate) {
                candidate = std::move(wire);
            } else {
                candidate = MakePlanarOuter({candidate.get(), wire.get()}, {0, 0}, lcs.origin, lcs.yAxis, true);
                if (!candidate) return false;
            }
        }
    }

    if (!fixtureBodies.empty()) {
        AutoBodyArray transforms;
        std::vector<int> bodies;
        if (candidate) {
            bodies.push_back(candidate.get());
            transforms.push_back(0);
        }
        for (std::size_t i = 0; i < fixtureBodies.size(); ++i) {
            bodies.push_back(fixtureBodies[i]);
            transforms.push_back(fixturePlacements[i].IsIdentity() ? 0 : kvpk::Transf::Convert(fixturePlacements[i]));
        }
        // Every fixture body counts, also without other geometry.
        candidate = MakePlanarOuter(bodies, transforms.Tags(), lcs.origin, lcs.yAxis, true);
        if (!candidate) return false;
    }
    if (!candidate) return false;
    if (!converter.ToMachineCoordinates(candidate.get())) return false;
    std::unique_ptr<mwCurvArray> containment = converter.ConvertWire(candidate.get(), false);
    if (!containment) return false;
    converter.GetGeoLib().Set2dContainmentCurves(*containment);
    return true;
}

}  // namespace Kavri::Cam::MW
