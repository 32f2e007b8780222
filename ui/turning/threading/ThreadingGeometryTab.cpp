#include "ui/turning/threading/ThreadingGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/Tool.h"
#include "kavri/kvpk/Info.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/turning/threading/ThreadingElement.h"

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kCuttingRight = 1;
constexpr int kCuttingLeft = 0;

kvpf::RangeWithUnit MmRange(double min, double max) {
    kvpf::RangeWithUnit range;
    range.min = min;
    range.max = max;
    range.unit = UI::Millimetre();
    return range;
}

CString ThreadingText(const wchar_t* item) { return UI::TranslateKey(CString(L"KavriCAM:MW.Turning.ThreadingGeometry.") + item); }

// The tooltips of a numeric input's two lock buttons: the one shown while
// the value is taken from the model, and the one shown while it is the user's.
void SetLockTips(kvpf::NumericInputControl* input, const CString& inherited, const CString& own) {
    const int fix = StrategyFormBuilder::FindLockButtonInNumeric(input, false);
    const int take = StrategyFormBuilder::FindLockButtonInNumeric(input, true);
    if (fix >= 0) input->SetAdditionalButtonToolTip(fix, inherited);
    if (take >= 0) input->SetAdditionalButtonToolTip(take, own);
}

}  // namespace

ThreadingGeometryTab::~ThreadingGeometryTab() = default;

// ---------------------------------------------------------------- building

void ThreadingGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    Tool* tool = GetContext()->GetMachining()->GetTool().GetReferencedTool();
    toolPresent_ = tool != nullptr;
    if (tool) pitchEntered_ = !UI::IsValueOrDefaultFromSource(g.Pitch);

    {
        const auto icons = page.WithIconsPathPrefix(L"KavriCAM/ThreadDirection_");
        const auto regenerate = page.WithRegenerateAfterChangesOn(true);
        const auto update = page.WithUpdateDialogAfterChangesOn(true);
        threadDirectionSelect = page.AddSelect(g.ThreadDirection);
    }
    threadDirectionSelect->SetHintText(ThreadingText(L"ThreadDirection.Hint"));
    threadDirectionSelect->SetItemHint(0, ThreadingText(L"ThreadDirectionRight.Hint"));
    threadDirectionSelect->SetItemHint(1, ThreadingText(L"ThreadDirectionLeft.Hint"));
    UI::SubscribeEvent(threadDirectionSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });

    profileAngleInput = page.AddNumericInput(g.ThreadProfileAngle);
    profileAngleInput->SetHintText(
        UI::TranslateKey(L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingGeometry.ProfileAngle.Hint"));
    // The angle is the cutter's.
    profileAngleInput->SetEnabled(false);

    {
        const auto regenerate = page.WithRegenerateAfterChangesOn(true);
        const auto update = page.WithUpdateDialogAfterChangesOn(true);
        pitchInput = page.AddNumericInput(g.Pitch, [this] { return DefaultOf(&ThreadingGeometryParametersAccessor::Pitch); });
    }
    pitchInput->SetHintText(ThreadingText(L"Pitch.Hint"));
    SetLockTips(pitchInput, ThreadingText(L"PitchInherited.Hint"), ThreadingText(L"PitchNotInherited.Hint"));
    pitchInput->SetAllowVariable(true);
    pitchInput->SetRange(MmRange(0.01, 30.0));
    UI::SubscribeEvent(pitchInput->OnValueChanged(), [this](double) {
        pitchEntered_ = true;
        GetContext()->NotifyValueChanged();
        UpdateDialogOrModel(false);
    });
    // The binding's own handlers run first, so the stored mark is the new one.
    for (bool fromSource : {true, false}) {
        const int button = StrategyFormBuilder::FindLockButtonInNumeric(pitchInput, fromSource);
        if (button < 0) continue;
        UI::SubscribeEvent(pitchInput->OnAdditionalButtonClick(button), [this] {
            ThreadingParametersAccessor current = GetParametersAccessor();
            pitchEntered_ = !UI::IsValueOrDefaultFromSource(current.Geometry->Pitch);
        });
    }

    elementSelect = page.AddObjectSelect(g.Element);
    elementSelect->SetMode(0);
    elementSelect->SetHintText(ThreadingText(L"Element.Hint"));
    UI::SubscribeEvent(elementSelect->OnObjectRemove(), [this](const std::vector<GenericObjectInfo>&) {
        conicalToggle->SetEnabled(true);
        conicalSelect->SetEnabled(true);
        ThreadingParametersAccessor current = GetParametersAccessor();
        current.Geometry->UseConicalThread.SetValue(false);
        conicalToggle->SetLocked(false);
        UpdateDialogOrModel(false);
    });
    UI::SubscribeEvent(form_->OnObjectSelectedInSceneEvent(), [this](const GenericObjectInfo&) {
        if (form_->GetActiveObjectSelect() == elementSelect) DetectConicalThread();
    });

    {
        const auto icons = page.WithIconsPathPrefix(L"KavriCAM/MW_Enums_MachiningSide_Turning_");
        const auto regenerate = page.WithRegenerateAfterChangesOn(true);
        const auto update = page.WithUpdateDialogAfterChangesOn(true);
        cuttingDirectionSelect = page.AddSelect(g.CuttingDirection);
    }
    cuttingDirectionSelect->SetHintText(ThreadingText(L"CuttingDirection.Hint"));
    UI::SubscribeEvent(cuttingDirectionSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });

    diameterAxisGrid = UI::AddGrid(page, L"DiameterAxisGrid", 1, 2);
    {
        StrategyFormBuilder inGrid = page.CreateSubBuilder({}, diameterAxisGrid);
        const auto regenerate = inGrid.WithRegenerateAfterChangesOn(true);
        const auto update = inGrid.WithUpdateDialogAfterChangesOn(true);
        diameterInput =
            inGrid.AddNumericInput(g.Diameter, [this] { return DefaultOf(&ThreadingGeometryParametersAccessor::Diameter); });
        diameterAxisGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(diameterInput));
        axisInput = inGrid.AddNumericInput(g.Axis, [this] { return DefaultOf(&ThreadingGeometryParametersAccessor::Axis); });
        diameterAxisGrid->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(axisInput));
    }
    diameterInput->SetHintText(ThreadingText(L"DiameterText.Hint"));
    axisInput->SetHintText(ThreadingText(L"AxisText.Hint"));
    const CString clearValue = UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint");
    for (kvpf::NumericInputControl* input : {diameterInput, axisInput}) {
        SetLockTips(input, ThreadingText(L"Inherited.Hint"), clearValue);
        input->SetAllowVariable(true);
        UI::SubscribeEvent(input->OnValueChanged(), [this](double) {
            GetContext()->NotifyValueChanged();
            UpdateDialogOrModel(false);
        });
    }

    {
        const auto regenerate = page.WithRegenerateAfterChangesOn(true);
        const auto update = page.WithUpdateDialogAfterChangesOn(true);
        threadLengthInput = page.AddNumericInput(
            g.ThreadLength, [this] { return DefaultOf(&ThreadingGeometryParametersAccessor::ThreadLength); });
    }
    threadLengthInput->SetAllowVariable(true);
    threadLengthInput->SetRange(MmRange(0.000001, 999.999999));
    threadLengthInput->SetHintText(ThreadingText(L"ThreadLengthText.Hint"));
    SetLockTips(threadLengthInput, ThreadingText(L"Inherited.Hint"), clearValue);
    UI::SubscribeEvent(threadLengthInput->OnValueChanged(), [this](double) {
        GetContext()->NotifyValueChanged();
        UpdateDialogOrModel(false);
    });

    threadDepthInput =
        page.AddNumericInput(g.ThreadDepth, [this] { return DefaultOf(&ThreadingGeometryParametersAccessor::ThreadDepth); });
    threadDepthInput->SetAllowVariable(true);
    threadDepthInput->SetMin(DoubleValue(0.01, UI::Millimetre()));
    threadDepthInput->SetHintText(ThreadingText(L"ThreadDepth.Hint"));
    SetLockTips(threadDepthInput, ThreadingText(L"ThreadDepthInherited.Hint"), clearValue);
    UI::SubscribeEvent(threadDepthInput->OnValueChanged(), [this](double) {
        GetContext()->NotifyValueChanged();
        UpdateDialogOrModel(false);
    });

    conicalGrid = UI::AddGrid(page, L"ConicalGrid", 1, 2);
    conicalGrid->SetWidthRatio({0.0, 1.0});
    {
        StrategyFormBuilder inGrid = page.CreateSubBuilder({}, conicalGrid);
        {
            const auto regenerate = inGrid.WithRegenerateAfterChangesOn(true);
            conicalToggle = inGrid.AddCheckBox(g.UseConicalThread);
        }
        conicalGrid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(conicalToggle));
        const auto icons = inGrid.WithIconsPathPrefix(L"KavriCAM/CamThreadTurningDirection_");
        const auto regenerate = inGrid.WithRegenerateAfterChangesOn(true);
        const auto update = inGrid.WithUpdateDialogAfterChangesOn(true);
        conicalSelect = inGrid.AddSelect(g.ConicalThread);
        conicalGrid->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(conicalSelect));
    }
    conicalToggle->SetLabel(ThreadingText(L"ConicalThread"));
    UI::SubscribeEvent(conicalToggle->OnCheckedChanged(), [this](bool) {
        UpdateDialogOrModel(true);
        UpdateDialogOrModel(false);
    });
    conicalSelect->SetLabel(UI::TranslateKey(L""));
    conicalSelect->SetHintText(ThreadingText(L"ConicalThread.Hint"));
    conicalSelect->SetItemHint(0, ThreadingText(L"ConicalThreadTypeLeft.Hint"));
    conicalSelect->SetItemHint(1, ThreadingText(L"ConicalThreadTypeRight.Hint"));
    UI::SubscribeEvent(conicalSelect->OnIndexChanged(), [this](int) {
        GetContext()->NotifyValueChanged();
        UpdateDialogOrModel(false);
    });

    threadHoles_ = Algorithms::ThreadHole3DHelper::GetThreadHolesBodyInfo(GetContext()->GetDocument());
}

