#include "engine/task/ipc/InterProcessData.h"

#include <cstring>
#include <limits>
#include <string>

#include "engine/task/ipc/ByteIo.h"
#include "kavri/win/MfcExceptions.h"
#include "kavri/win/Utf16.h"

namespace Kavri::Cam::Ipc {

namespace {

std::u16string Key(const CString& name) { return Kavri::Win::ToUtf16(name.str()); }

// Depth of container reads on this thread (bounds the recursion of nested containers).
thread_local int g_readDepth = 0;

struct DepthGuard {
    DepthGuard() { ++g_readDepth; }
    ~DepthGuard() { --g_readDepth; }
};

kvio::HeapBytes AllocateBytes(std::uint64_t size) {
    if (size > std::numeric_limits<std::size_t>::max()) throw CMemoryException("byte array too large");
    auto* p = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    if (!p) throw CMemoryException("out of memory allocating " + std::to_string(size) + " bytes");
    return kvio::HeapBytes(p);
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

bool HasValueBytes(VARTYPE vt) {
    if (vt < VT_I2 || vt > VT_UI8) return false;
    return vt != VT_DISPATCH && vt != VT_VARIANT && vt != VT_UNKNOWN && vt != VT_DECIMAL && vt != 15;
}

}  // namespace

// ---- scalar and string values ------------------------------------------------

namespace Detail {
void ReadValue(kvio::IReadStream& s, bool& v) { v = Bytes::Read<std::uint8_t>(s, "bool value") != 0; }
void ReadValue(kvio::IReadStream& s, std::int32_t& v) { v = Bytes::Read<std::int32_t>(s, "32-bit value"); }
void ReadValue(kvio::IReadStream& s, std::uint32_t& v) { v = Bytes::Read<std::uint32_t>(s, "32-bit value"); }
void ReadValue(kvio::IReadStream& s, std::int64_t& v) { v = Bytes::Read<std::int64_t>(s, "64-bit value"); }
void ReadValue(kvio::IReadStream& s, std::uint64_t& v) { v = Bytes::Read<std::uint64_t>(s, "64-bit value"); }
void ReadValue(kvio::IReadStream& s, double& v) { v = Bytes::Read<double>(s, "double value"); }
void ReadValue(kvio::IReadStream& s, CString& v) { v = Bytes::ReadArchiveString(s); }
void WriteValue(kvio::IWriteStream& s, bool v) { Bytes::Write<std::uint8_t>(s, v ? 1 : 0); }
void WriteValue(kvio::IWriteStream& s, std::int32_t v) { Bytes::Write(s, v); }
void WriteValue(kvio::IWriteStream& s, std::uint32_t v) { Bytes::Write(s, v); }
void WriteValue(kvio::IWriteStream& s, std::int64_t v) { Bytes::Write(s, v); }
void WriteValue(kvio::IWriteStream& s, std::uint64_t v) { Bytes::Write(s, v); }
void WriteValue(kvio::IWriteStream& s, double v) { Bytes::Write(s, v); }
void WriteValue(kvio::IWriteStream& s, const CString& v) { Bytes::WriteArchiveString(s, v); }
}  // namespace Detail

// ---- byte array ----------------------------------------------------------------

void CInterProcessByteArrayData::Read(kvio::IReadStream& stream) {
    Reset();
    const std::uint64_t count = Bytes::Read<std::uint64_t>(stream, "byte-array count");
    if (count == 0) return;
    if (count > Bytes::Remaining(stream))
        Bytes::Fail(stream, CArchiveException::endOfFile,
                    "truncated input: byte array of " + std::to_string(count) + " bytes, only " +
                        std::to_string(Bytes::Remaining(stream)) + " left");
    kvio::HeapBytes data = AllocateBytes(count);
    Bytes::ReadExact(stream, data.get(), count, "byte array");
    m_data = std::move(data);
    m_size = count;
}

void CInterProcessByteArrayData::Write(kvio::IWriteStream& stream) const {
    Bytes::Write<std::uint64_t>(stream, m_size);
    Bytes::WriteExact(stream, m_data.get(), m_size);
}

void CInterProcessByteArrayData::Assign(const void* data, std::uint64_t size) {
    Reset();
    if (!data || size == 0) return;
    kvio::HeapBytes copy = AllocateBytes(size);
    std::memcpy(copy.get(), data, static_cast<std::size_t>(size));
    m_data = std::move(copy);
    m_size = size;
}

void CInterProcessByteArrayData::Adopt(kvio::HeapBytes data, std::uint64_t size) {
    m_data = std::move(data);
    m_size = m_data ? size : 0;
}

void CInterProcessByteArrayData::Reset() {
    m_data.reset();
    m_size = 0;
}

// ---- VARIANT -------------------------------------------------------------------

CInterProcessVariantData::CInterProcessVariantData(CInterProcessDataContainer* owner) : CInterProcessData(owner) {
    VariantInit(&m_value);
}

CInterProcessVariantData::~CInterProcessVariantData() { VariantClear(&m_value); }

void CInterProcessVariantData::Write(kvio::IWriteStream& stream) const {
    const VARTYPE vt = m_value.vt;
    Bytes::Write<std::uint16_t>(stream, vt);
    if (!HasValueBytes(vt)) return;
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        Bytes::Write<std::uint16_t>(stream, m_value.uiVal);
        break;
    case VT_I4:
    case VT_ERROR:
    case VT_UI4:
        Bytes::Write<std::uint32_t>(stream, m_value.ulVal);
        break;
    case VT_R4:
        Bytes::Write<float>(stream, m_value.fltVal);
        break;
    case VT_R8:
    case VT_DATE:
        Bytes::Write<double>(stream, m_value.dblVal);
        break;
    case VT_CY:
        Bytes::Write<std::uint32_t>(stream, m_value.cyVal.Lo);
        Bytes::Write<std::int32_t>(stream, m_value.cyVal.Hi);
        break;
    case VT_BSTR: {
        const std::uint32_t length = SysStringByteLen(m_value.bstrVal);
        Bytes::Write<std::uint32_t>(stream, length);
        Bytes::WriteExact(stream, m_value.bstrVal, length);
        break;
    }
    case VT_I1:
    case VT_UI1:
        Bytes::Write<std::uint8_t>(stream, m_value.bVal);
        break;
    case VT_I8:
    case VT_UI8:
        Bytes::Write<std::uint64_t>(stream, m_value.ullVal);
        break;
    default:
        break;
    }
}

void CInterProcessVariantData::Read(kvio::IReadStream& stream) {
    if (m_value.vt != VT_EMPTY) VariantClear(&m_value);
    VariantInit(&m_value);
    const VARTYPE vt = Bytes::Read<std::uint16_t>(stream, "VARIANT type");
    if (!HasValueBytes(vt)) {
        m_value.vt = vt;
        return;
    }
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        m_value.uiVal = Bytes::Read<std::uint16_t>(stream, "VARIANT value");
        break;
    case VT_I4:
    case VT_ERROR:
    case VT_UI4:
        m_value.ulVal = Bytes::Read<std::uint32_t>(stream, "VARIANT value");
        break;
    case VT_R4:
        m_value.fltVal = Bytes::Read<float>(stream, "VARIANT value");
        break;
    case VT_R8:
    case VT_DATE:
        m_value.dblVal = Bytes::Read<double>(stream, "VARIANT value");
        break;
    case VT_CY: {
        const std::uint32_t lo = Bytes::Read<std::uint32_t>(stream, "VARIANT currency");
        const std::int32_t hi = Bytes::Read<std::int32_t>(stream, "VARIANT currency");
        m_value.cyVal.Lo = lo;
        m_value.cyVal.Hi = hi;
        break;
    }
    case VT_BSTR: {
        const std::uint32_t length = Bytes::Read<std::uint32_t>(stream, "VARIANT string length");
        if (length == 0) break;  // null string
        if (length > Bytes::Remaining(stream))
            Bytes::Fail(stream, CArchiveException::endOfFile,
                        "truncated input: VARIANT string of " + std::to_string(length) + " bytes, only " +
                            std::to_string(Bytes::Remaining(stream)) + " left");
        BSTR text = SysAllocStringByteLen(nullptr, length);
        if (!text) throw CMemoryException("out of memory allocating a VARIANT string of " + std::to_string(length) + " bytes");
        m_value.vt = VT_BSTR;
        m_value.bstrVal = text;  // owned from here on, also when the read below fails
        Bytes::ReadExact(stream, text, length, "VARIANT string");
        break;
    }
    case VT_I1:
    case VT_UI1:
        m_value.bVal = Bytes::Read<std::uint8_t>(stream, "VARIANT value");
        break;
    case VT_I8:
    case VT_UI8:
        m_value.ullVal = Bytes::Read<std::uint64_t>(stream, "VARIANT value");
        break;
    default:
        break;
    }
    m_value.vt = vt;
}

