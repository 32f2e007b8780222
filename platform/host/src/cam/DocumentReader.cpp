#include "DocumentReader.h"

#include "kavri/win/PrintableText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Kavri::Cam::DocumentReading {
namespace {

const char* JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "a value of another kind";
    }
}

std::string DescribeMode(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// Closes a file descriptor when it goes.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A JSON value with a number written shortly, for messages.
std::string ShortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// True when a number written with a nonzero digit was read as 0: it lies
// below the smallest (subnormal) number a double holds.
bool Underflows(double v, std::string_view token) {
    if (v != 0) return false;
    const std::string_view mantissa = token.substr(0, token.find_first_of("eE"));
    return mantissa.find_first_of("123456789") != std::string_view::npos;
}

// Builds the tree from the parser's events, keeping the path to the value
// being read so that every fault is named by its JSON pointer.
class TreeBuilder {
public:
    TreeBuilder(Json& root, const std::string& file) : root_(root), file_(file) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const std::string& token) {
        if (Underflows(v, token))
            Fail(Pointer(), "the number " + token +
                                " lies below the smallest number this program holds (about 4.9e-324); write 0 or a larger number");
        return Add(v);
    }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(Json::binary_t&) { return Fail(Pointer(), "binary data has no place in a document"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        Frame& frame = frames_.back();
        if (frame.value->contains(name))
            Fail(Pointer() + "/" + PointerToken(name),
                 "the member \"" + name + "\" appears twice in this object; keep one of them");
        frame.key = name;
        frame.pending = true;
        return true;
    }

    // The array elements stored so far.
    size_t ArrayElements() const { return arrayElements_; }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406)
            Fail(Pointer(), "the number " + token +
                                " lies beyond the range of numbers this program holds (about 1.8e308); write a smaller number");
        std::string what = e.what();
        if (const size_t bracket = what.find("] "); what.starts_with("[json.exception") && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        return Fail(Pointer(), "the file is not valid JSON (" + what + "); correct the text there");
    }

private:
    struct Frame {
        Json* value;
        std::string key;       // the member being read (objects)
        bool pending = false;  // a member name was read and its value is not complete
    };

    [[noreturn]] bool Fail(const std::string& pointer, const std::string& message) const {
        throw DocumentError(file_, pointer, message);
    }

    // The pointer of the value being read: a member named last, or the next
    // element of an array (the open element of an enclosing one).
    std::string Pointer() const {
        std::string pointer;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const bool innermost = i + 1 == frames_.size();
            if (frame.value->is_array()) {
                const size_t size = frame.value->size();
                pointer += "/" + std::to_string(innermost ? size : size - 1);
            } else if (frame.pending) {
                pointer += "/" + PointerToken(frame.key);
            }
        }
        return pointer;
    }

    // Stores a value at the place being read; answers where it now lives.
    Json* Store(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = frames_.back();
        if (frame.value->is_array()) {
            ++arrayElements_;
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        Json* stored = &(*frame.value)[frame.key];
        *stored = std::move(value);
        return stored;
    }

    bool Add(Json&& value) {
        Store(std::move(value));
        if (!frames_.empty()) frames_.back().pending = false;
        return true;
    }

    bool Open(Json&& container) {
        if (frames_.size() >= static_cast<size_t>(kMaxDocumentNesting))
            Fail(Pointer(), "arrays and objects nest deeper than " + std::to_string(kMaxDocumentNesting) +
                                " levels here; no job document needs that many, so the file is damaged or no job document");
        Json* stored = Store(std::move(container));
        frames_.push_back({stored, {}, false});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        if (!frames_.empty()) frames_.back().pending = false;
        return true;
    }

    Json& root_;
    const std::string& file_;
    std::vector<Frame> frames_;
    size_t arrayElements_ = 0;
};

// A character iterator over the text that calls `tick` with the count of
// bytes passed, every kTickBytes of them.
class TickingChars {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    static constexpr size_t kTickBytes = size_t{1} << 16;

    TickingChars() = default;
    TickingChars(const char* at, const char* begin, const std::function<void(size_t)>* tick)
        : at_(at), begin_(begin), next_(begin + kTickBytes), tick_(tick) {}

    reference operator*() const { return *at_; }
    TickingChars& operator++() {
        if (++at_ == next_) {
            next_ += kTickBytes;
            (*tick_)(static_cast<size_t>(at_ - begin_));
        }
        return *this;
    }
    TickingChars operator++(int) {
        TickingChars before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TickingChars& other) const { return at_ == other.at_; }

private:
    const char* at_ = nullptr;
    const char* begin_ = nullptr;
    const char* next_ = nullptr;
    const std::function<void(size_t)>* tick_ = nullptr;
};

}  // namespace

