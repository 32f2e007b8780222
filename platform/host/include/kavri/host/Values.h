#pragma once
// Parameter values of the host model. A value is owned by exactly one holder
// (a parameter set, a descriptor's default, a collection); Copy makes an
// independent duplicate with every mark the value carries.

#include "kavri/host/Units.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam {

class GenericObjectInfo;
class GenericObjectKey;
class Parameters;
class DoubleValue;
class IntValue;
class BoolValue;
class StringValue;
class ModelRefValue;
class AggregateValue;
class CollectionValue;

enum class ValueKind { Double, Int, Bool, String, ModelRef, Aggregate, Collection };
const char* ValueKindName(ValueKind kind);

// A parameter that a set does not hold, an unbound accessor, a bad path.
class ParameterError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A value of one kind used where another kind is required.
class ValueKindError : public ParameterError {
public:
    using ParameterError::ParameterError;
};

class BaseValue {
public:
    virtual ~BaseValue() = default;
    virtual ValueKind GetKind() const = 0;
    virtual std::unique_ptr<BaseValue> Copy() const = 0;
    // Same kind and same content (numbers compared exactly, after unit conversion).
    virtual bool IsEqualTo(const BaseValue& other) const = 0;

    DoubleValue* AsDouble();
    const DoubleValue* AsDouble() const;
    IntValue* AsInt();
    const IntValue* AsInt() const;
    BoolValue* AsBool();
    const BoolValue* AsBool() const;
    StringValue* AsString();
    const StringValue* AsString() const;
    ModelRefValue* AsModelRef();
    const ModelRefValue* AsModelRef() const;
    AggregateValue* AsAggregate();
    const AggregateValue* AsAggregate() const;
    CollectionValue* AsCollection();
    const CollectionValue* AsCollection() const;

protected:
    BaseValue() = default;
    BaseValue(const BaseValue&) = default;
    BaseValue& operator=(const BaseValue&) = default;
};

// What fills a value taken from a source; non-null exactly while the value is
// marked as taken from source.
struct ValueStrategy {
    const wchar_t* name;
};

// A value that may be taken from a source (the strategy's default getter)
// until the user sets it.
class CalculatedValue : public BaseValue {
public:
    bool IsFromSource() const { return fromSource_; }
    void SetFromSource(bool fromSource) { fromSource_ = fromSource; }
    const ValueStrategy* GetStrategy() const;

protected:
    CalculatedValue() = default;
    explicit CalculatedValue(bool fromSource) : fromSource_(fromSource) {}

private:
    bool fromSource_ = false;
};

class DoubleValue : public CalculatedValue {
public:
    DoubleValue() = default;
    explicit DoubleValue(double value) : value_(value) {}
    DoubleValue(double value, const kvtypes::Unit* unit) : value_(value), unit_(unit) {}

    ValueKind GetKind() const override { return ValueKind::Double; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<DoubleValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    double GetValue() const { return value_; }
    void SetValue(double value) { value_ = value; }
    const kvtypes::Unit* GetUnit() const { return unit_; }
    // Relabels the number; use ConvertToUnit to keep the quantity.
    void SetUnit(const kvtypes::Unit* unit) { unit_ = unit; }
    bool HasUnit() const { return unit_ != nullptr; }
    // Unit type of the value; throws std::logic_error for a value without unit.
    kvtypes::UnitType GetUnitType() const;

    // The number expressed in another unit of the same type (a value without
    // unit answers its number as it is).
    double GetValueAs(const kvtypes::Unit* unit) const { return kvtypes::Unit::Convert(value_, unit_, unit); }
    void SetValueAs(double value, const kvtypes::Unit* unit);
    // Keeps the quantity and changes the unit it is expressed in.
    void ConvertToUnit(const kvtypes::Unit* unit);
    // Takes over another value's number and unit; keeps its own from-source mark.
    void TakeValue(const DoubleValue& other);
    DoubleValue GetAbs() const;

    // Comparisons in this value's unit; `tolerance` widens equality.
    bool IsValueEqual(const DoubleValue& other, double tolerance = 0.0) const;
    bool IsValueNotEqual(const DoubleValue& other, double tolerance = 0.0) const { return !IsValueEqual(other, tolerance); }
    bool IsValueGreater(const DoubleValue& other, double tolerance = 0.0) const;
    bool IsValueGreaterEqual(const DoubleValue& other, double tolerance = 0.0) const;
    bool IsValueLess(const DoubleValue& other, double tolerance = 0.0) const;
    bool IsValueLessEqual(const DoubleValue& other, double tolerance = 0.0) const;

private:
    double OtherInMyUnit(const DoubleValue& other) const { return other.GetValueAs(unit_ ? unit_ : other.unit_); }

    double value_ = 0.0;
    const kvtypes::Unit* unit_ = nullptr;
};

// Arithmetic keeps the left operand's unit; the right operand is converted into it.
DoubleValue operator+(const DoubleValue& a, const DoubleValue& b);
DoubleValue operator-(const DoubleValue& a, const DoubleValue& b);
DoubleValue operator*(const DoubleValue& a, double factor);
DoubleValue operator*(double factor, const DoubleValue& a);
DoubleValue operator/(const DoubleValue& a, double divisor);
DoubleValue operator-(const DoubleValue& a);

class IntValue : public CalculatedValue {
public:
    IntValue() = default;
    explicit IntValue(int value) : value_(value) {}
    IntValue(int value, bool fromSource) : CalculatedValue(fromSource), value_(value) {}

