#pragma once
// Visual objects of the document scene: triangle meshes that other parts of
// the system put into the scene (the simulated stock, tools). The scene
// keeps them by identity and owns none of them: the owner removes an object
// from the scene before destroying it.

#include "kavri/host/Enumerable.h"

#include <array>
#include <cstdint>

class CKvw32Doc;

namespace mnp3d {
class IManipHost;
}

namespace Kavri::Scene {

// The identity of a visual object: a serial and a kind.
struct ObjectIdentity {
    uint32_t serial = 0;
    uint32_t kind = 0;
    friend bool operator==(const ObjectIdentity&, const ObjectIdentity&) = default;
    friend auto operator<=>(const ObjectIdentity&, const ObjectIdentity&) = default;
};

// A state record of a shown object: visibility, then a byte that says the
// record is valid, then flags.
struct DisplayState {
    uint8_t visible = 1;
    uint8_t valid = 1;
    std::array<uint8_t, 6> flags{};
};

// The appearance record of a part.
struct Appearance {
    float ambient = 1.0f;
    float diffuse = 1.0f;
    uint64_t mask = 0xFFFF;
    uint16_t pattern = 0;
    uint8_t flags = 0x0F;
    int32_t sourceKind = 0;
    int32_t reserved = 0;
};

// The host's cursor over a sequence.
using Kavri::Cam::IEnumerator;

// Positions (attribute 0, float triples in model metres), normals (1) and
// colours (2), and triangles as three indices each.
class IVisualMesh {
public:
    virtual uint64_t GetIdentity() const = 0;
    virtual bool HasAttribute(int attribute) const = 0;
    virtual uint32_t GetVertexCount() const = 0;
    virtual const float* GetAttributeData(int attribute) const = 0;
    virtual const uint32_t* GetIndexData() const = 0;
    virtual uint32_t GetIndexCount() const = 0;
    virtual std::array<uint8_t, 8> GetReserved() const = 0;
    virtual void GetBounds(float minimum[3], float maximum[3]) const = 0;
    virtual const void* GetExtra1() const = 0;
    virtual const void* GetExtra2() const = 0;
    virtual ~IVisualMesh() = default;
};

class IVisualObjectPart {
public:
    virtual ~IVisualObjectPart() = default;
    virtual const IVisualMesh* GetMesh() const = 0;
    // Red, green, blue and transparency.
    virtual std::array<float, 4> GetColor() const = 0;
    virtual const void* GetTexture() const = 0;
    virtual Appearance GetAppearance() const = 0;
    virtual int GetPrimitiveKind() const = 0;
    virtual bool IsTwoSided() const = 0;
};

class IVisualObject {
public:
    virtual ~IVisualObject() = default;
    virtual bool IsPickable() const = 0;
    virtual std::array<uint8_t, 4> GetStyle() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsSelected() const = 0;
    virtual bool IsHighlighted() const = 0;
    virtual bool IsTransient() const = 0;
    // Row-vector matrix applied to the meshes (translation in elements 12 to 14).
    virtual std::array<float, 16> GetTransform() const = 0;
    // Minimum x, y, z then maximum x, y, z (model metres).
    virtual std::array<float, 6> GetBoundingBox() const = 0;
    virtual IEnumerator<IVisualObjectPart*>* GetParts() = 0;
    virtual bool IsOverlay() const = 0;
};

class IVisualObjectContainer {
public:
    virtual ~IVisualObjectContainer() = default;
    // Shows the object under its identity (a second add under one identity
    // replaces the first); the layer and the display flags are kept.
    virtual void Add(const ObjectIdentity& identity, IVisualObject* object, int layer, uint32_t flags) = 0;
    virtual void Remove(const ObjectIdentity& identity, int layer) = 0;
    virtual void UpdateState(const ObjectIdentity& identity, const DisplayState& state) = 0;
};

// The 3D scene of a document.
class IDocumentScene {
public:
    virtual ~IDocumentScene() = default;
    virtual CKvw32Doc* GetSceneDocument() const = 0;
    virtual IVisualObjectContainer& GetVisualObjects() = 0;
    virtual mnp3d::IManipHost& GetManipulatorHost() = 0;
};

}  // namespace Kavri::Scene
