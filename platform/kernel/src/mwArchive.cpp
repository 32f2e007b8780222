#include "kavri/kernel/mwArchive.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <optional>
#include <string_view>
#include <nlohmann/json.hpp>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/win/Utf16.h"

namespace kvmw {

namespace {

// Little-endian on the wire; the host is little-endian (checked below), so values
// are copied as they are.
static_assert(std::endian::native == std::endian::little, "the byte forms assume a little-endian host");

template <class T>
void PutRaw(std::vector<std::uint8_t>& b, const T& v) {
    std::size_t at = b.size();
    b.resize(at + sizeof(T));
    std::memcpy(b.data() + at, &v, sizeof(T));
}
void PutU8(std::vector<std::uint8_t>& b, std::uint8_t v) { b.push_back(v); }
void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) { PutRaw(b, v); }
void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) { PutRaw(b, v); }
void PutU64(std::vector<std::uint8_t>& b, std::uint64_t v) { PutRaw(b, v); }
template <class T>
void PutArray(std::vector<std::uint8_t>& b, const std::vector<T>& v) {
    if (v.empty()) return;
    std::size_t at = b.size();
    b.resize(at + v.size() * sizeof(T));
    std::memcpy(b.data() + at, v.data(), v.size() * sizeof(T));
}
void PutF64(std::vector<std::uint8_t>& b, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    PutU64(b, bits);
}
void PatchU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t GetU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(p[i]) << (8 * i);
    return v;
}
std::uint64_t GetU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}
double GetF64(const std::uint8_t* p) {
    std::uint64_t bits = GetU64(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

const char* TagName(Tag t) {
    switch (t) {
        case Tag::Bool: return "bool";
        case Tag::Int16: return "int16";
        case Tag::Int32: return "int32";
        case Tag::UInt32: return "uint32";
        case Tag::Int64: return "int64";
        case Tag::Double: return "double";
        case Tag::String: return "string";
        case Tag::Point3: return "point3";
        case Tag::Point2: return "point2";
        case Tag::Doubles: return "double array";
        case Tag::Floats: return "float array";
        case Tag::Int32s: return "int32 array";
        case Tag::Block: return "block";
        case Tag::Array: return "array";
        case Tag::Object: return "object";
    }
    return "unknown";
}

// Largest name and type-name length accepted (names are kernel member names).
constexpr std::size_t kMaxName = 256;

// Labels of a path in error messages beyond which the middle is left out.
constexpr std::size_t kPathEnds = 6;

}  // namespace

// ---------------------------------------------------------------- writer

struct BinaryWriter::Impl {
    enum Kind { Block, Array };
    struct Ctx {
        Kind kind;
        std::size_t countAt;  // where the block's field count is patched
        std::uint32_t count;  // fields written so far (blocks)
        std::size_t lenAt;    // where the enclosing value length is patched (0 for the root)
    };
    std::vector<std::uint8_t> out;
    std::vector<Ctx> stack;

    Impl() {
        stack.push_back({Block, 0, 0, 0});
        PutU32(out, 0);
    }

    // Starts a value: its name (inside blocks), tag and length placeholder; returns
    // the position of the length.
    std::size_t Start(const char* name, Tag tag) {
        Ctx& c = stack.back();
        if (c.kind == Block) {
            std::size_t n = name ? std::strlen(name) : 0;
            PutU16(out, static_cast<std::uint16_t>(n));
            out.insert(out.end(), name, name + n);
            ++c.count;
        }
        PutU8(out, static_cast<std::uint8_t>(tag));
        std::size_t at = out.size();
        PutU32(out, 0);
        return at;
    }
    void End(std::size_t lenAt) { PatchU32(out, lenAt, static_cast<std::uint32_t>(out.size() - lenAt - 4)); }
};

BinaryWriter::BinaryWriter() : impl_(std::make_unique<Impl>()) {}
BinaryWriter::~BinaryWriter() = default;

void BinaryWriter::Value(const char* name, bool& v) {
    auto at = impl_->Start(name, Tag::Bool);
    PutU8(impl_->out, v ? 1 : 0);
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::int16_t& v) {
    auto at = impl_->Start(name, Tag::Int16);
    PutU16(impl_->out, static_cast<std::uint16_t>(v));
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::int32_t& v) {
    auto at = impl_->Start(name, Tag::Int32);
    PutU32(impl_->out, static_cast<std::uint32_t>(v));
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::uint32_t& v) {
    auto at = impl_->Start(name, Tag::UInt32);
    PutU32(impl_->out, v);
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::int64_t& v) {
    auto at = impl_->Start(name, Tag::Int64);
    PutU64(impl_->out, static_cast<std::uint64_t>(v));
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, double& v) {
    auto at = impl_->Start(name, Tag::Double);
    PutF64(impl_->out, v);
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, misc::mwstring& v) {
    auto at = impl_->Start(name, Tag::String);
    std::string u = Kavri::Win::ToUtf8(v);
    impl_->out.insert(impl_->out.end(), u.begin(), u.end());
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, cadcam::mwTPoint3d<double>& v) {
    auto at = impl_->Start(name, Tag::Point3);
    PutF64(impl_->out, v.x());
    PutF64(impl_->out, v.y());
    PutF64(impl_->out, v.z());
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, cadcam::mwTPoint2d<double>& v) {
    auto at = impl_->Start(name, Tag::Point2);
    PutF64(impl_->out, v.x());
    PutF64(impl_->out, v.y());
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::vector<double>& v) {
    auto at = impl_->Start(name, Tag::Doubles);
    PutArray(impl_->out, v);
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::vector<float>& v) {
    auto at = impl_->Start(name, Tag::Floats);
    PutArray(impl_->out, v);
    impl_->End(at);
}
void BinaryWriter::Value(const char* name, std::vector<std::int32_t>& v) {
    auto at = impl_->Start(name, Tag::Int32s);
    PutArray(impl_->out, v);
    impl_->End(at);
}
bool BinaryWriter::BeginBlock(const char* name) {
    auto at = impl_->Start(name, Tag::Block);
    std::size_t countAt = impl_->out.size();
    PutU32(impl_->out, 0);
    impl_->stack.push_back({Impl::Block, countAt, 0, at});
    return true;
}
void BinaryWriter::EndBlock() {
    Impl::Ctx c = impl_->stack.back();
    impl_->stack.pop_back();
    PatchU32(impl_->out, c.countAt, c.count);
    impl_->End(c.lenAt);
}
bool BinaryWriter::BeginArray(const char* name, std::size_t& count) {
    auto at = impl_->Start(name, Tag::Array);
    PutU32(impl_->out, static_cast<std::uint32_t>(count));
    impl_->stack.push_back({Impl::Array, 0, 0, at});
    return true;
}
void BinaryWriter::EndArray() {
    Impl::Ctx c = impl_->stack.back();
    impl_->stack.pop_back();
    impl_->End(c.lenAt);
}
bool BinaryWriter::BeginObject(const char* name, std::string& typeName, bool& present) {
    auto at = impl_->Start(name, Tag::Object);
    PutU8(impl_->out, present ? 1 : 0);
    std::string t = present ? typeName : std::string();
    PutU16(impl_->out, static_cast<std::uint16_t>(t.size()));
    impl_->out.insert(impl_->out.end(), t.begin(), t.end());
    std::size_t countAt = impl_->out.size();
    PutU32(impl_->out, 0);
    impl_->stack.push_back({Impl::Block, countAt, 0, at});
    return true;
}
void BinaryWriter::EndObject() { EndBlock(); }
void BinaryWriter::Fail(const std::string& message) {
    throw misc::mwException(misc::mwErrorCodes::General, ("Serialize: " + message).c_str());
}
std::vector<std::uint8_t> BinaryWriter::Finish() {
    PatchU32(impl_->out, 0, impl_->stack.front().count);
    return std::move(impl_->out);
}

// ---------------------------------------------------------------- reader

struct BinaryReader::Impl {
    struct Entry {
        Tag tag;
        const std::uint8_t* p;
        std::size_t len;
    };
    struct Ctx {
        bool isArray;
        std::vector<std::pair<std::string_view, Entry>> fields;  // blocks, sorted by name
        const std::uint8_t* cur = nullptr;                  // arrays
        const std::uint8_t* end = nullptr;
        std::size_t remaining = 0;
        std::size_t index = 0;
        std::string label;
    };
    std::string what;
    std::vector<Ctx> stack;

    [[noreturn]] void Fail(const std::string& msg, int code = misc::mwErrorCodes::BadData) const {
        std::vector<const std::string*> labels;
        for (const auto& c : stack)
            if (!c.label.empty()) labels.push_back(&c.label);
        std::string path;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // A deep path keeps its first and last labels.
            if (labels.size() > 2 * kPathEnds && i >= kPathEnds && i < labels.size() - kPathEnds) {
                if (i == kPathEnds) path += "...";
                continue;
            }
            const std::string& label = *labels[i];
            if (!path.empty() && label[0] != '[') path += '.';
            path += label;
        }
        std::string text = "Deserialize " + what + (path.empty() ? std::string() : " at " + path) + ": " + msg;
        throw misc::mwException(code, text.c_str());
    }

    // Every nested block, object and array is one level; reading them recurses,
    // so the depth is bounded before the stack of the thread is at risk.
    void CheckDepth() const {
        if (stack.size() >= kMaxReadDepth)
            Fail("values nested deeper than " + std::to_string(kMaxReadDepth) +
                 " levels are not accepted (no kernel object nests that deep)");
    }

    Ctx ParseBlock(const std::uint8_t* p, std::size_t n, std::string label) {
        CheckDepth();
        Ctx c{false, {}, nullptr, nullptr, 0, 0, std::move(label)};
        stack.push_back(std::move(c));  // for error paths
        if (n < 4) Fail("block of " + std::to_string(n) + " bytes is too short for its field count");
        std::uint32_t count = GetU32(p);
        std::size_t pos = 4;
        // A field takes at least 7 bytes: name length, tag and value length.
        if (count > (n - pos) / 7)
            Fail("field count " + std::to_string(count) + " exceeds what " + std::to_string(n - pos) + " bytes can hold");
        for (std::uint32_t k = 0; k < count; ++k) {
            if (n - pos < 2) Fail("bytes run short in field " + std::to_string(k));
            std::size_t nameLen = GetU16(p + pos);
            pos += 2;
            if (nameLen > kMaxName || n - pos < nameLen + 5)
                Fail("bytes run short or name too long in field " + std::to_string(k));
            std::string_view name(reinterpret_cast<const char*>(p + pos), nameLen);
            pos += nameLen;
            Tag tag = static_cast<Tag>(p[pos]);
            std::size_t len = GetU32(p + pos + 1);
            pos += 5;
            if (len > n - pos)
                Fail("field '" + std::string(name) + "' claims " + std::to_string(len) + " bytes but " +
                     std::to_string(n - pos) + " remain");
            stack.back().fields.emplace_back(name, Entry{tag, p + pos, len});
            pos += len;
        }
        if (pos != n) Fail(std::to_string(n - pos) + " unexpected bytes after the fields");
        auto& f = stack.back().fields;
        std::sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < f.size(); ++i)
            if (f[i].first == f[i - 1].first) Fail("field '" + std::string(f[i].first) + "' appears twice");
        Ctx out = std::move(stack.back());
        stack.pop_back();
        return out;
    }

    // The entry of a named field (blocks) or the next element (arrays); none when a
    // block has no such field.
    std::optional<Entry> Next(const char* name) {
        Ctx& c = stack.back();
        if (!c.isArray) {
            std::string_view key(name ? name : "");
            auto it = std::lower_bound(c.fields.begin(), c.fields.end(), key,
                                       [](const auto& a, std::string_view k) { return a.first < k; });
            if (it == c.fields.end() || it->first != key) return std::nullopt;
            return it->second;
        }
        if (c.remaining == 0) Fail("more elements requested than the array holds");
        std::size_t left = static_cast<std::size_t>(c.end - c.cur);
        if (left < 5) Fail("bytes run short at element " + std::to_string(c.index));
        Tag tag = static_cast<Tag>(c.cur[0]);
        std::size_t len = GetU32(c.cur + 1);
        if (len > left - 5)
            Fail("element " + std::to_string(c.index) + " claims " + std::to_string(len) + " bytes but " +
                 std::to_string(left - 5) + " remain");
        Entry e{tag, c.cur + 5, len};
        c.cur += 5 + len;
        --c.remaining;
        ++c.index;
        return e;
    }

    std::string Label(const char* name) const {
        if (name) return name;
        const Ctx& c = stack.back();
        return "[" + std::to_string(c.index == 0 ? 0 : c.index - 1) + "]";
    }

    void Expect(const Entry& e, Tag tag, const char* name, std::size_t len = SIZE_MAX) {
        if (e.tag != tag)
            Fail("field '" + Label(name) + "' is a " + TagName(e.tag) + ", expected a " + TagName(tag));
        if (len != SIZE_MAX && e.len != len)
            Fail("field '" + Label(name) + "' has " + std::to_string(e.len) + " bytes, expected " + std::to_string(len));
    }
};

