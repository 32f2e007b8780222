#pragma once
// The base of the milling geometry pages that leave an allowance on the
// part: the offset group (the allowance geometry with its part and lock
// buttons, the allowance type and its three offsets), the lock that makes the
// allowance follow the strategy's defaults, the part-information dialog the
// part buttons open, the switch of the source to picked elements and the
// area elements' common border.
//
// `Getter` is the strategy's default-value getter; the Geometry group of the
// strategy's parameters holds PartAllowance, GlobalOffset, AxialOffset and
// RadialOffset. Every operation reads the machining's parameters afresh.

#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/DeferredActivation.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryPageControls.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::UI::Milling {

template <class S, class Getter>
class TAllowanceGeometryTab : public TStrategyFormTab<S> {
public:
    using TStrategyFormTab<S>::TStrategyFormTab;

    // True: PartAllowance and the three offsets follow the model (inputs
    // disabled); false: the current values become own values.
    void SetAllowanceFromSource(bool fromSource) {
        Getter getter(*this->context_->GetMachining());
        auto p = this->GetParametersAccessor();
        auto& g = *p.Geometry.Get();
        Milling::SetAllowanceFromSource(fromSource, {g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset},
                                        {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput, lockButton},
                                        getter);
    }

    void ToggleAllowanceLock() {
        bool fromSource = false;
        {
            auto p = this->GetParametersAccessor();
            fromSource = IsAllowanceFromSource(p.Geometry->PartAllowance);
        }
        SetAllowanceFromSource(!fromSource);
        this->UpdateDialogOrModel(false);
    }

    void ClosePartInfoDialog() { partInfoDialog.reset(); }

    // Drops repeated picks from Elements; a drop asks for one more dialog update.
    void RemoveDuplicateElements() {
        auto p = this->GetParametersAccessor();
        if (Milling::RemoveDuplicateElements(p.Geometry->Elements, *this->context_->GetDocument()))
            this->UpdateDialogOrModel(false);
    }

    // --- controls (owned by the form; null before BuildUI) ---
    kvpf::ObjectSelectControl* allowanceGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partButton = nullptr;
    kvpf::ObjectSelectControlButton* lockButton = nullptr;
    std::shared_ptr<Cam::UI::PartInfoDialog> partInfoDialog;
    kvpf::SelectControl* partAllowanceSelect = nullptr;
    kvpf::NumericInputControl* globalOffsetInput = nullptr;
    kvpf::NumericInputControl* radialOffsetInput = nullptr;
    kvpf::NumericInputControl* axialOffsetInput = nullptr;
    kvpf::SelectControl* sourceGeometrySelect = nullptr;
    kvpf::ObjectSelectControl* partGeometrySelect = nullptr;
    kvpf::ObjectSelectControlButton* partGeometryButton = nullptr;

protected:
    // The part's geometries the dialog lists, in the machining's frame.
    using PartGeometries = std::function<std::vector<CamGeometryWrap>(Part* part, MCS* mcs)>;

    // Opens the part-information dialog over the part's geometries; a locked
    // button, or a machining without a part, opens nothing (false). The
    // dialog keeps its own copy of the ExcludedGeometries accessor, so its
    // edits land in the machining long after the handler returned; a change
    // of its include column calls `onIncludeChanged`.
    bool OpenPartInfoDialog(kvpf::ButtonControl* button, const PartGeometries& geometries,
                            std::function<void()> onIncludeChanged) {
        if (button && button->IsLocked()) return false;
        const DirectGeometryAccessor direct(&this->context_->GetMachining()->GetGeometrySet());
        Part* part = direct.GetPart(true);
        if (!part) return false;
        std::vector<GenericObjectInfo> infos = CamGeometryWrap::ToObjectInfo(geometries(part, direct.GetMCS(true)));
        auto p = this->GetParametersAccessor();
        partInfoDialog = std::make_shared<Cam::UI::PartInfoDialog>(part, p.Geometry->ExcludedGeometries, std::move(infos));
        partInfoDialog->SetColumnCallback(Cam::UI::PartInfoDialog::kIncludeColumn, std::move(onIncludeChanged));
        partInfoDialog->Show();
        return true;
    }

    // The rows that say what is machined: the source select (a switch to
    // `pickedChoice` shows the element list), the list of picked elements with
    // the button that copies the part's geometries into it (`onCopyPart`), and
    // the select that shows the part in their place, its button calling
    // `onPartInfo`.
    ElementsListControls AddSourceRows(Cam::UI::StrategyFormBuilder& geometry, int pickedChoice,
                                       std::function<void()> onCopyPart, std::function<void()> onPartInfo,
                                       const CString& partName, bool partHint = false) {
        auto p = this->GetParametersAccessor();
        auto& g = *p.Geometry.Get();
        sourceGeometrySelect = geometry.AddSelect(g.SourceGeometry);
        sourceGeometrySelect->OnIndexChanged() += [this, pickedChoice](int) { OnSourceGeometryChanged(pickedChoice); };
        const ElementsListControls elements = AddElementsList(
            *this->form_, geometry, g.Elements, [this] { this->UpdateDialogOrModel(true); }, std::move(onCopyPart));
        elementsReveal_ = elements.reveal;
        const PartGeometryControls part =
            AddPartGeometrySelect(geometry, g.Elements, std::move(onPartInfo), partName, partHint);
        partGeometrySelect = part.select;
        partGeometryButton = part.infoButton;
        return elements;
    }

