#include "engine/task/ipc/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace kvio {
namespace {
constexpr std::uint64_t kMinStep = 1024;
constexpr std::uint64_t kMaxStep = 0x2000000;  // 32 MiB
}  // namespace

MemoryStream::MemoryStream(void* data, std::uint64_t size)
    : buffer_(static_cast<std::uint8_t*>(data)), size_(data ? size : 0), capacity_(data ? size : 0), owns_(false) {}

MemoryStream::MemoryStream(const void* data, std::uint64_t size)
    : buffer_(static_cast<std::uint8_t*>(const_cast<void*>(data))),
      size_(data ? size : 0),
      capacity_(data ? size : 0),
      owns_(false),
      writable_(false) {}

MemoryStream::~MemoryStream() { Reset(); }

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      owns_(std::exchange(other.owns_, true)),
      position_(std::exchange(other.position_, 0)),
      writable_(std::exchange(other.writable_, true)) {}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
    if (this != &other) {
        Reset();
        buffer_ = std::exchange(other.buffer_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        owns_ = std::exchange(other.owns_, true);
        position_ = std::exchange(other.position_, 0);
        writable_ = std::exchange(other.writable_, true);
    }
    return *this;
}

void MemoryStream::Reset() noexcept {
    if (owns_) std::free(buffer_);
    buffer_ = nullptr;
    size_ = capacity_ = position_ = 0;
    owns_ = true;
    writable_ = true;
}

std::uint64_t MemoryStream::SeekToEnd() { return position_ = size_; }

void MemoryStream::Rewind() { position_ = 0; }

std::uint64_t MemoryStream::Seek(std::int32_t origin, std::int64_t offset) {
    // |offset| without overflow, also for the most negative value.
    const std::uint64_t magnitude =
        offset < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
    switch (origin) {
    case SeekBegin:
        if (offset >= 0) position_ = std::min(magnitude, size_);
        break;
    case SeekCurrent:
        if (offset < 0) {
            if (magnitude <= position_) position_ -= magnitude;
        } else {
            position_ = magnitude >= size_ - position_ ? size_ : position_ + magnitude;
        }
        break;
    case SeekEnd:
        if (offset <= 0 && magnitude <= size_) position_ = size_ - magnitude;
        break;
    default:
        break;
    }
    return position_;
}

std::uint64_t MemoryStream::Read(void* destination, std::uint64_t count) {
    if (position_ >= size_ || count == 0) return 0;
    const std::uint64_t k = std::min(size_ - position_, count);
    std::memcpy(destination, buffer_ + position_, static_cast<std::size_t>(k));
    position_ += k;
    return k;
}

bool MemoryStream::Reserve(std::uint64_t capacity) {
    if (!owns_) return false;
    if (capacity <= capacity_) return true;
    if (capacity > std::numeric_limits<std::size_t>::max()) return false;
    void* grown = std::realloc(buffer_, static_cast<std::size_t>(capacity));
    if (!grown) return false;
    buffer_ = static_cast<std::uint8_t*>(grown);
    capacity_ = capacity;
    return true;
}

std::uint64_t MemoryStream::Write(const void* source, std::uint64_t count) {
    if (!writable_ || count == 0) return 0;
    if (count > std::numeric_limits<std::uint64_t>::max() - position_) return 0;
    const std::uint64_t end = position_ + count;
    if (end > capacity_) {
        const std::uint64_t step = std::clamp(capacity_, kMinStep, kMaxStep);
        const std::uint64_t rest = (end - capacity_) % step;
        if (end <= std::numeric_limits<std::uint64_t>::max() - step) {
            const std::uint64_t grown = end + step - rest;
            if (owns_) Reserve(grown);
        }
        if (capacity_ < position_) return 0;
    }
    const std::uint64_t k = std::min(count, capacity_ - position_);
    if (k == 0) return 0;
    std::memcpy(buffer_ + position_, source, static_cast<std::size_t>(k));
    size_ = std::max(size_, position_ + k);
    position_ += k;
    return k;
}

HeapBytes MemoryStream::TakeBuffer() {
    if (!owns_ || !buffer_) return HeapBytes();
    HeapBytes taken(buffer_);
    buffer_ = nullptr;
    size_ = capacity_ = position_ = 0;
    return taken;
}

}  // namespace kvio