// ---- container -----------------------------------------------------------------

std::uint64_t CInterProcessDataContainer::GetSizeHint() const {
    std::uint64_t hint = 1024;
    for (const auto& [name, item] : m_items) hint = SaturatingAdd(hint, item->GetSizeHint());
    return hint;
}

void CInterProcessDataContainer::Write(kvio::IWriteStream& stream) const {
    if (m_items.size() > std::numeric_limits<std::uint32_t>::max())
        Bytes::Fail(stream, CArchiveException::genericException, "too many items for one container");
    Bytes::Write<std::uint32_t>(stream, static_cast<std::uint32_t>(m_items.size()));
    for (const auto& [name, item] : m_items) {
        Bytes::Write<std::uint32_t>(stream, item->GetTypeId());
        Bytes::WriteArchiveString(stream, name);
        item->Write(stream);
    }
}

void CInterProcessDataContainer::Read(kvio::IReadStream& stream) {
    Clear();
    if (stream.GetSize() == 0) return;  // an empty message
    DepthGuard depth;
    if (g_readDepth > kMaxDepth)
        Bytes::Fail(stream, CArchiveException::genericException,
                    "containers nested deeper than " + std::to_string(kMaxDepth) + " levels");
    const std::uint32_t count = Bytes::Read<std::uint32_t>(stream, "item count");
    // Each item takes at least 5 bytes (type id and an empty name).
    if (count > Bytes::Remaining(stream) / 5)
        Bytes::Fail(stream, CArchiveException::endOfFile,
                    "item count " + std::to_string(count) + " does not fit in the " +
                        std::to_string(Bytes::Remaining(stream)) + " bytes that follow");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t start = stream.GetPosition();
        const std::uint32_t typeId = Bytes::Read<std::uint32_t>(stream, "item type id");
        std::unique_ptr<CInterProcessData> item = CreateData(typeId);
        if (!item)
            throw CArchiveException(CArchiveException::genericException,
                                    "unknown item type id " + std::to_string(typeId) + " (item " +
                                        std::to_string(i + 1) + " of " + std::to_string(count) + ") at byte " +
                                        std::to_string(start));
        std::u16string name = Bytes::ReadArchiveStringUnits(stream);
        try {
            item->Read(stream);
        } catch (const CArchiveException& e) {
            throw CArchiveException(e.m_cause, "item \"" + Bytes::Printable(name) + "\" (type " +
                                                   std::to_string(typeId) + "): " + e.what());
        }
        m_items.emplace(std::move(name), std::shared_ptr<CInterProcessData>(std::move(item)));  // the first of a name wins
    }
}

