#pragma once
// Diagnostic dumps of calculation inputs: a kernel object into a kernel binary
// file, kernel curves and surfaces into an IGES file. Files are named after a
// caller-given name and the local time and go into a caller-given folder, or
// into the dump folder setting when the caller gives none.

#include <filesystem>
#include <string>
#include <string_view>

class mwGeoLib;
class mwCurve;
class mwCurvArray;
class mwSurfArray;

namespace Kavri::Cam::MW {

class GeoLibReport {
public:
    // The local time as yyyy-mm-dd_hh-mm-ss.
    static std::wstring GetTimeStamp();

    // folder + name + "_" + time stamp + ".bin". An empty folder is the dump
    // folder setting. The folder's last element is dropped unless it ends with
    // a separator (/tmp/dumps gives a file in /tmp/), and the file name's part
    // from its last point on is replaced by the extension (Op.2 gives Op.bin).
    // The name is made safe for a file name first (see SafeFileNamePart).
    static std::filesystem::path GetPath(std::filesystem::path folder, std::wstring_view name);

    // Writes the kernel object with its checksum into the file GetPath names;
    // the kernel's errors (misc::mwException) reach the caller. True when it returns.
    static bool transmit(const mwGeoLib& geoLib, std::wstring_view name, std::filesystem::path folder);
    // Writes nothing; true.
    static bool Transmit(const mwGeoLib& geoLib, std::wstring_view name, std::filesystem::path folder);

    // The dump folder setting, ending with a separator; the system's temporary
    // folder unless set.
    static std::filesystem::path GetDumpFolder();
    // Sets it; an empty path restores the system's temporary folder.
    static void SetDumpFolder(std::filesystem::path folder);
};

class MWReport {
public:
    // Write the IGES file of GetPath with the extension "iges" (kernel units
    // millimetres, resolution 0.001). Nothing escapes: a failure is written to
    // the diagnostics log.
    static void ToIges(const mwSurfArray& surfaces, const mwCurvArray& curves, std::wstring_view name,
                       std::filesystem::path folder);
    static void ToIges(const mwCurvArray& curves, std::wstring_view name, std::filesystem::path folder);
    static void ToIges(const mwCurve& curve, std::wstring_view name, std::filesystem::path folder);
    static void ToIges(const mwSurfArray& surfaces, std::wstring_view name, std::filesystem::path folder);
};

// A name taken from a document, made safe as the start of a file name: path
// separators and control characters become "_", and the name is cut (at a
// character boundary) to at most maxBytes bytes of UTF-8.
std::wstring SafeFileNamePart(std::wstring_view name, std::size_t maxBytes);

}  // namespace Kavri::Cam::MW
