#include "ui/trianglebased/ConstantCuspStrategyTab.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Kavri::Cam::MW::TriangleBased {
namespace {

using Cam::UI::StrategyFormBuilder;

// InitialMachiningPosition
constexpr int kStartInside = 0;
constexpr int kStartOutside = 1;
constexpr int kTop = 2;
constexpr int kBottom = 3;
constexpr int kAutoPosition = 4;
// ToolPointContact: the items stand in this order, so positions are the ids.
constexpr int kContactAuto = 0;
constexpr int kContactCenter = 1;
constexpr int kContactFace = 2;
constexpr int kContactRadius = 3;
constexpr int kContactUser = 4;
constexpr int kObjectSelectMode = 2;
constexpr int kFaceObjectType = 22;

// A frame whose check box shows a switch of the strategy.
kvpf::FrameControl* AddSwitchFrame(StrategyFormBuilder& builder, const CString& name, const BoolParameterAccessor& parameter) {
    kvpf::FrameControl* frame = UI::AddFrame(builder, name);
    frame->SetCheckMode(kvpf::ToolVisibility::Visible);
    frame->SetHeaderText(UI::DescriptorName(parameter));
    frame->SetCheckState(parameter.GetValue() ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
    return frame;
}

}  // namespace

ConstantCuspStrategyTab::~ConstantCuspStrategyTab() = default;

void ConstantCuspStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    auto update = [this] { UpdateDialogOrModel(true); };

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        passFormSelect = in.AddSelect(s.PassForm);
        UI::SubscribeEvent(passFormSelect->OnIndexChanged(), [update](int) { update(); });
        angleInput = UI::WithVariables(in.AddNumericInput(s.MachiningAngleInYX));
        angleInput->SetRange(UI::InputRange(-180.0, 180.0, angleInput->GetUnit()));
        multiPassesInput = UI::WithVariables(in.AddNumericInput(s.MultiPassesNumber));
        multiPassesInput->SetMin(1.0);
        UI::SubscribeEvent(multiPassesInput->OnValueChanged(), [this, update](double) {
            updateInitialPositionItems();
            update();
        });
        maxStepoverInput = UI::WithVariables(in.AddNumericInput(s.MaxStepover));
        maxStepoverInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        zigzagToggle = in.AddCheckBox(s.ZigZag);
        UI::SubscribeEvent(zigzagToggle->OnCheckedChanged(), [update](bool) { update(); });
        cutSideSelect = in.AddSelect(s.CutSide);
        UI::SubscribeEvent(cutSideSelect->OnIndexChanged(), [update](int) { update(); });
        passesModeSelect = in.AddSelect(s.PassesNumberMode);
        UI::SubscribeEvent(passesModeSelect->OnIndexChanged(), [update](int) { update(); });
        passesOutsideInput = UI::WithVariables(in.AddNumericInput(s.PassesNumberOutside));
        passesOutsideInput->SetMin(1.0);
        passesInsideInput = UI::WithVariables(in.AddNumericInput(s.PassesNumberInside));
        passesInsideInput->SetMin(1.0);
        directionSelect = in.AddSelect(s.DirectionPasses);
        orderPassesSelect = in.AddSelect(s.OrderPasses);
        UI::SubscribeEvent(orderPassesSelect->OnIndexChanged(), [update](int) { update(); });
        oneWayDirectionSelect = in.AddSelect(s.OneWayMachiningDirection);
        {
            auto icons = in.WithIconsPathPrefix(L"KavriCAM/ConstantCusp_InitialMachiningPosition_");
            initialPositionSelect = in.AddSelect(s.InitialMachiningPosition);
        }
        moveAutoPositionFirst();
        UI::SubscribeEvent(initialPositionSelect->OnIndexChanged(), [update](int) { update(); });
        reverseToggle = in.AddCheckBox(s.Reverse);
    }

    {
        groupingExpander = UI::AddTitledExpander(page, L"!GroupSurf", L"KavriCAM:MW.Parameters.GroupingSurfaces");
        StrategyFormBuilder in = page.CreateSubBuilder({}, groupingExpander);
        auto marks = in.WithMarkInSceneMode(UI::kMarkInSceneMode);
        groupingSurfacesSelect = in.AddObjectSelect(s.GroupingSurfaces);
        groupingSurfacesSelect->SetLabelPosition(UI::kObjectLabelAbove);
        groupingSurfacesSelect->SetMode(kObjectSelectMode);
        groupingSurfacesSelect->SetAllowUserRemove(true);
    }

    {
        slicesExpander = UI::AddTitledExpander(page, L"!SliceExpander", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder layers = page.CreateSubBuilder({&s.Layers}, slicesExpander);
        LayersStrategyParametersAccessor& l = *s.Layers.Get();
        layersNumberInput = UI::WithVariables(layers.AddNumericInput(l.LayersNumber));
        layersNumberInput->SetRange(UI::InputRange(1.0, static_cast<double>(std::numeric_limits<int>::max()), nullptr));
        UI::SubscribeEvent(layersNumberInput->OnValueChanged(), [update](double) { update(); });
        layersDepthStepInput = UI::WithVariables(layers.AddNumericInput(l.DepthStep));
        layersDepthStepInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        UI::Milling::AddToolWarningButton(layersDepthStepInput);
        UI::SubscribeEvent(layersDepthStepInput->OnValueChanged(), [update](double) { update(); });
        StrategyFormBuilder in = page.CreateSubBuilder({}, slicesExpander);
        orderSlicesSelect = in.AddSelect(s.OrderSlices);
    }

    {
        extraPassExpander =
            UI::AddTitledExpander(page, L"!ExtraPassGroup", L"KavriCAM:MW.Wireframe.ThreeAxisProfileStrategy.MultiPasses");
        StrategyFormBuilder in = page.CreateSubBuilder({}, extraPassExpander);
        fullWidthFrame = AddSwitchFrame(in, L"!InsideFrame", s.MultiPassesOnFullWidthCut);
        UI::SubscribeEvent(fullWidthFrame->OnCheckedChanged(), [this](kvpf::CheckState) { toggleMultiPassesOnFullWidthCut(); });
        StrategyFormBuilder fullWidth = in.CreateSubBuilder({}, fullWidthFrame);
        depthStepInput = UI::WithVariables(fullWidth.AddNumericInput(s.DepthStep));
        depthStepInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        UI::SetPrecisionFromRangeMin(depthStepInput);

        steepFrame = AddSwitchFrame(in, L"!SteepFrame", s.ProcessSteepRegion);
        UI::SubscribeEvent(steepFrame->OnCheckedChanged(), [this](kvpf::CheckState) { toggleProcessSteepRegion(); });
        StrategyFormBuilder steep = in.CreateSubBuilder({}, steepFrame);
        improveSelect = steep.AddSelect(s.StrategyImprove);
        UI::SubscribeEvent(improveSelect->OnIndexChanged(), [update](int) { update(); });
        minStepInput = UI::WithVariables(steep.AddNumericInput(s.MinStep));
        minStepInput->SetFakeUnit(L"%");
        thresholdInput = UI::WithVariables(steep.AddNumericInput(s.DetectionThresholdDistance));
        passExtensionInput = UI::WithVariables(steep.AddNumericInput(s.PassExtension));
    }

    trackingPointControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        kvpf::ExpanderControl* approximation = UI::AddTitledExpander(page, L"!ApproxGroup", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        arcInterpolationToggle = in.AddCheckBox(s.ArcInterpolation);
        UI::SubscribeEvent(arcInterpolationToggle->OnCheckedChanged(), [update](bool) { update(); });
        arcFitToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, s.ArcFitTolerance));
        arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
        cutToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance));
        cutToleranceInput->SetMin(DoubleValue(1e-4, KVUnits::Millimeter));
    }
}

