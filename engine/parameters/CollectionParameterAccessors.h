#pragma once
// List members of group accessors: each is a sequence of its elements, so a
// range loop over a pointer to the member walks typed element accessors (or
// model references). Every pass builds new element accessors.

#include "engine/parameters/Linq.h"
#include "kavri/host/ParameterAccessors.h"

#include <memory>

namespace Kavri::Cam {

// A list of nested groups; each element is an accessor of the element group
// bound to the parameter set inside the element's nested value.
template <class Sub>
class AggregateCollectionParameterAccessorT : public CollectionParameterAccessor,
                                              public IEnumerable<std::shared_ptr<Sub>> {
public:
    AggregateCollectionParameterAccessorT(Parameters* parameters, std::shared_ptr<ParameterDescriptor> descriptor)
        : CollectionParameterAccessor(parameters, std::move(descriptor)) {}

    EnumerablePtr<std::shared_ptr<Sub>> GetCollection() {
        return Select(CollectionParameterAccessor::GetCollection(), &MakeElement);
    }

    std::unique_ptr<IEnumerator<std::shared_ptr<Sub>>> GetEnumerator() override {
        auto sequence = GetCollection();
        if (!sequence) return nullptr;
        return sequence->GetEnumerator();
    }

    // The element at `index`, or an empty pointer when there is none or it is no nested group.
    std::shared_ptr<Sub> GetAt(int index) { return MakeElement(CollectionParameterAccessor::GetAt(index)); }

private:
    static std::shared_ptr<Sub> MakeElement(BaseValue* item) {
        AggregateValue* aggregate = item ? item->AsAggregate() : nullptr;
        if (!aggregate) return nullptr;
        return std::make_shared<Sub>(&aggregate->GetValue());
    }
};

template <class V>
class CollectionParameterAccessorT;

// A list of model references.
template <>
class CollectionParameterAccessorT<ModelRefValue> : public CollectionParameterAccessor,
                                                    public IEnumerable<ModelRefValue*> {
public:
    CollectionParameterAccessorT(Parameters* parameters, std::shared_ptr<ParameterDescriptor> descriptor)
        : CollectionParameterAccessor(parameters, std::move(descriptor)) {}

    EnumerablePtr<ModelRefValue*> GetCollection() {
        return Select(CollectionParameterAccessor::GetCollection(),
                      [](BaseValue* item) -> ModelRefValue* { return item ? item->AsModelRef() : nullptr; });
    }

    std::unique_ptr<IEnumerator<ModelRefValue*>> GetEnumerator() override {
        auto sequence = GetCollection();
        if (!sequence) return nullptr;
        return sequence->GetEnumerator();
    }
};

}  // namespace Kavri::Cam
