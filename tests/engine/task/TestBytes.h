#pragma once
// Helpers of the channel tests: byte vectors out of streams and items.

#include <cstdint>
#include <vector>

#include "engine/task/ipc/MemoryStream.h"

namespace KavriTest {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector StreamBytes(const kvio::MemoryStream& stream) {
    const std::uint8_t* data = stream.GetBuffer();
    return data ? ByteVector(data, data + stream.GetSize()) : ByteVector();
}

template <class Item>
ByteVector Serialize(const Item& item) {
    kvio::MemoryStream stream;
    item.Write(stream);
    return StreamBytes(stream);
}

inline void Append(ByteVector& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

template <class T>
void AppendScalar(ByteVector& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace KavriTest
