// Every parameter outside the cutting regime that `kavricam defaults` lists
// in use does something: changed by itself to another valid value (a switch
// flipped, an enumeration to another of its entries, a number moved), the
// machining's path changes, or validate and generate refuse the value with
// the same text. One machining of each of the nineteen strategies; the
// regime's values have a sweep of their own.

#include "ParameterSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// Parameters whose change is known to leave the path as it is, by a path
// prefix: the second test below tries them, the first leaves them out and
// says so.
struct Unmended {
    const char* prefix;
    const char* fault;
};

struct StrategySweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    // Values set in the example's machining first, where a parameter only
    // shows on a particular document.
    json set = json::object();
    std::vector<Unmended> unmended = {};
    const char* variant = nullptr;  // names a second case of the same machining
    // Where set, only the parameters below these prefixes are tried (a case
    // that shows a few values on its own document).
    std::vector<const char*> only = {};
};

std::ostream& operator<<(std::ostream& out, const StrategySweepCase& c) {
    return out << c.example << " " << c.machining;
}

// A prefix "*/..." names the path below any top group (the auxiliary groups
// are named apart in each strategy family).
bool Names(const Unmended& u, const std::string& path) {
    const std::string_view prefix = u.prefix;
    if (!prefix.starts_with("*/")) return path.starts_with(prefix);
    const size_t slash = path.find('/');
    return slash != std::string::npos && std::string_view(path).substr(slash + 1).starts_with(prefix.substr(2));
}

const char* UnmendedFault(const StrategySweepCase& c, const std::string& path) {
    for (const Unmended& u : c.unmended)
        if (Names(u, path)) return u.fault;
    return nullptr;
}

bool Tried(const StrategySweepCase& c, const std::string& path) {
    return c.only.empty() ||
           std::any_of(c.only.begin(), c.only.end(), [&](const char* prefix) { return Names({prefix, nullptr}, path); });
}

std::vector<Unmended> Without(std::vector<Unmended> family, std::string_view prefix) {
    std::erase_if(family, [prefix](const Unmended& u) { return u.prefix == prefix; });
    return family;
}

std::vector<Unmended> With(std::vector<Unmended> family, std::initializer_list<Unmended> own) {
    family.insert(family.end(), own.begin(), own.end());
    return family;
}
std::vector<Unmended> With(std::vector<Unmended> family, const std::vector<Unmended>& more,
                           std::initializer_list<Unmended> own) {
    family.insert(family.end(), more.begin(), more.end());
    return With(std::move(family), own);
}

// What a value is, for choosing another one.
enum class Kind { Switch, Enumeration, Number, Orientation, NotAValue };

// A marker's look (colour, size, symbol, transparency, the drawn plane's
// extent) draws the scene, not the path.
bool IsMarkerLook(const std::string& path) {
    static const std::regex look("(Point|Pos|Zone)(Color|Size|Symbol|Transparent)$|SafetyZone(Length|Width)$");
    return std::regex_search(path, look);
}

Kind KindOf(const std::string& path, const std::string& value) {
    if (path.find("/Orientation/") != std::string::npos) return Kind::Orientation;
    if (value == "true" || value == "false") return Kind::Switch;
    static const std::regex entry("^-?[0-9]+ \\(.*\\)$");
    if (std::regex_match(value, entry)) return Kind::Enumeration;
    if (const std::optional<Number> n = ParseNumber(value); n && n->unit != "items") return Kind::Number;
    return Kind::NotAValue;  // a model reference, a list, a text, a coordinate system
}

// The entries an enumeration offers, as the document reader names them when
// it refuses a number that is none of them.
std::vector<int> EntriesOf(const Sweep& sweep, const json& base, const std::string& path) {
    json probe = base;
    probe["machinings"][0]["parameters"][path] = 2147483000;
    const Outcome run = sweep.Validate(probe);
    std::vector<int> entries;
    static const std::regex number("\" \\((-?[0-9]+)\\)");
    for (std::sregex_iterator it(run.err.begin(), run.err.end(), number), end; it != end; ++it)
        entries.push_back(std::stoi((*it)[1]));
    return entries;
}

