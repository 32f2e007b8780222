#pragma once
// Reading JSON with the place of every value: each Place knows its JSON
// pointer, and every error thrown from it names the file and that pointer.

#include "kavri/host/DocumentLoader.h"
#include "kavri/math/Vector.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Kavri::Cam::DocumentReading {

using Json = nlohmann::json;

// Counts the array elements a reading visits (every list of a document is
// read element by element), so that a long reading can tell how far it has
// come and be stopped: every kEvery visits `tick` gets the count, and may
// throw to end the reading.
struct VisitCounter {
    static constexpr std::size_t kEvery = 1024;
    std::function<void(std::size_t visited)> tick;
    std::size_t visited = 0;
    void Visit() {
        if (++visited % kEvery == 0 && tick) tick(visited);
    }
};

class Place {
public:
    // `visits`, when given, counts the elements read through this place.
    Place(const Json& value, std::string pointer, const std::string& file, VisitCounter* visits = nullptr)
        : value_(&value), pointer_(std::move(pointer)), file_(&file), visits_(visits) {}

    const Json& Value() const { return *value_; }
    const std::string& Pointer() const { return pointer_; }
    [[noreturn]] void Fail(const std::string& message) const;

    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }
    bool IsString() const { return value_->is_string(); }
    bool IsNumber() const { return value_->is_number(); }
    bool Has(std::string_view key) const;

    // An object whose members all are among `allowed`.
    const Place& ExpectObject(std::initializer_list<std::string_view> allowed) const;
    // An object with members of any names.
    const Place& ExpectAnyObject() const;
    const Place& ExpectArray() const;
    Place Member(std::string_view key) const;  // fails when missing
    std::optional<Place> OptionalMember(std::string_view key) const;
    Place At(size_t index) const;
    size_t Size() const { return value_->size(); }

    std::string String() const;
    double Number() const;
    int Integer() const;
    bool Boolean() const;
    // 1 to 64 characters of letters, digits, '_', '-' and '.'.
    std::string Id() const;
    KVM::SSE::Vector3d Vector3(double scale) const;
    KVM::SSE::Vector2d Vector2(double scale) const;

private:
    const Json* value_;
    std::string pointer_;
    const std::string* file_;
    VisitCounter* visits_;
};

// The text of a document file, read without blocking and within the size
// bound; fails (with `fileName`) for a file that is missing, is no regular
// file or is too large.
std::string ReadDocumentFile(const std::filesystem::path& path, const std::string& fileName);

// The JSON tree of a document's text. Fails at the place of the fault for
// text that is no JSON, numbers beyond the range of a double, nesting deeper
// than kMaxDocumentNesting and a member name given twice in one object. The
// parse never recurses, so no text can exhaust the stack.
Json ParseDocumentText(std::string_view text, const std::string& fileName);

// The same, watched: `tick` gets the count of bytes parsed every 64 KiB and
// may throw to end the parse; `arrayElements` the number of array elements in
// the tree.
Json ParseDocumentText(std::string_view text, const std::string& fileName,
                       const std::function<void(std::size_t parsed)>& tick, std::size_t& arrayElements);

// The kind of geometry file ("STEP", "BREP", "STL" or "IGES") a document
// file holds instead of a document, known by its first bytes or its name's
// ending; empty for anything else, and for any text that opens as JSON does.
std::string GeometryFileKind(std::string_view text, const std::filesystem::path& path);

// What a path names when it is no regular file ("a directory", "a named pipe
// (FIFO)", ...); "nothing" when it does not exist; empty for a regular file.
std::string NonRegularFileKind(const std::filesystem::path& path);

// Text from a document or a command line as one plain line, by the escaping
// rule of kavri/win/PrintableText.h.
std::string PrintableText(std::string_view text);

// A member name as a step of the place an error names: as it is, or in
// double quotes when it holds a '/' or a quote.
std::string PointerToken(std::string_view key);
// A readable list of names: "a", "b", "c" (or "none").
std::string QuotedList(const std::vector<std::string>& names);
// The plural of a kind of object the document names ("bodies", "vertices", "tools").
std::string PluralOf(const std::string& kind);

}  // namespace Kavri::Cam::DocumentReading
