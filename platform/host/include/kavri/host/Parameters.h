#pragma once
// A parameter set: the values of one parameter type's parameters. A parameter
// without a stored value reads as its descriptor's default.
//
// Values are kept per descriptor slot, not per identifier: one type may hold
// two descriptors with one identifier and each keeps its own value. A
// descriptor of another type (a base type whose descriptors were copied into
// this set's type) finds its slot by identifier and system name.

#include "kavri/host/Enumerable.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/Values.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Kavri::Cam {

class Parameters {
public:
    struct Entry {
        std::shared_ptr<ParameterDescriptor> descriptor;
        std::unique_ptr<BaseValue> value;  // null: the parameter reads as its default
    };

    // An untyped set: it takes any parameter written into it.
    Parameters() = default;
    explicit Parameters(std::shared_ptr<const ParametersType> type);
    Parameters(const Parameters& other);
    Parameters& operator=(const Parameters& other);
    Parameters(Parameters&&) noexcept = default;
    Parameters& operator=(Parameters&&) noexcept = default;

    const std::shared_ptr<const ParametersType>& GetType() const { return type_; }
    // Gives the set another type. Unless `resetValues`, the values of the
    // parameters the new type also holds (same identifier and system name,
    // same kind) are kept; the others are dropped.
    void SetType(std::shared_ptr<const ParametersType> type, bool resetValues = false);

    // The stored value, or null when the parameter holds none or is not in the set.
    BaseValue* GetValue(const ParameterDescriptor& descriptor);
    const BaseValue* GetValue(const ParameterDescriptor& descriptor) const;
    // The first stored value of a parameter with this identifier, or null.
    BaseValue* GetValue(const UniqueIdentifier& id);
    const BaseValue* GetValue(const UniqueIdentifier& id) const;
    // Stored value, else the default of the set's own descriptor, else the
    // given descriptor's default; null only when none of them exists. Never throws.
    const BaseValue* GetValueOrDefaultSafe(const ParameterDescriptor& descriptor) const noexcept;

    // Stores a copy. Throws ParameterError when the typed set does not hold
    // the parameter or the value's kind differs from the parameter's.
    void SetValue(const std::shared_ptr<ParameterDescriptor>& descriptor, const BaseValue& value);
    void SetValue(const std::shared_ptr<ParameterDescriptor>& descriptor, std::unique_ptr<BaseValue> value);
    // Stores a copy at the first parameter of this identifier; false when there
    // is none or the kind differs, and nothing changes.
    bool TrySetValue(const UniqueIdentifier& id, const BaseValue& value);
    // Drops the stored value so the parameter reads as its default again.
    bool ResetValue(const ParameterDescriptor& descriptor);
    bool HasValue(const ParameterDescriptor& descriptor) const { return GetValue(descriptor) != nullptr; }
    bool Contains(const ParameterDescriptor& descriptor) const { return FindSlot(descriptor) >= 0; }

    // Slots in type order (an untyped set: in the order first written).
    const std::vector<Entry>& GetEntries() const { return entries_; }
    // The stored values in slot order.
    std::unique_ptr<IEnumerator<BaseValue*>> GetEnumerator();

private:
    int FindSlot(const ParameterDescriptor& descriptor) const;
    int SlotForWrite(const std::shared_ptr<ParameterDescriptor>& descriptor, const BaseValue& value);

    std::shared_ptr<const ParametersType> type_;
    std::vector<Entry> entries_;
};

}  // namespace Kavri::Cam
