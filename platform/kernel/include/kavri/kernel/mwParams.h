#pragma once
// The calculation parameters of the kernel object (as the converters
// and the strategy units write them): mw5axParams with its link
// parameters, calculation-method parameters, tool-axis control and collision
// control. Every setter stores the value given, a later call replacing an earlier
// one, without conversion; every getter answers what was written. The numbers of
// the kernel's enumerations are kept as numbers.
//
// Members that callers write "directly" (no named kernel function)
// are given setters named after their role here; each is marked in its list.

#include <cstdint>
#include <vector>

#include "kavri/kernel/mwFields.h"
#include "kavri/kernel/mwGeometry.h"

namespace cadcam {
class mwTool;
}

// ------------------------------------------------------------------ leads

#define MW_LEAD_EXTENSION_FIELDS(V, B)       \
    V(int, Type, 0)                          \
    V(bool, UseWidthLength, false)           \
    V(double, ArcSweep, 90.0)                \
    V(double, ArcDiaOverToolDia, 100.0)      \
    V(double, Length, 0.0)                   \
    V(double, Width, 0.0)                    \
    V(bool, FlipArcFlg, false)
class mwLeadExtensionParams {
    MW_DECLARE_FIELDS(MW_LEAD_EXTENSION_FIELDS)
};

#define MW_FADE_FIELDS(V, B)                 \
    V(int, LengthDefinition, 0)              \
    V(double, Length, 0.0)                   \
    V(int, ContourTrimLengthDefinition, 0)   \
    V(double, ContourTrimLength, 0.0)        \
    V(int, HeightDefinition, 0)              \
    V(double, Height, 0.0)
class mwFadeParams {
    MW_DECLARE_FIELDS(MW_FADE_FIELDS)
};

#define MW_LEAD_FIELDS(V, B)                                  \
    V(int, Type, 0)                                           \
    V(double, Length, 0.0)                                    \
    V(double, Width, 0.0)                                     \
    V(double, Height, 0.0)                                    \
    V(double, Angle, 0.0)                                     \
    V(double, ArcSweep, 90.0)                                 \
    V(double, ArcDiaOverToolDia, 100.0)                       \
    V(double, FilletRadius, 0.0)                              \
    V(bool, UseWidthLength, false)                            \
    V(double, FeedRatePercent, 100.0)                         \
    V(bool, AutomaticStartHeightFlg, false)                   \
    V(int, DefinitionMode, 0)                                 \
    V(bool, FlipArcFlg, false)                                \
    B(mwAxisDefinition, StartAxis, {})                        \
    B(mwLeadExtensionParams, Extension, {})                   \
    B(mwFadeParams, FadeParams, {})
class mwLeadParams {
    MW_DECLARE_FIELDS(MW_LEAD_FIELDS)
};

// A lead controller: its lead and the two flags written directly (use: the lead is
// used; use-default: the default lead is used instead of the controller's own).
#define MW_LEAD_CONTROLLER_FIELDS(V, B)  \
    B(mwLeadParams, LeadParams, {})      \
    V(bool, UseFlg, false)   /* direct */ \
    V(bool, UseDefaultFlg, true) /* direct */
class mwLeadController {
    MW_DECLARE_FIELDS(MW_LEAD_CONTROLLER_FIELDS)
};

#define MW_LEAD_IN_OUT_CONTROLLER_FIELDS(V, B) \
    B(mwLeadController, LeadInController, {})  \
    B(mwLeadController, LeadOutController, {})
class mwLeadInOutController {
    MW_DECLARE_FIELDS(MW_LEAD_IN_OUT_CONTROLLER_FIELDS)
};

// ------------------------------------------------------------------ links

#define MW_MOVE_HANDLING_FIELDS(V, B)         \
    V(int, Action, 0)                         \
    B(mwLeadController, LeadInController, {}) \
    B(mwLeadController, LeadOutController, {})
class mwMoveHandling {
public:
    enum Action : int {};
    MW_DECLARE_FIELDS(MW_MOVE_HANDLING_FIELDS)
};

#define MW_INTERLINK_FIELDS(V, B)                  \
    B(mwMoveHandling, SmallMoveHandling, {})       \
    B(mwMoveHandling, LargeMoveHandling, {})       \
    B(mwPercentOrValueParameter, GapSize, {})
class mwInterlinkHandeler {
    MW_DECLARE_FIELDS(MW_INTERLINK_FIELDS)
};

#define MW_FIRST_ENTRY_FIELDS(V, B)              \
    V(int, Type, 0)                              \
    V(bool, StartFromMaximumZFlg, false)         \
    V(bool, UseHomePositionFlg, false)           \
    V(bool, StartFromClearanceFlg, true)         \
    B(mwLeadController, LeadInController, {})
class mwFirstEntry {
    MW_DECLARE_FIELDS(MW_FIRST_ENTRY_FIELDS)
};

#define MW_LAST_EXIT_FIELDS(V, B)                \
    V(int, Type, 0)                              \
    V(bool, ReturnToMaximumZFlg, false)          \
    V(bool, UseHomePositionFlg, false)           \
    V(bool, EndAtClearanceFlg, true)             \
    B(mwLeadController, LeadOutController, {})
class mwLastExit {
    MW_DECLARE_FIELDS(MW_LAST_EXIT_FIELDS)
};