    // Appends the machining part's geometries to Elements (nothing without a
    // part).
    void CopyPartGeometry(const PartGeometries& geometries) {
        const DirectGeometryAccessor direct(&this->context_->GetMachining()->GetGeometrySet());
        if (Part* part = direct.GetPart(true)) AppendElements(geometries(part, direct.GetMCS(true)));
    }

    // Appends the geometries to Elements, drops repeated picks and refreshes
    // the dialog.
    void AppendElements(const std::vector<CamGeometryWrap>& geometries) {
        {
            auto p = this->GetParametersAccessor();
            AppendGeometries(p.Geometry->Elements, geometries);
        }
        RemoveDuplicateElements();
        this->UpdateDialogOrModel(false);
    }

    // Whether the machining's source geometry is the given choice.
    bool IsSourceGeometry(int choice) {
        auto p = this->GetParametersAccessor();
        return p.Geometry->SourceGeometry.GetValue() == choice;
    }

    // After the source changed: a switch to picked elements (`pickedChoice`)
    // shows the element list once the form has settled; the dialog follows.
    void OnSourceGeometryChanged(int pickedChoice) {
        if (IsSourceGeometry(pickedChoice)) elementsReveal_->PostShowAndActivate();
        this->UpdateDialogOrModel(false);
    }

    // Writes the common border into the area elements and reloads their rows;
    // nothing while it is being written (the rows' editors call back).
    void ApplyAreaCommonBorder(const AreaElementControls& area) {
        if (applyingCommonBorder_) return;
        const UpdatingScope applying(applyingCommonBorder_);
        {
            auto p = this->GetParametersAccessor();
            auto& g = *p.Geometry.Get();
            Milling::ApplyCommonBorder(g.AreaElements, g.CommonBorder.GetValue(), g.CommonBorderOffset.GetValue());
        }
        if (area.rows) area.rows->Finish();
        this->UpdateDialogOrModel(false);
    }

    // Shows the area rows' border cells as the common border leaves them;
    // false before the list is built.
    bool UpdateAreaCells(const AreaElementControls& area) {
        if (!area.list) return false;
        auto p = this->GetParametersAccessor();
        auto& g = *p.Geometry.Get();
        Milling::UpdateAreaElementCells(*area.list, g.AreaElements, g.CommonBorder.GetValue(), area.borderColumn,
                                        area.offsetColumn);
        return true;
    }

    // The offset group on `page`, its lock shown as the model holds it. The
    // part button calls `onPartButton`; the form's suspended command closes
    // the dialog.
    kvpf::ExpanderControl* BuildOffsetGroup(Cam::UI::StrategyFormBuilder& page, std::function<void()> onPartButton,
                                            const CString& selectName = CString()) {
        kvpf::ExpanderControl* expander =
            AddTitledExpander(page, L"!OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
        Cam::UI::StrategyFormBuilder offsets = page.CreateSubBuilder({}, expander);
        auto p = this->GetParametersAccessor();
        auto& g = *p.Geometry.Get();
        const AllowanceGeometryControls head = AddAllowanceGeometry(
            offsets, DirectGeometryAccessor(&this->context_->GetMachining()->GetGeometrySet()).GetPart(true), g.PartAllowance,
            std::move(onPartButton), [this] { ToggleAllowanceLock(); }, selectName);
        allowanceGeometrySelect = head.select;
        partButton = head.partButton;
        lockButton = head.lockButton;
        this->form_->OnSuspendCommandEvent() += [this] { ClosePartInfoDialog(); };

        const AllowanceControls allowance =
            AddAllowanceInputs(offsets, g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset,
                               [this] { this->UpdateDialogOrModel(true); });
        partAllowanceSelect = allowance.type;
        globalOffsetInput = allowance.global;
        axialOffsetInput = allowance.axial;
        radialOffsetInput = allowance.radial;
        SetAllowanceFromSource(IsAllowanceFromSource(g.PartAllowance));
        return expander;
    }

    // Shows the element list once the form has settled after a switch to
    // picked elements; nothing once the list or the form began to go.
    std::shared_ptr<DeferredActivation> elementsReveal_;
    // Set while the common border is written (see ApplyAreaCommonBorder).
    bool applyingCommonBorder_ = false;
};

}  // namespace Kavri::Cam::MW::UI::Milling
