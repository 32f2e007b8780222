#include "ui/holemaking/cutters/CounterboreGeometryTab.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kPointColumn = 1;
constexpr int kPairObjectColumn = 2;
}  // namespace

void HoleCounterboreGeometryTab::BuildUI(Cam::UI::StrategyFormBuilder&& builder) {
    auto p = GetParametersAccessor();
    HoleCounterboreGeometryParametersAccessor& group = *p.Geometry.Get();
    Cam::UI::StrategyFormBuilder geometry = builder.CreateSubBuilder({&p.Geometry});

    Parameters columns(CounterborePointParametersAccessor::GetType());
    CounterborePointParametersAccessor point(&columns);
    Cam::UI::ListStrategyFormBuilder holes = BeginHoleList(geometry, group.Holes, point);
    holeList_ = holes.GetList();
    holes.AddColumn(point.PairObject, 1);
    if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(Editor(1)))
        select->SetCreationCommand(kHolePointCreationCommand);
    holes.AddColumn(point.Diameter, 1);
    holes.AddColumn(point.Depth, 1);
    holes.SetWidthCoefficient({1.0, 1.0, 1.0, 1.0});
    holes.Finish();

    BuildChecks(geometry, group);

    UI::SubscribeEvent(form_->OnObjectSelectedInSceneEvent(), [this](const GenericObjectInfo&) {
        kvpf::BaseControl* active = form_->GetActiveObjectSelect();
        if (active && holeList_->GetEditorCount() >= 2 && (active == Editor(0) || active == Editor(1)))
            UpdateSelectedHole();
    });
    for (int editor : {0, 1})
        if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(Editor(editor)))
            UI::SubscribeEvent(select->OnObjectRemove(), [this](const std::vector<GenericObjectInfo>&) {
                UpdateSelectedHole();
                NotifyContextChanged();
            });
}

void HoleCounterboreGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!IsHoleListSelect(active)) return;
    Machining& machining = GetMachining();
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (!HoleCounterboreChecker(machining)(holes)) return;
    const auto [row, column] = holeList_->GetCurrentCell();
    if (row < 0 || column < 0 || row >= holes.GetCount() || !holes.GetAt(row)) return;
    if (column != kPointColumn && column != kPairObjectColumn) return;
    const LCSystem& lcs = MachineLcs(machining);
    filters.AddFilter(UI::MakeTypeFilter(UI::kVertexObjectType));
    filters.AddFilter(UI::MakeTypeFilter(UI::kPointObjectType));
    if (column == kPointColumn)
        filters.AddFilter(std::make_shared<Pemlo::CylinderFaceFilterWithAxisCheck>(false, lcs, nullptr, std::nullopt));
    else
        filters.AddFilter(std::make_shared<Pemlo::PlaneFaceFilter>(false));
}

void HoleCounterboreGeometryTab::UpdateSelectedHole() {
    if (!holeList_ || holeList_->GetSelectedRow() < 0 || holeList_->GetEditorCount() < 4) return;
    Machining& machining = GetMachining();
    const LCSystem& lcs = MachineLcs(machining);
    const auto [row, column] = holeList_->GetCurrentCell();
    if (row < 0 || column < 0) return;
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (row >= holes.GetCount()) return;
    const std::shared_ptr<CounterborePointParametersAccessor> hole = holes.GetAt(row);
    if (!hole) return;
    CKvw32Doc& document = *GetContext()->GetDocument();
    SelectableObject* first = hole->Point.GetObjectInfo(document).object;
    SelectableObject* second = hole->PairObject.GetObjectInfo(document).object;
    const auto [diameter, depth] = ConverterFunctions::GetCounterboreHoleParams(first, second, lcs);
    auto* diameterEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(2));
    auto* depthEditor = dynamic_cast<kvpf::NumericInputControl*>(Editor(3));
    if (!diameterEditor || !depthEditor) return;
    const double d = diameter.GetValueAs(KVUnits::Millimeter);
    const double h = depth.GetValueAs(KVUnits::Millimeter);
    if (d > 0.0) diameterEditor->SetValue(d, KVUnits::Millimeter);
    if (h > 0.0) depthEditor->SetValue(h, KVUnits::Millimeter);
}

}  // namespace Kavri::Cam::MW::HoleMaking
