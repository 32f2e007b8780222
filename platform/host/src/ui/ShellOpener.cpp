#include "kavri/host/ShellOpener.h"

#include "kavri/win/CString.h"
#include "kavri/win/PrintableText.h"

#include <atomic>
#include <cstdio>
#include <iostream>

namespace Kavri::Cam {
namespace {
std::atomic<IShellOpener*> installed{nullptr};

// One line on a terminal whatever the link holds.
std::string Printable(std::wstring_view uri) { return Win::PrintableText(CString(std::wstring(uri)).ToUtf8()); }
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