// Another valid value, written as a document writes it.
std::optional<json> OtherValue(const Sweep& sweep, const json& base, const std::string& path, const Listed& entry) {
    switch (KindOf(path, entry.value)) {
    case Kind::Switch:
        return json(entry.value != "true");
    case Kind::Enumeration: {
        const int current = std::stoi(entry.value);
        const std::vector<int> entries = EntriesOf(sweep, base, path);
        const auto at = std::find(entries.begin(), entries.end(), current);
        if (entries.size() < 2 || at == entries.end()) return std::nullopt;
        return json(std::next(at) == entries.end() ? entries.front() : *std::next(at));
    }
    case Kind::Number: {
        const Number n = *ParseNumber(entry.value);
        const bool whole = n.value == std::round(n.value) && n.unit.empty();
        double other = n.value == 0.0 ? 1.0 : n.value * (n.unit.empty() && n.value <= 100.0 ? 0.8 : 1.3);
        if (whole) other = std::round(other) == n.value ? n.value + 1 : std::round(other);
        return DocumentValue(std::round(other * 1e4) / 1e4, n.unit);
    }
    default:
        return std::nullopt;
    }
}

// An orientation is one value in nine numbers: turned by 30 degrees about X.
void TurnOrientation(json& parameters, const std::string& group) {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const std::map<std::string, double> turned = {{"Rxx", 1}, {"Rxy", 0}, {"Rxz", 0}, {"Ryx", 0}, {"Ryy", c},
                                                  {"Ryz", -s}, {"Rzx", 0}, {"Rzy", s}, {"Rzz", c}};
    for (const auto& [name, value] : turned) parameters[group + name] = value;
}

struct Variant {
    std::string what;
    json document;
};

// One variant per parameter in use with a typed value (an orientation's
// nine as one), the cutting regime left to its own sweep. `keep` picks the
// parameters tried; those left out by kind are counted and said.
std::vector<Variant> Variants(const Sweep& sweep, const json& base, const std::map<std::string, Listed>& listed,
                              const std::function<bool(const std::string&)>& keep) {
    std::vector<Variant> variants;
    std::map<std::string, int> notTried;
    std::string orientationDone;
    for (const auto& [path, entry] : listed) {
        if (!entry.inUse || path.starts_with("MachiningRegimes/")) continue;
        if (entry.source != "document" && entry.source != "type default" && entry.source != "strategy") {
            ++notTried["taken from the model or the tool"];
            continue;
        }
        if (IsMarkerLook(path)) {
            ++notTried["a marker's look"];
            continue;
        }
        json document = base;
        json& parameters = document["machinings"][0]["parameters"];
        if (KindOf(path, entry.value) == Kind::Orientation) {
            const std::string group = path.substr(0, path.rfind('/') + 1);
            if (group == orientationDone) continue;
            orientationDone = group;
            if (!keep(group)) continue;
            TurnOrientation(parameters, group);
            variants.push_back({group + " turned 30 degrees about X", document});
            continue;
        }
        if (!keep(path)) continue;
        const std::optional<json> other = OtherValue(sweep, base, path, entry);
        if (!other) {
            ++notTried[KindOf(path, entry.value) == Kind::NotAValue ? "a reference, list or text"
                                                                    : "an enumeration of one entry"];
            continue;
        }
        parameters[path] = *other;
        variants.push_back({path + " from " + entry.value + " to " + other->dump(), document});
    }
    for (const auto& [why, count] : notTried) std::cout << "not tried: " << count << " in use, " << why << "\n";
    return variants;
}

