#pragma once
// The hole-making part of a calculation: the hole lines (one straight segment
// per hole, or one per axial pass of a thread mill), depths, breakthrough,
// dwell, distances, approach and retract feeds of the hole-making parameter
// set the strategy selects, the default lead percentages and the incremental
// clearance height; the top point of a picked hole and the plane of an
// inclined movement level; and the passes that rewrite a computed hole path
// (pauses at the hole bottom, spindle reversal of a tap, merged entry and
// lead sections).

#include "engine/convert/BasicMwConverter.h"
#include "engine/framework/PreparationProgress.h"
#include "engine/parameters/EnumDescriptorSets.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Info.h"
#include "kavri/math/LCSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW {

// Which hole-making parameter set of the kernel the setters write.
enum MwHoleMakingStrategyType : int32_t { Drilling = 0, Reaming = 1, ThreadTapping = 2, ThreadMilling = 3 };

// How a thread mill covers a hole along its axis when its axial passes are
// asked for.
struct ThreadMillingPasses {
    int method = 0;      // 1: the count is given
    int count = 0;       // the given count of passes
    bool exit = false;   // the hole is machined through its exit
    DoubleValue exitValue{0.0, KVUnits::Meter};
    bool fromHoleEnd = false;  // the passes are listed from the hole's end up
};

// What a hole strategy adds to its points.
struct HoleMakingLinesSettings {
    // Depth added below each hole (a counterbore tool's counterbore height).
    DoubleValue extraDepth{0.0, KVUnits::Meter};
    // A depth that replaces every point's own (thread milling).
    std::optional<DoubleValue> depth;
    // Axial passes of a thread mill.
    std::optional<ThreadMillingPasses> passes;
};

// One picked hole: the element giving its top, its diameter and depth.
struct HolePoint {
    GenericObjectInfo object;
    DoubleValue diameter;
    DoubleValue depth;
};

// The axis location of a cylindrical or conical face's surface (the
// surface's own coordinates); nothing when the kernel cannot tell it, so that
// no hole is drilled at an origin made up for it.
std::optional<KVM::SSE::Vector3d> HoleAxisLocation(const kvpk::FaceInfo& face);

class HoleMakingConverter : public BasicMwConverter {
public:
    HoleMakingConverter(ToolPathTaskContext& context, mwGeoLib& geoLib, MwHoleMakingStrategyType type)
        : BasicMwConverter(context, geoLib), type_(type) {}

    HoleMakingConverter& SetApproachFeedRate(const DoubleValue& value);
    HoleMakingConverter& SetRetractFeedRate(const DoubleValue& value);
    HoleMakingConverter& SetApproachFlag(bool flag);
    HoleMakingConverter& SetRetractFlag(bool flag);
    HoleMakingConverter& SetRapidApproachMode(bool rapid);
    HoleMakingConverter& SetRapidRetractMode(bool rapid);
    HoleMakingConverter& SetExitValue(const DoubleValue& value);
    // Breakthrough exactly for the hole bottom Exit (1).
    HoleMakingConverter& SetHoleBottom(int holeBottom);
    HoleMakingConverter& SetHoleDepth(const DoubleValue& value);
    HoleMakingConverter& SetPauseTime(const DoubleValue& value);
    HoleMakingConverter& SetPlaneIncremental(const DoubleValue& value);
    HoleMakingConverter& SetSafePoint(const DoubleValue& value);
    HoleMakingConverter& SetDefaultLeadInPercentage(const DoubleValue& value);
    HoleMakingConverter& SetDefaultLeadOutPercentage(const DoubleValue& value);
    // The incremental clearance height: a when d is given and c equals it,
    // else a - b.
    HoleMakingConverter& SetIncrementalHeight(const DoubleValue& a, const DoubleValue& b, const DoubleValue& c,
                                              const std::optional<DoubleValue>& d);