BinaryReader::BinaryReader(const std::uint8_t* data, std::size_t size, std::string what)
    : impl_(std::make_unique<Impl>()) {
    impl_->what = std::move(what);
    static const std::uint8_t kEmpty[1] = {0};
    impl_->stack.push_back(impl_->ParseBlock(data ? data : kEmpty, data ? size : 0, std::string()));
}
BinaryReader::~BinaryReader() = default;

#define KV_READ_FIXED(TYPE, TAG, LEN, EXPR)                  \
    void BinaryReader::Value(const char* name, TYPE& v) {   \
        auto e = impl_->Next(name);                          \
        if (!e) return;                                      \
        impl_->Expect(*e, TAG, name, LEN);                   \
        const std::uint8_t* p = e->p;                        \
        v = EXPR;                                            \
    }

KV_READ_FIXED(bool, Tag::Bool, 1, p[0] != 0)
KV_READ_FIXED(std::int16_t, Tag::Int16, 2, static_cast<std::int16_t>(GetU16(p)))
KV_READ_FIXED(std::int32_t, Tag::Int32, 4, static_cast<std::int32_t>(GetU32(p)))
KV_READ_FIXED(std::uint32_t, Tag::UInt32, 4, GetU32(p))
KV_READ_FIXED(std::int64_t, Tag::Int64, 8, static_cast<std::int64_t>(GetU64(p)))
KV_READ_FIXED(double, Tag::Double, 8, GetF64(p))
KV_READ_FIXED(cadcam::mwTPoint3d<double>, Tag::Point3, 24, (cadcam::mwTPoint3d<double>(GetF64(p), GetF64(p + 8), GetF64(p + 16))))
KV_READ_FIXED(cadcam::mwTPoint2d<double>, Tag::Point2, 16, (cadcam::mwTPoint2d<double>(GetF64(p), GetF64(p + 8))))
#undef KV_READ_FIXED

