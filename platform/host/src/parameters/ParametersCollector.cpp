#include "kavri/host/ParametersCollector.h"

#include "kavri/host/Parameters.h"

namespace Kavri::Cam::Auxiliary {
namespace {
std::string PathText(const std::vector<CString>& path) {
    std::string text;
    for (const auto& name : path) text += (text.empty() ? "" : ".") + name.ToUtf8();
    return text;
}

void CheckKindAt(const ParameterDescriptor& d, const BaseValue& value, const std::vector<CString>& path) {
    const BaseValue* def = d.GetDefaultValue();
    if (def && def->GetKind() != value.GetKind())
        throw ValueKindError("default override " + PathText(path) + ": the parameter holds a " +
                             ValueKindName(def->GetKind()) + ", not a " + ValueKindName(value.GetKind()));
}
}  // namespace

void ParametersCollector::OverrideParametersDefaultValue(const std::shared_ptr<ParametersType>& type,
                                                         const std::vector<CString>& path, const BaseValue& value) {
    if (!type) throw ParameterError("default override " + PathText(path) + ": no parameter type given");
    if (path.empty())
        throw ParameterError("default override needs a path of at least one name, got none");

    auto first = type->FindDescriptorByName(path[0]);
    if (!first)
        throw ParameterError("default override " + PathText(path) + ": type " + type->GetName().ToUtf8() +
                             " has no parameter " + path[0].ToUtf8());
    if (path.size() == 1) {
        CheckKindAt(*first, value, path);
        first->SetDefaultValue(value.Copy());
        return;
    }

    // The nested default is this type's own copy of the nested group; a value
    // stored in it changes the default here without touching the nested type.
    AggregateValue* nested = first->GetDefaultValue() ? first->GetDefaultValue()->AsAggregate() : nullptr;
    if (!nested)
        throw ParameterError("default override " + PathText(path) + ": " + path[0].ToUtf8() + " is no nested group");
    Parameters* set = &nested->GetValue();
    for (size_t i = 1; i < path.size(); ++i) {
        std::shared_ptr<ParameterDescriptor> inner;
        if (set->GetType()) inner = set->GetType()->FindDescriptorByName(path[i]);
        if (!inner)
            throw ParameterError("default override " + PathText(path) + ": the nested group " + path[i - 1].ToUtf8() +
                                 " has no parameter " + path[i].ToUtf8());
        if (i + 1 == path.size()) {
            CheckKindAt(*inner, value, path);
            set->SetValue(inner, value);
            return;
        }
        // A deeper group: its value in this copy (its default, stored here
        // first) takes the change, so the nested types keep theirs.
        if (!set->GetValue(*inner) && inner->GetDefaultValue()) set->SetValue(inner, *inner->GetDefaultValue());
        BaseValue* stored = set->GetValue(*inner);
        AggregateValue* deeper = stored ? stored->AsAggregate() : nullptr;
        if (!deeper)
            throw ParameterError("default override " + PathText(path) + ": " + path[i].ToUtf8() + " is no nested group");
        set = &deeper->GetValue();
    }
}

}  // namespace Kavri::Cam::Auxiliary