std::unique_ptr<CInterProcessData> CInterProcessDataContainer::CreateData(std::uint32_t typeId) {
    switch (typeId) {
    case kTypeBool: return std::make_unique<CInterProcessBoolData>(this);
    case kTypeInt: return std::make_unique<CInterProcessIntData>(this);
    case kTypeUInt: return std::make_unique<CInterProcessUIntData>(this);
    case kTypeLong: return std::make_unique<CInterProcessLongData>(this);
    case kTypeULong: return std::make_unique<CInterProcessULongData>(this);
    case kTypeInt64: return std::make_unique<CInterProcessInt64Data>(this);
    case kTypeUInt64: return std::make_unique<CInterProcessUInt64Data>(this);
    case kTypeDouble: return std::make_unique<CInterProcessDoubleData>(this);
    case kTypeString: return std::make_unique<CInterProcessStringData>(this);
    case kTypeByteArray: return std::make_unique<CInterProcessByteArrayData>(this);
    case kTypeVariant: return std::make_unique<CInterProcessVariantData>(this);
    case kTypeContainer: return std::make_unique<CInterProcessDataContainer>(this);
    default: return nullptr;
    }
}

std::shared_ptr<CInterProcessData> CInterProcessDataContainer::FindData(const CString& name) const {
    auto it = m_items.find(Key(name));
    return it == m_items.end() ? nullptr : it->second;
}

