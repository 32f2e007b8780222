#pragma once
// The tool's moves outside the cut, written into the kernel's link
// parameters: first entry and last exit, the home position, the clearance
// plane and its axis, the incremental feed and retract planes, the air-move
// safety distance; for milling the clearance levels, the link handling between
// passes and the leads and ramps; for turning the leads, entry and exit, link
// threshold and clearance heights. Every setter writes straight into the
// kernel object, so the order of the calls is part of the contract: several
// setters read back what the strategy or earlier setters wrote (patterns,
// methods, move-handling actions).

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/ClearanceDefinition.h"

#include <optional>

namespace Kavri::Cam::MW {

struct AuxiliaryApproachRetractParametersAccessor;
struct AuxiliaryMovementLevelParametersAccessor;

namespace Milling {
struct AuxiliaryApproachRetractParametersAccessor;
struct AuxiliaryMovementLevelParametersAccessor;
struct AuxiliaryTransitionParametersAccessor;
struct AuxiliaryLeadInOutParametersAccessor;
}  // namespace Milling

// The families of milling strategies whose clearance, link handling and
// leads differ: plunge, two-axis and three-axis profile and face (wireframe
// patterns), triangle-mesh rough and constant cusp (triangle-mesh patterns).
enum class MillingLinkFamily { WireframeAndPlunge, TriangleMeshRough, ConstantCusp };

// The turning lead-in and lead-out group as the turning links read it.
// Inherited values: 0 as the default lead-in, 1 as the default lead-out,
// 2 the user's own lead.
struct TurningLeadValues {
    DoubleValue defaultLeadInLength, defaultLeadInAngle, defaultLeadOutLength, defaultLeadOutAngle;
    bool firstEntryLeadInUse = false;
    int firstEntryLeadInInherited = 0;
    DoubleValue firstEntryLeadInLength, firstEntryLeadInAngle;
    bool lastExitLeadOutUse = false;
    int lastExitLeadOutInherited = 0;
    DoubleValue lastExitLeadOutLength, lastExitLeadOutAngle;
    bool leadInUse = false;
    int leadInInherited = 0;
    DoubleValue leadInLength, leadInAngle;
    bool leadOutUse = false;
    int leadOutInherited = 0;
    DoubleValue leadOutLength, leadOutAngle;
};

// The turning approach-and-retract group as the turning links read it.
struct TurningEntryExitValues {
    int firstEntry = 0;  // EntryExitType
    bool startPosUse = false;
    DoubleValue startPosX, startPosZ;  // X as a diameter
    int lastExit = 0;
    bool endPosUse = false;
    DoubleValue endPosX, endPosZ;
};

// The turning movement-level group as the turning clearance reads it.
// Movement types: 0 absolute, 1 incremental.
struct TurningLevelValues {
    DoubleValue x, rapidMovementGap, safetyMovementGap;  // x as a diameter
    int rapidMovementType = 0;
    int safetyMovementType = 0;
};

class LinkParametersConverter : public BasicMwConverter {
public:
    using BasicMwConverter::BasicMwConverter;

    LinkParametersConverter& SetAirMoveSafetyDistance(const DoubleValue& distance);
    LinkParametersConverter& SetApproachFeedPlaneIncremental(const DoubleValue& distance);
    LinkParametersConverter& SetClearancePlaneHeight(const DoubleValue& height);
    LinkParametersConverter& SetRetractPlaneIncremental(const DoubleValue& distance);
    // A distance taken from the source leaves the kernel's own exit feed
    // distance in use; any other is written as the retract feed plane.
    LinkParametersConverter& SetExitFeedDistance(const DoubleValue& distance);
    // Host clearance types 0-5 to the kernel's (0 → 3, 1 → 0, 2 → 1, 3 → 2,
    // 4 → 4, 5 → 5); others write nothing.
    LinkParametersConverter& SetClearanceType(int type);
    // 0 → 1, 1 → 0; others write nothing.
    LinkParametersConverter& SetFeedDistanceMode(int mode);
    // The clearance plane's custom direction: a point in metres and a direction.
    LinkParametersConverter& SetPlaneCustomDirection(const KVM::SSE::Vector3d& point,
                                                     const KVM::SSE::Vector3d& direction);

    // The clearance height from the definition's mode, with the zero feed
    // planes and the definition's retract increment. The clearance type is
    // left to the caller's SetClearanceType.
    LinkParametersConverter& SetClearance(const ClearanceDefinition& definition);

    // First entry, last exit and home position of a milling strategy.
    LinkParametersConverter& SetMillingEntryExit(Milling::AuxiliaryApproachRetractParametersAccessor* group);
    // The same of a hole-making strategy (its approach-and-retract group).
    LinkParametersConverter& SetHoleMakingEntryExit(AuxiliaryApproachRetractParametersAccessor* group);
    // The clearance of a hole-making strategy from its movement level: a
    // plane along the level's own normal when that normal is not the Z axis,
    // else a plane at the level's Z; the zero feed planes and the way the
    // tool reaches the level.
    LinkParametersConverter& SetHoleMakingClearance(AuxiliaryMovementLevelParametersAccessor* group);

