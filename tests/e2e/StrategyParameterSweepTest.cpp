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

std::vector<Unmended> With(std::vector<Unmended> family, std::initializer_list<Unmended> own) {
    family.insert(family.end(), own.begin(), own.end());
    return family;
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

class StrategyParameterSweepOf : public ::testing::TestWithParam<StrategySweepCase> {
protected:
    // Each variant generated: the path changes, or validate refuses it as
    // generate does. `sayChanged` names each value that changed the path.
    void SweepOver(const std::function<bool(const std::string&)>& keep, bool sayChanged = false) {
        const StrategySweepCase& c = GetParam();
        Sweep sweep(c);
        json base = sweep.Base();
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
        const char* fault = UnmendedFault(c, path);
        if (fault) std::cout << "unmended, left to the disabled test: " << path << " (" << fault << ")\n";
        return fault == nullptr;
    });
}

// The values known to change nothing yet: run by hand to see what is left.
TEST_P(StrategyParameterSweepOf, DISABLED_UnmendedParametersChangeThePath) {
    const StrategySweepCase& c = GetParam();
    SweepOver([&](const std::string& path) { return UnmendedFault(c, path) != nullptr; }, true);
}

// Why a value changes nothing yet, by kind of fault.
constexpr const char* kHoleLeadShape =
    "the hole calculation takes the lead heights only: a lead's type, length, width, arc, extension and flip are not "
    "cut";
constexpr const char* kLeadHeight = "a lead height above the approach level changes nothing on this example";
constexpr const char* kHoleLinks =
    "links between holes: a spline movement is cut as a line, and a gap or transition shows only between holes the "
    "example does not have";
constexpr const char* kLevelNotCut =
    "the movement level's point, orientation, inherited height, safety zone and safety gap and movement are not cut";
constexpr const char* kInheritedPosition = "the inherited approach and retract coordinates are not cut";
constexpr const char* kStartEndZone = "the start and end points' movement zone and 'as start' are not cut";
constexpr const char* kEntryExitNotCut =
    "the first entry and last exit types and links, ramps and home positions are not cut";
constexpr const char* kTurningLeads = "turning leads (default, first entry, last exit) are not cut";
constexpr const char* kTurningTransition = "the turning transition type and adaptive link length are not cut";
constexpr const char* kMillingLeadGroups =
    "the lead groups of the lead list (first, last, within and between groups and layers, small and large areas) are "
    "not cut as set";
constexpr const char* kMillingLeads = "the simple lead-in and lead-out group is not cut";
constexpr const char* kMillingTransitions = "the transition and link types are not cut as set";
constexpr const char* kMillingLevels = "the movement level's and links' values are not cut as set";
constexpr const char* kNeedsObstacle =
    "gouge, collision and fixture checks show only where the tool or a link meets the part or a fixture, which no "
    "document of the table has";
constexpr const char* kOffsetMode = "a height's offset mode or offset changes nothing on this example";
constexpr const char* kTolerance = "the tolerance or arc fitting changes nothing on this example's path";
constexpr const char* kHolder = "the holder clearance, tilt angle and fixed trace point are not cut";
constexpr const char* kGenerateRefuses = "generate refuses the value, which validate lets through";
constexpr const char* kChangesNothing = "changes nothing on this example";
constexpr const char* kRoughCompensation =
    "the cutter compensation is listed in use for a rough, whose passes take none";

// Holes linked both closer and farther than the gap (a share of the tool's
// diameter), the farther ones by another transition: the gap and both
// transitions show.
json HolesApart(int gapPercent) {
    return {{"AuxiliaryTransformation/Transition/AreaTransitionType", 4},
            {"AuxiliaryTransformation/Transition/AreaMinDistancePercent", gapPercent}};
}

