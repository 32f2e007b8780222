#include "ui/turning/cutoff/CutOffGeometryTab.h"

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/turning/cutoff/CutOffStrategyTab.h"

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

// The object types of the element a zone is cut on: profiles and paths.
constexpr int kElementTypes[] = {336, 117};

}  // namespace

template <class S>
void TurningZoneGeometryTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    ParametersAccessor p = this->GetParametersAccessor();
    Geometry& g = *p.Geometry.Get();
    StrategyFormBuilder root = builder.CreateSubBuilder({&p.Geometry});

    // Where the geometry comes from.
    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
        StrategyFormBuilder in = root.CreateSubBuilder({}, expander);
        {
            const auto regenerate = in.WithRegenerateAfterChangesOn(true);
            this->sourceGeometrySelect = in.AddSelect(g.SourceGeometry);
        }
        this->elementSelect = in.AddObjectSelect(g.Element);
        this->elementSelect->SetAllowUserRemove(true);
        UI::SubscribeEvent(this->elementSelect->OnObjectRemove(),
                           [this](const std::vector<GenericObjectInfo>&) { this->DialogRefresh(); });

        this->partGeometrySelect = in.Add(kvpf::ObjectSelectControl::Create());
        this->partGeometrySelect->SetLabel(UI::DescriptorName(g.Element));
        this->partGeometrySelect->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Turning.FaceGeometry.Element.Hint"));
        this->partGeometrySelect->SetAllowUserClear(false);
        this->partGeometrySelect->SetMode(0);
        this->partElementsButton = this->partGeometrySelect->AddButton(CString());
        this->partElementsButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.PartGeometry"));
        this->WireSourceGeometry();
    }

    // The zone: an axial position and two diameters.
    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!AreaExpander", L"KavriCAM:MW.GeometryTab.Area");
        StrategyFormBuilder in = root.CreateSubBuilder({}, expander);
        if constexpr (kHasMaterialSide) {
            {
                const auto regenerate = in.WithRegenerateAfterChangesOn(true);
                materialSideSelect = in.AddSelect(g.MaterialSide);
            }
            UI::SubscribeEvent(materialSideSelect->OnIndexChanged(), [this](int) { this->ModelThenDialogRefresh(); });
        }
        axisMarkup = this->AddLimitationMarkup(in, p.Geometry, g.Axis,
                                               [](ParametersAccessor& a) -> CompoundMember& { return a.Geometry->Axis; }, false);
        outerDiameterMarkup = this->AddLimitationMarkup(
            in, p.Geometry, g.OuterDiameter, [](ParametersAccessor& a) -> CompoundMember& { return a.Geometry->OuterDiameter; }, true);
        insideDiameterMarkup = this->AddLimitationMarkup(
            in, p.Geometry, g.InsideDiameter, [](ParametersAccessor& a) -> CompoundMember& { return a.Geometry->InsideDiameter; }, true);
        this->SetMarkInSceneGroup({axisMarkup->GetGeometrySelect(), outerDiameterMarkup->GetGeometrySelect(),
                                   insideDiameterMarkup->GetGeometrySelect()});
        // Both ends at the axial position: a ring between the two diameters.
        this->SetManipulatorMarkups(axisMarkup, axisMarkup, outerDiameterMarkup, insideDiameterMarkup, true);
    }

    // The axial offset that can follow the part's allowance.
    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
        StrategyFormBuilder in = root.CreateSubBuilder({}, expander);
        this->allowanceGeometrySelect = UI::AddAllowanceGeometrySelect(in, this->GetPart());
        this->partButton = this->allowanceGeometrySelect->AddButton(CString(L"PartBtn"));
        this->partButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Part"));
        this->lockButton = this->allowanceGeometrySelect->AddButton(CString(L"LockBtn"));
        this->lockButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
        this->WirePartButtons();

        axialOffsetInput = in.AddNumericInput(g.AxialOffset);
        axialOffsetInput->SetAllowVariable(true);
        UI::SubscribeEvent(axialOffsetInput->OnValueChanged(), [this](double) { this->ModelRefresh(); });
        this->lockableInput = axialOffsetInput;
        this->SetLockable([](ParametersAccessor& a) -> DoubleParameterAccessor& { return a.Geometry->AxialOffset; });
        this->SetAllowanceFromModel(g.AxialOffset.GetValue().IsFromSource());
    }

    // Options.
    {
        kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!OptionsExpander", L"KavriCAM:MW.GeometryTab.Options");
        StrategyFormBuilder in = root.CreateSubBuilder({}, expander);
        {
            const auto regenerate = in.WithRegenerateAfterChangesOn(true);
            this->useStockCheck = in.AddCheckBox(g.UseStock);
        }
        UI::SubscribeEvent(this->useStockCheck->OnCheckedChanged(), [this](bool) { this->ModelThenDialogRefresh(); });
        limitsOffsetInput = in.AddNumericInput(g.LimitsOffset);
        limitsOffsetInput->SetAllowVariable(true);
        UI::SubscribeEvent(limitsOffsetInput->OnValueChanged(), [this](double) { this->DialogRefresh(); });
        useHolderClearanceCheck = in.AddCheckBox(g.UseHolderClearance);
        UI::SubscribeEvent(useHolderClearanceCheck->OnCheckedChanged(), [this](bool) { this->ModelRefresh(); });
        holderClearanceInput = in.AddNumericInput(g.HolderClearance);
        holderClearanceInput->SetAllowVariable(true);
        holderClearanceInput->SetMin(0.0, false);
    }

    // The ring shows while a limit has the focus.
    std::vector<kvpf::BaseControl*> limits;
    for (const Markup& markup : {axisMarkup, outerDiameterMarkup, insideDiameterMarkup})
        for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
                 markup->GetGeometrySelect(), markup->GetValueInput(), markup->GetTotalOffsetInput()})
            limits.push_back(control);
    this->ShowManipulatorOnFocus(limits);
    this->HideManipulatorOnFocus({this->sourceGeometrySelect, materialSideSelect, axialOffsetInput, this->useStockCheck,
                                  limitsOffsetInput, useHolderClearanceCheck, holderClearanceInput});
}