// The automatic start position heads the list, the others keep their order.
void ConstantCuspStrategyTab::moveAutoPositionFirst() {
    const kvpf::SuppressUserEventsScope scope(initialPositionSelect);
    std::vector<kvpf::SelectItem> items = initialPositionSelect->GetItems();
    std::stable_partition(items.begin(), items.end(), [](const kvpf::SelectItem& item) { return item.customId == kAutoPosition; });
    initialPositionSelect->ClearItems();
    for (const kvpf::SelectItem& item : items) {
        initialPositionSelect->AddItem(item.text, item.customId, item.hint);
        initialPositionSelect->SetItemVisible(item.customId, item.visible);
        initialPositionSelect->SetItemEnabled(item.customId, item.enabled);
    }
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    initialPositionSelect->SetIndexByCustomId(p.Strategy->InitialMachiningPosition.GetValue());
}

void ConstantCuspStrategyTab::UpdateDialog() {
    if (!passFormSelect) return;
    updateVisibility();
    updateToolWarnings();
    updateToolDependentItems();
    UI::SetPrecisionFromRangeMin(depthStepInput);
}

void ConstantCuspStrategyTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!groupingSurfacesSelect || active != groupingSurfacesSelect) return;
    filters.SetMode(UI::kFilterSetMode);
    filters.AddFilter(UI::MakeTypeFilter(UI::kSurfaceObjectType));
    filters.AddFilter(UI::MakeTypeFilter(kFaceObjectType));
    filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
    filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
}

void ConstantCuspStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !passFormSelect) return;
    int geometry = UI::ChoiceOf(CuspMachiningGeometry::Mesh);
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        geometry = p.Geometry->MachiningGeometry.GetValue();
    }
    // Offset and spiral passes need a mesh.
    if (geometry != UI::ChoiceOf(CuspMachiningGeometry::Mesh)) passFormSelect->SetIndexByCustomId(UI::ChoiceOf(CuspPassForm::ParallelPasses));
    passFormSelect->SetItemEnabled(UI::ChoiceOf(CuspPassForm::Equidistant), geometry == UI::ChoiceOf(CuspMachiningGeometry::Mesh));
    passFormSelect->SetItemEnabled(UI::ChoiceOf(CuspPassForm::Spiral), geometry == UI::ChoiceOf(CuspMachiningGeometry::Mesh));
    updateInitialPositionItems();
    updateToolDependentRanges();
}

void ConstantCuspStrategyTab::updateVisibility() {
    Machining& machining = *GetContext()->GetMachining();
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspStrategyParametersAccessor& s = *p.Strategy.Get();
    ConstantCuspChecker checker(machining);
    const std::pair<kvpf::BaseControl*, BaseParameterAccessor> shown[] = {
        {passFormSelect, s.PassForm},
        {angleInput, s.MachiningAngleInYX},
        {multiPassesInput, s.MultiPassesNumber},
        {maxStepoverInput, s.MaxStepover},
        {zigzagToggle, s.ZigZag},
        {directionSelect, s.DirectionPasses},
        {orderPassesSelect, s.OrderPasses},
        {initialPositionSelect, s.InitialMachiningPosition},
        {reverseToggle, s.Reverse},
        {slicesExpander, s.Layers},
        {orderSlicesSelect, s.OrderSlices},
        {extraPassExpander, s.MultiPassesOnFullWidthCut},
        {minStepInput, s.MinStep},
        {thresholdInput, s.DetectionThresholdDistance},
        {passExtensionInput, s.PassExtension},
        {arcFitToleranceInput, s.ArcFitTolerance},
        {cutSideSelect, s.CutSide},
        {passesModeSelect, s.PassesNumberMode},
        {passesOutsideInput, s.PassesNumberOutside},
        {passesInsideInput, s.PassesNumberInside},
        {groupingExpander, s.GroupingSurfaces},
    };
    for (const auto& [control, parameter] : shown) control->SetVisible(checker(parameter));
    depthStepInput->SetEnabled(s.MultiPassesOnFullWidthCut.GetValue());
    const bool steep = s.ProcessSteepRegion.GetValue();
    for (kvpf::BaseControl* control : {static_cast<kvpf::BaseControl*>(improveSelect), static_cast<kvpf::BaseControl*>(minStepInput),
                                       static_cast<kvpf::BaseControl*>(thresholdInput),
                                       static_cast<kvpf::BaseControl*>(passExtensionInput)})
        control->SetEnabled(steep);
}

void ConstantCuspStrategyTab::updateInitialPositionItems() {
    Machining& machining = *GetContext()->GetMachining();
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspStrategyParametersAccessor& s = *p.Strategy.Get();
    ConstantCuspChecker checker(machining);
    // Inside and outside need more than one pass (when the count applies).
    const bool sides = !checker(s.MultiPassesNumber) || s.MultiPassesNumber.GetValue() != 1;
    const bool levels = p.Geometry->MachiningGeometry.GetValue() != UI::ChoiceOf(CuspMachiningGeometry::UVCurves);
    initialPositionSelect->SetItemVisible(kStartInside, sides);
    initialPositionSelect->SetItemVisible(kStartOutside, sides);
    initialPositionSelect->SetItemVisible(kTop, levels);
    initialPositionSelect->SetItemVisible(kBottom, levels);
    initialPositionSelect->SetItemVisible(kAutoPosition, true);
    if (UI::SelectedItemHidden(initialPositionSelect)) initialPositionSelect->SetIndexByCustomId(kAutoPosition);
}

