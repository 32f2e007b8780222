#include "Bindings.h"

#include "kavri/forms/NumberDisplay.h"

#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/UsedValue.h"

#include <cmath>

namespace Kavri::Cam::UI {
namespace {
template <class T>
T& As(kvpf::BaseControl& control) {
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed) throw std::logic_error("binding of " + control.GetPath() + " is made for another kind of control");
    return *typed;
}

CString ObjectName(const SelectableObject* object) { return object ? object->GetName() : CString(); }

// Lengths show in the document's length unit and feeds in that unit per
// minute, whatever unit the value was stored in. A speed in metres per minute
// is a cutting speed, not a feed: it keeps its unit, as do other values.
const kvtypes::Unit* ShownUnit(const kvtypes::Unit* stored, const CKvw32Doc* document) {
    const kvtypes::Unit* length = document ? document->GetLinearUnit() : nullptr;
    if (!length) return stored;
    if (stored->GetType() == kvtypes::UnitType::Length) return length;
    if (stored->GetType() == kvtypes::UnitType::LinearSpeed && stored != KVUnits::MeterPerMinute.GetUnit())
        if (const kvtypes::Unit* feed = kvtypes::Unit::Find(length->GetId() + L"/min")) return feed;
    return stored;
}

// The length a number shown in `unit` counts: the unit itself, or the length
// of a feed per minute; millimetres, as the number is held, for other units.
const kvtypes::Unit* LengthOf(const kvtypes::Unit* unit) {
    if (unit && unit->GetType() == kvtypes::UnitType::Length) return unit;
    if (unit && unit->GetType() == kvtypes::UnitType::LinearSpeed) {
        const std::wstring id(unit->GetId());
        if (const kvtypes::Unit* length = kvtypes::Unit::Find(id.substr(0, id.find(L'/')));
            length && length->GetType() == kvtypes::UnitType::Length)
            return length;
    }
    return KVUnits::Millimeter;
}
}  // namespace

std::shared_ptr<BaseParameterAccessor> MakeAccessor(Parameters* parameters, const std::shared_ptr<ParameterDescriptor>& descriptor) {
    if (!descriptor || !descriptor->GetDefaultValue()) return nullptr;
    switch (descriptor->GetKind()) {
    case ValueKind::Double: return std::make_shared<DoubleParameterAccessor>(parameters, descriptor);
    case ValueKind::Int: return std::make_shared<IntParameterAccessor>(parameters, descriptor);
    case ValueKind::Bool: return std::make_shared<BoolParameterAccessor>(parameters, descriptor);
    case ValueKind::String: return std::make_shared<StringParameterAccessor>(parameters, descriptor);
    case ValueKind::ModelRef: return std::make_shared<ModelRefParameterAccessor>(parameters, descriptor);
    case ValueKind::Collection: return std::make_shared<CollectionParameterAccessor>(parameters, descriptor);
    case ValueKind::Aggregate: return std::make_shared<AggregateParameterAccessor>(parameters, descriptor);
    }
    return nullptr;
}

CString CellText(const BaseValue* value, const ParameterDescriptor& descriptor, CKvw32Doc* document) {
    if (!value) return CString();
    switch (value->GetKind()) {
    case ValueKind::Double: {
        const DoubleValue& d = *value->AsDouble();
        CString text = kvpf::DisplayNumber(d.GetValue(), 0.0);
        if (d.HasUnit()) text += CString(L" ") + CString(d.GetUnit()->GetSymbol());
        return text;
    }
    case ValueKind::Int: {
        const int v = value->AsInt()->GetValue();
        if (const auto& values = descriptor.GetEnumValues())
            if (const EnumDescriptor* entry = values->FindByValue(v)) return entry->GetDisplayName();
        return CString(std::to_wstring(v));
    }
    case ValueKind::Bool: return value->AsBool()->GetValue() ? CString(L"on") : CString(L"off");
    case ValueKind::String: return value->AsString()->GetValue();
    case ValueKind::ModelRef: {
        if (!document || value->AsModelRef()->IsEmpty()) return CString();
        return ObjectName(document->Resolve(value->AsModelRef()->GetReference()));
    }
    default: return CString();
    }
}

std::unique_ptr<BaseValue> ParameterBinding::UsedSourceValue() const {
    const Parameters* set = accessor_->GetParameters();
    if (!machining_ || !set) return nullptr;
    UsedValue used = ResolveUsedValue(*machining_, *set, accessor_->GetParameterUID());
    return used.origin == ValueOrigin::Source ? std::move(used.value) : nullptr;
}

const CKvw32Doc* ParameterBinding::Document() const { return machining_ ? machining_->GetDocument() : nullptr; }

CString ParameterBinding::UsedUnitText(const kvtypes::Unit* length) const {
    const Parameters* set = accessor_->GetParameters();
    if (!machining_ || !set || !machining_->GetStrategy()) return CString();
    const ParameterFullId path = LocateParameter(machining_->GetParameters(), *set, accessor_->GetParameterUID());
    return path.empty() ? CString() : machining_->GetStrategy()->GetValueUnitText(*machining_, path, length);
}