// What the examples lack for some values to show, added to the case's
// document before its own values.
void FurnishTheExample(const StrategySweepCase& c, json& document) {
    const std::string_view example = c.example, machining = c.machining;
    // The plate's vice also clamps the plate down in its middle, higher than
    // the links between the holes either side of the clamp run: whether the
    // fixture is kept clear of shows on every hole machining whose links
    // cross it.
    if (example == "plate") {
        document["bodies"].push_back({{"id", "clamp"}, {"name", "Strap clamp"},
                                      {"box", {{"min", {55, 36, 20}}, {"max", {65, 46, 32}}}}});
        for (json& fixture : document["fixtures"])
            if (fixture["id"] == "vice") fixture["bodies"].push_back("clamp");
    }
    // An exit below the holes' bottoms: whether they are left through the
    // bottom then shows.
    if (example == "plate" && (machining == "counterbore" || machining == "thread-m8"))
        document["machinings"][0]["parameters"]["Strategy/ExitValue"] = 1;
    // The threads' pitch left to the geometry's; three radial cuts, where
    // cuts by the radial step make two.
    if (example == "plate" && machining == "thread-m8") {
        json& parameters = document["machinings"][0]["parameters"];
        for (json& hole : parameters["Geometry/ThreadMillingHoles"]) hole.erase("Pitch");
        parameters["Strategy/CutsStep"] = 3;
    }
    // The block's facing, a clamp on the stock over its back right corner,
    // which the passes keep off.
    if (example == "milling" && machining == "face-stock") {
        document["bodies"].push_back({{"id", "clamp"}, {"name", "Corner clamp"},
                                      {"box", {{"min", {160, 85, 32}}, {"max", {180, 110, 42}}}}});
        document["fixtures"] = {{{"id", "clamps"}, {"name", "Clamps"}, {"bodies", {"clamp"}}, {"safetyDistance", 2}}};
        document["machinings"][0]["geometry"]["fixture"] = "clamps";
    }
}

class StrategyParameterSweepOf : public ::testing::TestWithParam<StrategySweepCase> {
protected:
    // Each variant generated: the path changes, or validate refuses it as
    // generate does. `sayChanged` names each value that changed the path.
    void SweepOver(const std::function<bool(const std::string&)>& keep, bool sayChanged = false) {
        const StrategySweepCase& c = GetParam();
        Sweep sweep(c);
        json base = sweep.Base();
        FurnishTheExample(c, base);
        for (const auto& [path, value] : c.set.items()) base["machinings"][0]["parameters"][path] = value;
        std::string refusal;
        const std::optional<json> basePath = sweep.Generate(base, refusal);
        ASSERT_TRUE(basePath) << refusal;
        const std::string baseStages = basePath->at("stages").dump();
        const std::vector<Variant> variants = Variants(sweep, base, sweep.Defaults(base), keep);
        for (const Variant& variant : variants) {
            const std::optional<json> stages = sweep.Generate(variant.document, refusal);
            if (stages) {
                if (stages->at("stages").dump() == baseStages)
                    ADD_FAILURE() << variant.what << ": listed in use and changes nothing";
                else if (sayChanged)
                    std::cout << "changes the path now, to be taken off the table: " << variant.what << "\n";
                continue;
            }
            if (refusal.find("is no parameter of") != std::string::npos) {
                ADD_FAILURE() << variant.what << ": a document does not take the path defaults lists:\n" << refusal;
                continue;
            }
            const Outcome validate = sweep.Validate(variant.document);
            if (validate.exitCode == 0)
                ADD_FAILURE() << variant.what << ": generate refuses what validate lets through:\n" << refusal;
            for (const std::string& text : ErrorTexts(validate.out))
                if (refusal.find(text) == std::string::npos)
                    ADD_FAILURE() << variant.what << ": generate does not say " << text << ":\n" << refusal;
        }
        std::cout << variants.size() << " values tried\n";
    }
};

