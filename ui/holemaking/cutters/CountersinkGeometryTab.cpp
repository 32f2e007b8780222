#include "ui/holemaking/cutters/CountersinkGeometryTab.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
// Drill points, countersinks and outer chamfers no wider than the tool.
constexpr int kCountersinkConeMode = 15;

// The editor's value in its unit; the unit when it has none is the millimetre.
DoubleValue EditorValue(const kvpf::NumericInputControl& editor) {
    return DoubleValue(editor.GetValue(), editor.GetUnit() ? editor.GetUnit() : UI::Millimetre());
}
}  // namespace

void HoleCountersinkGeometryTab::BuildUI(Cam::UI::StrategyFormBuilder&& builder) {
    auto p = GetParametersAccessor();
    HoleDrillingGeometryParametersAccessor& group = *p.Geometry.Get();
    Cam::UI::StrategyFormBuilder geometry = builder.CreateSubBuilder({&p.Geometry});

    Parameters columns(DrillingPointParametersAccessor::GetType());
    DrillingPointParametersAccessor point(&columns);
    Cam::UI::ListStrategyFormBuilder holes = BeginHoleList(geometry, group.Holes, point);
    holeList_ = holes.GetList();
    const int diameterColumn = holes.AddColumn(point.Diameter, 1);
    holeList_->SetColumnHeader(diameterColumn, UI::TranslateKey(L"KavriCAM:CountersinkStrategyForm.Geometry.DiameterHeader"));
    const int depthColumn = holes.AddColumn(point.Depth, 1);
    holeList_->SetColumnHeader(depthColumn, UI::TranslateKey(L"KavriCAM:CountersinkStrategyForm.Geometry.DepthHeader"));
    holes.SetWidthCoefficient({1.0, 1.0, 1.0});
    // Every change of the rows refreshes the form.
    holes.SetOnUpdateCallback([this] { UpdateDialogOrModel(false); });
    holes.Finish();

    // A removed pick leaves the sizes: only the context learns of it.
    SubscribeHolePicks([this] { UpdateSelectedHole(); }, [this] { NotifyContextChanged(); });
    if (auto* diameter = dynamic_cast<kvpf::NumericInputControl*>(Editor(1)))
        UI::SubscribeEvent(diameter->OnValueChanged(), [this](double) { OnDiameterChanged(); });
    if (auto* depth = dynamic_cast<kvpf::NumericInputControl*>(Editor(2)))
        UI::SubscribeEvent(depth->OnValueChanged(), [this](double) { OnDepthChanged(); });

    // Sizes up to 1e11 m, in each editor's unit.
    for (int index : {1, 2})
        if (auto* editor = dynamic_cast<kvpf::NumericInputControl*>(Editor(index))) {
            kvpf::RangeWithUnit range;
            range.min = 0.0;
            range.max = editor->GetUnit() ? kvtypes::Unit::Convert(1e11, KVUnits::Meter, editor->GetUnit()) : 1e11;
            range.unit = editor->GetUnit();
            editor->SetRange(range);
        }

    BuildChecks(geometry, group);
}

void HoleCountersinkGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!IsHoleListSelect(active)) return;
    Machining& machining = GetMachining();
    auto p = GetParametersAccessor();
    if (!HoleCountersinkChecker(machining)(p.Geometry.Get()->Holes)) return;
    const LCSystem& lcs = MachineLcs(machining);
    filters.AddFilter(
        std::make_shared<Pemlo::ConeFaceFilterWithAxisCheck>(false, lcs, MachiningTool(machining), kCountersinkConeMode));
    filters.AddFilter(std::make_shared<Pemlo::CirclePlanePathWithNormalCheckFilter>(lcs));
    filters.AddFilter(std::make_shared<Pemlo::CirclePlaneEdgeWithNormalCheckFilter>(lcs));
    filters.AddFilter(std::make_shared<Pemlo::CirclePlaneProfileWithNormalCheckFilter>(lcs));
    filters.AddFilter(UI::MakeTypeFilter(UI::kVertexObjectType));
    filters.AddFilter(UI::MakeTypeFilter(UI::kPointObjectType));
}

std::shared_ptr<DrillingPointParametersAccessor> HoleCountersinkGeometryTab::GetSelectedHole() const {
    if (!holeList_) return nullptr;
    const auto [row, column] = holeList_->GetCurrentCell();
    if (row < 0 || column < 0) return nullptr;
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (row >= holes.GetCount()) return nullptr;
    return holes.GetAt(row);
}

kvpf::NumericInputControl* HoleCountersinkGeometryTab::GetDiameterEditor() const {
    if (!holeList_ || holeList_->GetEditorCount() <= 2) return nullptr;
    return dynamic_cast<kvpf::NumericInputControl*>(Editor(1));
}