void BinaryReader::Value(const char* name, misc::mwstring& v) {
    auto e = impl_->Next(name);
    if (!e) return;
    impl_->Expect(*e, Tag::String, name);
    v = Kavri::Win::FromUtf8(std::string_view(reinterpret_cast<const char*>(e->p), e->len));
}
void BinaryReader::Value(const char* name, std::vector<double>& v) {
    auto e = impl_->Next(name);
    if (!e) return;
    impl_->Expect(*e, Tag::Doubles, name);
    if (e->len % 8) impl_->Fail("field '" + impl_->Label(name) + "' length is not a multiple of 8");
    v.resize(e->len / 8);
    if (!v.empty()) std::memcpy(v.data(), e->p, e->len);
}
void BinaryReader::Value(const char* name, std::vector<float>& v) {
    auto e = impl_->Next(name);
    if (!e) return;
    impl_->Expect(*e, Tag::Floats, name);
    if (e->len % 4) impl_->Fail("field '" + impl_->Label(name) + "' length is not a multiple of 4");
    v.resize(e->len / 4);
    if (!v.empty()) std::memcpy(v.data(), e->p, e->len);
}
void BinaryReader::Value(const char* name, std::vector<std::int32_t>& v) {
    auto e = impl_->Next(name);
    if (!e) return;
    impl_->Expect(*e, Tag::Int32s, name);
    if (e->len % 4) impl_->Fail("field '" + impl_->Label(name) + "' length is not a multiple of 4");
    v.resize(e->len / 4);
    if (!v.empty()) std::memcpy(v.data(), e->p, e->len);
}
bool BinaryReader::BeginBlock(const char* name) {
    auto e = impl_->Next(name);
    if (!e) return false;
    impl_->Expect(*e, Tag::Block, name);
    impl_->stack.push_back(impl_->ParseBlock(e->p, e->len, impl_->Label(name)));
    return true;
}
void BinaryReader::EndBlock() { impl_->stack.pop_back(); }
bool BinaryReader::BeginArray(const char* name, std::size_t& count) {
    auto e = impl_->Next(name);
    if (!e) return false;
    impl_->Expect(*e, Tag::Array, name);
    if (e->len < 4) impl_->Fail("array '" + impl_->Label(name) + "' is too short for its count");
    std::size_t n = GetU32(e->p);
    // An element takes at least 5 bytes (tag and length).
    if (n > (e->len - 4) / 5)
        impl_->Fail("array '" + impl_->Label(name) + "' claims " + std::to_string(n) + " elements in " +
                    std::to_string(e->len - 4) + " bytes");
    impl_->CheckDepth();
    Impl::Ctx c{true, {}, e->p + 4, e->p + e->len, n, 0, impl_->Label(name)};
    impl_->stack.push_back(std::move(c));
    count = n;
    return true;
}
void BinaryReader::EndArray() {
    const Impl::Ctx& c = impl_->stack.back();
    if (c.remaining != 0 || c.cur != c.end) impl_->Fail("array holds elements or bytes that were not read");
    impl_->stack.pop_back();
}
bool BinaryReader::BeginObject(const char* name, std::string& typeName, bool& present) {
    auto e = impl_->Next(name);
    if (!e) return false;
    impl_->Expect(*e, Tag::Object, name);
    if (e->len < 3) impl_->Fail("object '" + impl_->Label(name) + "' is too short");
    present = e->p[0] != 0;
    std::size_t tl = GetU16(e->p + 1);
    if (tl > kMaxName || tl > e->len - 3) impl_->Fail("object '" + impl_->Label(name) + "' has a bad type name length");
    typeName.assign(reinterpret_cast<const char*>(e->p + 3), tl);
    impl_->stack.push_back(impl_->ParseBlock(e->p + 3 + tl, e->len - 3 - tl, impl_->Label(name)));
    return true;
}
void BinaryReader::EndObject() { impl_->stack.pop_back(); }
void BinaryReader::Fail(const std::string& message) { impl_->Fail(message); }

