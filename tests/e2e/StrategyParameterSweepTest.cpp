// Every parameter outside the cutting regime that `kavricam defaults` lists
// in use does something on each document of its strategy: changed by itself
// to another valid value (a switch flipped, an enumeration to another of its
// entries, a number moved), the machining's path changes, or validate and
// generate refuse the value with the same text, or the document's row names
// what of the document keeps it from showing, which the test checks. And the
// other way: every value listed out of use, the regime's too, changed by
// itself, changes nothing. The nineteen strategies on their example
// machinings, the documents some values need to show, and the turned parts,
// pockets and reliefs their families' generators draw; the regime's values
// in use have a sweep of their own.

#include "ParameterSweep.h"
#include "PathChecker.h"
#include "StrategySweep.h"
#include "Sweeps.h"
#include "TestData.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace Kavri::Testing {

Property NoFixture() {
    return {"the machining keeps off no fixture", [](const Shown& s) {
                const nlohmann::json& m = s.document["machinings"][0];
                return !m.contains("geometry") || !m["geometry"].contains("fixture");
            }};
}

Property NumberIsTheTotal(const std::string& group) {
    return {group + "Numeric is its total offset", [group](const Shown& s) {
                const auto number = s.values.find(group + "Numeric"), total = s.values.find(group + "TotalOffset");
                return number != s.values.end() && total != s.values.end() && number->second == total->second;
            }};
}

Property TotalWorkedOutFromTheNumber(const std::string& group) {
    return {group + "TotalOffset is worked out from the element and the number", [group](const Shown& s) {
                const nlohmann::json& set = s.document["machinings"][0].value("parameters", nlohmann::json::object());
                const auto element = s.values.find(group + "Geometry");
                return !set.contains(group + "TotalOffset") && set.contains(group + "Geometry") &&
                       element != s.values.end() && element->second != "(none)" &&
                       s.values.contains(group + "Numeric") && s.values.contains(group + "TotalOffset");
            }};
}

Property StepDividesTheDepth() {
    return {"the depth step divides the total depth into the number of layers", [](const Shown& s) {
                const auto number = [&](const char* path) -> std::optional<double> {
                    const auto v = s.values.find(path);
                    if (v == s.values.end()) return std::nullopt;
                    try {
                        return std::stod(v->second);
                    } catch (const std::exception&) {
                        return std::nullopt;
                    }
                };
                const auto depth = number("Strategy/TotalDepth"), step = number("Strategy/DepthStep"),
                           layers = number("Strategy/LayersNumber");
                return depth && step && layers && *step > 0 && std::abs(*depth - *step * *layers) < 1e-6;
            }};
}

Property ExitRepeatsAWorkPlaneEntry(const std::string& group) {
    return {"the last exit repeats the first entry, in the work plane", [group](const Shown& s) {
                const auto entry = s.values.find(group + "FirstEntry"), exit = s.values.find(group + "LastExit");
                return entry != s.values.end() && exit != s.values.end() && entry->second.starts_with("2 (") &&
                       exit->second.starts_with("0 (");
            }};
}

Property LevelNotTilted(const std::string& level) {
    return {"the movement level follows no zone or element and is not tilted", [level](const Shown& s) {
                const nlohmann::json& m = s.document["machinings"][0];
                const auto inherited = s.values.find(level + "InheritedZ"), element = s.values.find(level + "Element");
                if (element == s.values.end() || element->second != "(none)" || inherited == s.values.end()) return false;
                if (inherited->second == "true" && m.contains("geometry") && m["geometry"].contains("safetyZone")) return false;
                const char* names[3][3] = {{"Rxx", "Rxy", "Rxz"}, {"Ryx", "Ryy", "Ryz"}, {"Rzx", "Rzy", "Rzz"}};
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column) {
                        const auto v = s.values.find(level + "Orientation/" + names[row][column]);
                        if (v == s.values.end()) return false;
                        const std::optional<Number> n = ParseNumber(v->second);
                        if (!n || std::abs(n->value - (row == column ? 1.0 : 0.0)) > 1e-9) return false;
                    }
                return true;
            }};
}

Property AutomaticExitIsTheEntry(const std::string& approach) {
    return {"the automatic first entry is made a start-and-end point and the exit follows it, as an automatic exit would",
            [approach](const Shown& s) {
                const nlohmann::json& set = s.document["machinings"][0].value("parameters", nlohmann::json::object());
                const auto held = set.find(approach + "FirstEntry");
                if (held != set.end() && *held != 1) return false;
                const auto first = s.values.find(approach + "FirstEntry"), last = s.values.find(approach + "LastExit");
                return first != s.values.end() && last != s.values.end() && first->second.starts_with("3 ") &&
                       last->second.starts_with("0 ");
            }};
}

Property EnteredAboveStartPointAndLevel(const std::string& approach, const std::string& level) {
    const Property untilted = LevelNotTilted(level);
    return {"the path is entered higher than its entry kind comes down to, from a height the other kind reaches too",
            [approach, level, untilted](const Shown& s) {
                const auto number = [&](const std::string& path) -> std::optional<double> {
                    const auto v = s.values.find(path);
                    if (v == s.values.end()) return std::nullopt;
                    const std::optional<Number> n = ParseNumber(v->second);
                    return n && n->unit == "mm" ? std::optional<double>(n->value) : std::nullopt;  // as the stages
                };
                const auto use = s.values.find(approach + "StartPosUse"), kind = s.values.find(approach + "FirstEntry");
                const auto start = number(approach + "StartPosZ"), levelZ = number(level + "Z");
                if (use == s.values.end() || use->second != "false" || kind == s.values.end() || !start || !levelZ ||
                    !untilted.holds(s))
                    return false;
                const bool fromStart = kind->second.starts_with("3 ");
                if (!fromStart && !kind->second.starts_with("4 ")) return false;
                const double own = fromStart ? *start : *levelZ, other = fromStart ? *levelZ : *start;
                for (const nlohmann::json& stage : s.stages)
                    if (stage.contains("point")) {
                        // Raised above its own kind's height by the path, the
                        // other kind's height (no higher) is raised the same.
                        const double z = stage["point"][2].get<double>();
                        const bool raised = z > own + 1e-6, same = std::abs(own - other) <= 1e-6;
                        return (raised || same) && z > other - 1e-6 && z > own - 1e-6;
                    }
                return false;
            }};
}

