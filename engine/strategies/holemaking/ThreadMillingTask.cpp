#include "engine/strategies/holemaking/ThreadMillingTask.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/MwUnits.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/ThreadMillingConversion.h"
#include "engine/strategies/holemaking/ThreadMillingLinking.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/task/GeoLibReport.h"
#include "engine/task/ToolPathCalculator.h"
#include "engine/task/ToolpathJoining.h"

#include "kavri/host/Log.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using ThreadMillTool = Tools2::ThreadMillParametersAccessor;
using Convert::ToolpathData;

// More passes than this for one hole are a mistake in the steps.
constexpr std::size_t kMaxPasses = 10000;

mwHoleMakingThreadMillingParams& ThreadParams(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
}

[[noreturn]] void Refuse(const std::wstring& text) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, text);
}

// printf into a CString.
template <class... Args>
CString Formatted(const wchar_t* format, Args... args) {
    CString text;
    text.Format(format, args...);
    return text;
}

std::wstring Number(double value) { return Formatted(L"%g", value).str(); }

// The entry and exit kinds that matter between holes.
std::optional<int> EntryKind(int type) {
    if (type >= 2 && type <= 5) return type;
    return std::nullopt;
}

const Convert::MoveToPointData* FirstPosition(const ToolpathData& data) {
    for (const auto& r : data.Records)
        if (r && r->AsMoveToPoint()) return r->AsMoveToPoint();
    return nullptr;
}

const Convert::MoveToPointData* LastPosition(const ToolpathData& data) {
    for (auto it = data.Records.rbegin(); it != data.Records.rend(); ++it)
        if (*it && (*it)->AsMoveToPoint()) return (*it)->AsMoveToPoint();
    return nullptr;
}

KVM::SSE::Vector3d FromMm(const Convert::PointData& p) { return FromMwPoint(cadcam::mwTPoint3d<double>(p.x, p.y, p.z)); }

}  // namespace

// What one calculation (or one report) carries from run to run.
struct HoleThreadMillingTask::RunContext {
    StrategyContext* strategy = nullptr;
    ToolPathCalculator* calculator = nullptr;
    std::shared_ptr<ToolpathData> joined;
    // The report variant.
    std::filesystem::path folder;
    int group = 0;
    // The first entry and last exit the conversion wrote.
    int firstType = 0, lastType = 0;
    bool firstHome = false, lastHome = false;
};

struct HoleThreadMillingTask::Pass {
    double diameter = 0, height = 0;
    // The transition from the hole before: the kind of the link to this hole,
    // also when it is the approach's own kind.
    std::optional<int> before;
    bool first = false, last = false, keepFirst = false, keepLast = false;
};

HoleThreadMillingTask::HoleThreadMillingTask(ToolPathTaskContext&& context)
    : MwToolPathTask(ToolPathTaskContext(context.GetMachining())),
      context_(std::move(context)),
      linkPrototype_(std::make_unique<mwGeoLib>(1)) {
    Machining* machining = context_.GetMachining();
    if (!machining) return;
    if (auto mill = ToolAccessorOf<ThreadMillTool>(context_.GetTool())) {
        threadMill_ = ThreadMillData{mill->TurnKind.GetValue(), mill->PitchKind.GetValue(),
                                     mill->ThreadRange.GetValue(), mill->RangeKind.GetValue()};
    }
    if (!MapFromGlobal(ConverterFunctions::GetLcs(context_.GetMCS()))) Refuse(SingularSystemMessage());

    HoleThreadMillingParametersAccessor parameters(&machining->GetParameters());
    auto& geometry = *parameters.Geometry.Get();
    internal_ = geometry.ThreadMillingStrategy.GetValue() == 0;
    threadPitch_ = geometry.ThreadPitch.GetValue().GetValueAs(KVUnits::Millimeter);
    threadTpi_ = geometry.TPI.GetValue().GetValue();

    auto& aux = *parameters.AuxiliaryTransformation.Get();
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    approachKind_ = EntryKind(approach.FirstEntry.GetValue());
    const int last = approach.LastExit.GetValue();
    retractKind_ = last == 0 ? approachKind_ : EntryKind(last);
    auto& transition = *aux.Transition.Get();
    holeTransition_ = transition.HoleTransitionType.GetValue();
    areaTransition_ = transition.AreaTransitionType.GetValue();
    if (transition.AreaMinDistanceParams.GetValue() == 1) {
        minDistance_ = transition.AreaMinDistanceValue.GetValue().GetValueAs(KVUnits::Meter);
    } else {
        const double diameter =
            ConverterFunctions::GetMillingToolDiameter(machining).GetValueAs(KVUnits::Meter);
        minDistance_ = diameter * transition.AreaMinDistancePercent.GetValue().GetValue() / 100.0;
    }

    ConfigureThreadMillingLinker(context_, *linkPrototype_);
    TakeHoles(context_);
}

