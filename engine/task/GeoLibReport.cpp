#include "engine/task/GeoLibReport.h"

#include "kavri/host/LogDiagnostics.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwIGESTranslator.h"
#include "kavri/win/Utf16.h"

#include <ctime>
#include <mutex>
#include <system_error>

namespace Kavri::Cam::MW {
namespace {

// Level of the diagnostics line of a dump that could not be written.
constexpr int kDiagnosticsLevel = 3;
// Longest file name of the file systems in use, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
// What GetPath adds to the name: "_", the 19 characters of the time stamp and
// the longest extension written (".iges").
constexpr std::size_t kFileNameSuffixBytes = 1 + 19 + 5;

std::mutex& DumpFolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& DumpFolderSetting() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path WithTrailingSeparator(std::filesystem::path folder) {
    if (!folder.empty() && folder.has_filename()) folder /= "";
    return folder;
}

std::filesystem::path SystemTemporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error || folder.empty()) folder = "/tmp";
    return WithTrailingSeparator(folder);
}

std::size_t Utf8Length(wchar_t ch) {
    const auto c = static_cast<std::uint32_t>(ch);
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void LogDumpFailure(std::wstring_view name, const std::string& reason) {
    const std::wstring line = L"The IGES dump \"" + std::wstring(name) + L"\" could not be written: " +
                              Kavri::Win::FromUtf8(reason);
    KVLog_WriteW(kDiagnosticsLevel, line.c_str(), static_cast<int>(line.size()));
}

}  // namespace

std::wstring SafeFileNamePart(std::wstring_view name, std::size_t maxBytes) {
    std::wstring safe;
    std::size_t bytes = 0;
    for (wchar_t ch : name) {
        const bool unsafe = ch == L'/' || ch == L'\\' || static_cast<std::uint32_t>(ch) < 0x20 || ch == 0x7F;
        const wchar_t out = unsafe ? L'_' : ch;
        const std::size_t length = Utf8Length(out);
        if (bytes + length > maxBytes) break;
        bytes += length;
        safe += out;
    }
    return safe;
}

std::wstring GeoLibReport::GetTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[100] = {};
    if (localtime_r(&now, &local)) std::strftime(buffer, sizeof buffer, "%F_%H-%M-%S", &local);
    std::wstring stamp;
    for (const char* p = buffer; *p; ++p) stamp += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return stamp;
}

std::filesystem::path GeoLibReport::GetPath(std::filesystem::path folder, std::wstring_view name) {
    if (folder.empty()) folder = GetDumpFolder();
    const std::wstring fileName =
        SafeFileNamePart(name, kMaxFileNameBytes - kFileNameSuffixBytes) + L"_" + GetTimeStamp();
    folder.remove_filename();
    folder /= std::filesystem::path(Kavri::Win::ToUtf8(fileName));
    folder.replace_extension(".bin");
    return folder;
}

bool GeoLibReport::transmit(const mwGeoLib& geoLib, std::wstring_view name, std::filesystem::path folder) {
    const std::filesystem::path path = GetPath(std::move(folder), name);
    geoLib.Serialize(path.string(), mwGeoLib::mwSerializationSettings{});
    return true;
}

bool GeoLibReport::Transmit(const mwGeoLib&, std::wstring_view, std::filesystem::path) { return true; }

std::filesystem::path GeoLibReport::GetDumpFolder() {
    std::lock_guard<std::mutex> lock(DumpFolderMutex());
    if (DumpFolderSetting().empty()) return SystemTemporaryFolder();
    return DumpFolderSetting();
}

void GeoLibReport::SetDumpFolder(std::filesystem::path folder) {
    std::lock_guard<std::mutex> lock(DumpFolderMutex());
    DumpFolderSetting() = WithTrailingSeparator(std::move(folder));
}

void MWReport::ToIges(const mwSurfArray& surfaces, const mwCurvArray& curves, std::wstring_view name,
                      std::filesystem::path folder) {
    try {
        std::filesystem::path path = GeoLibReport::GetPath(std::move(folder), name);
        path.replace_extension(".iges");
        mwIGESTranslator::IGESWrite(path.string(), surfaces, curves, {}, 1, 0.001);
    } catch (const std::exception& e) {
        LogDumpFailure(name, e.what());
    } catch (...) {
        LogDumpFailure(name, "unknown error");
    }
}

void MWReport::ToIges(const mwCurvArray& curves, std::wstring_view name, std::filesystem::path folder) {
    ToIges(mwSurfArray(), curves, name, std::move(folder));
}

void MWReport::ToIges(const mwCurve& curve, std::wstring_view name, std::filesystem::path folder) {
    mwCurvArray curves;
    curves.AddCurve(curve);
    ToIges(mwSurfArray(), curves, name, std::move(folder));
}

void MWReport::ToIges(const mwSurfArray& surfaces, std::wstring_view name, std::filesystem::path folder) {
    ToIges(surfaces, mwCurvArray(), name, std::move(folder));
}

}  // namespace Kavri::Cam::MW