namespace {

// Where each working section of the stages ends, in X.
std::vector<double> CutEndsInX(const nlohmann::json& stages) {
    constexpr int kWorking = 4;
    std::vector<double> ends;
    bool working = false;
    for (const nlohmann::json& stage : stages) {
        const std::string kind = stage.value("kind", "");
        if (kind == "SectionBegin") {
            working = stage.value("section", 0) == kWorking;
            if (working) ends.push_back(std::nan(""));
        } else if (kind == "SectionEnd") {
            working = false;
        } else if (working && stage.contains("point")) {
            ends.back() = stage["point"][0].get<double>();
        } else if (working && stage.contains("end")) {
            ends.back() = stage["end"][0].get<double>();
        }
    }
    return ends;
}

// The part and the fixtures of a swept document, loaded beside a copy of its
// example's files; the largest safe distance of its fixtures.
struct PartAndFixtures {
    Mesh part, fixtures;
    double safeDistance = 0;
};
PartAndFixtures MeshesOf(const std::string& example, const nlohmann::json& document) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kavricam-sweep-meshes-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(SourcePath("examples/" + example)))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    const fs::path file = folder / "swept.kcam.json";
    std::ofstream(file) << document.dump();
    PartAndFixtures meshes;
    const auto loaded = Kavri::Cam::LoadDocument(file);
    for (auto* part : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) meshes.part.AddObject(*part, 0.005);
    for (auto* fixture : loaded.document->GetObjectsOf<Kavri::Cam::Fixture>()) meshes.fixtures.AddObject(*fixture, 0.005);
    for (const nlohmann::json& f : document.value("fixtures", nlohmann::json::array()))
        meshes.safeDistance = std::max(meshes.safeDistance, f.value("safetyDistance", 0.0));
    fs::remove_all(folder);
    return meshes;
}

}  // namespace

Property OneCut() {
    return {"the path cuts once, with no link between cuts",
            [](const Shown& s) { return CutEndsInX(s.stages).size() == 1; }};
}

Property CutsEndOnTheAxis(bool every) {
    return {every ? "every cut ends on the spindle axis, where a lead-out has no room"
                  : "the last cut ends on the spindle axis, where a lead-out has no room",
            [every](const Shown& s) {
                const std::vector<double> ends = CutEndsInX(s.stages);
                const auto onAxis = [](double x) { return std::abs(x) < 1e-6; };
                if (ends.empty()) return false;
                return every ? std::all_of(ends.begin(), ends.end(), onAxis) : onAxis(ends.back());
            }};
}

Property HolesClearOfPartAndFixture(const std::string& example) {
    return {"the tool meets neither the part nor a fixture above the holes' tops, and the moves between holes clear both",
            [example](const Shown& s) {
                const nlohmann::json& m = s.document["machinings"][0];
                double diameter = 0;
                for (const nlohmann::json& tool : s.document["tools"])
                    if (tool["id"] == m["tool"]) diameter = tool["parameters"].value("Diameter", 0.0);
                if (!(diameter > 0)) return false;
                std::map<std::string, P3> points;
                for (const nlohmann::json& p : s.document["points"])
                    points[p["id"]] = {p["position"][0], p["position"][1], p["position"][2]};
                const PartAndFixtures meshes = MeshesOf(example, s.document);
                const ToolShape tool = ToolShape::Flat(diameter);
                const auto clear = [&](const P3& tip) {
                    constexpr double kTouch = 0.01;
                    return meshes.part.Penetration(tool, 0, tip, -kTouch) <= kTouch &&
                           meshes.fixtures.Penetration(tool, meshes.safeDistance, tip, -kTouch) <= kTouch;
                };
                const nlohmann::json& holes = m["parameters"].value("Geometry/Holes", nlohmann::json::array());
                if (holes.empty()) return false;
                for (const nlohmann::json& hole : holes) {
                    const auto top = points.find(hole["Point"].value("object", ""));
                    if (top == points.end() || !clear(top->second)) return false;
                }
                // The moves off a hole's axis, every millimetre along them.
                std::optional<P3> at;
                for (const nlohmann::json& stage : s.stages) {
                    if (!stage.contains("point")) continue;
                    const P3 to{stage["point"][0], stage["point"][1], stage["point"][2]};
                    if (at && std::hypot(to.x - at->x, to.y - at->y) > 1e-6) {
                        const double length = std::hypot(to.x - at->x, to.y - at->y, to.z - at->z);
                        const int n = std::max(1, static_cast<int>(std::ceil(length)));
                        for (int i = 0; i <= n; ++i) {
                            const double t = static_cast<double>(i) / n;
                            if (!clear({at->x + t * (to.x - at->x), at->y + t * (to.y - at->y), at->z + t * (to.z - at->z)}))
                                return false;
                        }
                    }
                    at = to;
                }
                return true;
            }};
}