HoleThreadMillingTask::~HoleThreadMillingTask() = default;

std::shared_ptr<HoleThreadMillingTask> HoleThreadMillingTask::Create(ToolPathTaskContext&& context) {
    auto task = std::make_shared<HoleThreadMillingTask>(std::move(context));
    ConvertThreadMillingOptions(task->context_, task->GetGeoLib());
    return task;
}

void HoleThreadMillingTask::TakeHoles(ToolPathTaskContext& context) {
    Machining& machining = *context.GetMachining();
    CKvw32Doc* document = context.GetDocument();
    HoleThreadMillingParametersAccessor parameters(&machining.GetParameters());
    auto& geometry = *parameters.Geometry.Get();
    auto& strategy = *parameters.Strategy.Get();
    const MCS* mcs = context.GetMCS();
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const KVM::SSE::Matrix4d fromGlobal = *MapFromGlobal(lcs);

    const int method = strategy.StepSelectionMethod.GetValue();
    const int cuts = strategy.CutsStep.GetValue();
    const double distance = strategy.DistanceStep.GetValue().GetValueAs(KVUnits::Millimeter);
    const double leftover = strategy.LeftoverPartStep.GetValue().GetValue();
    const double minCut = strategy.MinDistance.GetValue().GetValueAs(KVUnits::Millimeter);
    const double maxCut = strategy.MaxDistance.GetValue().GetValueAs(KVUnits::Millimeter);
    if (method == 0 && cuts < 1)
        Refuse(L"The number of radial cuts (CutsStep) is " + std::to_wstring(cuts) + L"; give 1 or more.");
    if (method == 1 && !(distance > 1e-8))
        Refuse(L"The radial step (DistanceStep) is " + Number(distance) + L" mm; give a step above 0 mm.");
    if (method != 0 && method != 1 && !(leftover > 0 && leftover <= 100 && minCut > 1e-8 && maxCut >= minCut))
        Refuse(L"The leftover radial steps need a LeftoverPartStep above 0 and at most 100 % and a MinDistance "
               L"above 0 mm that is at most MaxDistance (they are " +
               Number(leftover) + L" %, " + Number(minCut) + L" mm and " + Number(maxCut) + L" mm).");

    const HoleMakingLinesSettings settings = GetThreadMillingLinesSettings(machining);
    HoleThreadMillingDefaultGetter getter(machining);
    const int count = geometry.ThreadMillingHoles.GetCount();
    for (int position = 0; position < count; ++position) {
        const std::shared_ptr<ThreadMillingPointParametersAccessor> point = geometry.ThreadMillingHoles.GetAt(position);
        if (!point) continue;
        Hole hole;
        hole.position = position;
        hole.diameter = point->Diameter.GetValue().GetValueAs(KVUnits::Millimeter);
        if (hole.diameter < 1e-8) continue;  // no thread to cut
        // A value left to its source is cut as the hole is regenerated to.
        hole.pitch = getter.HoleValue(point->Pitch, &geometry.ThreadPitch).GetValueAs(KVUnits::Millimeter);
        hole.tpi = getter.HoleValue(point->TPI, &geometry.TPI).GetValue();
        hole.height = getter.HoleValue(point->ThreadHeight, nullptr).GetValueAs(KVUnits::Millimeter);

        // The radial depth each pass reaches.
        const double h = std::max(0.0, hole.height);
        if (method == 0) {
            if (static_cast<std::size_t>(cuts) > kMaxPasses) Refuse(L"CutsStep asks for more than 10000 passes.");
            for (int p = 1; p <= cuts; ++p) hole.depths.push_back(p * h / cuts);
        } else if (method == 1) {
            const double n = std::max(1.0, std::ceil(h / distance - 1e-9));
            if (n > kMaxPasses) Refuse(L"DistanceStep " + Number(distance) + L" mm makes more than 10000 passes.");
            for (int p = 1; p <= static_cast<int>(n); ++p) hole.depths.push_back(p * h / n);
        } else {
            double done = 0;
            do {
                const double rest = h - done;
                done += std::min(rest, std::clamp(rest * leftover / 100.0, minCut, maxCut));
                hole.depths.push_back(std::min(done, h));
                if (hole.depths.size() > kMaxPasses) Refuse(L"The leftover radial steps make more than 10000 passes.");
            } while (h - done > 1e-9);
        }

        SelectableObject* object = document ? point->Point.GetObjectInfo(*document).object : nullptr;
        if (const auto start = object ? HoleMakingConverter::GetFromPoint(object, lcs) : std::nullopt)
            hole.linkPoint = fromGlobal.TransformPoint(*start);

        // The hole's lines, as the kernel will get them (the axial passes
        // need the hole's thread).
        mwGeoLib scratch(1);
        SetThreadData(ThreadParams(scratch), hole);
        HoleMakingConverter lines(context, scratch, MwHoleMakingStrategyType::ThreadMilling);
        lines.SetHoleMakingLines(mcs, std::vector<std::shared_ptr<ThreadMillingPointParametersAccessor>>{point},
                                 internal_, settings);
        hole.lines = scratch.GetHoleMakingLines();
        if (hole.lines.IsEmpty() || !hole.linkPoint) {
            warnings_.push_back(Formatted(
                L"Hole %d of the thread-milling holes has no hole line (it has no position or depth, or it is "
                L"narrower than the tool) and is left out.",
                position + 1));
            continue;
        }

        // The hole's top: its From point, or the hole's own start where the
        // From values are still to be taken from the model.
        const DoubleValue fx = point->FromX.GetValue(), fy = point->FromY.GetValue(), fz = point->FromZ.GetValue();
        if (fx.IsFromSource() || fy.IsFromSource() || fz.IsFromSource()) {
            hole.top = DoubleValue(hole.linkPoint->z, KVUnits::Meter).GetValueAs(KVUnits::Millimeter);
        } else {
            const KVM::SSE::Vector3d from(fx.GetValueAs(KVUnits::Meter), fy.GetValueAs(KVUnits::Meter),
                                          fz.GetValueAs(KVUnits::Meter));
            hole.top = DoubleValue(fromGlobal.TransformPoint(from).z, KVUnits::Meter).GetValueAs(KVUnits::Millimeter);
        }
        holes_.push_back(std::move(hole));
    }
}