TEST_P(StrategyParameterSweepOf, EveryParameterInUseChangesThePathOrIsRefused) {
    const StrategySweepCase& c = GetParam();
    SweepOver([&](const std::string& path) {
        if (!Tried(c, path)) return false;
        const char* fault = UnmendedFault(c, path);
        if (fault) std::cout << "unmended, left to the disabled test: " << path << " (" << fault << ")\n";
        return fault == nullptr;
    });
}

// The values known to change nothing yet: run by hand to see what is left.
TEST_P(StrategyParameterSweepOf, DISABLED_UnmendedParametersChangeThePath) {
    const StrategySweepCase& c = GetParam();
    SweepOver([&](const std::string& path) {
        return Tried(c, path) && UnmendedFault(c, path) != nullptr;
    }, true);
}

// Why a value changes nothing yet, by kind of fault.
constexpr const char* kHoleLeadShape = "a thread mill's helical lead is not flipped";
constexpr const char* kThreadMillLinks =
    "a thread mill's movement between holes is a line whatever its movement type, so no spline is cut within the "
    "cut tolerance";
constexpr const char* kLevelShowsOnAnotherDocument =
    "a safe movement runs direct or horizontal only between holes of unequal height it links: the drill-through case "
    "over the boss shows it";
constexpr const char* kThreadOwnLevels =
    "a thread's links between passes run at its own levels, beyond those the safety gap of this document gives "
    "(the transition shows on the thread linked at the rapid gap below)";
constexpr const char* kTurningLevelDiameter =
    "whether the level's diameter is inherited or follows the safety zone changes no link on this document (the "
    "rough linked at the level's diameter below shows it)";
constexpr const char* kEntryExitNotCut =
    "the first entry and last exit types and links, ramps and home positions are not cut";
constexpr const char* kDefaultLeadsWhereTaken =
    "the default leads show only where a lead on takes them (the case of turning leads below)";
constexpr const char* kLeadOutAtTheAxis =
    "a cut parted off to the spindle axis leaves no room for a lead-out (the case of an inside diameter below)";
constexpr const char* kAsDefaultLeadIn =
    "the default lead-out repeating the default lead-in is the form's; a document keeps the lead-out it holds";
constexpr const char* kMillingLeadGroups =
    "the lead groups of the lead list (first and last of their own type, within and between groups and layers, small "
    "and large areas, an arc's fillet) are not cut as set";
constexpr const char* kLeadShowsOnlyOnAnotherDocument =
    "the link this lead slot serves does not occur on this example (the curve's layers and passes as it orders them)";
constexpr const char* kMillingLeads = "the simple lead-in and lead-out group is not cut";
constexpr const char* kMillingTransitions = "the transition and link types are not cut as set";
constexpr const char* kMillingLevels = "the movement level's and links' values are not cut as set";
constexpr const char* kTypedLevel =
    "with the level's height typed, what an inherited height is worked out from changes nothing, and the typed "
    "height stays when inheriting is switched on";
constexpr const char* kLevelTiltShowsOnAnotherDocument =
    "a plane level and a point level give the same clearance plane while the level is not tilted: the face case with "
    "the tilted level shows it";
constexpr const char* kNeedsObstacle =
    "gouge, collision and fixture checks show only where the tool or a link meets the part or a fixture, which no "
    "document of the table has";
constexpr const char* kOffsetMode = "a height's offset mode or offset changes nothing on this example";
constexpr const char* kTolerance = "the tolerance or arc fitting changes nothing on this example's path";
constexpr const char* kHolder = "the holder clearance, tilt angle and fixed trace point are not cut";
constexpr const char* kChangesNothing = "changes nothing on this example";
constexpr const char* kRoughCompensation =
    "the cutter compensation is listed in use for a rough, whose passes take none";

