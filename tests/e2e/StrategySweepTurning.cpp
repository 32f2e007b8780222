// The turning machinings of the strategy parameter sweep.

#include "ParameterSweep.h"
#include "StrategySweep.h"
#include "TurnedPartSweep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <regex>
#include <set>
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

// A value `defaults` lists, as a number in its unit; nothing where it lists none.
std::optional<double> Listed(const Shown& s, const std::string& path) {
    const auto v = s.values.find(path);
    if (v == s.values.end()) return std::nullopt;
    const std::optional<Number> n = ParseNumber(v->second);
    return n ? std::optional<double>(n->value) : std::nullopt;
}

bool ListedAs(const Shown& s, const std::string& path, const std::string& value) {
    const auto v = s.values.find(path);
    return v != s.values.end() && v->second == value;
}

// The points each of the path's working sections feeds through, in the world frame.
using Point3 = std::array<double, 3>;
std::vector<std::vector<Point3>> WorkingRuns(const Shown& s) {
    std::vector<std::vector<Point3>> runs;
    bool working = false;
    for (const json& stage : s.stages) {
        const std::string kind = stage.value("kind", "");
        if (kind == "SectionBegin") {
            working = stage.value("section", 0) == 4;
            if (working) runs.emplace_back();
        } else if (kind == "SectionEnd") {
            working = false;
        } else if (working && stage.contains("point")) {
            runs.back().push_back({stage["point"][0].get<double>(), stage["point"][1].get<double>(), stage["point"][2].get<double>()});
        }
    }
    return runs;
}

std::vector<Point3> WorkingPoints(const Shown& s) {
    std::vector<Point3> points;
    for (const std::vector<Point3>& run : WorkingRuns(s)) points.insert(points.end(), run.begin(), run.end());
    return points;
}

// The picked elements are the part's bodies, all of them, none excluded and
// none carrying an allowance of its own: the part and the picked elements
// give one outline.
Property ElementsAreThePart() {
    return {"the picked elements are the part's bodies, whole", [](const Shown& s) {
                const json& m = s.document["machinings"][0];
                const json& part = s.document.contains("part") ? s.document["part"] : s.document["parts"][0];
                if (part.contains("bodyAllowances") || !ListedAs(s, "Geometry/ExcludedGeometries", "\"\"")) return false;
                std::set<std::string> picked, bodies;
                for (const json& e : m["parameters"].value("Geometry/Elements", json::array()))
                    if (e.contains("object") && e.size() == 1) picked.insert(e["object"].get<std::string>());
                for (const json& b : part["bodies"]) bodies.insert(b.get<std::string>());
                return !picked.empty() && picked == bodies;
            }};
}

// A face or cut-off whose position is picked or typed, whose diameters the
// stock gives (with the stock in use both are worked out from it, or typed)
// and that leaves no axial allowance (whose sign a cut-off takes from where
// the source lies): neither the part nor picked elements give it anything.
Property NothingFromTheSource() {
    return {"the position is picked or typed, the stock gives the diameters, no axial allowance", [](const Shown& s) {
                const bool placed = !ListedAs(s, "Geometry/Axis/Geometry", "(none)") ||
                                    ListedAs(s, "Geometry/Axis/TotalOffsetMode", "false");
                const auto axial = Listed(s, "Geometry/AxialOffset");
                return placed && ListedAs(s, "Geometry/UseStock", "true") && axial && *axial == 0.0;
            }};
}

// A thread cutter traced at its tip (the trace point not fixed), which a
// tilt turns about the point its path runs along the thread, and a part that
// keeps clear of the insert beyond the thread's ends (`clear` judges the
// document's part there): the tilt moves nothing the path holds, and the
// insert it turns meets no shoulder beyond the thread.
Property TurnedAboutItsTip(std::function<bool(const Shown&)> clear) {
    return {"a thread cutter traced at its tip, no shoulder beyond the thread within the insert's reach",
            [clear = std::move(clear)](const Shown& s) {
                const json& m = s.document["machinings"][0];
                bool cutter = false;
                for (const json& tool : s.document["tools"])
                    cutter = cutter || (tool["id"] == m["tool"] && tool["logic"] == "ThreadTurningCutter");
                return cutter && ListedAs(s, "Strategy/TurningParams/FixTracePoint", "false") && clear(s);
            }};
}

