#pragma once
// The one access point of the product-data link to CAM objects: the type of
// an object, its identity in text and in maps, its children, attaching a
// child below a parent, the link to its product-data object, and its values
// by parameter key.

#include "pdmlink/model/CamObjectRef.h"
#include "pdmlink/model/PdmCamType.h"

#include "kavri/forms/Image.h"
#include "kavri/host/ModelObject.h"
#include "kavri/host/Values.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::Pdm {

// (object id, part of a tool, element number): a host object is (its id,
// None, 0); a shank, holder or extension (its tool's id, the part, 0); an
// element (its tool's id, Holder or Extension, position in the list + 1).
// The default id means no identity.
enum class SubTool : uint8_t { None = 0, Shank = 1, Holder = 2, Extension = 3 };
using CamObjectId = std::tuple<KVObjectID, SubTool, int>;

struct CamObjectIdHash {
    size_t operator()(const CamObjectId& id) const noexcept;
};

class CamObjectManager {
public:
    using SubTool = Kavri::Cam::Pdm::SubTool;
    // A value read for the caller: empty, or owned by the holder.
    using ValueHolder = std::unique_ptr<BaseValue, void (*)(BaseValue*)>;

    explicit CamObjectManager(CamObjectRef ref);

    const CamObjectRef& GetRef() const { return ref_; }
    // The key of the first registered type that accepts the object; empty
    // when none does.
    const std::wstring& GetAppType() const { return type_; }

    // True only for a host object reference holding null.
    static bool IsNull(const CamObjectRef& ref);
    // Whether a registered type accepts the object and the key is empty, is
    // that type's key, or is a generic key whose family holds it.
    static bool IsCamObject(const CamObjectRef& ref, std::wstring_view key);
    static bool IsGenericAppType(std::wstring_view key);
    // The parameter that names the specific type of a generic key or of a
    // member of a generic family; empty otherwise.
    static std::wstring_view GetAppTypeParam(std::wstring_view key);
    static const GenericCamTypeTable& GetGenericCamTypes();
    // Every concrete type key, in registry order.
    static std::vector<std::wstring> GetAppTypes();
    // The keys of the types that may stand below an object of the type.
    static std::set<std::wstring_view> GetChildAppTypes(std::wstring_view key);
    std::set<std::wstring_view> GetChildAppTypes() const { return GetChildAppTypes(type_); }

    // A new object of the type under the parent; an empty reference for an
    // unknown key or when nothing could be made.
    static CamObjectRef MakeCamObject(CKvw32Doc* document, std::wstring_view key, const CamObjectRef& parent);
    static CKvw32Doc* GetDocument(const CamObjectRef& ref);
    static CamObjectId GetId(const CamObjectRef& ref);
    // The id's text: the object id alone for a host object, else object id,
    // "_", part, "_", element (both numbers from their low 8 bits).
    static std::wstring idToString(const CamObjectId& id);
    // The inverse; a part or element that is no number raises
    // std::invalid_argument (or std::out_of_range).
    static CamObjectId idFromString(std::wstring_view text);
    static kvpf::Image GetIcon(const CamObjectRef& ref, std::initializer_list<int> sizes);
    // The children in the host model, in order.
    std::vector<CamObjectRef> GetChildCamObjects(bool flag) const;
    // Attaches the child below the parent; the child may become a reference
    // to the attached copy.
    static bool AddChild(const CamObjectRef& parent, CamObjectRef& child);

    // The stored link text, empty when there is none or no place to keep one.
    static std::wstring GetUri(const CamObjectRef& ref);
    static bool SetUri(const CamObjectRef& ref, std::wstring_view uri);
    static void RemoveUri(const CamObjectRef& ref);

    // The value of a parameter key, always a copy owned by the holder (a
    // caller may keep it across writes); empty when not available.
    ValueHolder GetValue(std::wstring_view key) const;
    // True when the value was applied.
    bool SetValue(std::wstring_view key, const BaseValue& value);
    // The host parameter of a key of the object's type; null when none.
    UniqueIdentifier GetParamId(std::wstring_view key) const;

private:
    CamObjectRef ref_;
    std::wstring type_;
};

// Whether the object is of a kind projects share: a stock, part, fixture or tool.
bool IsSharedKind(const CamObjectRef& object);

}  // namespace Kavri::Cam::Pdm