#define MW_TURNING_LINKS_FIELDS(V, B)                                     \
    V(int, FirstEntry, 2)                                                 \
    V(bool, FirstEntryApproachFlg, false)                                 \
    V(double, FirstEntryApproachHeight, 0.0)                              \
    V(int, FirstEntryApproachHeightDefinition, 0)                         \
    V(bool, FirstEntryUseLeads, false)                                    \
    B(mwLeadController, FirstEntryLeadInController, {})                   \
    V(int, LastExit, 2)                                                   \
    V(cadcam::mwTPoint3d<double>, LastExitUserDefinedPosition, {})        \
    V(bool, LastExitRetractFlg, false)                                    \
    V(double, LastExitRetractHeight, 0.0)                                 \
    V(int, LastExitRetractHeightDefinition, 0)                            \
    V(bool, LastExitUseLeads, false)                                      \
    B(mwLeadController, LastExitLeadOutController, {})                    \
    V(cadcam::mwTPoint3d<double>, HomePosition, {})                       \
    V(bool, RetractToClearanceAreaFlg, false)                             \
    V(double, ClearancePlaneHeight, 0.0)                                  \
    V(int, ClearancePlaneHeightDefinition, 0)                             \
    B(mwLeadParams, LeadInDefaultParams, {})                              \
    B(mwLeadParams, LeadOutDefaultParams, {})                             \
    B(mwLeadInOutController, Leads, {})
class mwTurningLinksParams {
    MW_DECLARE_FIELDS(MW_TURNING_LINKS_FIELDS)
};

#define MW_LINK_FIELDS(V, B)                                          \
    B(mwFirstEntry, FirstEntry, {})                                   \
    B(mwLastExit, LastExit, {})                                       \
    B(mwLeadParams, LeadInDefaultParams, {})                          \
    B(mwLeadParams, LeadOutDefaultParams, {})                         \
    B(mwInterlinkHandeler, GapsAlongCut, {})                          \
    B(mwInterlinkHandeler, LinkBetweenSlices, {})                     \
    B(mwInterlinkHandeler, LinkBetweenPasses, {})                     \
    B(mwTurningLinksParams, TurningLinksParams, {})                   \
    V(cadcam::mwTPoint3d<double>, HomePosition, {})                   \
    V(int, HomePositionSequence, 0)                                   \
    V(double, AirMoveSafetyDistance, 0.0)                             \
    V(double, ApproachFeedPlaneIncremental, 0.0)                      \
    V(double, RetractFeedPlaneIncremental, 0.0)                       \
    V(bool, UserDefinedExitFeedDistanceFlg, false)                    \
    V(double, RetractPlaneIncremental, 0.0)                           \
    V(double, ClearancePlaneHeight, 0.0)                              \
    V(int, ClearancePlaneHeightDefinition, 0)                         \
    V(int, ClearanceType, 0)                                          \
    V(int, ClearanceAxis, 2)                                          \
    V(bool, ConnectToClearanceAlongToolAxisFlag, false)               \
    B(mwAxisDefinition, PlaneCustomDirectionDef, {})                  \
    V(bool, ClearancePlaneIncrementalHeightFlg, false)                \
    V(double, ClearancePlaneIncrementalHeight, 0.0)                   \
    V(int, FeedDistanceMode, 0)                                       \
    V(int, IncrementalClearanceMode, 0)                               \
    V(double, AngleStepForRapidMoves, 0.0)
class mwLinkParams {
    MW_DECLARE_FIELDS(MW_LINK_FIELDS)
};

// ------------------------------------------------------------------ collision control

// One collision-control operation. The flags and values callers write directly
// are named after their role.
#define MW_COLL_CTRL_OP_FIELDS(V, B)                                 \
    V(bool, InUseFlg, false)             /* direct */                \
    V(bool, ToolPartFlgA, false)         /* direct */                \
    V(bool, ToolPartFlgB, false)         /* direct */                \
    V(bool, ShankFlg, false)             /* direct */                \
    V(bool, HolderOrExtensionFlg, false) /* direct */                \
    V(int, AvoidanceStrategy, 0)         /* direct */                \
    V(double, CheckSurfDistance1, 0.0)   /* direct */                \
    V(double, CheckSurfDistance2, 0.0)   /* direct */                \
    V(bool, CheckFlg1, false)            /* direct */                \
    V(bool, CheckFlg2, false)            /* direct */                \
    V(int, AvoidanceMode0Value, 0)       /* direct */                \
    V(bool, CheckFlg3, false)            /* direct */                \
    V(double, CheckSurfTolerance, 0.01)                              \
    V(int, CollLeaveOutPntsType, 0)                                  \
    V(bool, ExtendToolToInfinityFlg, false)
class mwCollCtrlOpParams {
    MW_DECLARE_FIELDS(MW_COLL_CTRL_OP_FIELDS)
};

#define MW_COLL_CTRL_OP_STOCK_FIELDS(V, B)         \
    V(int, StockOffsetMode, 0)                     \
    V(double, StockDefTolerance, 0.01)             \
    V(bool, StockCheckFlg, false) /* direct */     \
    V(int, StockType, 0)
class mwCollCtrlOpStockParams {
    MW_DECLARE_FIELDS(MW_COLL_CTRL_OP_STOCK_FIELDS)
};