std::string GeometryFileKind(std::string_view text, const std::filesystem::path& path) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    const std::string_view start = first == std::string_view::npos ? std::string_view() : text.substr(first);
    if (start.starts_with("{") || start.starts_with("[") || start.starts_with("\xEF\xBB\xBF")) return "";
    const std::string_view head = text.substr(0, 256);
    if (start.starts_with("ISO-10303-21")) return "STEP";
    if (head.find("CASCADE Topology") != std::string_view::npos) return "BREP";
    if (start.starts_with("solid")) return "STL";
    // Binary STL: an 80-byte header, a count, and 50 bytes a triangle.
    if (text.size() >= 84) {
        std::uint32_t count = 0;
        for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(text[80 + static_cast<size_t>(i)]);
        if (text.size() == 84 + 50 * static_cast<std::uint64_t>(count)) return "STL";
    }
    // IGES: lines of 80 columns, the first of the start section ("S" in 73).
    const size_t lineEnd = text.find_first_of("\r\n");
    if ((lineEnd == 80 || lineEnd == std::string_view::npos) && text.size() >= 80 && text[72] == 'S') return "IGES";
    std::string ending = path.extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == ".step" || ending == ".stp") return "STEP";
    if (ending == ".brep" || ending == ".brp") return "BREP";
    if (ending == ".stl") return "STL";
    if (ending == ".igs" || ending == ".iges") return "IGES";
    return "";
}

std::string NonRegularFileKind(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? "nothing" : "unreadable";
    return DescribeMode(info.st_mode);
}

std::string ReadDocumentFile(const std::filesystem::path& path, const std::string& fileName) {
    auto fail = [&fileName](const std::string& message) -> std::string { throw DocumentError(fileName, "", message); };
    // Non-blocking, so that a named pipe without a writer cannot hold the program.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail("cannot open the document file: " + path.string() + " does not exist; check the name and the folder");
        fail("cannot open the document file " + path.string() + ": " + std::strerror(error) +
             "; check that it is readable");
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) fail(std::string("cannot read the document file: ") + std::strerror(errno));
    if (const std::string kind = DescribeMode(info.st_mode); !kind.empty())
        fail(path.string() + " is " + kind + ", not a document file; name a job document (*.kcam.json)");
    const auto tooLarge = [&](const std::string& size) {
        return fail("the document is " + size + " bytes long, more than the " + std::to_string(kMaxDocumentBytes) +
                    " bytes (64 MiB) a document may have; keep solids in geometry files beside the document");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxDocumentBytes) tooLarge(std::to_string(info.st_size));
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t length = 0;
    while (true) {
        if (length == text.size()) {
            // The file may have grown since it was measured: read on, within the bound.
            if (text.size() >= kMaxDocumentBytes + 1) break;
            text.resize(std::min<size_t>(std::max<size_t>(text.size() * 2, 4096), kMaxDocumentBytes + 1));
        }
        const ssize_t n = ::read(file.fd, text.data() + length, text.size() - length);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(std::string("cannot read the document file: ") + std::strerror(errno));
        }
        if (n == 0) break;
        length += static_cast<size_t>(n);
    }
    if (length > kMaxDocumentBytes) tooLarge("more than " + std::to_string(kMaxDocumentBytes));
    text.resize(length);
    return text;
}

Json ParseDocumentText(std::string_view text, const std::string& fileName) {
    Json root;
    TreeBuilder builder(root, fileName);
    Json::sax_parse(text, &builder);
    return root;
}

Json ParseDocumentText(std::string_view text, const std::string& fileName, const std::function<void(size_t)>& tick,
                       size_t& arrayElements) {
    Json root;
    TreeBuilder builder(root, fileName);
    const char* begin = text.data();
    Json::sax_parse(TickingChars(begin, begin, &tick), TickingChars(begin + text.size(), begin, &tick), &builder);
    arrayElements = builder.ArrayElements();
    return root;
}

std::string PrintableText(std::string_view text) { return Win::PrintableText(text); }

