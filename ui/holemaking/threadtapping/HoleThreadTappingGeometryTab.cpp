#include "ui/holemaking/threadtapping/HoleThreadTappingGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ThreadHoles.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/holemaking/ThreadTopology.h"
#include "ui/holemaking/threadtapping/TapEntry.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Cam::UI::StrategyFormBuilder;
using Pemlo::ThreadSide;

constexpr int kTapConeMode = 3;  // drill points and countersinks
// Thread standards whose thread is cut on a taper: the depth is how far the
// tap reaches into the cone, not the thread's length.
constexpr int kConicalStandards[] = {4, 5, 6, 7, 13, 14, 15};

// Editors of a row, in the order their columns are added.
enum RowEditor : int { kPointEditor, kDiameterEditor, kDepthEditor, kEditorCount };

DoubleValue InMm(const DoubleValue& value) { return DoubleValue(value.GetValueAs(UI::Millimetre()), UI::Millimetre()); }

bool IsConicalStandard(int standard) {
    return std::find(std::begin(kConicalStandards), std::end(kConicalStandards), standard) != std::end(kConicalStandards);
}

// The depth a row gets when nothing gives one: the row type's own default.
DoubleValue DefaultRowDepth() {
    Parameters row(DrillingPointParametersAccessor::GetType());
    return DrillingPointParametersAccessor(&row).Depth.GetValue();
}

}  // namespace

HoleThreadTappingGeometryTab::~HoleThreadTappingGeometryTab() = default;

// ---------------------------------------------------------------- building

void HoleThreadTappingGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    auto p = GetParametersAccessor();
    HoleThreadTappingGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    {
        Parameters columns(DrillingPointParametersAccessor::GetType());
        DrillingPointParametersAccessor point(&columns);
        Cam::UI::ListStrategyFormBuilder list = BeginHoleList(page, g.Holes, point);
        holeList_ = list.GetList();
        list.AddColumn(point.Diameter, 1);
        list.AddColumn(point.Depth, 1);
        list.SetWidthCoefficient({1.0, 1.0, 1.0});
        list.SetOnUpdateCallback([this] {
            if (!fillingRows_) UpdateDialogOrModel(false);
        });
        list.Finish();
        rows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(list);
    }
    SubscribeHolePicks([this] { ApplyPickedHole(); },
                       [this] {
                           ApplyPickedHole();
                           NotifyContextChanged();
                       });

    // The thread is the tap's: shown, never edited here.
    threadStandardSelect_ = page.AddSelect(g.ThreadStandard);
    threadStandardSelect_->SetEnabled(false);
    threadPitchInput_ = page.AddNumericInput(g.ThreadPitch, [this] {
        auto current = GetParametersAccessor();
        HoleThreadTappingDefaultGetter getter(GetMachining());
        return DefaultOrStoredLength(getter, current.Geometry.Get()->ThreadPitch);
    });
    threadPitchInput_->SetEnabled(false);
    {
        const auto icons = page.WithIconsPathPrefix(L"KavriCAM/ThreadDirection_");
        threadDirectionSelect_ = page.AddSelect(g.ThreadDirection);
    }
    threadDirectionSelect_->SetEnabled(false);

    BuildChecks(page, g);
    threadHoles_ = Algorithms::ThreadHole3DHelper::GetThreadHolesBodyInfo(GetContext()->GetDocument());
}

// ---------------------------------------------------------------- refresh

void HoleThreadTappingGeometryTab::UpdateDialog() {
    HoleCutterGeometryTab::UpdateDialog();
    if (!threadStandardSelect_) return;
    Tool* tool = MachiningTool(GetMachining());
    for (kvpf::BaseControl* control :
         std::initializer_list<kvpf::BaseControl*>{threadPitchInput_, threadDirectionSelect_, threadStandardSelect_})
        control->SetVisible(tool != nullptr);
    if (!tool) return;
    // The selects are bound: showing the tap's values stores them, so the
    // machining's thread follows its tap.
    if (const auto direction = ConverterFunctions::GetTapThreadDirection(tool))
        threadDirectionSelect_->SetIndexByCustomId(static_cast<int>(*direction));
    if (const auto standard = ConverterFunctions::GetTapThreadStandard(tool))
        threadStandardSelect_->SetIndexByCustomId(static_cast<int>(*standard));
}

void HoleThreadTappingGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!IsHoleListSelect(active)) return;
    Machining& machining = GetMachining();
    auto p = GetParametersAccessor();
    if (!HoleThreadTappingChecker(machining)(p.Geometry.Get()->Holes)) return;
    const LCSystem& lcs = MachineLcs(machining);
    Tool* tool = MachiningTool(machining);
    filters.AddFilter(std::make_shared<Pemlo::ConeFaceFilterWithAxisCheck>(false, lcs, tool, kTapConeMode));
    filters.AddFilter(std::make_shared<Pemlo::CylinderFaceFilterWithAxisCheck>(false, lcs, tool, ThreadSide::Internal));
    filters.AddFilter(std::make_shared<Pemlo::ThreadWithParamsFilter>(tool, std::nullopt, std::nullopt, std::nullopt));
    filters.AddFilter(
        std::make_shared<Pemlo::ThreadHoleWithParamsFilter>(tool, threadHoles_, std::nullopt, std::nullopt));
    filters.AddFilter(UI::MakeTypeFilter(UI::kVertexObjectType));
    filters.AddFilter(UI::MakeTypeFilter(UI::kPointObjectType));
}

