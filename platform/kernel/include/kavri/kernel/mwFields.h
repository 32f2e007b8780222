#pragma once
// Field machinery of the kernel stand-in's parameter blocks.
//
// Every parameter block lists its fields once, in an X-macro, and gets from it:
// a member per field, the kernel-named setter and getter (SetCutTolerance /
// GetCutTolerance), and a Fields(visitor) walk that the JSON dump, the binary
// serialisation and the comparison use. Adding a kernel setter to a block is one
// line in its list; the binary form is tagged by field name, so files written
// before the line was added still load (the new field keeps its default).
//
//   #define MW_MY_BLOCK_FIELDS(V, B)  (backslash)
//       V(double, CutTolerance, 0.01)  (backslash)
//       B(mwLinkParams, LinkParams, {})
//   class mwMyBlock { MW_DECLARE_FIELDS(MW_MY_BLOCK_FIELDS) };
//
// V(type, Name, default): a value; Set##Name(value), Get##Name() const.
// B(type, Name, default): a nested object (block, array, record) reached by reference;
//   Get##Name() (mutable and const), Set##Name(value).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwDefs.h"

namespace kvmw {

class mwFieldVisitor {
public:
    virtual ~mwFieldVisitor() = default;
    virtual bool Reading() const = 0;

    // Primitive values. name is null for the elements of an array.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, std::int16_t& v) = 0;
    virtual void Value(const char* name, std::int32_t& v) = 0;
    virtual void Value(const char* name, std::uint32_t& v) = 0;
    virtual void Value(const char* name, std::int64_t& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, misc::mwstring& v) = 0;
    virtual void Value(const char* name, cadcam::mwTPoint3d<double>& v) = 0;
    virtual void Value(const char* name, cadcam::mwTPoint2d<double>& v) = 0;
    virtual void Value(const char* name, std::vector<double>& v) = 0;
    virtual void Value(const char* name, std::vector<float>& v) = 0;
    virtual void Value(const char* name, std::vector<std::int32_t>& v) = 0;

