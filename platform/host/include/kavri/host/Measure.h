#pragma once
// The host's measuring of model objects. A measurer, which the host gives
// for a model object by its kind (GetMeasurer), answers a measurement asked by a
// named key or by a method number within a measuring context (the objects
// measured and how); an answer may be empty. The sheet measurer measures
// faces: for a conical face the diameters of its two end circles.

#include "kavri/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class CKVObject;

namespace Measure {

// Surface measurement methods of a conical face (metres).
inline constexpr int kConeLargerEndDiameter = 92;
inline constexpr int kConeSmallerEndDiameter = 32;

// A measured number (metres for a length), or no answer.
class Value {
public:
    Value() = default;
    explicit Value(double number) : number_(number) {}
    const std::optional<double>& GetValue() const { return number_; }

private:
    std::optional<double> number_;
};

// What to measure: a property by name ("d", "length") or a method by number.
class Key {
public:
    explicit Key(std::wstring name) : key_(std::move(name)) {}
    explicit Key(int method) : key_(method) {}
    const std::wstring* GetName() const { return std::get_if<std::wstring>(&key_); }
    const int* GetMethod() const { return std::get_if<int>(&key_); }

private:
    std::variant<std::wstring, int> key_;
};

// The objects a measurement is about, and how it is taken.
class Context {
public:
    virtual ~Context() = default;
    virtual bool IsInteractive() const = 0;
    virtual bool IsExact() const = 0;
    virtual bool InDocumentUnits() const = 0;
    // The first object measured, or null.
    virtual CKVObject* GetObject() const = 0;
    virtual uint64_t GetWord() const = 0;
    virtual int GetPrecisionMode() const = 0;
    virtual int GetInteger() const = 0;
    virtual int GetSelectionMode() const = 0;
    virtual int GetObjectCount() const = 0;
    virtual CKVObject* const* GetObjects() const = 0;
    virtual bool IsTemporary() const = 0;
};

class IMeasurer {
public:
    virtual ~IMeasurer() = default;
    virtual Value Measure(const Key& key, Context& context) const = 0;
};

// Answers nothing.
class BaseMeasurer : public IMeasurer {
public:
    Value Measure(const Key&, Context&) const override { return {}; }
};

// Measures the face that is the context's object: a method number asks for
// a surface property of that face; names answer nothing.
class SheetMeasurer : public BaseMeasurer {
public:
    Value Measure(const Key& key, Context& context) const override;

protected:
    // The property `method` of the face (a kernel tag) of a body instance
    // placed by `instance`: of a conical face, the diameter of its larger or
    // smaller end circle. Nothing for another surface or method.
    Value GetSurfaceProperty(int face, const KVM::SSE::Matrix4d& instance, Context& context, int method) const;
};

// The measurer of a model object: the sheet measurer for a face element,
// none for other objects.
const IMeasurer* GetMeasurer(const CKVObject* object);

}  // namespace Measure
