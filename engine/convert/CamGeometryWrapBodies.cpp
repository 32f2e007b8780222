// The bodies and the kind of a referenced element.

#include "engine/convert/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctionsElements.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelAlgorithms.h"

namespace Kavri::Cam::MW {

std::vector<CamGeometryWrap> CamGeometryWrap::Create(const Part& part) {
    std::vector<CamGeometryWrap> out;
    for (const GenericObjectInfo& referenced : part.GetReferencedObjects()) {
        CamGeometryWrap geometry(referenced);
        const uint64_t owner = referenced.object ? referenced.object->GetObjectID().GetValue() : 0;
        for (GeometricBody* body : part.SolidsByRefObj(referenced)) {
            PKBodyInfo info{body->GetBody(), body->GetTransform(), owner};
            geometry.AddPkInfo(info);
        }
        geometry.m_type = ConverterFunctions::GetElemType(referenced);
        out.push_back(std::move(geometry));
    }
    return out;
}

std::vector<PKBodyInfo> CamGeometryWrap::ToPkBodyInfo(const std::vector<CamGeometryWrap>& geometries) {
    std::vector<PKBodyInfo> out;
    for (const CamGeometryWrap& geometry : geometries)
        out.insert(out.end(), geometry.m_pkInfos.begin(), geometry.m_pkInfos.end());
    return out;
}

std::vector<PKBodyInfo> CamGeometryWrap::GetPkInfos() {
    if (m_pkInfos.empty()) m_pkInfos = CollectSequence(GeometryHelper::GetBodyInfosEnum(m_info));
    return m_pkInfos;
}

ElemTypes CamGeometryWrap::GetType() const {
    return m_type != ElemTypes::Undefined ? m_type : ConverterFunctions::GetElemType(m_info);
}

std::vector<kvpk::UniqueEntityPtr<int>> CamGeometryWrap::GetWires(bool) {
    std::vector<kvpk::UniqueEntityPtr<int>> wires;
    const ElemTypes type = GetType();
    if (type != ElemTypes::Profile && type != ElemTypes::Path && type != ElemTypes::Face && type != ElemTypes::Loop)
        return wires;
    for (const PKBodyInfo& body : GetPkInfos()) wires.push_back(Algorithms::WireOutlineCalculator::Get(body));
    return wires;
}

bool CamGeometryWrap::operator==(const GenericObjectInfo& info) const { return m_info.SameElement(info); }

}  // namespace Kavri::Cam::MW