// ---------------------------------------------------------------- picks

void HoleThreadTappingGeometryTab::ApplyPickedHole() {
    if (!holeList_ || holeList_->GetSelectedRow() < 0 || holeList_->GetEditorCount() < kEditorCount) return;
    CKvw32Doc* document = GetContext()->GetDocument();
    if (!document) return;
    const int row = holeList_->GetSelectedRow();
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (row >= holes.GetCount()) return;
    const std::shared_ptr<DrillingPointParametersAccessor> hole = holes.GetAt(row);
    if (!hole) return;
    Tool* tool = MachiningTool(GetMachining());
    SelectableObject* object = hole->Point.GetObjectInfo(*document).object;

    if (auto* threaded = dynamic_cast<Hole3D*>(object)) {
        ApplyThreadedHole(*threaded, tool);
    } else if (auto* thread = dynamic_cast<CKVThreadOper*>(object)) {
        ApplyThreadFeature(*thread, tool);
    } else {
        ApplyFace(object, tool);
    }
}

bool HoleThreadTappingGeometryTab::ApplyThreadedHole(Hole3D& hole, Tool* tool) {
    // Without a tool no row is written: the faces are not even looked up.
    if (!tool) return false;
    const auto mapped = threadHoles_.find(hole.GetObjectID());
    if (mapped == threadHoles_.end()) return false;
    CKvw32Doc* document = GetContext()->GetDocument();
    CKVBodyRepresentation* representation = nullptr;
    for (CKVBodyRepresentation* candidate : document->GetObjectsOf<CKVBodyRepresentation>())
        if (candidate && candidate->GetObjectID() == mapped->second) {
            representation = candidate;
            break;
        }
    if (!representation) return false;
    std::set<int> faceTags;
    GeometricBody* body =
        Algorithms::ThreadHole3DHelper::GetActualGeometricBodyWithThreadHoleFaces(&hole, representation, faceTags);
    if (!body) return false;

    DoubleValue diameter(0.0, KVUnits::Meter), length(0.0, KVUnits::Meter);
    int standard = 0;
    std::vector<SelectableObject*> faces;
    Operation3DBase* top = representation->GetTopOperation(true);
    for (int tag : faceTags) {
        SelectableObject* face = RegisterFace(top, body, tag);
        if (!face) continue;
        const auto info = Algorithms::ThreadHole3DHelper::GetThreadInfoEx(body, TopologyInfo(face->AsIdentify()).GetEntity(false));
        if (!info) continue;
        diameter = DoubleValue(info->diameter, KVUnits::Meter);
        length = DoubleValue(info->length, KVUnits::Meter);
        standard = info->standard;
        faces.push_back(face);
    }
    return ApplyThreadFaces(faces, diameter, length, standard);
}

void HoleThreadTappingGeometryTab::ApplyThreadFeature(CKVThreadOper& thread, Tool* tool) {
    if (!tool) return;
    Operation3DBase* top = thread.GetTopOperation(true);
    auto* owner = dynamic_cast<SelScnObj*>(top);
    if (!owner) return;
    const std::vector<GeometricBody*> solids = owner->GetSolids();
    const auto threadData = std::make_shared<Kavri::DataOnTopol::TopolDataTypeFilter<Kavri::ThreadTopolData>>();

    std::vector<ThreadTopologyCollection> found(solids.size());
    for (size_t i = 0; i < solids.size(); ++i) {
        found[i].thread = &thread;
        CollectThreadTopologyIds(solids[i], found[i], threadData, true, true, 1);
    }
    std::vector<SelectableObject*> faces;
    for (size_t i = 0; i < solids.size(); ++i) {
        const int instance = solids[i] ? solids[i]->GetInstance(true) : 0;
        if (instance == 0) continue;
        for (const VariantTopologyId& id : found[i].ids)
            if (const int tag = id.GetTopologyByBody(instance))
                if (SelectableObject* face = RegisterFace(top, solids[i], tag)) faces.push_back(face);
    }
    const ThreadFeatureBase::ThreadProp& prop = thread.GetThreadProp();
    ApplyThreadFaces(faces, prop.GetSpecDiameter(), prop.GetLength(), prop.GetStandardId());
}

