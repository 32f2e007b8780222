#include "ParameterValues.h"

#include "DocumentLoading.h"

#include "kavri/host/EnumDescriptors.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/Text.h"

#include <cmath>
#include <map>
#include <optional>

namespace Kavri::Cam::DocumentReading {
namespace {

const char* UnitTypeText(kvtypes::UnitType type) {
    switch (type) {
        case kvtypes::UnitType::Length: return "a length";
        case kvtypes::UnitType::Angle: return "an angle";
        case kvtypes::UnitType::Time: return "a time";
        case kvtypes::UnitType::LinearSpeed: return "a linear speed";
        case kvtypes::UnitType::AngularSpeed: return "a spindle speed";
        case kvtypes::UnitType::Mass: return "a mass";
    }
    return "a quantity";
}

std::vector<std::string> UnitIdsOf(kvtypes::UnitType type) {
    std::vector<std::string> ids;
    for (const kvtypes::Unit* u : kvtypes::Unit::All())
        if (u->GetType() == type) ids.push_back(CString(u->GetId()).ToUtf8());
    return ids;
}

// A unit as a document writes it: by its id, or by the symbol `defaults` and
// the forms print it with ("rev/min" for "rpm").
const kvtypes::Unit* WrittenUnit(const std::string& text) {
    const CString wide(text);
    if (const kvtypes::Unit* unit = kvtypes::Unit::Find(wide.str())) return unit;
    for (const kvtypes::Unit* unit : kvtypes::Unit::All())
        if (unit->GetSymbol() == wide.str()) return unit;
    return nullptr;
}

std::vector<std::string> ParameterNames(const Parameters& set) {
    std::vector<std::string> names;
    if (const auto& type = set.GetType()) {
        for (const auto& d : type->GetDescriptors()) names.push_back(d->GetSystemName().ToUtf8());
    } else {
        for (const auto& e : set.GetEntries()) names.push_back(e.descriptor->GetSystemName().ToUtf8());
    }
    return names;
}

// The group as the user wrote it: the path of names down to it ("Strategy"),
// with the catalogue's text of its type when there is one; at the top the
// type's text, or its name.
std::string GroupName(const Parameters& set, const std::string& path) {
    std::string text;
    if (const auto& type = set.GetType()) {
        const CString translated = Kavri::I18n::Translate(type->GetName().str());
        if (translated != type->GetName()) text = translated.ToUtf8();
    }
    if (!path.empty()) return "the group \"" + path + "\"" + (text.empty() ? std::string() : " (" + text + ")");
    if (!set.GetType()) return "this group";
    return "the group \"" + (text.empty() ? set.GetType()->GetName().ToUtf8() : text) + "\"";
}

// A value with a unit must stay a finite number, and a number other than zero,
// in every unit of its kind: conversions later must not overflow or vanish.
DoubleValue CheckedInUnits(DoubleValue value, const Place& place) {
    if (!value.HasUnit() || value.GetValue() == 0.0) return value;
    for (const kvtypes::Unit* u : kvtypes::Unit::All()) {
        if (u->GetType() != value.GetUnit()->GetType()) continue;
        const double converted = value.GetValueAs(u);
        if (!std::isfinite(converted) || converted == 0.0)
            place.Fail("the value " + place.Value().dump() + " cannot be computed with in " + CString(u->GetId()).ToUtf8() +
                       " (it " + (converted == 0.0 ? "vanishes" : "overflows") + "); give a value of a usual size");
    }
    // A length as large as a double holds converts, but nothing computed from
    // it holds: a path to it, or a hole that deep, is lost on the way.
    if (value.GetUnit()->GetType() == kvtypes::UnitType::Length && std::abs(value.GetValueAs(KVUnits::Meter)) > DocumentLoading::kMaxLength)
        place.Fail("the length " + place.Value().dump() +
                   " lies beyond 1000 km (1e6 m), the largest length this program models; give the real size");
    return value;
}

DoubleValue ConvertDouble(const kvtypes::Unit* unit, const Place& place, const ValueContext& context) {
    if (place.IsNumber()) {
        const double v = place.Number();
        if (!unit) return DoubleValue(v);
        switch (unit->GetType()) {
            case kvtypes::UnitType::Length: return CheckedInUnits(DoubleValue(v, context.lengthUnit), place);
            case kvtypes::UnitType::Angle: return CheckedInUnits(DoubleValue(v, context.angleUnit), place);
            default: return CheckedInUnits(DoubleValue(v, unit), place);
        }
    }
    if (!place.IsObject()) place.Fail("expected a number or { \"value\": ..., \"unit\": ... }");
    place.ExpectObject({"value", "unit"});
    const double v = place.Member("value").Number();
    const Place unitPlace = place.Member("unit");
    const std::string text = unitPlace.String();
    if (!unit) unitPlace.Fail("this value is a plain number and takes no unit; write the number alone");
    const kvtypes::Unit* given = WrittenUnit(text);
    if (!given)
        unitPlace.Fail("unknown unit \"" + text + "\"; this value is " + UnitTypeText(unit->GetType()) + ", use one of " +
                       QuotedList(UnitIdsOf(unit->GetType())));
    if (given->GetType() != unit->GetType()) {
        unitPlace.Fail("the unit \"" + text + "\" is " + UnitTypeText(given->GetType()) + ", but this value is " +
                       UnitTypeText(unit->GetType()) + "; use one of " + QuotedList(UnitIdsOf(unit->GetType())));
    }
    return CheckedInUnits(DoubleValue(v, given), place);
}

// A list whose entries have no value names (a quality scale) is written by
// number only; its entries are then named by their captions.
bool HasNamedEntries(const EnumDescriptors& values) {
    for (const auto& e : values)
        if (!e.GetName().IsEmpty()) return true;
    return false;
}

std::string EntriesText(const EnumDescriptors& values) {
    const bool named = HasNamedEntries(values);
    std::string text;
    for (const auto& e : values) {
        if (!text.empty()) text += ", ";
        const std::string number = std::to_string(e.GetIntValue());
        text += named ? "\"" + e.GetName().ToUtf8() + "\" (" + number + ")" : number + " (" + e.GetDisplayName().ToUtf8() + ")";
    }
    return text;
}

int ConvertInt(const ParameterDescriptor* descriptor, const Place& place) {
    const auto& values = descriptor ? descriptor->GetEnumValues() : nullptr;
    if (!place.IsString()) {
        const int number = place.Integer();
        // Only a suggested list leaves other numbers open; a number outside a
        // restricted list would be read later as some other entry.
        if (!values || descriptor->GetEnumMode() == ParameterEnumMode::Suggested || values->FindByValue(number))
            return number;
        place.Fail("\"" + descriptor->GetSystemName().ToUtf8() + "\" takes one of its entries " + EntriesText(*values) + "; " +
                   std::to_string(number) + " is none of them");
    }
    const std::string name = place.String();
    if (!values) place.Fail("expected a whole number, found the text \"" + name + "\"");
    if (const EnumDescriptor* entry = values->FindByName(CString(name))) return entry->GetIntValue();
    if (!HasNamedEntries(*values))
        place.Fail("\"" + name + "\" names no entry: \"" + descriptor->GetSystemName().ToUtf8() +
                   "\" is written as the number of its entry, one of " + EntriesText(*values));
    std::vector<std::string> names;
    for (const auto& e : *values) names.push_back(e.GetName().ToUtf8());
    place.Fail("\"" + name + "\" is no entry of " + values->GetName().ToUtf8() + "; its entries are " + QuotedList(names));
}

std::unique_ptr<BaseValue> Infer(const Place& place, const ValueContext& context);

std::unique_ptr<BaseValue> Convert(const BaseValue& like, const ParameterDescriptor* descriptor, const Place& place,
                                   const ValueContext& context) {
    switch (like.GetKind()) {
        case ValueKind::Double: return std::make_unique<DoubleValue>(ConvertDouble(like.AsDouble()->GetUnit(), place, context));
        case ValueKind::Int: return std::make_unique<IntValue>(ConvertInt(descriptor, place));
        case ValueKind::Bool: return std::make_unique<BoolValue>(place.Boolean());
        case ValueKind::String: return std::make_unique<StringValue>(CString(place.String()));
        case ValueKind::ModelRef: {
            const auto [reference, groupType] = context.readReference(place);
            const auto& filter = descriptor ? descriptor->GetModelRefDescriptor() : nullptr;
            if (filter && !filter->GetModelTypes().empty() && !filter->Admits(groupType)) {
                std::string admitted;
                for (int t : filter->GetModelTypes()) admitted += (admitted.empty() ? "" : ", ") + std::to_string(t);
                place.Fail("this reference takes objects of the group types " + admitted + ", not of group type " +
                           std::to_string(groupType));
            }
            return std::make_unique<ModelRefValue>(reference);
        }
        case ValueKind::Aggregate: {
            auto aggregate = std::make_unique<AggregateValue>(*like.AsAggregate());
            if (!place.IsObject()) place.Fail("expected an object of the group's parameter names");
            for (const auto& [key, unused] : place.Value().items())
                SetNamedValue(aggregate->GetValue(), key, place.Member(key), context);
            return aggregate;
        }
        case ValueKind::Collection: {
            place.ExpectArray();
            const BaseValue* prototype = descriptor ? descriptor->GetCollectionItemPrototype() : nullptr;
            auto list = std::make_unique<CollectionValue>();
            for (size_t i = 0; i < place.Size(); ++i)
                list->Add(prototype ? Convert(*prototype, nullptr, place.At(i), context) : Infer(place.At(i), context));
            return list;
        }
    }
    place.Fail("this parameter cannot be written in a document");
}

bool LooksLikeReference(const Place& place) {
    return place.IsObject() && (place.Has("object") || place.Has("body"));
}

// The kind the document gives: numbers (whole ones are integers), values
// with units, truth values, texts, references, lists and groups.
std::unique_ptr<BaseValue> Infer(const Place& place, const ValueContext& context) {
    const auto& v = place.Value();
    if (v.is_boolean()) return std::make_unique<BoolValue>(v.get<bool>());
    if (v.is_number_integer()) return std::make_unique<IntValue>(place.Integer());
    if (v.is_number()) return std::make_unique<DoubleValue>(place.Number());
    if (v.is_string()) return std::make_unique<StringValue>(CString(place.String()));
    if (LooksLikeReference(place)) return std::make_unique<ModelRefValue>(context.readReference(place).first);
    if (place.IsObject() && place.Has("value") && place.Has("unit")) {
        const std::string text = place.Member("unit").String();
        const kvtypes::Unit* unit = WrittenUnit(text);
        if (!unit) place.Member("unit").Fail("unknown unit \"" + text + "\"");
        return std::make_unique<DoubleValue>(ConvertDouble(unit, place, context));
    }
    if (v.is_array()) {
        auto list = std::make_unique<CollectionValue>();
        for (size_t i = 0; i < place.Size(); ++i) list->Add(Infer(place.At(i), context));
        return list;
    }
    if (v.is_object()) {
        auto aggregate = std::make_unique<AggregateValue>();
        for (const auto& [key, unused] : v.items()) SetNamedValue(aggregate->GetValue(), key, place.Member(key), context);
        return aggregate;
    }
    place.Fail("a null value cannot be stored; leave the parameter out to keep its default");
}

// The set's descriptor of this name; in an untyped set a new one is made
// whose default is `like` (a value of the kind to store).
std::shared_ptr<ParameterDescriptor> DescriptorOf(Parameters& set, const std::string& groupPath, const std::string& name,
                                                  const Place& place, const BaseValue* like) {
    const CString wide(name);
    if (const auto& type = set.GetType()) {
        if (auto d = type->FindDescriptorByName(wide)) return d;
        place.Fail("\"" + name + "\" is no parameter of " + GroupName(set, groupPath) + "; its parameters are " +
                   QuotedList(ParameterNames(set)));
    }
    for (const auto& e : set.GetEntries())
        if (e.descriptor->GetSystemName() == wide) return e.descriptor;
    if (!like) return nullptr;
    auto d = std::make_shared<ParameterDescriptor>();
    d->SetSystemName(wide);
    d->SetName(wide);
    d->SetDefaultValue(like->Copy());
    return d;
}

void Store(Parameters& set, const std::shared_ptr<ParameterDescriptor>& descriptor, std::unique_ptr<BaseValue> value,
           const Place& place) {
    try {
        set.SetValue(descriptor, std::move(value));
    } catch (const ParameterError& e) {
        place.Fail(e.what());
    }
}

// A value the strategy counts in millimetres of some kind (`mmText`: "mm",
// "mm/rev", "mm/tooth"): a plain number is in the document's length unit
// (per turn or per tooth), a value with a unit takes a length unit of that
// kind ("in/rev"); the number kept is the millimetres, with the unit of `like`.
DoubleValue ConvertMillimetreValue(const DoubleValue& like, const std::string& mmText, const Place& place,
                                   const ValueContext& context) {
    const std::string per = mmText.size() > 2 && mmText.starts_with("mm") ? mmText.substr(2) : std::string();
    const auto keep = [&like, &place](double millimetres) {
        return CheckedInUnits(like.HasUnit() ? DoubleValue(millimetres, like.GetUnit()) : DoubleValue(millimetres), place);
    };
    if (place.IsNumber()) return keep(DoubleValue(place.Number(), context.lengthUnit).GetValueAs(KVUnits::Millimeter));
    if (!place.IsObject()) place.Fail("expected a number or { \"value\": ..., \"unit\": ... }");
    place.ExpectObject({"value", "unit"});
    const double v = place.Member("value").Number();
    const Place unitPlace = place.Member("unit");
    const std::string text = unitPlace.String();
    std::vector<std::string> accepted;
    for (const kvtypes::Unit* u : kvtypes::Unit::All()) {
        if (u->GetType() != kvtypes::UnitType::Length) continue;
        const std::string id = CString(u->GetId()).ToUtf8();
        accepted.push_back(id + per);
        if (text == id + per) return keep(DoubleValue(v, u).GetValueAs(KVUnits::Millimeter));
    }
    const char* kind = per == "/rev" ? "a feed per turn" : per == "/tooth" ? "a feed per tooth" : "a length";
    unitPlace.Fail("the unit \"" + text + "\" does not fit this value, " + kind + "; use one of " + QuotedList(accepted) +
                   ", or a plain number in the document's length unit");
}

}  // namespace

bool IsFromModelMark(const Place& place) {
    if (!place.IsObject() || !place.Has("fromModel")) return false;
    place.ExpectObject({"fromModel"});
    if (!place.Member("fromModel").Boolean())
        place.Member("fromModel").Fail("write { \"fromModel\": true }, or the value itself");
    return true;
}

std::vector<std::string> SplitPath(const std::string& path, const Place& place) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty()) place.Fail("the parameter path \"" + path + "\" has an empty name; write Group/Name");
        names.push_back(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

void SetNamedValue(Parameters& set, const std::string& name, const Place& value, const ValueContext& context) {
    SetValueByPath(set, {name}, value, context);
}

void SetValueByPath(Parameters& set, const std::vector<std::string>& path, const Place& value,
                    const ValueContext& context) {
    Parameters* group = &set;
    std::string groupPath;
    ParameterFullId fullId;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const AggregateValue emptyGroup;
        auto descriptor = DescriptorOf(*group, groupPath, path[i], value, &emptyGroup);
        fullId.push_back({descriptor->GetUID()});
        groupPath += (groupPath.empty() ? "" : "/") + path[i];
        BaseValue* stored = group->GetValue(*descriptor);
        if (!stored) {
            const BaseValue* def = descriptor->GetDefaultValue();
            if (!def || def->GetKind() != ValueKind::Aggregate)
                value.Fail("\"" + path[i] + "\" is a single parameter, not a group; it has no parameter \"" +
                           path[i + 1] + "\"");
            Store(*group, descriptor, def->Copy(), value);
            stored = group->GetValue(*descriptor);
        }
        if (stored->GetKind() != ValueKind::Aggregate)
            value.Fail("\"" + path[i] + "\" is a single parameter, not a group");
        group = &stored->AsAggregate()->GetValue();
    }
    const std::string& name = path.back();
    std::unique_ptr<BaseValue> converted;
    std::shared_ptr<ParameterDescriptor> descriptor = DescriptorOf(*group, groupPath, name, value, nullptr);
    const BaseValue* like = descriptor ? descriptor->GetDefaultValue() : nullptr;
    CString mmText;
    if (like && like->GetKind() == ValueKind::Double && &set == context.root && context.millimetreUnitText) {
        fullId.push_back({descriptor->GetUID()});
        mmText = context.millimetreUnitText(fullId);
    }
    if (like && IsFromModelMark(value)) {
        // Left to the strategy to take from the model, as the form's lock
        // leaves it: the default, marked as taken from its source.
        converted = like->Copy();
        auto* calculated = dynamic_cast<CalculatedValue*>(converted.get());
        if (!calculated || like->GetKind() == ValueKind::Aggregate)
            value.Fail("\"" + name + "\" is no value a strategy takes from the model; give the value itself");
        calculated->SetFromSource(true);
    } else if (!mmText.IsEmpty()) {
        converted = std::make_unique<DoubleValue>(ConvertMillimetreValue(*like->AsDouble(), mmText.ToUtf8(), value, context));
    } else if (like) {
        converted = Convert(*like, descriptor.get(), value, context);
    } else {
        converted = Infer(value, context);
        if (!descriptor) descriptor = DescriptorOf(*group, groupPath, name, value, converted.get());
    }
    Store(*group, descriptor, std::move(converted), value);
}