// The face's material side left to Auto, its cuts all lying on the face's
// right (towards the free end): Auto faces the material there, as Right does.
Property FacedRightwards() {
    return {"Auto faces the material on the face's right, its cuts all lying there", [](const Shown& s) {
                if (!ListedAs(s, "Geometry/MaterialSide", "0 (Auto)")) return false;
                const std::string mode = s.values.count("Geometry/Axis/TotalOffsetMode") ? s.values.at("Geometry/Axis/TotalOffsetMode") : "";
                const auto at = Listed(s, mode == "false" ? "Geometry/Axis/Numeric" : "Geometry/Axis/TotalOffset");
                // The machine frame's Z along the world's, its origin as listed.
                static const std::regex frame("^origin \\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\) mm, X \\(1, 0, 0\\), Z \\(0, 0, 1\\)$");
                std::smatch origin;
                const auto cs = s.values.find("Geometry/Axis/CoordinateSystem");
                if (!at || cs == s.values.end() || !std::regex_match(cs->second, origin, frame)) return false;
                const double face = std::stod(origin[3]) + *at;
                const std::vector<Point3> points = WorkingPoints(s);
                return !points.empty() && std::all_of(points.begin(), points.end(),
                                                      [face](const auto& p) { return p[2] >= face - 1e-6; });
            }};
}

// The arcs held to the cut tolerance: the passes keep within CutTolerance,
// so an arc tolerance above a third of it bounds nothing finer.
Property CutToleranceHoldsTheArcs() {
    return {"the cut tolerance holds the arcs finer than the arc tolerance (under a third of it)", [](const Shown& s) {
                const auto arcs = Listed(s, "Strategy/ArcFitTolerance"), cut = Listed(s, "Strategy/CutTolerance");
                return arcs && cut && *cut > 0 && *arcs >= 3 * *cut && ListedAs(s, "Strategy/ArcInterpolation", "true");
            }};
}

// A groove cut by plunges and steps along and across the axis only: nothing
// of it is chorded, so no tolerance takes part.
Property CutsAlongAndAcrossTheAxis() {
    return {"the groove's cuts all run along or across the axis", [](const Shown& s) {
                if (!ListedAs(s, "Strategy/StrategyType", "0 (Groove)")) return false;
                std::size_t moves = 0;
                for (const std::vector<Point3>& run : WorkingRuns(s))
                    for (std::size_t i = 1; i < run.size(); ++i, ++moves) {
                        const double dx = std::hypot(run[i][0] - run[i - 1][0], run[i][1] - run[i - 1][1]);
                        const double dz = std::abs(run[i][2] - run[i - 1][2]);
                        if (dx > 1e-6 && dz > 1e-6) return false;
                    }
                return moves > 0;
            }};
}

// Every plunge, from where it enters to its bottom, no longer than the dive
// step, or the pecks backing off by nothing (ReboundValue 0): chip breaking
// moves the blade nowhere else.
Property NoPeckBacksOff() {
    return {"no plunge is longer than the dive step, or the rebound is 0", [](const Shown& s) {
                const auto step = Listed(s, "Strategy/DiveStep"), rebound = Listed(s, "Strategy/ReboundValue");
                if (rebound && *rebound == 0.0) return true;
                const std::vector<std::vector<Point3>> runs = WorkingRuns(s);
                if (!step || runs.empty()) return false;
                for (const std::vector<Point3>& run : runs) {
                    double lo = 1e300, hi = -1e300;
                    for (const Point3& p : run) lo = std::min(lo, std::hypot(p[0], p[1])), hi = std::max(hi, std::hypot(p[0], p[1]));
                    if (hi - lo > *step + 1e-6) return false;
                }
                return true;
            }};
}

// The groove plunged at one place along the axis, as wide as the blade: no
// side of it is cut before a plunge to back off onto.
Property PlungedAtOnePlace() {
    return {"every plunge runs at one place along the axis", [](const Shown& s) {
                const std::vector<Point3> points = WorkingPoints(s);
                if (points.empty()) return false;
                const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                                          [](const auto& a, const auto& b) { return a[2] < b[2]; });
                return (*hi)[2] - (*lo)[2] < 0.05;
            }};
}

// A groove's walls in the machining's frame: its higher wall along the axis
// (where the floor is wider, the floor's) and its mouth's diameter.
struct GrooveWalls {
    double high, mouth;
};

