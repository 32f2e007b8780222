#pragma once
// The last few results of a costly computation, by what it was asked of: the
// same shapes, outlines and jobs are asked for again and again (by every
// machining, default and check, and by a form on each change).

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace Kavri::Win {

// The newest `Size` results, looked up by equality of their keys; safe to
// share between threads.
template <class Key, class Value, std::size_t Size>
class RecentResults {
public:
    std::optional<Value> Find(const Key& key) {
        std::lock_guard lock(mutex_);
        for (const auto& [k, v] : entries_)
            if (k == key) return v;
        return std::nullopt;
    }
    void Keep(Key key, Value value) {
        std::lock_guard lock(mutex_);
        if (entries_.size() >= Size) entries_.pop_front();
        entries_.emplace_back(std::move(key), std::move(value));
    }

private:
    std::mutex mutex_;
    std::deque<std::pair<Key, Value>> entries_;
};

}  // namespace Kavri::Win