namespace {
// The members a feed or speed group may be written with.
struct WrittenGroup {
    std::vector<std::string> names;  // the path of names down to the group
    std::optional<Place> total, percentage, isTotal;
};

// Every value the "parameters" object writes, by its path of names; a group
// written as an object of its members counts member by member.
void CollectWritten(const Place& object, const std::vector<std::string>& prefix,
                    std::vector<std::pair<std::vector<std::string>, Place>>& out) {
    for (const auto& [key, unused] : object.Value().items()) {
        const Place value = object.Member(key);
        std::vector<std::string> names = prefix;
        for (std::string& name : SplitPath(key, value)) names.push_back(std::move(name));
        const bool group = value.IsObject() && !LooksLikeReference(value) && !(value.Has("value") && value.Has("unit"));
        if (group) CollectWritten(value, names, out);
        else out.emplace_back(std::move(names), value);
    }
}

// The stored group at the path of names, or null (a path through a list, or
// a set without type).
Parameters* StoredGroup(Parameters& set, const std::vector<std::string>& names) {
    Parameters* group = &set;
    for (const std::string& name : names) {
        const auto& type = group->GetType();
        const auto descriptor = type ? type->FindDescriptorByName(CString(name)) : nullptr;
        BaseValue* value = descriptor ? group->GetValue(*descriptor) : nullptr;
        AggregateValue* aggregate = value ? value->AsAggregate() : nullptr;
        if (!aggregate) return nullptr;
        group = &aggregate->GetValue();
    }
    return group;
}

std::shared_ptr<ParameterDescriptor> MemberOf(const Parameters& group, const wchar_t* name, ValueKind kind) {
    const auto descriptor = group.GetType()->FindDescriptorByName(CString(name));
    const BaseValue* def = descriptor ? descriptor->GetDefaultValue() : nullptr;
    return def && def->GetKind() == kind ? descriptor : nullptr;
}

void MarkFromSource(Parameters& group, const std::shared_ptr<ParameterDescriptor>& member, bool fromSource) {
    const BaseValue* held = group.GetValueOrDefaultSafe(*member);
    if (!held || !held->AsDouble()) return;
    DoubleValue value = *held->AsDouble();
    value.SetFromSource(fromSource);
    group.SetValue(member, value);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path += (path.empty() ? "" : "/") + name;
    return path;
}

// The members the document writes, by the path of their group: the group's
// names and each member's place by its name.
using WrittenGroups = std::map<std::string, std::pair<std::vector<std::string>, std::map<std::string, Place>>>;
WrittenGroups WrittenByGroup(const Place& parameters) {
    std::vector<std::pair<std::vector<std::string>, Place>> written;
    CollectWritten(parameters, {}, written);
    WrittenGroups groups;
    for (auto& [names, place] : written) {
        std::vector<std::string> groupNames(names.begin(), names.end() - 1);
        auto& group = groups[Joined(groupNames)];
        group.first = std::move(groupNames);
        group.second.emplace(names.back(), place);
    }
    return groups;
}
}  // namespace

