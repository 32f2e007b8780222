#pragma once
// One referenced model element with the kernel bodies it stands for, as the
// conversion and the geometry queries pass it around. Copies share the
// bodies (their entities are reference counted).

#include "engine/framework/ElemTypes.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/math/Vector.h"

#include <optional>
#include <vector>

namespace Kavri::Cam::MW {

class CamGeometryWrap {
public:
    // No model object, no bodies, kind and normal not yet known.
    CamGeometryWrap() = default;
    explicit CamGeometryWrap(GenericObjectInfo info) : m_info(std::move(info)) {}
    CamGeometryWrap(const CamGeometryWrap& other) = default;
    ~CamGeometryWrap();
    // Assigns the element and the cached kind and normal; the body list is
    // left alone when a wrapper is assigned to itself.
    CamGeometryWrap& operator=(const CamGeometryWrap& other);

    // Appends the body; the copy shares the body's entity.
    void AddPkInfo(PKBodyInfo& info);
    // A copy of the element's record.
    GenericObjectInfo GetInfo() const;

private:
    GenericObjectInfo m_info;
    std::vector<PKBodyInfo> m_pkInfos;
    ElemTypes m_type = ElemTypes::Undefined;
    std::optional<KVM::SSE::Vector3d> m_normal;
};

}  // namespace Kavri::Cam::MW
