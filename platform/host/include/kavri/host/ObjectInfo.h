#pragma once
// Records that describe one referenced model element (the object, the key of
// its body representation) and one placed kernel body of the calculation.

#include "kavri/host/Enumerable.h"
#include "kavri/host/GeometricBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam {

// A count followed by 32-bit object ids.
struct ShortKVObjectIDArray {
    std::vector<uint32_t> ids;
    uint32_t GetCount() const { return static_cast<uint32_t>(ids.size()); }
    friend bool operator==(const ShortKVObjectIDArray&, const ShortKVObjectIDArray&) = default;
};

// Where an element sits in nested body representations: the chain of object
// ids from the outermost representation in, and the positions of the
// element's bodies. Our documents nest no representations: the chain is
// empty and Update fills the positions from the object's bodies.
class BodyRepresentationKey {
public:
    // Null when the key holds no chain.
    const ShortKVObjectIDArray* GetChain() const { return chain_.ids.empty() ? nullptr : &chain_; }
    void SetChain(ShortKVObjectIDArray chain) { chain_ = std::move(chain); }
    const std::vector<int>& GetPositions() const { return positions_; }
    void SetPositions(std::vector<int> positions) { positions_ = std::move(positions); }
    // Recomputes the positions against the document (the object's body indices).
    void Update(CKvw32Doc& document, const SelectableObject* object);

    friend bool operator==(const BodyRepresentationKey&, const BodyRepresentationKey&) = default;

private:
    ShortKVObjectIDArray chain_;
    std::vector<int> positions_;
};

// The identity of a referenced element: the object, a 32-bit value, the key
// and a 64-bit value (the id of the object that owns the element's geometry).
class GenericObjectKey {
public:
    GenericObjectKey() = default;
    explicit GenericObjectKey(SelectableObject* object);

    SelectableObject* object = nullptr;
    uint32_t value = 0;
    BodyRepresentationKey key;
    uint64_t ownerId = 0;

    // The scene object that owns the element's geometry (the body object of
    // a picked element, else the object itself); null without object.
    SelScnObj* GetGeometryOwner() const;
    bool SameElement(const GenericObjectKey& other) const;
};

// One referenced model element: its key and a shared slot the host may use.
class GenericObjectInfo : public GenericObjectKey {
public:
    GenericObjectInfo() = default;
    explicit GenericObjectInfo(SelectableObject* object) : GenericObjectKey(object) {}

    std::shared_ptr<void> extra;

    // The element's bodies: a body object's own, the body a picked element
    // lies on, a part's or stock's solids; empty for other objects.
    std::shared_ptr<IEnumerable<GeometricBody*>> GetBodies() const;
};

// One kernel body of the calculation with the placement that maps it to
// global coordinates and the id of the model object that owns it. Copies
// share the body.
struct PKBodyInfo {
    kvpk::SharedEntityPtr body;
    KVM::SSE::Matrix4d placement;
    uint64_t ownerId = 0;
};

namespace GeometryHelper {
// The placed bodies behind a referenced element: a body object's bodies, a
// sheet of a picked face, a wire of a picked edge or loop, a profile's sheet,
// a path's wire, a part's, stock's or fixture's solids. Null when there is
// none. Bodies made here (sheets and wires) belong to the returned records.
std::shared_ptr<IEnumerable<PKBodyInfo>> GetBodyInfosEnum(const GenericObjectInfo& info);
}  // namespace GeometryHelper

// A sequence over a vector it owns (used for the host's own answers).
template <class T>
class VectorSequence : public IEnumerable<T> {
public:
    explicit VectorSequence(std::vector<T> items) : items_(std::make_shared<std::vector<T>>(std::move(items))) {}
    std::unique_ptr<IEnumerator<T>> GetEnumerator() override { return std::make_unique<Cursor>(items_); }
    const std::vector<T>& Items() const { return *items_; }

private:
    class Cursor : public IEnumerator<T> {
    public:
        explicit Cursor(std::shared_ptr<const std::vector<T>> items) : items_(std::move(items)) {}
        void Reset() override { index_ = -1; }
        bool MoveNext() override { return ++index_ < static_cast<long>(items_->size()); }
        T Current() override {
            return index_ >= 0 && index_ < static_cast<long>(items_->size()) ? (*items_)[static_cast<size_t>(index_)] : T{};
        }

    private:
        std::shared_ptr<const std::vector<T>> items_;
        long index_ = -1;
    };
    std::shared_ptr<const std::vector<T>> items_;
};

// Collects a sequence into a vector (an absent sequence gives an empty one).
template <class T>
std::vector<T> CollectSequence(const std::shared_ptr<IEnumerable<T>>& sequence) {
    std::vector<T> out;
    if (!sequence) return out;
    auto cursor = sequence->GetEnumerator();
    while (cursor && cursor->MoveNext()) out.push_back(cursor->Current());
    return out;
}

}  // namespace Kavri::Cam
