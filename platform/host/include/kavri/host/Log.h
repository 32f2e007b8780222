#pragma once
// The log a strategy writes to while the host runs one of its requests.

#include "kavri/win/CString.h"

#include <mutex>
#include <vector>

namespace Kavri::Cam {

namespace LogLevel {
inline constexpr int Information = 300;
inline constexpr int Warning = 400;
inline constexpr int Error = 500;
}  // namespace LogLevel

class ILog {
public:
    virtual ~ILog() = default;
    // Thread-safe: the calculation writes from a worker thread.
    virtual void Write(int level, const CString& text) = 0;
};

// Keeps every entry; what the host shows after a request, and what tests read.
class MemoryLog : public ILog {
public:
    struct Entry {
        int level;
        CString text;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    void Write(int level, const CString& text) override;
    std::vector<Entry> Entries() const;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Discards everything.
class NullLog : public ILog {
public:
    void Write(int, const CString&) override {}
};

}  // namespace Kavri::Cam