#define MW_COLL_CTRL_FIELDS(V, B) V(double, ToolShaftUpperClearance, 0.0)
class mwCollCtrlParams {
    MW_DECLARE_FIELDS(MW_COLL_CTRL_FIELDS)
};

// ------------------------------------------------------------------ tool axis

#define MW_TOOL_AXIS_CONTROL_FIELDS(V, B)                        \
    V(int, CurOutputType, 0)                                     \
    V(int, RunTool, 0)                                           \
    B(mwAxisDefinition, ContactPointAndOrientation, {})          \
    V(bool, DefaultContactPointProfileSegmentFlg, false)         \
    V(double, DefaultContactPointProfileSegmentDiameter, 0.0)
class mwToolAxisControlParams {
public:
    // Takes the tool's profile segment that touches the material by default: the
    // tool's diameter is recorded and the flag set. A null tool clears the flag.
    void SetDefaultContactPointProfileSegment(const misc::mwAutoPointer<cadcam::mwTool>& tool);
    MW_DECLARE_FIELDS(MW_TOOL_AXIS_CONTROL_FIELDS)
};

// ------------------------------------------------------------------ calculation methods: shared blocks

#define MW_HEIGHTS_FIELDS(V, B)            \
    V(double, StartHeight, 0.0)            \
    V(double, EndHeight, 0.0)              \
    V(int, HeightsType, 0)                 \
    V(double, CurveHeight, 0.0)
class mwMachiningAreaHeightsParams {
    MW_DECLARE_FIELDS(MW_HEIGHTS_FIELDS)
};

#define MW_ROUGHING_AREA_FIELDS(V, B)      \
    V(int, CuspsMachiningOrder, 0)         \
    V(double, DepthStep, 1.0)              \
    V(int, DepthStepMode, 0)               \
    V(int, NumberOfSlices4DepthStep, 1)    \
    V(int, FaceMillArea, 0)                \
    V(bool, RemoveCuspsFlg, false)         \
    V(bool, DepthStepFlg, false)           \
    V(int, NumberOfPasses4DepthStep, 0)
class mwMachiningAreaRoughingParams {
    MW_DECLARE_FIELDS(MW_ROUGHING_AREA_FIELDS)
};

#define MW_SHARED_MISC_FIELDS(V, B)                \
    V(int, ConstantZStart, 0)                      \
    V(bool, InvertContainmentAreaFlg, false)       \
    V(int, Offset2dContainmentMethod, 0)           \
    V(double, Offset2dContainmentValue, 0.0)       \
    V(int, ContainmentBoundaryMode, 0)             \
    V(int, ContainmentTrimmingCriteria, 0)
class mwSharedMiscParams {
    MW_DECLARE_FIELDS(MW_SHARED_MISC_FIELDS)
};

#define MW_SHALLOW_STEEP_FIELDS(V, B)      \
    V(int, MachiningAreaType, 0)           \
    V(double, SlopeAngleFrom, 0.0)         \
    V(double, SlopeAngleTo, 90.0)          \
    V(bool, ShallowAndSteepAreaFlg, false) /* direct: the slope range is used */
class mwShallowAndSteepAreaParams {
public:
    void SetSlopeAngles(double from, double to) { m_SlopeAngleFrom = from; m_SlopeAngleTo = to; }
    MW_DECLARE_FIELDS(MW_SHALLOW_STEEP_FIELDS)
};

#define MW_CUTTER_RADIUS_COMP_FIELDS(V, B) \
    V(bool, CutterRadiusCompFlg, false)    \
    V(int, CompensationType, 0)            \
    V(double, CompensationRadius, 0.0)
class mwCutterRadiusCompParams {
    MW_DECLARE_FIELDS(MW_CUTTER_RADIUS_COMP_FIELDS)
};

#define MW_PROJECT_CURVES_FIELDS(V, B) V(int, OffsetDirection, 0)
class mwProjectCurvesParams {
    MW_DECLARE_FIELDS(MW_PROJECT_CURVES_FIELDS)
};

#define MW_TROCHOIDAL_ENTRY_EXIT_FIELDS(V, B) \
    V(double, ExtensionFactor, 0.0)            \
    V(double, ArcRadiusFactor, 0.0)            \
    V(double, ArcSweepAngle, 0.0)
class mwTrochoidalEntryExitParams {
    MW_DECLARE_FIELDS(MW_TROCHOIDAL_ENTRY_EXIT_FIELDS)
};

#define MW_TROCHOIDAL_FIELDS(V, B)                     \
    V(double, Radius, 0.0)                             \
    V(double, Width, 0.0)                              \
    V(double, MaxStepover, 0.0)                        \
    B(mwTrochoidalEntryExitParams, Entry, {})          \
    B(mwTrochoidalEntryExitParams, Exit, {})
class mwTrochoidalPatternParams {
    MW_DECLARE_FIELDS(MW_TROCHOIDAL_FIELDS)
};

// ------------------------------------------------------------------ triangle-mesh based

#define MW_RAMP_FIELDS(V, B) V(int, Type, 0)