    // The hole lines of the points (groups with Point, Diameter and Depth),
    // in the machine coordinate system; holes narrower than the tool are left
    // out when asked. No line at all leaves the kernel's lines as they were.
    // Raises the kernel's exception for thread passes of a pitch, pass length
    // or tooth count that is not above zero, or for too many passes.
    template <class PointGroup>
    HoleMakingConverter& SetHoleMakingLines(const MCS* mcs, const std::vector<std::shared_ptr<PointGroup>>& points,
                                            bool skipSmallHoles, const HoleMakingLinesSettings& settings = {}) {
        std::vector<HolePoint> holes;
        CKvw32Doc* document = GetContext().GetDocument();
        PreparationPass pass(GetContext(), points.size(), 0.5, 0.6);
        for (const auto& point : points) {
            pass.Step();
            if (!point) continue;
            HolePoint hole;
            if (document) hole.object = point->Point.GetObjectInfo(*document);
            hole.diameter = point->Diameter.GetValue();
            hole.depth = point->Depth.GetValue();
            holes.push_back(std::move(hole));
        }
        return SetHoleLines(mcs, holes, skipSmallHoles, settings);
    }
    HoleMakingConverter& SetHoleLines(const MCS* mcs, const std::vector<HolePoint>& holes, bool skipSmallHoles,
                                      const HoleMakingLinesSettings& settings);

    // The counterbore height of the machining's tool when it is a counterbore
    // tool, 0 m otherwise (for HoleMakingLinesSettings::extraDepth).
    static DoubleValue CounterboreExtraDepth(const Machining& machining);

    // The top point of a picked hole in model coordinates: a point, the
    // centre of a circular path, profile or edge, a vertex, or the axis point
    // at the top of a cylindrical or conical face along the system's Z.
    static std::optional<KVM::SSE::Vector3d> GetFromPoint(SelectableObject* object, const LCSystem& lcs);
    // The plane (normal, point in metres) of a movement level whose normal is
    // not the Z axis; nothing for a point level or a level along Z.
    static std::optional<std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d>> GetNotZNormal(
        AuxiliaryMovementLevelParametersAccessor* level, CKvw32Doc& document, const MCS* mcs,
        SafetyZone* safetyZone);

    // Inserts a timed pause (command 2) at the bottom of every feed plunge of
    // the cutting sections; nothing for a pause below 1e-8 s.
    static void AddPauseStages(StrategyContext& context, const MCS* mcs, double pause);
    // Reverses the spindle where a tap leaves the hole bottom and restores it
    // before the cutting section ends; the cutting feeds get feed mode 1.
    static void AddSpindleDirectionChangeStages(StrategyContext& context, const MCS* mcs,
                                                Enums::RotationDirection direction, const DoubleValue& spindleSpeed,
                                                const DoubleValue& cuttingFeed,
                                                const std::optional<DoubleValue>& leadFeed);
    // Joins a section of type 2 followed by one of type 1 into one of type 2,
    // and one of type 6 followed by one of type 7 into one of type 7.
    static void MergeEntryAndLead(StrategyContext& context);

private:
    struct DrillingPointData {
        KVM::SSE::Vector3d start;
        KVM::SSE::Vector3d end;
        double radius = 0;
        double length = 0;
    };
    std::vector<DrillingPointData> CollectPointsData(const MCS* mcs, const std::vector<HolePoint>& holes,
                                                     const HoleMakingLinesSettings& settings);
    // The records of the holes that get a line: holes narrower than the tool
    // left out when asked, and lines of no length.
    std::vector<DrillingPointData> DrillingRecords(const MCS* mcs, const std::vector<HolePoint>& holes,
                                                   bool skipSmallHoles, const HoleMakingLinesSettings& settings);
    void AddThreadPasses(const KVM::SSE::Vector3d& top, const KVM::SSE::Vector3d& axis, double depth,
                         double radius, double extra, const ThreadMillingPasses& passes,
                         std::vector<DrillingPointData>& out);
    mwHoleMakingSharedParams& TypeParams() const;

    MwHoleMakingStrategyType type_;
};

}  // namespace Kavri::Cam::MW
