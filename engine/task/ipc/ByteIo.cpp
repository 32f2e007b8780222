#include "engine/task/ipc/ByteIo.h"

#include <string>

#include "kavri/win/Utf16.h"

namespace Kavri::Cam::Ipc::Bytes {

std::uint64_t Remaining(const kvio::IReadStream& stream) {
    const std::uint64_t size = stream.GetSize();
    const std::uint64_t position = stream.GetPosition();
    return position < size ? size - position : 0;
}

void Fail(const kvio::IStream& stream, int cause, const std::string& text) {
    throw CArchiveException(cause, text + " at byte " + std::to_string(stream.GetPosition()));
}

void ReadExact(kvio::IReadStream& stream, void* destination, std::uint64_t count, std::string_view what) {
    if (count == 0) return;
    const std::uint64_t remaining = Remaining(stream);
    if (count > remaining)
        Fail(stream, CArchiveException::endOfFile,
             "truncated input: " + std::string(what) + " needs " + std::to_string(count) + " bytes, " +
                 std::to_string(remaining) + " left");
    const std::uint64_t got = stream.Read(destination, count);
    if (got != count)
        Fail(stream, CArchiveException::endOfFile,
             "truncated input: " + std::string(what) + " got " + std::to_string(got) + " of " + std::to_string(count) +
                 " bytes");
}

void WriteExact(kvio::IWriteStream& stream, const void* source, std::uint64_t count) {
    if (count == 0) return;
    const std::uint64_t written = stream.Write(source, count);
    if (written != count)
        Fail(stream, CArchiveException::genericException,
             "output stream accepted only " + std::to_string(written) + " of " + std::to_string(count) + " bytes");
}

void WriteArchiveString(kvio::IWriteStream& stream, std::u16string_view units) {
    const std::uint64_t length = units.size();
    if (length == 0) {
        Write<std::uint8_t>(stream, 0);
        return;
    }
    if (length > kMaxArchiveStringLength)
        Fail(stream, CArchiveException::genericException,
             "string of " + std::to_string(length) + " code units is too long for the archive form");
    Write<std::uint8_t>(stream, 0xFF);
    Write<std::uint16_t>(stream, 0xFFFE);
    if (length < 0xFF) {
        Write<std::uint8_t>(stream, static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        Write<std::uint8_t>(stream, 0xFF);
        Write<std::uint16_t>(stream, static_cast<std::uint16_t>(length));
    } else {
        Write<std::uint8_t>(stream, 0xFF);
        Write<std::uint16_t>(stream, 0xFFFF);
        Write<std::uint32_t>(stream, static_cast<std::uint32_t>(length));
    }
    WriteExact(stream, units.data(), length * 2);  // char16_t is little-endian here
}

void WriteArchiveString(kvio::IWriteStream& stream, const CString& text) {
    WriteArchiveString(stream, Kavri::Win::ToUtf16(text.str()));
}

std::u16string ReadArchiveStringUnits(kvio::IReadStream& stream) {
    const std::uint8_t first = Read<std::uint8_t>(stream, "string marker");
    if (first == 0) return std::u16string();
    if (first != 0xFF)
        Fail(stream, CArchiveException::genericException,
             "string is not in the UTF-16 archive form (first byte " + std::to_string(first) +
                 ", single-byte strings are not accepted)");
    const std::uint16_t mark = Read<std::uint16_t>(stream, "string marker");
    if (mark != 0xFFFE)
        Fail(stream, CArchiveException::genericException,
             "string is not marked as UTF-16 (0xFFFE expected, found " + std::to_string(mark) + ")");
    std::uint32_t length = Read<std::uint8_t>(stream, "string length");
    if (length == 0xFF) {
        length = Read<std::uint16_t>(stream, "string length");
        if (length == 0xFFFF) {
            length = Read<std::uint32_t>(stream, "string length");
            if (length >= 0x7FFFFFFF)
                Fail(stream, CArchiveException::genericException,
                     "string length " + std::to_string(length) + " is out of range");
        }
    }
    if (length == 0) return std::u16string();
    const std::uint64_t bytes = std::uint64_t{length} * 2;
    if (bytes > Remaining(stream))
        Fail(stream, CArchiveException::endOfFile,
             "truncated input: string of " + std::to_string(length) + " code units needs " + std::to_string(bytes) +
                 " bytes, " + std::to_string(Remaining(stream)) + " left");
    std::u16string units(length, u'\0');
    ReadExact(stream, units.data(), bytes, "string");
    return units;
}

CString ReadArchiveString(kvio::IReadStream& stream) {
    return CString(Kavri::Win::FromUtf16(ReadArchiveStringUnits(stream)));
}

std::string Printable(std::u16string_view units) { return Kavri::Win::ToUtf8(Kavri::Win::FromUtf16(units)); }

}  // namespace Kavri::Cam::Ipc::Bytes