std::string PointerToken(std::string_view key) {
    // A member name holding a '/' (a parameter path) stands in quotes, so the
    // place reads as the document writes it.
    if (key.find('/') == std::string_view::npos && key.find('"') == std::string_view::npos) return std::string(key);
    std::string out = "\"";
    for (char c : key) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string PluralOf(const std::string& kind) {
    if (kind.ends_with("ex")) return kind.substr(0, kind.size() - 2) + "ices";
    const bool consonantY = kind.size() > 1 && kind.back() == 'y' &&
                            std::string_view("aeiou").find(kind[kind.size() - 2]) == std::string_view::npos;
    return consonantY ? kind.substr(0, kind.size() - 1) + "ies" : kind + "s";
}

std::string QuotedList(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

void Place::Fail(const std::string& message) const { throw DocumentError(*file_, pointer_, message); }

bool Place::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

const Place& Place::ExpectObject(std::initializer_list<std::string_view> allowed) const {
    if (!value_->is_object()) Fail(std::string("expected an object, found ") + JsonTypeName(*value_));
    for (const auto& [key, unused] : value_->items()) {
        bool known = false;
        for (auto a : allowed) known = known || a == key;
        if (!known) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            throw DocumentError(*file_, pointer_ + "/" + PointerToken(key),
                                "unknown member \"" + key + "\"; the members allowed here are " + QuotedList(names));
        }
    }
    return *this;
}

const Place& Place::ExpectAnyObject() const {
    if (!value_->is_object()) Fail(std::string("expected an object, found ") + JsonTypeName(*value_));
    return *this;
}

const Place& Place::ExpectArray() const {
    if (!value_->is_array()) Fail(std::string("expected an array, found ") + JsonTypeName(*value_));
    return *this;
}

Place Place::Member(std::string_view key) const {
    auto member = OptionalMember(key);
    if (!member) Fail("the member \"" + std::string(key) + "\" is missing");
    return *member;
}

std::optional<Place> Place::OptionalMember(std::string_view key) const {
    if (!value_->is_object()) Fail(std::string("expected an object, found ") + JsonTypeName(*value_));
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return Place(*it, pointer_ + "/" + PointerToken(key), *file_, visits_);
}

Place Place::At(size_t index) const {
    if (visits_) visits_->Visit();
    return Place((*value_)[index], pointer_ + "/" + std::to_string(index), *file_, visits_);
}

std::string Place::String() const {
    if (!value_->is_string()) Fail(std::string("expected a text, found ") + JsonTypeName(*value_));
    return value_->get<std::string>();
}

double Place::Number() const {
    if (!value_->is_number()) Fail(std::string("expected a number, found ") + JsonTypeName(*value_));
    const double v = value_->get<double>();
    if (!std::isfinite(v)) Fail("the number is not finite");
    return v;
}

int Place::Integer() const {
    constexpr long long kMin = -2147483648LL, kMax = 2147483647LL;
    const auto outOfRange = [this](const std::string& text) {
        Fail("the number " + text + " is out of range; use a whole number from -2147483648 to 2147483647");
    };
    if (value_->is_number_unsigned()) {
        const auto v = value_->get<Json::number_unsigned_t>();
        if (v > static_cast<Json::number_unsigned_t>(kMax)) outOfRange(std::to_string(v));
        return static_cast<int>(v);
    }
    if (value_->is_number_integer()) {
        const auto v = value_->get<Json::number_integer_t>();
        if (v < kMin || v > kMax) outOfRange(std::to_string(v));
        return static_cast<int>(v);
    }
    if (!value_->is_number()) Fail(std::string("expected a whole number, found ") + JsonTypeName(*value_));
    // Written with a fraction or an exponent: whole numbers are accepted.
    const double v = value_->get<double>();
    if (v != std::floor(v)) Fail("expected a whole number, found " + ShortNumber(v));
    if (v < static_cast<double>(kMin) || v > static_cast<double>(kMax)) outOfRange(ShortNumber(v));
    return static_cast<int>(v);
}

bool Place::Boolean() const {
    if (!value_->is_boolean()) Fail(std::string("expected true or false, found ") + JsonTypeName(*value_));
    return value_->get<bool>();
}

std::string Place::Id() const {
    const std::string id = String();
    bool ok = !id.empty() && id.size() <= 64;
    for (char c : id) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
    if (!ok) Fail("\"" + id + "\" is no valid id: use 1 to 64 letters, digits, '_', '-' or '.'");
    return id;
}

KVM::SSE::Vector3d Place::Vector3(double scale) const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected a point or vector of three numbers");
    return {At(0).Number() * scale, At(1).Number() * scale, At(2).Number() * scale};
}

KVM::SSE::Vector2d Place::Vector2(double scale) const {
    if (!value_->is_array() || value_->size() != 2) Fail("expected a point of two numbers");
    return {At(0).Number() * scale, At(1).Number() * scale};
}

}  // namespace Kavri::Cam::DocumentReading
