#pragma once
// The CAM type registry: for each exchangeable type key, how to recognise an
// object of the type in the host document, how to make one, and which host
// parameter holds the value of each of its parameter keys. Besides, the
// generic types that stand for a family of keys, the types allowed below a
// type, and the tool dimensions that count only while a tool has a
// shoulder. The tables are built once from CamTypeTables and only read.

#include "pdmlink/model/CamObjectRef.h"
#include "pdmlink/model/CamTypeTables.h"

#include "kavri/host/UniqueIdentifier.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CKvw32Doc;

template <>
struct std::hash<Kavri::Cam::UniqueIdentifier> {
    size_t operator()(const Kavri::Cam::UniqueIdentifier& id) const noexcept {
        uint64_t seed = 0;
        for (uint8_t b : id.bytes) seed = seed * 131 + b;
        return static_cast<size_t>(seed);
    }
};

// Two keys hashed by the golden-ratio combining step, first then second.
template <>
struct std::hash<std::pair<std::wstring_view, std::wstring_view>> {
    size_t operator()(const std::pair<std::wstring_view, std::wstring_view>& keys) const noexcept {
        uint64_t seed = 0;
        for (std::wstring_view key : {keys.first, keys.second})
            seed ^= std::hash<std::wstring_view>{}(key) + 0x9e3779b9ull + (seed << 6) + (seed >> 2);
        return static_cast<size_t>(seed);
    }
};

namespace Kavri::Cam::Pdm {

struct PdmCamType {
    // Makes an object of the type under the parent (a part, fixture or stock
    // already in the parent's place is reused); an empty reference when
    // nothing was made. Never throws.
    std::function<CamObjectRef(CKvw32Doc* document, const CamObjectRef& parent)> create;
    // Whether the object is of the type. Never throws.
    std::function<bool(const CamObjectRef& object)> isOfType;
    // Parameter key to its host parameter; the null identifier for a value
    // the object keeps outside host parameters.
    std::unordered_map<std::wstring_view, UniqueIdentifier> paramIds;
    // The reverse: of keys sharing one identifier the first listed stays.
    std::unordered_map<UniqueIdentifier, std::wstring_view> paramKeys;

    // An entry for objects of the host class `cls`, recognised and made by
    // the type identifier and, where given (non-null identifier or a stock's
    // bounding type), the discriminator: a parameter and the integer it holds.
    static PdmCamType Make(CamClass cls, std::vector<std::pair<std::wstring_view, UniqueIdentifier>> paramIds,
                           UniqueIdentifier typeId, std::pair<UniqueIdentifier, int> discriminator);
};

// The concrete types in their listed order (first-match rules follow it).
const std::vector<std::pair<std::wstring_view, PdmCamType>>& CamTypes();
// The entry of a key, or null.
const PdmCamType* FindCamType(std::wstring_view key);
// Generic type key to (the keys it stands for, the parameter that names the
// specific type), in listed order.
using GenericCamTypeTable = std::vector<std::pair<std::wstring_view, std::pair<std::set<std::wstring_view>, std::wstring_view>>>;
const GenericCamTypeTable& GenericCamTypes();
// Type key to the keys allowed below it, in order.
const std::unordered_map<std::wstring_view, std::vector<std::wstring_view>>& ChildCamTypes();
// (tool type, parameter key) to (the tool's shoulder switch, the switch value
// under which the parameter counts).
const std::unordered_map<std::pair<std::wstring_view, std::wstring_view>, std::pair<UniqueIdentifier, bool>>&
ToolShoulders();

// Slots of a geometry set and the type of a shared geometry set.
inline constexpr std::wstring_view kPartSlot = L"7eaf7d26-20e1-4f10-90e5-8a1dbc6dfaa9";
inline constexpr std::wstring_view kFixtureSlot = L"e0717ec0-b61a-45d9-bcb7-bfe5482285c9";
inline constexpr std::wstring_view kStockSlot = L"b9c98044-f266-4990-bba1-8cb35dd972f2";
inline constexpr std::wstring_view kSharedGeometrySetType = L"61d9cd76-5d7b-4517-b58b-ce57e5bbfcbe";

// The stock type each stock kind identifier stands for; -1 for other identifiers.
int StockTypeOfKind(const UniqueIdentifier& kind);

}  // namespace Kavri::Cam::Pdm
