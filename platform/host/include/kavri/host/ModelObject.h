#pragma once
// The base of every object of the CAM model: its identity (a stable 16-byte
// identifier used by model references and a 32-bit object id used in keys),
// its name, its group type and the document that owns it.

#include "kavri/host/TextAttributes.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <vector>

class CKvw32Doc;
class CKVObject;
class IdentifyElem;
class MeasureProperties;
class Operation3DBase;
class SelectableObject;
class SelScnObj;

// The 32-bit id of a model object within its document. The all-bits-set
// value stands for id 0 in object keys.
class KVObjectID {
public:
    KVObjectID() = default;
    explicit KVObjectID(uint32_t value) : value_(value == 0xFFFFFFFFu ? 0u : value) {}

    uint32_t GetValue() const { return value_; }
    bool IsNull() const { return value_ == 0; }
    // Decimal digits.
    CString toString() const;
    // Parses decimal digits; malformed text gives id 0.
    static KVObjectID fromString(const CString& text);

    friend bool operator==(const KVObjectID&, const KVObjectID&) = default;
    friend auto operator<=>(const KVObjectID&, const KVObjectID&) = default;

private:
    uint32_t value_ = 0;
};

// Group types of model objects. The numbers named by the callers are the
// host's; the others are this host's own.
enum GRTypes : int {
    GR_Undefined = 0,
    GR_Loop = 22,
    GR_Edge = 24,
    GR_Workplane = 25,
    GR_CoordinateSystem = 27,
    GR_Body = 29,
    GR_Path3D = 70,
    GR_Point3D = 107,
    GR_Picture117 = 117,
    GR_Profile3D = 166,
    GR_TopologyElement = 174,
    GR_ImportedBody = 273,
    GR_SafetyZone = 313,
    GR_Picture336 = 336,
    GR_Part = 401,
    GR_Stock = 402,
    GR_Fixture = 403,
    GR_MachineCoordinateSystem = 404,
    GR_MovementZone = 405,
    GR_Hole3D = 420,
    GR_ThreadOperation = 421,
};
const char* GroupTypeName(int groupType);

// The parents of an object, nearest first.
class SimpleParentsArray {
public:
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    int GetSize() const { return static_cast<int>(items_.size()); }
    // Adds the object unless it is there already.
    void insert(CKVObject* object);
    bool contains(const CKVObject* object) const;

private:
    std::vector<CKVObject*> items_;
};
using CParentsArray = SimpleParentsArray;

class CKVObject {
public:
    virtual ~CKVObject() = default;
    CKVObject(const CKVObject&) = delete;
    CKVObject& operator=(const CKVObject&) = delete;

    const Kavri::Cam::UniqueIdentifier& GetUID() const { return uid_; }
    const KVObjectID& GetObjectID() const { return id_; }
    const CString& GetName() const { return name_; }
    void SetName(CString name) { name_ = std::move(name); }
    CKvw32Doc* GetDocumentPtr() const { return document_; }

    virtual int GetGroupType() const = 0;
    // The object's identification element, or null when it has none.
    virtual IdentifyElem* AsIdentify() { return nullptr; }
    virtual const IdentifyElem* AsIdentify() const { return nullptr; }
    virtual Operation3DBase* AsOperation() { return nullptr; }
    virtual SelectableObject* AsSelectableObject() { return nullptr; }
    virtual const SelectableObject* AsSelectableObject() const { return nullptr; }
    virtual SelScnObj* AsSelScnObj() { return nullptr; }
    virtual const SelScnObj* AsSelScnObj() const { return nullptr; }
    // Adds the objects this one is made from or belongs to.
    virtual void GetParents(CParentsArray& parents) const;
    // The object's measure properties (kavri/host/ThreadHoles.h).
    MeasureProperties Properties() const;

    // Named texts of the object (Kavri::Cam::TextAttributes). Reading a name
    // that is not there gives an empty text; setting answers false, with
    // nothing changed, for a name or a text TextAttributes refuses. The flag
    // asks nothing different here.
    CString GetTextAttrib(std::wstring_view name) const { return CString(attributes_.Get(name)); }
    bool SetTextAttrib(std::wstring_view name, std::wstring_view text, bool flag);
    bool DeleteAttrib(std::wstring_view name, bool flag);
    const Kavri::Cam::TextAttributes& GetTextAttributes() const { return attributes_; }
    // The object's description; the flag asks nothing different here.
    const CString& GetDescription(bool flag = true) const;
    void SetDescription(CString description) { description_ = std::move(description); }
    // The host's state bits of the object, kept as given.
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

protected:
    CKVObject() = default;

private:
    friend class CKvw32Doc;
    Kavri::Cam::UniqueIdentifier uid_;
    KVObjectID id_;
    CString name_;
    CKvw32Doc* document_ = nullptr;
    Kavri::Cam::TextAttributes attributes_;
    CString description_;
    uint32_t flags_ = 0;
};

// A modelling operation of the scene (the last of a chain of operations is
// the top one). Documents of this host build no operations.
class Operation3DBase {
public:
    virtual ~Operation3DBase() = default;
    virtual Operation3DBase* GetTopOperation(bool) { return this; }
};

// An object the user can pick.
class SelectableObject : public CKVObject {
public:
    SelectableObject* AsSelectableObject() override { return this; }
    const SelectableObject* AsSelectableObject() const override { return this; }
};

class GeometricBody;

namespace kv3d {
// The solids of a scene object, in order.
class SolidProp {
public:
    explicit SolidProp(std::vector<GeometricBody*> bodies) : bodies_(std::move(bodies)) {}
    auto begin() const { return bodies_.begin(); }
    auto end() const { return bodies_.end(); }
    int Count() const { return static_cast<int>(bodies_.size()); }
    // The bodies of a scene object; the representation type selects nothing
    // here (every body is exact).
    static class GeometricBodyContainer GetGeometricBodies(const SelScnObj& object, int representation);

private:
    std::vector<GeometricBody*> bodies_;
};
}  // namespace kv3d

// An object of the scene: it has solids and a place in space.
class SelScnObj : public SelectableObject {
public:
    SelScnObj* AsSelScnObj() override { return this; }
    const SelScnObj* AsSelScnObj() const override { return this; }
    // The object's bodies (its own or those it refers to), placed.
    virtual std::vector<GeometricBody*> GetSolids() const { return {}; }
    // The same as a solid property; the representation type selects nothing here.
    kv3d::SolidProp Solids(int = 0) const { return kv3d::SolidProp(GetSolids()); }
    // The exact box of the object in global coordinates, metres (minimum X,
    // Y, Z then maximum X, Y, Z); false when it has no extent.
    virtual bool GetBox(double box[6], bool exact) const;
};
