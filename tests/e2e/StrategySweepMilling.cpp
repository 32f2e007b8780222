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
    {"*/MovementLevel/SafetyZoneMode", kLevelTiltShowsOnAnotherDocument},
    {"*/Transition/", kMillingTransitions},
    {"Geometry/CollisionControl", kNeedsObstacle},
};

// Unmended in both orders of the slope's edge.
const std::vector<Unmended> kSlopeEdge = {
    {"*/ExtLeadInOut/LargeAreaLead", kLeadShowsOnlyOnAnotherDocument},
    {"*/ExtLeadInOut/IsLargeAreaLead", kLeadShowsOnlyOnAnotherDocument},
    {"*/EntryAndExit/UseRampOnExit", kRampOnEntryExitNotSent},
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

// The machining started from a start position of its own, low over the part
// (its height taken from the part, not from the entry kind): the entry kinds,
// the exit as the entry and the start position's values show.
json FromStartPosition(const std::string& auxiliary) {
    const std::string group = auxiliary + "/EntryAndExit/ApproachRetract/";
    return {{group + "StartPosUse", true}, {group + "StartPosX", 10}, {group + "StartPosY", -20},
            {group + "InheritedStartPosZ", false}};
}

}  // namespace

std::vector<StrategySweepCase> MillingSweepCases() {
    return {
    {"milling", "pocket-offsets", json::object(),
     With(Without(kMilling, "Geometry/CollisionControl"), {
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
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
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
         {"*/EntryAndExit/UseRampOnExit", kRampOnEntryExitNotSent},
         {"*/LeadInOut/", kMillingLeads},
         {"*/MovementLevel/RapidMovementGap", kMillingLevels},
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
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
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
         {"*/ExtLeadInOut/IsBetweenGroups", kCuspLinksStayDown},
         {"*/ExtLeadInOut/IsBetweenLayersLeadIn", kCuspLinksStayDown},
         {"*/ExtLeadInOut/IsBetweenLayersLeadOut", kCuspLinksStayDown},
         {"*/ExtLeadInOut/IsSmallArea", kCuspLinksStayDown},
         {"*/ExtLeadInOut/IsWithinGroup", kCuspLinksStayDown},
         {"*/ExtLeadInOut/BetweenLayersLeadIn", kCuspLinksStayDown},
         {"*/ExtLeadInOut/BetweenLayersLeadOut", kCuspLinksStayDown},
         {"*/ExtLeadInOut/FirstLeadInInheritedZ", kUserPointHeight},
         {"*/ExtLeadInOut/LastLeadOutInheritedZ", kUserPointHeight},
         {"*/ExtLeadInOut/SmallArea", kCuspLinksStayDown},
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
         {"*/EntryAndExit/UseRampOnExit", kRampOnEntryExitNotSent},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"*/MovementLevel/RapidMovementGap", kChangesNothing},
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
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
         {"*/EntryAndExit/UseRampOnExit", kRampOnEntryExitNotSent},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"*/MovementLevel/RapidMovementGap", kMillingLevels},
         {"*/MovementLevel/WorkingMovementGap", kMillingLevels},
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
         {"*/EntryAndExit/UseRampOnEntry", kRampOnEntryExitNotSent},
         {"*/EntryAndExit/UseRampOnExit", kRampOnEntryExitNotSent},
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
    {"milling", "pocket-offsets", FromStartPosition("AuxiliaryTransformations"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"milling", "face-stock", FromStartPosition("AuxiliaryTransformation"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"milling", "slope-edge", FromStartPosition("ProfileAuxiliaryTransformation"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "rough-offsets", FromStartPosition("AuxiliaryTransformation"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "finish-cusp-offsets", FromStartPosition("AuxiliaryTransformation"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "plunge-rough", FromStartPosition("AuxiliaryTransformation"), {}, "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    // Links between areas longer than a millimetre leave the surface: the
    // large area's leads and the clearance plane they cross at show.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"AuxiliaryTransformation/Transition/AreaLargeMinDistanceValue", 1}}, {},
     "links_over_the_part", {"*/ExtLeadInOut/", "*/MovementLevel/"}},
    // The raster in two layers: the large links between layers leave the
    // surface and take their own leads.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/PassForm", 0}, {"Strategy/Layers/LayersNumber", 2}}, {},
     "raster_in_layers", {"*/ExtLeadInOut/"}},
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
