#pragma once
// The kernel's memory stream and checksum helpers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace misc {

// A growable byte stream in memory. Written by mwGeoLib::Serialize and
// mwDataIntegrityUtils::AddChecksum; read by mwGeoLib::Deserialize.
class mwMemoryIOStream {
public:
    // Empty stream for writing.
    mwMemoryIOStream() = default;
    // A stream over a copy of the given bytes, positioned at their start.
    mwMemoryIOStream(const void* data, std::size_t size);
    explicit mwMemoryIOStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

    // Appends (or overwrites from the position) size bytes and advances the position.
    void Write(const void* data, std::size_t size);
    // Reads up to size bytes from the position; returns the number read.
    std::size_t Read(void* data, std::size_t size);

    const std::uint8_t* GetBuffer() const { return data_.data(); }
    std::size_t GetDataLength() const { return data_.size(); }
    std::size_t GetPosition() const { return pos_; }
    // Positions are clamped to the data length.
    void Seek(std::size_t position) { pos_ = position < data_.size() ? position : data_.size(); }
    void Rewind() { pos_ = 0; }
    bool IsEOF() const { return pos_ >= data_.size(); }
    std::size_t GetRemaining() const { return data_.size() - pos_; }

    const std::vector<std::uint8_t>& GetBytes() const { return data_; }
    // Hands the bytes over; the stream is empty afterwards.
    std::vector<std::uint8_t> TakeBytes();

private:
    std::vector<std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Checksum trailer: AddChecksum appends 16 bytes to a stream: the marker "KVCK",
// the length of the data before the trailer (u64 little-endian) and the CRC-32
// (IEEE) of that data (u32 little-endian).
class mwDataIntegrityUtils {
public:
    static constexpr std::size_t kTrailerSize = 16;

    // Appends the trailer for all bytes of the stream and leaves the position at the end.
    static void AddChecksum(mwMemoryIOStream& stream);
    // Checks the trailer at the end of the bytes; returns the length of the data it
    // covers. Raises mwException (code mwErrorCodes::Checksum) when the trailer is
    // missing, names another length, or the CRC differs.
    static std::size_t VerifyChecksum(const std::uint8_t* data, std::size_t size);
    // CRC-32 (IEEE 802.3, reflected, initial and final xor 0xFFFFFFFF).
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
};

}  // namespace misc