DoubleValue ThreadingGeometryTab::DefaultOf(DoubleParameterAccessor ThreadingGeometryParametersAccessor::*member) const {
    ThreadingParametersAccessor p = GetParametersAccessor();
    const DoubleParameterAccessor& parameter = (*p.Geometry.Get()).*member;
    ThreadingDefaultGetter getter(*GetContext()->GetMachining());
    const VariantValue value = getter(parameter);
    if (value.IsValid() && value.HoldsDouble()) return value.AsDoubleValue();
    return parameter.GetValue();
}

LCSystem ThreadingGeometryTab::MachiningSystem() const {
    Machining& machining = *GetContext()->GetMachining();
    return ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
}

// ---------------------------------------------------------------- conical detection

void ThreadingGeometryTab::DetectConicalThread() {
    CKvw32Doc* document = GetContext()->GetDocument();
    if (!document || !conicalToggle) return;
    Machining& machining = *GetContext()->GetMachining();
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    const GenericObjectInfo info = g.Element.GetObjectInfo(*document);
    if (!info.object) return;
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    const PK_BOX_s box = ConverterFunctions::GetBoundBox(std::vector<GenericObjectInfo>{info}, mcs, nullptr);
    const ThreadingElementKind kind = ClassifyThreadingElement(info.object);

    const kvpf::SuppressUserEventsScope select(conicalSelect);
    const kvpf::SuppressUserEventsScope toggle(conicalToggle);
    if (kind.notConical) {
        g.UseConicalThread.SetValue(false);
        conicalToggle->SetLocked(false);
        conicalToggle->SetEnabled(false);
        conicalSelect->SetEnabled(false);
    } else if (!NearValue(box.coord[0] - box.coord[3], 0.0)) {
        g.UseConicalThread.SetValue(true);
        conicalToggle->SetEnabled(false);
        conicalToggle->SetLocked(true);
    } else if (kind.pointLike) {
        conicalToggle->SetEnabled(true);
    } else {
        g.UseConicalThread.SetValue(false);
        conicalToggle->SetLocked(false);
        conicalToggle->SetEnabled(false);
        conicalSelect->SetEnabled(false);
    }
    conicalToggle->LoadFromBinding();

    const double angle = ConverterFunctions::GetConicalAngle(info.object, ConverterFunctions::GetLcs(mcs)).GetValueAs(KVUnits::Degree);
    if (const std::optional<int> item = ConicalItemForAngle(angle)) {
        conicalSelect->SetIndexByCustomId(*item);
        conicalSelect->SetEnabled(false);
    } else {
        conicalSelect->SetEnabled(true);
    }
}

// ---------------------------------------------------------------- dialog update