#define MW_TRIANGLE_MESH_FIELDS(V, B)                                       \
    V(int, Pattern, 0)                                                      \
    V(int, RoughType, 0)                                                    \
    V(bool, ClosedOffsetFlg, false)                                         \
    V(bool, MultiPencilFlg, false)                                          \
    V(bool, ConstantCuspDriveCurvesFlg, false)                              \
    V(bool, DrillPositionsFlg, false)                                       \
    V(double, MinStepover, 0.0)                                             \
    V(bool, MultiPassesOnFullWidthCutFlg, false)                            \
    V(int, ParallelCutsStartCorner, 0)                                      \
    V(bool, SilhouetteContainmentFlg, false)                                \
    V(int, SilhouetteContainmentCreationType, 0)                            \
    V(int, ToolpathOutputType, 0)                                           \
    V(bool, ArcFitLinksFlg, false)                                          \
    V(bool, ArcFitFactorFlg, false)                                         \
    V(double, ArcFitFactor, 0.0)                                            \
    V(bool, RemoveCornerPegsFlg, false)                                     \
    V(int, CornerPegs, 0)                                                   \
    V(double, StockClearancePercent, 0.0)                                   \
    V(bool, UseLeadOutsFlg, true)                                           \
    V(bool, RoughLinksFlg, true) /* direct: "one further boolean" */        \
    V(double, SmoothLinkGapSize, 0.0)                                       \
    V(double, DetectionThresholdDistance, 0.0)                              \
    V(double, PassExtension, 0.0)                                           \
    V(int, NumberOfCuts, 1)                                                 \
    V(int, RampType, 0)                                                     \
    V(int, RampMode, 0)                                                     \
    V(double, RampAngle, 0.0)                                               \
    V(double, RampPitch, 0.0)                                               \
    V(double, ConeAngle, 0.0)                                               \
    V(double, RampLengthPercent, 0.0)                                       \
    V(bool, UseMinRampDiameterFlg, false)                                   \
    V(double, MinRampDiameterPercent, 0.0)                                  \
    B(std::vector<RampParams>, RampFallBackSequence, {})                    \
    V(double, AdaptiveRoughingLinkClearanceHeight, 0.0)                     \
    V(double, AdaptiveRoughingLinkLengthThresholdFactor, 0.0)               \
    V(bool, AdaptiveRoughingLinksSafeDistanceFlg, false)                    \
    V(double, AdaptiveRoughingLinksSafeDistance, 0.0)                       \
    V(bool, AdaptiveRoughingMaximalLinkRadiusFlg, false)                    \
    V(double, AdaptiveRoughingMaximalLinkRadius, 0.0)                       \
    V(bool, ReverseCuttingOrderFlg, false)                                  \
    V(bool, ExcludeVerticalWallsFlg, false)                                 \
    V(bool, MachineVerticalWallsFlg, false)                                 \
    V(bool, FinalContourPassFlg, false)                                     \
    V(int, ProfilePassMachiningOrder, 0)                                    \
    V(int, ContourPassType, 0)                                              \
    V(double, ProfilePassOverlapLength, 0.0)                                \
    V(double, Spacing, 0.0)                                                 \
    V(double, ShallowRegionAngleLimit, 0.0)                                 \
    V(double, SilhouetteStockRemain, 0.0)                                   \
    V(bool, RightDirNumberOfCutsFlg, false)                                 \
    V(int, RightDirNumberOfCuts, 0)                                         \
    V(bool, LeftDirNumberOfCutsFlg, false)                                  \
    V(int, LeftDirNumberOfCuts, 0)                                          \
    V(bool, AdaptivePassesFlg, false) /* direct */                          \
    V(bool, TrimAdaptivePassesFlg, false)                                   \
    V(bool, PerpendicularFlg, false)                                        \
    B(mwMachiningAreaHeightsParams, MachiningAreaHeightsParams, {})         \
    B(mwMachiningAreaRoughingParams, MachiningAreaRoughingParams, {})       \
    B(mwSharedMiscParams, SharedMiscParams, {})                             \
    B(mwTrochoidalPatternParams, TrochoidalPatternParams, {})               \
    B(mwCutterRadiusCompParams, ProfilePassCutterRadiusCompParams, {})      \
    B(mwShallowAndSteepAreaParams, ShallowAndSteepAreaParams, {})           \
    B(mwProjectCurvesParams, ProjectCurvesParams, {})
class mwTriangleMeshBasedTpCalcParams {
public:
    // One entry of the ramp fall-back sequence.
    class RampParams {
        MW_DECLARE_FIELDS(MW_RAMP_FIELDS)
    };
    MW_DECLARE_FIELDS(MW_TRIANGLE_MESH_FIELDS)
};

// ------------------------------------------------------------------ wireframe based

#define MW_POCKET_BOSS_FIELDS(V, B) V(bool, UserDefinedFeaturesFlg, true)
class mwPocketBossDriveCurvesParams {
    MW_DECLARE_FIELDS(MW_POCKET_BOSS_FIELDS)
};