std::shared_ptr<CInterProcessData> CInterProcessDataContainer::GetOrCreateData(const CString& name,
                                                                               std::uint32_t typeId) {
    std::u16string key = Key(name);
    if (auto it = m_items.find(key); it != m_items.end()) return it->second;
    std::unique_ptr<CInterProcessData> created = CreateData(typeId);
    if (!created) return nullptr;
    std::shared_ptr<CInterProcessData> item(std::move(created));
    m_items.emplace(std::move(key), item);
    return item;
}

template <class Item>
Item* CInterProcessDataContainer::FindTyped(const CString& name) const {
    auto it = m_items.find(Key(name));
    if (it == m_items.end() || it->second->GetTypeId() != Item::TypeId) return nullptr;
    return dynamic_cast<Item*>(it->second.get());
}

template <class Item>
bool CInterProcessDataContainer::SetTyped(const CString& name, const typename Item::value_type& value, bool create) {
    std::shared_ptr<CInterProcessData> item = create ? GetOrCreateData(name, Item::TypeId) : FindData(name);
    if (!item || item->GetTypeId() != Item::TypeId) return false;
    auto* typed = dynamic_cast<Item*>(item.get());
    if (!typed) return false;
    typed->SetValue(value);
    return true;
}

namespace {
template <class Item, class T>
bool GetInto(const Item* item, T& out) {
    if (!item) return false;
    out = item->GetValue();
    return true;
}
}  // namespace

bool CInterProcessDataContainer::GetBool(const CString& n, bool& v) const { return GetInto(FindTyped<CInterProcessBoolData>(n), v); }
bool CInterProcessDataContainer::GetInt(const CString& n, std::int32_t& v) const { return GetInto(FindTyped<CInterProcessIntData>(n), v); }
bool CInterProcessDataContainer::GetUInt(const CString& n, std::uint32_t& v) const { return GetInto(FindTyped<CInterProcessUIntData>(n), v); }
bool CInterProcessDataContainer::GetLong(const CString& n, std::int32_t& v) const { return GetInto(FindTyped<CInterProcessLongData>(n), v); }
bool CInterProcessDataContainer::GetLong(const CString& n, long& v) const { return GetInto(FindTyped<CInterProcessLongData>(n), v); }
bool CInterProcessDataContainer::GetULong(const CString& n, std::uint32_t& v) const { return GetInto(FindTyped<CInterProcessULongData>(n), v); }
bool CInterProcessDataContainer::GetInt64(const CString& n, std::int64_t& v) const { return GetInto(FindTyped<CInterProcessInt64Data>(n), v); }
bool CInterProcessDataContainer::GetUInt64(const CString& n, std::uint64_t& v) const { return GetInto(FindTyped<CInterProcessUInt64Data>(n), v); }
bool CInterProcessDataContainer::GetDouble(const CString& n, double& v) const { return GetInto(FindTyped<CInterProcessDoubleData>(n), v); }
bool CInterProcessDataContainer::GetString(const CString& n, CString& v) const { return GetInto(FindTyped<CInterProcessStringData>(n), v); }

