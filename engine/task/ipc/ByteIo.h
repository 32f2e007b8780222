#pragma once
// Little-endian scalars, exact reads and MFC's archive string form
// over the kvio streams. Every read is checked against the bytes that remain,
// so that a short or malformed input raises CArchiveException instead of
// yielding zeros, and no length is trusted before it has been bounded.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/task/ipc/Stream.h"
#include "kavri/win/CString.h"
#include "kavri/win/MfcExceptions.h"

namespace Kavri::Cam::Ipc::Bytes {

static_assert(std::endian::native == std::endian::little, "the byte forms are little-endian and are copied as such");

// Bytes between the position and the end.
std::uint64_t Remaining(const kvio::IReadStream& stream);

// Reads exactly count bytes or raises CArchiveException (endOfFile) naming what
// was being read and where; nothing is read when fewer bytes remain.
void ReadExact(kvio::IReadStream& stream, void* destination, std::uint64_t count, std::string_view what);
// Writes all count bytes or raises CArchiveException (the stream refused some).
void WriteExact(kvio::IWriteStream& stream, const void* source, std::uint64_t count);

template <class T>
T Read(kvio::IReadStream& stream, std::string_view what) {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    ReadExact(stream, &value, sizeof(T), what);
    return value;
}

template <class T>
void Write(kvio::IWriteStream& stream, T value) {
    static_assert(std::is_arithmetic_v<T>);
    WriteExact(stream, &value, sizeof(T));
}

// Raises CArchiveException with the cause and "<text> at byte <position>".
[[noreturn]] void Fail(const kvio::IStream& stream, int cause, const std::string& text);

// Longest string the archive form can carry (0x7FFFFFFF code units and more are refused on reading).
constexpr std::uint32_t kMaxArchiveStringLength = 0x7FFFFFFE;

// Archive string form of UTF-16 code units: 00 for the empty string, otherwise
// FF FE FF, the length (1, 3 or 7 bytes) and the code units.
void WriteArchiveString(kvio::IWriteStream& stream, std::u16string_view units);
void WriteArchiveString(kvio::IWriteStream& stream, const CString& text);
// Reads the archive string form; anything else raises CArchiveException.
std::u16string ReadArchiveStringUnits(kvio::IReadStream& stream);
CString ReadArchiveString(kvio::IReadStream& stream);

// Printable form of UTF-16 text for messages (UTF-8).
std::string Printable(std::u16string_view units);

}  // namespace Kavri::Cam::Ipc::Bytes
