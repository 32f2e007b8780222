#include "engine/framework/CamGeometryWrap.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsElements.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Operation.h"

namespace Kavri::Cam::MW {

CamGeometryWrap::~CamGeometryWrap() {
    // The bodies go first (each lets go of its shared entity), then the record.
    m_pkInfos.clear();
}

CamGeometryWrap& CamGeometryWrap::operator=(const CamGeometryWrap& other) {
    m_info = other.m_info;
    if (this != &other) m_pkInfos = other.m_pkInfos;
    m_type = other.m_type;
    m_normal = other.m_normal;
    return *this;
}

void CamGeometryWrap::AddPkInfo(PKBodyInfo& info) { m_pkInfos.push_back(info); }

GenericObjectInfo CamGeometryWrap::GetInfo() const { return m_info; }

bool CamGeometryWrap::operator==(const GenericObjectInfo& info) const { return m_info.SameElement(info); }

ElemTypes CamGeometryWrap::GetType() const {
    // An unknown kind is asked again next time.
    if (m_type == ElemTypes::Undefined) m_type = ConverterFunctions::GetElemType(m_info);
    return m_type;
}

std::optional<KVM::SSE::Vector3d> CamGeometryWrap::GetNormal() const {
    const ElemTypes type = GetType();
    if (type >= ElemTypes::Profile && type <= ElemTypes::Edge)
        ContourNormal();
    else if (type == ElemTypes::BodyType4)
        FacesNormal();
    return m_normal;
}

void CamGeometryWrap::ContourNormal() const {
    const std::vector<PKBodyInfo> bodies = GetPkInfos();
    if (bodies.size() != 1) return;
    // The contour in its place; a copy the kernel cannot move gives no normal.
    kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(bodies.front().body.get(), &bodies.front().placement, 1e-6);
    const kvpk::SharedEntityPtr placed(std::move(copy));
    const KVM::SSE::Vector3d normal = Algorithms::GetPlanarContourNormal(placed.get());
    const double length = normal.Length();
    if (!(length > -1e-8 && length < 1e-8)) m_normal = normal;
}

void CamGeometryWrap::FacesNormal() const {
    for (const PKBodyInfo& body : GetPkInfos()) {
        if (!body.body) continue;
        int count = 0;
        PK_FACE_t* faces = nullptr;
        if (PK_BODY_ask_faces(body.body.get(), &count, &faces) != PK_ERROR_no_errors) {
            FlushPkError();
            continue;
        }
        const PkMemoryGuard guard(faces);
        const auto& m = body.placement.m;
        for (int i = 0; i < count; ++i) {
            const kvpk::FaceInfo face(faces[i]);
            if (face.GetSurfaceClass() != PK_CLASS_plane) {
                m_normal.reset();
                break;
            }
            PK_PLANE_sf_t plane{};
            if (PK_PLANE_ask(face.GetSurface(), &plane) != PK_ERROR_no_errors) {
                FlushPkError();
                plane = PK_PLANE_sf_t{};
            }
            const double* a = plane.basis_set.axis.coord;
            m_normal = KVM::SSE::Vector3d(a[0] * m[0] + a[1] * m[4] + a[2] * m[8], a[0] * m[1] + a[1] * m[5] + a[2] * m[9],
                                          a[0] * m[2] + a[1] * m[6] + a[2] * m[10]);
        }
    }
}

std::vector<kvpk::UniqueEntityPtr<int>> CamGeometryWrap::GetWires(bool split) const {
    std::vector<kvpk::UniqueEntityPtr<int>> wires;
    const ElemTypes type = GetType();
    if (type != ElemTypes::Profile && type != ElemTypes::Path && type != ElemTypes::Face && type != ElemTypes::Loop)
        return wires;
    for (const PKBodyInfo& body : GetPkInfos()) wires.push_back(Algorithms::WireOutlineCalculator::Get(body));
    if (!split) return wires;

    std::vector<kvpk::UniqueEntityPtr<int>> pieces;
    for (kvpk::UniqueEntityPtr<int>& wire : wires) {
        if (!wire) continue;
        kvpk::BodyDisjoin disjoin;
        const bool split = disjoin.Run(wire.get()) && disjoin.nBodies > 0;
        // The wire is one of its pieces; from here each piece is owned once.
        const PK_BODY_t whole = wire.release();
        bool wholeTaken = false;
        for (int i = 0; i < (split ? disjoin.nBodies : 1); ++i) {
            const PK_BODY_t part = split ? disjoin.bodies[i] : whole;
            wholeTaken = wholeTaken || part == whole;
            kvpk::WireAccessor(part).PropagateOrientation();
            pieces.emplace_back(part);
        }
        if (!wholeTaken) kvpk::UniqueEntityPtr<int> drop(whole);
    }
    return pieces;
}

bool CamGeometryWrap::IsWireClosed(bool all) const {
    const std::vector<kvpk::UniqueEntityPtr<int>> wires = GetWires(false);
    size_t closed = 0;
    for (const auto& wire : wires)
        if (kvpk::WireInfo(wire.get()).IsClosed()) ++closed;
    return all ? closed == wires.size() : closed > 0;
}

}  // namespace Kavri::Cam::MW