// ---------------------------------------------------------------- numeric

NumericBinding::NumericBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names,
                               std::function<DoubleValue()> source)
    : ParameterBinding(std::move(accessor), std::move(path), std::move(names)), source_(std::move(source)) {}

bool NumericBinding::IsInteger() const {
    const auto& d = accessor_->GetParameterDescriptor();
    return d && d->GetDefaultValue() && d->GetKind() == ValueKind::Int;
}

bool NumericBinding::IsFromSource() const {
    const BaseValue* value = accessor_->GetValueOrDefault();
    const auto* calculated = dynamic_cast<const CalculatedValue*>(value);
    return calculated && calculated->IsFromSource();
}

void NumericBinding::Store(kvpf::BaseControl& control) {
    auto& input = As<kvpf::NumericInputControl>(control);
    const std::optional<double> value = input.GetEffectiveValue();
    // An input with neither a value nor a default has nothing to write.
    if (!value) return;
    // An input cleared to the default its page worked out writes that number
    // still taken from source: the page, not the user, gave it.
    const bool keepSource = !input.HasOwnValue() && IsFromSource();
    if (!IsInteger()) {
        auto& d = static_cast<DoubleParameterAccessor&>(*accessor_);
        if (plainUnit_ && input.GetUnit() && !d.GetValue().HasUnit())
            d.SetValue(kvtypes::Unit::Convert(*value, input.GetUnit(), plainUnit_));
        else if (input.GetUnit())
            d.SetValueAs(*value, input.GetUnit());
        else
            d.SetValue(*value);
        if (keepSource) {
            DoubleValue held = d.GetValue();
            held.SetFromSource(true);
            d.SetBaseValue(held);
        }
    } else {
        auto& i = static_cast<IntParameterAccessor&>(*accessor_);
        const int number = static_cast<int>(std::lround(*value));
        if (keepSource)
            i.SetBaseValue(IntValue(number, true));
        else
            i.SetValue(number);
    }
    Stored();
}

void NumericBinding::Load(kvpf::BaseControl& control) {
    auto& input = As<kvpf::NumericInputControl>(control);
    const bool fromSource = IsFromSource();
    // Without a source of the page's own, the strategy's value: it is the one
    // the calculation gets; so is a value the strategy works out from others
    // (a length given as a share of the tool's diameter).
    const std::unique_ptr<BaseValue> used = !fromSource || !source_ ? UsedSourceValue() : nullptr;
    if (!IsInteger()) {
        DoubleValue value = used && used->AsDouble() ? *used->AsDouble()
                            : fromSource && source_ ? source_()
                                                    : static_cast<DoubleParameterAccessor&>(*accessor_).GetValue();
        if (plainUnit_ && !value.HasUnit()) value = DoubleValue(value.GetValue(), plainUnit_);
        if (value.HasUnit()) {
            const CKvw32Doc* document = Document();
            const kvtypes::Unit* shown = ShownUnit(value.GetUnit(), document);
            // A page that set a unit of another kind (a share, a count) keeps it, and
            // without a document to say the unit, so does one the page set itself.
            if (!input.GetUnit() || (document && input.GetUnit()->GetType() == shown->GetType())) input.SetUnit(shown);
        }
        input.SetValue(value);
    } else {
        input.SetValue(used && used->AsInt() ? static_cast<double>(used->AsInt()->GetValue())
                       : fromSource && source_
                           ? source_().GetValue()
                           : static_cast<double>(static_cast<IntParameterAccessor&>(*accessor_).GetValue()));
    }
    // A number the strategy means in another unit than its value's (a tap's
    // feed per turn) shows that unit, with the length the input shows.
    if (const CString unitText = UsedUnitText(LengthOf(input.GetUnit())); !unitText.IsEmpty()) input.SetFakeUnit(unitText);
    if (source_) {
        const int takeButton = input.FindAdditionalButton(L"FromSource");
        const int fixButton = input.FindAdditionalButton(L"Fixed");
        input.SetAdditionalButtonVisible(takeButton, !fromSource);
        input.SetAdditionalButtonVisible(fixButton, fromSource);
    }
}

void NumericBinding::TakeFromSource(kvpf::NumericInputControl& input) {
    if (!source_) return;
    if (!IsInteger()) {
        auto& d = static_cast<DoubleParameterAccessor&>(*accessor_);
        DoubleValue current = d.GetValue();
        DoubleValue value = source_();
        if (current.HasUnit() && value.HasUnit()) value.ConvertToUnit(current.GetUnit());
        value.SetFromSource(true);
        d.SetValue(value);
    } else {
        accessor_->SetBaseValue(IntValue(static_cast<int>(std::lround(source_().GetValue())), true));
    }
    input.LoadFromBinding();
    Stored();
}

void NumericBinding::Fix(kvpf::NumericInputControl& input) {
    const BaseValue* value = accessor_->GetValueOrDefault();
    if (!value) return;
    std::unique_ptr<BaseValue> copy = value->Copy();
    if (auto* calculated = dynamic_cast<CalculatedValue*>(copy.get())) calculated->SetFromSource(false);
    accessor_->SetBaseValue(*copy);
    input.LoadFromBinding();
    Stored();
}