void HoleThreadTappingGeometryTab::ApplyFace(SelectableObject* object, Tool* tool) {
    kvpf::NumericInputControl* diameterEditor = NumericEditor(holeList_, kDiameterEditor);
    kvpf::NumericInputControl* depthEditor = NumericEditor(holeList_, kDepthEditor);
    if (!diameterEditor || !depthEditor || !object) return;
    const LCSystem& lcs = MachineLcs(GetMachining());
    const Pemlo::CylinderFaceFilterWithAxisCheck wall(false, lcs, tool, std::nullopt);
    const Pemlo::ConeFaceFilterWithAxisCheck cone(false, lcs, tool, kTapConeMode);
    if (wall.CanSelect(*object)) {
        SetEditorMillimetres(diameterEditor, ConverterFunctions::GetCylinderDiameter(object));
        const TapEntry entry = GetTapEntry(tool);
        DoubleValue depth(ConverterFunctions::GetSizeByAxis(object, lcs, kvmath::CartesianCoord::Z).GetValueAs(KVUnits::Meter) +
                              entry.entrance.GetValueAs(KVUnits::Meter) + entry.sharp.GetValueAs(KVUnits::Meter),
                          KVUnits::Meter);
        LimitToDeadEndDepth(object, depth);
        SetEditorMillimetres(depthEditor, depth);
    } else if (cone.CanSelect(*object)) {
        SetEditorMillimetres(diameterEditor, ConverterFunctions::GetSizeByAxis(object, lcs, kvmath::CartesianCoord::X));
        DoubleValue depth = ConverterFunctions::GetTapMaxDepthForConicHoles(tool, lcs, object).value_or(DefaultRowDepth());
        LimitToDeadEndDepth(object, depth);
        SetEditorMillimetres(depthEditor, depth);
    }
}

SelectableObject* HoleThreadTappingGeometryTab::RegisterFace(Operation3DBase* top, const GeometricBody* body, int face) const {
    const std::unique_ptr<TempTopolObject> temporary =
        MakeTempTopolObject(Kavri::GeomRefs::TopologyRef(top, body, face), GetContext()->GetDocument());
    return temporary ? GetContext()->RegisterObject(*temporary) : nullptr;
}

bool HoleThreadTappingGeometryTab::ApplyThreadFaces(const std::vector<SelectableObject*>& faces, const DoubleValue& diameter,
                                                    const DoubleValue& length, int standard) {
    if (faces.empty() || !holeList_) return false;
    const int row = holeList_->GetSelectedRow();
    CKvw32Doc* document = GetContext()->GetDocument();
    auto p = GetParametersAccessor();
    auto& holes = p.Geometry.Get()->Holes;
    if (row < 0 || row >= holes.GetCount() || !holes.GetAt(row) || !document) return false;
    Tool* tool = MachiningTool(GetMachining());
    if (!tool) return false;
    const LCSystem& lcs = MachineLcs(GetMachining());

    // The rows' own writes report list changes: one refresh once all are written.
    fillingRows_ = true;
    int written = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        // Entry i goes to row + i: an entry without face gives no row but
        // still takes its place, so each face keeps its own.
        SelectableObject* face = faces[i];
        if (!face) continue;
        std::optional<Parameters> fresh;
        std::shared_ptr<DrillingPointParametersAccessor> target;
        if (i == 0) {
            target = holes.GetAt(row);
        } else {
            fresh.emplace(DrillingPointParametersAccessor::GetType());
            target = std::make_shared<DrillingPointParametersAccessor>(&*fresh);
        }
        target->Point.SetValue(document->ReferenceOf(face));
        DoubleValue depth(0.0, UI::Millimetre());
        if (IsConicalStandard(standard)) {
            if (const auto reach = ConverterFunctions::GetTapMaxDepthForConicHoles(tool, lcs, face)) depth = InMm(*reach);
        } else {
            depth = InMm(length);
        }
        LimitToDeadEndDepth(face, depth);
        target->Diameter.SetValue(InMm(diameter));
        target->Depth.SetValue(InMm(depth));
        if (i > 0) holes.InsertAt(row + static_cast<int>(i), AggregateValue(*fresh));
        ++written;
    }
    fillingRows_ = false;
    if (written == 0) return false;
    RefreshRows();
    UpdateDialogOrModel(false);
    return true;
}

bool HoleThreadTappingGeometryTab::LimitToDeadEndDepth(SelectableObject* object, DoubleValue& depth) const {
    Machining& machining = GetMachining();
    if (!MachiningTool(machining)) return false;
    const Part* part = DirectGeometryAccessor(&machining.GetGeometrySet()).GetPart(true);
    const auto deadEnd = ConverterFunctions::IsHoleDeadEnd(part, object, MachineLcs(machining));
    if (!deadEnd) return false;
    if (deadEnd->GetValueAs(KVUnits::Meter) - depth.GetValueAs(KVUnits::Meter) >= -UI::kEps) return false;
    const kvtypes::Unit* unit = depth.GetUnit() ? depth.GetUnit() : KVUnits::Meter.GetUnit();
    depth = DoubleValue(deadEnd->GetValueAs(unit), unit);
    return true;
}

void HoleThreadTappingGeometryTab::RefreshRows() {
    if (rows_) rows_->Finish();
}

}  // namespace Kavri::Cam::MW::HoleMaking
