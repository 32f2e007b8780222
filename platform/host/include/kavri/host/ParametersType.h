#pragma once
// The type of a parameter set: a translated name, identifier, version and the
// ordered descriptors of its parameters.

#include "kavri/host/ParameterDescriptor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kavri::Cam {

class ParametersType {
public:
    ParametersType(CString name, UniqueIdentifier id, uint32_t version,
                   std::vector<std::shared_ptr<ParameterDescriptor>> descriptors);

    const CString& GetName() const { return name_; }
    const UniqueIdentifier& GetUID() const { return id_; }
    uint32_t GetVersion() const { return version_; }
    const std::vector<std::shared_ptr<ParameterDescriptor>>& GetDescriptors() const { return descriptors_; }
    int GetCount() const { return static_cast<int>(descriptors_.size()); }

    // Position of this very descriptor object in the type, else -1.
    int IndexOf(const ParameterDescriptor& descriptor) const;
    // The first descriptor with this identifier (and, when given, system name).
    std::shared_ptr<ParameterDescriptor> FindDescriptor(const UniqueIdentifier& id) const;
    std::shared_ptr<ParameterDescriptor> FindDescriptor(const UniqueIdentifier& id, const CString& systemName) const;
    std::shared_ptr<ParameterDescriptor> FindDescriptorByName(const CString& systemName) const;

    // A type of its own: same name, identifier and version, copied descriptors.
    std::shared_ptr<ParametersType> CreateDeepCopyPtr() const;

private:
    CString name_;
    UniqueIdentifier id_;
    uint32_t version_;
    std::vector<std::shared_ptr<ParameterDescriptor>> descriptors_;
};

using ParametersTypePtr = std::shared_ptr<const ParametersType>;

}  // namespace Kavri::Cam
