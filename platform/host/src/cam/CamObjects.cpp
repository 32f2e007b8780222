#include "kavri/host/CamObjects.h"

#include "KernelHelpers.h"

#include <algorithm>

namespace Kavri::Cam {

void ReferencingObject::AddReferencedObject(SelectableObject* object) { referenced_.emplace_back(object); }

std::vector<GeometricBody*> ReferencingObject::SolidsByRefObj(const GenericObjectInfo& info) const {
    for (const auto& r : referenced_) {
        if (!r.SameElement(info)) continue;
        if (auto* scene = r.object ? r.object->AsSelScnObj() : nullptr) return scene->GetSolids();
        return {};
    }
    return {};
}

std::shared_ptr<IEnumerable<PKBodyInfo>> ReferencingObject::GetPKBodyInfos() const {
    std::vector<PKBodyInfo> infos;
    for (const auto& r : referenced_) {
        auto* scene = r.object ? r.object->AsSelScnObj() : nullptr;
        if (!scene) continue;
        for (GeometricBody* body : scene->GetSolids())
            infos.push_back({body->GetBody(), body->GetTransform(), r.object->GetObjectID().GetValue()});
    }
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(infos));
}

std::vector<std::pair<SelScnObj*, KVM::SSE::Matrix4d>> ReferencingObject::GetReferencedBodiesAndTransform() const {
    std::vector<std::pair<SelScnObj*, KVM::SSE::Matrix4d>> out;
    for (const auto& r : referenced_)
        if (auto* scene = r.object ? r.object->AsSelScnObj() : nullptr) out.emplace_back(scene, KVM::SSE::Matrix4d::IDENTITY);
    return out;
}

std::vector<GeometricBody*> ReferencingObject::GetSolids() const {
    std::vector<GeometricBody*> out;
    for (const auto& r : referenced_)
        if (auto* scene = r.object ? r.object->AsSelScnObj() : nullptr) {
            auto solids = scene->GetSolids();
            out.insert(out.end(), solids.begin(), solids.end());
        }
    return out;
}

bool ReferencingObject::GetBox(double box[6], bool exact) const {
    std::optional<std::array<double, 6>> all;
    for (const auto& r : referenced_) {
        auto* scene = r.object ? r.object->AsSelScnObj() : nullptr;
        std::array<double, 6> one{};
        if (scene && scene->GetBox(one.data(), exact)) Kernel::Merge(all, one);
    }
    if (!all) return false;
    std::copy(all->begin(), all->end(), box);
    return true;
}

void ReferencingObject::GetParents(CParentsArray& parents) const {
    for (const auto& r : referenced_) parents.insert(r.object);
}

PartAllowanceData PartAllowanceData::Common(const DoubleValue& common) {
    PartAllowanceData data;
    data.common_ = common;
    return data;
}

PartAllowanceData PartAllowanceData::AxialRadial(const DoubleValue& axial, const DoubleValue& radial) {
    PartAllowanceData data;
    data.type_ = 1;
    data.axial_ = axial;
    data.radial_ = radial;
    return data;
}

bool operator==(const PartAllowanceData& a, const PartAllowanceData& b) {
    return a.type_ == b.type_ && a.common_.IsValueEqual(b.common_) && a.axial_.IsValueEqual(b.axial_) &&
           a.radial_.IsValueEqual(b.radial_);
}

const PartAllowanceData& PartAllowanceProp::GetFinalAllowanceData(int index) const {
    const auto it = local_.find(index);
    return it != local_.end() ? it->second : global_;
}

bool PartAllowanceProp::IsAllDataSame() const {
    return std::all_of(local_.begin(), local_.end(), [this](const auto& entry) { return entry.second == global_; });
}

bool SafetyZoneProp::GetVarPosition(kvmath::CartesianCoord axis, kvaux::RealParameter& value) const {
    if (axis < kvmath::X || axis > kvmath::Z || !position_[static_cast<size_t>(axis)]) return false;
    value = *position_[static_cast<size_t>(axis)];
    return true;
}

void SafetyZoneProp::SetVarPosition(kvmath::CartesianCoord axis, const kvaux::RealParameter& value) {
    if (axis >= kvmath::X && axis <= kvmath::Z) position_[static_cast<size_t>(axis)] = value;
}

void PlaneSafetyZoneProp::SetSize(kvaux::RealParameter length, kvaux::RealParameter width) {
    length_ = std::move(length);
    width_ = std::move(width);
}

LCSystem SafetyZone::GetGeomLCS(bool) const {
    LCSystem lcs = system_;
    KVM::SSE::Vector3d position;
    for (kvmath::CartesianCoord axis : {kvmath::X, kvmath::Y, kvmath::Z}) {
        kvaux::RealParameter value;
        if (!base_.GetVarPosition(axis, value)) return lcs;
        position[static_cast<size_t>(axis)] = value.GetValueAs(KVUnits::Meter);
    }
    lcs.SetOrigin(position);
    return lcs;
}

bool SafetyZone::GetBox(double box[6], bool) const {
    const LCSystem lcs = GetGeomLCS(false);
    if (type_ != SafetyZoneType::Plane) {
        const auto& o = lcs.GetOrigin();
        box[0] = box[3] = o.x;
        box[1] = box[4] = o.y;
        box[2] = box[5] = o.z;
        return true;
    }
    const double halfLength = plane_.GetPlaneLength().GetValueAs(KVUnits::Meter) / 2.0;
    const double halfWidth = plane_.GetPlaneWidth().GetValueAs(KVUnits::Meter) / 2.0;
    std::optional<std::array<double, 6>> all;
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            const auto p = lcs.LocalToGlobal({sx * halfLength, sy * halfWidth, 0.0});
            Kernel::Merge(all, {p.x, p.y, p.z, p.x, p.y, p.z});
        }
    std::copy(all->begin(), all->end(), box);
    return true;
}

void BaseBoundingParameters::SetType(int type, bool) { type_ = type; }

kvaux::RealParameter StockDimensionProp::GetDimension(int index) const {
    if (index < 0 || index >= kCount) return kvaux::RealParameter(0.0, L"mm");
    return dimensions_[static_cast<size_t>(index)];
}

bool StockDimensionProp::SetDimension(int index, kvaux::RealParameter value) {
    if (index < 0 || index >= kCount) return false;
    dimensions_[static_cast<size_t>(index)] = std::move(value);
    return true;
}

bool Stock::ChangeStockType(int type) {
    if (type < StockTypes::Body || type > StockTypes::SectionRotation) return false;
    stockType_ = type;
    return true;
}

}  // namespace Kavri::Cam
