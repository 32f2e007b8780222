// The bodies of referenced elements, stocks, parts and fixtures.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/parameters/Linq.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelAlgorithms.h"

namespace Kavri::Cam::MW {

namespace {

// One wrapper per referenced object of a part or fixture. The documents of
// this host hold no pictures, so picture elements (kinds 2 and 3) carry no
// bodies until they are asked for theirs.
std::vector<CamGeometryWrap> CreateReferenced(const ReferencingObject& owner) {
    std::vector<CamGeometryWrap> out;
    out.reserve(owner.GetReferencedObjects().size());
    for (const GenericObjectInfo& referenced : owner.GetReferencedObjects()) {
        CamGeometryWrap geometry(referenced);
        const ElemTypes type = geometry.GetType();
        if (type != ElemTypes::Picture336 && type != ElemTypes::Picture117) {
            const uint64_t ownerId = referenced.object ? referenced.object->GetObjectID().GetValue() : 0;
            for (GeometricBody* body : owner.SolidsByRefObj(referenced)) {
                PKBodyInfo info{{}, KVM::SSE::Matrix4d::IDENTITY, ownerId};
                body->getInstanceAux(info.body, info.placement);  // kept even when unplaced
                geometry.AddPkInfo(info);
            }
        }
        out.push_back(std::move(geometry));
    }
    return out;
}

}  // namespace

CamGeometryWrap CamGeometryWrap::Create(const Stock& stock) {
    CamGeometryWrap geometry(GenericObjectInfo(const_cast<Stock*>(&stock)));
    geometry.m_type = ElemTypes::Body;
    for (GeometricBody* solid : stock.Solids(0)) {
        PKBodyInfo info{{}, KVM::SSE::Matrix4d::IDENTITY, 0};
        if (solid && solid->getInstanceAux(info.body, info.placement)) geometry.AddPkInfo(info);
    }
    return geometry;
}

std::vector<CamGeometryWrap> CamGeometryWrap::Create(const Part& part) { return CreateReferenced(part); }

std::vector<CamGeometryWrap> CamGeometryWrap::Create(const Fixture& fixture) { return CreateReferenced(fixture); }

std::vector<CamGeometryWrap> CamGeometryWrap::Create(const std::vector<GenericObjectInfo>& infos) {
    return std::vector<CamGeometryWrap>(infos.begin(), infos.end());
}

std::vector<GenericObjectInfo> CamGeometryWrap::ToObjectInfo(const std::vector<CamGeometryWrap>& geometries) {
    std::vector<GenericObjectInfo> out;
    out.reserve(geometries.size());
    for (const CamGeometryWrap& geometry : geometries) out.push_back(geometry.m_info);
    return out;
}

std::vector<PKBodyInfo> CamGeometryWrap::ToPkBodyInfo(const std::vector<CamGeometryWrap>& geometries) {
    std::vector<PKBodyInfo> out;
    out.reserve(geometries.size());
    for (const CamGeometryWrap& geometry : geometries) {
        const std::vector<PKBodyInfo> bodies = geometry.GetPkInfos();
        out.insert(out.end(), bodies.begin(), bodies.end());
    }
    return out;
}

std::shared_ptr<IEnumerable<PKBodyInfo>> CamGeometryWrap::ToPkBodyInfoEnum(
    const std::vector<CamGeometryWrap>& geometries) {
    return std::make_shared<FromVectorEnumerable<PKBodyInfo>>(ToPkBodyInfo(geometries));
}

std::vector<PKBodyInfo> CamGeometryWrap::GetPkInfos() const {
    if (m_pkInfos.empty()) m_pkInfos = CollectSequence(GeometryHelper::GetBodyInfosEnum(m_info));
    return m_pkInfos;
}

}  // namespace Kavri::Cam::MW
