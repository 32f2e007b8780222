#include "ui/turning/groove/GrooveGeometryTab.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/ModelObject.h"
#include "kavri/host/Units.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/ElementListOperations.h"

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;
using UI::TranslateKey;

constexpr int kGrooves = 0;

UI::Milling::AllowanceParameters AllowanceOf(GrooveGeometryParametersAccessor& g) {
    return {g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset};
}

}  // namespace

GrooveGeometryTab::~GrooveGeometryTab() = default;

void GrooveGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    GrooveParametersAccessor p = GetParametersAccessor();
    GrooveGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder tab = builder.CreateSubBuilder({&p.Geometry});

    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(tab, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
        StrategyFormBuilder group = tab.CreateSubBuilder({}, expander);
        sourceGeometrySelect = group.AddSelect(g.SourceGeometry);

        elementSelect = group.AddObjectSelect(g.Elements);
        elementSelect->SetLabelPosition(UI::kObjectLabelAbove);
        elementSelect->SetMode(UI::kObjectListMode);
        elementSelect->SetAllowUserRemove(true);
        elementSelect->OnObjectRemove() += [this](const std::vector<GenericObjectInfo>&) { ModelRefresh(); };
        // The source select refreshes the model only; the list shows 20 ms
        // after UserDefined was chosen.
        WireSourceGeometry(false);

        copyPartButton = UI::AddCopyPartButton(*elementSelect);
        copyPartButton->OnClick() += [this] {
            if (Part* part = GetPart()) CopyPartGeometry(part);
        };

        partGeometrySelect = group.Add(kvpf::ObjectSelectControl::Create());
        if (const auto& elements = g.Elements.GetParameterDescriptor()) partGeometrySelect->SetLabel(elements->GetName());
        partGeometrySelect->SetHintText(TranslateKey(L"KavriCAM:MW.Turning.RoughGeometry.Elements.Hint"));
        partGeometrySelect->SetAllowUserClear(false);
        partGeometrySelect->SetMode(UI::kSingleObjectMode);
        partElementsButton = partGeometrySelect->AddButton(CString());
        partElementsButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.PartGeometry"));
    }

    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(tab, L"!AreaExpander", L"KavriCAM:MW.GeometryTab.Area");
        StrategyFormBuilder area = tab.CreateSubBuilder({}, expander);
        using Limitation = CompoundMember& (*)(GrooveParametersAccessor&);
        auto limitation = [&](kvpf::FrameControl* frame, const AggregateParameterAccessor& member, Limitation of,
                              bool radial) {
            StrategyFormBuilder inFrame = area.CreateSubBuilder({}, frame);
            return AddLimitationMarkup(inFrame, p.Geometry, member, of, radial);
        };
        axialLimitationsFrame = UI::AddTitledFrame(area, L"AxialLimitationsFrame",
                                               L"KavriCAM:MW.Turning.RoughStrategy.AxialLimitationsFrame");
        firstAxialLimitationMarkup = limitation(axialLimitationsFrame, g.FirstAxialLimitation,
                                                [](GrooveParametersAccessor& a) -> CompoundMember& { return a.Geometry->FirstAxialLimitation; },
                                                false);
        secondAxialLimitationMarkup = limitation(axialLimitationsFrame, g.SecondAxialLimitation,
                                                 [](GrooveParametersAccessor& a) -> CompoundMember& { return a.Geometry->SecondAxialLimitation; },
                                                 false);
        radialLimitationsFrame = UI::AddTitledFrame(area, L"RadialLimitationsFrame",
                                                L"KavriCAM:MW.Turning.RoughStrategy.RadialLimitationsFrame");
        firstRadialLimitationMarkup = limitation(radialLimitationsFrame, g.FirstRadialLimitation,
                                                 [](GrooveParametersAccessor& a) -> CompoundMember& { return a.Geometry->FirstRadialLimitation; },
                                                 true);
        secondRadialLimitationMarkup = limitation(radialLimitationsFrame, g.SecondRadialLimitation,
                                                  [](GrooveParametersAccessor& a) -> CompoundMember& { return a.Geometry->SecondRadialLimitation; },
                                                  true);
        // Top and bottom ends along the axis, then the outer and inner
        // diameters; no ring mode, and the selects are not marked as a group.
        SetManipulatorMarkups(firstAxialLimitationMarkup, secondAxialLimitationMarkup, firstRadialLimitationMarkup,
                              secondRadialLimitationMarkup, false);

        {
            const auto regenerate = area.WithRegenerateAfterChangesOn(true);
            cuttingSideSelect = area.AddSelect(g.CuttingSide);
        }
        cuttingSideSelect->OnIndexChanged() += [this](int) {
            ModelRefresh();
            DialogRefresh();
            UpdateRadialLimitationMinimums();
        };
    }

    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(tab, L"OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
        StrategyFormBuilder offsets = tab.CreateSubBuilder({}, expander);
        allowanceGeometrySelect = UI::AddAllowanceGeometrySelect(offsets, GetPart());
        partButton = allowanceGeometrySelect->AddButton(L"PartBtn");
        partButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Part"));
        lockButton = allowanceGeometrySelect->AddButton(L"LockBtn");
        lockButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
        WirePartButtons();

        const UI::Milling::AllowanceControls allowance = UI::Milling::AddAllowanceInputs(
            offsets, g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset, [this] { ModelRefresh(); });
        partAllowanceSelect = allowance.type;
        globalOffsetInput = allowance.global;
        axialOffsetInput = allowance.axial;
        radialOffsetInput = allowance.radial;
        SetAllowanceFromModel(IsAllowanceFromModel());
    }

    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(tab, L"!OptionsExpander", L"KavriCAM:MW.GeometryTab.Options");
        StrategyFormBuilder options = tab.CreateSubBuilder({}, expander);
        {
            const auto regenerate = options.WithRegenerateAfterChangesOn(true);
            useStockCheck = options.AddCheckBox(g.UseStock);
        }
        useStockCheck->OnCheckedChanged() += [this](bool) { ModelThenDialogRefresh(); };
        {
            const auto regenerate = options.WithRegenerateAfterChangesOn(true);
            limitsOffsetInput = options.AddNumericInput(g.LimitsOffset);
        }
        limitsOffsetInput->SetAllowVariable(true);
        limitsOffsetInput->OnValueChanged() += [this](double) { DialogRefresh(); };
        useHolderClearanceCheck = options.AddCheckBox(g.UseHolderClearance);
        useHolderClearanceCheck->OnCheckedChanged() += [this](bool) { ModelRefresh(); };
        holderClearanceInput = options.AddNumericInput(g.HolderClearance);
        holderClearanceInput->SetAllowVariable(true);
        holderClearanceInput->SetMin(0.0, false);
        geometryQualitySelect = options.AddSelect(g.GeometryQuality);
    }

    std::vector<kvpf::BaseControl*> limitControls;
    for (const Markup& markup : LimitationMarkups())
        limitControls.insert(limitControls.end(),
                             {markup->GetGeometrySelect(), markup->GetValueInput(), markup->GetTotalOffsetInput()});
    ShowManipulatorOnFocus(limitControls);
    HideManipulatorOnFocus({sourceGeometrySelect, partGeometrySelect, elementSelect, cuttingSideSelect, useStockCheck,
                            limitsOffsetInput, geometryQualitySelect, partAllowanceSelect, globalOffsetInput,
                            axialOffsetInput, radialOffsetInput, useHolderClearanceCheck, holderClearanceInput});
}

