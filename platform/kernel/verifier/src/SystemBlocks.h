#pragma once
// The export's large arrays and the blocks it fills in parallel, each let go
// of as soon as it is done with. Taken straight from the system and given back
// to it when freed: from the allocator, blocks of a few megabytes freed on
// worker threads stay with the process (its threshold for mapping blocks rises
// with every mapped block freed), and arrays of up to 32 MB freed under others
// made later leave holes in the heap that it cannot give back, so the export's
// peak held much of what it had let go.

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvv {

template <class T>
struct SystemAllocator {
    using value_type = T;
    SystemAllocator() = default;
    template <class U>
    SystemAllocator(const SystemAllocator<U>&) {}

    // Small blocks are left to the allocator: a mapping costs a page at least.
    static constexpr std::size_t kMapped = std::size_t{1} << 16;

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMapped) {
            if (void* p = std::malloc(bytes)) return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        // One fault per two megabytes where the system gives huge pages.
        if (bytes > (std::size_t{2} << 20)) madvise(p, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMapped) std::free(p);
        else munmap(p, bytes);
    }
    // An element made without a value is left unset, as `new T` leaves it:
    // every list sized here is written whole afterwards, mostly in parallel,
    // so its pages are first touched by the threads that fill it rather than
    // cleared by one thread beforehand.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const SystemAllocator<U>&) const {
        return true;
    }
};

template <class T>
using BlockVector = std::vector<T, SystemAllocator<T>>;

// Room for n elements in a list kept from one use to the next: where it must
// grow, it grows by half as much again, so that lists sized afresh for each
// band of an export are seldom mapped anew (a fresh block costs a fault and a
// clearing per page, and giving the old one back stops the other threads to
// flush their address caches). Pages of the room never written are not taken.
template <class T, class A>
void Room(std::vector<T, A>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 2);
}

}  // namespace kvv