bool CInterProcessDataContainer::SetBool(const CString& n, bool v, bool c) { return SetTyped<CInterProcessBoolData>(n, v, c); }
bool CInterProcessDataContainer::SetInt(const CString& n, std::int32_t v, bool c) { return SetTyped<CInterProcessIntData>(n, v, c); }
bool CInterProcessDataContainer::SetUInt(const CString& n, std::uint32_t v, bool c) { return SetTyped<CInterProcessUIntData>(n, v, c); }
bool CInterProcessDataContainer::SetLong(const CString& n, std::int32_t v, bool c) { return SetTyped<CInterProcessLongData>(n, v, c); }
bool CInterProcessDataContainer::SetULong(const CString& n, std::uint32_t v, bool c) { return SetTyped<CInterProcessULongData>(n, v, c); }
bool CInterProcessDataContainer::SetInt64(const CString& n, std::int64_t v, bool c) { return SetTyped<CInterProcessInt64Data>(n, v, c); }
bool CInterProcessDataContainer::SetUInt64(const CString& n, std::uint64_t v, bool c) { return SetTyped<CInterProcessUInt64Data>(n, v, c); }
bool CInterProcessDataContainer::SetDouble(const CString& n, double v, bool c) { return SetTyped<CInterProcessDoubleData>(n, v, c); }
bool CInterProcessDataContainer::SetString(const CString& n, const CString& v, bool c) { return SetTyped<CInterProcessStringData>(n, v, c); }

bool CInterProcessDataContainer::GetByteArray(const CString& name, std::uint8_t** data, std::uint64_t* size,
                                              bool copy) const {
    const auto* item = FindTyped<CInterProcessByteArrayData>(name);
    if (!item) return false;
    if (!copy) {
        if (data) *data = const_cast<std::uint8_t*>(item->GetData());
        if (size) *size = item->GetSize();
        return true;
    }
    if (size) *size = item->GetSize();
    if (data && item->GetSize() != 0) {
        kvio::HeapBytes copied = AllocateBytes(item->GetSize());
        std::memcpy(copied.get(), item->GetData(), static_cast<std::size_t>(item->GetSize()));
        *data = copied.release();
    }
    return true;
}

bool CInterProcessDataContainer::GetByteArray(const CString& name, const std::uint8_t*& data,
                                              std::uint64_t& size) const {
    const auto* item = FindTyped<CInterProcessByteArrayData>(name);
    if (!item) return false;
    data = item->GetData();
    size = item->GetSize();
    return true;
}

CInterProcessByteArrayData* CInterProcessDataContainer::ByteArrayForSet(const CString& name, bool create) {
    std::shared_ptr<CInterProcessData> item = create ? GetOrCreateData(name, kTypeByteArray) : FindData(name);
    if (!item || item->GetTypeId() != kTypeByteArray) return nullptr;
    return dynamic_cast<CInterProcessByteArrayData*>(item.get());
}

bool CInterProcessDataContainer::SetByteArray(const CString& name, std::uint8_t* data, std::uint64_t size, bool copy,
                                              bool create) {
    CInterProcessByteArrayData* item = ByteArrayForSet(name, create);
    if (!item) return false;
    if (copy)
        item->Assign(data, size);
    else
        item->Adopt(kvio::HeapBytes(data), size);
    return true;
}

bool CInterProcessDataContainer::SetByteArray(const CString& name, kvio::HeapBytes&& data, std::uint64_t size,
                                              bool create) {
    CInterProcessByteArrayData* item = ByteArrayForSet(name, create);
    if (!item) return false;
    item->Adopt(std::move(data), size);
    return true;
}

}  // namespace Kavri::Cam::Ipc
