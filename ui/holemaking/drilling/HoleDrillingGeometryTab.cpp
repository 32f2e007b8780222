#include "ui/holemaking/drilling/HoleDrillingGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::HoleMaking {

namespace {
// Object types the hole lists take besides faces (points among them).
constexpr int kTopologyPointType = 23;
// A drill-point cone: one closing at its apex at the bottom of a hole.
constexpr int kDrillPointCone = 1;

std::shared_ptr<Pemlo::CylinderFaceFilterWithAxisCheck> HoleWallFilter(const LCSystem& frame) {
    return std::make_shared<Pemlo::CylinderFaceFilterWithAxisCheck>(false, frame, nullptr, std::nullopt);
}
std::shared_ptr<Pemlo::ConeFaceFilterWithAxisCheck> DrillPointFilter(const LCSystem& frame) {
    return std::make_shared<Pemlo::ConeFaceFilterWithAxisCheck>(false, frame, nullptr, kDrillPointCone);
}
}  // namespace

template <class S>
LCSystem HolePointGeometryTab<S>::MachineFrame() const {
    Machining& machining = *this->GetContext()->GetMachining();
    return ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
}

template <class S>
void HolePointGeometryTab<S>::BuildUI(Cam::UI::StrategyFormBuilder&& builder) {
    auto p = this->GetParametersAccessor();
    HoleDrillingGeometryParametersAccessor& group = *p.Geometry.Get();
    Cam::UI::StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    Parameters columns(DrillingPointParametersAccessor::GetType());
    DrillingPointParametersAccessor point(&columns);
    Cam::UI::ListStrategyFormBuilder holes = BeginHoleList(page, group.Holes, point);
    const int diameterColumn = holes.AddColumn(point.Diameter, 1);
    holes.AddColumn(point.Depth, 1);
    holes.SetWidthCoefficient({1.0, 1.0, 1.0});
    if (GroupsByDiameter()) holes.SetUserDefinedGrouping({diameterColumn});
    holes.Finish();
    this->holeList_ = holes.GetList();

    this->AddGeometryChecks(page, group);

    this->input_ = page.AddNumericInput(group.SafeGap, [this] {
        auto current = this->GetParametersAccessor();
        return SafeGapDefault(current.Geometry->SafeGap.GetValue().GetUnit());
    });
    this->input_->SetAllowVariable(true);
    if (SafeGapHasMinimum()) this->input_->SetMin(DoubleValue(0.0, KVUnits::Millimeter), false);

    this->SubscribeHolePicks([this] { UpdateSelectedHole(); },
                             [this] {
                                 UpdateSelectedHole();
                                 this->NotifyContextChanged();
                             });
}

template <class S>
void HolePointGeometryTab<S>::UpdateDialog() {
    if (!this->holeList_) return;
    auto p = this->GetParametersAccessor();
    HoleCutterChecker<S> checker(*this->GetContext()->GetMachining());
    this->holeList_->SetVisible(checker(p.Geometry->Holes));
    this->input_->SetVisible(checker(p.Geometry->SafeGap));
}

template <class S>
void HolePointGeometryTab<S>::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    auto p = this->GetParametersAccessor();
    HoleCutterChecker<S> checker(*this->GetContext()->GetMachining());
    if (!checker(p.Geometry->Holes) || !this->IsHoleListSelect(active)) return;
    const LCSystem frame = MachineFrame();
    filters.AddFilter(HoleWallFilter(frame));
    if (MeasuresCones()) filters.AddFilter(DrillPointFilter(frame));
    filters.AddFilter(UI::MakeTypeFilter(kTopologyPointType));
    filters.AddFilter(UI::MakeTypeFilter(UI::kPointObjectType));
}

template <class S>
void HolePointGeometryTab<S>::UpdateSelectedHole() {
    kvpf::SimpleListControl* list = this->holeList_;
    if (!list || list->GetSelectedRow() < 0 || list->GetEditorCount() < 3) return;
    Machining& machining = *this->GetContext()->GetMachining();
    auto p = this->GetParametersAccessor();
    const auto selected =
        GetSelectedHole<DrillingPointParametersAccessor>(list, p.Geometry->Holes, this->GetContext()->GetDocument());
    if (!selected) return;
    kvpf::NumericInputControl* diameter = NumericEditor(list, 1);
    kvpf::NumericInputControl* depth = NumericEditor(list, 2);
    if (!diameter || !depth) return;

    const LCSystem frame = MachineFrame();
    SelectableObject* object = selected->object;
    if (HoleWallFilter(frame)->CanSelect(object)) {
        SetEditorMillimetres(diameter, ConverterFunctions::GetCylinderDiameter(object));
        SetEditorMillimetres(depth, ConverterFunctions::GetSizeByAxis(object, frame, kvmath::Z));
        return;
    }
    if (!MeasuresCones() || !DrillPointFilter(frame)->CanSelect(object)) return;
    const Part* part = DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true);
    const auto sizes = ConverterFunctions::GetDrillingParamsForConicHole(object, frame, ToolOf(machining), part);
    if (!sizes) return;
    SetEditorMillimetres(diameter, sizes->second);
    SetEditorMillimetres(depth, sizes->first);
}

// Drilling's safe gap is the fixture's own.
DoubleValue HoleDrillingGeometryTab::SafeGapDefault(const kvtypes::Unit* unit) const {
    return FixtureSafeGapIn(*GetContext()->GetMachining(), unit);
}

template class HolePointGeometryTab<HoleDrillingStrategy>;
template class HolePointGeometryTab<HoleReamingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
