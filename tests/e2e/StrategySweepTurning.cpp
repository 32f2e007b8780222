// The turning machinings of the strategy parameter sweep.

#include "StrategySweep.h"
#include "TurnedPartSweep.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Kavri::Testing {

using nlohmann::json;

namespace {

// A turning machining entered and linked across at the rapid gap, left at
// the safety gap (or the level's diameter, linked at the safety gap): the
// gaps, their kinds, the last exit and the transition show.
json TurningLinked(int lastExit = 4, int transition = 3) {
    return {{"AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry", 3},
            {"AuxiliaryTransformations/EntryAndExit/ApproachRetract/LastExit", lastExit},
            {"AuxiliaryTransformations/Transition/Type", transition}};
}

// A turning machining entered, linked and left at the level's diameter,
// taken from the part and the stock (and a fixture) rather than the safety
// zone: where the diameter comes from shows.
json LinkedAtTheLevel() {
    json set = TurningLinked(5, 5);
    set["AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry"] = 5;
    set["AuxiliaryTransformations/MovementLevel/SafetyZoneUse"] = false;
    return set;
}

// Every lead on and taken from the defaults, the links' lead-in from the
// default lead-out, the default lead-out left to its default or the lead-in
// it may repeat: the defaults and the switch that repeats them show.
json LeadsFromTheDefaults() {
    const std::string leads = "AuxiliaryTransformations/LeadInOut/";
    return {{leads + "DefaultLeadInLength", 4}, {leads + "DefaultLeadInAngle", 10},
            {leads + "FirstEntryLeadInUse", true}, {leads + "LastExitLeadOutUse", true},
            {leads + "LeadInUse", true},           {leads + "LeadInInherited", 1},
            {leads + "LeadOutUse", true}};
}
const std::vector<const char*> kDefaultLeads = {"*/LeadInOut/Default", "*/LeadInOut/AsDefaultLeadIn"};

// Held in a chuck over the bar's end (see FurnishTheExample), kept off it
// by a safe gap.
json Chucked(json set = json::object()) {
    set["Geometry/UseFixture"] = true;
    set["Geometry/SafeGap"] = 1;
    return set;
}
const std::vector<const char*> kFixture = {"Geometry/UseFixture", "Geometry/SafeGap"};

// The allowance and its offsets left to the part, as the form's lock leaves them.
json AllowanceFromThePart() {
    const json fromModel = {{"fromModel", true}};
    return {{"Geometry/PartAllowance", fromModel}, {"Geometry/GlobalOffset", fromModel},
            {"Geometry/RadialOffset", fromModel}, {"Geometry/AxialOffset", fromModel}};
}

}  // namespace