template <class S>
void TurningZoneGeometryTab<S>::UpdateDialog() {
    if (!this->sourceGeometrySelect) return;
    // Exclusions stay while the part is missing: a part that comes back (or
    // is read again) still leaves out what the user excluded.
    UpdateVisibility();
    ParametersAccessor p = this->GetParametersAccessor();
    this->UpdateUseStock(p.Geometry->UseStock);
    this->UpdateLimitationMarkups();
    UpdateOuterDiameterEnabled();
    this->UpdatePartButtons();
    this->UpdateInheritedMarks();
}

template <class S>
void TurningZoneGeometryTab<S>::UpdateVisibility() {
    typename Base::Traits::Checker checker(this->GetMachining());
    ParametersAccessor p = this->GetParametersAccessor();
    Geometry& g = *p.Geometry.Get();
    Part* part = this->GetPart();
    if (part) this->allowanceGeometrySelect->SetSingleObject(part, false);
    this->allowanceGeometrySelect->SetVisible(part != nullptr);
    this->partButton->SetVisible(part && g.AxialOffset.GetValue().IsFromSource());
    this->lockButton->SetVisible(part != nullptr);

    const bool fromPart = g.SourceGeometry.GetValue() == kSourcePart;
    this->partGeometrySelect->SetVisible(fromPart);
    this->partElementsButton->SetVisible(fromPart);
    this->elementSelect->SetVisible(!fromPart);

    axialOffsetInput->SetVisible(checker(g.AxialOffset));
    this->useStockCheck->SetVisible(checker(g.UseStock));
    limitsOffsetInput->SetVisible(checker(g.LimitsOffset));
    holderClearanceInput->SetVisible(checker(g.HolderClearance));
}

// With the stock in use the cut starts off the stock: the outer diameter
// shows the stock's, and takes nothing typed.
template <class S>
void TurningZoneGeometryTab<S>::UpdateOuterDiameterEnabled() {
    typename Base::Traits::Checker checker(this->GetMachining());
    ParametersAccessor p = this->GetParametersAccessor();
    const bool typed = checker(p.Geometry->OuterDiameter);
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             outerDiameterMarkup->GetMainControl(), outerDiameterMarkup->GetGeometrySelect(),
             outerDiameterMarkup->GetValueInput(), outerDiameterMarkup->GetTotalOffsetInput()})
        if (control) control->SetEnabled(typed);
}

template <class S>
void TurningZoneGeometryTab<S>::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active) return;
    if (active == this->elementSelect && this->elementSelect->IsVisible()) {
        filters.Clear();
        for (int type : kElementTypes) filters.AddFilter(UI::MakeTypeFilter(type));
        const LCSystem& lcs = ConverterFunctions::GetLcs(this->GetMCS());
        filters.AddFilter(std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 1));
        filters.AddFilter(std::make_shared<Pemlo::PlaneFaceWithNormalCheckFilter>(false, lcs, 0, false));
        filters.AddFilter(std::make_shared<Pemlo::PlanePathWithNormalCheckFilter>(lcs, 1, 1));
        filters.AddFilter(std::make_shared<Pemlo::PlaneLineEdgeFilter>(lcs, 0));
    } else if (this->IsLimitMarkupSelect(active)) {
        AddLimitMarkupFilters(filters);
    }
}

template class TurningZoneGeometryTab<CutOffStrategy>;
template class TurningZoneGeometryTab<FaceStrategy>;

}  // namespace Kavri::Cam::MW::Turning