std::optional<int> HoleThreadMillingTask::GetHoleTransitionKind(int i, int j) const {
    if (i < 0 || j <= i || j >= static_cast<int>(holes_.size())) return std::nullopt;
    const auto& a = holes_[i].linkPoint;
    const auto& b = holes_[j].linkPoint;
    if (!a || !b) return std::nullopt;
    const double length = std::hypot(a->x - b->x, a->y - b->y);
    return length > minDistance_ ? areaTransition_ : holeTransition_;
}

void HoleThreadMillingTask::SetThreadData(const Hole& hole) { SetThreadData(ThreadParams(GetGeoLib()), hole); }

void HoleThreadMillingTask::SetThreadData(mwHoleMakingThreadMillingParams& tm, const Hole& hole) const {
    if (!threadMill_) return;
    const ThreadMillData& tool = *threadMill_;
    if (tool.kind == 1) {
        if (tool.pitchKind == 0) {
            tm.SetThreadType(0);
            tm.SetPitch(threadPitch_);
        } else {
            tm.SetThreadType(1);
            tm.SetTPI(threadTpi_);
        }
    } else if (tool.carriesThread && tool.rangeKind == 1) {
        tm.SetThreadType(1);
        tm.SetTPI(hole.tpi);
    } else if (tool.rangeKind == 0) {
        tm.SetThreadType(0);
        tm.SetPitch(hole.pitch);
    }
}

