#pragma once
// One referenced model element with the kernel bodies it stands for, as the
// conversion and the geometry queries pass it around. Copies share the
// bodies (their entities are reference counted).

#include "engine/framework/ElemTypes.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/math/Vector.h"

#include <optional>
#include <vector>

namespace Kavri::Cam {
class Part;
}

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

    // One wrapper per referenced object of the part, in the part's order,
    // each with the placed bodies of its object and its kind.
    static std::vector<CamGeometryWrap> Create(const Part& part);
    // The body lists of the wrappers one after the other, in list order.
    static std::vector<PKBodyInfo> ToPkBodyInfo(const std::vector<CamGeometryWrap>& geometries);
    // A copy of the body list; an empty list is first filled with the
    // element's own bodies.
    std::vector<PKBodyInfo> GetPkInfos();
    // The element's kind (ConverterFunctions::GetElemType of its record).
    ElemTypes GetType() const;
    // One outline wire per body, for profiles, paths, faces and loops; none
    // for other kinds. The wires are returned as made (the flag is kept for
    // the callers).
    std::vector<kvpk::UniqueEntityPtr<int>> GetWires(bool flag);
    // Whether the wrapper holds the same element (object, key and ids).
    bool operator==(const GenericObjectInfo& info) const;

private:
    GenericObjectInfo m_info;
    std::vector<PKBodyInfo> m_pkInfos;
    ElemTypes m_type = ElemTypes::Undefined;
    std::optional<KVM::SSE::Vector3d> m_normal;
};

}  // namespace Kavri::Cam::MW
