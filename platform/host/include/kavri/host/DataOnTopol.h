#pragma once
// Data attached to the topology of a body: each entry names one face of the
// body and lists the data items laid on it, each with its data type, the
// data itself, the id of the model object that owns it and how it follows
// the face into bodies made from this one. Thread features lay their thread
// data on their faces this way.

#include "kavri/host/UniqueIdentifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class GeometricBody;

// One face of a body, by its place among the body's faces (kernel order),
// so that it names the same face in every instance of the body.
class VariantTopologyId {
public:
    VariantTopologyId() = default;
    explicit VariantTopologyId(int faceIndex) : faceIndex_(faceIndex) {}

    // The identifier of the face (kernel tag) of the body; empty when the
    // body has no such face.
    static VariantTopologyId OfFace(int body, int face);
    // The face's kernel tag in the body of that tag; 0 when the body has no
    // face at this place.
    int GetTopologyByBody(int body) const;
    int GetFaceIndex() const { return faceIndex_; }
    bool IsEmpty() const { return faceIndex_ < 0; }

    friend bool operator==(const VariantTopologyId&, const VariantTopologyId&) = default;
    friend auto operator<=>(const VariantTopologyId&, const VariantTopologyId&) = default;

private:
    int faceIndex_ = -1;
};

// The base of the data laid on topology. Its behaviour tells, as bits, how
// the data follows its face into the bodies made from its body; a behaviour
// filter asks for all the bits of its code.
class CKVDataOnTopol {
public:
    static constexpr uint32_t kFollowsEverywhere = 0xFFFFFFFFu;
    virtual ~CKVDataOnTopol() = default;
    uint32_t GetBehaviour() const { return behaviour_; }
    void SetBehaviour(uint32_t behaviour) { behaviour_ = behaviour; }

private:
    uint32_t behaviour_ = kFollowsEverywhere;
};

namespace Kavri::DataOnTopol {

// The type of a data item.
struct DataId {
    Kavri::Cam::UniqueIdentifier type;
    friend bool operator==(const DataId&, const DataId&) = default;
};

// One data item of an entry. An owner stored as -1 reads as 0 (no owner).
struct TopolDataItem {
    DataId id;
    std::shared_ptr<const CKVDataOnTopol> data;
    int64_t owner = -1;

    int64_t GetOwner() const { return owner == -1 ? 0 : owner; }
};

// The data items of one face.
struct TopolDataEntry {
    VariantTopologyId topology;
    std::vector<TopolDataItem> items;
};

// A test of one data item of a face.
class TopolDataFilter {
public:
    virtual ~TopolDataFilter() = default;
    virtual bool Accept(const VariantTopologyId& topology, const DataId& id, const CKVDataOnTopol* data) const = 0;
};

// Accepts the data of one data type T (T::GetDataId() names it).
template <class T>
class TopolDataTypeFilter : public TopolDataFilter {
public:
    bool Accept(const VariantTopologyId&, const DataId& id, const CKVDataOnTopol* data) const override {
        return id == T::GetDataId() && dynamic_cast<const T*>(data) != nullptr;
    }
};

// Accepts data whose behaviour has every bit of the code; the mask is kept
// as given.
class BehaviourFilter : public TopolDataFilter {
public:
    BehaviourFilter(uint32_t code, uint32_t mask) : code_(code), mask_(mask) {}
    bool Accept(const VariantTopologyId&, const DataId&, const CKVDataOnTopol* data) const override {
        return data && (data->GetBehaviour() & code_) == code_;
    }
    uint32_t GetCode() const { return code_; }
    uint32_t GetMask() const { return mask_; }

private:
    uint32_t code_;
    uint32_t mask_;
};

}  // namespace Kavri::DataOnTopol
