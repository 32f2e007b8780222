#pragma once
// The inter-process message container: named, typed items with the
// wire type ids 1 to 12, and their byte form. Byte arrays live on the C heap
// (kvio::HeapBytes), the same heap as kvio::MemoryStream's buffer, so that a
// stream's bytes can become an item without a copy.
//
// Reading is strict: an unknown type id, a string
// not in the archive form, a count or length larger than the bytes that follow,
// and input that ends early all raise CArchiveException with a text naming the
// item and the byte; nothing is allocated for a length before it is bounded.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>


#include "engine/task/ipc/MemoryStream.h"
#include "engine/task/ipc/Stream.h"
#include "kavri/win/CString.h"
#include "kavri/win/Variant.h"

namespace Kavri::Cam::Ipc {

class CInterProcessDataContainer;

// Wire type ids.
enum InterProcessTypeId : std::uint32_t {
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeUInt = 3,
    kTypeLong = 4,
    kTypeULong = 5,
    kTypeInt64 = 6,
    kTypeUInt64 = 7,
    kTypeDouble = 8,
    kTypeString = 9,
    kTypeByteArray = 10,
    kTypeVariant = 11,
    kTypeContainer = 12,
};

class CInterProcessData {
public:
    explicit CInterProcessData(CInterProcessDataContainer* owner = nullptr) : m_owner(owner) {}
    virtual ~CInterProcessData() = default;
    CInterProcessData(const CInterProcessData&) = delete;
    CInterProcessData& operator=(const CInterProcessData&) = delete;

    virtual std::uint32_t GetTypeId() const { return 0; }
    // Bytes to reserve before the item is written.
    virtual std::uint64_t GetSizeHint() const { return 0; }
    // Replaces the value by the payload read from the stream.
    virtual void Read(kvio::IReadStream& stream) = 0;
    // Writes the payload.
    virtual void Write(kvio::IWriteStream& stream) const = 0;

    CInterProcessDataContainer* GetOwner() const { return m_owner; }

private:
    CInterProcessDataContainer* m_owner;
};

// Serialisation of the scalar and string values (ByteIo.cpp).
namespace Detail {
void ReadValue(kvio::IReadStream& stream, bool& value);
void ReadValue(kvio::IReadStream& stream, std::int32_t& value);
void ReadValue(kvio::IReadStream& stream, std::uint32_t& value);
void ReadValue(kvio::IReadStream& stream, std::int64_t& value);
void ReadValue(kvio::IReadStream& stream, std::uint64_t& value);
void ReadValue(kvio::IReadStream& stream, double& value);
void ReadValue(kvio::IReadStream& stream, CString& value);
void WriteValue(kvio::IWriteStream& stream, bool value);
void WriteValue(kvio::IWriteStream& stream, std::int32_t value);
void WriteValue(kvio::IWriteStream& stream, std::uint32_t value);
void WriteValue(kvio::IWriteStream& stream, std::int64_t value);
void WriteValue(kvio::IWriteStream& stream, std::uint64_t value);
void WriteValue(kvio::IWriteStream& stream, double value);
void WriteValue(kvio::IWriteStream& stream, const CString& value);
}  // namespace Detail

// One value of type T under the wire type id N. On Linux `long` is 64 bits,
// so the 32-bit wire types 4 and 5 hold std::int32_t and std::uint32_t.
template <class T, std::uint32_t N>
class TInterProcessData final : public CInterProcessData {
public:
    using value_type = T;
    static constexpr std::uint32_t TypeId = N;

    explicit TInterProcessData(CInterProcessDataContainer* owner = nullptr) : CInterProcessData(owner) {}

    std::uint32_t GetTypeId() const override { return N; }
    std::uint64_t GetSizeHint() const override {
        if constexpr (std::is_same_v<T, CString>)
            return 8;  // whatever the length
        else
            return sizeof(T);
    }
    void Read(kvio::IReadStream& stream) override {
        T value{};
        Detail::ReadValue(stream, value);
        m_value = std::move(value);
    }
    void Write(kvio::IWriteStream& stream) const override { Detail::WriteValue(stream, m_value); }

    const T& GetValue() const { return m_value; }
    void SetValue(T value) { m_value = std::move(value); }

private:
    T m_value{};
};

using CInterProcessBoolData = TInterProcessData<bool, kTypeBool>;
using CInterProcessIntData = TInterProcessData<std::int32_t, kTypeInt>;
using CInterProcessUIntData = TInterProcessData<std::uint32_t, kTypeUInt>;
using CInterProcessLongData = TInterProcessData<std::int32_t, kTypeLong>;
using CInterProcessULongData = TInterProcessData<std::uint32_t, kTypeULong>;
using CInterProcessInt64Data = TInterProcessData<std::int64_t, kTypeInt64>;
using CInterProcessUInt64Data = TInterProcessData<std::uint64_t, kTypeUInt64>;
using CInterProcessDoubleData = TInterProcessData<double, kTypeDouble>;
using CInterProcessStringData = TInterProcessData<CString, kTypeString>;

// An owned byte array on the C heap: u64 count, then the bytes.
class CInterProcessByteArrayData final : public CInterProcessData {
public:
    static constexpr std::uint32_t TypeId = kTypeByteArray;
    explicit CInterProcessByteArrayData(CInterProcessDataContainer* owner = nullptr) : CInterProcessData(owner) {}

