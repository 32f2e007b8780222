// The simulated body as the verifier's meshes: pictures taken triangle by
// triangle, kernel bodies faceted at the strategy's accuracy, everything in
// millimetres and, for a turning job, in the machine frame of its first
// turning machining.

#include "engine/simulation/MwExtructionStrategy.h"
#include "engine/simulation/MwSourceMeshes.h"

#include "engine/framework/CamGeometryWrap.h"
#include "engine/convert/MeshConverter.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTolerances.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Pictures.h"
#include "kavri/host/Strategy.h"
#include "kavri/kvpk/Error.h"

#include <cmath>
#include <stdexcept>

namespace Kavri::Cam::MW {

cadcam::mwTPoint3d<float> FaceNormal(const cadcam::mwTPoint3d<float>& p0, const cadcam::mwTPoint3d<float>& p1,
                                     const cadcam::mwTPoint3d<float>& p2) {
    const double ax = double(p1.x()) - p0.x(), ay = double(p1.y()) - p0.y(), az = double(p1.z()) - p0.z();
    const double bx = double(p2.x()) - p0.x(), by = double(p2.y()) - p0.y(), bz = double(p2.z()) - p0.z();
    double n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A degenerate triangle keeps its (near-zero) normal as computed.
    if (length > 1.1920928955078125e-7)
        for (double& c : n) c /= length;
    return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

bool AppendPictureMesh(const SelectableObject* object, const KVM::SSE::Matrix4d& placement,
                       const KVM::SSE::Matrix4d& turningFrame, std::vector<mwvMeshPtr>& out) {
    std::vector<float> points;
    std::vector<std::int32_t> indices;
    if (const auto* picture = dynamic_cast<const ImportPicture3D*>(object)) {
        std::vector<std::vector<float>> pointGroups;
        std::vector<std::vector<std::int32_t>> triangleGroups;
        std::vector<std::uint32_t> colours;
        picture->GetGeometryData(pointGroups, triangleGroups, colours, false);
        if (pointGroups.empty() || triangleGroups.empty()) return false;
        // Only the first group is the picture's surface.
        points = std::move(pointGroups.front());
        indices = std::move(triangleGroups.front());
    } else if (const auto* voxels = dynamic_cast<const kv3d::VoxelPicture*>(object)) {
        voxels->GetGeometryData(points, indices);
        if (points.empty() || indices.empty()) return false;
    } else {
        return false;
    }
    const double toMillimetres = GetUnitFactor(KVUnits::Meter, KVUnits::Millimeter);
    const KVM::SSE::Matrix4d place = placement * turningFrame;
    std::vector<cadcam::mwTMesh<float>::Point> meshPoints;
    meshPoints.reserve(points.size() / 3);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        const KVM::SSE::Vector3d p = place.TransformPoint({points[i], points[i + 1], points[i + 2]});
        meshPoints.emplace_back(static_cast<float>(p.x) * static_cast<float>(toMillimetres),
                                static_cast<float>(p.y) * static_cast<float>(toMillimetres),
                                static_cast<float>(p.z) * static_cast<float>(toMillimetres));
    }
    std::vector<cadcam::mwTMesh<float>::Triangle> triangles;
    triangles.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        cadcam::mwTMesh<float>::Triangle t;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t index = indices[i + static_cast<std::size_t>(k)];
            if (index < 0 || static_cast<std::size_t>(index) >= meshPoints.size())
                throw std::out_of_range("invalid vector subscript");
            t.points[static_cast<std::size_t>(k)] = index;
        }
        t.normals = {-1, -1, -1};
        t.facetNormal = FaceNormal(meshPoints[t.points[0]], meshPoints[t.points[1]], meshPoints[t.points[2]]);
        triangles.push_back(t);
    }
    out.emplace_back(new cadcam::mwTMesh<float>(std::move(meshPoints), {}, std::move(triangles), 1));
    return true;
}

