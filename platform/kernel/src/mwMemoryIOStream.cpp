#include "kavri/kernel/mwMemoryIOStream.h"

#include <array>
#include <cstring>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace misc {

mwMemoryIOStream::mwMemoryIOStream(const void* data, std::size_t size) {
    if (data && size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        data_.assign(p, p + size);
    }
}

void mwMemoryIOStream::Write(const void* data, std::size_t size) {
    if (!size) return;
    if (pos_ + size > data_.size()) data_.resize(pos_ + size);
    std::memcpy(data_.data() + pos_, data, size);
    pos_ += size;
}

std::size_t mwMemoryIOStream::Read(void* data, std::size_t size) {
    std::size_t k = size < GetRemaining() ? size : GetRemaining();
    if (k) std::memcpy(data, data_.data() + pos_, k);
    pos_ += k;
    return k;
}

std::vector<std::uint8_t> mwMemoryIOStream::TakeBytes() {
    std::vector<std::uint8_t> out;
    out.swap(data_);
    pos_ = 0;
    return out;
}

namespace {
// Slicing-by-8 tables: table k holds the CRC of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr CrcTables kCrc = MakeCrcTables();
constexpr char kMarker[4] = {'K', 'V', 'C', 'K'};
}  // namespace

std::uint32_t mwDataIntegrityUtils::Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint8_t* p = data + i;
        std::uint32_t lo = c ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                std::uint32_t(p[3]) << 24);
        c = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
            kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    for (; i < size; ++i) c = kCrc[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void mwDataIntegrityUtils::AddChecksum(mwMemoryIOStream& stream) {
    std::uint64_t len = stream.GetDataLength();
    std::uint32_t crc = Crc32(stream.GetBuffer(), stream.GetDataLength());
    std::uint8_t trailer[kTrailerSize];
    std::memcpy(trailer, kMarker, 4);
    for (int i = 0; i < 8; ++i) trailer[4 + i] = static_cast<std::uint8_t>(len >> (8 * i));
    for (int i = 0; i < 4; ++i) trailer[12 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    stream.Seek(stream.GetDataLength());
    stream.Write(trailer, kTrailerSize);
}

std::size_t mwDataIntegrityUtils::VerifyChecksum(const std::uint8_t* data, std::size_t size) {
    if (!data || size < kTrailerSize)
        throw mwException(mwErrorCodes::Checksum,
                          L"Checksum missing: " + std::to_wstring(size) + L" bytes are too few to hold the checksum trailer");
    const std::uint8_t* t = data + size - kTrailerSize;
    if (std::memcmp(t, kMarker, 4) != 0)
        throw mwException(mwErrorCodes::Checksum, L"Checksum missing: the data does not end with a checksum trailer");
    std::uint64_t len = 0;
    for (int i = 0; i < 8; ++i) len |= std::uint64_t(t[4 + i]) << (8 * i);
    if (len != size - kTrailerSize)
        throw mwException(mwErrorCodes::Checksum, L"Checksum mismatch: the trailer covers " + std::to_wstring(len) +
                                                      L" bytes but " + std::to_wstring(size - kTrailerSize) +
                                                      L" precede it (data truncated or extended)");
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= std::uint32_t(t[12 + i]) << (8 * i);
    std::uint32_t actual = Crc32(data, size - kTrailerSize);
    if (stored != actual)
        throw mwException(mwErrorCodes::Checksum,
                          L"Checksum mismatch: the data has been altered (CRC-32 stored " + std::to_wstring(stored) +
                              L", computed " + std::to_wstring(actual) + L")");
    return size - kTrailerSize;
}

}  // namespace misc
