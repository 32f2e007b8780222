#include "ui/holemaking/cutters/CenteringGeometryTab.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kCenteringConeMode = 3;  // drill points and countersinks
}  // namespace

void HoleCenteringGeometryTab::BuildUI(Cam::UI::StrategyFormBuilder&& builder) {
    auto p = GetParametersAccessor();
    HoleDrillingGeometryParametersAccessor& group = *p.Geometry.Get();
    Cam::UI::StrategyFormBuilder geometry = builder.CreateSubBuilder({&p.Geometry});

    Parameters columns(DrillingPointParametersAccessor::GetType());
    DrillingPointParametersAccessor point(&columns);
    Cam::UI::ListStrategyFormBuilder holes = BeginHoleList(geometry, group.Holes, point);
    holeList_ = holes.GetList();
    holes.AddColumn(point.Depth, 1);
    holes.SetWidthCoefficient({1.0, 1.0});
    holes.SetOnUpdateCallback([this] { UpdateDialogOrModel(false); });
    holes.Finish();

    BuildChecks(geometry, group);

    // A removed pick leaves the depth: only the context learns of it.
    SubscribeHolePicks([this] { UpdateSelectedHoleDepth(); }, [this] { NotifyContextChanged(); });
}

void HoleCenteringGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!IsHoleListSelect(active)) return;
    Machining& machining = GetMachining();
    auto p = GetParametersAccessor();
    if (!HoleCenteringChecker(machining)(p.Geometry.Get()->Holes)) return;
    const LCSystem& lcs = MachineLcs(machining);
    filters.AddFilter(std::make_shared<Pemlo::CylinderFaceFilterWithAxisCheck>(false, lcs, nullptr, std::nullopt));
    filters.AddFilter(std::make_shared<Pemlo::ConeFaceFilterWithAxisCheck>(false, lcs, nullptr, kCenteringConeMode));
    filters.AddFilter(UI::MakeTypeFilter(UI::kVertexObjectType));
    filters.AddFilter(UI::MakeTypeFilter(UI::kPointObjectType));
}

void HoleCenteringGeometryTab::UpdateSelectedHoleDepth() {
    if (!holeList_ || holeList_->GetSelectedRow() < 0) return;
    Machining& machining = GetMachining();
    Tool* tool = MachiningTool(machining);
    if (!tool || holeList_->GetEditorCount() < 2) return;
    const LCSystem& lcs = MachineLcs(machining);
    const auto [row, column] = holeList_->GetCurrentCell();
    if (row < 0 || column < 0) return;
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (row >= holes.GetCount()) return;
    const std::shared_ptr<DrillingPointParametersAccessor> hole = holes.GetAt(row);
    auto* depth = dynamic_cast<kvpf::NumericInputControl*>(Editor(1));
    if (!hole || !depth) return;
    SelectableObject* object = hole->Point.GetObjectInfo(*GetContext()->GetDocument()).object;
    if (!object) return;
    const DoubleValue centering = ConverterFunctions::GetCenteringCylHoleDepth(object, lcs, tool);
    if (centering.IsValueGreater(DoubleValue(0.0, centering.GetUnit())))
        depth->SetValue(centering.GetValueAs(KVUnits::Millimeter), KVUnits::Millimeter);
}

}  // namespace Kavri::Cam::MW::HoleMaking