// Holes linked both closer and farther than the gap (a share of the tool's
// diameter), the closer ones by a line at the feed, the farther ones by a
// spline (in chords within the cut tolerance), entered at the safety gap's
// level and left at the movement level, which is tilted and not the safety
// zone's: the gap, both transitions and movements, the tolerance, the safety
// gap, the last exit and the level's point and orientation show.
// A movement level's orientation turned 10 degrees about X, then 10 degrees
// about Y, under the group `level` ("AuxiliaryTransformation/MovementLevel/").
json TiltedLevel(const std::string& level) {
    const double c = std::cos(M_PI / 18), s = std::sin(M_PI / 18);
    const double turned[3][3] = {{c, 0, s}, {s * s, c, -s * c}, {-c * s, s, c * c}};
    const char* names[3][3] = {{"Rxx", "Rxy", "Rxz"}, {"Ryx", "Ryy", "Ryz"}, {"Rzx", "Rzy", "Rzz"}};
    json set = json::object();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) set[level + "Orientation/" + names[row][column]] = turned[row][column];
    return set;
}

json HolesLinked(int gapPercent) {
    json set = {{"AuxiliaryTransformation/Transition/HoleTransitionType", 2},
                {"AuxiliaryTransformation/Transition/HoleMovementType", 0},
                {"AuxiliaryTransformation/Transition/AreaTransitionType", 2},
                {"AuxiliaryTransformation/Transition/AreaMovementType", 1},
                {"AuxiliaryTransformation/Transition/AreaMinDistancePercent", gapPercent},
                {"AuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry", 4},
                {"AuxiliaryTransformation/EntryAndExit/ApproachRetract/LastExit", 5},
                {"AuxiliaryTransformation/MovementLevel/InheritedZ", false},
                {"AuxiliaryTransformation/MovementLevel/Z", 50}};
    set.update(TiltedLevel("AuxiliaryTransformation/MovementLevel/"));
    return set;
}

// The same with the machining's holes replaced by these, where the example
// has one hole: 18 mm and 20.6 mm apart, either side of the gap.
json HolesLinked(int gapPercent, const json& holes) {
    json set = HolesLinked(gapPercent);
    set["Geometry/Holes"] = holes;
    return set;
}

// The thread mill's holes replaced by threads 20.6 mm and 60 mm apart,
// linked as above, the farther ones by `farther` (a transition kind).
json ThreadsLinked(int gapPercent, int farther) {
    // (Their pitch is left to the geometry's, so that the geometry's shows.)
    json set = HolesLinked(gapPercent);
    set["AuxiliaryTransformation/Transition/AreaTransitionType"] = farther;
    set["Geometry/ThreadMillingHoles"] = json::array();
    for (const char* hole : {"sink-top", "thread-1", "thread-2"})
        set["Geometry/ThreadMillingHoles"].push_back(
            {{"Point", {{"object", hole}}}, {"Diameter", 8}, {"Depth", 10}, {"ThreadHeight", 0.6766}});
    return set;
}

// A turning machining entered and linked across at the rapid gap, left at
// the safety gap (or the level's diameter, linked at the safety gap): the
// gaps, their kinds, the last exit and the transition show.
json TurningLinked(int lastExit = 4, int transition = 3) {
    return {{"AuxiliaryTransformations/EntryAndExit/ApproachRetract/FirstEntry", 3},
            {"AuxiliaryTransformations/EntryAndExit/ApproachRetract/LastExit", lastExit},
            {"AuxiliaryTransformations/Transition/Type", transition}};
}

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

// Unmended in every hole-making machining of the table.
const std::vector<Unmended> kHoleMaking = {
    {"*/MovementLevel/SafetyMovementType", kLevelShowsOnAnotherDocument},
};

