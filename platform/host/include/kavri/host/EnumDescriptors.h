#pragma once
// Named values of an enumerated parameter: each entry has a system name, a
// display text and the integer the parameter stores.

#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <optional>
#include <vector>

namespace Kavri::Cam {

class EnumDescriptor {
public:
    EnumDescriptor(CString name, CString displayName, const BaseValue& value);
    EnumDescriptor(const EnumDescriptor& other);
    EnumDescriptor& operator=(const EnumDescriptor& other);
    EnumDescriptor(EnumDescriptor&&) noexcept = default;
    EnumDescriptor& operator=(EnumDescriptor&&) noexcept = default;

    const CString& GetName() const { return name_; }
    const CString& GetDisplayName() const { return displayName_; }
    const BaseValue& GetValue() const { return *value_; }
    // The stored integer; entries are always built from an IntValue.
    int GetIntValue() const;

private:
    CString name_;
    CString displayName_;
    std::unique_ptr<BaseValue> value_;
};

class EnumDescriptors {
public:
    EnumDescriptors(CString name, CString domain, std::vector<EnumDescriptor> entries)
        : name_(std::move(name)), domain_(std::move(domain)), entries_(std::move(entries)) {}

    const CString& GetName() const { return name_; }
    const CString& GetDomain() const { return domain_; }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    const EnumDescriptor& GetAt(int index) const { return entries_.at(static_cast<size_t>(index)); }
    const std::vector<EnumDescriptor>& GetEntries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The entry holding this integer, or null.
    const EnumDescriptor* FindByValue(int value) const;
    const EnumDescriptor* FindByName(const CString& name) const;

private:
    CString name_;
    CString domain_;
    std::vector<EnumDescriptor> entries_;
};

// How a descriptor's value list is offered.
enum class ParameterEnumMode : int { None = 0, Suggested = 1, Restricted = 2 };

}  // namespace Kavri::Cam
