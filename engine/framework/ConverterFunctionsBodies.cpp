#include "engine/framework/ConverterFunctionsBodies.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/parameters/Linq.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Kavri::Cam::MW {

const CamGeometryAllowance EmptyGeometryAllowance{};

namespace {

DoubleValue InMillimetres(const DoubleValue& value) {
    DoubleValue copy(value);
    copy.ConvertToUnit(KVUnits::Millimeter);
    return copy;
}

AllowanceData ToAllowance(const PartAllowanceData& data) {
    AllowanceData allowance;
    if (data.GetType() != 0) {
        allowance.Type = 1;
        allowance.Radial = InMillimetres(data.GetRadialAllowance());
        allowance.Axial = InMillimetres(data.GetAxialAllowance());
    } else {
        allowance.Common = InMillimetres(data.GetCommonAllowance());
    }
    return allowance;
}

AllowanceData PartAllowanceOf(const Part& part, int index) {
    return ToAllowance(part.GetAllowanceProp().GetFinalAllowanceData(index));
}

// The index of the geometry among the part's referenced objects, -1 when it
// is none of them.
int IndexOf(const Part& part, const CamGeometryWrap& geometry) {
    const auto& referenced = part.GetReferencedObjects();
    for (size_t i = 0; i < referenced.size(); ++i)
        if (geometry == referenced[i]) return static_cast<int>(i);
    return -1;
}

AllowanceData AllowanceFor(const CamGeometryWrap& geometry, const Part* part,
                           const std::optional<AllowanceData>& given) {
    if (given) return *given;
    return part ? PartAllowanceOf(*part, IndexOf(*part, geometry)) : AllowanceData{};
}

std::vector<CamGeometryAllowance> WithAllowances(const std::vector<CamGeometryWrap>& geometries, const Part* part,
                                                 const std::optional<AllowanceData>& given) {
    std::vector<CamGeometryAllowance> out;
    out.reserve(geometries.size());
    for (const CamGeometryWrap& geometry : geometries)
        out.push_back(CamGeometryAllowance{geometry, AllowanceFor(geometry, part, given), 0});
    return out;
}

// The id by which a part's bodies name their referenced object: the last
// entry of the object's key chain, else the object's own id.
uint64_t OwnerIdOf(const GenericObjectInfo& info) {
    if (const ShortKVObjectIDArray* chain = info.key.GetChain(); chain && chain->GetCount() > 0)
        return KVObjectID(chain->ids.back()).GetValue();
    return info.object ? info.object->GetObjectID().GetValue() : 0;
}

bool FirstBodyIsSheetOrFaceted(const GenericObjectInfo& info) {
    auto bodies = info.GetBodies();
    auto cursor = bodies ? bodies->GetEnumerator() : nullptr;
    if (!cursor || !cursor->MoveNext() || !cursor->Current()) return false;
    const BodyType type = cursor->Current()->GetBodyType();
    return type == BodyType::Sheet || type == BodyType::Faceted;
}

}  // namespace

std::vector<CamGeometryAllowance> MakeGeometryAllowances(const std::vector<CamGeometryWrap>& geometries,
                                                         AllowanceData allowance) {
    return WithAllowances(geometries, nullptr, allowance);
}

std::vector<CamGeometryAllowance> MakeGeometryAllowances(const std::vector<CamGeometryWrap>& geometries,
                                                         const Part* part, std::optional<AllowanceData> allowance) {
    return WithAllowances(geometries, part, allowance);
}

std::vector<CamGeometryAllowance> MakePartGeometryAllowances(const Part& part, const std::vector<CString>& excludedIds,
                                                             std::optional<AllowanceData> allowance) {
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(part);
    std::erase_if(geometries, [&](const CamGeometryWrap& geometry) {
        const ElemTypes type = geometry.GetType();
        const bool removable = type == ElemTypes::Body || type == ElemTypes::BodyType4 ||
                               type == ElemTypes::Picture336 || type == ElemTypes::Picture117;
        return removable && std::find(excludedIds.begin(), excludedIds.end(), GetObjectIdString(geometry.GetInfo())) !=
                                excludedIds.end();
    });
    return WithAllowances(geometries, &part, allowance);
}

namespace ConverterFunctions {

BodyInfos GetPKBodyInfo(const ModelRefValue& value, CKvw32Doc& doc) {
    return GeometryHelper::GetBodyInfosEnum(value.GetValue(doc));
}

BodyInfos GetPKBodyInfo(std::shared_ptr<IEnumerable<ModelRefValue*>> values, CKvw32Doc& doc) {
    BodyInfos result;
    for (ModelRefValue* value : values)
        if (value) result = Concat(result, GetPKBodyInfo(*value, doc));
    return result;
}

BodyInfos GetPKBodyInfo(std::vector<GenericObjectInfo> elements, const Part* part) {
    BodyInfos result;
    for (const GenericObjectInfo& element : elements) {
        BodyInfos bodies = GeometryHelper::GetBodyInfosEnum(element);
        if (part) {
            const std::vector<GeometricBody*> solids = part->SolidsByRefObj(element);
            if (!solids.empty()) bodies = TransformPKBodyInfos(bodies, solids.front()->GetTransform());
        }
        result = Concat(result, bodies);
    }
    return result;
}

BodyInfos GetPKBodyInfo(std::vector<PkBodyInfoAllowance> list) {
    std::vector<PKBodyInfo> bodies;
    bodies.reserve(list.size());
    for (const PkBodyInfoAllowance& record : list) bodies.push_back(record.BodyInfo);
    return FromVector(std::move(bodies));
}

BodyInfos TransformPKBodyInfos(BodyInfos bodies, const KVM::SSE::Matrix4d& m) {
    if (m.IsEqual(KVM::SSE::Matrix4d::IDENTITY, 1e-8)) return bodies;
    std::vector<PKBodyInfo> moved = LinqWrap<PKBodyInfo>(bodies).ToVector();
    for (PKBodyInfo& body : moved) body.placement = body.placement * m;
    return FromVector(std::move(moved));
}

std::vector<PkBodyInfoAllowance> GetBodyInfoAllowance(const Part& part, std::function<bool(PKBodyInfo)> filter) {
    const auto& referenced = part.GetReferencedObjects();
    std::map<uint64_t, int> indexOfOwner;
    for (size_t i = 0; i < referenced.size(); ++i) indexOfOwner.emplace(OwnerIdOf(referenced[i]), static_cast<int>(i));

    BodyInfos owned = Where(Where(part.GetPKBodyInfos(), std::move(filter)),
                            [&](const PKBodyInfo& body) { return indexOfOwner.contains(body.ownerId); });
    std::vector<PkBodyInfoAllowance> out;
    for (const PKBodyInfo& body : owned) {
        const int index = indexOfOwner.at(body.ownerId);
        if (FirstBodyIsSheetOrFaceted(referenced[static_cast<size_t>(index)])) continue;
        out.push_back(PkBodyInfoAllowance{body, PartAllowanceOf(part, index)});
    }
    return out;
}

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