    // A nested block. Returns false when a reader has no such field; the block then
    // keeps its values and EndBlock is not called.
    virtual bool BeginBlock(const char* name) = 0;
    virtual void EndBlock() = 0;
    // An array of count elements. A writer passes count; a reader sets it (bounded by
    // the bytes that remain). Returns false when a reader has no such field.
    virtual bool BeginArray(const char* name, std::size_t& count) = 0;
    virtual void EndArray() = 0;
    // A polymorphic object behind a shared pointer: its kernel type name and whether
    // it is present. Returns false when a reader has no such field.
    virtual bool BeginObject(const char* name, std::string& typeName, bool& present) = 0;
    virtual void EndObject() = 0;
    // Refuses what was read (raises misc::mwException naming the field being read).
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

template <class T>
concept FieldBlock = requires(T& t, mwFieldVisitor& v) { t.Fields(v); };

template <class T>
concept PrimitiveField =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
    std::is_same_v<T, misc::mwstring> || std::is_same_v<T, cadcam::mwTPoint3d<double>> ||
    std::is_same_v<T, cadcam::mwTPoint2d<double>> || std::is_same_v<T, std::vector<double>> ||
    std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<std::int32_t>>;

template <PrimitiveField T>
void VisitField(mwFieldVisitor& v, const char* name, T& x) {
    v.Value(name, x);
}

template <class T>
    requires std::is_enum_v<T>
void VisitField(mwFieldVisitor& v, const char* name, T& x) {
    std::int32_t i = static_cast<std::int32_t>(x);
    v.Value(name, i);
    x = static_cast<T>(i);
}

template <FieldBlock T>
void VisitField(mwFieldVisitor& v, const char* name, T& x) {
    if (v.BeginBlock(name)) {
        x.Fields(v);
        v.EndBlock();
    }
}

template <class T>
    requires(!PrimitiveField<std::vector<T>>)
void VisitField(mwFieldVisitor& v, const char* name, std::vector<T>& x);

template <class T, std::size_t N>
void VisitField(mwFieldVisitor& v, const char* name, std::array<T, N>& x);

template <class T>
void VisitField(mwFieldVisitor& v, const char* name, misc::mwAutoPointer<T>& x);

template <class T>
    requires(!PrimitiveField<std::vector<T>>)
void VisitField(mwFieldVisitor& v, const char* name, std::vector<T>& x) {
    std::size_t count = x.size();
    if (!v.BeginArray(name, count)) return;
    if (v.Reading()) {
        // Elements are added as they are read, so what is allocated follows the
        // bytes actually read, whatever count the bytes claim (the reader has
        // already bounded it by their length).
        x.clear();
        x.reserve(count < 256 ? count : 256);
        for (std::size_t i = 0; i < count; ++i) {
            x.emplace_back();
            VisitField(v, nullptr, x.back());
        }
    } else {
        for (auto& e : x) VisitField(v, nullptr, e);
    }
    v.EndArray();
}

// A fixed-size array: a reader accepts only the same number of elements.
template <class T, std::size_t N>
void VisitField(mwFieldVisitor& v, const char* name, std::array<T, N>& x) {
    std::size_t count = N;
    if (!v.BeginArray(name, count)) return;
    if (count != N) v.Fail("expected " + std::to_string(N) + " elements, found " + std::to_string(count));
    for (auto& e : x) VisitField(v, nullptr, e);
    v.EndArray();
}

// Polymorphic kernel objects (tools, part definitions) have KernelTypeName(),
// Fields(visitor) and a static CreateByTypeName(name) in their base class.
template <class T>
void VisitField(mwFieldVisitor& v, const char* name, misc::mwAutoPointer<T>& x) {
    std::string type = x ? std::string(x->KernelTypeName()) : std::string();
    bool present = static_cast<bool>(x);
    if (!v.BeginObject(name, type, present)) return;
    if (v.Reading()) {
        if (present)
            x = misc::mwAutoPointer<T>(T::CreateByTypeName(type));
        else
            x.Reset();
    }
    if (x) x->Fields(v);
    v.EndObject();
}

// Walks a block that is not modified (writers, dumps).
template <class T>
void VisitConst(mwFieldVisitor& v, const char* name, const T& x) {
    VisitField(v, name, const_cast<T&>(x));
}

}  // namespace kvmw

#define MW_FIELD_DECL_V_(T, N, D)                                  \
public:                                                            \
    void Set##N(const T& value) { m_##N = value; }                 \
    const T& Get##N() const { return m_##N; }                      \
                                                                   \
private:                                                           \
    T m_##N = D;

#define MW_FIELD_DECL_B_(T, N, D)                                  \
public:                                                            \
    void Set##N(const T& value) { m_##N = value; }                 \
    T& Get##N() { return m_##N; }                                  \
    const T& Get##N() const { return m_##N; }                      \
                                                                   \
private:                                                           \
    T m_##N = D;

#define MW_FIELD_VISIT_V_(T, N, D) ::kvmw::VisitField(v_, #N, m_##N);
#define MW_FIELD_VISIT_B_(T, N, D) ::kvmw::VisitField(v_, #N, m_##N);

#define MW_DECLARE_FIELDS(LIST)                                    \
    LIST(MW_FIELD_DECL_V_, MW_FIELD_DECL_B_)                       \
public:                                                            \
    void Fields(::kvmw::mwFieldVisitor& v_) { LIST(MW_FIELD_VISIT_V_, MW_FIELD_VISIT_B_) }

// The same for a block derived from another block: the base's fields come first.
#define MW_DECLARE_FIELDS_DERIVED(BASE, LIST)                      \
    LIST(MW_FIELD_DECL_V_, MW_FIELD_DECL_B_)                       \
public:                                                            \
    void Fields(::kvmw::mwFieldVisitor& v_) {                      \
        BASE::Fields(v_);                                          \
        LIST(MW_FIELD_VISIT_V_, MW_FIELD_VISIT_B_)                 \
    }