#define MW_WIREFRAME_FIELDS(V, B)                                          \
    V(int, Pattern, 0)                                                     \
    V(int, CuttingMode, 0)                                                 \
    V(int, CuttingSide, 0)                                                 \
    V(double, FixtureCurveHeight, 0.0)                                     \
    V(bool, FixtureCurvesFlg, false)                                       \
    V(double, MachiningAngle, 0.0)                                         \
    V(bool, OptimalMachiningDirectionFlg, false)                           \
    V(bool, SingleCutFlg, false)                                           \
    V(int, StartCornerMode, 0)                                             \
    V(bool, TwoAndHalfAxisMachiningFlg, false)                             \
    V(bool, MultiPassFlg, false)                                           \
    V(int, MachiningPriority, 0)                                           \
    V(int, RoughType, 0)                                                   \
    V(bool, ClosedOffsetFlg, false)                                        \
    V(int, TwoAxisPatternStartFromPosition, 0)                             \
    V(bool, ReverseCuttingOrderFlg, false)                                 \
    V(bool, ProfilePassFlg, false)                                         \
    V(double, ProfilePassSpacing, 0.0)                                     \
    V(int, ProfilePassMachiningOrder, 0)                                   \
    V(int, ContourPassType, 0)                                             \
    V(double, ProfilePassOverlapLength, 0.0)                               \
    V(double, FixtureCurveOffset, 0.0)                                     \
    B(mwTrochoidalPatternParams, TrochoidalPatternParams, {})              \
    B(mwCutterRadiusCompParams, CutterRadiusCompParams, {})                \
    B(mwMachiningAreaHeightsParams, MachiningAreaHeightsParams, {})        \
    B(mwMachiningAreaRoughingParams, MachiningAreaRoughingParams, {})      \
    B(mwSharedMiscParams, SharedMiscParams, {})                            \
    B(mwPocketBossDriveCurvesParams, PocketBossDriveCurvesParams, {})
class mwWireframeBasedTpCalcParams {
public:
    void SetMachiningPriority(bool multiPass, int priority) { m_MultiPassFlg = multiPass; m_MachiningPriority = priority; }
    MW_DECLARE_FIELDS(MW_WIREFRAME_FIELDS)
};

// ------------------------------------------------------------------ hole making

#define MW_HOLE_FEEDS_FIELDS(V, B)            \
    V(double, ApproachFeedRate, 0.0)          \
    V(bool, ApproachFlg, false)               \
    V(int, ApproachMode, 0)                   \
    V(double, RetractFeedRate, 0.0)           \
    V(bool, RetractFlg, false)                \
    V(int, RetractMode, 0)
class mwHoleMakingFeedsParams {
public:
    enum ApproachMode : int { APPROACH_FEED = 0, APPROACH_RAPID = 1 };
    enum RetractMode : int { RETRACT_FEED = 0, RETRACT_RAPID = 1 };
    MW_DECLARE_FIELDS(MW_HOLE_FEEDS_FIELDS)
};

#define MW_HOLE_SHARED_FIELDS(V, B)              \
    V(int, Pattern, 0)                           \
    V(double, BreakthroughDistance, 0.0)         \
    V(bool, BreakthroughFlg, false)              \
    V(bool, UseCustomDepthForLinesFlg, false)    \
    V(double, Depth, 0.0)                        \
    V(double, StartEndPointDistance, 0.0)        \
    V(double, SafePointDistance, 0.0)            \
    V(double, DwellTime, 0.0)                    \
    B(mwHoleMakingFeedsParams, FeedsParams, {})
class mwHoleMakingSharedParams {
    MW_DECLARE_FIELDS(MW_HOLE_SHARED_FIELDS)
};

#define MW_HOLE_DRILLING_FIELDS(V, B)    \
    V(double, MinRetractDistance, 0.0)   \
    V(double, PeckDepth, 0.0)            \
    V(bool, PeckDrillFlg, false)         \
    V(bool, FullRetractFlg, false)
class mwHoleMakingDrillingParams : public mwHoleMakingSharedParams {
    MW_DECLARE_FIELDS_DERIVED(mwHoleMakingSharedParams, MW_HOLE_DRILLING_FIELDS)
};

#define MW_HOLE_REAMING_FIELDS(V, B)  \
    V(bool, RepeatFlg, false)         \
    V(int, RepeatNumber, 0)
class mwHoleMakingReamingParams : public mwHoleMakingSharedParams {
    MW_DECLARE_FIELDS_DERIVED(mwHoleMakingSharedParams, MW_HOLE_REAMING_FIELDS)
};

#define MW_HOLE_TAPPING_FIELDS(V, B) V(double, Pitch, 0.0)
class mwHoleMakingThreadTappingParams : public mwHoleMakingSharedParams {
    MW_DECLARE_FIELDS_DERIVED(mwHoleMakingSharedParams, MW_HOLE_TAPPING_FIELDS)
};

#define MW_HOLE_THREAD_MILLING_FIELDS(V, B)                    \
    V(bool, FinishCutsFlg, false)                              \
    V(int, NumberOfFinishCuts, 0)                              \
    V(double, RadialAllowanceForFinishCuts, 0.0)               \
    V(int, OrientationType, 0)                                 \
    V(int, HandednessType, 0)                                  \
    V(double, DiameterOffset, 0.0)                             \
    V(int, CuttingDirection, 0)                                \
    V(int, RadialStepoverType, 0)                              \
    V(double, LeftoverPercentageForRadialStepover, 0.0)        \
    V(double, MinDistanceOfRadialCut, 0.0)                     \
    V(double, MaxDistanceOfRadialCut, 0.0)                     \
    V(int, NumberOfCutsForRadialStepover, 1)                   \
    V(double, DistanceForRadialStepover, 0.0)                  \
    V(int, ThreadType, 0)                                      \
    V(double, Pitch, 0.0)                                      \
    V(double, TPI, 0.0)                                        \
    V(double, ThreadDiameter, 0.0)                             \
    V(double, ThreadHeight, 0.0)                               \
    B(mwPercentOrValueParameter, LeadInTangentialExtension, {}) \
    B(mwPercentOrValueParameter, LeadOutTangentialExtension, {})