    // Milling, after SetClearance, SetClearanceType and SetMillingEntryExit:
    // the clearance plane of the movement level (type, axis, custom direction,
    // height) and, by pattern or method, the retract, safety and incremental
    // clearance distances and the feed-distance mode.
    template <MillingLinkFamily F>
    LinkParametersConverter& SetMillingClearance(Milling::AuxiliaryMovementLevelParametersAccessor* group);
    // The feed-distance mode of the movement level's working gap, its numbers
    // as they stand (PreviousLayer 0, CurrentLayer 1); others write nothing.
    LinkParametersConverter& SetWorkingMovementGap(Milling::AuxiliaryMovementLevelParametersAccessor* group);
    // The action of each move handling of the three links and their gaps, and
    // the adaptive-roughing link settings. passForm is the strategy group's
    // pass form where the strategy has one; gap, the two-axis profile's own
    // gap length, counts at wireframe pattern 2 only.
    template <MillingLinkFamily F>
    LinkParametersConverter& SetLinkHandling(Milling::AuxiliaryTransitionParametersAccessor* group,
                                             std::optional<int> passForm = std::nullopt,
                                             const std::optional<DoubleValue>& gap = std::nullopt);
    // The leads and ramps, last of the milling link setters: it reads back the
    // actions SetLinkHandling wrote. Lengths given where the kernel wants a
    // share of the tool diameter are divided by toolDiameter; a division that
    // cannot be made (no tool, a helix without pitch) raises
    // misc::mwException naming the parameter.
    template <MillingLinkFamily F>
    LinkParametersConverter& SetMillingLinks(Milling::AuxiliaryLeadInOutParametersAccessor* group,
                                             const DoubleValue& toolDiameter,
                                             std::optional<int> passForm = std::nullopt);

    // Turning: the default leads and the leads of the first entry, the last
    // exit and the links, all of kernel lead type 13. A groove (pattern 1)
    // always leaves by the default lead-out and uses no link lead-out.
    template <class TurningLeadInOut>
    LinkParametersConverter& SetTurningLeads(TurningLeadInOut* group);
    LinkParametersConverter& SetTurningLeads(const TurningLeadValues& values);
    // Turning first entry, last exit and home position; s reverses the sign
    // of X coordinates. Positions are halved diameters.
    template <class TurningApproachRetract>
    LinkParametersConverter& SetTurningEntryExit(TurningApproachRetract* group, bool s);
    LinkParametersConverter& SetTurningEntryExit(const TurningEntryExitValues& values, bool s);
    // The retract-to-clearance-area choice and, for adaptive rough turning,
    // the link-length threshold factor.
    template <class TurningTransition>
    LinkParametersConverter& SetTurningLinkThreshold(TurningTransition* group);
    LinkParametersConverter& SetTurningLinkThreshold(int type, double adaptiveLinkLength);
    // Approach, retract and clearance heights by the entry kind e, the exit
    // kind x (0: as the entry) and the clearance kind c. s reverses the sign
    // of X; h says that X and absolute heights are radial already.
    template <class TurningMovementLevel>
    LinkParametersConverter& SetTurningClearance(int e, int x, int c, bool s, bool h, TurningMovementLevel* group);
    LinkParametersConverter& SetTurningClearance(int e, int x, int c, bool s, bool h, const TurningLevelValues& values);
};

template <class G>
LinkParametersConverter& LinkParametersConverter::SetTurningLeads(G* g) {
    return SetTurningLeads(TurningLeadValues{
        g->DefaultLeadInLength.GetValue(), g->DefaultLeadInAngle.GetValue(), g->DefaultLeadOutLength.GetValue(),
        g->DefaultLeadOutAngle.GetValue(), g->FirstEntryLeadInUse.GetValue(), g->FirstEntryLeadInInherited.GetValue(),
        g->FirstEntryLeadInLength.GetValue(), g->FirstEntryLeadInAngle.GetValue(), g->LastExitLeadOutUse.GetValue(),
        g->LastExitLeadOutInherited.GetValue(), g->LastExitLeadOutLength.GetValue(), g->LastExitLeadOutAngle.GetValue(),
        g->LeadInUse.GetValue(), g->LeadInInherited.GetValue(), g->LeadInLength.GetValue(), g->LeadInAngle.GetValue(),
        g->LeadOutUse.GetValue(), g->LeadOutInherited.GetValue(), g->LeadOutLength.GetValue(),
        g->LeadOutAngle.GetValue()});
}

template <class G>
LinkParametersConverter& LinkParametersConverter::SetTurningEntryExit(G* g, bool s) {
    return SetTurningEntryExit(TurningEntryExitValues{g->FirstEntry.GetValue(), g->StartPosUse.GetValue(),
                                                      g->StartPosX.GetValue(), g->StartPosZ.GetValue(),
                                                      g->LastExit.GetValue(), g->EndPosUse.GetValue(),
                                                      g->EndPosX.GetValue(), g->EndPosZ.GetValue()},
                               s);
}

template <class G>
LinkParametersConverter& LinkParametersConverter::SetTurningLinkThreshold(G* g) {
    // The length factor is a plain number, handed on as stored.
    return SetTurningLinkThreshold(g->Type.GetValue(), g->AdaptiveLinkLength.GetValue().GetValue());
}

template <class G>
LinkParametersConverter& LinkParametersConverter::SetTurningClearance(int e, int x, int c, bool s, bool h, G* g) {
    return SetTurningClearance(e, x, c, s, h,
                               TurningLevelValues{g->X.GetValue(), g->RapidMovementGap.GetValue(),
                                                  g->SafetyMovementGap.GetValue(), g->RapidMovementType.GetValue(),
                                                  g->SafetyMovementType.GetValue()});
}

}  // namespace Kavri::Cam::MW
