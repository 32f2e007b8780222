#include "ParameterText.h"

#include "HostSession.h"

#include "kavri/host/Machining.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace Kavri::Cam::App {

std::string NumberText(double value, bool asWritten) {
    char buffer[64];
    // Values measured on the model carry rounding noise (2.8e-14 mm for a
    // diameter of 0); below the length tolerance a value shows as 0.
    if (value == 0.0 || (!asWritten && std::abs(value) < 1e-9)) return "0";
    if (std::abs(value) < 5e-7) {
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

namespace {
// A coordinate system kept as text ({"LCS":["Origin",[x,y,z],"XAxis",[...],
// "YAxis",[...],"ZAxis",[...]]}, metres) as `info` shows one: its origin in
// the document's unit, its X and Z axes; nothing for any other text.
std::optional<std::string> FrameText(const LoadedDocument& loaded, const std::string& text) {
    if (!text.starts_with("{\"LCS\"")) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("LCS") || !json["LCS"].is_array()) return std::nullopt;
    const nlohmann::json& list = json["LCS"];
    std::map<std::string, std::array<double, 3>> vectors;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const nlohmann::json& numbers = list[i + 1];
        if (!list[i].is_string() || !numbers.is_array() || numbers.size() != 3) return std::nullopt;
        std::array<double, 3> v{};
        for (size_t k = 0; k < 3; ++k) {
            if (!numbers[k].is_number()) return std::nullopt;
            v[k] = numbers[k].get<double>();
        }
        vectors[list[i].get<std::string>()] = v;
    }
    if (!vectors.count("Origin") || !vectors.count("XAxis") || !vectors.count("ZAxis")) return std::nullopt;
    const kvtypes::Unit* length = loaded.document->GetLinearUnit();
    const auto triple = [](const std::array<double, 3>& v, double scale) {
        return "(" + NumberText(v[0] * scale) + ", " + NumberText(v[1] * scale) + ", " + NumberText(v[2] * scale) + ")";
    };
    const double scale = length ? kvtypes::Unit::Convert(1.0, KVUnits::Meter.GetUnit(), length) : 1.0;
    return "origin " + triple(vectors["Origin"], scale) + (length ? " " + CString(length->GetSymbol()).ToUtf8() : "") +
           ", X " + triple(vectors["XAxis"], 1.0) + ", Z " + triple(vectors["ZAxis"], 1.0);
}
}  // namespace

std::string ValueText(const LoadedDocument& loaded, const ParameterDescriptor& descriptor, const BaseValue& value,
                      bool asWritten) {
    switch (value.GetKind()) {
        case ValueKind::Double: {
            DoubleValue d = *value.AsDouble();
            // Lengths in the document's unit, as the document writes them.
            const kvtypes::Unit* length = loaded.document->GetLinearUnit();
            if (d.HasUnit() && length && d.GetUnitType() == length->GetType()) d.ConvertToUnit(length);
            return NumberText(d.GetValue(), asWritten) +
                   (d.HasUnit() ? " " + CString(d.GetUnit()->GetSymbol()).ToUtf8() : "");
        }
        case ValueKind::Int: {
            const int v = value.AsInt()->GetValue();
            const auto& list = descriptor.GetEnumValues();
            const EnumDescriptor* entry = list ? list->FindByValue(v) : nullptr;
            // An entry without a value name of its own goes by its display name.
            const std::string name =
                !entry ? "" : Printable(entry->GetName().IsEmpty() ? entry->GetDisplayName() : entry->GetName());
            return std::to_string(v) + (name.empty() ? "" : " (" + name + ")");
        }
        case ValueKind::Bool: return value.AsBool()->GetValue() ? "true" : "false";
        case ValueKind::String: {
            const std::string text = value.AsString()->GetValue().ToUtf8();
            if (auto frame = FrameText(loaded, text)) return *frame;
            return "\"" + Printable(text) + "\"";
        }
        case ValueKind::ModelRef: {
            const ModelReference& ref = value.AsModelRef()->GetReference();
            if (ref.IsEmpty()) return "(none)";
            const CKVObject* object = loaded.document->FindObject(ref.object);
            std::string text = object ? Printable(loaded.IdOf(object)) : "(unresolved)";
            if (ref.elementKind != 0)
                text += "#" + std::to_string(ref.elementKind) + ":" + std::to_string(ref.elementIndex);
            return text;
        }
        case ValueKind::Collection: return std::to_string(value.AsCollection()->GetCount()) + " items";
        case ValueKind::Aggregate: return "group";
    }
    return "?";
}

namespace {
// The descriptor of that identifier in the set's type (an untyped set: among its entries).
std::shared_ptr<ParameterDescriptor> DescriptorOf(const Parameters& set, const UniqueIdentifier& id) {
    if (set.GetType())
        for (const auto& descriptor : set.GetType()->GetDescriptors())
            if (descriptor->GetUID() == id) return descriptor;
    for (const Parameters::Entry& entry : set.GetEntries())
        if (entry.descriptor && entry.descriptor->GetUID() == id) return entry.descriptor;
    return nullptr;
}
}  // namespace

std::string ValueText(const LoadedDocument& loaded, const ParameterDescriptor& descriptor, const BaseValue& value,
                      const CString& unitText, bool asWritten) {
    const DoubleValue* number = value.AsDouble();
    if (unitText.IsEmpty() || !number) return ValueText(loaded, descriptor, value, asWritten);
    return NumberText(number->GetValue(), asWritten) + " " + unitText.ToUtf8();
}

std::optional<FoundParameter> FindParameter(const Parameters& set, const ParameterFullId& place) {
    const Parameters* here = &set;
    std::string path;
    for (size_t i = 0; i < place.size(); ++i) {
        const auto descriptor = DescriptorOf(*here, place[i].id);
        if (!descriptor) return std::nullopt;
        const BaseValue* value = here->GetValueOrDefaultSafe(*descriptor);
        path += Printable(descriptor->GetSystemName());
        if (place[i].index >= 0) {
            const CollectionValue* list = value ? value->AsCollection() : nullptr;
            value = list ? list->GetAt(place[i].index) : nullptr;
            if (!value) return std::nullopt;
            path += "[" + std::to_string(place[i].index) + "]";
        }
        if (i + 1 == place.size()) return FoundParameter{path, descriptor, value, place};
        const AggregateValue* group = value ? value->AsAggregate() : nullptr;
        if (!group) return std::nullopt;
        here = &group->GetValue();
        path += "/";
    }
    return std::nullopt;
}

std::optional<FoundParameter> FindParameter(const Parameters& set, const UniqueIdentifier& id) {
    if (!set.GetType() || id.IsNull()) return std::nullopt;
    std::optional<FoundParameter> found;
    ParameterFullId place;
    const std::function<bool(const Parameters&, const std::string&)> walk = [&](const Parameters& here,
                                                                                const std::string& prefix) {
        if (!here.GetType()) return false;
        for (const auto& descriptor : here.GetType()->GetDescriptors()) {
            const BaseValue* value = here.GetValueOrDefaultSafe(*descriptor);
            const std::string name = prefix + Printable(descriptor->GetSystemName());
            place.push_back({descriptor->GetUID(), -1});
            if (descriptor->GetUID() == id) {
                found = FoundParameter{name, descriptor, value, place};
                return true;
            }
            if (value && value->AsAggregate() && walk(value->AsAggregate()->GetValue(), name + "/")) return true;
            place.pop_back();
        }
        return false;
    };
    walk(set, "");
    return found;
}

}  // namespace Kavri::Cam::App
