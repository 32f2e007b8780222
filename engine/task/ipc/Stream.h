#pragma once
// The host's byte-stream interfaces (kvio), as the move records
// and the message container use them.

#include <cstdint>

namespace kvio {

// Origins of Seek.
enum SeekOrigin : std::int32_t { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

class IStream {
public:
    virtual ~IStream() = default;
    // position := size; returns it.
    virtual std::uint64_t SeekToEnd() = 0;
    // position := 0.
    virtual void Rewind() = 0;
    virtual std::uint64_t GetSize() const = 0;
    // Moves the position (origin: SeekOrigin); returns the new position.
    virtual std::uint64_t Seek(std::int32_t origin, std::int64_t offset) = 0;
    virtual std::uint64_t GetPosition() const = 0;
};

class IReadStream : public IStream {
public:
    // Copies up to count bytes to destination; returns how many (fewer at the end).
    virtual std::uint64_t Read(void* destination, std::uint64_t count) = 0;
};

class IWriteStream : public IStream {
public:
    // Writes up to count bytes from source; returns how many were accepted.
    virtual std::uint64_t Write(const void* source, std::uint64_t count) = 0;
};

}  // namespace kvio
