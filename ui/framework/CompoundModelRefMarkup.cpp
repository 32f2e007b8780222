#include "ui/framework/CompoundModelRefMarkup.h"

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "kavri/host/UsedValue.h"

#include <algorithm>
#include <stdexcept>

namespace Kavri::Cam::MW::UI {
namespace {

constexpr double kPrecision = 0.01;
constexpr int kDynamicOffsetIcon = 4126;
constexpr int kTotalOffsetIcon = 41029;
constexpr int kButtonIconSize = 16;

// The host's object types a level or a diameter is measured on, then this
// host's picked faces, edges and vertices.
constexpr int kPickableTypes[] = {107, 115, 166, 25, 24, 23, 70, 97, GR_TopologyElement};

using CompoundHolder = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

CString Fixed2(double value) { return FormatString(L"%.2f", value); }

double ZeroNear(double value) { return value > -kEps && value < kEps ? 0.0 : value; }

}  // namespace

CompoundModelRefMarkup::CompoundModelRefMarkup(CKvw32Doc& document, bool diameter, AccessorGetter getter,
                                               DefaultValueGetter defaultValueGetter)
    : getter_(getter),
      model_(std::make_unique<CompoundModelRefModel>(document, diameter, std::move(getter))),
      defaultValueGetter_(std::move(defaultValueGetter)) {}

CompoundModelRefMarkup::~CompoundModelRefMarkup() = default;

void CompoundModelRefMarkup::SetLCS(const MCS* mcs) {
    model_->SetLCS(mcs);
    mcs_ = mcs;
}

void CompoundModelRefMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.empty() || !path.back())
        throw std::logic_error("CompoundModelRefMarkup::BuildUI: the path must end with the compound reference group");
    form_ = builder.GetForm();
    auto* holder = const_cast<CompoundHolder*>(static_cast<const CompoundHolder*>(path.back()));

    const auto& descriptor = holder->GetParameterDescriptor();
    group_ = AddGroup(builder, descriptor ? descriptor->GetSystemName() : CString(), kHorizontal);
    if (descriptor) {
        group_->SetLabel(descriptor->GetName());
        group_->SetHintText(StrategyFormBuilder::PrepareHint(descriptor->GetDescription()));
    }
    group_->SetLabelPosition(kLabelAbove);

    // Bind inside the group: the part of the path the builder does not hold yet.
    const auto& held = builder.GetPath();
    AggregateAccessorList rest{path.back()};
    if (held.size() <= path.size() && std::equal(held.begin(), held.end(), path.begin()))
        rest.assign(path.begin() + static_cast<std::ptrdiff_t>(held.size()), path.end());
    StrategyFormBuilder inGroup = builder.CreateSubBuilder(rest, group_);

    CompoundModelRefParametersAccessor& group = *holder->Get();
    BuildInputs(inGroup, group);
    BuildSelect(inGroup, group);

    if (form_) form_->OnUpdateDialogEvent() += [this] { updateTotalOffset(); };
    updateTotalOffset();
}