class mwHoleMakingThreadMillingParams : public mwHoleMakingSharedParams {
    MW_DECLARE_FIELDS_DERIVED(mwHoleMakingSharedParams, MW_HOLE_THREAD_MILLING_FIELDS)
};

#define MW_HOLE_MAKING_FIELDS(V, B)                                   \
    V(int, MainStrategy, 0)                                           \
    B(mwHoleMakingDrillingParams, DrillingParams, {})                 \
    B(mwHoleMakingReamingParams, ReamingParams, {})                   \
    B(mwHoleMakingThreadTappingParams, ThreadTappingParams, {})       \
    B(mwHoleMakingThreadMillingParams, ThreadMillingParams, {})
class mwHoleMakingBasedTpCalcParams {
    MW_DECLARE_FIELDS(MW_HOLE_MAKING_FIELDS)
};

// ------------------------------------------------------------------ turning

#define MW_TURNING_STOCK_FIELDS(V, B)        \
    V(int, StockType, 0)                     \
    V(bool, TrimToolpathByStockFlg, false)
class mwTurningStockParams {
    MW_DECLARE_FIELDS(MW_TURNING_STOCK_FIELDS)
};

#define MW_TURNING_BACKUP_FIELDS(V, B)  \
    V(double, Angle, 0.0)               \
    V(bool, BackupFlg, false)           \
    V(double, Distance, 0.0)
class mwMachiningAreaBackupParams {
    MW_DECLARE_FIELDS(MW_TURNING_BACKUP_FIELDS)
};

#define MW_THREADING_TURNING_FIELDS(V, B)   \
    V(int, Type, 0)                         \
    V(double, AxialClearance, 0.0)          \
    V(double, RadialClearance, 0.0)         \
    V(double, ChamferingAmount, 0.0)        \
    V(double, DepthOfFirstCut, 0.0)         \
    V(int, EqualDepthMode, 0)               \
    V(double, FinishingCutAllowance, 0.0)   \
    V(double, IncludedAngle, 60.0)          \
    V(double, LeadInAngle, 0.0)             \
    V(double, MinCuttingDepth, 0.0)         \
    V(int, NumberOfCuts, 1)                 \
    V(int, NumberOfFinishingCuts, 0)        \
    V(double, Overcut, 0.0)                 \
    V(double, Pitch, 0.0)                   \
    V(double, Spacing, 0.0)                 \
    V(double, ThreadDepth, 0.0)             \
    V(int, ThreadOrientation, 0)
class mwThreadingPatternTurningParams {
    MW_DECLARE_FIELDS(MW_THREADING_TURNING_FIELDS)
};

#define MW_TURNING_FIELDS(V, B)                                           \
    V(int, Pattern, 0)                                                    \
    V(int, RoughType, 0)                                                  \
    V(int, TurningType, 0)                                                \
    V(cadcam::mwTPoint3d<double>, CutoffPosition, {})                     \
    V(int, CuttingSide, 0)                                                \
    V(int, CuttingDirection, 0)                                           \
    V(int, MaterialSide, 0)                                               \
    V(double, DepthStep, 1.0)                                             \
    V(double, Stepover, 1.0)                                              \
    V(double, ArcFitFactor, 0.0)                                          \
    V(bool, ArcFitFlg, false)                                             \
    V(int, ReferencePoint, 0)                                             \
    V(cadcam::mwTPoint3d<double>, CustomReferencePoint, {})               \
    V(int, ReferencePointDefinitionMode, 0)                               \
    V(double, ExtendProfileToStock, 0.0)                                  \
    V(bool, ExtendProfileToStockFlg, false)                               \
    V(bool, ExtendToRotaryCenterFlg, false)                               \
    V(double, HolderClearance, 0.0)                                       \
    V(bool, HolderClearanceFlg, false)                                    \
    V(double, LinkLengthThresholdFactor, 0.0)                             \
    V(int, OffsetGenerator, 0)                                            \
    V(double, PeckingDepth, 0.0)                                          \
    V(double, PeckingRetract, 0.0)                                        \
    V(bool, UsePeckingFlg, false)                                         \
    V(bool, ProfilePassFlg, false)                                        \
    V(double, ThresholdAngle, 0.0)                                        \
    V(double, ToolTiltAngle, 0.0)                                         \
    V(double, ExitExtension, 0.0)                                         \
    V(bool, MultipleCutsFlg, false)                                       \
    V(int, DepthStepMode, 0)                                              \
    V(double, BackUpRetract, 0.0)                                         \
    B(mwTurningStockParams, StockParams, {})                              \
    B(mwMachiningAreaRoughingParams, MachiningAreaRoughingParams, {})     \
    B(mwMachiningAreaBackupParams, MachiningAreaBackupParams, {})         \
    B(mwThreadingPatternTurningParams, ThreadingPatternParams, {})
