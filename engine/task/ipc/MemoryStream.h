#pragma once
// A growable byte stream in memory. The buffer lives on the C heap
// (malloc, realloc, free); HeapBytes is the owning pointer for such a buffer
// when it leaves the stream (the message container's byte arrays use the same
// heap, so a buffer can pass between them without a copy).

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/task/ipc/Stream.h"

namespace kvio {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
// A byte buffer allocated with malloc and released with free.
using HeapBytes = std::unique_ptr<std::uint8_t[], FreeDeleter>;

class MemoryStream : public IReadStream, public IWriteStream {
public:
    // Empty, owning, without a buffer.
    MemoryStream() = default;
    // Over a caller's bytes, without taking them over or copying them: it never
    // grows; writes change the caller's bytes in place.
    MemoryStream(void* data, std::uint64_t size);
    // Over a caller's read-only bytes; writing into it is refused (returns 0).
    MemoryStream(const void* data, std::uint64_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    MemoryStream(MemoryStream&& other) noexcept;
    MemoryStream& operator=(MemoryStream&& other) noexcept;

    std::uint64_t SeekToEnd() override;
    void Rewind() override;
    std::uint64_t GetSize() const override { return size_; }
    std::uint64_t Seek(std::int32_t origin, std::int64_t offset) override;
    std::uint64_t GetPosition() const override { return position_; }
    std::uint64_t Read(void* destination, std::uint64_t count) override;
    std::uint64_t Write(const void* source, std::uint64_t count) override;

    // Grows an owning stream's capacity to at least the given number of bytes;
    // false when the stream does not own its buffer or the allocation failed.
    bool Reserve(std::uint64_t capacity);
    std::uint64_t GetCapacity() const { return capacity_; }
    bool OwnsBuffer() const { return owns_; }
    const std::uint8_t* GetBuffer() const { return buffer_; }
    std::uint8_t* GetBuffer() { return writable_ ? buffer_ : nullptr; }
    // Takes an owning stream's buffer away (null for a non-owning or empty
    // stream); the stream is empty afterwards. The size is GetSize() before the call.
    HeapBytes TakeBuffer();

private:
    void Reset() noexcept;

    std::uint8_t* buffer_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t capacity_ = 0;
    bool owns_ = true;
    std::uint64_t position_ = 0;
    bool writable_ = true;
};

}  // namespace kvio