void CompoundModelRefMarkup::BuildInputs(StrategyFormBuilder& builder, CompoundModelRefParametersAccessor& group) {
    if (defaultValueGetter_) {
        valueInput_ = builder.AddNumericInput(group.Numeric, defaultValueGetter_);
        totalInput_ = builder.AddNumericInput(group.TotalOffset, [this] { return UsedTotal(); });
    } else {
        valueInput_ = builder.AddNumericInput(group.Numeric);
        totalInput_ = builder.AddNumericInput(group.TotalOffset);
        valueInput_->SetUnit(group.Numeric.GetValue().GetUnit());
        totalInput_->SetUnit(group.TotalOffset.GetValue().GetUnit());
    }
    for (kvpf::NumericInputControl* input : {valueInput_, totalInput_}) {
        input->SetLabelPosition(kLabelBeside);
        input->SetAllowVariable(true);
        input->SetPrecision(kPrecision);
    }
    valueInput_->AddAdditionalButton(kDynamicOffsetButton, kvpf::Image::FromResourceIcon(kDynamicOffsetIcon, kButtonIconSize),
                                     TranslateKey(L"KavriCAM:MW.CompoundModelRefMarkup.Numeric.DynamicOffsetButtonTip"));
    totalInput_->AddAdditionalButton(kTotalOffsetButton, kvpf::Image::FromResourceIcon(kTotalOffsetIcon, kButtonIconSize),
                                     TranslateKey(L"KavriCAM:MW.CompoundModelRefMarkup.Numeric.TotalOffsetButtonTip"));
    valueInput_->SetAdditionalButtonText(valueInput_->FindAdditionalButton(kDynamicOffsetButton),
                                         TranslateKey(L"KavriCAM:MW.Buttons.Offset"));
    totalInput_->SetAdditionalButtonText(totalInput_->FindAdditionalButton(kTotalOffsetButton),
                                         TranslateKey(L"KavriCAM:MW.Buttons.Total"));

    for (kvpf::NumericInputControl* input : {valueInput_, totalInput_}) {
        input->OnGotFocus() += [this, input] { OnInputFocused(input); };
        input->OnLostFocus() += [this] { ShowSwapButtons(false); };
    }
    totalInput_->OnApplyChanges() += [this] {
        model_->SetTotalOffset(DoubleValue(totalInput_->GetValue(), totalInput_->GetUnit()), mcs_);
    };
    valueInput_->OnApplyChanges() += [this] {
        model_->SetDynamicOffset(DoubleValue(valueInput_->GetValue(), valueInput_->GetUnit()), mcs_);
    };
    valueInput_->OnAdditionalButtonClick(valueInput_->FindAdditionalButton(kDynamicOffsetButton)) += [this] { SwapTo(true); };
    totalInput_->OnAdditionalButtonClick(totalInput_->FindAdditionalButton(kTotalOffsetButton)) += [this] { SwapTo(false); };

    if (defaultValueGetter_) {
        // The builder's own value buttons: taking the value from the source
        // drops the reference object, fixing it keeps the offsets as they are.
        for (kvpf::NumericInputControl* input : {valueInput_, totalInput_}) {
            const int clear = StrategyFormBuilder::FindLockButtonInNumeric(input, true);
            const int fix = StrategyFormBuilder::FindLockButtonInNumeric(input, false);
            if (clear >= 0)
                input->OnAdditionalButtonClick(clear) += [this] {
                    select_->RemoveAll(false);
                    ShowSwapButtons(false);
                    updateTotalOffset();
                };
            if (fix >= 0)
                input->OnAdditionalButtonClick(fix) += [this] {
                    model_->SetFromSource(false);
                    updateTotalOffset();
                };
        }
    }

    if (ShowsDefaultValue(totalInput_)) model_->SetTotalOffsetMode(false);
    UpdateInputVisibility();
    ShowSwapButtons(false);
}

void CompoundModelRefMarkup::BuildSelect(StrategyFormBuilder& builder, CompoundModelRefParametersAccessor& group) {
    {
        auto mode = builder.WithMarkInSceneMode(kMarkInSceneMode);
        select_ = builder.AddObjectSelect(group.Geometry);
    }
    select_->SetLabelPosition(kLabelBeside);
    select_->OnObjectRemove() += [this](const std::vector<GenericObjectInfo>& removed) { OnObjectRemoved(removed); };
    if (form_) form_->OnObjectSelectedInSceneEvent() += [this](const GenericObjectInfo&) { OnObjectPickedInScene(); };
}

void CompoundModelRefMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!select_ || active != select_) return;
    for (int type : kPickableTypes) filters.AddFilter(MakeTypeFilter(type));
}

void CompoundModelRefMarkup::OnInputFocused(kvpf::NumericInputControl* input) {
    // Handing the focus to the select and back raises focus events of the
    // inputs again; they are this handler's own and end here.
    if (focusing_) return;
    {
        focusing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{focusing_};
        kvpf::SuppressUserEventsScope quietValue(valueInput_);
        kvpf::SuppressUserEventsScope quietTotal(totalInput_);
        // The select takes the picks while the offset is edited.
        select_->SetFocus();
        input->SetFocus();
    }
    if (!ShowsDefaultValue(valueInput_) && model_->GetObject()) ShowSwapButtons(true);
}

void CompoundModelRefMarkup::OnObjectRemoved(const std::vector<GenericObjectInfo>& removed) {
    const bool anyObject = std::any_of(removed.begin(), removed.end(), [](const GenericObjectInfo& o) { return o.object; });
    if (!anyObject) return;
    // The select has dropped the reference already: measure with the removed
    // object once more, so that the level it gave stays as a plain number.
    if (!model_->GetObject()) {
        SelScnObj* first = removed.front().object ? removed.front().object->AsSelScnObj() : nullptr;
        if (!first) return;
        model_->SetObject(first);
    }
    DoubleValue value = model_->GetTotalOffset(mcs_);
    value.SetFromSource(model_->GetDynamicOffset().IsFromSource());
    model_->SetObject(nullptr);
    model_->SetDynamicOffset(value, mcs_);
    model_->SetTotalOffsetMode(false);
    UpdateInputVisibility();
    ShowSwapButtons(false);
}

void CompoundModelRefMarkup::OnObjectPickedInScene() {
    if (!form_ || !select_ || form_->GetActiveObjectSelect() != select_) return;
    model_->SetDynamicOffset(DoubleValue(0.0, KVUnits::Millimeter), mcs_);
    model_->SetTotalOffsetMode(true);
    UpdateInputVisibility();
}

void CompoundModelRefMarkup::SwapTo(bool totalOffsetMode) {
    model_->SetTotalOffsetMode(totalOffsetMode);
    UpdateInputVisibility();
    (totalOffsetMode ? totalInput_ : valueInput_)->SetFocus();
}

