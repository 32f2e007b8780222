#include "engine/convert/CamGeometryWrap.h"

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

}  // namespace Kavri::Cam::MW
