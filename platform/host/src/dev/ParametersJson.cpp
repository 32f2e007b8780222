#include "kavri/host/ParametersJson.h"

#include "kavri/host/Document.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace {

using OrderedJson = nlohmann::ordered_json;
using namespace Kavri::Cam;

std::string Utf8(const CString& text) { return text.ToUtf8(); }
std::string IdText(const UniqueIdentifier& id) { return CString(id.ToString()).ToUtf8(); }

class ParametersWriter {
public:
    ParametersWriter(ParametersJsonSerializer::Mode mode, std::function<std::string(const UniqueIdentifier&)> name)
        : mode_(mode), name_(std::move(name)) {}

    OrderedJson Set(const Parameters& set) const {
        OrderedJson out;
        if (const auto& type = set.GetType()) {
            out["type"] = {{"name", Utf8(type->GetName())}, {"id", IdText(type->GetUID())}, {"version", type->GetVersion()}};
            OrderedJson parameters = OrderedJson::array();
            for (const auto& descriptor : type->GetDescriptors()) {
                const BaseValue* stored = set.GetValue(*descriptor);
                if (!stored && mode_ == ParametersJsonSerializer::Stored) continue;
                const BaseValue* value = stored ? stored : descriptor->GetDefaultValue();
                parameters.push_back(Parameter(Utf8(descriptor->GetSystemName()), descriptor->GetUID(), value, stored != nullptr));
            }
            out["parameters"] = std::move(parameters);
            return out;
        }
        OrderedJson parameters = OrderedJson::array();
        for (const auto& entry : set.GetEntries())
            if (entry.value)
                parameters.push_back(Parameter(Utf8(entry.descriptor->GetSystemName()), entry.descriptor->GetUID(),
                                               entry.value.get(), true));
        out["parameters"] = std::move(parameters);
        return out;
    }

private:
    OrderedJson Parameter(const std::string& name, const UniqueIdentifier& id, const BaseValue* value, bool stored) const {
        OrderedJson p;
        p["name"] = name;
        p["id"] = IdText(id);
        p["stored"] = stored;
        if (value) {
            p["value"] = Value(*value);
            if (auto* calculated = dynamic_cast<const CalculatedValue*>(value); calculated && calculated->IsFromSource())
                p["fromSource"] = true;
        }
        return p;
    }

    OrderedJson Value(const BaseValue& value) const {
        switch (value.GetKind()) {
            case ValueKind::Double: {
                const DoubleValue& d = *value.AsDouble();
                if (!d.HasUnit()) return d.GetValue();
                return {{"value", d.GetValue()}, {"unit", Utf8(CString(d.GetUnit()->GetSymbol()))}};
            }
            case ValueKind::Int: return value.AsInt()->GetValue();
            case ValueKind::Bool: return value.AsBool()->GetValue();
            case ValueKind::String: return Utf8(value.AsString()->GetValue());
            case ValueKind::ModelRef: {
                const ModelReference& ref = value.AsModelRef()->GetReference();
                if (ref.IsEmpty()) return nullptr;
                OrderedJson out{{"object", IdText(ref.object)}};
                if (const std::string name = name_(ref.object); !name.empty()) out["name"] = name;
                if (ref.elementKind != 0) {
                    out["elementKind"] = ref.elementKind;
                    out["elementIndex"] = ref.elementIndex;
                }
                return out;
            }
            case ValueKind::Aggregate: return Set(value.AsAggregate()->GetValue());
            case ValueKind::Collection: {
                OrderedJson items = OrderedJson::array();
                const CollectionValue& list = *value.AsCollection();
                for (int i = 0; i < list.GetCount(); ++i)
                    items.push_back(list.GetAt(i) ? Value(*list.GetAt(i)) : OrderedJson());
                return items;
            }
        }
        return nullptr;
    }

    ParametersJsonSerializer::Mode mode_;
    std::function<std::string(const UniqueIdentifier&)> name_;
};

}  // namespace

std::string ParametersJsonSerializer::ToJson(const Parameters& parameters) const {
    const ParametersWriter writer(mode_, [this](const UniqueIdentifier& id) { return ObjectName(id); });
    // Texts from a document may hold bytes that are no UTF-8.
    return writer.Set(parameters).dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

bool ParametersJsonSerializer::SaveToFile(const Parameters& parameters, const std::filesystem::path& file,
                                          std::string* error) const {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::string text;
    try {
        text = ToJson(parameters);
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot write the parameters as JSON: ") + e.what();
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot make " + file.string());
    for (size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            const bool result = fail("cannot write " + file.string());
            ::close(fd);
            ::unlink(file.c_str());
            return result;
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        const bool result = fail("cannot write " + file.string());
        ::unlink(file.c_str());
        return result;
    }
    return true;
}

std::string ParametersJsonSerializer::ObjectName(const UniqueIdentifier&) const { return {}; }

std::string DocParametersJsonSerializer::ObjectName(const UniqueIdentifier& object) const {
    const CKVObject* found = document_ ? document_->FindObject(object) : nullptr;
    return found ? found->GetName().ToUtf8() : std::string();
}