bool FacetSourceBody(int accuracy, int body, const KVM::SSE::Matrix4d& placement, cadcam::mwTMesh<float>& mesh) {
    const FacetParams params = ConverterFunctions::GetFacetParams(
        static_cast<GeometryQuality>(Simulation::MW::MwExtructionStrategy::FacetQuality(accuracy)),
        ToleranceDegree::Finest);
    PK_CLASS_t klass = 0;
    PK_ENTITY_ask_class(body, &klass);
    if (klass == PK_CLASS_face) return false;
    PK_BODY_type_t type = 0;
    if (PK_BODY_ask_type(body, &type) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
    } else if (type == PK_BODY_type_sheet_c || type == PK_BODY_type_wire_c) {
        return false;
    }
    if (klass == PK_CLASS_body) {
        CKVBodyProperties properties(body);
        // Cubic metres: only a solid without volume is left out, however small
        // the part (a few cubic millimetres is 1e-9).
        if (properties.AskSolidProperties() && std::fabs(properties.GetVolume()) < 1e-18) return false;
    }
    for (const auto& part : MeshConverter::FacetBodyFloat(body, &placement, params))
        if (!part.GetPoints().empty()) mesh.Append(part);
    return !mesh.GetPoints().empty();
}

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::Simulation::MW {

namespace Mw = Kavri::Cam::MW;

int MwExtructionStrategy::FacetQuality(int accuracy) {
    switch (accuracy) {
    case 0: return 3;
    case 2: return 0;
    default: return 2;
    }
}

void MwExtructionStrategy::OptimizeTurning(KVM::SSE::Matrix4d& matrix, Mw::MwVerifierSession& session) const {
    MachiningPresentation* presentation = getMachiningPresentation();
    for (std::size_t i = 0; i < presentation->GetCount(); ++i) {
        Machining& machining = presentation->GetMachining(i);
        if (!machining.GetStrategy() || machining.GetStrategy()->GetInfo().Category != 2) continue;
        Kavri::Cam::CommonGeometries::MachineSetupAccessor setup(&machining.GetGeometrySet());
        const auto* mcs = dynamic_cast<const MCS*>(setup.mcs.GetModelObject(true));
        const LCSystem& lcs = Mw::ConverterFunctions::GetLcs(mcs);
        session.SetTurningFrame(lcs);
        matrix = lcs.GetMapToGlobal().Inverse();
        return;
    }
}

bool MwExtructionStrategy::OptimizeToolAxis(KVM::SSE::Matrix4d& matrix, Mw::MwVerifierSession& session) const {
    MachiningPresentation* presentation = getMachiningPresentation();
    if (!presentation || presentation->GetCount() == 0) return false;
    const LCSystem* first = nullptr;
    for (std::size_t i = 0; i < presentation->GetCount(); ++i) {
        Machining& machining = presentation->GetMachining(i);
        if (Mw::MwVerifierSession::IsTurningMachining(machining)) return false;
        const LCSystem& lcs = Mw::MwVerifierSession::GetMachineFrame(machining);
        if (!first) first = &lcs;
        KVM::SSE::Vector3d a = lcs.GetZAxis(), b = first->GetZAxis();
        if (!(a.Length() > 0.0) || !(b.Length() > 0.0)) return false;
        a = a * (1.0 / a.Length()), b = b * (1.0 / b.Length());
        if ((a - b).Length() > 1e-9) return false;
    }
    KVM::SSE::Vector3d z = first->GetZAxis();
    z = z * (1.0 / z.Length());
    if (std::fabs(z.x) < 1e-9 && std::fabs(z.y) < 1e-9 && z.z > 0.0) return false;
    session.SetTurningFrame(*first);
    matrix = first->GetMapToGlobal().Inverse();
    return true;
}

namespace {

// Every body of the source kind faceted (one mesh each), placed by the frame.
void AppendBodies(const std::vector<GeometricBody*>& bodies, int accuracy, const KVM::SSE::Matrix4d& frame,
                  std::vector<mwvMeshPtr>& out) {
    for (GeometricBody* body : bodies) {
        kvpk::SharedEntityPtr entity;
        KVM::SSE::Matrix4d placement;
        if (!body || !body->getInstanceAux(entity, placement)) continue;
        mwvMeshPtr mesh(new cadcam::mwTMesh<float>(1));
        if (Mw::FacetSourceBody(accuracy, entity.get(), placement * frame, *mesh)) out.push_back(mesh);
    }
}

}  // namespace

std::vector<mwvMeshPtr> MwExtructionStrategy::BuildSourceMeshes(const KVM::SSE::Matrix4d& frame) const {
    std::vector<mwvMeshPtr> out;
    ISourceBodiesPresentation* sources = getSourceBodies();
    if (!sources) return out;
    const SourceBodyType type = GetSourceBodyType();
    const int accuracy = static_cast<int>(accuracy_);
    SelScnObj* object = sources->GetSceneObject(type);
    auto fallback = [&] { AppendBodies(sources->GetBodies(type), accuracy, frame, out); };
    if (auto* stock = dynamic_cast<Stock*>(object)) {
        const auto& referenced = stock->GetReferencedObjects();
        if (referenced.empty() ||
            !Mw::AppendPictureMesh(referenced.front().object, stock->GetFinalTransformation(), frame, out))
            fallback();
        return out;
    }
    std::vector<Mw::CamGeometryWrap> elements;
    std::vector<std::pair<SelScnObj*, KVM::SSE::Matrix4d>> placed;
    if (auto* part = dynamic_cast<Part*>(object)) {
        elements = Mw::CamGeometryWrap::Create(*part);
        placed = part->GetReferencedBodiesAndTransform();
    } else if (auto* fixture = dynamic_cast<Fixture*>(object)) {
        elements = Mw::CamGeometryWrap::Create(*fixture);
        placed = fixture->GetReferencedBodiesAndTransform();
    } else {
        if (!Mw::AppendPictureMesh(object, KVM::SSE::Matrix4d::IDENTITY, frame, out)) fallback();
        return out;
    }
    for (const Mw::CamGeometryWrap& element : elements) {
        const Mw::ElemTypes kind = element.GetType();
        if (kind != Mw::Body && kind != Mw::Picture336 && kind != Mw::Picture117) continue;
        if (kind != Mw::Body) {
            SelectableObject* picture = element.GetInfo().object;
            KVM::SSE::Matrix4d placement = KVM::SSE::Matrix4d::IDENTITY;
            for (const auto& [scene, matrix] : placed)
                if (scene == picture) placement = matrix;
            if (Mw::AppendPictureMesh(picture, placement, frame, out)) continue;
        }
        for (const PKBodyInfo& info : element.GetPkInfos()) {
            mwvMeshPtr mesh(new cadcam::mwTMesh<float>(1));
            if (Mw::FacetSourceBody(accuracy, info.body.get(), info.placement * frame, *mesh)) out.push_back(mesh);
        }
    }
    return out;
}

mwvMeshPtr MwExtructionStrategy::GetMwMesh(const KVM::SSE::Matrix4d& matrix) const {
    mwvMeshPtr mesh(new cadcam::mwTMesh<float>(1));
    ISourceBodiesPresentation* sources = getSourceBodies();
    if (!sources) return mesh;
    for (GeometricBody* body : sources->GetBodies(GetSourceBodyType())) {
        kvpk::SharedEntityPtr entity;
        KVM::SSE::Matrix4d placement;
        if (!body || !body->getInstanceAux(entity, placement)) continue;
        Mw::FacetSourceBody(static_cast<int>(accuracy_), entity.get(), placement * matrix, *mesh);
    }
    return mesh;
}

}  // namespace Kavri::Cam::Simulation::MW
