#include "kavri/host/Parameters.h"

#include "kavri/win/Utf16.h"

namespace Kavri::Cam {
namespace {
std::string ParametersTypeName(const std::shared_ptr<const ParametersType>& type) {
    return type ? "type " + type->GetName().ToUtf8() + " (" + Kavri::Win::ToUtf8(type->GetUID().ToString()) + ")"
                : std::string("untyped set");
}

bool SameParameter(const ParameterDescriptor& a, const ParameterDescriptor& b) {
    return a.GetUID() == b.GetUID() && a.GetSystemName() == b.GetSystemName();
}

void CheckKind(const ParameterDescriptor& descriptor, const BaseValue& value) {
    const BaseValue* def = descriptor.GetDefaultValue();
    if (def && def->GetKind() != value.GetKind())
        throw ValueKindError("parameter " + descriptor.Describe() + " holds a " + ValueKindName(def->GetKind()) +
                             ", not a " + ValueKindName(value.GetKind()));
}

class StoredValuesEnumerator : public IEnumerator<BaseValue*> {
public:
    explicit StoredValuesEnumerator(std::vector<Parameters::Entry>& entries) : entries_(entries) {}
    void Reset() override { index_ = -1; }
    bool MoveNext() override {
        while (++index_ < static_cast<long>(entries_.size()))
            if (entries_[static_cast<size_t>(index_)].value) return true;
        return false;
    }
    BaseValue* Current() override {
        return index_ >= 0 && index_ < static_cast<long>(entries_.size()) ? entries_[static_cast<size_t>(index_)].value.get()
                                                                          : nullptr;
    }

private:
    std::vector<Parameters::Entry>& entries_;
    long index_ = -1;
};
}  // namespace

Parameters::Parameters(std::shared_ptr<const ParametersType> type) { SetType(std::move(type), true); }

Parameters::Parameters(const Parameters& other) : type_(other.type_) {
    entries_.reserve(other.entries_.size());
    for (const auto& e : other.entries_) entries_.push_back({e.descriptor, e.value ? e.value->Copy() : nullptr});
}

Parameters& Parameters::operator=(const Parameters& other) {
    if (this != &other) {
        Parameters copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Parameters::SetType(std::shared_ptr<const ParametersType> type, bool resetValues) {
    std::vector<Entry> old = std::move(entries_);
    entries_.clear();
    type_ = std::move(type);
    if (!type_) {
        if (!resetValues) entries_ = std::move(old);
        return;
    }
    entries_.reserve(type_->GetDescriptors().size());
    for (const auto& d : type_->GetDescriptors()) {
        Entry entry{d, nullptr};
        if (!resetValues) {
            // Each old slot passes its value on once, so two slots of one
            // identifier keep one value each.
            for (auto& o : old) {
                if (o.value && o.descriptor && SameParameter(*o.descriptor, *d) &&
                    (!d->GetDefaultValue() || d->GetDefaultValue()->GetKind() == o.value->GetKind())) {
                    entry.value = std::move(o.value);
                    break;
                }
            }
        }
        entries_.push_back(std::move(entry));
    }
}

int Parameters::FindSlot(const ParameterDescriptor& descriptor) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].descriptor.get() == &descriptor) return static_cast<int>(i);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameParameter(*entries_[i].descriptor, descriptor)) return static_cast<int>(i);
    return -1;
}

BaseValue* Parameters::GetValue(const ParameterDescriptor& descriptor) {
    int slot = FindSlot(descriptor);
    return slot < 0 ? nullptr : entries_[static_cast<size_t>(slot)].value.get();
}

const BaseValue* Parameters::GetValue(const ParameterDescriptor& descriptor) const {
    return const_cast<Parameters*>(this)->GetValue(descriptor);
}

BaseValue* Parameters::GetValue(const UniqueIdentifier& id) {
    for (auto& e : entries_)
        if (e.value && e.descriptor->GetUID() == id) return e.value.get();
    return nullptr;
}

const BaseValue* Parameters::GetValue(const UniqueIdentifier& id) const {
    return const_cast<Parameters*>(this)->GetValue(id);
}

const BaseValue* Parameters::GetValueOrDefaultSafe(const ParameterDescriptor& descriptor) const noexcept {
    int slot = FindSlot(descriptor);
    if (slot >= 0) {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        if (e.value) return e.value.get();
        if (e.descriptor->GetDefaultValue()) return e.descriptor->GetDefaultValue();
    }
    return descriptor.GetDefaultValue();
}

int Parameters::SlotForWrite(const std::shared_ptr<ParameterDescriptor>& descriptor, const BaseValue& value) {
    if (!descriptor) throw ParameterError("cannot store a value without a parameter descriptor");
    int slot = FindSlot(*descriptor);
    if (slot < 0) {
        if (type_)
            throw ParameterError("parameter " + descriptor->Describe() + " is not part of " + ParametersTypeName(type_));
        entries_.push_back({descriptor, nullptr});
        slot = static_cast<int>(entries_.size()) - 1;
    }
    CheckKind(*entries_[static_cast<size_t>(slot)].descriptor, value);
    return slot;
}

void Parameters::SetValue(const std::shared_ptr<ParameterDescriptor>& descriptor, const BaseValue& value) {
    int slot = SlotForWrite(descriptor, value);
    entries_[static_cast<size_t>(slot)].value = value.Copy();
}

void Parameters::SetValue(const std::shared_ptr<ParameterDescriptor>& descriptor, std::unique_ptr<BaseValue> value) {
    if (!value) throw ParameterError("cannot store an empty value in parameter " +
                                     (descriptor ? descriptor->Describe() : std::string("(none)")));
    int slot = SlotForWrite(descriptor, *value);
    entries_[static_cast<size_t>(slot)].value = std::move(value);
}

bool Parameters::TrySetValue(const UniqueIdentifier& id, const BaseValue& value) {
    for (auto& e : entries_) {
        if (e.descriptor->GetUID() != id) continue;
        const BaseValue* def = e.descriptor->GetDefaultValue();
        if (def && def->GetKind() != value.GetKind()) return false;
        e.value = value.Copy();
        return true;
    }
    return false;
}

bool Parameters::ResetValue(const ParameterDescriptor& descriptor) {
    int slot = FindSlot(descriptor);
    if (slot < 0 || !entries_[static_cast<size_t>(slot)].value) return false;
    entries_[static_cast<size_t>(slot)].value.reset();
    return true;
}

std::unique_ptr<IEnumerator<BaseValue*>> Parameters::GetEnumerator() {
    return std::make_unique<StoredValuesEnumerator>(entries_);
}

}  // namespace Kavri::Cam
