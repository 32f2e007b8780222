#pragma once
// The base of the milling geometry pages that leave an allowance on the
// part: the offset group (the allowance geometry with its part and lock
// buttons, the allowance type and its three offsets), the lock that makes the
// allowance follow the strategy's defaults, and the part-information dialog
// the part buttons open.
//
// `Getter` is the strategy's default-value getter; the Geometry group of the
// strategy's parameters holds PartAllowance, GlobalOffset, AxialOffset and
// RadialOffset. Every operation reads the machining's parameters afresh.

#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/PartInfoDialog.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryPageControls.h"

#include <functional>
#include <memory>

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

protected:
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
};

}  // namespace Kavri::Cam::MW::UI::Milling