std::vector<std::string> SettleSpeedGroups(Parameters& set, const Place& parameters) {
    std::vector<std::string> settled;
    if (!set.GetType()) return settled;
    std::vector<std::pair<std::vector<std::string>, Place>> written;
    CollectWritten(parameters, {}, written);
    std::map<std::string, WrittenGroup> groups;
    for (auto& [names, place] : written) {
        const std::string& member = names.back();
        if (member != "Total" && member != "Percentage" && member != "IsTotal") continue;
        std::vector<std::string> groupNames(names.begin(), names.end() - 1);
        WrittenGroup& group = groups[Joined(groupNames)];
        group.names = std::move(groupNames);
        (member == "Total" ? group.total : member == "Percentage" ? group.percentage : group.isTotal) = place;
    }
    for (const auto& [path, written] : groups) {
        Parameters* group = StoredGroup(set, written.names);
        if (!group || !group->GetType()) continue;
        const auto total = MemberOf(*group, L"Total", ValueKind::Double);
        const auto percentage = MemberOf(*group, L"Percentage", ValueKind::Double);
        const auto isTotal = MemberOf(*group, L"IsTotal", ValueKind::Bool);
        if (!total || !percentage || !isTotal) continue;
        const BaseValue* flag = group->GetValueOrDefaultSafe(*isTotal);
        bool byTotal = flag && flag->AsBool() && flag->AsBool()->GetValue();
        if (written.total && written.percentage && !written.isTotal)
            written.total->Fail("both the total and the percentage of \"" + path +
                                "\" are set: set its IsTotal too (true: the total counts and the percentage "
                                "follows it, false: the other way), or leave one of them out");
        if (written.total && !written.percentage) {
            if (written.isTotal && !byTotal)
                written.isTotal->Fail("IsTotal false makes the total of \"" + path +
                                      "\" follow its percentage, but the document sets the total: set IsTotal "
                                      "true or leave it out");
            byTotal = true;
        } else if (written.percentage && !written.total) {
            if (written.isTotal && byTotal)
                written.isTotal->Fail("IsTotal true makes the percentage of \"" + path +
                                      "\" follow its total, but the document sets the percentage: set IsTotal "
                                      "false or leave it out");
            byTotal = false;
        }
        group->SetValue(isTotal, BoolValue(byTotal));
        MarkFromSource(*group, percentage, byTotal);
        MarkFromSource(*group, total, !byTotal);
        settled.push_back(path + "/IsTotal");
    }
    return settled;
}