// The groove's first limit of `group` (along the axis, or across it) at or
// beyond the groove's higher wall or its mouth: it bounds nothing of the
// groove, and moved farther out neither.
Property LimitBeyondTheGroove(const std::string& group, GrooveWalls walls) {
    return {group + "Numeric lies beyond the groove", [group, walls](const Shown& s) {
                constexpr double kTouch = 1e-3;
                const auto number = Listed(s, group + "Numeric");
                const bool axial = group.find("Axial") != std::string::npos;
                return number && *number >= (axial ? walls.high : walls.mouth) - kTouch;
            }};
}

// The limit's total offset not typed apart from its number: the total kept
// is the number plus the picked geometry's offset, so which of the two counts
// changes nothing.
Property TotalKeptWithTheNumber(const std::string& group) {
    return {group + "TotalOffset is not typed apart from its number", [group](const Shown& s) {
                return !s.document["machinings"][0]["parameters"].contains(group + "TotalOffset");
            }};
}

// The radius of a turned profile's outside at `z`: the farthest its edges
// crossing there reach; 0 where none does.
double RadiusAt(const std::vector<RZ>& profile, double z) {
    double r = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const RZ& a = profile[i];
        const RZ& b = profile[(i + 1) % profile.size()];
        if ((a.z - z) * (b.z - z) > 0 || a.z == b.z) continue;
        r = std::max(r, a.r + (b.r - a.r) * (z - a.z) / (b.z - a.z));
    }
    return r;
}

// The stock stands clear over the part all along it, so that what the rough
// clears is one region: levels and regions are one order. `clear` judges the
// document's stock.
Property OneRegionToRough(std::function<bool(const Shown&)> clear) {
    return {"the stock stands clear over the part all along it: one region to rough", std::move(clear)};
}

// The shaft's bar (one cylinder about the axis over the whole shaft) stands
// over its largest Ø40.
bool BarOverTheShaft(const Shown& s) {
    const json& stock = s.document["stock"]["bodies"];
    if (stock.size() != 1) return false;
    for (const json& body : s.document["bodies"])
        if (body["id"] == stock[0] && body.contains("cylinder"))
            return body["cylinder"]["radius"].get<double>() > 20 && body["cylinder"]["axis"] == json({0, 0, 1});
    return false;
}

// What each turning machining's values in use leave unseen on any of its
// documents, by what the document is; `oneRegion` and `groove` judge the
// document's own stock and groove.
std::vector<Unseen> TurningUnseen(const std::string& machining, std::function<bool(const Shown&)> oneRegion,
                                  std::optional<GrooveWalls> groove) {
    std::vector<Unseen> unseen = {{"Geometry/UseHolderClearance", HolderMeetsNoStock()},
                                  {"Geometry/UseHolderClearance", NoHolderClearanceKept()}};
    for (const char* limit : {"FirstAxialLimitation/", "SecondAxialLimitation/", "FirstRadialLimitation/",
                              "SecondRadialLimitation/", "Axis/", "OuterDiameter/", "InsideDiameter/"}) {
        const std::string group = std::string("Geometry/") + limit;
        unseen.push_back({group + "TotalOffsetMode", TotalKeptWithTheNumber(group)});
    }
    if (machining == "face" || machining == "part-off") unseen.push_back({"Geometry/SourceGeometry", NothingFromTheSource()});
    if (machining == "face") unseen.push_back({"Geometry/MaterialSide", FacedRightwards()});
    if (machining == "part-off") unseen.push_back({"Geometry/HolderClearance", BladeReachesPastItsPlunges()});
    if (machining == "rough" || machining == "finish") unseen.push_back({"Strategy/ArcFitTolerance", CutToleranceHoldsTheArcs()});
    if (machining == "rough") {
        unseen.push_back({"Strategy/MachiningPriority", OneRegionToRough(std::move(oneRegion))});
        unseen.push_back({"Strategy/MachiningPriority", OneRegionUnderTheFirstCut()});
    }
    if (machining == "finish" || machining == "groove") {
        unseen.push_back({"Geometry/PartAllowance", OneAllowanceEitherWay()});
        unseen.push_back({"Geometry/SourceGeometry", ElementsAreThePart()});
    }
    if (machining == "groove") {
        unseen.push_back({"Strategy/CutTolerance", CutsAlongAndAcrossTheAxis()});
        unseen.push_back({"Strategy/ChipBreaking", NoPeckBacksOff()});
        unseen.push_back({"Strategy/LoclalExit", PlungedAtOnePlace()});
        if (groove)
            for (const char* limit : {"Geometry/FirstAxialLimitation/", "Geometry/FirstRadialLimitation/"})
                unseen.push_back({std::string(limit) + "Numeric", LimitBeyondTheGroove(limit, *groove)});
    }
    return unseen;
}