nlohmann::json TiltedLevel(const std::string& level) {
    const double c = std::cos(M_PI / 18), s = std::sin(M_PI / 18);
    const double turned[3][3] = {{c, 0, s}, {s * s, c, -s * c}, {-c * s, s, c * c}};
    const char* names[3][3] = {{"Rxx", "Rxy", "Rxz"}, {"Ryx", "Ryy", "Ryz"}, {"Rzx", "Rzy", "Rzz"}};
    nlohmann::json set = nlohmann::json::object();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) set[level + "Orientation/" + names[row][column]] = turned[row][column];
    return set;
}

}  // namespace Kavri::Testing

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

// Whether `prefix` names `path` (see StrategySweepCase::only).
bool Names(std::string_view prefix, const std::string& path) {
    if (!prefix.starts_with("*/")) return path.starts_with(prefix);
    const size_t slash = path.find('/');
    return slash != std::string::npos && std::string_view(path).substr(slash + 1).starts_with(prefix.substr(2));
}

bool Tried(const StrategySweepCase& c, const std::string& path) {
    return c.only.empty() ||
           std::any_of(c.only.begin(), c.only.end(), [&](const char* prefix) { return Names(prefix, path); });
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

// The entries of each enumeration, asked once per strategy: they are the
// parameter's, whatever the document.
class Entries {
public:
    const std::vector<int>& Of(const Sweep& sweep, const json& base, const std::string& path) {
        const auto [known, added] = known_.try_emplace(path);
        if (added) known->second = EntriesOf(sweep, base, path);
        return known->second;
    }

    // The entries of these enumerations asked side by side, before the variants are made.
    void Prefetch(const Sweep& sweep, const json& base, const std::map<std::string, Listed>& listed) {
        std::vector<std::string> paths;
        for (const auto& [path, entry] : listed)
            if (KindOf(path, entry.value) == Kind::Enumeration && !known_.contains(path)) paths.push_back(path);
        std::vector<std::vector<int>> found(paths.size());
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (size_t r = 0; r < std::min(SweepRunners(), paths.size()); ++r)
            threads.emplace_back([&, r] {
                const Sweep copy(sweep, 100 + static_cast<int>(r));
                for (size_t i = next++; i < paths.size(); i = next++) found[i] = EntriesOf(copy, base, paths[i]);
            });
        for (std::thread& thread : threads) thread.join();
        for (size_t i = 0; i < paths.size(); ++i) known_[paths[i]] = found[i];
    }

private:
    std::map<std::string, std::vector<int>> known_;
};

// Entries of an enumeration a strategy's form does not offer: not the user's
// to choose, so not tried.
struct FormHidden {
    const char* strategy;
    const char* path;
    int entry;
    // Where set, hidden only while the machining's parameters are so.
    bool (*when)(const json& parameters) = nullptr;
};
// The mesh rough's own sub-strategy, Rough, set or left to its default.
bool Roughing(const json& parameters) {
    const auto s = parameters.find("Strategy/Strategies");
    return s == parameters.end() || *s == "Rough" || *s == 0;
}
constexpr const char* kMeshRough = "6FC33699-69FB-4C42-9E21-BBD2BD67E909";
const FormHidden kFormHidden[] = {
    // The transition page offers no arc for the links within a group of the
    // constant cusp and the plunge.
    {"B7007174-9868-47C4-B90A-CBC53E2B0BEE", "AuxiliaryTransformation/Transition/InGroupMovementType", 2},
    {"276F80A4-B315-4EA0-895F-AACD15739C6F", "AuxiliaryTransformation/Transition/InGroupMovementType", 2},
    // The mesh rough's page offers no step for any link, and no move along
    // the surface within or between groups while it roughs.
    {kMeshRough, "AuxiliaryTransformation/Transition/InGroupMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/OutGroupMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/LayerInGroupMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/LayerOutGroupMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/AreaSmallMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/AreaLargeMovementType", 5},
    {kMeshRough, "AuxiliaryTransformation/Transition/InGroupMovementType", 3, Roughing},
    {kMeshRough, "AuxiliaryTransformation/Transition/OutGroupMovementType", 3, Roughing},
};

bool HiddenByTheForm(const json& base, const std::string& path, int entry) {
    std::string strategy;
    for (char c : base["machinings"][0].value("strategy", std::string()))
        if (c != '{' && c != '}') strategy += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const json& parameters = base["machinings"][0].value("parameters", json::object());
    return std::any_of(std::begin(kFormHidden), std::end(kFormHidden), [&](const FormHidden& h) {
        return strategy == h.strategy && path == h.path && entry == h.entry && (!h.when || h.when(parameters));
    });
}

// Another valid value, written as a document writes it.
std::optional<json> OtherValue(const Sweep& sweep, const json& base, const std::string& path, const Listed& entry,
                               Entries& entries) {
    switch (KindOf(path, entry.value)) {
    case Kind::Switch:
        return json(entry.value != "true");
    case Kind::Enumeration: {
        const int current = std::stoi(entry.value);
        std::vector<int> of = entries.Of(sweep, base, path);
        std::erase_if(of, [&](int e) { return e != current && HiddenByTheForm(base, path, e); });
        const auto at = std::find(of.begin(), of.end(), current);
        if (of.size() < 2 || at == of.end()) return std::nullopt;
        return json(std::next(at) == of.end() ? of.front() : *std::next(at));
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

// Values the form derives from others as the user types them: tried by
// typing into the form, so that the values it keeps with them follow, as
// a user's document has them. A value the form only shows (read-only) is
// not the user's to change and is not tried.
struct FormDriven {
    const char* strategy;
    const char* path;
    int page;             // the form's header page of the control
    const char* control;  // empty: read-only in the form
};
const FormDriven kFormDriven[] = {
    // The turning rough's layers set the step through the total depth the
    // part and stock give.
    {"19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", "Strategy/LayersNumber", 1, "LayersNumber"},
    {"19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", "Strategy/TotalDepth", 1, ""},
};

const FormDriven* FormDrivenValue(const json& base, const std::string& path) {
    const std::string strategy = base["machinings"][0].value("strategy", "");
    for (const FormDriven& f : kFormDriven)
        if (path == f.path && strategy == f.strategy) return &f;
    return nullptr;
}

struct Variant {
    std::string path;  // an orientation's group
    std::string what;
    json changes;      // the values changed, by their paths (below the machining's parameters); null: left out
    std::optional<json> machining = std::nullopt;  // in place of the changes: the machining as the form saves it
    json Document(const json& base) const {
        json document = base;
        if (machining) document["machinings"][0] = *machining;
        json& parameters = document["machinings"][0]["parameters"];
        for (const auto& [path, value] : changes.items())
            if (value.is_null())
                parameters.erase(path);
            else
                parameters[path] = value;
        return document;
    }
};

// A regime's switch between its percentage and its total, changed as the
// form changes it: the side the switch leaves no longer counts, so a value
// the document typed for it goes (a document keeping it contradicts itself).
json SwitchedChanges(const json& base, const std::string& path, const json& other) {
    json changes = {{path, other}};
    if (!path.starts_with("MachiningRegimes/") || !path.ends_with("/IsTotal") || !other.is_boolean()) return changes;
    const std::string left = path.substr(0, path.size() - 7) + (other.get<bool>() ? "Percentage" : "Total");
    const json& parameters = base["machinings"][0].value("parameters", json::object());
    if (parameters.contains(left)) changes[left] = nullptr;
    return changes;
}

// One variant per parameter with a typed value (an orientation's nine as
// one), those listed in use or those listed out of use (`inUse`); in use,
// the cutting regime is left to its own sweep. `keep` picks the parameters
// tried; those left out by kind are counted and said.
std::vector<Variant> Variants(const Sweep& sweep, const json& base, const std::map<std::string, Listed>& listed,
                              const std::function<bool(const std::string&)>& keep, Entries& entries, bool inUse) {
    std::vector<Variant> variants;
    std::map<std::string, int> notTried;
    std::string orientationDone;
    const char* const listedAs = inUse ? " in use, " : " out of use, ";
    for (const auto& [path, entry] : listed) {
        if (entry.inUse != inUse || (inUse && path.starts_with("MachiningRegimes/"))) continue;
        // A value the form derives is the user's to type, whatever it is derived from.
        const FormDriven* typed = inUse ? FormDrivenValue(base, path) : nullptr;
        if (!typed && entry.source != "document" && entry.source != "type default" && entry.source != "strategy") {
            ++notTried["taken from the model or the tool"];
            continue;
        }
        if (IsMarkerLook(path)) {
            ++notTried["a marker's look"];
            continue;
        }
        if (KindOf(path, entry.value) == Kind::Orientation) {
            const std::string group = path.substr(0, path.rfind('/') + 1);
            if (group == orientationDone) continue;
            orientationDone = group;
            if (!keep(group)) continue;
            json turned = json::object();
            TurnOrientation(turned, group);
            variants.push_back({group, group + " turned 30 degrees about X", turned});
            continue;
        }
        if (!keep(path)) continue;
        if (typed && !*typed->control) {
            ++notTried["shown by the form, not typed"];
            continue;
        }
        const std::optional<json> other = OtherValue(sweep, base, path, entry, entries);
        if (!other) {
            ++notTried[KindOf(path, entry.value) == Kind::NotAValue ? "a reference, list or text"
                                                                    : "an enumeration of one entry"];
            continue;
        }
        if (typed) {
            const std::string script = std::string("type ") + typed->control + " " + other->dump() + "\n";
            const std::optional<json> played = sweep.Played(base, typed->page, script);
            if (!played) continue;
            std::cout << "typed in the form: " << script;
            variants.push_back({path, path + " typed in the form from " + entry.value + " to " + other->dump(),
                                json::object(), *played});
            continue;
        }
        variants.push_back({path, path + " from " + entry.value + " to " + other->dump(), SwitchedChanges(base, path, *other)});
    }
    for (const auto& [why, count] : notTried) std::cout << "not tried: " << count << listedAs << why << "\n";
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
        // A hole's point beside the boss, 13 mm from its axis: a tool standing
        // above it meets the boss's side.
        document["points"].push_back({{"id", "boss-side"}, {"position", {60, 9, 20}}});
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
    // A clamp in the passes' way: over the pocket's back right corner, and in
    // front of the slope below its edge's passes. The passes go over it, kept
    // off by the safe gap.
    if (example == "milling" && c.variant && std::string_view(c.variant) == "clamped") {
        const bool pocket = machining == "pocket-offsets";
        document["bodies"].push_back({{"id", "clamp"}, {"name", "Clamp"},
                                      {"box", {{"min", pocket ? json{100, 66, 30} : json{162, -16, 0}},
                                               {"max", pocket ? json{125, 90, 40} : json{168, -2, 24}}}}});
        document["fixtures"] = {{{"id", "clamps"}, {"name", "Clamps"}, {"bodies", {"clamp"}}, {"safetyDistance", 2}}};
        document["machinings"][0]["geometry"]["fixture"] = "clamps";
    }
    // A clamp on the mould's stock over its back right corner, which the
    // passes keep off by the safe gap; for the rough, whose passes and links
    // keep to the cavity, one on the stock over the cavity's right end.
    if (example == "mould" && c.variant && std::string_view(c.variant) == "clamped") {
        const bool rough = machining == "rough-offsets";
        document["bodies"].push_back({{"id", "clamp"}, {"name", "Corner clamp"},
                                      {"box", {{"min", rough ? json{70, 35, 47} : json{95, 55, 45}},
                                               {"max", rough ? json{90, 45, 55} : json{125, 85, 55}}}}});
        document["fixtures"] = {{{"id", "clamps"}, {"name", "Clamps"}, {"bodies", {"clamp"}}, {"safetyDistance", 2}}};
        document["machinings"][0]["geometry"]["fixture"] = "clamps";
    }
    // The block's facing, a clamp on the stock over its back right corner,
    // which the passes keep off.
    if (example == "milling" && machining == "face-stock") {
        document["bodies"].push_back({{"id", "clamp"}, {"name", "Corner clamp"},
                                      {"box", {{"min", {160, 85, 32}}, {"max", {180, 110, 42}}}}});
        document["fixtures"] = {{{"id", "clamps"}, {"name", "Clamps"}, {"bodies", {"clamp"}}, {"safetyDistance", 2}}};
        document["machinings"][0]["geometry"]["fixture"] = "clamps";
        // The rim of a round plate 1.2 m across over the stock's left end.
        if (c.variant && std::string_view(c.variant) == "under_a_ring") {
            document["bodies"].push_back({{"id", "ring-plate"}, {"name", "Round clamp plate"},
                                          {"cylinder", {{"base", {-570, 50, 32}}, {"axis", {0, 0, 1}}, {"radius", 600}, {"height", 6}}}});
            document["fixtures"][0]["bodies"].push_back("ring-plate");
        }
    }
    // A round bar of the part across the pocket, its ends in the walls, from
    // 1.5 mm over the floor (above the section level) to 0.5 mm below the top.
    if (example == "milling" && c.variant && std::string_view(c.variant) == "bridged") {
        document["bodies"].push_back({{"id", "bridge"}, {"name", "Bar across the pocket"},
                                      {"cylinder", {{"base", {65, 10, 25.5}}, {"axis", {0, 1, 0}}, {"radius", 4}, {"height", 80}}}});
        document["part"]["bodies"].push_back("bridge");
    }
    // A short mill in a chuck wider than the slope's fall, over the block
    // already roughed to its shape (the stock is the block): the holder
    // would meet the block's top beside the slope where the tool runs down it.
    if (example == "milling" && c.variant && std::string_view(c.variant) == "holder_over_the_slope") {
        document["tools"].push_back(
            {{"id", "stub-10"}, {"name", "Stub mill 10 in a wide chuck"}, {"logic", "CylinderMill"},
             {"parameters", {{"Diameter", 10}, {"CuttingLength", 10}, {"WorkingLength", 40}, {"Teeth", 3}}},
             {"holder", {{"name", "Chuck"},
                         {"elements", {{{"name", "nose"}, {"bottomDiameter", 42}, {"topDiameter", 42}, {"length", 30}}}}}},
             {"toolHeight", 12}});
        document["machinings"][0]["tool"] = "stub-10";
        document["stock"]["bodies"] = {"block"};
    }
    // The mould's cavity plunged with a mill standing 15 mm out of a chuck
    // wider than the cavity, from a stock no higher than the mould's top: at
    // the lower layers the holder would meet the rim.
    if (example == "mould" && c.variant && std::string_view(c.variant) == "holder_over_the_rim") {
        document["tools"].push_back(
            {{"id", "stub-10-er25"}, {"name", "Stub mill 10 in an ER25 chuck"}, {"logic", "CylinderMill"},
             {"parameters", {{"Diameter", 10}, {"CuttingLength", 12}, {"WorkingLength", 40}, {"Teeth", 4}}},
             {"holder", {{"name", "ER25"},
                         {"elements", {{{"name", "nut"}, {"bottomDiameter", 42}, {"topDiameter", 42}, {"length", 20}},
                                       {{"name", "cone"}, {"bottomDiameter", 42}, {"topDiameter", 63}, {"length", 30}}}}}},
             {"toolHeight", 15}});
        document["machinings"][0]["tool"] = "stub-10-er25";
        for (json& body : document["bodies"])
            if (body["id"] == "raw") body["box"]["max"][2] = 40;
    }
    // A chuck holding the shaft's bar over its last 8 mm, beside the last
    // passes of the rough and the finish.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "chucked") {
        document["bodies"].push_back({{"id", "chuck-body"}, {"name", "Chuck"},
                                      {"cylinder", {{"base", {0, 0, -20}}, {"axis", {0, 0, 1}}, {"radius", 35}, {"height", 23}}}});
        document["fixtures"] = {{{"id", "chuck"}, {"name", "Chuck"}, {"bodies", {"chuck-body"}}}};
        document["machinings"][0]["geometry"]["fixture"] = "chuck";
    }
    // The shaft's bar turned down to Ø40 over its last 12 mm before: a face
    // that leaves the stock out of its bounds keeps within it either way.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "end_turned") {
        for (json& body : document["bodies"])
            if (body["id"] == "bar") body["cylinder"] = {{"base", {0, 0, -5}}, {"axis", {0, 0, 1}}, {"radius", 22.5}, {"height", 95}};
        document["bodies"].push_back({{"id", "bar-end"}, {"name", "Bar's end turned down"},
                                      {"cylinder", {{"base", {0, 0, 90}}, {"axis", {0, 0, 1}}, {"radius", 20}, {"height", 12}}}});
        document["stock"]["bodies"] = {"bar", "bar-end"};
    }
    // The shaft with an allowance of its own, apart from the part's.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "own_allowance")
        document["part"]["bodyAllowances"] = {{"shaft", {{"common", 0.5}}}};
    // The shaft finished with the rough's insert, whose corner radius takes
    // a cut tolerance coarser than the arc tolerance's least.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "round_nose")
        document["machinings"][0]["tool"] = "rhombic-80";
    // The thread cut with a 55-degree insert, as the thread's angle names.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "profile_angle")
        for (json& tool : document["tools"])
            if (tool["id"] == "thread-60") tool["parameters"]["ProfileAngle"] = 55;
    // The shaft's bar necked down to the groove's bottom by a cut before:
    // the stock over the part falls into two regions either side of it.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "necked") {
        for (json& body : document["bodies"])
            if (body["id"] == "bar") body["cylinder"] = {{"base", {0, 0, -5}}, {"axis", {0, 0, 1}}, {"radius", 22.5}, {"height", 54}};
        document["bodies"].push_back({{"id", "neck"}, {"name", "Neck"},
                                      {"cylinder", {{"base", {0, 0, 48}}, {"axis", {0, 0, 1}}, {"radius", 13}, {"height", 4}}}});
        document["bodies"].push_back({{"id", "bar-end"}, {"name", "Bar beyond the neck"},
                                      {"cylinder", {{"base", {0, 0, 51}}, {"axis", {0, 0, 1}}, {"radius", 22.5}, {"height", 51}}}});
        document["stock"]["bodies"] = {"bar", "neck", "bar-end"};
    }
    // The shaft's bar hexagonal, 44 mm across its flats, its corners between
    // the angles its turned outline is first cut at: how near the outline
    // comes to the corners follows the geometry quality.
    if (example == "shaft" && c.variant && std::string_view(c.variant) == "hexagonal_bar") {
        const double corner = 22 / std::cos(M_PI / 6);
        json hexagon = json::array();
        for (int k = 0; k < 6; ++k)
            hexagon.push_back({corner * std::cos((5 + 60 * k) * M_PI / 180), corner * std::sin((5 + 60 * k) * M_PI / 180)});
        for (json& body : document["bodies"])
            if (body["id"] == "bar") {
                body.erase("cylinder");
                body["name"] = "Hexagonal bar 44";
                body["extrusion"] = {{"profile", hexagon}, {"height", 107}};
                body["placement"] = {{"translate", {0, 0, -5}}};
            }
    }
    // A profile over the left part of the block's pocket and one over the
    // mould's left half: area borders that cross the passes.
    if (example == "milling")
        document["profiles"].push_back({{"id", "pocket-left"}, {"name", "Left of the pocket"}, {"plane", "top"},
                                        {"curves", {{{"polyline", {{0, 0}, {65, 0}, {65, 100}, {0, 100}}}, {"closed", true}}}}});
    // The pocket's two ends, 40 mm apart: a machined area in two.
    if (example == "milling")
        document["profiles"].push_back(
            {{"id", "pocket-ends"}, {"name", "Both ends of the pocket"}, {"plane", "top"},
             {"curves", {{{"polyline", {{0, 0}, {45, 0}, {45, 100}, {0, 100}}}, {"closed", true}},
                         {{"polyline", {{85, 0}, {170, 0}, {170, 100}, {85, 100}}}, {"closed", true}}}}});
    // A window before the slope's edge in a plane tilted 45 degrees about X
    // (its normal (0, -1, 1)), from 16 mm up to 29 mm high and from 16.5 mm
    // to 3.5 mm in front of the block: seen from above it holds the edge's
    // passes, seen along Y it leaves those over the top of the slope out.
    if (example == "milling") {
        const double s = std::sqrt(0.5);
        document["workplanes"].push_back({{"id", "across-slope"}, {"name", "Tilted across the slope"},
                                          {"origin", {160, -6.5, 26}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, -s, s}}});
        document["profiles"].push_back(
            {{"id", "slope-window"}, {"name", "Window over the slope"}, {"plane", "across-slope"},
             {"curves", {{{"polyline", {{-100, -10 / s}, {100, -10 / s}, {100, 3 / s}, {-100, 3 / s}}}, {"closed", true}}}}});
    }
    // An oval on the block's top over the pocket, drawn as a fine polyline:
    // a curve no arc follows exactly.
    if (example == "milling") {
        json oval = json::array();
        for (int i = 0; i < 120; ++i)
            oval.push_back({65 + 30 * std::cos(M_PI * i / 60), 50 + 15 * std::sin(M_PI * i / 60)});
        document["profiles"].push_back({{"id", "oval"}, {"name", "Oval over the pocket"}, {"plane", "top"},
                                        {"curves", {{{"polyline", oval}, {"closed", true}}}}});
    }
    if (example == "mould") {
        document["profiles"].push_back({{"id", "mould-left"}, {"name", "Left half of the mould"}, {"plane", "mcs"},
                                        {"curves", {{{"polyline", {{-10, -10}, {60, -10}, {60, 90}, {-10, 90}}}, {"closed", true}}}}});
        // Both sides of the mould's cavity, 10 mm apart: a roughed area in two.
        document["profiles"].push_back(
            {{"id", "mould-sides"}, {"name", "Both sides of the cavity"}, {"plane", "mcs"},
             {"curves", {{{"polyline", {{-10, -10}, {55, -10}, {55, 90}, {-10, 90}}}, {"closed", true}},
                         {{"polyline", {{65, -10}, {130, -10}, {130, 90}, {65, 90}}}, {"closed", true}}}}});
        // The mould's two ends, 50 mm apart: a machined area in two.
        document["profiles"].push_back(
            {{"id", "mould-ends"}, {"name", "Both ends of the mould"}, {"plane", "mcs"},
             {"curves", {{{"polyline", {{-10, -10}, {35, -10}, {35, 90}, {-10, 90}}}, {"closed", true}},
                         {{"polyline", {{85, -10}, {130, -10}, {130, 90}, {85, 90}}}, {"closed", true}}}}});
        // The mould's two halves, 10 mm apart across the cavity: its rough in two.
        document["profiles"].push_back(
            {{"id", "mould-halves"}, {"name", "Both halves of the mould"}, {"plane", "mcs"},
             {"curves", {{{"polyline", {{-10, -10}, {55, -10}, {55, 90}, {-10, 90}}}, {"closed", true}},
                         {{"polyline", {{65, -10}, {130, -10}, {130, 90}, {65, 90}}}, {"closed", true}}}}});
    }
}