namespace {
// A feed kept both as a value and as a percentage of its group's FeedRate,
// with a mode member saying which one counts: "<Name>Par" (entries Value and
// Percent), "<Name>" and "<Name>Percent".
struct PercentFeed {
    std::string name;
    std::shared_ptr<ParameterDescriptor> mode, value, percent;
    int valueMode = 0, percentMode = 1;
};

std::vector<PercentFeed> PercentFeedsOf(const Parameters& group) {
    std::vector<PercentFeed> feeds;
    for (const auto& descriptor : group.GetType()->GetDescriptors()) {
        const std::string name = descriptor->GetSystemName().ToUtf8();
        if (!name.ends_with("Par") || !MemberOf(group, descriptor->GetSystemName().str().c_str(), ValueKind::Int)) continue;
        const auto& entries = descriptor->GetEnumValues();
        const EnumDescriptor* byValue = entries ? entries->FindByName(CString(L"Value")) : nullptr;
        const EnumDescriptor* byPercent = entries ? entries->FindByName(CString(L"Percent")) : nullptr;
        if (!byValue || !byPercent) continue;
        PercentFeed feed;
        feed.name = name.substr(0, name.size() - 3);
        feed.mode = descriptor;
        feed.value = MemberOf(group, CString(feed.name).str().c_str(), ValueKind::Double);
        feed.percent = MemberOf(group, CString(feed.name + "Percent").str().c_str(), ValueKind::Double);
        feed.valueMode = byValue->GetIntValue();
        feed.percentMode = byPercent->GetIntValue();
        if (feed.value && feed.percent) feeds.push_back(std::move(feed));
    }
    return feeds;
}

double NumberOf(const Parameters& group, const ParameterDescriptor& member) {
    const BaseValue* held = group.GetValueOrDefaultSafe(member);
    return held && held->AsDouble() ? held->AsDouble()->GetValue() : 0.0;
}
}  // namespace

