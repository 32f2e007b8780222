// The turning machinings of the strategy parameter sweep.

#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Kavri::Testing {

using nlohmann::json;

namespace {

// Unmended in every turning machining of the table.
const std::vector<Unmended> kTurning = {
    {"*/LeadInOut/AsDefaultLeadIn", kAsDefaultLeadIn},
    {"*/LeadInOut/Default", kDefaultLeadsWhereTaken},
};

// A turning machining entered and linked across at the rapid gap, left at
// the safety gap (or the level's diameter, linked at the safety gap): the
// gaps, their kinds, the last exit and the transition show.
json TurningLinked(int lastExit = 4, int transition = 3) {
    return {{"AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry", 3},
            {"AuxiliaryTransformations/EntryAndExit/ApproachRetract/LastExit", lastExit},
            {"AuxiliaryTransformations/Transition/Type", transition}};
}

}  // namespace

std::vector<StrategySweepCase> TurningSweepCases() {
    return {
    {"shaft", "face", TurningLinked(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/Axis/", kChangesNothing},
         {"Geometry/HolderClearance", kHolder},
         {"Geometry/MaterialSide", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/CutTolerance", kTolerance},
         {"Strategy/TurningParams/", kChangesNothing},
     })},
    {"shaft", "rough", TurningLinked(),
     With(Without(kTurning, "*/LeadInOut/Default"), {
         {"Geometry/FirstAxialLimitation/", kChangesNothing},
         {"Geometry/FirstRadialLimitation/", kChangesNothing},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/SecondAxialLimitation/", kChangesNothing},
         {"Geometry/SecondRadialLimitation/", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/ArcFitTolerance", kTolerance},
         {"Strategy/ArcInterpolation", kTolerance},
         {"Strategy/CutTolerance", kTolerance},
         {"Strategy/MachiningPriority", kChangesNothing},
     })},
    {"shaft", "finish", TurningLinked(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/FirstAxialLimitation/", kChangesNothing},
         {"Geometry/FirstRadialLimitation/", kChangesNothing},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/PartAllowance", kChangesNothing},
         {"Geometry/SecondAxialLimitation/", kChangesNothing},
         {"Geometry/SecondRadialLimitation/", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
         {"Strategy/ArcFitTolerance", kTolerance},
         {"Strategy/CutTolerance", kTolerance},
     })},
    // The second limit half a millimetre inside the groove's wall (the
    // groove is Z -52..-48, its limits a millimetre beyond): moved out it
    // then widens the cut, where a limit beyond the wall changes nothing.
    {"shaft", "groove", [] {
         json set = TurningLinked();
         set["Geometry/SecondAxialLimitation/Numeric"] = -51.5;
         return set;
     }(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GrooveCuttingSide", kChangesNothing},
         {"Geometry/PartAllowance", kChangesNothing},
         {"Geometry/SafeGap", kNeedsObstacle},
         {"Geometry/SecondRadialLimitation/TotalOffsetMode", kOffsetMode},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/ArcFitTolerance", kTolerance},
         {"Strategy/ArcInterpolation", kTolerance},
         {"Strategy/CutTolerance", kTolerance},
     })},
    {"shaft", "part-off", TurningLinked(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/Axis/", kChangesNothing},
         {"Strategy/CutTolerance", kTolerance},
     })},
    {"shaft", "thread", TurningLinked(5, 4),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyMovementType", kThreadOwnLevels},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
     })},
    // Every lead on, each of its own length and angle, the links' lead-in
    // and lead-out from the defaults, the first entry's of its own, the last
    // exit's its own as a lead-out given from the default lead-in's kind.
    {"shaft", "rough",
     {{"AuxiliaryTransformations/LeadInOut/DefaultLeadInLength", 4},
      {"AuxiliaryTransformations/LeadInOut/DefaultLeadInAngle", 10},
      {"AuxiliaryTransformations/LeadInOut/DefaultLeadOutLength", 6},
      {"AuxiliaryTransformations/LeadInOut/DefaultLeadOutAngle", 40},
      {"AuxiliaryTransformations/LeadInOut/FirstEntryLeadInUse", true},
      {"AuxiliaryTransformations/LeadInOut/FirstEntryLeadInInherited", 2},
      {"AuxiliaryTransformations/LeadInOut/FirstEntryLeadInLength", 3},
      {"AuxiliaryTransformations/LeadInOut/FirstEntryLeadInAngle", 20},
      {"AuxiliaryTransformations/LeadInOut/LastExitLeadOutUse", true},
      {"AuxiliaryTransformations/LeadInOut/LastExitLeadOutInherited", 0},
      {"AuxiliaryTransformations/LeadInOut/LastExitLeadOutLength", 7},
      {"AuxiliaryTransformations/LeadInOut/LastExitLeadOutAngle", 30},
      {"AuxiliaryTransformations/LeadInOut/LeadInUse", true},
      {"AuxiliaryTransformations/LeadInOut/LeadInLength", 2},
      {"AuxiliaryTransformations/LeadInOut/LeadInAngle", 15},
      {"AuxiliaryTransformations/LeadInOut/LeadOutUse", true},
      {"AuxiliaryTransformations/LeadInOut/LeadOutLength", 8},
      {"AuxiliaryTransformations/LeadInOut/LeadOutAngle", 50}},
     {{"*/LeadInOut/AsDefaultLeadIn", kAsDefaultLeadIn}}, "leads", {"*/LeadInOut/"}},
    // Parted off down to an inside diameter: the lead-outs have room.
    {"shaft", "part-off", {{"Geometry/InsideDiameter/Numeric", 10}}, kTurning, "inside_diameter", {"*/LeadInOut/"}},
    // Entered, linked and left at the level's diameter, taken from the part
    // and the stock rather than the safety zone: where the diameter comes
    // from shows.
    {"shaft", "rough",
     [] {
         json set = TurningLinked(5, 5);
         set["AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry"] = 5;
         set["AuxiliaryTransformations/MovementLevel/SafetyZoneUse"] = false;
         return set;
     }(),
     Without(kTurning, "*/LeadInOut/Default"), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    // A thread linked at the rapid gap, beyond its own level: the transition shows.
    {"shaft", "thread", TurningLinked(4, 3), kTurning, "rapid_gap_links", {"*/Transition/Type"}},
    // A 55-degree thread: its depth, taken from the model, follows the
    // profile angle and the pitch, where the 60-degree depth of a 1.5 mm
    // pitch is also the depth's default (an angle without a table).
    {"shaft", "thread", {{"Geometry/ThreadProfileAngle", 55}}, kTurning, "profile_angle", {"Geometry/ThreadProfileAngle"}},
    // A finish whose holder is kept 3 mm off the part: the switch shows.
    {"shaft", "finish", {{"Geometry/HolderClearance", 3}}, kTurning, "holder_clearance", {"Geometry/UseHolderClearance"}},
    // A blade that reaches 24 mm beyond its holder parts the Ø45.4 bar off
    // with 1.3 mm to spare: the clearance taken from the reach shows as the
    // blade then too short; and, 3 mm kept, as the switch that takes it.
    {"shaft", "part-off", {{"Geometry/HolderClearance", 1.2}}, kTurning, "holder_clearance", {"Geometry/HolderClearance"}},
    {"shaft", "part-off", {{"Geometry/HolderClearance", 3}, {"Geometry/UseHolderClearance", false}}, kTurning,
     "holder_clearance_off", {"Geometry/UseHolderClearance"}},
    // The diameters typed apart from their total offsets (the bar is Ø45.4):
    // which of the two counts shows, the outer one on a face only where the
    // stock does not bound the passes.
    {"shaft", "face", {{"Geometry/UseStock", false}, {"Geometry/OuterDiameter/Numeric", 50},
                       {"Geometry/OuterDiameter/TotalOffset", 48}, {"Geometry/InsideDiameter/Numeric", 4},
                       {"Geometry/InsideDiameter/TotalOffset", 6}},
     kTurning, "diameter_offsets",
     {"Geometry/OuterDiameter/TotalOffsetMode", "Geometry/InsideDiameter/TotalOffsetMode"}},
    {"shaft", "part-off", {{"Geometry/OuterDiameter/Numeric", 50}, {"Geometry/OuterDiameter/TotalOffset", 48},
                           {"Geometry/InsideDiameter/Numeric", 4}, {"Geometry/InsideDiameter/TotalOffset", 6}},
     kTurning, "diameter_offsets",
     {"Geometry/OuterDiameter/TotalOffsetMode", "Geometry/InsideDiameter/TotalOffsetMode"}},
    // The groove's limits given by their numbers, total offsets typed apart:
    // within the groove (Z -52..-48) and over the shaft's Ø30 on the bar
    // (Ø45.4): which of the two counts shows.
    {"shaft", "groove", {{"Geometry/FirstAxialLimitation/TotalOffset", -48.5},
                         {"Geometry/SecondAxialLimitation/TotalOffset", -51.5},
                         {"Geometry/FirstRadialLimitation/TotalOffset", 35}},
     kTurning, "limit_offsets",
     {"Geometry/FirstAxialLimitation/TotalOffsetMode", "Geometry/SecondAxialLimitation/TotalOffsetMode",
      "Geometry/FirstRadialLimitation/TotalOffsetMode"}},
    };
}

}  // namespace Kavri::Testing