// ------------------------------------------------------------------ refresh

// The exclusions are kept while the part is missing: a part that is detached
// for a moment, or cannot be read, would otherwise cost the user the choices
// made in the part-information dialog.
void GrooveGeometryTab::UpdateDialog() {
    if (!sourceGeometrySelect) return;
    RemoveInvalidElements();
    UpdateVisibility();

    GrooveParametersAccessor p = GetParametersAccessor();
    if (p.Strategy->StrategyType.GetValue() == kGrooves) {
        // Grooves are always bounded by the stock.
        useStockCheck->SetChecked(true);
        useStockCheck->SetEnabled(false);
    } else {
        useStockCheck->SetEnabled(true);
    }
    if (!DirectGeometryAccessor(&GetMachining().GetGeometrySet()).GetStock(true)) useStockCheck->SetChecked(false);

    UpdateLimitationMarkups();
    UpdatePartButtons(false);
    UpdateInheritedMarks();
}

void GrooveGeometryTab::UpdateModel() {
    if (limitationsManipDriver) limitationsManipDriver->update();
    UpdateDialog();
}

void GrooveGeometryTab::UpdateVisibility() {
    GrooveChecker checker(GetMachining());
    GrooveParametersAccessor p = GetParametersAccessor();
    GrooveGeometryParametersAccessor& g = *p.Geometry.Get();
    const bool hasPart = GetPart() != nullptr;
    allowanceGeometrySelect->SetVisible(hasPart);
    partButton->SetVisible(hasPart && IsAllowanceFromModel());
    lockButton->SetVisible(hasPart);
    const bool fromPart = g.SourceGeometry.GetValue() == kSourcePart;
    partGeometrySelect->SetVisible(fromPart);
    partElementsButton->SetVisible(fromPart);
    elementSelect->SetVisible(!fromPart);
    partAllowanceSelect->SetVisible(checker(g.PartAllowance));
    globalOffsetInput->SetVisible(checker(g.GlobalOffset));
    axialOffsetInput->SetVisible(checker(g.AxialOffset));
    radialOffsetInput->SetVisible(checker(g.RadialOffset));
    holderClearanceInput->SetVisible(checker(g.HolderClearance));
    limitsOffsetInput->SetVisible(checker(g.LimitsOffset));
}

void GrooveGeometryTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) {
    if (index != -1 && copyPartButton) copyPartButton->SetEnabled(GetPart() != nullptr);
    TurningGeometryTabBase::ReactToHeaderSelectIndexChanged(index, item);
}

// ------------------------------------------------------------ element list

void GrooveGeometryTab::CopyPartGeometry(Part* part) {
    GrooveParametersAccessor p = GetParametersAccessor();
    UI::Milling::AppendGeometries(p.Geometry->Elements, GrooveStrategyAux::GetGeometriesFromPart(part, nullptr));
    RemoveInvalidElements();
    DialogRefresh();
}

// Two picks of one body under different representations are different
// picks; only a reference repeated as a whole, or one to an object that is
// gone, is dropped, and the list is left untouched when nothing is.
void GrooveGeometryTab::RemoveInvalidElements() {
    GrooveParametersAccessor p = GetParametersAccessor();
    if (UI::Milling::RemoveMissingAndDuplicateElements(p.Geometry->Elements, *this->context_->GetDocument()))
        DialogRefresh();
}

// ------------------------------------------------------------ the lock

bool GrooveGeometryTab::IsAllowanceFromModel() const {
    GrooveParametersAccessor p = GetParametersAccessor();
    return UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance);
}

void GrooveGeometryTab::SetAllowanceFromModel(bool fromModel) {
    GrooveParametersAccessor p = GetParametersAccessor();
    GrooveDefaultGetter getter(GetMachining());
    UI::Milling::SetAllowanceFromSource(fromModel, AllowanceOf(*p.Geometry.Get()),
                                        {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput, lockButton},
                                        getter);
}

void GrooveGeometryTab::UpdateInheritedMarks() {
    GrooveParametersAccessor p = GetParametersAccessor();
    UI::Milling::UpdateAllowanceTexts(AllowanceOf(*p.Geometry.Get()),
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput, lockButton});
}

// ------------------------------------------------------------ part buttons

UI::Milling::PartButtonState GrooveGeometryTab::AllowanceButtonState(const Part& part, bool empty) const {
    UI::Milling::PartButtonState state = UI::Milling::AllowancePartButtonState(part, empty);
    if (!empty && UI::Milling::HasLocalAllowances(part)) state.hintKey = L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint";
    return state;
}

UI::Milling::PartButtonState GrooveGeometryTab::ElementsButtonState(int left, bool empty) const {
    UI::Milling::PartButtonState state = TurningElementButtonState(left, empty);
    if (!empty && left == 0) state.icon = UI::Milling::kEmptyIcon;
    return state;
}

void GrooveGeometryTab::OnPartInfoColumnChanged(bool allowance) {
    if (allowance) return;
    DialogRefresh();
    UpdatePartButtons(false);
}

// ------------------------------------------------------------ pick filters

void GrooveGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active) return;
    if (active == elementSelect && elementSelect->IsVisible()) {
        filters.AddFilter(filters.Combine({filters.MakeBaseFilter(GR_Body), std::make_shared<Pemlo::SolidBodyRepFilter>()}));
    } else if (IsLimitMarkupSelect(active)) {
        AddLimitMarkupFilters(filters);
    }
}

}  // namespace Kavri::Cam::MW::Turning