    ValueKind GetKind() const override { return ValueKind::Int; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<IntValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    int GetValue() const { return value_; }
    void SetValue(int value) { value_ = value; }

private:
    int value_ = 0;
};

class BoolValue : public CalculatedValue {
public:
    BoolValue() = default;
    explicit BoolValue(bool value) : value_(value) {}

    ValueKind GetKind() const override { return ValueKind::Bool; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<BoolValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    bool GetValue() const { return value_; }
    void SetValue(bool value) { value_ = value; }

private:
    bool value_ = false;
};

class StringValue : public CalculatedValue {
public:
    StringValue() = default;
    explicit StringValue(CString value) : value_(std::move(value)) {}

    ValueKind GetKind() const override { return ValueKind::String; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<StringValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    const CString& GetValue() const { return value_; }
    void SetValue(CString value) { value_ = std::move(value); }

private:
    CString value_;
};

// A stable reference to a model object, or to one topological element of it
// (the element's kind and its index among the object's elements of that kind).
struct ModelReference {
    UniqueIdentifier object;
    int32_t elementKind = 0;  // 0: the object itself
    int32_t elementIndex = -1;

    bool IsEmpty() const { return object.IsNull(); }
    friend bool operator==(const ModelReference&, const ModelReference&) = default;
};

class ModelRefValue : public BaseValue {
public:
    ModelRefValue() = default;
    explicit ModelRefValue(ModelReference reference) : reference_(reference) {}

    ValueKind GetKind() const override { return ValueKind::ModelRef; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<ModelRefValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    const ModelReference& GetReference() const { return reference_; }
    void SetReference(ModelReference reference) { reference_ = reference; }
    bool IsEmpty() const { return reference_.IsEmpty(); }

    // The referenced object resolved in the document (an info with a null
    // object when the reference is empty or names nothing there).
    GenericObjectInfo GetValue(CKvw32Doc& document) const;
    // References the key's object (a null object empties the reference).
    void SetValue(const GenericObjectKey& key);

private:
    ModelReference reference_;
};

// A nested parameter group: owns its own parameter set.
class AggregateValue : public BaseValue {
public:
    AggregateValue();
    explicit AggregateValue(const Parameters& parameters);
    AggregateValue(const AggregateValue& other);
    AggregateValue& operator=(const AggregateValue& other);
    ~AggregateValue() override;

    ValueKind GetKind() const override { return ValueKind::Aggregate; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<AggregateValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    Parameters& GetValue() { return *parameters_; }
    const Parameters& GetValue() const { return *parameters_; }

private:
    std::unique_ptr<Parameters> parameters_;
};

// A list of values, each owned by the collection.
class CollectionValue : public BaseValue {
public:
    CollectionValue() = default;
    CollectionValue(const CollectionValue& other);
    CollectionValue& operator=(const CollectionValue& other);

    ValueKind GetKind() const override { return ValueKind::Collection; }
    std::unique_ptr<BaseValue> Copy() const override { return std::make_unique<CollectionValue>(*this); }
    bool IsEqualTo(const BaseValue& other) const override;

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Null for an index outside the list.
    BaseValue* GetAt(int index);
    const BaseValue* GetAt(int index) const;
    void Add(std::unique_ptr<BaseValue> item) { items_.push_back(std::move(item)); }
    // Inserts before `index`; an index past the end appends.
    void InsertAt(int index, std::unique_ptr<BaseValue> item);
    bool RemoveAt(int index);
    void RemoveAll() { items_.clear(); }

private:
    std::vector<std::unique_ptr<BaseValue>> items_;
};

}  // namespace Kavri::Cam
