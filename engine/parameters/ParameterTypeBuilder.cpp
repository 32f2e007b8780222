#include "engine/parameters/ParameterTypeBuilder.h"

#include "engine/parameters/TranslateKey.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ParametersCollector.h"

namespace Kavri::Cam::MW {

ParamSpec BoolParam(const wchar_t* id, const wchar_t* name, bool value) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Bool, s.number = value ? 1.0 : 0.0;
    return s;
}

ParamSpec IntParam(const wchar_t* id, const wchar_t* name, int value) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Int, s.number = value;
    return s;
}

ParamSpec EnumParam(const wchar_t* id, const wchar_t* name, int value, EnumDescriptorsGetter sharedList) {
    ParamSpec s = IntParam(id, name, value);
    s.kind = ParamKind::Enum;
    s.sharedList = sharedList;
    return s;
}

ParamSpec EnumParam(const wchar_t* id, const wchar_t* name, int value, LocalEnumList localList) {
    ParamSpec s = IntParam(id, name, value);
    s.kind = ParamKind::Enum;
    s.localList = std::move(localList);
    return s;
}

ParamSpec DoubleParam(const wchar_t* id, const wchar_t* name, double value) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Double, s.number = value;
    return s;
}

ParamSpec DoubleParam(const wchar_t* id, const wchar_t* name, double value, kvtypes::UnitAccessor unit) {
    ParamSpec s = DoubleParam(id, name, value);
    s.unit = unit;
    return s;
}

ParamSpec StringParam(const wchar_t* id, const wchar_t* name, const wchar_t* value) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::String, s.text = value;
    return s;
}

ParamSpec ModelRefParam(const wchar_t* id, const wchar_t* name, std::vector<int> modelTypes) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::ModelRef, s.modelTypes = std::move(modelTypes);
    return s;
}

ParamSpec GroupParam(const wchar_t* id, const wchar_t* name, ParametersTypeGetter nestedType) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Aggregate, s.nestedType = nestedType;
    return s;
}

ParamSpec ListParam(const wchar_t* id, const wchar_t* name, ParametersTypeGetter itemType) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Collection, s.nestedType = itemType;
    return s;
}

ParamSpec ModelRefListParam(const wchar_t* id, const wchar_t* name) {
    ParamSpec s;
    s.id = id, s.name = name, s.kind = ParamKind::Collection;
    return s;
}

ParametersTypeHolder::~ParametersTypeHolder() {
    type.reset();
    while (!descriptors.empty()) descriptors.pop_back();
}

std::shared_ptr<ParameterDescriptor> SetDescriptorEnumValues(std::shared_ptr<ParameterDescriptor> descriptor,
                                                             ParameterEnumMode mode,
                                                             std::shared_ptr<EnumDescriptors> values) {
    descriptor->SetEnumValues(mode, std::move(values));
    return descriptor;
}

void SetDescriptorModelRef(const std::shared_ptr<ParameterDescriptor>& descriptor,
                           std::shared_ptr<ParameterModelRefDescriptor> filter) {
    descriptor->SetModelRefDescriptor(std::move(filter));
}