    std::uint32_t GetTypeId() const override { return kTypeByteArray; }
    std::uint64_t GetSizeHint() const override { return m_size; }
    // Releases the held array; reads the count (bounded by the bytes that
    // follow) and the bytes.
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    const std::uint8_t* GetData() const { return m_data.get(); }
    std::uint8_t* GetData() { return m_data.get(); }
    std::uint64_t GetSize() const { return m_size; }
    // Replaces the array by a copy of size bytes (empty when data is null or size 0).
    void Assign(const void* data, std::uint64_t size);
    // Replaces the array by the given buffer, taken over.
    void Adopt(kvio::HeapBytes data, std::uint64_t size);
    void Reset();

private:
    kvio::HeapBytes m_data;
    std::uint64_t m_size = 0;
};

// An OLE VARIANT: the u16 type code, then the value bytes of that code.
class CInterProcessVariantData final : public CInterProcessData {
public:
    static constexpr std::uint32_t TypeId = kTypeVariant;
    explicit CInterProcessVariantData(CInterProcessDataContainer* owner = nullptr);
    ~CInterProcessVariantData() override;

    std::uint32_t GetTypeId() const override { return kTypeVariant; }
    std::uint64_t GetSizeHint() const override { return 8; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    // The held value; whoever changes it keeps it valid for VariantClear.
    VARIANT& GetValue() { return m_value; }
    const VARIANT& GetValue() const { return m_value; }

private:
    VARIANT m_value;
};

// The two serialisation operations of the host's serialised-data interface.
class CKVSerializedData {
public:
    virtual void Read(kvio::IReadStream& stream) = 0;
    virtual void Write(kvio::IWriteStream& stream) const = 0;

protected:
    ~CKVSerializedData() = default;
};

class CInterProcessDataContainer : public CInterProcessData, public CKVSerializedData {
public:
    // Items keyed by their UTF-16 names, compared code unit by code unit.
    using Items = std::map<std::u16string, std::shared_ptr<CInterProcessData>>;
    static constexpr std::uint32_t TypeId = kTypeContainer;
    // Deepest nesting of containers that Read accepts.
    static constexpr int kMaxDepth = 32;

    explicit CInterProcessDataContainer(CInterProcessDataContainer* owner = nullptr) : CInterProcessData(owner) {}

    std::uint32_t GetTypeId() const override { return kTypeContainer; }
    // 1024 plus the items' hints.
    std::uint64_t GetSizeHint() const override;
    // Clears, then reads the container form. A stream without any bytes (an
    // empty message) gives an empty container; anything malformed raises
    // CArchiveException, and the items read before it stay.
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;
    // A new item of the type id's class (owner: this), null for ids outside 1..12.
    virtual std::unique_ptr<CInterProcessData> CreateData(std::uint32_t typeId);

    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.empty(); }
    std::size_t GetCount() const { return m_items.size(); }
    const Items& GetItems() const { return m_items; }

    std::shared_ptr<CInterProcessData> FindData(const CString& name) const;
    // The item under the name whatever its type, else a new one of the type id
    // stored under the name; null when the type id has no class.
    std::shared_ptr<CInterProcessData> GetOrCreateData(const CString& name, std::uint32_t typeId);

    // True and the value when an item of exactly that type id is stored under
    // the name; false and the output untouched otherwise.
    bool GetBool(const CString& name, bool& value) const;
    bool GetInt(const CString& name, std::int32_t& value) const;
    bool GetUInt(const CString& name, std::uint32_t& value) const;
    bool GetLong(const CString& name, std::int32_t& value) const;
    bool GetLong(const CString& name, long& value) const;
    bool GetULong(const CString& name, std::uint32_t& value) const;
    bool GetInt64(const CString& name, std::int64_t& value) const;
    bool GetUInt64(const CString& name, std::uint64_t& value) const;
    bool GetDouble(const CString& name, double& value) const;
    bool GetString(const CString& name, CString& value) const;
    // Without copy: data borrows the item's buffer (valid while the item lives
    // unchanged). With copy: size gets the count and, when data is given and the
    // count is not 0, *data a new C-heap copy that the caller releases with
    // std::free. False unless a byte array is stored under the name.
    bool GetByteArray(const CString& name, std::uint8_t** data, std::uint64_t* size, bool copy) const;
    // Borrowed view of a byte array.
    bool GetByteArray(const CString& name, const std::uint8_t*& data, std::uint64_t& size) const;

    // The item is found, or with create found or created; false when there is
    // none or it has another type id (nothing changes), true once assigned.
    bool SetBool(const CString& name, bool value, bool create);
    bool SetInt(const CString& name, std::int32_t value, bool create);
    bool SetUInt(const CString& name, std::uint32_t value, bool create);
    bool SetLong(const CString& name, std::int32_t value, bool create);
    bool SetULong(const CString& name, std::uint32_t value, bool create);
    bool SetInt64(const CString& name, std::int64_t value, bool create);
    bool SetUInt64(const CString& name, std::uint64_t value, bool create);
    bool SetDouble(const CString& name, double value, bool create);
    bool SetString(const CString& name, const CString& value, bool create);
    // With copy: the item gets a copy of the caller's bytes (empty when data is
    // null or size 0). Without copy: the item takes the buffer over, which must
    // come from malloc (kvio::MemoryStream::TakeBuffer); on false the caller
    // still owns it.
    bool SetByteArray(const CString& name, std::uint8_t* data, std::uint64_t size, bool copy, bool create);
    // Takes the buffer over (moved from only when true is returned).
    bool SetByteArray(const CString& name, kvio::HeapBytes&& data, std::uint64_t size, bool create);

private:
    template <class Item>
    Item* FindTyped(const CString& name) const;
    template <class Item>
    bool SetTyped(const CString& name, const typename Item::value_type& value, bool create);
    CInterProcessByteArrayData* ByteArrayForSet(const CString& name, bool create);

    Items m_items;
};

}  // namespace Kavri::Cam::Ipc
