#pragma once
// The tool-path task of thread milling: the kernel object the conversion
// filled for the whole machining is calculated once per hole and radial pass,
// with the thread's diameter, height, entry and exit changed between the runs;
// the sections of each run are cleaned up, consecutive holes are joined by a
// link calculated with a second kernel object, and everything becomes one
// list of move records.
//
// Everything the task needs of the document (holes, their lines and points,
// the tool's thread data, the part as the links' check surfaces) is taken when
// the task is made, on the host's main thread; the calculation only reads
// that and the kernel objects.

#include "engine/task/MwToolPathTask.h"
#include "engine/task/ipc/ToolpathData.h"

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwParams.h"
#include "kavri/math/Vector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadMillingTask : public MwToolPathTask {
public:
    // Takes the machining's holes, tool data and link prototype. Raises
    // misc::mwException (InvalidInput) naming what is wrong for a singular
    // coordinate system and for radial steps that make no passes.
    explicit HoleThreadMillingTask(ToolPathTaskContext&& context);
    ~HoleThreadMillingTask() override;

    // The task with its kernel object filled by the thread-milling conversion.
    static std::shared_ptr<HoleThreadMillingTask> Create(ToolPathTaskContext&& context);

    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context, ToolPathCalculator& calculator) override;
    // Dumps of every run the calculation would make, and of the links, into a
    // new folder named after the machining and the time.
    void WriteReport(const CString& folder) override;

    // Whether the machining's tool is a thread mill.
    bool HasThreadMill() const { return threadMill_.has_value(); }
    // What the task noticed while it was made (holes it leaves out).
    const std::vector<CString>& GetWarnings() const { return warnings_; }

    // One hole as the task machines it.
    struct Hole {
        int position = 0;         // in the holes collection
        double diameter = 0;      // mm
        double pitch = 0;         // mm, the hole's own
        double tpi = 0;
        std::vector<double> depths;  // radial depth reached by each pass, mm
        double height = 0;        // the thread height, mm
        mwCurvArray lines;        // the kernel's hole line of this hole
        double top = 0;           // Z of the hole's From point in the MCS, mm
        std::optional<KVM::SSE::Vector3d> linkPoint;  // the hole's point in the MCS, metres
    };
    const std::vector<Hole>& GetHoles() const { return holes_; }

    // The kind of move between two machined holes (by their order among the
    // machined holes): the area transition beyond the minimum distance, the
    // hole transition within it; none without both points.
    std::optional<int> GetHoleTransitionKind(int i, int j) const;
    std::optional<int> GetApproachKind() const { return approachKind_; }
    std::optional<int> GetRetractKind() const { return retractKind_; }

private:
    struct ThreadMillData {
        int kind = 0;         // 0 single-turn, 1 multi-turn
        int pitchKind = 0;    // multi-turn: 0 pitch, else threads per inch
        bool carriesThread = false;
        int rangeKind = 0;    // single-turn: 0 pitch, 1 threads per inch
    };
    struct RunContext;
    struct Pass;

    void TakeHoles(ToolPathTaskContext& context);
    // Sets the kernel up for every pass of every hole in turn and hands the
    // pass on; stops at the first false. The kernel's entry, exit and finish
    // settings are given back afterwards.
    bool ForEachPass(RunContext& run, const std::function<bool(const Hole&, const Pass&)>& visit);
    void SetThreadData(const Hole& hole);
    void SetThreadData(mwHoleMakingThreadMillingParams& thread, const Hole& hole) const;
    bool RunPass(RunContext& run, const Hole& hole, const Pass& pass);
    void WritePassReport(RunContext& run, const Hole& hole, const Pass& pass);

    ToolPathTaskContext context_;
    std::optional<ThreadMillData> threadMill_;
    std::unique_ptr<mwGeoLib> linkPrototype_;
    std::vector<Hole> holes_;
    std::vector<CString> warnings_;
    bool internal_ = true;
    double threadPitch_ = 0, threadTpi_ = 0;  // the geometry's, mm and plain
    std::optional<int> approachKind_, retractKind_;
    int holeTransition_ = 0, areaTransition_ = 0;
    double minDistance_ = 0;  // metres
};

// Section clean-up of one run's records (kernel millimetres). Section kinds:
// 0 approach, 1 retract, 2 lead-in, 3 lead-out, 4 link, 5 cut.
namespace ThreadMillingRecords {
// Collapses what a run does between its passes: retracts between passes,
// links, and approaches after the first cut that only run along the tool axis;
// with makeArcs a retract between passes becomes an arc about the hole at the
// lead-out's height. centre: the hole line's start.
void SimplifyRunSections(Convert::StageDataList& records, const KVM::SSE::Vector3d& centre, bool makeArcs);
// The entry from home: the first approach's first point at height h, nothing
// between it and the approach's last move.
void TrimEntrySectionFromHome(Convert::StageDataList& records, double h);
// The entry from height h: start moves at h, the first approach reduced to
// its last move.
void TrimEntrySection(Convert::StageDataList& records, double h);
// The exit up to height h: the last retract's first move ends at h, the rest
// of it goes (but its last move with keepLast).
void TrimExitSection(Convert::StageDataList& records, double h, bool keepLast);
// Whether any record has a position.
bool HasPosition(const Convert::StageDataList& records);
}  // namespace ThreadMillingRecords

}  // namespace Kavri::Cam::MW::HoleMaking
