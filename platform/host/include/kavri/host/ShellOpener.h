#pragma once
// Opening a link with the program registered for its scheme. This host runs
// no program: the default opener writes each link on the output stream and
// keeps it in a record, so commands and tests can see what would be opened.

#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Cam {

class IShellOpener {
public:
    virtual ~IShellOpener() = default;
    virtual void Open(std::wstring_view uri) = 0;
};

class RecordingShellOpener : public IShellOpener {
public:
    // Records the link and writes "open LINK" (control characters escaped).
    void Open(std::wstring_view uri) override;
    std::vector<std::wstring> GetRecord() const;
    void ClearRecord();
    // Where the lines go (standard output unless set; null: nowhere).
    void SetOutput(std::ostream* out);

private:
    mutable std::mutex mutex_;
    std::vector<std::wstring> record_;
    std::ostream* out_ = nullptr;
    bool outSet_ = false;
};

// The opener of the process; the recording one until another is installed.
IShellOpener& GetShellOpener();
RecordingShellOpener& GetRecordingShellOpener();
// Installs an opener (null restores the recording one); answers the previous.
IShellOpener* SetShellOpener(IShellOpener* opener);

}  // namespace Kavri::Cam
