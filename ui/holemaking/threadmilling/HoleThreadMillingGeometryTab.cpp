#include "ui/holemaking/threadmilling/HoleThreadMillingGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/HoleGeometryControls.h"

#include <climits>
#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Cam::UI::StrategyFormBuilder;
using Pemlo::ThreadSide;

constexpr double kInch = 25.4;  // millimetres
constexpr int kInvalidAngleIcon = 300;
constexpr int kInternal = static_cast<int>(ThreadMillingStrategy::Internal);
constexpr double kStandardAngles[] = {60.0, 55.0, 30.0};

// Editors of a row, in the order their columns are added.
enum RowEditor : int { kPointEditor, kDiameterEditor, kDepthEditor, kPitchEditor, kTpiEditor, kHeightEditor, kEditorCount };

CString ThreadMillingText(const wchar_t* item) {
    return UI::TranslateKey(CString(L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingGeometry.") + item);
}

// The getter's number for the parameter; 0 in `unit` when it answers none.
DoubleValue NumberDefault(DefaultValueGetter& getter, const BaseParameterAccessor& parameter,
                          const kvtypes::Unit* unit = nullptr) {
    const VariantValue value = getter(parameter);
    if (value.IsValid() && value.HoldsDouble()) return value.AsDoubleValue();
    if (value.IsValid() && value.HoldsInt()) return DoubleValue(static_cast<double>(value.AsIntValue().GetValue()), unit);
    return DoubleValue(0.0, unit);
}

// The parameter takes the getter's value again, marked as taken from the
// model, in the unit its value has now.
void MakeInherited(const DoubleParameterAccessor& parameter, DefaultValueGetter& getter) {
    DoubleValue value = parameter.GetValue();
    DoubleValue fresh = NumberDefault(getter, parameter, value.GetUnit());
    if (value.HasUnit() && fresh.HasUnit()) fresh.ConvertToUnit(value.GetUnit());
    value.SetValue(fresh.GetValue());
    value.SetFromSource(true);
    parameter.SetValue(value);
}

// Threads per inch: a plain count, never a length.
DoubleValue Count(double number, bool fromSource) {
    DoubleValue count(number);
    count.SetFromSource(fromSource);
    return count;
}

void SetLockButtonTips(kvpf::NumericInputControl* input) {
    const CString tip = UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.FixValueFromTool.Hint");
    for (bool fromSource : {true, false}) {
        const int button = StrategyFormBuilder::FindLockButtonInNumeric(input, fromSource);
        if (button >= 0) input->SetAdditionalButtonToolTip(button, tip);
    }
}

}  // namespace

HoleThreadMillingGeometryTab::~HoleThreadMillingGeometryTab() = default;

// ---------------------------------------------------------------- building

void HoleThreadMillingGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    {
        const auto icons = page.WithIconsPathPrefix(L"KavriCAM/ThreadMillingStrategy_");
        strategySelect = page.AddSelect(g.ThreadMillingStrategy);
    }
    strategySelect->SetLabelPosition(UI::kLabelAbove);
    UI::SubscribeEvent(strategySelect->OnIndexChanged(), [this](int) { NotifyContextChanged(); });

    {
        const auto icons = page.WithIconsPathPrefix(L"KavriCAM/ThreadDirectionMilling_");
        directionSelect = page.AddSelect(g.ThreadDirection);
    }
    UI::SubscribeEvent(directionSelect->OnIndexChanged(), [this](int) { NotifyContextChanged(); });

    {
        const auto regenerate = page.WithRegenerateAfterChangesOn(true);
        const auto update = page.WithUpdateDialogAfterChangesOn(true);
        pitchInput = page.AddNumericInput(g.ThreadPitch, [this] { return GetPitchDefault(); });
        pitchInput->SetAllowVariable(true);
        SetLockButtonTips(pitchInput);

        tpiInput = page.AddNumericInput(g.TPI, [this] { return GetTpiDefault(); });
        tpiInput->SetAllowVariable(true);
        tpiInput->SetPrecision(1.0);
        tpiInput->SetRange(UI::InputRange(1.0, static_cast<double>(INT_MAX), nullptr));
        SetLockButtonTips(tpiInput);
    }

    profileAngleGrid = page.Add(kvpf::GridControl::Create(), -1);
    profileAngleGrid->Setup(1, 2);
    profileAngleGrid->Cell(0, 0).SetColumnSpan(1);
    profileAngleGrid->SetWidthRatio({1.0, 0.0});
    {
        kvpf::Handle<kvpf::NumericInputControl> angle = kvpf::NumericInputControl::Create(L"ProfileAngle");
        profileAngleInput = angle.get();
        profileAngleGrid->Cell(0, 0).SetContent(kvpf::Handle<kvpf::BaseControl>(std::move(angle)));
    }
    profileAngleInput->SetLabel(ThreadMillingText(L"ProfileAngle"));
    profileAngleInput->SetHintText(ThreadMillingText(L"ProfileAngle.Hint"));
    profileAngleInput->SetUnit(KVUnits::Degree);
    profileAngleInput->SetReadOnly(true);
    invalidAngleSign = UI::AddStaticText(profileAngleGrid->Cell(0, 1), CString());
    invalidAngleSign->SetHintText(ThreadMillingText(L"InvalidProfileAngle"));
    invalidAngleSign->SetIcon(kvpf::Image::FromResourceIcon(kInvalidAngleIcon, 16, -1));

    {
        Parameters columns(ThreadMillingPointParametersAccessor::GetType());
        ThreadMillingPointParametersAccessor point(&columns);
        Cam::UI::ListStrategyFormBuilder list = BeginHoleList(page, g.ThreadMillingHoles, point);
        list.SetOnUpdateCallback([this] {
            UpdateStrategySelectLock();
            if (!fillingRows_) UpdateDialogOrModel(false);
        });
        holeList = list.GetList();
        holeList->SetHintText(ThreadMillingText(L"ElementSet.Hint"));
        list.AddColumn(point.Diameter, 1);
        list.AddColumn(point.Depth, 1);
        pitchColumn_ = list.AddColumn(point.Pitch, 1);
        tpiColumn_ = list.AddColumn(point.TPI, 1);
        list.AddColumn(point.ThreadHeight, 1);
        list.SetWidthCoefficient({1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
        list.Finish();
        rows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(list);
    }

    // A pick for the Point editor of a row fills the row.
    UI::SubscribeEvent(form_->OnObjectSelectedInSceneEvent(), [this](const GenericObjectInfo&) {
        if (!holeList || holeList->GetEditorCount() < 1) return;
        if (form_->GetActiveObjectSelect() != holeList->GetEditor(kPointEditor)) return;
        UpdateSelectedHole();
    });
    if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(holeList->GetEditor(kPointEditor)))
        UI::SubscribeEvent(select->OnObjectRemove(), [this](const std::vector<GenericObjectInfo>&) {
            UpdateSelectedHole();
            NotifyContextChanged();
        });

    offsetInput = page.AddNumericInput(g.Offset);
    offsetInput->SetAllowVariable(true);
    offsetInput->SetMin(DoubleValue(0.0, UI::Millimetre()));

    threadHoleBodies_ = FindThreadHoleBodies(GetContext()->GetDocument());
    if (const auto mill = GetThreadMill(*GetContext()->GetMachining())) lastRangeFlag_ = mill->ThreadRange.GetValue();
    UpdateStrategySelectLock();
}

void HoleThreadMillingGeometryTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategySelect || !strategySelect->GetParent()) return;
    context.Add(strategySelect->GetParent()->Take(strategySelect));
}

