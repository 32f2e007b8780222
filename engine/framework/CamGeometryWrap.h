#pragma once
// One referenced model element with the kernel bodies it stands for, as the
// conversion and the geometry queries pass it around, with its kind, its
// normal and its outline wires worked out on first use. Copies share the
// bodies (their entities are reference counted) and carry the caches.

#include "engine/framework/ElemTypes.h"

#include "kavri/host/Enumerable.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam {
class Part;
class Stock;
class Fixture;
}  // namespace Kavri::Cam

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

    // The stock's own solids (kind 0); solids the host cannot place are left out.
    static CamGeometryWrap Create(const Stock& stock);
    // One wrapper per referenced object of the part (fixture), in its order,
    // each with the placed bodies of its object and its kind.
    static std::vector<CamGeometryWrap> Create(const Part& part);
    static std::vector<CamGeometryWrap> Create(const Fixture& fixture);
    // One wrapper per description, in order; nothing is worked out yet.
    static std::vector<CamGeometryWrap> Create(const std::vector<GenericObjectInfo>& infos);

    // The descriptions of the wrappers, in order.
    static std::vector<GenericObjectInfo> ToObjectInfo(const std::vector<CamGeometryWrap>& geometries);
    // The body lists of the wrappers one after the other, in list order
    // (wrappers without bodies are first filled from the host).
    static std::vector<PKBodyInfo> ToPkBodyInfo(const std::vector<CamGeometryWrap>& geometries);
    static std::shared_ptr<IEnumerable<PKBodyInfo>> ToPkBodyInfoEnum(const std::vector<CamGeometryWrap>& geometries);

    // A copy of the body list; an empty list is first filled with the
    // element's own bodies.
    std::vector<PKBodyInfo> GetPkInfos() const;
    // The element's kind (ConverterFunctions::GetElemType of its record).
    ElemTypes GetType() const;
    // The normal of a planar element: the plane of a single contour body
    // (profiles, paths, faces, loops, edges) or the last plane of a body
    // object's faces (empty again at a face that is not planar). A normal
    // found once is kept when a later call finds none.
    std::optional<KVM::SSE::Vector3d> GetNormal() const;
    // One outline wire per body, for profiles, paths, faces and loops; none
    // for other kinds. split: each wire's connected pieces, each with its
    // edges running one way.
    std::vector<kvpk::UniqueEntityPtr<int>> GetWires(bool split) const;
    // Whether all (or, with false, any) of the outline wires are closed.
    bool IsWireClosed(bool all) const;
    // Whether the wrapper holds the same element (object, key and ids).
    bool operator==(const GenericObjectInfo& info) const;
    bool operator==(const CamGeometryWrap& other) const { return *this == other.m_info; }

private:
    void ContourNormal() const;
    void FacesNormal() const;

    GenericObjectInfo m_info;
    // Caches, filled by the queries.
    mutable std::vector<PKBodyInfo> m_pkInfos;
    mutable ElemTypes m_type = ElemTypes::Undefined;
    mutable std::optional<KVM::SSE::Vector3d> m_normal;
};

}  // namespace Kavri::Cam::MW
