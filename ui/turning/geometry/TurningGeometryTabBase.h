#pragma once
// What the geometry pages of the turning forms share: the refresh handlers,
// the source select with the delayed show of the element selector, the
// part-information dialog and the part buttons, the offset that follows the
// part's allowance (the lock), the stock rule, the compound limits of the
// machined zone with their hollow-cylinder manipulator, and the skeleton of
// the reaction to a header page change.
//
// A page derives from TurningGeometryTabBase<S>, builds its own controls into
// the members below and calls the mechanisms; each mechanism does nothing for
// a control the page did not build. The page keeps no parameter value: every
// operation reads the machining's parameters afresh.

#include "kavri/forms/PartInfoDialog.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/PartButtonStates.h"
#include "ui/turning/geometry/TurningGeometryTraits.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::Turning {

// The SourceGeometry values (there is no 1).
inline constexpr int kSourcePart = 0;
inline constexpr int kSourceUserDefined = 2;

// The part-elements button after exclusion: `left` items of a part that had
// any (`empty`: it had none).
UI::Milling::PartButtonState TurningElementButtonState(int left, bool empty);

// The UseStock check box needs a stock: without one it is disabled and
// unchecked and says why.
void UpdateUseStockToggle(kvpf::ToggleControl* toggle, bool hasStock, const BoolParameterAccessor& useStock);

// The pick filters of a limit markup's object select.
void AddLimitMarkupFilters(CFilterOrSet& filters);

template <class S>
class TurningGeometryTabBase : public UI::TStrategyFormTab<S> {
public:
    using Base = UI::TStrategyFormTab<S>;
    using Traits = TurningGeometryTraits<S>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Markup = std::shared_ptr<UI::CompoundModelRefMarkup>;
    using CompoundMember = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    // Reaches the compound parameter in a fresh top-level accessor.
    using CompoundOf = std::function<CompoundMember&(ParametersAccessor&)>;
    using LockableOf = std::function<DoubleParameterAccessor&(ParametersAccessor&)>;

    TurningGeometryTabBase(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~TurningGeometryTabBase() override;

    void UpdateManips(UI::IManipulatorContext& context) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // --- controls (owned by the form; null until the page built them) ---
    kvpf::SelectControl* sourceGeometrySelect = nullptr;
    kvpf::ObjectSelectControl* partGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partElementsButton = nullptr;
    kvpf::ObjectSelectControl* elementSelect = nullptr;
    kvpf::ObjectSelectControl* allowanceGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partButton = nullptr;
    kvpf::ObjectSelectControlButton* lockButton = nullptr;
    // The input of the offset that can follow the part's allowance.
    kvpf::NumericInputControl* lockableInput = nullptr;
    kvpf::ToggleControl* useStockCheck = nullptr;
    std::shared_ptr<Cam::UI::PartInfoDialog> partInfoDialog;
    std::shared_ptr<Manipulators::BoundingHollowCylinderManipDriver> limitationsManipDriver;

    // --- the mechanisms ---
    // The form's dialog update, its model update, or the model then the dialog.
    void DialogRefresh() { this->UpdateDialogOrModel(false); }
    void ModelRefresh() { this->UpdateDialogOrModel(true); }
    void ModelThenDialogRefresh() {
        this->UpdateDialogOrModel(true);
        this->UpdateDialogOrModel(false);
    }

    // Binds the source select (model-then-dialog refresh by default) and
    // the element selector's delayed show; the selector's and the form's
    // pre-destroy events cancel a pending show.
    void WireSourceGeometry(bool modelThenDialog = true);
    void OnSourceGeometryChanged();
    bool IsElementRevealPending() const { return reveal_ != nullptr; }

    // Binds the part buttons and the form's suspend event to the dialog.
    void WirePartButtons();
    void ShowAllowanceInfo();
    void ShowPartElementsInfo();
    void ClosePartInfoDialog() { partInfoDialog.reset(); }

    // Hints, icons and locks of the part buttons and the Part item of the
    // source select; shows the part while it is the source. Then a dialog
    // refresh unless `refreshAfter` is false.
    void UpdatePartButtons(bool refreshAfter = true);

    // The lockable offset: from the model (the getter's value, input
    // disabled) or fixed (the shown value kept, input enabled). A page that
    // locks several values together overrides the three operations.
    void SetLockable(LockableOf lockable) { lockable_ = std::move(lockable); }
    virtual bool IsAllowanceFromModel() const;
    virtual void SetAllowanceFromModel(bool inherited);
    void ToggleAllowanceLock();
    virtual void UpdateInheritedMarks();

    void UpdateUseStock(const BoolParameterAccessor& useStock);

    // A limit of the machined zone: built on a sub-builder of `parent` over
    // {Geometry, the compound}; its inputs and select refresh the dialog.
    Markup AddLimitationMarkup(UI::StrategyFormBuilder& parent, const AggregateParameterAccessor& geometryGroup,
                               const AggregateParameterAccessor& member, CompoundOf compound, bool diameter);
    const std::vector<Markup>& LimitationMarkups() const { return markups_; }
    // The markups in the order top end, bottom end, outer, inner diameter.
    void SetManipulatorMarkups(Markup top, Markup bottom, Markup outer, Markup inner, bool ring);
    void UpdateLimitationMarkups();
    // A radial limit cannot come below minus the offset its geometry gives.
    void UpdateRadialLimitationMinimums();
    // The manipulator shows while one of these controls has the focus and
    // hides while one of the others has it.
    void ShowManipulatorOnFocus(const std::vector<kvpf::BaseControl*>& controls);
    void HideManipulatorOnFocus(const std::vector<kvpf::BaseControl*>& controls);
    void OnManipDragEnd();
    // Whether the active select is one of the limit markups' selects.
    bool IsLimitMarkupSelect(kvpf::ObjectSelectControl* active) const;

protected:
    // What the part buttons show (a page may word them its own way) and
    // what a change in the dialog's include column refreshes.
    virtual UI::Milling::PartButtonState AllowanceButtonState(const Part& part, bool empty) const;
    virtual UI::Milling::PartButtonState ElementsButtonState(int left, bool empty) const;
    virtual void OnPartInfoColumnChanged(bool allowance);

    Machining& GetMachining() const { return *this->context_->GetMachining(); }
    Part* GetPart() const;
    MCS* GetMCS() const;
    std::vector<CamGeometryWrap> PartGeometries() const;
    void OpenPartInfoDialog(bool allowance);

private:
    std::shared_ptr<UI::Milling::DeferredActivation> reveal_;
    LockableOf lockable_;
    std::vector<Markup> markups_;
    std::vector<Markup> radialMarkups_;
    Markup top_, bottom_, outer_, inner_;
    bool ring_ = false;
};

}  // namespace Kavri::Cam::MW::Turning