class mwTurningTpCalcParams {
public:
    enum CuttingSide : int { OUTSIDE = 0, INSIDE = 1, FRONT = 2, BACK = 3 };
    MW_DECLARE_FIELDS(MW_TURNING_FIELDS)
};

// ------------------------------------------------------------------ existing tool path based

// Linking two tool paths (method 4, pattern 4): the end of the first path, the start
// of the second, the link height and the link settings.
#define MW_LINK_2_TOOLPATHS_FIELDS(V, B)                                          \
    V(double, ClearanceDistance, 0.0)                                             \
    V(int, LinkMode, 0)                                                           \
    V(int, LinkTypes, 0)                                                          \
    V(int, LinkDimensions, 0)                                                     \
    V(double, SmoothArcRadius, 0.0)                                               \
    V(cadcam::mwTPoint3d<double>, Orientation, (cadcam::mwTPoint3d<double>(0, 0, 1))) \
    V(double, Height, 0.0)                                                        \
    V(cadcam::mwTPoint3d<double>, FirstToolpathEndPosition, {})                   \
    V(cadcam::mwTPoint3d<double>, FirstToolpathEndOrientation, (cadcam::mwTPoint3d<double>(0, 0, 1))) \
    V(cadcam::mwTPoint3d<double>, SecondToolpathStartPosition, {})                \
    V(cadcam::mwTPoint3d<double>, SecondToolpathStartOrientation, (cadcam::mwTPoint3d<double>(0, 0, 1)))
class mwLink2ToolpathsParams {
    MW_DECLARE_FIELDS(MW_LINK_2_TOOLPATHS_FIELDS)
};

// Following drive curves (method 4, pattern 0; this stand-in's own block): the
// curves are followed moved down along Z by CurveDepth.
#define MW_FOLLOW_CURVES_FIELDS(V, B) \
    V(double, CurveDepth, 0.0)        \
    V(double, ArcTolerance, 0.001)
class mwFollowCurvesParams {
    MW_DECLARE_FIELDS(MW_FOLLOW_CURVES_FIELDS)
};

#define MW_EXISTING_TOOLPATH_FIELDS(V, B)                          \
    V(int, Pattern, 4)                                             \
    B(mwLink2ToolpathsParams, Link2ToolpathsParams, {})            \
    B(mwFollowCurvesParams, FollowCurvesParams, {})
class mwExistingToolpathBasedTpCalcParams {
public:
    enum Pattern : int { FOLLOW_DRIVE_CURVES = 0, LINK_2_TOOLPATHS = 4 };
    MW_DECLARE_FIELDS(MW_EXISTING_TOOLPATH_FIELDS)
};

// ------------------------------------------------------------------ calculation methods

#define MW_TP_CALC_METHODS_FIELDS(V, B)                                                  \
    V(int, Method, 0)                                                                    \
    B(mwTriangleMeshBasedTpCalcParams, TriangleMeshBasedTpCalcParams, {})                \
    B(mwWireframeBasedTpCalcParams, WireframeBasedTpCalcParams, {})                      \
    B(mwHoleMakingBasedTpCalcParams, HoleMakingBasedTpCalcParams, {})                    \
    B(mwTurningTpCalcParams, TurningTpCalcParams, {})                                    \
    B(mwExistingToolpathBasedTpCalcParams, ExistingToolpathBasedTpCalcParams, {})
class mwTpCalcMethodsParams {
public:
    // The calculation methods callers set (numbers as passed).
    enum Method : int {
        UV_CURVES = 0, TRIANGLE_MESH_BASED = 1, WIREFRAME_BASED = 3, EXISTING_TOOLPATH_BASED = 4,
        TURNING = 15, HOLE_MAKING = 32,
    };
    MW_DECLARE_FIELDS(MW_TP_CALC_METHODS_FIELDS)
};

// ------------------------------------------------------------------ multi-cut roughing

#define MW_MULTI_CUTS_ROUGH_FIELDS(V, B)          \
    V(bool, MultiCutsFlg, false) /* direct */     \
    V(int, NumberOfRoughCuts, 0)                  \
    V(double, RoughPassSpacing, 0.0)              \
    V(int, SortType, 0)                           \
    V(double, Stepover, 0.0)
class mwMultiCutsRoughParams {
    MW_DECLARE_FIELDS(MW_MULTI_CUTS_ROUGH_FIELDS)
};

#define MW_DEPTH_CUTS_ROUGH_FIELDS(V, B)          \
    V(bool, DepthCutsFlg, false) /* direct */     \
    V(int, NumberOfRoughCuts, 0)                  \
    V(double, RoughPassSpacing, 0.0)              \
    V(int, SortType, 0)
class mwDepthCutsRoughParams {
    MW_DECLARE_FIELDS(MW_DEPTH_CUTS_ROUGH_FIELDS)
};

// ------------------------------------------------------------------ machining parameters

#define MW_STOCK_REMAIN_FIELDS(V, B)     \
    V(int, StockType, 0)                 \
    V(int, Units, 1)                     \
    V(double, StockRemain, 0.0)          \
    V(double, RadialOffset, 0.0)         \
    V(double, AxialOffset, 0.0)

