#pragma once
// The scene side of the simulated body: the visual objects the verifier's
// meshes became, the display values every new object takes, and the renderer
// the verifier draws into. The registry remembers the scene its objects are in
// and takes them out of it before it lets them go.

#include "kavri/scene/VisualObjects.h"
#include "kavri/verifier/mwvRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kavri::Cam::MW {

// One mesh of the verifier as a scene object (positions in metres).
class MwMeshVisualObject : public Scene::IVisualObject, Scene::IVisualObjectPart, Scene::IVisualMesh,
                           Scene::IEnumerator<Scene::IVisualObjectPart*> {
public:
    MwMeshVisualObject(const VerifierUtil::mwvVertex* vertices, std::uint32_t vertexCount,
                       const std::uint32_t* indices, std::uint32_t indexCount);
    const Scene::ObjectIdentity& GetObjectIdentity() const { return identity_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void SetTransparency(float transparency) { transparency_ = transparency; }
    void SetSourceKind(std::int32_t kind) { sourceKind_ = kind; }
    void SetTransform(const std::array<float, 16>& transform) { transform_ = transform; }

    // IVisualObject
    bool IsPickable() const override { return true; }
    std::array<uint8_t, 4> GetStyle() const override { return {}; }
    bool IsVisible() const override { return visible_; }
    bool IsSelected() const override { return false; }
    bool IsHighlighted() const override { return false; }
    bool IsTransient() const override { return false; }
    std::array<float, 16> GetTransform() const override { return transform_; }
    std::array<float, 6> GetBoundingBox() const override;
    Scene::IEnumerator<Scene::IVisualObjectPart*>* GetParts() override { return this; }
    bool IsOverlay() const override { return false; }
    // IVisualObjectPart
    const Scene::IVisualMesh* GetMesh() const override { return this; }
    std::array<float, 4> GetColor() const override { return {1.0f, 1.0f, 1.0f, transparency_}; }
    const void* GetTexture() const override { return nullptr; }
    Scene::Appearance GetAppearance() const override;
    int GetPrimitiveKind() const override { return 4; }
    bool IsTwoSided() const override { return false; }
    // IVisualMesh
    uint64_t GetIdentity64() const { return std::uint64_t(identity_.kind) << 32 | identity_.serial; }
    uint64_t GetIdentity() const override { return GetIdentity64(); }
    bool HasAttribute(int attribute) const override { return GetAttributeData(attribute) != nullptr; }
    uint32_t GetVertexCount() const override { return static_cast<uint32_t>(positions_.size() / 3); }
    const float* GetAttributeData(int attribute) const override;
    const uint32_t* GetIndexData() const override { return indices_.data(); }
    uint32_t GetIndexCount() const override { return static_cast<uint32_t>(indices_.size()); }
    std::array<uint8_t, 8> GetReserved() const override { return {}; }
    void GetBounds(float minimum[3], float maximum[3]) const override;
    const void* GetExtra1() const override { return nullptr; }
    const void* GetExtra2() const override { return nullptr; }
    // IEnumerator over the one part
    void Reset() override { position_ = 0; }
    bool MoveNext() override { return ++position_ == 1; }
    Scene::IVisualObjectPart* Current() override { return position_ == 1 ? this : nullptr; }

private:
    Scene::ObjectIdentity identity_;
    std::vector<float> positions_, normals_, colors_;
    std::vector<std::uint32_t> indices_;
    float minimum_[3], maximum_[3];
    bool visible_ = true;
    float transparency_ = 0.0f;
    std::int32_t sourceKind_ = 0;
    std::array<float, 16> transform_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::uint32_t position_ = 0;
};

class MwMeshRegistry {
public:
    MwMeshRegistry() = default;
    MwMeshRegistry(const MwMeshRegistry&) = delete;
    MwMeshRegistry& operator=(const MwMeshRegistry&) = delete;
    // Takes its objects out of the scene they are in.
    ~MwMeshRegistry() { RemoveAll(); }

    float GetTransparency() const { return transparency_; }
    // Applies to the objects held and to those made later.
    void SetTransparency(float transparency);
    // The scene material number of the source body: -1 stock, -3 part, -4 fixture.
    std::int32_t GetSourceKind() const { return sourceKind_; }
    void SetSourceKind(std::int32_t kind) { sourceKind_ = kind; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const std::array<float, 16>& GetDisplayMatrix() const { return displayMatrix_; }
    void SetDisplayMatrix(const std::array<float, 16>& matrix) { displayMatrix_ = matrix; }

    // A new object for the mesh id in the scene (none for an empty mesh).
    void SetMesh(Scene::IDocumentScene& scene, std::uint32_t id, const VerifierUtil::mwvVertex* vertices,
                 std::uint32_t vertexCount, const std::uint32_t* indices, std::uint32_t indexCount);
    void RemoveMesh(std::uint32_t id);
    void SetMeshVisible(std::uint32_t id, bool visible);
    void RemoveAll();
    std::size_t GetCount() const { return objects_.size(); }
    const MwMeshVisualObject* Find(std::uint32_t id) const;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<MwMeshVisualObject>> objects_;
    Scene::IDocumentScene* scene_ = nullptr;
    float transparency_ = 0.0f;
    std::int32_t sourceKind_ = 0;
    bool visible_ = true;
    std::array<float, 16> displayMatrix_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The renderer the verifier draws the body with, for one drawing call.
class MwMeshRenderer : public VerifierUtil::mwvIndexedAbstractRenderer {
public:
    MwMeshRenderer(Scene::IDocumentScene& scene, MwMeshRegistry& registry) : scene_(&scene), registry_(&registry) {}
    void SetMeshVisible(std::uint32_t id, bool visible) override { registry_->SetMeshVisible(id, visible); }
    void RemoveMesh(std::uint32_t id) override { registry_->RemoveMesh(id); }
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& visitor) override { visitor.Visit(*this); }
    void SetMesh(std::uint32_t id, const VerifierUtil::mwvVertex* vertices, std::uint32_t vertexCount,
                 const std::uint32_t* indices, std::uint32_t indexCount) override {
        registry_->SetMesh(*scene_, id, vertices, vertexCount, indices, indexCount);
    }
    void RemoveAllMeshes() override { registry_->RemoveAll(); }

private:
    Scene::IDocumentScene* scene_;
    MwMeshRegistry* registry_;
};

}  // namespace Kavri::Cam::MW