std::vector<std::string> SettlePercentFeeds(Parameters& set, const Place& parameters) {
    std::vector<std::string> settled;
    if (!set.GetType()) return settled;
    // A group is settled when anything in it is written.
    for (const auto& [path, entry] : WrittenByGroup(parameters)) {
        const auto& [names, members] = entry;
        Parameters* group = StoredGroup(set, names);
        if (!group || !group->GetType()) continue;
        const auto feedRate = MemberOf(*group, L"FeedRate", ValueKind::Double);
        if (!feedRate) continue;
        const BaseValue* mainFeed = group->GetValueOrDefaultSafe(*feedRate);
        if (!mainFeed || !mainFeed->AsDouble()) continue;
        const DoubleValue feed = *mainFeed->AsDouble();
        const auto writtenPlace = [&](const std::string& name) -> const Place* {
            const auto found = members.find(name);
            return found == members.end() ? nullptr : &found->second;
        };
        for (const PercentFeed& f : PercentFeedsOf(*group)) {
            const std::string where = (path.empty() ? "" : path + "/") + f.name;
            const Place* value = writtenPlace(f.name);
            const Place* percent = writtenPlace(f.name + "Percent");
            const Place* mode = writtenPlace(f.name + "Par");
            const BaseValue* held = group->GetValueOrDefaultSafe(*f.mode);
            int chosen = held && held->AsInt() ? held->AsInt()->GetValue() : f.percentMode;
            if (value && percent && !mode)
                value->Fail("both \"" + where + "\" and its percentage are set: set " + f.name +
                            "Par too (Value: the feed counts and the percentage follows it, Percent: the other "
                            "way), or leave one of them out");
            if (value && !percent) {
                if (mode && chosen != f.valueMode)
                    mode->Fail(f.name + "Par Percent makes \"" + where + "\" follow its percentage of FeedRate, but "
                               "the document sets the feed: set " + f.name + "Par to Value or leave it out");
                chosen = f.valueMode;
            } else if (percent && !value) {
                if (mode && chosen != f.percentMode)
                    mode->Fail(f.name + "Par Value makes the percentage of \"" + where + "\" follow the feed, but "
                               "the document sets the percentage: set " + f.name + "Par to Percent or leave it out");
                chosen = f.percentMode;
            }
            if (chosen != f.valueMode && chosen != f.percentMode) continue;  // a mode of no meaning: left as written
            if (value || percent) {
                group->SetValue(f.mode, IntValue(chosen));
                settled.push_back(where + "Par");
            }
            // The member that counts decides the other, as the form keeps them.
            const BaseValue* heldValue = group->GetValueOrDefaultSafe(*f.value);
            DoubleValue feedValue = heldValue && heldValue->AsDouble() ? *heldValue->AsDouble() : DoubleValue();
            const double mainNumber = feed.GetValueAs(feedValue.GetUnit());
            if (chosen == f.percentMode) {
                const double wanted = mainNumber * NumberOf(*group, *f.percent) / 100.0;
                if (wanted != feedValue.GetValue()) {
                    feedValue.SetValue(wanted);
                    group->SetValue(f.value, feedValue);
                }
            } else if (mainNumber != 0.0) {
                const double wanted = feedValue.GetValue() * 100.0 / mainNumber;
                if (wanted != NumberOf(*group, *f.percent)) group->SetValue(f.percent, DoubleValue(wanted));
            }
        }
    }
    return settled;
}