#define MW_5AX_FIELDS(V, B)                                                                  \
    V(double, CutTolerance, 0.01)                                                            \
    V(double, MaxStepoverDistance, 1.0)                                                      \
    V(double, ClimbStepoverAsMaxStepoverPercentage, 100.0)                                   \
    V(double, ConventionalStepoverAsMaxStepoverPercentage, 100.0)                            \
    V(double, ParallelMachAngleInYX, 0.0)                                                    \
    V(int, MachiningAreaMode, 0)                                                             \
    V(int, MachDirForOneWay, 0)                                                              \
    V(int, StockRemainType, 0)                                                               \
    V(double, StockRemain, 0.0)                                                              \
    V(double, RadialOffset, 0.0)                                                             \
    V(double, AxialOffset, 0.0)                                                              \
    V(int, CurMachType, 0)                                                                   \
    V(int, CurCutType, 0)                                                                    \
    V(int, CurCutOrder, 0)                                                                   \
    V(int, CuttingMethodMode, 0)                                                             \
    V(bool, ReverseCutsFlg, false)                                                           \
    V(double, SpindleSpeed, 0.0)                                                             \
    V(int, SpindleDirection, 0)                                                              \
    V(double, MaxSpindleSpeed, 0.0)                                                          \
    V(double, FeedRate, 0.0)                                                                 \
    V(double, ConventionalFeedRate, 0.0)                                                     \
    V(double, PlungeFeedRate, 0.0)                                                           \
    V(double, RetractFeedRate, 0.0)                                                          \
    V(double, RapidFeedrate, 0.0)                                                            \
    V(double, LinkFeedRate, 0.0)                                                             \
    V(double, AdaptiveLinkFeedRate, 0.0)                                                     \
    V(bool, RapidRetractFlg, false)                                                          \
    V(bool, RapidApproachFlg, false)                                                         \
    V(bool, AdaptiveFeedRateFlg, false)                                                      \
    V(double, MinFeedRateAsFeedRatePercentage, 100.0)                                        \
    V(double, MaxFeedRateAsFeedRatePercentage, 100.0)                                        \
    V(bool, CornerFeedRateReductionFlg, false)                                               \
    V(double, CornerMinFeedRatePercentage, 100.0)                                            \
    V(double, UpFeedRatePercentage, 100.0)                                                   \
    V(double, DownFeedRatePercentage, 100.0)                                                 \
    V(bool, RampSpindleSpeedFlg, false)                                                      \
    V(double, RampSpindleSpeed, 0.0)                                                         \
    V(bool, ExtendToolToInfinityFlg, false) /* direct */                                     \
    V(bool, StepAlongTrajectoryFlg, false)  /* direct */                                     \
    V(double, StepAlongTrajectory, 0.0)     /* direct */                                     \
    V(bool, MultiPassesAndLayersFlg, false) /* direct: first of the two pass-and-layer flags */ \
    V(bool, SortFromBottomFlg, false)       /* direct: second of the two pass-and-layer flags */ \
    V(bool, 2dContainmentFlg, false)        /* direct: the 2D containment curves are used */ \
    V(bool, ContainmentProjectionFlg, false) /* direct: the containment is projected along the axis below */ \
    B(mwAxisDefinition, ContainmentProjectionAxis, {}) /* direct: the containment's projection axis */ \
    V(double, PlungeDepth, 0.0)             /* direct: how far above its level each plunge starts */ \
    V(int, ToolGeometryForCuttingPart, 0)                                                    \
    V(int, ToolGeometryForNonCuttingPart, 0)                                                 \
    B(std::vector<mwCollCtrlOpParams>, CollisionControlOperations, (std::vector<mwCollCtrlOpParams>(4))) \
    B(mwCollCtrlOpStockParams, CollCtrlOpStockParams, {})                                    \
    B(mwCollCtrlParams, CollCtrlParams, {})                                                  \
    B(mwToolAxisControlParams, ToolAxisControlParams, {})                                    \
    B(mwLinkParams, LinkParams, {})                                                          \
    B(mwTpCalcMethodsParams, TpCalcMethodsParams, {})                                        \
    B(mwMultiCutsRoughParams, MultiCutsRoughParams, {})                                      \
    B(mwDepthCutsRoughParams, DepthCutsRoughParams, {})                                      \
    B(std::vector<StockRemainParams>, FixtureStockRemainParams, {})                          \
    B(std::vector<StockRemainParams>, AdditionalStockRemainParams, {})
class mw5axParams {
public:
    // A stock-remain record of a fixture or additional machining surface: type 0 with
    // a single allowance, type 1 with separate radial and axial allowances.
    class StockRemainParams {
    public:
        StockRemainParams() = default;
        StockRemainParams(int stockType, int units) : m_StockType(stockType), m_Units(units) {}
        MW_DECLARE_FIELDS(MW_STOCK_REMAIN_FIELDS)
    };

    void AddFixtureStockRemainParams(const StockRemainParams& p) { m_FixtureStockRemainParams.push_back(p); }
    void AddAdditionalStockRemainParams(const StockRemainParams& p) { m_AdditionalStockRemainParams.push_back(p); }

    MW_DECLARE_FIELDS(MW_5AX_FIELDS)

    // The speed the spindle turns at: the spindle speed, held to the maximum
    // spindle speed where one above 0 is given.
    double GetSpindleSpeedWithinLimit() const {
        const double limit = GetMaxSpindleSpeed();
        return limit > 0.0 && GetSpindleSpeed() > limit ? limit : GetSpindleSpeed();
    }
};
