#pragma once
// The markup of one compound model reference group (a level or a diameter
// given by a picked model object plus an offset, or typed as a number): an
// object select for the reference object and two numeric inputs, the dynamic
// offset (member Numeric) and the total offset (member TotalOffset), of which
// one is shown at a time. The two "DynamicOffset" / "TotalOffset" buttons
// swap the inputs while the reference has an object; both inputs show the
// object's level (and the offset) as their many-values text.
//
// Every read and write goes through the group's model, which takes a fresh
// accessor from the getter each time.

#include "engine/framework/CompoundModelRefModel.h"
#include "ui/framework/StrategyForm.h"

#include <functional>
#include <memory>

namespace Kavri::Cam::MW::UI {

class CompoundModelRefMarkup : public IFormMarkup {
public:
    using AccessorGetter = CompoundModelRefModel::Getter;
    // The value the group has from the source (the strategy's default).
    using DefaultValueGetter = std::function<DoubleValue()>;

    // The ids of the buttons that swap the inputs.
    static constexpr const wchar_t* kDynamicOffsetButton = L"DynamicOffset";
    static constexpr const wchar_t* kTotalOffsetButton = L"TotalOffset";

    // `diameter`: the referenced object gives a diameter about the Z axis,
    // else a level along it. The document outlives the markup.
    CompoundModelRefMarkup(CKvw32Doc& document, bool diameter, AccessorGetter getter,
                           DefaultValueGetter defaultValueGetter = {});
    ~CompoundModelRefMarkup() override;
    CompoundModelRefMarkup(const CompoundModelRefMarkup&) = delete;
    CompoundModelRefMarkup& operator=(const CompoundModelRefMarkup&) = delete;

    // The coordinate system offsets are measured in (null: the global one).
    void SetLCS(const MCS* mcs);
    const MCS* GetLCS() const { return mcs_; }
    // The part and stock of the machining, for the manipulators that size
    // themselves from them.
    void SetPart(const Part* part) { part_ = part; }
    void SetStock(const Stock* stock) { stock_ = stock; }
    const Part* GetPart() const { return part_; }
    const Stock* GetStock() const { return stock_; }

    // `path` ends with the group's aggregate accessor.
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    // The select takes the kinds of objects a level or diameter is measured on.
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Shows the object's level and the offsets in the inputs' hints and
    // many-values texts; runs after every dialog update of the form.
    void updateTotalOffset();

    CompoundModelRefModel& GetModel() const { return *model_; }
    kvpf::GroupControl* GetMainControl() const { return group_; }
    kvpf::ObjectSelectControl* GetGeometrySelect() const { return select_; }
    // The dynamic-offset input.
    kvpf::NumericInputControl* GetValueInput() const { return valueInput_; }
    kvpf::NumericInputControl* GetTotalOffsetInput() const { return totalInput_; }
    bool HasDefaultValueGetter() const { return static_cast<bool>(defaultValueGetter_); }

private:
    void BuildInputs(StrategyFormBuilder& builder, CompoundModelRefParametersAccessor& group);
    void BuildSelect(StrategyFormBuilder& builder, CompoundModelRefParametersAccessor& group);
    void OnInputFocused(kvpf::NumericInputControl* input);
    void OnObjectRemoved(const std::vector<GenericObjectInfo>& removed);
    void OnObjectPickedInScene();
    void SwapTo(bool totalOffsetMode);
    void UpdateInputVisibility();
    void ShowSwapButtons(bool visible);
    // Whether the input shows the value from the source rather than one of its own.
    bool ShowsDefaultValue(const kvpf::NumericInputControl* input) const;
    // The total offset the strategy works with, as its value from the source.
    DoubleValue UsedTotal() const;
    // Whether the offset in force is taken from the source.
    bool OffsetsFromSource() const;

    kvpf::GroupControl* group_ = nullptr;
    kvpf::ObjectSelectControl* select_ = nullptr;
    kvpf::NumericInputControl* valueInput_ = nullptr;
    kvpf::NumericInputControl* totalInput_ = nullptr;
    AccessorGetter getter_;
    std::unique_ptr<CompoundModelRefModel> model_;
    DefaultValueGetter defaultValueGetter_;
    const MCS* mcs_ = nullptr;
    const Part* part_ = nullptr;
    const Stock* stock_ = nullptr;
    Cam::UI::BaseStrategyForm* form_ = nullptr;
    // Set while the markup hands the focus round itself: the focus events
    // this raises are its own.
    bool focusing_ = false;
};

}  // namespace Kavri::Cam::MW::UI