bool HoleCountersinkGeometryTab::ComputeDiameter(const std::shared_ptr<DrillingPointParametersAccessor>& row,
                                                 DoubleValue& diameter, bool& fromGeometry) const {
    fromGeometry = false;
    Machining& machining = GetMachining();
    Tool* tool = MachiningTool(machining);
    if (!tool || !row) return false;
    SelectableObject* object = row->Point.GetObjectInfo(*GetContext()->GetDocument()).object;
    if (!object) return false;
    const LCSystem& lcs = MachineLcs(machining);
    std::optional<DoubleValue> circle;
    if (Pemlo::ConeFaceFilterWithAxisCheck(false, lcs, tool, kCountersinkConeMode).CanSelect(*object)) {
        fromGeometry = true;
        circle = ConverterFunctions::GetPickedCircleDiameter(object, true);
    } else if (Pemlo::CirclePlanePathWithNormalCheckFilter(lcs).CanSelect(*object) ||
               Pemlo::CirclePlaneEdgeWithNormalCheckFilter(lcs).CanSelect(*object) ||
               Pemlo::CirclePlaneProfileWithNormalCheckFilter(lcs).CanSelect(*object)) {
        fromGeometry = true;
        circle = ConverterFunctions::GetPickedCircleDiameter(object, false);
    } else {
        const BaseValue* depth = row->Depth.GetParameterDescriptor()->GetDefaultValue();
        const DoubleValue* length = depth ? depth->AsDouble() : nullptr;
        diameter = ConverterFunctions::GetCountersinkHoleDiameter(length ? *length : DoubleValue(0.0, UI::Millimetre()), tool);
        return true;
    }
    if (!circle) return false;
    diameter = *circle;
    return true;
}

void HoleCountersinkGeometryTab::UpdateSelectedHole() {
    kvpf::NumericInputControl* editor = GetDiameterEditor();
    if (!holeList_ || holeList_->GetSelectedRow() < 0 || !editor) return;
    DoubleValue diameter(0.0, UI::Millimetre());
    bool fromGeometry = false;
    if (!ComputeDiameter(GetSelectedHole(), diameter, fromGeometry)) return;
    const kvtypes::Unit* unit = editor->GetUnit() ? editor->GetUnit() : UI::Millimetre();
    const double d = diameter.GetValueAs(unit);
    const double threshold = fromGeometry ? 0.0 : editor->GetValue();
    if (d > threshold) editor->SetValue(d, unit);
}

void HoleCountersinkGeometryTab::OnDiameterChanged(std::optional<double> override) {
    if (!holeList_ || holeList_->GetEditorCount() < 3) return;
    auto* diameterEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(1));
    auto* depthEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(2));
    Tool* tool = MachiningTool(GetMachining());
    if (!diameterEditor || !depthEditor || !tool) return;
    DoubleValue diameter = EditorValue(*diameterEditor);
    if (override) diameter = DoubleValue(*override, diameter.GetUnit());
    const kvtypes::Unit* unit = depthEditor->GetUnit() ? depthEditor->GetUnit() : UI::Millimetre();
    const double depth = ConverterFunctions::GetCountersinkHoleDepth(diameter, tool).GetValueAs(unit);
    if (std::fabs(depth - depthEditor->GetValue()) < UI::kEps) return;
    {
        const kvpf::SuppressUserEventsScope quiet(depthEditor);
        depthEditor->SetValue(depth, unit);
        if (const auto row = GetSelectedHole()) row->Depth.SetValue(DoubleValue(depth, unit));
    }
    UpdateDialogOrModel(false);
}

void HoleCountersinkGeometryTab::OnDepthChanged() {
    if (!holeList_ || holeList_->GetEditorCount() < 3) return;
    auto* diameterEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(1));
    auto* depthEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(2));
    Tool* tool = MachiningTool(GetMachining());
    if (!diameterEditor || !depthEditor || !tool) return;
    const kvtypes::Unit* unit = diameterEditor->GetUnit() ? diameterEditor->GetUnit() : UI::Millimetre();
    const double diameter =
        ConverterFunctions::GetCountersinkHoleDiameter(EditorValue(*depthEditor), tool).GetValueAs(unit);
    if (std::fabs(diameter - diameterEditor->GetValue()) < UI::kEps) return;
    {
        const kvpf::SuppressUserEventsScope quiet(diameterEditor);
        diameterEditor->SetValue(diameter, unit);
        if (const auto row = GetSelectedHole()) row->Diameter.SetValue(DoubleValue(diameter, unit));
    }
    UpdateDialogOrModel(false);
}

}  // namespace Kavri::Cam::MW::HoleMaking