void HoleThreadMillingGeometryTab::UpdateStrategySelectLock() {
    if (!strategySelect) return;
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    strategySelect->SetEnabled(p.Geometry->ThreadMillingHoles.GetCount() == 0);
}

// ---------------------------------------------------------------- values taken from the tool

DoubleValue HoleThreadMillingGeometryTab::GetPitchDefault() const {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingDefaultGetter getter(*GetContext()->GetMachining());
    return NumberDefault(getter, p.Geometry->ThreadPitch, UI::Millimetre());
}

DoubleValue HoleThreadMillingGeometryTab::GetTpiDefault() const {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingDefaultGetter getter(*GetContext()->GetMachining());
    return NumberDefault(getter, p.Geometry->TPI);
}

// ---------------------------------------------------------------- refresh

void HoleThreadMillingGeometryTab::UpdateDialog() {
    if (!strategySelect) return;
    Machining& machining = *GetContext()->GetMachining();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingGeometryParametersAccessor& g = *p.Geometry.Get();
    HoleThreadMillingChecker checker(machining);
    HoleThreadMillingDefaultGetter getter(machining);

    pitchInput->SetVisible(checker(g.ThreadPitch));
    pitchInput->SetEnabled(true);
    tpiInput->SetEnabled(true);
    tpiInput->SetVisible(checker(g.TPI));
    profileAngleGrid->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
    UpdateToolDependentInputs(machining, g, getter);
    UpdateStrategySelectLock();
}

void HoleThreadMillingGeometryTab::UpdateToolDependentInputs(Machining& machining,
                                                             HoleThreadMillingGeometryParametersAccessor& g,
                                                             HoleThreadMillingDefaultGetter& getter) {
    bool showPitchColumn = false;
    bool showTpiColumn = false;
    std::optional<double> angle;
    if (const auto mill = GetThreadMill(machining)) {
        const bool range = mill->ThreadRange.GetValue();
        const int rangeKind = mill->RangeKind.GetValue();
        if (mill->TurnKind.GetValue() != 0) {
            // The tool's own pitch rules: both follow it at every update.
            pitchInput->SetHintText(ThreadMillingText(L"ThreadPitch.HintForMultiTurnTool"));
            pitchInput->SetEnabled(false);
            tpiInput->SetHintText(ThreadMillingText(L"TPI.HintForMultiTurnTool"));
            tpiInput->SetEnabled(false);
            MakeInherited(g.ThreadPitch, getter);
            MakeInherited(g.TPI, getter);
        } else {
            showPitchColumn = !range || rangeKind == 0;
            showTpiColumn = range && rangeKind == 1;
            if (range && rangeKind == 0) {
                const kvtypes::Unit* unit = pitchInput->GetUnit() ? pitchInput->GetUnit() : UI::Millimetre();
                pitchInput->SetRange(UI::InputRange(mill->MinPitch.GetValueAs(unit), mill->MaxPitch.GetValueAs(unit), unit));
            } else if (range) {
                tpiInput->SetRange(UI::InputRange(mill->MinTPI.GetValue().GetValue(), mill->MaxTPI.GetValue().GetValue(),
                                         tpiInput->GetUnit()));
            } else {
                pitchInput->SetRange(UI::InputRange(1e-6, 100000.0, pitchInput->GetUnit()));
                tpiInput->SetRange(UI::InputRange(1e-6, 100000.0, tpiInput->GetUnit()));
            }
            // A changed range takes both from the tool once; otherwise a
            // typed value stays and an inherited one follows the tool.
            const bool rangeChanged = range != lastRangeFlag_;
            if (rangeChanged || UI::IsValueFromSource(g.ThreadPitch)) MakeInherited(g.ThreadPitch, getter);
            if (rangeChanged || UI::IsValueFromSource(g.TPI)) MakeInherited(g.TPI, getter);
            pitchInput->SetHintText(ThreadMillingText(L"ThreadPitch.HintForSingleTurnTool"));
            tpiInput->SetHintText(ThreadMillingText(L"TPI.HintForSingleTurnTool"));
        }
        angle = mill->ProfileAngle.GetValueAs(KVUnits::Degree);
        lastRangeFlag_ = range;
        pitchInput->LoadFromBinding();
        tpiInput->LoadFromBinding();
    }
    holeList->SetColumnVisible(pitchColumn_, showPitchColumn);
    holeList->SetColumnVisible(tpiColumn_, showTpiColumn);

    profileAngleInput->SetValue(angle.value_or(0.0));
    bool standard = true;
    if (angle) {
        standard = false;
        for (double candidate : kStandardAngles)
            if (std::abs(*angle - candidate) < UI::kEps) standard = true;
    }
    invalidAngleSign->SetVisible(!standard);
}

void HoleThreadMillingGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!IsEditorOf(holeList, active)) return;
    Machining& machining = *GetContext()->GetMachining();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingGeometryParametersAccessor& g = *p.Geometry.Get();
    HoleThreadMillingChecker checker(machining);
    if (!checker(g.ThreadMillingHoles)) return;

    const LCSystem& frame = ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
    Tool* tool = machining.GetTool().GetReferencedTool();
    const bool internal = g.ThreadMillingStrategy.GetValue() == kInternal;
    const ThreadSide side = internal ? ThreadSide::Internal : ThreadSide::External;
    const auto direction = static_cast<Tools2::ThreadDirection>(g.ThreadDirection.GetValue());
    filters.AddFilter(std::make_shared<Pemlo::CylinderFaceFilterWithAxisCheck>(false, frame, tool, side));
    filters.AddFilter(std::make_shared<Pemlo::ThreadWithParamsFilter>(tool, side, direction, std::nullopt));
    filters.AddFilter(UI::MakeTypeFilter(23));
    filters.AddFilter(UI::MakeTypeFilter(GR_Point3D));
    if (internal)
        filters.AddFilter(
            std::make_shared<Pemlo::ThreadHoleWithParamsFilter>(tool, threadHoleBodies_, direction, std::nullopt));
}

// ---------------------------------------------------------------- rows from picks

void HoleThreadMillingGeometryTab::RefreshRows() {
    if (rows_) rows_->Finish();
}