// ---------------------------------------------------------------- JSON

namespace {
nlohmann::json DecodeValue(Tag tag, const std::uint8_t* p, std::size_t len);

nlohmann::json DecodeBlockJson(const std::uint8_t* p, std::size_t n) {
    nlohmann::json obj = nlohmann::json::object();
    if (n < 4) return obj;
    std::uint32_t count = GetU32(p);
    std::size_t pos = 4;
    for (std::uint32_t k = 0; k < count && n - pos >= 2; ++k) {
        std::size_t nameLen = GetU16(p + pos);
        pos += 2;
        if (n - pos < nameLen + 5) break;
        std::string name(reinterpret_cast<const char*>(p + pos), nameLen);
        pos += nameLen;
        Tag tag = static_cast<Tag>(p[pos]);
        std::size_t len = GetU32(p + pos + 1);
        pos += 5;
        if (len > n - pos) break;
        obj[name] = DecodeValue(tag, p + pos, len);
        pos += len;
    }
    return obj;
}

nlohmann::json JsonNumber(double d) { return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr); }

nlohmann::json DecodeValue(Tag tag, const std::uint8_t* p, std::size_t len) {
    switch (tag) {
        case Tag::Bool: return len >= 1 && p[0] != 0;
        case Tag::Int16: return len >= 2 ? nlohmann::json(static_cast<std::int16_t>(GetU16(p))) : nlohmann::json();
        case Tag::Int32: return len >= 4 ? nlohmann::json(static_cast<std::int32_t>(GetU32(p))) : nlohmann::json();
        case Tag::UInt32: return len >= 4 ? nlohmann::json(GetU32(p)) : nlohmann::json();
        case Tag::Int64: return len >= 8 ? nlohmann::json(static_cast<std::int64_t>(GetU64(p))) : nlohmann::json();
        case Tag::Double: return len >= 8 ? JsonNumber(GetF64(p)) : nlohmann::json();
        case Tag::String: return std::string(reinterpret_cast<const char*>(p), len);
        case Tag::Point3:
            return len >= 24 ? nlohmann::json::array({JsonNumber(GetF64(p)), JsonNumber(GetF64(p + 8)), JsonNumber(GetF64(p + 16))})
                             : nlohmann::json();
        case Tag::Point2:
            return len >= 16 ? nlohmann::json::array({JsonNumber(GetF64(p)), JsonNumber(GetF64(p + 8))}) : nlohmann::json();
        case Tag::Doubles: {
            auto a = nlohmann::json::array();
            for (std::size_t i = 0; i + 8 <= len; i += 8) a.push_back(JsonNumber(GetF64(p + i)));
            return a;
        }
        case Tag::Floats: {
            auto a = nlohmann::json::array();
            for (std::size_t i = 0; i + 4 <= len; i += 4) {
                std::uint32_t bits = GetU32(p + i);
                float f;
                std::memcpy(&f, &bits, 4);
                a.push_back(JsonNumber(f));
            }
            return a;
        }
        case Tag::Int32s: {
            auto a = nlohmann::json::array();
            for (std::size_t i = 0; i + 4 <= len; i += 4) a.push_back(static_cast<std::int32_t>(GetU32(p + i)));
            return a;
        }
        case Tag::Block: return DecodeBlockJson(p, len);
        case Tag::Array: {
            auto a = nlohmann::json::array();
            if (len < 4) return a;
            std::uint32_t count = GetU32(p);
            std::size_t pos = 4;
            for (std::uint32_t k = 0; k < count && len - pos >= 5; ++k) {
                Tag t = static_cast<Tag>(p[pos]);
                std::size_t l = GetU32(p + pos + 1);
                pos += 5;
                if (l > len - pos) break;
                a.push_back(DecodeValue(t, p + pos, l));
                pos += l;
            }
            return a;
        }
        case Tag::Object: {
            if (len < 3 || p[0] == 0) return nullptr;
            std::size_t tl = GetU16(p + 1);
            if (tl > len - 3) return nullptr;
            nlohmann::json o = nlohmann::json::object();
            o["@type"] = std::string(reinterpret_cast<const char*>(p + 3), tl);
            nlohmann::json fields = DecodeBlockJson(p + 3 + tl, len - 3 - tl);
            for (auto& [k, v] : fields.items()) o[k] = v;
            return o;
        }
    }
    return nullptr;
}
}  // namespace

std::string DumpFieldsJson(const std::vector<std::uint8_t>& encodedBlock, int indent) {
    return DecodeBlockJson(encodedBlock.data(), encodedBlock.size()).dump(indent);
}

}  // namespace kvmw