// A document one strategy's values are judged on: a row of the table (the
// example, furnished and with the row's values set) or one its family's
// generator draws.
struct SweptDocument {
    std::string strategy;  // "shaft_rough": the example's machining, whose strategy it is
    std::string name;      // "example", the row's variant, the generated document's name
    std::optional<StrategySweepCase> row;
    std::optional<GeneratedSweepDocument> generated;
    bool sweepOnly = false;
    const std::vector<Unseen>& Unseens() const { return row ? row->unseen : generated->unseen; }
};

std::ostream& operator<<(std::ostream& out, const SweptDocument& d) { return out << d.strategy << " " << d.name; }

std::string Identifier(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Every document of every strategy. The suite runs each strategy's example
// (every value in use on it) and the first generated documents of its
// family; the rows that show a few values on a document of their own, and
// the other generated documents, run under `make sweep`.
std::vector<SweptDocument> AllDocuments() {
    std::vector<SweptDocument> documents;
    std::vector<StrategySweepCase> cases = MillingSweepCases();
    for (auto family : {HoleMakingSweepCases(), TurningSweepCases()}) cases.insert(cases.end(), family.begin(), family.end());
    for (const StrategySweepCase& c : cases) {
        const std::string strategy = Identifier(std::string(c.example) + "_" + c.machining);
        documents.push_back({strategy, c.variant ? c.variant : "example", c, std::nullopt, c.sweepOnly || c.variant});
    }
    std::vector<GeneratedSweepDocument> generated = MillingGeneratedDocuments();
    for (GeneratedSweepDocument& g : TurningGeneratedDocuments()) generated.push_back(std::move(g));
    for (const GeneratedSweepDocument& g : generated)
        documents.push_back({Identifier(std::string(g.example) + "_" + g.machining), g.name, std::nullopt, g, g.sweepOnly});
    // Two cases of one name would be one test: the later ones numbered.
    std::map<std::string, int> named;
    for (SweptDocument& d : documents)
        if (const int n = ++named[d.strategy + "/" + d.name]; n > 1) d.name += "_" + std::to_string(n);
    return documents;
}

// Out-of-use values whose change moves the path: all changed at once, and
// where the path moves, each half apart, down to the values that move it
// by themselves. Each of those comes back with what it did.
struct Moved {
    size_t variant;
    std::string did;
};
std::vector<Moved> MovedByItself(const Sweep& sweep, const json& base, const std::string& baseStages,
                                 const std::vector<Variant>& variants, int& runs) {
    std::vector<Moved> moved;
    std::vector<std::vector<size_t>> groups(1);
    for (size_t i = 0; i < variants.size(); ++i) groups[0].push_back(i);
    if (variants.empty()) groups.clear();
    while (!groups.empty()) {
        std::vector<json> documents;
        for (const std::vector<size_t>& group : groups) {
            json changes = json::object();
            for (size_t i : group) changes.update(variants[i].changes);
            documents.push_back(Variant{"", "", changes}.Document(base));
        }
        runs += static_cast<int>(documents.size());
        const std::vector<Generated> generated = GenerateEach(sweep, documents);
        std::vector<std::vector<size_t>> next;
        for (size_t k = 0; k < groups.size(); ++k) {
            const Generated& g = generated[k];
            if (g.stages && g.stages->at("stages").dump() == baseStages) continue;
            const std::vector<size_t>& group = groups[k];
            if (group.size() == 1) {
                moved.push_back({group[0], g.stages ? "changes the path" : "makes generate refuse the document: " + g.refusal});
                continue;
            }
            next.emplace_back(group.begin(), group.begin() + group.size() / 2);
            next.emplace_back(group.begin() + group.size() / 2, group.end());
        }
        groups = std::move(next);
    }
    return moved;
}

// What any document may hold that leaves some values without effect: a
// fixture's switch and gap where the machining keeps off none, the switch
// between a limit's number and its total offset where the two are one, and
// whether the layers follow the step or the count where the step divides the
// depth into the count.
const std::vector<Unseen> kAnyDocument = [] {
    std::vector<Unseen> any = {{"Geometry/UseFixture", NoFixture()},
                               {"Geometry/SafeGap", NoFixture()},
                               {"Strategy/CalculateByDepth", StepDividesTheDepth()}};
    static const char* const kLimits[] = {"MaxZ/", "MinZ/", "SectionLevel/", "DrivingPlane/", "FirstAxialLimitation/",
                                          "SecondAxialLimitation/", "FirstRadialLimitation/", "SecondRadialLimitation/",
                                          "OuterDiameter/", "InsideDiameter/", "Axis/"};
    for (const char* limit : kLimits)
        any.push_back({std::string("Geometry/") + limit + "TotalOffsetMode", NumberIsTheTotal(std::string("Geometry/") + limit)});
    return any;
}();

class StrategyParameterSweepOn : public ::testing::TestWithParam<SweptDocument> {};

// On each document of a strategy: every value listed in use, changed by
// itself, changes the path, is refused by validate and generate alike, or
// the document's row names what of the document keeps it from showing (and
// that holds on its path); every value listed out of use, changed by
// itself, changes nothing.
TEST_P(StrategyParameterSweepOn, EachValueInUseChangesThePathAndEachOutOfUseNothing) {
    const SweptDocument& d = GetParam();
    const std::unique_ptr<Sweep> sweep =
        d.generated ? std::make_unique<Sweep>(d.strategy + "-" + d.name, d.generated->id, d.generated->write)
                    : std::make_unique<Sweep>(*d.row);
    json base = sweep->Base();
    if (d.row) {
        const StrategySweepCase& c = *d.row;
        FurnishTheExample(c, base);
        for (const auto& [path, value] : c.set.items()) {
            // A name after "@" is the machining's own member (its tool's tracking point).
            if (path.starts_with('@'))
                base["machinings"][0][path.substr(1)] = value;
            // A null leaves the value unset (a reference the example picks).
            else if (value.is_null())
                base["machinings"][0]["parameters"].erase(path);
            else
                base["machinings"][0]["parameters"][path] = value;
        }
    }
    std::string refusal;
    const std::optional<json> basePath = sweep->Generate(base, refusal);
    ASSERT_TRUE(basePath) << refusal;
    const std::string baseStages = basePath->at("stages").dump();
    const std::map<std::string, Listed> listed = sweep->Defaults(base);
    std::map<std::string, std::string> values;
    for (const auto& [path, entry] : listed) values[path] = entry.value;
    std::optional<json> checked;
    const Shown shown{basePath->at("stages"), base, values, [&]() -> const json& {
                          if (!checked) checked = sweep->Checked(base);
                          return *checked;
                      },
                      sweep->Folder()};
    // A value that changes nothing is excused by what its row says of the
    // document only where that holds of it.
    const auto excuse = [&](const std::string& path) -> const Unseen* {
        for (const std::vector<Unseen>* list : {&d.Unseens(), &kAnyDocument})
            for (const Unseen& u : *list)
                if (Names(u.prefix, path) && u.property.holds(shown)) return &u;
        return nullptr;
    };
    const auto known = [&](const Variant& v) { return FullSweep() ? nullptr : KnownSweepFault(d.strategy, d.name, v.path); };
    Entries entries;
    entries.Prefetch(*sweep, base, listed);
    const auto tried = [&](const std::string& path) { return !d.row || Tried(*d.row, path); };
    std::vector<Variant> inUse = Variants(*sweep, base, listed, tried, entries, true);
    std::vector<std::string> unjudged;
    const auto unjudge = [&](std::vector<Variant>& variants) {
        std::erase_if(variants, [&](const Variant& v) {
            const KnownFault* f = known(v);
            if (f) unjudged.push_back(v.what + ": " + f->fault);
            return f != nullptr;
        });
    };
    unjudge(inUse);
    std::vector<json> documents;
    for (const Variant& variant : inUse) documents.push_back(variant.Document(base));
    const std::vector<Generated> generated = GenerateEach(*sweep, documents);
    int unchanged = 0, excused = 0, refused = 0;
    for (size_t i = 0; i < inUse.size(); ++i) {
        const Variant& variant = inUse[i];
        const Generated& g = generated[i];
        if (g.stages) {
            if (g.stages->at("stages").dump() != baseStages) continue;
            if (const Unseen* u = excuse(variant.path)) {
                ++excused;
                std::cout << "changes nothing, " << u->property.says << ": " << variant.what << "\n";
                continue;
            }
            ++unchanged;
            ADD_FAILURE() << variant.what << ": listed in use and changes nothing on " << d.name;
            continue;
        }
        ++refused;
        if (!g.validate) {
            ADD_FAILURE() << variant.what << ": a document does not take the path defaults lists:\n" << g.refusal;
            continue;
        }
        if (g.validate->exitCode == 0)
            ADD_FAILURE() << variant.what << ": generate refuses what validate lets through:\n" << g.refusal;
        for (const std::string& text : ErrorTexts(g.validate->out))
            if (g.refusal.find(text) == std::string::npos)
                ADD_FAILURE() << variant.what << ": generate does not say " << text << ":\n" << g.refusal;
    }

    // The other way: out of use, changed, nothing moves.
    std::vector<Variant> outOfUse = Variants(*sweep, base, listed, [](const std::string&) { return true; }, entries, false);
    unjudge(outOfUse);
    int runs = 0;
    for (const Moved& m : MovedByItself(*sweep, base, baseStages, outOfUse, runs))
        ADD_FAILURE() << outOfUse[m.variant].what << ": listed out of use and " << m.did;

    std::cout << d.strategy << " on " << d.name << ": " << inUse.size() << " values in use tried (" << excused
              << " changing nothing as the row says, " << unchanged << " changing nothing, " << refused << " refused), "
              << outOfUse.size() << " out of use in " << runs << " runs\n";
    for (const std::string& what : unjudged) std::cout << "not judged here, make sweep judges it: " << what << "\n";
}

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
std::string DocumentName(const ::testing::TestParamInfo<SweptDocument>& info) {
    return info.param.strategy + "_" + Identifier(info.param.name);
}
INSTANTIATE_TEST_SUITE_P(Strategies, StrategyParameterSweepOn, ::testing::ValuesIn(SuiteCases(AllDocuments())), DocumentName);
INSTANTIATE_TEST_SUITE_P(Sweep, StrategyParameterSweepOn, ::testing::ValuesIn(SweepOnly(AllDocuments())), DocumentName);

}  // namespace

}  // namespace KAVRI_UNIT_ID
