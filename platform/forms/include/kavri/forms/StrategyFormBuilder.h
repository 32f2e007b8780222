#pragma once
// The strategy form builder: adds controls to a container of a form and binds
// each to one parameter. A bound control shows the parameter's value, takes
// its caption and hint from the parameter's descriptor (display name and
// description) and writes its effective state back on every change, before
// its own handlers run. After a change the user made, the form runs its model
// update and its control-changed hooks (FormHost.h documents the order).
//
// Scoped options (WithRegenerateAfterChangesOn ...) hold for the controls
// added while their holder lives; the holder's end restores the setting.
// Sub-builders take the options in force when they are made.

#include "kavri/forms/ListControl.h"
#include "kavri/forms/StrategyForm.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::UI {

class ListStrategyFormBuilder;

class StrategyFormBuilder {
public:
    struct Options {
        bool duplicatesAllowed = false;
        int markInSceneMode = 0;
        CString iconsPathPrefix;
        bool regenerateAfterChanges = false;
        bool updateDialogAfterChanges = false;
    };

    // Restores the option it changed when it ends.
    class OptionHolder {
    public:
        OptionHolder(std::shared_ptr<Options> options, std::function<void(Options&)> restore)
            : options_(std::move(options)), restore_(std::move(restore)) {}
        OptionHolder(OptionHolder&& other) noexcept = default;
        OptionHolder& operator=(OptionHolder&&) = delete;
        ~OptionHolder() {
            if (options_ && restore_) restore_(*options_);
        }

    private:
        std::shared_ptr<Options> options_;
        std::function<void(Options&)> restore_;
    };

    // A builder into `container` of the form; bindings are made relative to
    // the aggregate path (the groups from the strategy's parameters down).
    StrategyFormBuilder(BaseStrategyForm* form, kvpf::BaseControl* container,
                        std::vector<const AggregateParameterAccessor*> path = {});

    BaseStrategyForm* GetForm() const { return form_; }
    kvpf::BaseControl* GetContainer() const { return container_; }
    const std::vector<const AggregateParameterAccessor*>& GetPath() const { return path_; }

    // A host option whose meaning is the host's: labels of the controls this
    // builder adds share one width.
    bool AlignLabels = false;

    // Appends (index -1) or inserts a control made by the caller; answers it.
    template <class T>
    T* Add(kvpf::Handle<T> control, int index = -1) {
        return container_->Add(std::move(control), index);
    }
    // Creates a control of that kind by name and appends it.
    template <class T>
    T* Add(const CString& name) {
        return Add(T::Create(name));
    }

    // A builder binding inside the groups `aggregates` (appended to this
    // builder's path) that adds into `container` (null: this builder's).
    StrategyFormBuilder CreateSubBuilder(std::vector<const AggregateParameterAccessor*> aggregates,
                                         kvpf::BaseControl* container = nullptr) const;
    StrategyFormBuilder CreateSubBuilder(std::vector<const AggregateParameterAccessor*> aggregates,
                                         kvpf::AddStandardControl* adder) const;

    // A numeric input in the parameter's unit. With a value source the
    // parameter may take its value from the source: two lock buttons follow
    // ("FromSource", shown while the value is fixed, and "Fixed", shown while
    // it is taken from the source; FindLockButtonInNumeric finds them).
    kvpf::NumericInputControl* AddNumericInput(const DoubleParameterAccessor& parameter,
                                               std::function<DoubleValue()> source = {});
    kvpf::NumericInputControl* AddNumericInput(const IntParameterAccessor& parameter,
                                               std::function<DoubleValue()> source = {});
    // A numeric input over a parameter holding a plain number that means a
    // quantity in `unit` (a tolerance in millimetres): the input shows it as a
    // value in `unit` shows (in the document's length unit) and writes a typed
    // number back as a plain number in `unit`. A value source works as it
    // does for AddNumericInput.
    kvpf::NumericInputControl* AddPlainNumberInput(const DoubleParameterAccessor& parameter, const kvtypes::Unit* unit,
                                                   std::function<DoubleValue()> source = {});
    // Items are the values of the parameter's enumeration (custom id = value).
    // With a value source a "Fixed" button switches between fixed and taken from source.
    kvpf::SelectControl* AddSelect(const IntParameterAccessor& parameter, std::function<int()> source = {});
    kvpf::ToggleControl* AddCheckBox(const BoolParameterAccessor& parameter);
    kvpf::ToggleControl* AddCheckButton(const BoolParameterAccessor& parameter);
    kvpf::ColorSelectControl* AddColorSelect(const IntParameterAccessor& parameter);
    // A select of one model reference, or of a list of them.
    kvpf::ObjectSelectControl* AddObjectSelect(const ModelRefParameterAccessor& parameter);
    kvpf::ObjectSelectControl* AddObjectSelect(const CollectionParameterAccessor& parameter);
    // A list over a collection of nested groups; the caller sets it up through the result.
    ListStrategyFormBuilder AddListOfAggregates(const CollectionParameterAccessor& list);
    template <class X, class L>
    static ListStrategyFormBuilder AddListOfAggregatesT(StrategyFormBuilder& builder, L& list);

