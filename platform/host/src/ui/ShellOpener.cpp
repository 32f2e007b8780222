#include "kavri/host/ShellOpener.h"

#include "kavri/win/CString.h"

#include <atomic>
#include <cstdio>
#include <iostream>

namespace Kavri::Cam {
namespace {
std::atomic<IShellOpener*> installed{nullptr};

// One line on a terminal whatever the link holds.
std::string Printable(std::wstring_view uri) {
    const std::string bytes = CString(std::wstring(uri)).ToUtf8();
    std::string line;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            line += escape;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}
}  // namespace

void RecordingShellOpener::Open(std::wstring_view uri) {
    std::lock_guard lock(mutex_);
    record_.emplace_back(uri);
    std::ostream* out = outSet_ ? out_ : &std::cout;
    if (out) *out << "open " << Printable(uri) << std::endl;
}

std::vector<std::wstring> RecordingShellOpener::GetRecord() const {
    std::lock_guard lock(mutex_);
    return record_;
}

void RecordingShellOpener::ClearRecord() {
    std::lock_guard lock(mutex_);
    record_.clear();
}

void RecordingShellOpener::SetOutput(std::ostream* out) {
    std::lock_guard lock(mutex_);
    out_ = out;
    outSet_ = true;
}

RecordingShellOpener& GetRecordingShellOpener() {
    static RecordingShellOpener opener;
    return opener;
}

IShellOpener& GetShellOpener() {
    IShellOpener* opener = installed.load();
    return opener ? *opener : GetRecordingShellOpener();
}

IShellOpener* SetShellOpener(IShellOpener* opener) { return installed.exchange(opener); }

}  // namespace Kavri::Cam