void ConstantCuspStrategyTab::updateToolDependentItems() {
    Machining& machining = *GetContext()->GetMachining();
    const Tool* tool = machining.GetTool().GetReferencedTool();
    UI::MillTrackingPointControl& block = *trackingPointControl;
    block.SetVisible(tool != nullptr);
    if (!tool) return;
    int geometry = UI::ChoiceOf(CuspMachiningGeometry::Mesh);
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        geometry = p.Geometry->MachiningGeometry.GetValue();
    }
    kvpf::SelectControl* select = block.select;
    const bool curves = geometry == UI::ChoiceOf(CuspMachiningGeometry::UVCurves);
    select->SetEnabled(curves);
    block.hint->SetVisible(!curves);
    if (!curves) {
        // Only curves let the user choose where the tool touches.
        select->SetIndexByCustomId(kContactAuto);
    } else {
        using namespace Tools2;
        const bool shaped = UI::Milling::IsToolOfLogic(tool, ShapedMillLogic::UID);
        const bool rounded = UI::Milling::IsToolOfLogic(tool, LolipopMillLogic::UID) ||
                             UI::Milling::IsToolOfLogic(tool, SphereMillLogic::UID);
        for (int item : {kContactAuto, kContactCenter, kContactRadius}) select->SetItemEnabled(item, !shaped);
        select->SetItemEnabled(kContactFace, !shaped && !rounded);
        // An unsupported choice moves down to the next supported one, from
        // Auto round to the user's point.
        const int selected = select->GetIndex();
        int moved = selected;
        for (int position : {kContactRadius, kContactFace, kContactCenter, kContactAuto}) {
            if (position >= select->GetItemCount()) continue;
            const kvpf::SelectItem& item = select->GetItem(position);
            if (item.enabled) {
                select->SetItemHint(item.customId, CString());
                continue;
            }
            select->SetItemHint(item.customId, UI::TranslateKey(L"KavriCAM:NotSupportForCurrentTool"));
            if (position == moved) moved = position == 0 ? kContactUser : position - 1;
        }
        if (moved != selected) select->SetIndexByCustomId(moved);
    }
    int contact = kContactAuto;
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        contact = p.Strategy->ToolPointContact.GetValue();
    }
    block.SetContextControlsVisible(contact == kContactUser);
}

void ConstantCuspStrategyTab::updateToolDependentRanges() {
    Machining& machining = *GetContext()->GetMachining();
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspGeometryParametersAccessor& g = *p.Geometry.Get();
    ConstantCuspChecker checker(machining);
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, UI::Milling::WideningAllowanceMm(checker, g), diameter);
}

void ConstantCuspStrategyTab::updateToolWarnings() {
    Tool* tool = GetContext()->GetMachining()->GetTool().GetReferencedTool();
    if (!tool) {
        UI::Milling::ShowToolWarning(layersDepthStepInput, CString());
        return;
    }
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    const double step = p.Strategy->Layers->DepthStep.GetValueAs(UI::Millimetre());
    UI::Milling::ShowToolWarning(layersDepthStepInput, UI::Milling::DepthStepWarnings(UI::Milling::AskToolReach(*tool), step));
}

void ConstantCuspStrategyTab::toggleMultiPassesOnFullWidthCut() {
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        p.Strategy->MultiPassesOnFullWidthCut.SetValue(!p.Strategy->MultiPassesOnFullWidthCut.GetValue());
    }
    UpdateDialogOrModel(false);
}

void ConstantCuspStrategyTab::toggleProcessSteepRegion() {
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        p.Strategy->ProcessSteepRegion.SetValue(!p.Strategy->ProcessSteepRegion.GetValue());
    }
    UpdateDialogOrModel(false);
}

}  // namespace Kavri::Cam::MW::TriangleBased