std::vector<StrategySweepCase> TurningSweepCases() {
    return {
    {"shaft", "face", TurningLinked()},
    {"shaft", "rough", TurningLinked()},
    {"shaft", "finish", TurningLinked()},
    // The second limit half a millimetre inside the groove's wall (the
    // groove is Z -52..-48, its limits a millimetre beyond): moved out it
    // then widens the cut, where a limit beyond the wall changes nothing.
    {"shaft", "groove", [] {
         json set = TurningLinked();
         set["Geometry/SecondAxialLimitation/Numeric"] = -51.5;
         return set;
     }()},
    {"shaft", "part-off", TurningLinked(), nullptr, {},
     {{"AuxiliaryTransformations/LeadInOut/LastExitLeadOutUse", CutsEndOnTheAxis(false)}}},
    {"shaft", "thread", TurningLinked(5, 4)},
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
     "leads", {"*/LeadInOut/"}},
    // Parted off down to an inside diameter: the lead-outs have room.
    {"shaft", "part-off", {{"Geometry/InsideDiameter/Numeric", 10}}, "inside_diameter", {"*/LeadInOut/"}},
    // Entered, linked and left at the level's diameter.
    {"shaft", "rough", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    // A thread linked at the rapid gap, beyond its own level: the transition shows.
    {"shaft", "thread", TurningLinked(4, 3), "rapid_gap_links", {"*/Transition/Type"}},
    // A 55-degree thread: its depth, taken from the model, follows the
    // profile angle and the pitch, where the 60-degree depth of a 1.5 mm
    // pitch is also the depth's default (an angle without a table).
    {"shaft", "thread", {{"Geometry/ThreadProfileAngle", 55}}, "profile_angle", {"Geometry/ThreadProfileAngle"}},
    // A finish whose holder is kept 3 mm off the part: the switch shows.
    {"shaft", "finish", {{"Geometry/HolderClearance", 3}}, "holder_clearance", {"Geometry/UseHolderClearance"}},
    // A blade that reaches 24 mm beyond its holder parts the Ø45.4 bar off
    // with 1.3 mm to spare: the clearance taken from the reach shows as the
    // blade then too short; and, 3 mm kept, as the switch that takes it.
    {"shaft", "part-off", {{"Geometry/HolderClearance", 1.2}}, "holder_clearance", {"Geometry/HolderClearance"}},
    {"shaft", "part-off", {{"Geometry/HolderClearance", 3}, {"Geometry/UseHolderClearance", false}}, "holder_clearance_off", {"Geometry/UseHolderClearance"}},
    // The diameters typed apart from their total offsets (the bar is Ø45.4):
    // which of the two counts shows, the outer one only where the stock is
    // not in use (the stock then gives it).
    {"shaft", "face", {{"Geometry/UseStock", false}, {"Geometry/OuterDiameter/Numeric", 50},
                       {"Geometry/OuterDiameter/TotalOffset", 48}, {"Geometry/InsideDiameter/Numeric", 4},
                       {"Geometry/InsideDiameter/TotalOffset", 6}},
     "diameter_offsets",
     {"Geometry/OuterDiameter/TotalOffsetMode", "Geometry/InsideDiameter/TotalOffsetMode"}},
    {"shaft", "part-off", {{"Geometry/UseStock", false}, {"Geometry/OuterDiameter/Numeric", 50}, {"Geometry/OuterDiameter/TotalOffset", 48},
                           {"Geometry/InsideDiameter/Numeric", 4}, {"Geometry/InsideDiameter/TotalOffset", 6}},
     "diameter_offsets",
     {"Geometry/OuterDiameter/TotalOffsetMode", "Geometry/InsideDiameter/TotalOffsetMode"}},
    // The groove's limits given by their numbers, total offsets typed apart:
    // within the groove (Z -52..-48) and over the shaft's Ø30 on the bar
    // (Ø45.4): which of the two counts shows.
    {"shaft", "groove", {{"Geometry/FirstAxialLimitation/TotalOffset", -48.5},
                         {"Geometry/SecondAxialLimitation/TotalOffset", -51.5},
                         {"Geometry/FirstRadialLimitation/TotalOffset", 35}},
     "limit_offsets",
     {"Geometry/FirstAxialLimitation/TotalOffsetMode", "Geometry/SecondAxialLimitation/TotalOffsetMode",
      "Geometry/FirstRadialLimitation/TotalOffsetMode"}},
    // The other machinings entered, linked and left at the level's diameter.
    {"shaft", "face", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    {"shaft", "finish", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    {"shaft", "groove", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    {"shaft", "part-off", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    {"shaft", "thread", LinkedAtTheLevel(), "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    // Every machining with its leads on, taken from the defaults; the part-off
    // down to an inside diameter where its lead-outs have room.
    {"shaft", "face", LeadsFromTheDefaults(), "default_leads", kDefaultLeads},
    {"shaft", "rough", LeadsFromTheDefaults(), "default_leads", kDefaultLeads},
    {"shaft", "finish", LeadsFromTheDefaults(), "default_leads", kDefaultLeads},
    {"shaft", "groove", LeadsFromTheDefaults(), "default_leads", kDefaultLeads},
    {"shaft", "part-off", [] {
         json set = LeadsFromTheDefaults();
         set["Geometry/InsideDiameter/Numeric"] = 20;
         return set;
     }(), "default_leads", kDefaultLeads},
    {"shaft", "thread", LeadsFromTheDefaults(), "default_leads", kDefaultLeads},
    // The bar held in a chuck beside the last passes: the rough and finish
    // keep off it by the safe gap, the groove's level (taken from the part,
    // the stock and the fixture) clears it.
    {"shaft", "rough", Chucked(), "chucked", kFixture},
    {"shaft", "finish", Chucked(), "chucked", kFixture},
    {"shaft", "groove", Chucked(LinkedAtTheLevel()), "chucked", kFixture},
    // The face's position typed half a millimetre proud of the end, its total
    // offset on the end itself: which of the two counts shows.
    {"shaft", "face", {{"Geometry/Axis/Geometry", nullptr}, {"Geometry/Axis/Numeric", 0.5},
                       {"Geometry/Axis/TotalOffset", 0}},
     "axis_offsets", {"Geometry/Axis/TotalOffsetMode"}},
    // The face's position taken from the part: facing the right end, its
    // material to the right; to the left it is the left end, faced leftwards.
    {"shaft", "face", {{"Geometry/Axis/Geometry", nullptr}, {"Geometry/MaterialSide", 1}}, "material_side",
     {"Geometry/MaterialSide"}},
    // Parted off a millimetre beyond the chuck end, the total offset on the
    // end itself.
    {"shaft", "part-off", {{"Geometry/Axis/Geometry", nullptr}, {"Geometry/Axis/Numeric", -101},
                           {"Geometry/Axis/TotalOffset", -100}},
     "axis_offsets", {"Geometry/Axis/TotalOffsetMode"}},
    // The rough's limits inside the profile, typed apart from their total
    // offsets: along the axis from 5 or 10 mm behind the end to 60 or 65 mm,
    // down to the Ø36 or Ø34 over the Ø30 step. Which of the two counts shows.
    {"shaft", "rough",
     [] {
         json set = TurningLinked();
         set["Geometry/FirstAxialLimitation/Numeric"] = -10;
         set["Geometry/FirstAxialLimitation/TotalOffset"] = -5;
         set["Geometry/SecondAxialLimitation/Numeric"] = -60;
         set["Geometry/SecondAxialLimitation/TotalOffset"] = -65;
         set["Geometry/SecondRadialLimitation/Numeric"] = 34;
         set["Geometry/SecondRadialLimitation/TotalOffset"] = 36;
         return set;
     }(),
     "limit_offsets",
     {"Geometry/FirstAxialLimitation/TotalOffsetMode", "Geometry/SecondAxialLimitation/TotalOffsetMode",
      "Geometry/SecondRadialLimitation/TotalOffsetMode"}},
    // The finish's limits inside the profile, typed apart from their total
    // offsets: along the axis as the rough's; across, between Ø22 or Ø24 and
    // Ø36 or Ø34. Which of the two counts shows.
    {"shaft", "finish",
     [] {
         json set = TurningLinked();
         set["Geometry/FirstAxialLimitation/Numeric"] = -10;
         set["Geometry/FirstAxialLimitation/TotalOffset"] = -5;
         set["Geometry/SecondAxialLimitation/Numeric"] = -60;
         set["Geometry/SecondAxialLimitation/TotalOffset"] = -65;
         return set;
     }(),
     "axial_limit_offsets",
     {"Geometry/FirstAxialLimitation/TotalOffsetMode", "Geometry/SecondAxialLimitation/TotalOffsetMode"}},
    {"shaft", "finish",
     [] {
         json set = TurningLinked();
         set["Geometry/FirstRadialLimitation/Numeric"] = 34;
         set["Geometry/FirstRadialLimitation/TotalOffset"] = 36;
         set["Geometry/SecondRadialLimitation/Numeric"] = 24;
         set["Geometry/SecondRadialLimitation/TotalOffset"] = 22;
         return set;
     }(),
     "radial_limit_offsets",
     {"Geometry/FirstRadialLimitation/TotalOffsetMode", "Geometry/SecondRadialLimitation/TotalOffsetMode"}},
    // Allowances along and across the axis apart from the global one: the
    // kind of allowance shows.
    {"shaft", "finish", {{"Geometry/RadialOffset", 0.2}, {"Geometry/AxialOffset", 0.1}}, "part_allowance",
     {"Geometry/PartAllowance"}},
    {"shaft", "groove", {{"Geometry/RadialOffset", 0.2}, {"Geometry/AxialOffset", 0.1}}, "part_allowance",
     {"Geometry/PartAllowance"}},
    // The groove's inner limit's total offset half a millimetre above its
    // bottom (Ø26): the plunges stop there once it counts.
    {"shaft", "groove", {{"Geometry/SecondRadialLimitation/TotalOffset", 27}}, "inner_limit_offset",
     {"Geometry/SecondRadialLimitation/TotalOffsetMode"}},
    // The bar necked at the groove (the stock is made so before the sweep
    // runs): two regions, cut level after level or one region after the other.
    {"shaft", "rough", TurningLinked(), "necked", {"Strategy/MachiningPriority"}},
    // A face bounded by its diameters rather than the stock (the bar's end
    // turned down to the part's Ø40 first): taken from the part, the outer
    // diameter is the part's; from picked elements, none picked, it is the
    // default one. Where the diameter comes from shows.
    {"shaft", "face", {{"Geometry/UseStock", false}}, "end_turned", {"Geometry/SourceGeometry"}},
    // The rough's outer limit inside the Ø45 bar, typed apart from its total
    // offset (Ø40 or Ø42): the levels step down from the bar to the limit
    // that counts and on from it. Which of the two counts shows.
    {"shaft", "rough", {{"Geometry/FirstRadialLimitation/Numeric", 40}, {"Geometry/FirstRadialLimitation/TotalOffset", 42}},
     "outer_limit_offsets", {"Geometry/FirstRadialLimitation/TotalOffsetMode"}},
    // The rough's holder, 3 mm above the insert's tip, kept 3.5 mm off the
    // part where its clearance is on: the passes then stop farther off the
    // part and leave more on it. The switch shows.
    {"shaft", "rough", {{"Geometry/HolderClearance", 3.5}}, "holder_clearance", {"Geometry/UseHolderClearance"}},
    // The groove blade's holder, 15 mm above its tip, kept 6 mm off the bar
    // where its clearance is on: the plunges through the bar then bring it
    // too near, and the groove is refused. The switch shows.
    {"shaft", "groove", {{"Geometry/HolderClearance", 6}}, "holder_clearance", {"Geometry/UseHolderClearance"}},
    // A face whose holder clearance is typed but switched off: the holder
    // passes nearer the stock it faces than that, so with the switch on the
    // face is refused. The switch shows.
    {"shaft", "face", {{"Geometry/HolderClearance", 1}, {"Geometry/UseHolderClearance", false}}, "holder_clearance_off", {"Geometry/UseHolderClearance"}},
    // The shaft carrying an allowance of its own (see FurnishTheExample),
    // the allowance left to the part: taken from the part, the shaft's
    // outline is offset by it; from the picked shaft it is not, and the
    // passes leave none. Where the geometry comes from shows.
    {"shaft", "finish", AllowanceFromThePart(), "own_allowance", {"Geometry/SourceGeometry"}},
    {"shaft", "groove", AllowanceFromThePart(), "own_allowance", {"Geometry/SourceGeometry"}},
    // The groove finished along its walls and over the groove's edges, its
    // tolerance finer than the blade's corner radius allows one chord to
    // each corner: the chords the blade's corners wrap the edges in show.
    {"shaft", "groove", {{"Strategy/StrategyType", 1}, {"Strategy/CutTolerance", 0.05}}, "profile_pass",
     {"Strategy/CutTolerance"}},
    // The finish with the rough's R0.8 insert (see FurnishTheExample), its
    // arc tolerance finer than its cut tolerance: how finely the corners the
    // arcs take the place of are chorded shows.
    {"shaft", "finish", {{"Strategy/CutTolerance", 0.08}, {"Strategy/ArcFitTolerance", 0.15}}, "round_nose",
     {"Strategy/ArcFitTolerance"}},
    // A hexagonal bar (see FurnishTheExample), the finish bounded by it: its
    // turned outline is cut at fewer angles about the corners at a coarser
    // geometry quality and reaches them less nearly; the first level, the
    // pass ends and the plunges' entries move with it.
    {"shaft", "rough", json::object(), "hexagonal_bar", {"Geometry/GeometryQuality"}},
    {"shaft", "finish", {{"Geometry/UseStock", true}}, "hexagonal_bar", {"Geometry/GeometryQuality"}},
    {"shaft", "groove", json::object(), "hexagonal_bar", {"Geometry/GeometryQuality"}},
    // The rough's arc tolerance finer than its cut tolerance: how finely the
    // insert's nose is chorded for the arcs its cusp passes get round the
    // shaft's shoulders shows.
    {"shaft", "rough", {{"Strategy/CutTolerance", 0.08}, {"Strategy/ArcFitTolerance", 0.15}}, "arc_tolerance",
     {"Strategy/ArcFitTolerance"}},
    };
}

namespace {

// What the turned parts' machinings, as their jobs write them, hold that
// leaves some values without effect: links in the work plane, which a last
// exit set to the work plane repeats; the face a single pass (no link for
// the transition to set); the part-off down to the axis, where a lead-out
// has no room.
std::vector<Unseen> UnseenOnTurnedParts(const std::string& machining) {
    const std::string aux = "AuxiliaryTransformations/";
    std::vector<Unseen> unseen = {
        {aux + "EntryAndExit/ApproachRetract/LastExit", ExitRepeatsAWorkPlaneEntry(aux + "EntryAndExit/ApproachRetract/")}};
    if (machining == "face") unseen.push_back({aux + "Transition/Type", OneCut()});
    if (machining == "part-off") {
        unseen.push_back({aux + "LeadInOut/LastExitLeadOutUse", CutsEndOnTheAxis(false)});
        unseen.push_back({aux + "LeadInOut/LeadOutUse", CutsEndOnTheAxis(true)});
    }
    return unseen;
}

}  // namespace

// The turned parts the turning machinings are swept on: the suite's first,
// every one of them under `make sweep`.
constexpr unsigned kSweptTurnedParts = 8, kSuiteTurnedParts = 1;

std::vector<GeneratedSweepDocument> TurningGeneratedDocuments() {
    // Each example machining's strategy, as the turned part's jobs machine it.
    struct Machined {
        const char* machining;  // of the shaft
        const char* job;
        const char* id;
    };
    static const Machined kMachined[] = {
        {"face", "features", "face"},           {"rough", "turn", "rough-outside"},
        {"finish", "finish", "finish"},         {"groove", "features", "groove-outside"},
        {"part-off", "features", "cut-off"},    {"thread", "features", "thread-outside"},
    };
    std::vector<GeneratedSweepDocument> documents;
    for (const Machined& m : kMachined) {
        unsigned drawn = 0;
        for (unsigned seed = 1; seed <= kTurnedPartSweepSeeds && drawn < kSweptTurnedParts; ++seed) {
            const TurnedPart part = DrawTurnedPart(seed);
            bool has = false;
            for (const TurnedJob& job : TurnedPartJobs(part))
                for (const json& machining : job.machinings) has = has || (job.name == m.job && machining["id"] == m.id);
            // The thread insert's depth reaches pitches up to 1.73 mm.
            if (!has || (std::string(m.id) == "thread-outside" && part.outsideThread->pitch > 1.5)) continue;
            const std::string job = m.job, id = m.id;
            const auto write = [seed, job, id](const std::filesystem::path& folder) {
                const TurnedPart t = DrawTurnedPart(seed);
                for (const TurnedJob& j : TurnedPartJobs(t)) {
                    if (j.name != job) continue;
                    WriteTurnedSolid(t.Section(true), folder / "part.brep");
                    if (j.hexagonalBar) WriteHexagonalBar(j.stock[1].r, t.length, *j.hexagonalBar, folder / "stock.brep");
                    else WriteTurnedSolid(j.stock, folder / "stock.brep");
                    json kept = json::array();
                    for (const json& machining : j.machinings)
                        if (machining["id"] == id) kept.push_back(machining);
                    // The thread's holder reaching past the shoulders beside
                    // it, so that the thread is cut rather than refused.
                    json tools = j.tools;
                    for (json& tool : tools)
                        if (tool["id"] == "thread-60") tool["parameters"]["HolderExtension"] = 30;
                    return turned_sweep::Document(tools, kept);
                }
                return json();
            };
            documents.push_back({"shaft", m.machining, "turned_part_seed" + std::to_string(seed), id, write,
                                 UnseenOnTurnedParts(m.machining), drawn >= kSuiteTurnedParts});
            ++drawn;
        }
    }
    return documents;
}

}  // namespace Kavri::Testing
