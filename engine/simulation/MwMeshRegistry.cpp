#include "engine/simulation/MwMeshRegistry.h"

#include <algorithm>
#include <atomic>

namespace Kavri::Cam::MW {

namespace {
std::atomic<std::uint32_t> nextSerial{0};
constexpr std::uint32_t kMeshObjectKind = 1000016;
constexpr std::uint32_t kDisplayFlags = 0x3F;
}  // namespace

MwMeshVisualObject::MwMeshVisualObject(const VerifierUtil::mwvVertex* vertices, std::uint32_t vertexCount,
                                       const std::uint32_t* indices, std::uint32_t indexCount)
    : identity_{nextSerial++, kMeshObjectKind} {
    positions_.resize(std::size_t(vertexCount) * 3);
    normals_.resize(std::size_t(vertexCount) * 3);
    colors_.resize(std::size_t(vertexCount) * 3);
    std::fill(minimum_, minimum_ + 3, 1e37f);
    std::fill(maximum_, maximum_ + 3, -1e37f);
    for (std::uint32_t v = 0; v < vertexCount; ++v)
        for (int i = 0; i < 3; ++i) {
            const float p = vertices[v].position[i] * 0.001f;
            positions_[v * 3 + i] = p;
            normals_[v * 3 + i] = vertices[v].normal[i];
            colors_[v * 3 + i] = vertices[v].color[i];
            minimum_[i] = std::min(minimum_[i], p);
            maximum_[i] = std::max(maximum_[i], p);
        }
    indices_.assign(indices, indices + indexCount);
}

std::array<float, 6> MwMeshVisualObject::GetBoundingBox() const {
    return {minimum_[0], minimum_[1], minimum_[2], maximum_[0], maximum_[1], maximum_[2]};
}

void MwMeshVisualObject::GetBounds(float minimum[3], float maximum[3]) const {
    std::copy(minimum_, minimum_ + 3, minimum);
    std::copy(maximum_, maximum_ + 3, maximum);
}

Scene::Appearance MwMeshVisualObject::GetAppearance() const {
    Scene::Appearance a;
    a.flags = 0x0F;
    a.sourceKind = sourceKind_;
    return a;
}

const float* MwMeshVisualObject::GetAttributeData(int attribute) const {
    switch (attribute) {
    case 0: return positions_.data();
    case 1: return normals_.data();
    case 2: return colors_.data();
    default: return nullptr;
    }
}

void MwMeshRegistry::SetTransparency(float transparency) {
    transparency_ = transparency;
    for (auto& [id, object] : objects_) object->SetTransparency(transparency);
}

void MwMeshRegistry::SetMesh(Scene::IDocumentScene& scene, std::uint32_t id, const VerifierUtil::mwvVertex* vertices,
                             std::uint32_t vertexCount, const std::uint32_t* indices, std::uint32_t indexCount) {
    RemoveMesh(id);
    if (vertexCount == 0 || indexCount < 3) return;  // nothing to show
    if (scene_ && scene_ != &scene) RemoveAll();
    scene_ = &scene;
    auto object = std::make_unique<MwMeshVisualObject>(vertices, vertexCount, indices, indexCount);
    object->SetVisible(visible_);
    object->SetTransparency(transparency_);
    object->SetSourceKind(sourceKind_);
    object->SetTransform(displayMatrix_);
    scene.GetVisualObjects().Add(object->GetObjectIdentity(), object.get(), 0, kDisplayFlags);
    objects_[id] = std::move(object);
}

void MwMeshRegistry::RemoveMesh(std::uint32_t id) {
    const auto found = objects_.find(id);
    if (found == objects_.end()) return;
    if (scene_) scene_->GetVisualObjects().Remove(found->second->GetObjectIdentity(), 0);
    objects_.erase(found);
}

void MwMeshRegistry::SetMeshVisible(std::uint32_t id, bool visible) {
    const auto found = objects_.find(id);
    if (found == objects_.end() || !scene_) return;
    Scene::DisplayState state;
    state.visible = visible_ && visible;
    state.valid = 1;
    scene_->GetVisualObjects().UpdateState(found->second->GetObjectIdentity(), state);
}

void MwMeshRegistry::RemoveAll() {
    if (scene_)
        for (auto& [id, object] : objects_) scene_->GetVisualObjects().Remove(object->GetObjectIdentity(), 0);
    objects_.clear();
}

const MwMeshVisualObject* MwMeshRegistry::Find(std::uint32_t id) const {
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second.get();
}

}  // namespace Kavri::Cam::MW