namespace {
// Copies `from` into `to` as a value taken from source, as the form shows a
// value another one gives.
void Repeat(Parameters& group, const std::shared_ptr<ParameterDescriptor>& from,
            const std::shared_ptr<ParameterDescriptor>& to) {
    const BaseValue* held = group.GetValueOrDefaultSafe(*from);
    if (!held || !held->AsDouble()) return;
    DoubleValue repeated = *held->AsDouble();
    repeated.SetFromSource(true);
    group.SetValue(to, repeated);
}
}  // namespace

void SettleLeadGroups(Parameters& set, const Place& parameters) {
    if (!set.GetType()) return;
    for (const auto& [path, entry] : WrittenByGroup(parameters)) {
        const auto& [names, members] = entry;
        Parameters* group = StoredGroup(set, names);
        if (!group || !group->GetType()) continue;
        const auto flag = MemberOf(*group, L"AsDefaultLeadIn", ValueKind::Bool);
        if (!flag) continue;
        const auto member = [&](const std::string& name, ValueKind kind) {
            return MemberOf(*group, CString(name).str().c_str(), kind);
        };
        const BaseValue* held = group->GetValueOrDefaultSafe(*flag);
        const bool repeatLeadIn = held && held->AsBool() && held->AsBool()->GetValue();
        for (const char* what : {"Length", "Angle"}) {
            const auto leadIn = member(std::string("DefaultLeadIn") + what, ValueKind::Double);
            const auto leadOut = member(std::string("DefaultLeadOut") + what, ValueKind::Double);
            if (!leadIn || !leadOut) continue;
            if (repeatLeadIn) {
                const std::string out = std::string("DefaultLeadOut") + what;
                if (const auto own = members.find(out); own != members.end())
                    own->second.Fail("\"" + (path.empty() ? "" : path + "/") + out +
                                     "\" is set while AsDefaultLeadIn makes the default lead-out repeat the default "
                                     "lead-in: leave it out, or set AsDefaultLeadIn false");
                Repeat(*group, leadIn, leadOut);
            }
            // A lead taken from a default (Inherited 0: the default lead-in, 1:
            // the default lead-out) repeats its values where the document does
            // not give them.
            for (const char* lead : {"FirstEntryLeadIn", "LastExitLeadOut", "LeadIn", "LeadOut"}) {
                const auto inherited = member(std::string(lead) + "Inherited", ValueKind::Int);
                const auto value = member(std::string(lead) + what, ValueKind::Double);
                if (!inherited || !value || members.count(std::string(lead) + what)) continue;
                const BaseValue* kind = group->GetValueOrDefaultSafe(*inherited);
                const int from = kind && kind->AsInt() ? kind->AsInt()->GetValue() : -1;
                if (from == 0 || from == 1) Repeat(*group, from == 0 ? leadIn : leadOut, value);
            }
        }
    }
}