void CompoundModelRefMarkup::UpdateInputVisibility() {
    const bool totalMode = model_->GetTotalOffsetMode().GetValue();
    valueInput_->SetVisible(!totalMode);
    totalInput_->SetVisible(totalMode);
}

void CompoundModelRefMarkup::ShowSwapButtons(bool visible) {
    valueInput_->SetAdditionalButtonVisible(valueInput_->FindAdditionalButton(kDynamicOffsetButton), visible);
    totalInput_->SetAdditionalButtonVisible(totalInput_->FindAdditionalButton(kTotalOffsetButton), visible);
}

bool CompoundModelRefMarkup::ShowsDefaultValue(const kvpf::NumericInputControl* input) const {
    if (!input->HasOwnValue()) return true;
    // An input with a value source shows the source's value while its
    // parameter takes it from there.
    if (!defaultValueGetter_) return false;
    const kvpf::IControlBinding* binding = input->GetBinding();
    const auto* value = binding ? dynamic_cast<const CalculatedValue*>(binding->GetAccessor().GetValueOrDefault()) : nullptr;
    return value && value->IsFromSource();
}

DoubleValue CompoundModelRefMarkup::UsedTotal() const {
    // The level the strategy keeps to, object and offset counted; while the
    // strategy has none, the object's level plus the offset held, or the
    // page's own default while the offset is taken from the source.
    Machining* machining = form_ && form_->GetCtx() ? form_->GetCtx()->GetMachining() : nullptr;
    const CompoundModelRefParametersAccessor group = getter_();
    if (machining && group.IsValid() && group.TotalOffset.GetParameters()) {
        const UsedValue used =
            ResolveUsedValue(*machining, *group.TotalOffset.GetParameters(), group.TotalOffset.GetParameterUID());
        if (used.origin == ValueOrigin::Source && used.value && used.value->AsDouble()) return *used.value->AsDouble();
    }
    return OffsetsFromSource() ? defaultValueGetter_() : model_->GetTotalOffset(mcs_);
}

bool CompoundModelRefMarkup::OffsetsFromSource() const {
    // The offset in force: the stored total in total-offset mode, else the
    // dynamic offset (the total then follows from it and the object).
    const CompoundModelRefParametersAccessor group = getter_();
    if (!group.IsValid()) return false;
    return (group.TotalOffsetMode.GetValue() ? group.TotalOffset : group.Numeric).GetValue().IsFromSource();
}

void CompoundModelRefMarkup::updateTotalOffset() {
    if (!valueInput_ || !totalInput_ || !select_) return;
    // A value typed but not applied yet goes in first.
    if (CommitPendingEdit(totalInput_))
        model_->SetTotalOffset(DoubleValue(totalInput_->GetValue(), totalInput_->GetUnit()), mcs_);
    else if (CommitPendingEdit(valueInput_))
        model_->SetDynamicOffset(DoubleValue(valueInput_->GetValue(), valueInput_->GetUnit()), mcs_);

    kvpf::SuppressUserEventsScope quietSelect(select_);
    kvpf::SuppressUserEventsScope quietValue(valueInput_);
    kvpf::SuppressUserEventsScope quietTotal(totalInput_);

    const DoubleValue dynamic = model_->GetDynamicOffset();
    const kvtypes::Unit* unit = dynamic.GetUnit();
    double offset = dynamic.GetValue();
    const bool fromSource = OffsetsFromSource();
    for (kvpf::NumericInputControl* input : {totalInput_, valueInput_}) {
        if (model_->GetObject()) {
            double level = model_->GetFixedOffsetFromGeometry(mcs_).GetValueAs(unit);
            if (fromSource) {
                // An inherited level is no object's: the reference goes.
                select_->RemoveAll(false);
                input->SetManyValues(false);
                ShowSwapButtons(false);
                input->SetHintText(Fixed2(offset));
                break;
            }
            offset = ZeroNear(offset);
            level = ZeroNear(level);
            const CString text = offset == 0.0 ? Fixed2(level) : FormatString(L"%.2f (%.2f)", level + offset, offset);
            input->SetHintText(text);
            input->SetManyValuesText(text);
            input->SetManyValues(true);
        } else {
            input->SetManyValuesText(CString());
            input->SetManyValues(false);
            if (fromSource) {
                // The input shows the inherited value already (its binding
                // loads it from the source); the hint names it.
                DoubleValue inherited = defaultValueGetter_ ? defaultValueGetter_()
                                                            : input->GetDefaultValue().value_or(dynamic);
                input->SetHintText(Fixed2(unit ? inherited.GetValueAs(unit) : inherited.GetValue()));
            } else {
                input->SetHintText(Fixed2(offset));
            }
        }
    }
}

}  // namespace Kavri::Cam::MW::UI