bool HoleThreadMillingTask::ForEachPass(RunContext& run, const std::function<bool(const Hole&, const Pass&)>& visit) {
    mwGeoLib& geo = GetGeoLib();
    mwLinkParams& links = geo.GetMachParam().GetLinkParams();
    mwHoleMakingThreadMillingParams& tm = ThreadParams(geo);
    run.firstType = links.GetFirstEntry().GetType();
    run.firstHome = links.GetFirstEntry().GetUseHomePositionFlg();
    run.lastType = links.GetLastExit().GetType();
    run.lastHome = links.GetLastExit().GetUseHomePositionFlg();
    const bool finish = tm.GetFinishCutsFlg();
    auto restore = [&] {
        tm.SetFinishCutsFlg(finish);
        links.GetFirstEntry().SetType(run.firstType);
        links.GetFirstEntry().SetUseHomePositionFlg(run.firstHome);
        links.GetLastExit().SetType(run.lastType);
        links.GetLastExit().SetUseHomePositionFlg(run.lastHome);
    };
    // The kernel's entry and exit types for a transition kind between holes.
    auto entryOf = [](int kind) { return kind == 4 ? 4 : kind == 5 ? 0 : 1; };
    auto exitOf = [](int kind) { return kind == 4 ? 5 : kind == 5 ? 0 : 1; };

    int k = 0;
    for (const Hole& hole : holes_) {
        SetThreadData(hole);
        tm.SetRadialStepoverType(0);
        const std::optional<int> before = GetHoleTransitionKind(k - 1, k);
        const std::optional<int> after = GetHoleTransitionKind(k, k + 1);
        const bool useBefore = before && approachKind_ && *before != *approachKind_;
        const bool useAfter = after && retractKind_ && *after != *retractKind_;
        links.GetFirstEntry().SetType(useBefore ? entryOf(*before) : run.firstType);
        links.GetLastExit().SetType(useAfter ? exitOf(*after) : run.lastType);
        const std::size_t n = hole.depths.size();
        for (std::size_t p = 1; p <= n; ++p) {
            Pass pass;
            pass.height = hole.depths[p - 1];
            const double rest = std::max(0.0, hole.height - pass.height);
            pass.diameter = internal_ ? hole.diameter - 2 * rest : hole.diameter + 2 * rest;
            pass.before = before;
            pass.first = p == 1;
            pass.last = p == n;
            pass.keepFirst = p != 1 || (useBefore && *before == 2);
            pass.keepLast = p != n || (useAfter && *after == 2);
            links.GetFirstEntry().SetUseHomePositionFlg(run.firstHome && !before && p == 1);
            links.GetLastExit().SetUseHomePositionFlg(run.lastHome && !after && p == n);
            tm.SetFinishCutsFlg(p == n && finish);
            if (!visit(hole, pass)) {
                restore();
                return false;
            }
        }
        ++k;
    }
    restore();
    return true;
}

std::shared_ptr<ToolpathData> HoleThreadMillingTask::Calculate(StrategyContext& context, ToolPathCalculator& calculator) {
    if (!threadMill_) return nullptr;
    for (const CString& warning : warnings_) context.GetLog().Write(LogLevel::Warning, warning);
    RunContext run;
    run.strategy = &context;
    run.calculator = &calculator;
    run.joined = std::make_shared<ToolpathData>();
    if (!ForEachPass(run, [&](const Hole& hole, const Pass& pass) { return RunPass(run, hole, pass); })) return nullptr;
    return run.joined;
}

namespace {

// The kernel settings one run changes and gives back afterwards.
struct Remembered {
    bool firstHome, firstClearance, lastHome, lastClearance;
    int firstType, lastType, small, large;
    double diameter, height;
    int stepover, cuts;
    mwCurvArray lines;

