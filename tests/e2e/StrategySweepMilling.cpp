// The milling machinings of the strategy parameter sweep.

#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Kavri::Testing {

using nlohmann::json;

namespace {

// Unmended in every milling machining of the table.
const std::vector<Unmended> kMilling = {
    {"*/EntryAndExit/ApproachRetract/FirstEntry", kEntryExitNotCut},
    {"*/EntryAndExit/ApproachRetract/LastExit", kEntryExitNotCut},
    {"*/EntryAndExit/ApproachRetract/StartPosUse", kEntryExitNotCut},
    {"*/MovementLevel/RapidMovementGap", kMillingLevels},
    {"*/MovementLevel/SafetyZoneMode", kLevelTiltShowsOnAnotherDocument},
    {"*/MovementLevel/WorkingMovementGap", kMillingLevels},
    {"*/Transition/", kMillingTransitions},
    {"Geometry/CollisionControl", kNeedsObstacle},
};

// Unmended in both orders of the slope's edge.
const std::vector<Unmended> kSlopeEdge = {
    {"*/ExtLeadInOut/LargeAreaLead", kLeadShowsOnlyOnAnotherDocument},
    {"*/ExtLeadInOut/IsLargeAreaLead", kLeadShowsOnlyOnAnotherDocument},
    {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
    {"*/LeadInOut/LeadIn/ArcDiameterAsToolPercent", kMillingLeads},
    {"*/LeadInOut/LeadIn/ArcSweep", kMillingLeads},
    {"*/LeadInOut/LeadOut/ArcDiameterAsToolPercent", kMillingLeads},
    {"*/LeadInOut/LeadOut/ArcSweep", kMillingLeads},
    {"*/LinksParameters/", kMillingLevels},
    {"Geometry/AxisProjection", kChangesNothing},
    {"Geometry/PartAllowance", kChangesNothing},
    {"Geometry/SourceGeometry", kChangesNothing},
    {"Strategy/ArcFitTolerance", kTolerance},
    {"Strategy/ArcInterpolation", kTolerance},
    {"Strategy/CutTolerance", kTolerance},
    {"Strategy/OrderSlices", kChangesNothing},
    {"Strategy/ToolPointContact", kChangesNothing},
};

}  // namespace

std::vector<StrategySweepCase> MillingSweepCases() {
    return {
    {"milling", "pocket-offsets", json::object(),
     With(Without(kMilling, "Geometry/CollisionControl"), {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/LinksParameters/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/SectionLevel/", kChangesNothing},
         {"Geometry/UseStock", kChangesNothing},
         {"Strategy/ClosedPassages", kChangesNothing},
         {"Strategy/CutterRadiusCompensation/", kRoughCompensation},
         {"Strategy/MachiningPriority", kChangesNothing},
         {"Strategy/ToleranceParams/ArcFitTolerance", kChangesNothing},
         {"Strategy/ToleranceParams/ArcInterpolation", kChangesNothing},
     })},
    // Arcs given by width a size apart from the one by share: the switch between them shows.
    {"milling", "face-stock",
     {{"AuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"AuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     With(Without(Without(kMilling, "*/MovementLevel/SafetyZoneMode"), "Geometry/CollisionControl"), {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"Geometry/DrivingPlane/TotalOffsetMode", kOffsetMode},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/MaxZ/Numeric", kOffsetMode},
         {"Geometry/MaxZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/ShapeBorder", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/AutomaticOrientation", kChangesNothing},
     })},
    {"milling", "slope-edge",
     {{"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     With(kMilling, kSlopeEdge, {
     })},
    // Each pass's layers in turn: the links between layers of one pass show.
    {"milling", "slope-edge",
     {{"Strategy/OrderPasses", 1},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     With(kMilling, kSlopeEdge, {
     }),
     "by_pass"},
    {"mould", "rough-offsets", json::object(),
     With(Without(kMilling, "Geometry/CollisionControl"), {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/PointContact", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/CalculateByDepth", kChangesNothing},
         {"Strategy/ClosedOffset", kChangesNothing},
         {"Strategy/FinalContourPass", kChangesNothing},
         {"Strategy/MachiningPriority", kChangesNothing},
         {"Strategy/PassForm", kChangesNothing},
         {"Strategy/ToleranceParams/", kChangesNothing},
         {"Strategy/ZigZag", kChangesNothing},
     })},
    // A wider stepover than the example's: the same kind of passes, in a tenth of the time.
    {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", 4}},
     With(kMilling, {
         {"*/ExtLeadInOut/IsBetween", kMillingLeadGroups},
         {"*/ExtLeadInOut/IsLargeArea", kMillingLeadGroups},
         {"*/ExtLeadInOut/IsSmallArea", kMillingLeadGroups},
         {"*/ExtLeadInOut/IsWithinGroup", kMillingLeadGroups},
         {"*/ExtLeadInOut/BetweenLayers", kMillingLeadGroups},
         {"*/ExtLeadInOut/FirstLeadIn", kMillingLeadGroups},
         {"*/ExtLeadInOut/LastLeadOut", kMillingLeadGroups},
         {"*/ExtLeadInOut/LargeArea", kMillingLeadGroups},
         {"*/ExtLeadInOut/SmallArea", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Fillet", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Fillet", kMillingLeadGroups},
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/ControlGeometryMode", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MachiningBoundary", kChangesNothing},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/PointContact", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/ArcFitTolerance", kTolerance},
         {"Strategy/StrategyImprove", kChangesNothing},
         {"Strategy/ToolPointContact", kChangesNothing},
         {"Strategy/ZigZag", kChangesNothing},
     })},
    {"mould", "plunge-rough", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"Geometry/AxisProjection", kChangesNothing},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MaxZ/TotalOffset", kOffsetMode},
         {"Geometry/MaxZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/MinZ/TotalOffset", kOffsetMode},
         {"Geometry/MinZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/SourceGeometry", kChangesNothing},
     })},
    // The ramp of each type, its bounds and its angle or pitch, where an
    // allowance leaves little room round the islands: the ramps shrink from
    // their largest towards their smallest size.
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 3},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxDiameterPercent", 95},
      {"Geometry/GlobalOffset", 5}},
     {}, "helical_ramp", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 3},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInIsPitch", true},
      {"AuxiliaryTransformations/ExtLeadInOut/IsLeadInMaxDiameterPercent", false},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxDiameterValue", 9},
      {"Geometry/GlobalOffset", 5}},
     {}, "helical_ramp_by_pitch", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 4},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxLengthPercent", 95},
      {"Geometry/GlobalOffset", 5}},
     {}, "zigzag_ramp", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets", {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 5}}, {}, "profile_ramp",
     {"*/ExtLeadInOut/"}},
    // The movement level typed 60 mm high and tilted: the clearance plane runs
    // through the level's point along its orientation, a point level keeps it flat.
    {"milling", "face-stock", [] {
         json set = TiltedLevel("AuxiliaryTransformation/MovementLevel/");
         set["AuxiliaryTransformation/MovementLevel/InheritedZ"] = false;
         set["AuxiliaryTransformation/MovementLevel/Z"] = 60;
         set["AuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth"] = 7;
         set["AuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth"] = 7;
         return set;
     }(),
     With(Without(Without(kMilling, "*/MovementLevel/SafetyZoneMode"), "Geometry/CollisionControl"), {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"Geometry/DrivingPlane/TotalOffsetMode", kOffsetMode},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/MaxZ/Numeric", kOffsetMode},
         {"Geometry/MaxZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/ShapeBorder", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/AutomaticOrientation", kChangesNothing},
     }),
     "tilted_level"},
    // A clamp in the passes' way (see FurnishTheExample): the fixture and its safe gap show.
    {"milling", "pocket-offsets", json::object(), {}, "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"milling", "slope-edge", json::object(), {}, "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "rough-offsets", json::object(), {}, "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", 4}, {"Geometry/UseFixture", true}}, {}, "clamped",
     {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "plunge-rough", json::object(), {}, "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    // The pocket given by the block's outline: its passes at every level meet
    // the block round the pocket unless the gouge or collision check keeps
    // them off it.
    {"milling", "pocket-offsets",
     {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", json::parse(R"([{"object": "block-outline"}])")}},
     {}, "by_the_outline", {"Geometry/GougeCheck", "Geometry/CollisionControl"}},
    // Two of the mould's faces roughed: the levels keep off its other faces
    // only while the gouge or collision check is on.
    {"mould", "rough-offsets",
     {{"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"body": "mould", "face": 2}, {"body": "mould", "face": 3}])")}},
     {}, "two_faces", {"Geometry/GougeCheck", "Geometry/CollisionControl"}},
    };
}

}  // namespace Kavri::Testing
