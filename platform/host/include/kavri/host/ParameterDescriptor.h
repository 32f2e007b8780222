#pragma once
// Describes one parameter of a parameter type: identity, names, owned default
// value and, by kind, its value list, model-reference filter or item prototype.

#include "kavri/host/EnumDescriptors.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <memory>
#include <vector>

namespace Kavri::Cam {

// Which model types a model-reference parameter admits (host model-type codes).
class ParameterModelRefDescriptor {
public:
    void SetModelTypes(std::vector<int> types) { types_ = std::move(types); }
    const std::vector<int>& GetModelTypes() const { return types_; }
    bool Admits(int modelType) const;

private:
    std::vector<int> types_;
};

class ParameterDescriptor {
public:
    ParameterDescriptor() = default;
    ParameterDescriptor(const ParameterDescriptor& other);
    ParameterDescriptor& operator=(const ParameterDescriptor&) = delete;

    // A deep copy (default and prototype duplicated; value list and filter shared).
    std::shared_ptr<ParameterDescriptor> CreateCopyPtr() const;

    const UniqueIdentifier& GetUID() const { return id_; }
    void SetUID(const UniqueIdentifier& id) { id_ = id; }
    const CString& GetSystemName() const { return systemName_; }
    void SetSystemName(CString name) { systemName_ = std::move(name); }
    const CString& GetName() const { return displayName_; }
    void SetName(CString name) { displayName_ = std::move(name); }
    const CString& GetDescription() const { return description_; }
    void SetDescription(CString text) { description_ = std::move(text); }

    const BaseValue* GetDefaultValue() const { return default_.get(); }
    BaseValue* GetDefaultValue() { return default_.get(); }
    // Takes ownership; the previous default is deleted.
    void SetDefaultValue(std::unique_ptr<BaseValue> value) { default_ = std::move(value); }
    void SetDefaultValue(BaseValue* value) { default_.reset(value); }
    // Kind of the parameter, told by its default; throws when it has none.
    ValueKind GetKind() const;

    void SetEnumValues(ParameterEnumMode mode, std::shared_ptr<EnumDescriptors> values);
    ParameterEnumMode GetEnumMode() const { return enumMode_; }
    const std::shared_ptr<EnumDescriptors>& GetEnumValues() const { return enumValues_; }

    void SetModelRefDescriptor(std::shared_ptr<ParameterModelRefDescriptor> filter) { modelRef_ = std::move(filter); }
    const std::shared_ptr<ParameterModelRefDescriptor>& GetModelRefDescriptor() const { return modelRef_; }

    // Takes ownership of the value that stands for one item of a collection.
    void SetCollectionItemPrototype(BaseValue* prototype) { prototype_.reset(prototype); }
    void SetCollectionItemPrototype(std::unique_ptr<BaseValue> prototype) { prototype_ = std::move(prototype); }
    const BaseValue* GetCollectionItemPrototype() const { return prototype_.get(); }

    // "FirstEntry (AA4A82DD-...)": how errors name a parameter.
    std::string Describe() const;

private:
    UniqueIdentifier id_;
    CString systemName_;
    CString displayName_;
    CString description_;
    std::unique_ptr<BaseValue> default_;
    ParameterEnumMode enumMode_ = ParameterEnumMode::None;
    std::shared_ptr<EnumDescriptors> enumValues_;
    std::shared_ptr<ParameterModelRefDescriptor> modelRef_;
    std::unique_ptr<BaseValue> prototype_;
};

using ParameterDescriptorPtr = std::shared_ptr<ParameterDescriptor>;

}  // namespace Kavri::Cam