    explicit Remembered(mwGeoLib& geo) {
        const mwLinkParams& l = geo.GetMachParam().GetLinkParams();
        firstHome = l.GetFirstEntry().GetUseHomePositionFlg();
        firstClearance = l.GetFirstEntry().GetStartFromClearanceFlg();
        firstType = l.GetFirstEntry().GetType();
        lastHome = l.GetLastExit().GetUseHomePositionFlg();
        lastClearance = l.GetLastExit().GetEndAtClearanceFlg();
        lastType = l.GetLastExit().GetType();
        small = l.GetGapsAlongCut().GetSmallMoveHandling().GetAction();
        large = l.GetGapsAlongCut().GetLargeMoveHandling().GetAction();
        const auto& tm = ThreadParams(geo);
        diameter = tm.GetThreadDiameter();
        height = tm.GetThreadHeight();
        stepover = tm.GetRadialStepoverType();
        cuts = tm.GetNumberOfCutsForRadialStepover();
    }
    void Restore(mwGeoLib& geo) const {
        mwLinkParams& l = geo.GetMachParam().GetLinkParams();
        l.GetFirstEntry().SetUseHomePositionFlg(firstHome);
        l.GetFirstEntry().SetStartFromClearanceFlg(firstClearance);
        l.GetFirstEntry().SetType(firstType);
        l.GetLastExit().SetUseHomePositionFlg(lastHome);
        l.GetLastExit().SetEndAtClearanceFlg(lastClearance);
        l.GetLastExit().SetType(lastType);
        l.GetGapsAlongCut().GetSmallMoveHandling().SetAction(small);
        l.GetGapsAlongCut().GetLargeMoveHandling().SetAction(large);
    }
};

// Steps 3 and 6 of a run: the pass's thread and the entry and exit between
// passes.
void PrepareRun(mwGeoLib& geo, const Remembered& was, double diameter, double height, bool first, bool last,
                bool keepFirst, bool keepLast, bool actions) {
    auto& tm = ThreadParams(geo);
    tm.SetThreadDiameter(diameter);
    tm.SetThreadHeight(height);
    tm.SetRadialStepoverType(0);
    tm.SetNumberOfCutsForRadialStepover(1);
    mwLinkParams& l = geo.GetMachParam().GetLinkParams();
    if (!(first && !keepFirst)) {
        l.GetFirstEntry().SetUseHomePositionFlg(false);
        l.GetFirstEntry().SetStartFromClearanceFlg(true);
        l.GetFirstEntry().SetType(1);
    }
    if (last && !keepLast) {
        l.GetLastExit().SetUseHomePositionFlg(was.lastHome);
        l.GetLastExit().SetEndAtClearanceFlg(was.lastClearance);
        l.GetLastExit().SetType(was.lastType);
    } else {
        l.GetLastExit().SetUseHomePositionFlg(false);
        l.GetLastExit().SetEndAtClearanceFlg(true);
        l.GetLastExit().SetType(1);
    }
    if (actions) {
        l.GetGapsAlongCut().GetSmallMoveHandling().SetAction(5);
        l.GetGapsAlongCut().GetLargeMoveHandling().SetAction(5);
    }
}

}  // namespace