// Unmended in every turning machining of the table.
const std::vector<Unmended> kTurning = {
    {"*/LeadInOut/AsDefaultLeadIn", kAsDefaultLeadIn},
    {"*/LeadInOut/Default", kDefaultLeadsWhereTaken},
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
    {"Geometry/SafeGap", kNeedsObstacle},
    {"Geometry/SourceGeometry", kChangesNothing},
    {"Geometry/UseFixture", kNeedsObstacle},
    {"Strategy/ArcFitTolerance", kTolerance},
    {"Strategy/ArcInterpolation", kTolerance},
    {"Strategy/CutTolerance", kTolerance},
    {"Strategy/OrderSlices", kChangesNothing},
    {"Strategy/ToolPointContact", kChangesNothing},
};

const StrategySweepCase kCases[] = {
    {"milling", "pocket-offsets", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/LinksParameters/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/SafeGap", kNeedsObstacle},
         {"Geometry/SectionLevel/", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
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
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"Geometry/DrivingPlane/TotalOffsetMode", kOffsetMode},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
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
         {"*/ExtLeadInOut/BetweenLayersLead", kLeadShowsOnlyOnAnotherDocument},
         {"*/ExtLeadInOut/IsBetweenLayersLead", kLeadShowsOnlyOnAnotherDocument},
     })},
    // Each pass's layers in turn: the links between layers of one pass show.
    {"milling", "slope-edge",
     {{"Strategy/OrderPasses", 1},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     With(kMilling, kSlopeEdge, {
         {"*/ExtLeadInOut/SmallAreaLead", kLeadShowsOnlyOnAnotherDocument},
         {"*/ExtLeadInOut/IsSmallAreaLead", kLeadShowsOnlyOnAnotherDocument},
     }),
     "by_pass"},
    {"mould", "rough-offsets", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/PointContact", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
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
         {"Geometry/UseFixture", kNeedsObstacle},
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
         {"Geometry/UseFixture", kNeedsObstacle},
         {"Strategy/Zigzag", kChangesNothing},
     })},
    {"plate", "drill-through", HolesLinked(1300),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
     })},
    {"plate", "centre-holes", HolesLinked(1000),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
     })},
    {"plate", "countersink",
     HolesLinked(120, json::parse(R"([{"Point": {"object": "hole-1"}, "Diameter": 12, "Depth": 5},
                                      {"Point": {"object": "sink-top"}, "Diameter": 12, "Depth": 5},
                                      {"Point": {"object": "thread-1"}, "Diameter": 12, "Depth": 5}])")),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "counterbore",
     HolesLinked(175, json::parse(R"([{"Point": {"object": "hole-2"}, "Diameter": 11, "Depth": 6},
                                      {"Point": {"object": "cbore-top"}, "PairObject": {"object": "cbore-floor"},
                                       "Diameter": 11, "Depth": 6},
                                      {"Point": {"object": "thread-2"}, "Diameter": 11, "Depth": 6}])")),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    // The tap's holes 20.6 mm and 60 mm apart, either side of the gap (48 mm, 62.4 mm once moved).
    {"plate", "tap",
     HolesLinked(600, json::parse(R"([{"Point": {"object": "sink-top"}, "Diameter": 8, "Depth": 10},
                                      {"Point": {"object": "thread-1"}, "Diameter": 8, "Depth": 10},
                                      {"Point": {"object": "thread-2"}, "Diameter": 8, "Depth": 10}])")),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/ThreadDirection", kChangesNothing},
         {"Geometry/ThreadStandard", kChangesNothing},
     })},
    {"plate", "ream", HolesLinked(1300),
     With(kHoleMaking, {
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
     })},
    // Threads 20.6 mm and 60 mm apart, either side of the gap (48 mm, 62.4 mm once moved), the
    // farther ones linked by a safe movement.
    {"plate", "thread-m8", ThreadsLinked(800, 4),
     {
         {"*/LeadInOut/LeadInFlip", kHoleLeadShape},
         {"*/LeadInOut/LeadOutFlip", kHoleLeadShape},
         {"Strategy/CutTolerance", kThreadMillLinks},
         {"Strategy/PauseTime", kChangesNothing},
     }},
    {"shaft", "face", TurningLinked(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/Axis/", kChangesNothing},
         {"Geometry/HolderClearance", kHolder},
         {"Geometry/InsideDiameter/", kChangesNothing},
         {"Geometry/MaterialSide", kChangesNothing},
         {"Geometry/OuterDiameter/", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/CutTolerance", kTolerance},
         {"Strategy/TurningParams/", kChangesNothing},
     })},
    {"shaft", "rough", TurningLinked(),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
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
         {"Strategy/LayersNumber", kChangesNothing},
         {"Strategy/MachiningPriority", kChangesNothing},
         {"Strategy/TotalDepth", kChangesNothing},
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
         {"Geometry/UseHolderClearance", kHolder},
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
         {"Geometry/FirstAxialLimitation/TotalOffsetMode", kOffsetMode},
         {"Geometry/FirstRadialLimitation/TotalOffsetMode", kOffsetMode},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GrooveCuttingSide", kChangesNothing},
         {"Geometry/PartAllowance", kChangesNothing},
         {"Geometry/SafeGap", kNeedsObstacle},
         {"Geometry/SecondAxialLimitation/TotalOffsetMode", kOffsetMode},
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
         {"*/LeadInOut/LastExitLeadOutUse", kLeadOutAtTheAxis},
         {"*/LeadInOut/LeadOutUse", kLeadOutAtTheAxis},
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"Geometry/Axis/", kChangesNothing},
         {"Geometry/HolderClearance", kHolder},
         {"Geometry/InsideDiameter/", kChangesNothing},
         {"Geometry/OuterDiameter/", kChangesNothing},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/CutTolerance", kTolerance},
     })},
    {"shaft", "thread", TurningLinked(5, 4),
     With(kTurning, {
         {"*/MovementLevel/InheritedX", kTurningLevelDiameter},
         {"*/MovementLevel/SafetyMovementType", kThreadOwnLevels},
         {"*/MovementLevel/SafetyZoneUse", kTurningLevelDiameter},
         {"*/Transition/Type", kThreadOwnLevels},
         {"Geometry/ThreadProfileAngle", kChangesNothing},
         {"Geometry/UseConicalThread", kChangesNothing},
     })},
    // The boss's top, 6 mm above the holes, 51.4 mm from the hole before it
    // and 69.3 mm from the one after, either side of the gap (56 mm, 72.8 mm
    // once moved): the closer holes linked by a safe movement along their
    // incremental levels, direct or horizontal.
    {"plate", "drill-through", [] {
         json set = HolesLinked(700, json::parse(R"([{"Point": {"object": "hole-1"}, "Diameter": 8, "Depth": 20},
                                                    {"Point": {"object": "boss-top"}, "Diameter": 8, "Depth": 6},
                                                    {"Point": {"object": "hole-4"}, "Diameter": 8, "Depth": 20}])"));
         set["AuxiliaryTransformation/Transition/HoleTransitionType"] = 4;
         return set;
     }(),
     {{"Geometry/CollisionControl", kNeedsObstacle},
      {"Geometry/GougeCheck", kNeedsObstacle},
      {"Geometry/UseFixture", kNeedsObstacle}},
     "unequal_heights"},
    // The spindle turned the other way round: the pass starts at the thread's
    // top, where the lead-in's height sets the safe point.
    {"plate", "thread-m8", [] {
         json set = ThreadsLinked(800, 4);
         set["MachiningRegimes/SpindleDirection"] = 1;
         return set;
     }(),
     {
         {"*/LeadInOut/LeadInFlip", kHoleLeadShape},
         {"*/LeadInOut/LeadOutFlip", kHoleLeadShape},
         {"Geometry/ThreadPitch", kChangesNothing},
         {"Strategy/HoleBottom", kChangesNothing},
         {"Strategy/CutTolerance", kThreadMillLinks},
         {"Strategy/PauseTime", kChangesNothing},
         {"Strategy/StepSelectionMethod", kChangesNothing},
     },
     "counter_clockwise"},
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
     kTurning, "level_diameter", {"*/MovementLevel/InheritedX", "*/MovementLevel/SafetyZoneUse"}},
    // A thread linked at the rapid gap, beyond its own level: the transition shows.
    {"shaft", "thread", TurningLinked(4, 3), kTurning, "rapid_gap_links", {"*/Transition/Type"}},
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
     With(Without(kMilling, "*/MovementLevel/SafetyZoneMode"), {
         {"*/MovementLevel/InheritedZ", kTypedLevel},
         {"*/MovementLevel/SafetyMovementGap", kTypedLevel},
         {"*/MovementLevel/SafetyZoneGap", kTypedLevel},
         {"Geometry/MaxZ/TotalOffset", kTypedLevel},
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/LeadInOut/", kMillingLeads},
         {"Geometry/DrivingPlane/TotalOffsetMode", kOffsetMode},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MaxZ/Numeric", kOffsetMode},
         {"Geometry/MaxZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/MinZ/", kChangesNothing},
         {"Geometry/ShapeBorder", kChangesNothing},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/AutomaticOrientation", kChangesNothing},
     }),
     "tilted_level"},
};