void HoleThreadMillingGeometryTab::UpdateSelectedHole() {
    if (!holeList || holeList->GetEditorCount() < 3) return;
    Machining& machining = *GetContext()->GetMachining();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingGeometryParametersAccessor& g = *p.Geometry.Get();
    const auto selected = GetSelectedHole<ThreadMillingPointParametersAccessor>(holeList, g.ThreadMillingHoles,
                                                                                GetContext()->GetDocument());
    if (!selected) return;
    const std::shared_ptr<ThreadMillingPointParametersAccessor>& hole = selected->hole;
    SelectableObject* object = selected->object;

    // The rows' own writes report list changes: one refresh once all are written.
    struct Filling {
        bool& flag;
        explicit Filling(bool& f) : flag(f) { flag = true; }
        ~Filling() { flag = false; }
    };
    {
        const Filling filling(fillingRows_);
        if (const std::optional<ThreadFaceSource> source = FindThreadFaces(object, *GetContext())) {
            ApplyThreadFaces(*source);
        } else {
            if (holeList->GetEditorCount() < kEditorCount) return;
            const LCSystem& frame =
                ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
            const Pemlo::CylinderFaceFilterWithAxisCheck wall(false, frame, nullptr, std::nullopt);
            if (wall.CanSelect(*object)) {
                SetEditorMillimetres(NumericEditor(holeList, kDiameterEditor), ConverterFunctions::GetCylinderDiameter(object));
                SetEditorMillimetres(NumericEditor(holeList, kDepthEditor),
                                     ConverterFunctions::GetSizeByAxis(object, frame, kvmath::CartesianCoord::Z));
            }
            HoleThreadMillingDefaultGetter getter(machining);
            DoubleValue pitch = UI::IsValueFromSource(g.ThreadPitch) ? NumberDefault(getter, g.ThreadPitch, UI::Millimetre()) : g.ThreadPitch.GetValue();
            pitch.SetFromSource(true);
            hole->Pitch.SetValue(pitch);
            const double tpi = UI::IsValueFromSource(g.TPI) ? NumberDefault(getter, g.TPI).GetValue() : g.TPI.GetValue().GetValue();
            hole->TPI.SetValue(Count(tpi, true));
            DoubleValue height = NumberDefault(getter, hole->ThreadHeight, UI::Millimetre());
            height.SetFromSource(true);
            hole->ThreadHeight.SetValue(height);
            for (int editor : {kPitchEditor, kTpiEditor, kHeightEditor})
                if (kvpf::NumericInputControl* input = NumericEditor(holeList, editor)) input->LoadFromBinding();
            RefreshRows();
        }
    }
    UpdateStrategySelectLock();
    UpdateDialogOrModel(false);
}

bool HoleThreadMillingGeometryTab::ApplyThreadFaces(const ThreadFaceSource& source) {
    if (source.faces.empty() || !holeList) return false;
    const int row = holeList->GetSelectedRow();
    CKvw32Doc* document = GetContext()->GetDocument();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    auto& holes = p.Geometry->ThreadMillingHoles;
    if (row < 0 || !holes.GetAt(row) || !document) return false;
    const DoubleValue angle(profileAngleInput ? profileAngleInput->GetValue() : 0.0,
                            profileAngleInput ? profileAngleInput->GetUnit() : nullptr);

    auto size = [&](const std::optional<DoubleValue>& own, const SelectableObject* face, int measure) {
        if (own) return *own;
        if (const std::optional<DoubleValue> measured = FaceMeasure(face, measure)) return *measured;
        return DoubleValue(0.0, UI::Millimetre());
    };

    int written = 0;
    for (SelectableObject* face : source.faces) {
        // A face the document lost gives no row; the next one takes its place.
        if (!face) continue;
        std::optional<Parameters> fresh;
        std::shared_ptr<ThreadMillingPointParametersAccessor> target;
        if (written == 0) {
            target = holes.GetAt(row);
        } else {
            fresh.emplace(ThreadMillingPointParametersAccessor::GetType());
            target = std::make_shared<ThreadMillingPointParametersAccessor>(&*fresh);
        }
        target->Point.SetValue(document->ReferenceOf(face));
        DoubleValue diameter = size(source.diameter, face, kThreadDiameterMeasure);
        DoubleValue length = size(source.length, face, kThreadLengthMeasure);
        diameter.SetFromSource(false);
        length.SetFromSource(false);
        DoubleValue pitch = size(source.pitch, face, kThreadPitchMeasure);
        pitch.SetFromSource(false);
        const double pitchMm = pitch.GetValueAs(UI::Millimetre());
        const double tpi = std::abs(pitch.GetValue()) >= UI::kEps ? std::round(kInch / pitchMm) : 0.0;
        const DoubleValue height(HoleThreadMillingDefaultGetter::GetGOSTThreadHeight(angle, pitch), UI::Millimetre());

        target->Pitch.SetValue(pitch);
        target->TPI.SetValue(Count(tpi, false));
        target->ThreadHeight.SetValue(height);
        target->Diameter.SetValue(diameter);
        target->Depth.SetValue(length);
        if (written > 0) holes.InsertAt(row + written, AggregateValue(*fresh));
        ++written;
    }
    if (written == 0) return false;
    RefreshRows();
    return true;
}

}  // namespace Kavri::Cam::MW::HoleMaking
