#include "kavri/forms/StrategyFormBuilder.h"

#include "AggregateListModel.h"
#include "Bindings.h"
#include "kavri/host/Document.h"

#include <algorithm>
#include <cwctype>

namespace Kavri::Cam::UI {
namespace {
CString SystemName(const BaseParameterAccessor& parameter) {
    const auto& d = parameter.GetParameterDescriptor();
    return d ? d->GetSystemName() : CString();
}

std::string JoinNames(const std::vector<const AggregateParameterAccessor*>& path, const BaseParameterAccessor& member) {
    std::string names;
    for (const AggregateParameterAccessor* a : path)
        if (a) names += SystemName(*a).ToUtf8() + "/";
    return names + SystemName(member).ToUtf8();
}

CKvw32Doc* DocumentOf(BaseStrategyForm* form) {
    return form && form->GetCtx() ? form->GetCtx()->GetDocument() : nullptr;
}

Machining* MachiningOf(BaseStrategyForm* form) {
    return form && form->GetCtx() ? form->GetCtx()->GetMachining() : nullptr;
}

void CheckBound(const BaseParameterAccessor& parameter, const char* what) {
    if (!parameter.IsBound())
        throw std::logic_error(std::string(what) + ": the accessor is bound to no parameter set");
}
}  // namespace

StrategyFormBuilder::StrategyFormBuilder(BaseStrategyForm* form, kvpf::BaseControl* container,
                                         std::vector<const AggregateParameterAccessor*> path)
    : form_(form), container_(container), path_(std::move(path)), options_(std::make_shared<Options>()) {}

StrategyFormBuilder StrategyFormBuilder::CreateSubBuilder(std::vector<const AggregateParameterAccessor*> aggregates,
                                                          kvpf::BaseControl* container) const {
    std::vector<const AggregateParameterAccessor*> path = path_;
    path.insert(path.end(), aggregates.begin(), aggregates.end());
    StrategyFormBuilder sub(form_, container ? container : container_, std::move(path));
    *sub.options_ = *options_;
    return sub;
}

StrategyFormBuilder StrategyFormBuilder::CreateSubBuilder(std::vector<const AggregateParameterAccessor*> aggregates,
                                                          kvpf::AddStandardControl* adder) const {
    return CreateSubBuilder(std::move(aggregates), adder ? adder->GetContainer() : nullptr);
}

ParameterFullId StrategyFormBuilder::PathTo(const BaseParameterAccessor& parameter) const {
    ParameterFullId id;
    for (const AggregateParameterAccessor* a : path_)
        if (a) id.push_back(ParameterFullIdElement{a->GetParameterUID(), -1});
    id.push_back(ParameterFullIdElement{parameter.GetParameterUID(), -1});
    return id;
}

void StrategyFormBuilder::CheckDuplicate(const BaseParameterAccessor& parameter) const {
    if (!form_ || options_->duplicatesAllowed) return;
    std::string other;
    form_->ForeachControl([&](ControlIterator& it) {
        const kvpf::IControlBinding* binding = it->GetBinding();
        if (!binding) return true;
        const BaseParameterAccessor& a = binding->GetAccessor();
        if (a.GetParameters() == parameter.GetParameters() && a.GetParameterDescriptor() == parameter.GetParameterDescriptor()) {
            other = it->GetPath();
            return false;
        }
        return true;
    });
    if (!other.empty())
        throw std::logic_error("parameter " + SystemName(parameter).ToUtf8() + " is already bound to " + other +
                               "; bind it to a second control only inside WithDuplicatesAllowed");
}

template <class T>
T* StrategyFormBuilder::AddBound(kvpf::Handle<T> control, std::shared_ptr<kvpf::IControlBinding> binding,
                                 const BaseParameterAccessor& parameter) {
    CheckDuplicate(parameter);
    if (const auto& d = parameter.GetParameterDescriptor()) {
        control->SetLabel(d->GetName());
        control->SetHintText(d->GetDescription());
    }
    control->SetBinding(std::move(binding));
    T* raw = Add(control);
    raw->LoadFromBinding();
    if (form_ && (options_->regenerateAfterChanges || options_->updateDialogAfterChanges || options_->markInSceneMode != 0))
        form_->SetControlOptions(raw, BaseStrategyForm::ControlOptions{options_->regenerateAfterChanges,
                                                                       options_->updateDialogAfterChanges,
                                                                       options_->markInSceneMode});
    return raw;
}

namespace {
kvpf::NumericInputControl* WireSourceButtons(kvpf::NumericInputControl* input, NumericBinding* binding) {
    if (!binding->HasSource()) return input;
    const int take = input->FindAdditionalButton(L"FromSource");
    const int fix = input->FindAdditionalButton(L"Fixed");
    input->OnAdditionalButtonClick(take) += [binding, input] { binding->TakeFromSource(*input); };
    input->OnAdditionalButtonClick(fix) += [binding, input] { binding->Fix(*input); };
    return input;
}

kvpf::Handle<kvpf::NumericInputControl> MakeInput(const BaseParameterAccessor& parameter, bool withSource) {
    auto input = kvpf::NumericInputControl::Create(SystemName(parameter));
    if (withSource) {
        // Before the first load: the load shows the one that applies.
        const int take = input->AddAdditionalButton(L"FromSource", kvpf::Image::FromResourceIcon(40783, 16),
                                                    L"Take the value from its source again");
        input->SetAdditionalButtonText(take, L"Use source");
        const int fix = input->AddAdditionalButton(L"Fixed", kvpf::Image::FromResourceIcon(40782, 16),
                                                   L"Keep this value when the source changes");
        input->SetAdditionalButtonText(fix, L"Keep value");
    }
    return input;
}
}  // namespace

kvpf::NumericInputControl* StrategyFormBuilder::AddDoubleInput(const DoubleParameterAccessor& parameter,
                                                               std::function<DoubleValue()> source,
                                                               const kvtypes::Unit* plainNumberUnit) {
    CheckBound(parameter, "AddNumericInput");
    const bool withSource = static_cast<bool>(source);
    auto binding = std::make_shared<NumericBinding>(std::make_shared<DoubleParameterAccessor>(parameter), PathTo(parameter),
                                                    JoinNames(path_, parameter), std::move(source));
    binding->SetMachining(MachiningOf(form_));
    binding->SetPlainNumberUnit(plainNumberUnit);
    auto* input = AddBound(MakeInput(parameter, withSource), binding, parameter);
    return WireSourceButtons(input, binding.get());
}

kvpf::NumericInputControl* StrategyFormBuilder::AddNumericInput(const DoubleParameterAccessor& parameter,
                                                                std::function<DoubleValue()> source) {
    return AddDoubleInput(parameter, std::move(source), nullptr);
}

kvpf::NumericInputControl* StrategyFormBuilder::AddPlainNumberInput(const DoubleParameterAccessor& parameter,
                                                                    const kvtypes::Unit* unit,
                                                                    std::function<DoubleValue()> source) {
    return AddDoubleInput(parameter, std::move(source), unit);
}

kvpf::NumericInputControl* StrategyFormBuilder::AddNumericInput(const IntParameterAccessor& parameter,
                                                                std::function<DoubleValue()> source) {
    CheckBound(parameter, "AddNumericInput");
    const bool withSource = static_cast<bool>(source);
    auto binding = std::make_shared<NumericBinding>(std::make_shared<IntParameterAccessor>(parameter), PathTo(parameter),
                                                    JoinNames(path_, parameter), std::move(source));
    binding->SetMachining(MachiningOf(form_));
    auto* input = AddBound(MakeInput(parameter, withSource), binding, parameter);
    input->SetPrecision(1);
    return WireSourceButtons(input, binding.get());
}

kvpf::SelectControl* StrategyFormBuilder::AddSelect(const IntParameterAccessor& parameter, std::function<int()> source) {
    CheckBound(parameter, "AddSelect");
    auto select = kvpf::SelectControl::Create(SystemName(parameter));
    if (const auto& d = parameter.GetParameterDescriptor())
        if (const auto& values = d->GetEnumValues())
            for (const EnumDescriptor& entry : *values) select->AddItem(entry.GetDisplayName(), entry.GetIntValue());
    const bool withSource = static_cast<bool>(source);
    if (withSource) select->AddAdditionalButton(L"Fixed", kvpf::Image::FromResourceIcon(40782, 16));
    auto binding = std::make_shared<SelectBinding>(std::make_shared<IntParameterAccessor>(parameter), PathTo(parameter),
                                                   JoinNames(path_, parameter), std::move(source));
    binding->SetMachining(MachiningOf(form_));
    kvpf::SelectControl* raw = AddBound(select, binding, parameter);
    if (withSource) {
        SelectBinding* b = binding.get();
        raw->OnAdditionalButtonClick(raw->FindAdditionalButton(L"Fixed")) += [b, raw] { b->ToggleSource(*raw); };
    }
    return raw;
}

kvpf::ToggleControl* StrategyFormBuilder::AddCheckBox(const BoolParameterAccessor& parameter) {
    CheckBound(parameter, "AddCheckBox");
    auto binding = std::make_shared<ToggleBinding>(std::make_shared<BoolParameterAccessor>(parameter), PathTo(parameter),
                                                   JoinNames(path_, parameter));
    return AddBound(kvpf::ToggleControl::Create(SystemName(parameter)), binding, parameter);
}

kvpf::ToggleControl* StrategyFormBuilder::AddCheckButton(const BoolParameterAccessor& parameter) {
    kvpf::ToggleControl* toggle = AddCheckBox(parameter);
    toggle->SetButtonStyle(true);
    return toggle;
}

kvpf::ColorSelectControl* StrategyFormBuilder::AddColorSelect(const IntParameterAccessor& parameter) {
    CheckBound(parameter, "AddColorSelect");
    auto binding = std::make_shared<ColorBinding>(std::make_shared<IntParameterAccessor>(parameter), PathTo(parameter),
                                                  JoinNames(path_, parameter));
    return AddBound(kvpf::ColorSelectControl::Create(SystemName(parameter)), binding, parameter);
}

kvpf::ObjectSelectControl* StrategyFormBuilder::AddObjectSelect(const ModelRefParameterAccessor& parameter) {
    CheckBound(parameter, "AddObjectSelect");
    auto binding = std::make_shared<ObjectSelectBinding>(std::make_shared<ModelRefParameterAccessor>(parameter),
                                                         PathTo(parameter), JoinNames(path_, parameter), DocumentOf(form_),
                                                         false);
    auto select = kvpf::ObjectSelectControl::Create(SystemName(parameter));
    select->SetSingle(true);
    return AddBound(select, binding, parameter);
}

kvpf::ObjectSelectControl* StrategyFormBuilder::AddObjectSelect(const CollectionParameterAccessor& parameter) {
    CheckBound(parameter, "AddObjectSelect");
    auto binding = std::make_shared<ObjectSelectBinding>(std::make_shared<CollectionParameterAccessor>(parameter),
                                                         PathTo(parameter), JoinNames(path_, parameter), DocumentOf(form_),
                                                         true);
    auto select = kvpf::ObjectSelectControl::Create(SystemName(parameter));
    select->SetSingle(false);
    return AddBound(select, binding, parameter);
}

ListStrategyFormBuilder StrategyFormBuilder::AddListOfAggregates(const CollectionParameterAccessor& list) {
    CheckBound(list, "AddListOfAggregates");
    CheckDuplicate(list);
    auto control = kvpf::SimpleListControl::Create(SystemName(list));
    if (const auto& d = list.GetParameterDescriptor()) {
        control->SetLabel(d->GetName());
        control->SetHintText(d->GetDescription());
    }
    kvpf::SimpleListControl* raw = Add(control);
    auto model = std::make_shared<AggregateListModel>(form_, std::make_shared<CollectionParameterAccessor>(list),
                                                      PathTo(list), JoinNames(path_, list), raw);
    raw->SetModel(model);
    return ListStrategyFormBuilder(model);
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::Hold(std::function<void(Options&)> set) {
    const Options saved = *options_;
    set(*options_);
    return OptionHolder(options_, [saved](Options& o) { o = saved; });
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::WithDuplicatesAllowed() {
    return Hold([](Options& o) { o.duplicatesAllowed = true; });
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::WithMarkInSceneMode(int mode) {
    return Hold([mode](Options& o) { o.markInSceneMode = mode; });
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::WithIconsPathPrefix(const CString& prefix) {
    return Hold([prefix](Options& o) { o.iconsPathPrefix = prefix; });
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::WithRegenerateAfterChangesOn(bool on) {
    return Hold([on](Options& o) { o.regenerateAfterChanges = on; });
}

StrategyFormBuilder::OptionHolder StrategyFormBuilder::WithUpdateDialogAfterChangesOn(bool on) {
    return Hold([on](Options& o) { o.updateDialogAfterChanges = on; });
}

kvpf::RangeWithUnit StrategyFormBuilder::GetDefaultRangeFor(const kvpf::NumericInputControl*) const { return {}; }

CString StrategyFormBuilder::PrepareHint(const CString& hint) {
    std::wstring text = hint.str();
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return CString(text.substr(start));
}

void StrategyFormBuilder::MarkControlInBlockingError(kvpf::BaseControl* control, bool on) {
    if (control) control->SetBlockingError(on);
}

int StrategyFormBuilder::FindLockButtonInNumeric(const kvpf::NumericInputControl* input, bool fromSource) {
    return input ? input->FindAdditionalButton(fromSource ? L"FromSource" : L"Fixed") : -1;
}

// ---------------------------------------------------------------- list builder

namespace {
bool g_groupingDisabled = false;
bool g_userGroupingDisabled = false;
}  // namespace

int ListStrategyFormBuilder::AddColumn(const BaseParameterAccessor& member, int flags) {
    return model_->AddColumn(member.GetParameterDescriptor(), false, flags);
}

int ListStrategyFormBuilder::AddEnumColumn(const IntParameterAccessor& member, int flags) {
    return model_->AddColumn(member.GetParameterDescriptor(), true, flags);
}

void ListStrategyFormBuilder::SetItemPrototype(const AggregateValue& prototype, bool) { model_->SetPrototype(prototype); }

void ListStrategyFormBuilder::SetWidthCoefficient(std::vector<double> coefficients) {
    model_->GetList()->SetWidthCoefficients(std::move(coefficients));
}

void ListStrategyFormBuilder::SetOnUpdateCallback(std::function<void()> callback) { model_->SetOnUpdate(std::move(callback)); }
void ListStrategyFormBuilder::SetFakeAutoUserInsert(bool on) { model_->SetFakeAutoUserInsert(on); }
void ListStrategyFormBuilder::SetAutoPromoteObjectSelectEditors(bool on) { model_->SetAutoPromote(on); }
void ListStrategyFormBuilder::SetAutoBeginEditParameter(bool on) { model_->SetAutoBeginEdit(on); }
void ListStrategyFormBuilder::SetHasMoveUpDown(bool on) { model_->SetHasMoveUpDown(on); }

void ListStrategyFormBuilder::SetUserDefinedGrouping(std::vector<int> columns) {
    if (!g_userGroupingDisabled) model_->SetGroupingColumns(std::move(columns));
}

std::vector<int> ListStrategyFormBuilder::GetUserDefinedGroupingOptions() const { return model_->GetGroupingColumns(); }

void ListStrategyFormBuilder::AddGrouping(std::function<CString(int)> group) {
    if (!g_groupingDisabled) model_->AddGrouping(std::move(group));
}

void ListStrategyFormBuilder::SetGroupingDisabled(bool disabled) { g_groupingDisabled = disabled; }
void ListStrategyFormBuilder::SetUserDefinedGroupingDisabled(bool disabled) { g_userGroupingDisabled = disabled; }
bool ListStrategyFormBuilder::IsGroupingDisabled() { return g_groupingDisabled; }
void ListStrategyFormBuilder::Finish() { model_->Finish(); }
kvpf::SimpleListControl* ListStrategyFormBuilder::GetList() const { return model_->GetList(); }

// ---------------------------------------------------------------- list model

namespace {
// The unit of a number member: its default's, a length in the document's unit.
const kvtypes::Unit* MemberUnit(const ParameterDescriptor& member, const CKvw32Doc* document) {
    const BaseValue* def = member.GetDefaultValue();
    const DoubleValue* number = def ? def->AsDouble() : nullptr;
    if (!number || !number->HasUnit()) return nullptr;
    const kvtypes::Unit* length = document ? document->GetLinearUnit() : nullptr;
    if (length && number->GetUnitType() == length->GetType()) return length;
    return number->GetUnit();
}
}  // namespace

AggregateListModel::AggregateListModel(BaseStrategyForm* form, std::shared_ptr<CollectionParameterAccessor> list,
                                       ParameterFullId path, std::string names, kvpf::SimpleListControl* control)
    : form_(form), list_(std::move(list)), path_(std::move(path)), names_(std::move(names)), control_(control) {
    control_->AddColumn(CString());  // the row header and tree
    control_->SetColumnEditable(0, false);
    control_->SetTreeColumn(0);
    control_->SetStandardButtons(kvpf::ListStandardButton::Add | kvpf::ListStandardButton::Remove);
}

int AggregateListModel::AddColumn(const std::shared_ptr<ParameterDescriptor>& member, bool asEnum, int flags) {
    if (!member || !member->GetDefaultValue())
        throw std::logic_error("list " + control_->GetPath() + ": a column needs a member with a default value");
    const int column = control_->AddColumn(member->GetName());
    kvpf::Handle<kvpf::BaseControl> editor;
    const CString name = member->GetSystemName();
    switch (member->GetKind()) {
    case ValueKind::Double: {
        auto input = kvpf::NumericInputControl::Create(name);
        // The editor shows its unit before a row is chosen, too.
        CKvw32Doc* document = form_ && form_->GetCtx() ? form_->GetCtx()->GetDocument() : nullptr;
        if (const kvtypes::Unit* unit = MemberUnit(*member, document)) input->SetUnit(unit);
        editor = input;
        break;
    }
    case ValueKind::Int:
        if (asEnum || member->GetEnumValues()) {
            auto select = kvpf::SelectControl::Create(name);
            if (const auto& values = member->GetEnumValues())
                for (const EnumDescriptor& entry : *values) select->AddItem(entry.GetDisplayName(), entry.GetIntValue());
            editor = select;
        } else {
            editor = kvpf::NumericInputControl::Create(name);
        }
        break;
    case ValueKind::Bool: editor = kvpf::ToggleControl::Create(name); break;
    case ValueKind::ModelRef: {
        auto select = kvpf::ObjectSelectControl::Create(name);
        select->SetSingle(true);
        std::weak_ptr<AggregateListModel> weak = weak_from_this();
        // Picks for the promoted select add rows; the other object columns
        // take a pick into the selected row.
        kvpf::ObjectSelectControl* raw = select.get();
        select->SetPickHook([weak, raw](const GenericObjectInfo& object) {
            auto self = weak.lock();
            return self && self->GetPromotedSelect() == raw && self->InsertForPick(object);
        });
        editor = select;
        break;
    }
    default: editor = kvpf::StaticTextControl::Create(name); break;
    }
    editor->SetLabel(member->GetName());
    editor->SetHintText(member->GetDescription());
    editor->SetEnabled(false);
    control_->AddEditor(editor);
    if (member->GetKind() == ValueKind::Bool) control_->SetColumnAlignment(column, 1);
    columns_.push_back(Column{member, asEnum, flags, editor.get()});
    return column;
}

void AggregateListModel::SetHasMoveUpDown(bool on) {
    int buttons = control_->GetStandardButtons();
    const int moves = kvpf::ListStandardButton::MoveUp | kvpf::ListStandardButton::MoveDown;
    control_->SetStandardButtons(on ? buttons | moves : buttons & ~moves);
}

void AggregateListModel::Finish() { Refresh(); }

Parameters* AggregateListModel::RowParameters(int row) const {
    BaseValue* item = list_->GetAt(row);
    AggregateValue* aggregate = item ? item->AsAggregate() : nullptr;
    return aggregate ? &aggregate->GetValue() : nullptr;
}

void AggregateListModel::RefreshRow(int row) {
    Parameters* parameters = RowParameters(row);
    CKvw32Doc* document = form_ && form_->GetCtx() ? form_->GetCtx()->GetDocument() : nullptr;
    control_->SetCellText(row, 0, CString(std::to_wstring(row + 1)));
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        const int listColumn = static_cast<int>(c) + 1;
        const BaseValue* value = parameters ? parameters->GetValueOrDefaultSafe(*column.member) : nullptr;
        if (value && value->GetKind() == ValueKind::Bool) {
            control_->SetCellText(row, listColumn, CString());
            kvpf::SuppressUserEventsScope quiet(control_);
            control_->SetCellCheck(row, listColumn, value->AsBool()->GetValue());
        } else {
            control_->SetCellText(row, listColumn, CellText(value, *column.member, document));
        }
    }
}

void AggregateListModel::Refresh() {
    const int count = list_->GetCount();
    const int selected = control_->GetSelectedRow();
    {
        kvpf::SuppressUserEventsScope quiet(control_);
        while (control_->GetRowCount() > count) control_->RemoveRow(control_->GetRowCount() - 1);
        while (control_->GetRowCount() < count) control_->AddRow(control_->GetRowCount());
    }
    for (int row = 0; row < count; ++row) RefreshRow(row);
    if (selected >= count) control_->SetSelectedRow(count - 1);
    BindEditors();
}

void AggregateListModel::BindEditors() {
    const int row = control_->GetSelectedRow();
    Parameters* parameters = row >= 0 ? RowParameters(row) : nullptr;
    CKvw32Doc* document = form_ && form_->GetCtx() ? form_->GetCtx()->GetDocument() : nullptr;
    std::weak_ptr<AggregateListModel> weak = weak_from_this();
    for (const Column& column : columns_) {
        kvpf::BaseControl* editor = column.editor;
        if (!parameters) {
            editor->SetBinding(nullptr);
            // The promoted select of an auto-inserting list takes picks without a row: they add one.
            editor->SetEnabled(autoInsert_ && editor == GetPromotedSelect());
            continue;
        }
        ParameterFullId id = path_;
        if (!id.empty()) id.back().index = row;
        id.push_back(ParameterFullIdElement{column.member->GetUID(), -1});
        const std::string names = names_ + "[" + std::to_string(row) + "]/" + column.member->GetSystemName().ToUtf8();
        auto accessor = MakeAccessor(parameters, column.member);
        std::shared_ptr<ParameterBinding> binding;
        switch (column.member->GetKind()) {
        case ValueKind::Double: binding = std::make_shared<NumericBinding>(accessor, id, names, nullptr); break;
        case ValueKind::Int:
            if (dynamic_cast<kvpf::SelectControl*>(editor))
                binding = std::make_shared<SelectBinding>(accessor, id, names, nullptr);
            else
                binding = std::make_shared<NumericBinding>(accessor, id, names, nullptr);
            break;
        case ValueKind::Bool: binding = std::make_shared<ToggleBinding>(accessor, id, names); break;
        case ValueKind::ModelRef:
            binding = std::make_shared<ObjectSelectBinding>(accessor, id, names, document, false);
            break;
        case ValueKind::String: binding = std::make_shared<TextBinding>(accessor, id, names); break;
        default: break;
        }
        if (!binding) continue;
        binding->SetAfterStore([weak, row] {
            if (auto self = weak.lock()) self->RefreshRow(row), self->Changed();
        });
        editor->SetBinding(binding);
        editor->SetEnabled(true);
        // Showing another row's value is no change of a value: the editors'
        // handlers must not take it for an edit of the row.
        const kvpf::SuppressUserEventsScope quiet(editor);
        editor->LoadFromBinding();
    }
}

void AggregateListModel::Changed() {
    if (onUpdate_) onUpdate_();
}

void AggregateListModel::OnUserEdit(int row, int column, const CString& text, std::optional<kvpf::CheckState> check) {
    if (column < 1 || column > static_cast<int>(columns_.size()))
        throw kvpf::UserActionError("list " + control_->GetPath() + " has no member column " + std::to_string(column));
    control_->SetSelectedRow(row);
    kvpf::BaseControl* editor = columns_[static_cast<size_t>(column - 1)].editor;
    if (auto* toggle = dynamic_cast<kvpf::ToggleControl*>(editor)) {
        toggle->UserSetChecked(check ? *check == kvpf::CheckState::Checked : text == CString(L"on"));
    } else if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(editor)) {
        input->UserType(text);
    } else if (auto* select = dynamic_cast<kvpf::SelectControl*>(editor)) {
        for (int i = 0; i < select->GetItemCount(); ++i)
            if (select->GetItem(i).text == text) {
                select->UserSelect(i);
                return;
            }
        throw kvpf::UserActionError("column " + std::to_string(column) + " of " + control_->GetPath() + " offers no \"" +
                                    text.ToUtf8() + "\"");
    } else {
        throw kvpf::UserActionError("column " + std::to_string(column) + " of " + control_->GetPath() +
                                    " is not edited by typing (pick an object instead)");
    }
}

void AggregateListModel::OnStandardButton(int button) {
    const int selected = control_->GetSelectedRow();
    const int count = list_->GetCount();
    switch (button) {
    case kvpf::ListStandardButton::Add: {
        if (prototype_)
            list_->Add(*prototype_);
        else
            list_->AddNew();
        Refresh();
        control_->SetSelectedRow(list_->GetCount() - 1);
        break;
    }
    case kvpf::ListStandardButton::Remove:
        if (selected < 0) throw kvpf::UserActionError("select a row of " + control_->GetPath() + " to remove it");
        list_->RemoveAt(selected);
        Refresh();
        break;
    case kvpf::ListStandardButton::MoveUp:
    case kvpf::ListStandardButton::MoveDown: {
        const int other = button == kvpf::ListStandardButton::MoveUp ? selected - 1 : selected + 1;
        if (selected < 0 || other < 0 || other >= count) return;
        const std::unique_ptr<BaseValue> moved = list_->GetAt(selected)->Copy();
        list_->RemoveAt(selected);
        list_->InsertAt(other, *moved);
        Refresh();
        control_->SetSelectedRow(other);
        break;
    }
    default: return;
    }
    Changed();
}

void AggregateListModel::OnSelectionChanged() { BindEditors(); }

kvpf::ObjectSelectControl* AggregateListModel::GetPromotedSelect() const {
    if (!autoPromote_ && !autoInsert_) return nullptr;
    for (const Column& column : columns_)
        if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(column.editor)) return select;
    return nullptr;
}

bool AggregateListModel::InsertForPick(const GenericObjectInfo& object) {
    if (!autoInsert_) return false;
    auto* select = GetPromotedSelect();
    if (!select) return false;
    if (prototype_)
        list_->Add(*prototype_);
    else
        list_->AddNew();
    Refresh();
    control_->SetSelectedRow(list_->GetCount() - 1);
    // The editor is bound to the new row now: its write reports the change.
    select->AddObject(object);
    return true;
}

}  // namespace Kavri::Cam::UI