void ThreadingGeometryTab::UpdateDialog() {
    if (!threadDirectionSelect) return;
    CKvw32Doc* document = GetContext()->GetDocument();
    if (document) {
        ThreadingParametersAccessor p = GetParametersAccessor();
        ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
        const ThreadingElementKind kind = ClassifyThreadingElement(g.Element.GetObjectInfo(*document).object);
        threadDirectionSelect->SetEnabled(!kind.threadFeature);

        UpdatePitchOwnership(g);
        UpdateFromCutter(g, p.Strategy->StrategyType.GetValue());

        if (kind.pointLike) {
            SetLockTips(diameterInput, ThreadingText(L"DefaultValue.Hint"),
                        UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"));
        } else {
            SetLockTips(diameterInput, ThreadingText(L"Inherited.Hint"),
                        UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"));
        }
        PlaceManipulators();
    }
    HideConicalRow();
}

void ThreadingGeometryTab::UpdatePitchOwnership(ThreadingGeometryParametersAccessor& g) {
    const bool hasTool = GetContext()->GetMachining()->GetTool().GetReferencedTool() != nullptr;
    if (!hasTool) {
        DoubleValue pitch = g.Pitch.GetValue();
        if (pitch.IsFromSource()) {
            pitch.SetFromSource(false);
            g.Pitch.SetValue(pitch);
            UpdateDialogOrModel(false);
        }
    } else if (!toolPresent_ && !pitchEntered_) {
        // A newly mounted tool lets the pitch follow the model unless the user typed one.
        DoubleValue pitch = g.Pitch.GetValue();
        pitch.SetFromSource(true);
        g.Pitch.SetValue(pitch);
    }
    toolPresent_ = hasTool;
}

void ThreadingGeometryTab::UpdateFromCutter(ThreadingGeometryParametersAccessor& g, int strategyType) {
    const std::optional<ThreadCutterData> cutter = ReadThreadCutter(GetContext()->GetMachining()->GetTool().GetReferencedTool());
    if (!cutter) return;
    {
        const kvpf::SuppressUserEventsScope angle(profileAngleInput);
        g.ThreadProfileAngle.SetValue(cutter->profileAngle);
        profileAngleInput->LoadFromBinding();
    }

    if (const std::optional<int> fixed = FixedCuttingDirection(cutter, strategyType, g.ThreadDirection.GetValue())) {
        cuttingDirectionSelect->SetEnabled(false);
        cuttingDirectionSelect->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.FixValueFromTool.Hint"));
        const kvpf::SuppressUserEventsScope side(cuttingDirectionSelect);
        cuttingDirectionSelect->SetIndexByCustomId(*fixed);
        g.CuttingDirection.SetValue(*fixed);
    } else {
        cuttingDirectionSelect->SetEnabled(true);
        cuttingDirectionSelect->SetHintText(ThreadingText(L"CuttingDirection.Hint"));
    }

    // Limits in millimetres whatever unit the cutter stores; a cutter whose
    // depth or angle reaches no pitch the input allows leaves the range alone.
    if (cutter->pitchRange) {
        if (cutter->maxPitch >= cutter->minPitch) {
            pitchInput->SetRange(MmRange(cutter->minPitch, cutter->maxPitch));
        }
    } else {
        const double maximum = PitchMaximum(cutter->profileAngle, cutter->depth);
        const kvpf::RangeWithUnit& range = pitchInput->GetRange();
        const double minimum = range.min ? kvtypes::Unit::Convert(*range.min, range.unit, UI::Millimetre()) : 0.01;
        if (maximum >= minimum) pitchInput->SetMax(DoubleValue(maximum, UI::Millimetre()));
    }
}

int ThreadingGeometryTab::CurrentSideSign() const {
    ThreadingParametersAccessor p = GetParametersAccessor();
    const ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    return CuttingSideSign(ReadThreadCutter(GetContext()->GetMachining()->GetTool().GetReferencedTool()),
                           p.Strategy->StrategyType.GetValue(), g.ThreadDirection.GetValue(), g.CuttingDirection.GetValue());
}

ThreadSegmentEnds ThreadingGeometryTab::CurrentSegment(const LCSystem& lcs) const {
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    ThreadingDefaultGetter getter(*GetContext()->GetMachining());
    const double diameter = getter.GetValue(g.Diameter).GetValueAs(UI::Millimetre());
    const double axis = getter.GetValue(g.Axis).GetValueAs(UI::Millimetre());
    const double length = getter.GetValue(g.ThreadLength).GetValueAs(UI::Millimetre());
    return ThreadSegment(lcs, diameter, axis, length, CurrentSideSign(), g.CuttingDirection.GetValue());
}

void ThreadingGeometryTab::PlaceManipulators() {
    if (!coneDriver_ || !segmentDriver_) return;
    const LCSystem lcs = MachiningSystem();
    coneDriver_->SetAxisMatrix(ConeFrame(CurrentSegment(lcs), lcs).GetMapToGlobal());
    coneDriver_->SetAxis();
    segmentDriver_->SetSide(CurrentSideSign());
    segmentDriver_->UpdateLineSegment();
}

void ThreadingGeometryTab::HideConicalRow() {
    if (conicalToggle) conicalToggle->SetVisible(false);
    if (conicalSelect) conicalSelect->SetVisible(false);
}

// ---------------------------------------------------------------- scene

void ThreadingGeometryTab::UpdateManips(Cam::UI::IManipulatorContext& context) {
    if (!diameterInput) return;
    const LCSystem lcs = MachiningSystem();
    const ThreadSegmentEnds segment = CurrentSegment(lcs);
    if (!segmentDriver_)
        segmentDriver_ = std::make_shared<Manipulators::LineSegmentManipDriver>(
            diameterInput, axisInput, cuttingDirectionSelect, threadLengthInput, conicalSelect, lcs);
    segmentDriver_->UpdateManip(context);
    const KVM::SSE::Matrix4d frame = ConeFrame(segment, lcs).GetMapToGlobal();
    if (!coneDriver_) coneDriver_ = std::make_shared<Manipulators::ConeManipDriver>(cuttingDirectionSelect, frame);
    coneDriver_->UpdateManip(context);
    coneDriver_->SetAxisMatrix(frame);
    segmentDriver_->SetSide(CurrentSideSign());
}

void ThreadingGeometryTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    const bool visible = index == UI::kGeometryPage;
    if (coneDriver_) coneDriver_->SetVisible(visible);
    if (segmentDriver_) segmentDriver_->SetVisible(visible);
}

void ThreadingGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!elementSelect || active != elementSelect) return;
    using namespace Pemlo;
    using Tools2::ThreadDirection;
    const LCSystem lcs = MachiningSystem();
    Tool* tool = GetContext()->GetMachining()->GetTool().GetReferencedTool();
    ThreadingParametersAccessor p = GetParametersAccessor();
    const int strategyType = p.Strategy->StrategyType.GetValue();
    const std::optional<ThreadDirection> dir = static_cast<ThreadDirection>(p.Geometry->ThreadDirection.GetValue());
    const std::optional<int> angle = p.Geometry->ThreadProfileAngle.GetValue();

    filters.AddFilter(std::make_shared<PointCheckFilter>(lcs));
    filters.AddFilter(std::make_shared<VertexCoordCheckFilter>(lcs));
    const auto edgeOf = [&lcs](std::shared_ptr<CSearchFilter> checker) {
        return std::make_shared<CirclePlaneEdgeForThreadingFilter>(std::move(checker), lcs, 0, ClosedOnly);
    };
    if (strategyType == kThreadInside) {
        const std::optional<ThreadSide> side = ThreadSide::Internal;
        filters.AddFilter(std::make_shared<CylinderFaceFilterWithAxisCheck>(false, lcs, tool, side));
        filters.AddFilter(std::make_shared<ThreadWithParamsFilter>(tool, side, dir, angle));
        filters.AddFilter(edgeOf(std::make_shared<CylinderFaceFilterWithAxisCheck>(false, lcs, tool, side)));
        filters.AddFilter(edgeOf(std::make_shared<ConeFaceForThreadingFilter>(false, lcs, side)));
        filters.AddFilter(edgeOf(std::make_shared<ThreadWithParamsFilter>(tool, side, dir, angle)));
        filters.AddFilter(edgeOf(std::make_shared<ThreadHoleWithParamsFilter>(tool, threadHoles_, dir, angle)));
        filters.AddFilter(std::make_shared<ThreadHoleWithParamsFilter>(tool, threadHoles_, dir, angle));
        filters.AddFilter(std::make_shared<HoleFilterWithAxisCheck>(lcs));
    } else if (strategyType == kThreadOutside) {
        const std::optional<ThreadSide> side = ThreadSide::External;
        filters.AddFilter(std::make_shared<CylinderFaceFilterWithAxisCheck>(false, lcs, tool, side));
        filters.AddFilter(std::make_shared<ThreadWithParamsFilter>(tool, side, dir, angle));
        filters.AddFilter(edgeOf(std::make_shared<CylinderFaceFilterWithAxisCheck>(false, lcs, tool, side)));
        filters.AddFilter(edgeOf(std::make_shared<ConeFaceForThreadingFilter>(false, lcs, side)));
        filters.AddFilter(edgeOf(std::make_shared<ThreadWithParamsFilter>(tool, side, dir, angle)));
    }
    filters.AddFilter(std::make_shared<PlanePathWithNormalCheckForThreadingFilter>(lcs, 1, OpenOnly));
    filters.AddFilter(std::make_shared<PlaneProfile3DWithNormalCheckForThreadingFilter>(lcs, 1, OpenOnly));
    filters.AddFilter(std::make_shared<PlaneLineEdgeWithNormalCheckFilter>(lcs, 1, OpenOnly));
}

}  // namespace Kavri::Cam::MW::Turning