namespace {
std::unique_ptr<BaseValue> MakeDefault(const ParamSpec& spec) {
    switch (spec.kind) {
        case ParamKind::Bool:
            return std::make_unique<BoolValue>(spec.number != 0.0);
        case ParamKind::Int:
        case ParamKind::Enum: {
            auto v = std::make_unique<IntValue>(static_cast<int>(spec.number), spec.fromSource);
            return v;
        }
        case ParamKind::Double: {
            auto v = spec.unit ? std::make_unique<DoubleValue>(spec.number, spec.unit->GetUnit())
                               : std::make_unique<DoubleValue>(spec.number);
            v->SetFromSource(spec.fromSource);
            return v;
        }
        case ParamKind::String: {
            auto v = std::make_unique<StringValue>(CString(spec.text));
            v->SetFromSource(spec.fromSource);
            return v;
        }
        case ParamKind::ModelRef:
            return std::make_unique<ModelRefValue>();
        case ParamKind::Aggregate:
            if (!spec.nestedType)
                throw std::logic_error("nested group parameter " + CString(spec.name).ToUtf8() + " has no nested type");
            return std::make_unique<AggregateValue>(Parameters(spec.nestedType()));
        case ParamKind::Collection:
            return std::make_unique<CollectionValue>();
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<ParameterDescriptor> BuildDescriptor(const ParamSpec& spec, const CString& keyPrefix) {
    auto d = std::make_shared<ParameterDescriptor>();
    d->SetUID(UniqueIdentifier::FromString(spec.id));
    d->SetSystemName(CString(spec.name));
    CString key = spec.key ? CString(spec.key) : keyPrefix + spec.name;
    d->SetName(TranslateKey(key));
    if (spec.hasHint) d->SetDescription(TranslateKey(key + L".Hint"));
    d->SetDefaultValue(MakeDefault(spec));

    if (spec.kind == ParamKind::Enum) {
        if (spec.sharedList) {
            SetDescriptorEnumValues(d, ParameterEnumMode::Restricted, spec.sharedList());
        } else if (spec.localList) {
            std::vector<EnumDescriptor> entries;
            for (const auto& v : spec.localList->values) {
                CString valueKey = CString(spec.localList->domain) + L"." + spec.localList->name + L"." + v.name;
                entries.emplace_back(CString(v.name), TranslateKey(valueKey), IntValue(v.value));
            }
            SetDescriptorEnumValues(d, ParameterEnumMode::Restricted,
                                    std::make_shared<EnumDescriptors>(CString(spec.localList->name),
                                                                      CString(spec.localList->domain), std::move(entries)));
        }
    }
    if (spec.kind == ParamKind::ModelRef && !spec.modelTypes.empty()) {
        auto filter = std::make_shared<ParameterModelRefDescriptor>();
        filter->SetModelTypes(spec.modelTypes);
        SetDescriptorModelRef(d, std::move(filter));
    }
    if (spec.kind == ParamKind::Collection && spec.nestedType)
        d->SetCollectionItemPrototype(std::make_unique<AggregateValue>(Parameters(spec.nestedType())));
    return d;
}

ParametersTypeHolder BuildParametersType(const GroupSpec& spec, uint32_t version) {
    ParametersTypeHolder holder;
    CString keyPrefix = CString(spec.keyPrefix) + spec.name + L".";
    holder.descriptors.reserve(spec.params.size());
    for (const auto& p : spec.params) holder.descriptors.push_back(BuildDescriptor(p, keyPrefix));

    std::vector<std::shared_ptr<ParameterDescriptor>> list;
    if (spec.baseType) {
        auto base = spec.baseType();
        for (const auto& d : base->GetDescriptors()) list.push_back(d->CreateCopyPtr());
    }
    list.insert(list.end(), holder.descriptors.begin(), holder.descriptors.end());

    CString typeKey = spec.typeNameKey ? CString(spec.typeNameKey) : CString(spec.keyPrefix) + spec.name;
    holder.type = std::make_shared<ParametersType>(TranslateKey(typeKey), UniqueIdentifier::FromString(spec.typeId),
                                                   version, std::move(list));
    for (const auto& o : spec.overrides)
        Auxiliary::ParametersCollector::OverrideParametersDefaultValue(holder.type, o.path, *o.value());
    return holder;
}

std::shared_ptr<ParameterDescriptor> DescriptorBinder::NextDescriptor(const wchar_t* systemName) {
    if (next_ >= holder_.descriptors.size())
        throw std::logic_error("accessor member " + CString(systemName).ToUtf8() + " has no descriptor left to bind");
    const auto& d = holder_.descriptors[next_++];
    if (d->GetSystemName() != systemName)
        throw std::logic_error("accessor member " + CString(systemName).ToUtf8() + " stands where the type has " +
                               d->GetSystemName().ToUtf8());
    return d;
}

Parameters* DescriptorBinder::Finish() const {
    if (next_ != holder_.descriptors.size())
        throw std::logic_error("accessor binds " + std::to_string(next_) + " members but its type " +
                               (holder_.type ? holder_.type->GetName().ToUtf8() : std::string()) + " has " +
                               std::to_string(holder_.descriptors.size()) + " own parameters");
    return parameters_;
}

}  // namespace Kavri::Cam::MW