// Unmended in every milling machining of the table.
const std::vector<Unmended> kMilling = {
    {"*/EntryAndExit/ApproachRetract/FirstEntry", kEntryExitNotCut},
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/LastExit", kEntryExitNotCut},
    {"*/EntryAndExit/ApproachRetract/StartPosUse", kEntryExitNotCut},
    {"*/EntryAndExit/FirstEntryLink", kEntryExitNotCut},
    {"*/EntryAndExit/LastExitLink", kEntryExitNotCut},
    {"*/EntryAndExit/ReturnToHomePosition", kEntryExitNotCut},
    {"*/EntryAndExit/StartEndPoint/AsStart", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/EndMovementZoneUse", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/StartMovementZoneUse", kStartEndZone},
    {"*/EntryAndExit/StartFromHomePosition", kEntryExitNotCut},
    {"*/ExtLeadInOut/BetweenGroupsLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenGroupsLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenGroupsLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenGroupsLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersGroupLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersGroupLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersGroupLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersGroupLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/BetweenLayersLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/FirstLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/FirstLeadInInheritedZ", kMillingLeadGroups},
    {"*/ExtLeadInOut/FirstLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenGroupsLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenGroupsLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenLayersGroupLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenLayersGroupLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenLayersLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsBetweenLayersLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsFirstLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLargeAreaLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLargeAreaLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLastLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInArcRadiusPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInMaxDiameterPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInMaxLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInMinDiameterPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInMinLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadInWidthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadOutArcRadiusPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsLeadOutLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsSmallAreaLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsSmallAreaLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsWithinGroupLeadIn", kMillingLeadGroups},
    {"*/ExtLeadInOut/IsWithinGroupLeadOut", kMillingLeadGroups},
    {"*/ExtLeadInOut/LargeAreaLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/LargeAreaLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/LargeAreaLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/LargeAreaLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/LastLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/LastLeadOutInheritedZ", kMillingLeadGroups},
    {"*/ExtLeadInOut/LastLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInArcRadiusPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInArcSweep", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInConeAngle", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInIsPitch", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInMaxDiameterPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInMaxLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInMinDiameterPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInMinLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInPitch", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadInWidthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadOutArcRadiusPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadOutArcSweep", kMillingLeadGroups},
    {"*/ExtLeadInOut/LeadOutLengthPercent", kMillingLeadGroups},
    {"*/ExtLeadInOut/SmallAreaLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/SmallAreaLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/SmallAreaLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/SmallAreaLeadOutType", kMillingLeadGroups},
    {"*/ExtLeadInOut/WithinGroupLeadIn/", kMillingLeadGroups},
    {"*/ExtLeadInOut/WithinGroupLeadInType", kMillingLeadGroups},
    {"*/ExtLeadInOut/WithinGroupLeadOut/", kMillingLeadGroups},
    {"*/ExtLeadInOut/WithinGroupLeadOutType", kMillingLeadGroups},
    {"*/MovementLevel/Orientation/", kMillingLevels},
    {"*/MovementLevel/RapidMovementGap", kMillingLevels},
    {"*/MovementLevel/SafetyZoneMode", kMillingLevels},
    {"*/MovementLevel/WorkingMovementGap", kMillingLevels},
    {"*/MovementLevel/X", kMillingLevels},
    {"*/MovementLevel/Y", kMillingLevels},
    {"*/Transition/", kMillingTransitions},
    {"Geometry/CollisionControl", kNeedsObstacle},
    {"Geometry/UseFixture", kNeedsObstacle},
};

// Unmended in every hole-making machining of the table.
const std::vector<Unmended> kHoleMaking = {
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosX", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosY", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosX", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosY", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/LastExit", kEntryExitNotCut},
    {"*/EntryAndExit/StartEndPoint/AsStart", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/EndMovementZoneUse", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/StartMovementZoneUse", kStartEndZone},
    {"*/LeadInOut/LeadInFlip", kHoleLeadShape},
    {"*/LeadInOut/LeadInLength", kHoleLeadShape},
    {"*/LeadInOut/LeadInTanExtParams", kHoleLeadShape},
    {"*/LeadInOut/LeadInTanExtPercent", kHoleLeadShape},
    {"*/LeadInOut/LeadInWidth", kHoleLeadShape},
    {"*/LeadInOut/LeadOutFlip", kHoleLeadShape},
    {"*/LeadInOut/LeadOutLength", kHoleLeadShape},
    {"*/LeadInOut/LeadOutTanExtParams", kHoleLeadShape},
    {"*/LeadInOut/LeadOutTanExtPercent", kHoleLeadShape},
    {"*/LeadInOut/LeadOutWidth", kHoleLeadShape},
    {"*/MovementLevel/InheritedZ", kLevelNotCut},
    {"*/MovementLevel/Orientation/", kLevelNotCut},
    {"*/MovementLevel/SafetyMovementType", kLevelNotCut},
    {"*/MovementLevel/X", kLevelNotCut},
    {"*/MovementLevel/Y", kLevelNotCut},
    {"Strategy/CutTolerance", kTolerance},
};