namespace {
// The identifiers of the parameter at the path of names, through nested
// groups only; nothing for a path through a list or a name the set lacks.
std::optional<ParameterFullId> FullIdOfPath(const Parameters& set, const std::vector<std::string>& names) {
    ParameterFullId id;
    const Parameters* group = &set;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& type = group->GetType();
        const auto descriptor = type ? type->FindDescriptorByName(CString(names[i])) : nullptr;
        if (!descriptor) return std::nullopt;
        id.push_back({descriptor->GetUID()});
        if (i + 1 == names.size()) break;
        const BaseValue* value = group->GetValue(*descriptor);
        const AggregateValue* aggregate = value ? value->AsAggregate() : nullptr;
        if (!aggregate) return std::nullopt;
        group = &aggregate->GetValue();
    }
    return id;
}

// The path of names of the parameter the identifiers lead to.
std::string PathOfFullId(const Parameters& set, const ParameterFullId& id) {
    std::string path;
    const Parameters* group = &set;
    for (const ParameterFullIdElement& element : id) {
        const auto& type = group ? group->GetType() : nullptr;
        const auto descriptor = type ? type->FindDescriptor(element.id) : nullptr;
        if (!descriptor) return path;
        path += (path.empty() ? "" : "/") + descriptor->GetSystemName().ToUtf8();
        const BaseValue* value = group->GetValue(*descriptor);
        const AggregateValue* aggregate = value ? value->AsAggregate() : nullptr;
        group = aggregate ? &aggregate->GetValue() : nullptr;
    }
    return path;
}
}  // namespace

std::vector<std::string> SettleStrategyValues(Machining& machining, const Place& parameters) {
    std::vector<std::string> settled;
    const IStrategy* strategy = machining.GetStrategy();
    if (!strategy || !machining.GetParameters().GetType()) return settled;
    std::vector<std::pair<std::vector<std::string>, Place>> written;
    CollectWritten(parameters, {}, written);
    std::vector<std::pair<ParameterFullId, Place>> places;
    for (auto& [names, place] : written)
        if (auto id = FullIdOfPath(machining.GetParameters(), names)) places.emplace_back(std::move(*id), place);
    std::vector<ParameterFullId> ids;
    for (const auto& [id, unused] : places) ids.push_back(id);
    const WrittenValuesSettlement settlement = strategy->SettleWrittenValues(machining, ids);
    if (settlement.contradicted) {
        for (const auto& [id, place] : places)
            if (id == *settlement.contradicted) place.Fail(settlement.message);
        parameters.Fail(settlement.message);
    }
    for (const ParameterFullId& id : settlement.settled) settled.push_back(PathOfFullId(machining.GetParameters(), id));
    return settled;
}

}  // namespace Kavri::Cam::DocumentReading