bool HoleThreadMillingTask::RunPass(RunContext& run, const Hole& hole, const Pass& pass) {
    mwGeoLib& geo = GetGeoLib();
    geo.SetHoleMakingLines(hole.lines);
    const Remembered was(geo);
    auto& tm = ThreadParams(geo);
    const double startEnd = tm.GetStartEndPointDistance();
    const auto c = hole.lines.GetCurve(0).EvaluatePoint(0.0);
    const KVM::SSE::Vector3d centre(c.x(), c.y(), c.z());
    PrepareRun(geo, was, pass.diameter, pass.height, pass.first, pass.last, pass.keepFirst, pass.keepLast, true);

    std::shared_ptr<ToolpathData> result = run.calculator->Calculate(*run.strategy, geo);
    was.Restore(geo);
    if (!result || !ThreadMillingRecords::HasPosition(result->Records)) return false;

    ThreadMillingRecords::SimplifyRunSections(result->Records, centre, tm.GetOrientationType() == 1);
    const mwLinkParams& l = geo.GetMachParam().GetLinkParams();
    const double incremental = l.GetClearancePlaneIncrementalHeight();
    const double safe = hole.top + tm.GetSafePointDistance();
    if (pass.first && !pass.keepFirst) {
        std::optional<double> h;
        if (was.firstType == 1) h = hole.top + startEnd;
        if (was.firstType == 4) h = hole.top + startEnd + incremental;
        if (h && was.firstHome) ThreadMillingRecords::TrimEntrySectionFromHome(result->Records, *h);
        else if (h) ThreadMillingRecords::TrimEntrySection(result->Records, *h);
    } else {
        ThreadMillingRecords::TrimEntrySection(result->Records, safe);
    }
    if (pass.last && pass.keepLast) {
        ThreadMillingRecords::TrimExitSection(result->Records, safe, was.lastHome);
    } else if (pass.last) {
        if (was.lastType == 1) ThreadMillingRecords::TrimExitSection(result->Records, hole.top + startEnd, was.lastHome);
        if (was.lastType == 5)
            ThreadMillingRecords::TrimExitSection(result->Records, hole.top + startEnd + incremental, was.lastHome);
    } else {
        ThreadMillingRecords::TrimExitSection(result->Records, safe, false);
    }

    // Join: a link run before the first pass of every hole but the first.
    if (!ThreadMillingRecords::HasPosition(run.joined->Records)) {
        run.joined = result;
        return true;
    }
    if (pass.first) {
        const auto* end = LastPosition(*run.joined);
        const auto* start = FirstPosition(*result);
        mwGeoLib link(*linkPrototype_);
        SetThreadMillingLinkEnds(context_, link, FromMm(end->Point), FromMm(start->Point), pass.before.value_or(2));
        std::shared_ptr<ToolpathData> linked = run.calculator->Calculate(*run.strategy, link);
        if (!linked || !ThreadMillingRecords::HasPosition(linked->Records)) return false;
        Convert::AppendStagesReplacingStartMoves(linked->Records, result->Records);
        result = linked;
    }
    Convert::AppendStagesReplacingStartMoves(run.joined->Records, result->Records);
    return true;
}

void HoleThreadMillingTask::WritePassReport(RunContext& run, const Hole& hole, const Pass& pass) {
    mwGeoLib& geo = GetGeoLib();
    geo.SetHoleMakingLines(hole.lines);
    const Remembered was(geo);
    PrepareRun(geo, was, pass.diameter, pass.height, pass.first, pass.last, pass.keepFirst, pass.keepLast, false);
    ++run.group;
    const CString name = Formatted(L"thread_milling_group_%d", run.group);
    GeoLibReport::transmit(geo, ShortenReportName(name, CString(run.folder.wstring())).str(), run.folder);
    was.Restore(geo);
    if (run.group > 1 && pass.first) {
        mwGeoLib link(*linkPrototype_);
        SetThreadMillingLinkEnds(context_, link, {0, 0, 0}, {0, 0, 0}, pass.before.value_or(2));
        const CString linkName = Formatted(L"path_linker_prototype_%d_%d", run.group - 1, run.group);
        GeoLibReport::transmit(link, ShortenReportName(linkName, CString(run.folder.wstring())).str(), run.folder);
    }
}

void HoleThreadMillingTask::WriteReport(const CString& folder) {
    Machining* machining = context_.GetMachining();
    const std::wstring name = machining ? machining->GetName().str() : std::wstring();
    const std::filesystem::path dumps = std::filesystem::path(folder.ToUtf8()) /
                                        (SafeFileNamePart(name, 200) + L"_" + GeoLibReport::GetTimeStamp());
    if (!std::filesystem::create_directory(dumps)) return;  // made within the same second: written already
    if (!threadMill_) return;
    RunContext run;
    run.folder = dumps / "";
    ForEachPass(run, [&](const Hole& hole, const Pass& pass) {
        WritePassReport(run, hole, pass);
        return true;
    });
}

}  // namespace Kavri::Cam::MW::HoleMaking