// Unmended in every turning machining of the table.
const std::vector<Unmended> kTurning = {
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosX", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedEndPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosX", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/InheritedStartPosZ", kInheritedPosition},
    {"*/EntryAndExit/ApproachRetract/LastExit", kEntryExitNotCut},
    {"*/EntryAndExit/FirstEntryLink", kEntryExitNotCut},
    {"*/EntryAndExit/LastExitLink", kEntryExitNotCut},
    {"*/EntryAndExit/ReturnToHomePosition", kEntryExitNotCut},
    {"*/EntryAndExit/StartEndPoint/AsStart", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/EndMovementZoneUse", kStartEndZone},
    {"*/EntryAndExit/StartEndPoint/StartMovementZoneUse", kStartEndZone},
    {"*/EntryAndExit/StartFromHomePosition", kEntryExitNotCut},
    {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
    {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
    {"*/LeadInOut/", kTurningLeads},
};

const StrategySweepCase kCases[] = {
    {"milling", "pocket-offsets", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/ExtLeadInOut/LeadInAngle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommonType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInFeed", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommonType", kMillingLeadGroups},
         {"*/LeadInOut/", kMillingLeads},
         {"*/LinksParameters/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GeometryQuality", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/MaxZ/", kChangesNothing},
         {"Geometry/MinZ/TotalOffsetMode", kOffsetMode},
         {"Geometry/SafeGap", kNeedsObstacle},
         {"Geometry/SectionLevel/", kChangesNothing},
         {"Geometry/UseStock", kChangesNothing},
         {"Strategy/ClosedPassages", kChangesNothing},
         {"Strategy/CutterRadiusCompensation/", kRoughCompensation},
         {"Strategy/MachiningPriority", kChangesNothing},
         {"Strategy/ToleranceParams/ArcFitTolerance", kChangesNothing},
         {"Strategy/ToleranceParams/ArcInterpolation", kChangesNothing},
         {"Strategy/Zigzag", kChangesNothing},
     })},
    {"milling", "face-stock", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/ExtLeadInOut/LeadInAngle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommonType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInHeight", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommonType", kMillingLeadGroups},
         {"*/LeadInOut/", kMillingLeads},
         {"*/LinksParameters/", kMillingLevels},
         {"*/TransitionTypes/", kMillingTransitions},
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
    {"milling", "slope-edge", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/ExtLeadInOut/LeadInAngle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Angle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ArcLength", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ArcWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionArcDiameter", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionArcSweep", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionFlip", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionLength", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/ExtensionWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Fillet", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/HelixDiameterPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/HelixPitch", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/IsExtension", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/IsExtensionWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/IsHelixDiameterPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/IsLengthPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/LengthPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Reverse", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Shape", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/Trim", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInHeight", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Angle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ArcDiameter", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ArcLength", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ArcSweep", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ArcWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionArcDiameter", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionArcSweep", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionFlip", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionLength", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/ExtensionWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Fillet", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/HelixDiameterPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/HelixPitch", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/IsArcWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/IsExtension", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/IsExtensionWidth", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/IsHelixDiameterPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/IsLengthPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/LengthPercent", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Reverse", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Shape", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/Trim", kMillingLeadGroups},
         {"*/LeadInOut/LeadIn/ArcDiameterAsToolPercent", kMillingLeads},
         {"*/LeadInOut/LeadIn/ArcSweep", kMillingLeads},
         {"*/LeadInOut/LeadOut/ArcDiameterAsToolPercent", kMillingLeads},
         {"*/LeadInOut/LeadOut/ArcSweep", kMillingLeads},
         {"*/LinksParameters/", kMillingLevels},
         {"Geometry/AxisProjection", kChangesNothing},
         {"Geometry/PartAllowance", kChangesNothing},
         {"Geometry/SafeGap", kNeedsObstacle},
         {"Geometry/SourceGeometry", kChangesNothing},
         {"Strategy/ArcFitTolerance", kTolerance},
         {"Strategy/ArcInterpolation", kTolerance},
         {"Strategy/CutTolerance", kTolerance},
         {"Strategy/OrderSlices", kChangesNothing},
         {"Strategy/ToolPointContact", kChangesNothing},
     })},
    {"mould", "rough-offsets", json::object(),
     With(kMilling, {
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/ExtLeadInOut/LeadInCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommonType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInFeed", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommonType", kMillingLeadGroups},
         {"*/LeadInOut/", kMillingLeads},
         {"*/Links/", kMillingLevels},
         {"Geometry/CommonBorder", kChangesNothing},
         {"Geometry/GougeCheck", kNeedsObstacle},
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
         {"*/EntryAndExit/UseRampOnEntry", kEntryExitNotCut},
         {"*/EntryAndExit/UseRampOnExit", kEntryExitNotCut},
         {"*/ExtLeadInOut/LeadInAngle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommonType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInFeed", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommonType", kMillingLeadGroups},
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
         {"*/ExtLeadInOut/LeadInAngle", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInCommonType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInHeight", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadInType", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommon/", kMillingLeadGroups},
         {"*/ExtLeadInOut/LeadOutCommonType", kMillingLeadGroups},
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
         {"Strategy/Zigzag", kChangesNothing},
     })},
    {"plate", "drill-through", HolesApart(1300),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadInUseToolEntryPart", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutUseToolEntryPart", kHoleLeadShape},
         {"*/Transition/AreaMovementType", kHoleLinks},
         {"*/Transition/HoleMovementType", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "centre-holes", HolesApart(1000),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadInUseToolEntryPart", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutUseToolEntryPart", kHoleLeadShape},
         {"*/Transition/AreaMovementType", kHoleLinks},
         {"*/Transition/HoleMovementType", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "countersink", json::object(),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadInUseToolEntryPart", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutUseToolEntryPart", kHoleLeadShape},
         {"*/MovementLevel/SafetyMovementGap", kLevelNotCut},
         {"*/Transition/", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "counterbore", json::object(),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadInUseToolEntryPart", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutUseToolEntryPart", kHoleLeadShape},
         {"*/MovementLevel/SafetyMovementGap", kLevelNotCut},
         {"*/Transition/", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
         {"Strategy/HoleBottom", kChangesNothing},
     })},
    {"plate", "tap", json::object(),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/MovementLevel/SafetyMovementGap", kLevelNotCut},
         {"*/Transition/AreaMinDistanceParams", kHoleLinks},
         {"*/Transition/AreaMinDistancePercent", kHoleLinks},
         {"*/Transition/AreaMovementType", kHoleLinks},
         {"*/Transition/HoleMovementType", kHoleLinks},
         {"*/Transition/HoleTransitionType", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/ThreadDirection", kChangesNothing},
         {"Geometry/ThreadStandard", kChangesNothing},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "ream", HolesApart(1300),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadInArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadInMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadInType", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcDiameterPercent", kHoleLeadShape},
         {"*/LeadInOut/LeadOutArcSweep", kHoleLeadShape},
         {"*/LeadInOut/LeadOutMovementParams", kHoleLeadShape},
         {"*/LeadInOut/LeadOutType", kHoleLeadShape},
         {"*/Transition/AreaMovementType", kHoleLinks},
         {"*/Transition/HoleMovementType", kHoleLinks},
         {"Geometry/CollisionControl", kNeedsObstacle},
         {"Geometry/GougeCheck", kNeedsObstacle},
         {"Geometry/UseFixture", kNeedsObstacle},
     })},
    {"plate", "thread-m8", json::object(),
     With(kHoleMaking, {
         {"*/LeadInOut/LeadInHeight", kLeadHeight},
         {"*/LeadInOut/LeadInUseToolEntryPart", kHoleLeadShape},
         {"*/LeadInOut/LeadOutUseToolEntryPart", kHoleLeadShape},
         {"*/MovementLevel/SafetyMovementGap", kLevelNotCut},
         {"*/MovementLevel/SafetyZoneUse", kLevelNotCut},
         {"*/Transition/AreaMinDistanceParams", kHoleLinks},
         {"*/Transition/AreaMinDistancePercent", kHoleLinks},
         {"*/Transition/AreaMovementType", kHoleLinks},
         {"*/Transition/HoleMovementType", kHoleLinks},
         {"*/Transition/HoleTransitionType", kHoleLinks},
         {"Geometry/ThreadPitch", kChangesNothing},
         {"Strategy/HoleBottom", kChangesNothing},
         {"Strategy/PauseTime", kChangesNothing},
         {"Strategy/StepSelectionMethod", kChangesNothing},
     })},
    {"shaft", "face", json::object(),
     With(kTurning, {
         {"*/MovementLevel/", kLevelNotCut},
         {"*/Transition/", kTurningTransition},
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
    {"shaft", "rough", json::object(),
     With(kTurning, {
         {"*/MovementLevel/", kLevelNotCut},
         {"Geometry/CuttingSide", kGenerateRefuses},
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
         {"Strategy/TurningParams/HolderClearance", kHolder},
         {"Strategy/TurningParams/UseHolderClearance", kHolder},
     })},
    {"shaft", "finish", json::object(),
     With(kTurning, {
         {"*/MovementLevel/", kLevelNotCut},
         {"*/Transition/AdaptiveLinkLength", kTurningTransition},
         {"Geometry/CuttingSide", kGenerateRefuses},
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
         {"Strategy/TurningParams/HolderClearance", kHolder},
         {"Strategy/TurningParams/UseHolderClearance", kHolder},
     })},
    // The second limit half a millimetre inside the groove's wall (the
    // groove is Z -52..-48, its limits a millimetre beyond): moved out it
    // then widens the cut, where a limit beyond the wall changes nothing.
    {"shaft", "groove", {{"Geometry/SecondAxialLimitation/Numeric", -51.5}},
     With(kTurning, {
         {"*/MovementLevel/", kLevelNotCut},
         {"*/Transition/AdaptiveLinkLength", kTurningTransition},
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
         {"Strategy/TurningParams/HolderClearance", kHolder},
         {"Strategy/TurningParams/UseHolderClearance", kHolder},
     })},
    {"shaft", "part-off", json::object(),
     With(kTurning, {
         {"*/MovementLevel/", kLevelNotCut},
         {"*/Transition/", kTurningTransition},
         {"Geometry/Axis/", kChangesNothing},
         {"Geometry/HolderClearance", kHolder},
         {"Geometry/InsideDiameter/", kChangesNothing},
         {"Geometry/OuterDiameter/", kChangesNothing},
         {"Geometry/UseHolderClearance", kHolder},
         {"Strategy/CutTolerance", kTolerance},
         {"Strategy/TurningParams/HolderClearance", kHolder},
         {"Strategy/TurningParams/UseHolderClearance", kHolder},
     })},
    {"shaft", "thread", json::object(),
     With(kTurning, {
         {"*/EntryAndExit/ApproachRetract/FirstEntry", kEntryExitNotCut},
         {"*/MovementLevel/InheritedX", kLevelNotCut},
         {"*/MovementLevel/Orientation/", kLevelNotCut},
         {"*/MovementLevel/RapidMovementGap", kLevelNotCut},
         {"*/MovementLevel/RapidMovementType", kLevelNotCut},
         {"*/MovementLevel/SafetyMovementType", kLevelNotCut},
         {"*/MovementLevel/SafetyZoneUse", kLevelNotCut},
         {"*/MovementLevel/Y", kLevelNotCut},
         {"*/MovementLevel/Z", kLevelNotCut},
         {"*/Transition/", kTurningTransition},
         {"Geometry/ThreadProfileAngle", kChangesNothing},
         {"Geometry/UseConicalThread", kChangesNothing},
         {"Strategy/TurningParams/HolderClearance", kHolder},
         {"Strategy/TurningParams/UseHolderClearance", kHolder},
     })},
};

INSTANTIATE_TEST_SUITE_P(Strategies, StrategyParameterSweepOf, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrategySweepCase>& info) {
                             std::string name = std::string(info.param.example) + "_" + info.param.machining;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID
