#pragma once
// Room for arrays of hundreds of megabytes (meshes of a fine stock): the
// block a vector reserves is offered to the system as huge pages, so that
// filling it takes one page fault per two megabytes rather than per four
// kilobytes. Where the system does not give huge pages this is a plain reserve.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvmw {

template <class T, class A>
void ReserveLarge(std::vector<T, A>& v, std::size_t count) {
    v.reserve(count);
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (begin + v.capacity() * sizeof(T)) & ~(kPage - 1);
    // Only worth asking for blocks larger than a huge page.
    if (last > first + (std::uintptr_t{2} << 20)) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Gives the vector's block back to the system. `v = {}` does not: it picks the
// initializer-list assignment, which empties the vector and keeps its block.
template <class T, class A>
void Release(std::vector<T, A>& v) {
    std::vector<T, A>().swap(v);
}

}  // namespace kvmw