    [[nodiscard]] OptionHolder WithDuplicatesAllowed();
    [[nodiscard]] OptionHolder WithMarkInSceneMode(int mode);
    [[nodiscard]] OptionHolder WithIconsPathPrefix(const CString& prefix);
    [[nodiscard]] OptionHolder WithRegenerateAfterChangesOn(bool on);
    [[nodiscard]] OptionHolder WithUpdateDialogAfterChangesOn(bool on);
    const Options& GetOptions() const { return *options_; }

    // The range the input had when the builder made it (the empty range:
    // parameter descriptors carry no limits).
    kvpf::RangeWithUnit GetDefaultRangeFor(const kvpf::NumericInputControl* input) const;
    // The hint as the host shows it (surrounding blanks and line breaks dropped).
    static CString PrepareHint(const CString& hint);
    static void MarkControlInBlockingError(kvpf::BaseControl* control, bool on);
    // The lock button of an input with a value source: `fromSource` true finds
    // the button that takes the value from the source, false the one that fixes it.
    // -1 when the input has none.
    static int FindLockButtonInNumeric(const kvpf::NumericInputControl* input, bool fromSource);

private:
    template <class T>
    T* AddBound(kvpf::Handle<T> control, std::shared_ptr<kvpf::IControlBinding> binding, const BaseParameterAccessor& parameter);
    kvpf::NumericInputControl* AddDoubleInput(const DoubleParameterAccessor& parameter, std::function<DoubleValue()> source,
                                              const kvtypes::Unit* plainNumberUnit);
    ParameterFullId PathTo(const BaseParameterAccessor& parameter) const;
    void CheckDuplicate(const BaseParameterAccessor& parameter) const;
    OptionHolder Hold(std::function<void(Options&)> set);

    BaseStrategyForm* form_;
    kvpf::BaseControl* container_;
    std::vector<const AggregateParameterAccessor*> path_;
    std::shared_ptr<Options> options_;
};

class AggregateListModel;

// Builds a list control over a collection of nested groups: one row per
// item, one column per member added (column 0 is the row header), one editor
// per member column (numbered from 0) that edits the selected row.
class ListStrategyFormBuilder {
public:
    ListStrategyFormBuilder(std::shared_ptr<AggregateListModel> model) : model_(std::move(model)) {}

    // Answers the member's column number (1 for the first member added).
    int AddColumn(const BaseParameterAccessor& member, int flags = 0);
    int AddEnumColumn(const IntParameterAccessor& member, int flags = 0);
    // New rows are copies of the prototype.
    void SetItemPrototype(const AggregateValue& prototype, bool flag = false);
    void SetWidthCoefficient(std::vector<double> coefficients);
    // Called after the list's content changed.
    void SetOnUpdateCallback(std::function<void()> callback);
    // A pick in the scene while the list is active appends a row and puts
    // the object into the row's first object-select member.
    void SetFakeAutoUserInsert(bool on);
    void SetAutoPromoteObjectSelectEditors(bool on);
    void SetAutoBeginEditParameter(bool on);
    void SetHasMoveUpDown(bool on);
    // Grouping of rows by member columns, or by a text a function gives a row.
    void SetUserDefinedGrouping(std::vector<int> columns);
    std::vector<int> GetUserDefinedGroupingOptions() const;
    void AddGrouping(std::function<CString(int row)> group);
    static void SetGroupingDisabled(bool disabled);
    static void SetUserDefinedGroupingDisabled(bool disabled);
    static bool IsGroupingDisabled();
    // Ends the set-up and fills the list.
    void Finish();
    kvpf::SimpleListControl* GetList() const;

private:
    std::shared_ptr<AggregateListModel> model_;
};

template <class X, class L>
ListStrategyFormBuilder StrategyFormBuilder::AddListOfAggregatesT(StrategyFormBuilder& builder, L& list) {
    return builder.AddListOfAggregates(static_cast<const CollectionParameterAccessor&>(list));
}

}  // namespace Kavri::Cam::UI