StrategySweepCase OnTheExample(const char* machining, json set) {
    return {"shaft", machining, std::move(set), nullptr, {},
            TurningUnseen(machining, BarOverTheShaft, std::nullopt)};
}

}  // namespace

std::vector<StrategySweepCase> TurningSweepCases() {
    return {
    OnTheExample("face", TurningLinked()),
    OnTheExample("rough", TurningLinked()),
    OnTheExample("finish", TurningLinked()),
    // The second limit half a millimetre inside the groove's wall (the
    // groove is Z -52..-48, its limits a millimetre beyond): moved out it
    // then widens the cut, where a limit beyond the wall changes nothing.
    OnTheExample("groove", [] {
        json set = TurningLinked();
        set["Geometry/SecondAxialLimitation/Numeric"] = -51.5;
        return set;
    }()),
    [] {
        StrategySweepCase c = OnTheExample("part-off", TurningLinked());
        c.unseen.push_back({"AuxiliaryTransformations/LeadInOut/LastExitLeadOutUse", CutsEndOnTheAxis(false)});
        return c;
    }(),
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
    // A 55-degree thread cut with a 55-degree insert: its depth, taken from
    // the model, follows the profile angle and the pitch.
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
    // The finish's limitations taken from the part bound the chuck's area: the
    // limits offset widens them without the stock.
    {"shaft", "finish", Chucked(), "chucked", {"Geometry/UseFixture", "Geometry/SafeGap", "Geometry/LimitsOffset"}},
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
     {"Geometry/FirstAxialLimitation/TotalOffsetMode", "Geometry/SecondAxialLimitation/TotalOffsetMode", "Geometry/LimitsOffset"},
     // The radial limitations, taken from the model (Ø40 and the axis), stand
     // off the passes between Ø30 and Ø40.
     {{"Geometry/LimitsOffset", PassesOffTheRadialLimits()}}},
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
     {"Geometry/FirstRadialLimitation/TotalOffsetMode", "Geometry/SecondRadialLimitation/TotalOffsetMode", "Geometry/LimitsOffset"}},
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
            // What the document's own stock and groove are, for what its values leave unseen.
            std::function<bool(const Shown&)> oneRegion = [part, job](const Shown&) {
                for (const TurnedJob& j : TurnedPartJobs(part)) {
                    if (j.name != job || j.hexagonalBar) continue;
                    const std::vector<RZ> outside = part.Section(true);
                    for (double z = 0; z <= part.length; z += 0.25)
                        if (RadiusAt(j.stock, z) <= RadiusAt(outside, z) + 1e-3) return false;
                    return true;
                }
                return false;
            };
            std::optional<GrooveWalls> walls;
            if (const auto& g = part.outsideGroove)
                walls = GrooveWalls{g->z1 + g->Undercut(), 2 * g->r1};
            std::vector<Unseen> unseen = TurningUnseen(m.machining, oneRegion, walls);
            for (Unseen& u : UnseenOnTurnedParts(m.machining)) unseen.push_back(std::move(u));
            if (const auto& th = part.outsideThread; th && std::string(m.id) == "thread-outside") {
                // The generator's 60-degree V, 6 mm wide: its flanks rise 1.73 mm
                // a millimetre off its tip (1.4 kept, so that a few degrees of
                // tilt keep clear), none of it farther than 3.2 mm from the tip
                // along the axis. Beyond the thread's ends the part stands no
                // higher than the crests (the run-out the thread cuts through),
                // or below the V at the thread's root.
                const std::vector<RZ> outside = part.Section(true);
                const double crests = th->diameter / 2, root = crests - 0.5413 * th->pitch;
                unseen.push_back({"Strategy/TurningParams/TiltAngle", TurnedAboutItsTip([outside, crests, root, thread = *th](const Shown&) {
                                      constexpr double kSlope = 1.4, kReach = 3.2;
                                      for (double d = 0.05; d <= kReach; d += 0.05)
                                          for (const double z : {thread.z0 - d, thread.z1 + d}) {
                                              const double r = RadiusAt(outside, z);
                                              if (r > crests + 1e-3 && r >= root + kSlope * d) return false;
                                          }
                                      return true;
                                  })});
            }
            documents.push_back({"shaft", m.machining, "turned_part_seed" + std::to_string(seed), id, write,
                                 std::move(unseen), drawn >= kSuiteTurnedParts});
            ++drawn;
        }
    }
    return documents;
}

}  // namespace Kavri::Testing