// ---------------------------------------------------------------- select

SelectBinding::SelectBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names,
                             std::function<int()> source)
    : ParameterBinding(std::move(accessor), std::move(path), std::move(names)), source_(std::move(source)) {}

void SelectBinding::Store(kvpf::BaseControl& control) {
    auto& select = As<kvpf::SelectControl>(control);
    if (select.GetIndex() < 0) return;
    static_cast<IntParameterAccessor&>(*accessor_).SetValue(select.GetCustomId());
    Stored();
}

void SelectBinding::Load(kvpf::BaseControl& control) {
    auto& select = As<kvpf::SelectControl>(control);
    const auto& accessor = static_cast<IntParameterAccessor&>(*accessor_);
    const IntValue value = accessor.GetIntValue();
    const bool fromSource = value.IsFromSource();
    const std::unique_ptr<BaseValue> used = !fromSource || !source_ ? UsedSourceValue() : nullptr;
    const int id = used && used->AsInt() ? used->AsInt()->GetValue() : source_ && fromSource ? source_() : value.GetValue();
    if (!select.SetIndexByCustomId(id)) select.SetIndex(-1);
    if (source_) {
        // One button swaps between the two states: it says what a click does.
        const int button = select.FindAdditionalButton(L"Fixed");
        select.SetAdditionalButtonText(button, fromSource ? L"Keep value" : L"Use source");
        select.SetAdditionalButtonToolTip(button, fromSource ? L"Keep this entry when the source changes"
                                                             : L"Take the entry from its source again");
    }
}

void SelectBinding::ToggleSource(kvpf::SelectControl& select) {
    if (!source_) return;
    const auto& accessor = static_cast<IntParameterAccessor&>(*accessor_);
    const IntValue value = accessor.GetIntValue();
    if (value.IsFromSource())
        accessor.SetBaseValue(IntValue(value.GetValue(), false));
    else
        accessor.SetBaseValue(IntValue(source_(), true));
    select.LoadFromBinding();
    Stored();
}

// ---------------------------------------------------------------- toggle, colour, text

void ToggleBinding::Store(kvpf::BaseControl& control) {
    static_cast<BoolParameterAccessor&>(*accessor_).SetValue(As<kvpf::ToggleControl>(control).IsChecked());
    Stored();
}

void ToggleBinding::Load(kvpf::BaseControl& control) {
    As<kvpf::ToggleControl>(control).SetChecked(static_cast<BoolParameterAccessor&>(*accessor_).GetValue());
}

void ColorBinding::Store(kvpf::BaseControl& control) {
    static_cast<IntParameterAccessor&>(*accessor_).SetValue(As<kvpf::ColorSelectControl>(control).GetValue());
    Stored();
}

void ColorBinding::Load(kvpf::BaseControl& control) {
    As<kvpf::ColorSelectControl>(control).SetValue(static_cast<IntParameterAccessor&>(*accessor_).GetValue());
}

void TextBinding::Load(kvpf::BaseControl& control) {
    As<kvpf::StaticTextControl>(control).SetText(static_cast<StringParameterAccessor&>(*accessor_).GetValue());
}

// ---------------------------------------------------------------- object select

ObjectSelectBinding::ObjectSelectBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path,
                                         std::string names, CKvw32Doc* document, bool list)
    : ParameterBinding(std::move(accessor), std::move(path), std::move(names)), document_(document), list_(list) {}

void ObjectSelectBinding::Store(kvpf::BaseControl& control) {
    auto& select = As<kvpf::ObjectSelectControl>(control);
    auto reference = [&](const GenericObjectInfo& info) {
        return document_ && info.object ? document_->ReferenceOf(info.object) : ModelReference{};
    };
    if (list_) {
        const auto& list = static_cast<CollectionParameterAccessor&>(*accessor_);
        list.RemoveAll();
        for (const GenericObjectInfo& info : select.GetObjects()) list.Add(ModelRefValue(reference(info)));
    } else {
        const GenericObjectInfo* first = select.GetObjectAt(0);
        static_cast<ModelRefParameterAccessor&>(*accessor_).SetValue(first ? reference(*first) : ModelReference{});
    }
    Stored();
}

void ObjectSelectBinding::Load(kvpf::BaseControl& control) {
    auto& select = As<kvpf::ObjectSelectControl>(control);
    std::vector<GenericObjectInfo> objects;
    auto add = [&](const ModelRefValue* value) {
        if (!value || value->IsEmpty() || !document_) return;
        if (SelectableObject* object = document_->Resolve(value->GetReference())) objects.emplace_back(object);
    };
    if (list_) {
        const auto& list = static_cast<CollectionParameterAccessor&>(*accessor_);
        for (int i = 0; i < list.GetCount(); ++i) {
            const BaseValue* item = list.GetAt(i);
            add(item ? item->AsModelRef() : nullptr);
        }
    } else {
        const BaseValue* value = accessor_->GetValueOrDefault();
        add(value ? value->AsModelRef() : nullptr);
    }
    select.SetObjects(std::move(objects));
}

}  // namespace Kavri::Cam::UI
