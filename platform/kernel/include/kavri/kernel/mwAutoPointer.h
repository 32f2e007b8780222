#pragma once
// The kernel's reference-counted pointer (misc::mwAutoPointer). A thin layer over
// std::shared_ptr with the members the callers use.

#include <memory>
#include <utility>

#include "kavri/kernel/mwException.h"

namespace misc {

template <class T>
class mwAutoPointer {
public:
    mwAutoPointer() = default;
    // Takes ownership of a heap object (reference count 1).
    explicit mwAutoPointer(T* p) : p_(p) {}
    mwAutoPointer(std::shared_ptr<T> p) : p_(std::move(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    mwAutoPointer(const mwAutoPointer<U>& other) : p_(other.shared()) {}

    T* get() const { return p_.get(); }
    T& operator*() const {
        if (!p_) detail::ThrowNullPointerException("mwAutoPointer");
        return *p_;
    }
    T* operator->() const {
        if (!p_) detail::ThrowNullPointerException("mwAutoPointer");
        return p_.get();
    }
    bool IsNull() const { return !p_; }
    bool IsNotNull() const { return static_cast<bool>(p_); }
    explicit operator bool() const { return static_cast<bool>(p_); }
    void Reset() { p_.reset(); }
    long GetRefCount() const { return p_.use_count(); }
    const std::shared_ptr<T>& shared() const { return p_; }

    friend bool operator==(const mwAutoPointer& a, const mwAutoPointer& b) { return a.p_ == b.p_; }

private:
    std::shared_ptr<T> p_;
};

}  // namespace misc
