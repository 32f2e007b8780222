#pragma once
// Lazy sequences shared by the host and its modules: a sequence hands out
// independent cursors; an empty shared pointer stands for an absent sequence.

#include <memory>

namespace Kavri::Cam {

template <class T>
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    // Back to before the first element.
    virtual void Reset() = 0;
    // Advances; true when the cursor now stands on an element.
    virtual bool MoveNext() = 0;
    // The element under the cursor, a fresh value on every call.
    virtual T Current() = 0;
};

template <class T>
class IEnumerable {
public:
    virtual ~IEnumerable() = default;
    // A new cursor before the first element; may be empty, which consumers
    // treat as an empty sequence.
    virtual std::unique_ptr<IEnumerator<T>> GetEnumerator() = 0;
};

}  // namespace Kavri::Cam