// A lead situation's values are in use only where the machining's conversion
// writes its slot; its shape only while it is on and of its own type, and then
// the members that type and shape take.
TEST(LeadSituationUsage, FollowsTheSlotsWrittenTheSwitchTheTypeAndTheShape) {
    struct Case {
        const char* machining;
        json set;
        const char* parameter;  // below the lead group
        bool inUse;
    };
    const std::string face = "AuxiliaryTransformation/ExtLeadInOut/", curve = "ProfileAuxiliaryTransformation/ExtLeadInOut/";
    const Case cases[] = {
        {"face-stock", json::object(), "FirstLeadIn/Shape", false},  // the common lead
        {"face-stock", {{face + "FirstLeadInType", 1}}, "FirstLeadIn/Shape", true},
        {"face-stock", {{face + "FirstLeadInType", 1}}, "FirstLeadIn/ArcLength", true},
        {"face-stock", {{face + "FirstLeadInType", 1}}, "FirstLeadIn/ArcSweep", false},  // a line has no sweep
        {"face-stock", {{face + "IsFirstLeadIn", false}}, "FirstLeadInType", false},
        {"face-stock", {{face + "LeadInCommon/IsArcWidth", true}}, "LeadInCommon/ArcWidth", true},
        {"face-stock", {{face + "LeadInCommon/IsArcWidth", true}}, "LeadInCommon/ArcSweep", false},
        {"face-stock", json::object(), "BetweenLayersLeadInType", false},  // face passes write no such slot
        {"face-stock", json::object(), "LeadInAngle", false},              // nor a ramp
        {"slope-edge", json::object(), "BetweenLayersLeadInType", true},
        {"slope-edge", json::object(), "IsWithinGroupLeadIn", false},
    };
    std::map<std::string, std::unique_ptr<Sweep>> sweeps;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.parameter + " " + c.set.dump());
        auto& sweep = sweeps[c.machining];
        if (!sweep) sweep = std::make_unique<Sweep>("milling", c.machining);
        json document = sweep->Base();
        for (const auto& [path, value] : c.set.items()) document["machinings"][0]["parameters"][path] = value;
        const std::string group = std::string(c.machining) == "face-stock" ? face : curve;
        const auto listed = sweep->Defaults(document);
        const auto entry = listed.find(group + c.parameter);
        ASSERT_NE(entry, listed.end());
        EXPECT_EQ(entry->second.inUse, c.inUse);
    }
}

INSTANTIATE_TEST_SUITE_P(Strategies, StrategyParameterSweepOf, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrategySweepCase>& info) {
                             std::string name = std::string(info.param.example) + "_" + info.param.machining;
                             if (info.param.variant) name += std::string("_") + info.param.variant;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID
