// Properties of a milling document and its path that leave some values in
// use without effect there, each checked on the document's own path and
// values (see StrategySweep.h).

#include "PathChecker.h"
#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Testing {

namespace {

constexpr int kWorking = 4, kLeadIn = 2, kLeadOut = 7;

// The leading number of a value as `defaults` writes it ("16 mm", "1 (Auto)").
std::optional<double> NumberOf(const Shown& s, const std::string& path) {
    const auto v = s.values.find(path);
    if (v == s.values.end()) return std::nullopt;
    try {
        return std::stod(v->second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool Is(const Shown& s, const std::string& path, const std::string& value) {
    const auto v = s.values.find(path);
    return v != s.values.end() && v->second == value;
}

std::vector<PathMove> MovesOf(const Shown& s, StageList& list) {
    list = ParseStagesJson(nlohmann::json{{"format", "kavricam-stages"}, {"stages", s.stages}}.dump());
    return WalkMoves(list);
}

// The points of each section of a kind, in path order: where its first move
// starts, then each move's end.
std::vector<std::vector<P3>> Runs(const Shown& s, int section) {
    StageList list;
    std::vector<std::vector<P3>> runs;
    int last = -1;
    for (const PathMove& m : MovesOf(s, list)) {
        if (m.section != section) continue;
        if (m.run != last) runs.push_back({m.start});
        last = m.run;
        runs.back().push_back(m.source->point);
    }
    return runs;
}

const nlohmann::json* ToolOf(const Shown& s) {
    const nlohmann::json& m = s.document["machinings"][0];
    if (!m.contains("tool") || !s.document.contains("tools")) return nullptr;
    for (const nlohmann::json& t : s.document["tools"])
        if (t.value("id", "") == m["tool"]) return &t;
    return nullptr;
}

double Plan(const P3& a, const P3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Inside(const P3& p, const std::vector<P3>& loop) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const P3 &a = loop[i], &b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool Level(const std::vector<P3>& run) {
    return std::all_of(run.begin(), run.end(), [&](const P3& p) { return std::abs(p.z - run.front().z) < 1e-6; });
}

}  // namespace

Property NoAreaElements() {
    return {"the machined area has no area element: nothing borders it or contains the tool's contact point",
            [](const Shown& s) {
                const auto v = s.values.find("Geometry/AreaElements");
                return v != s.values.end() && v->second == "0 items";
            }};
}

Property WholePartWithoutHolder() {
    return {"the whole part is machined, by a tool without a holder: no other face and no holder to keep off",
            [](const Shown& s) {
                const nlohmann::json* tool = ToolOf(s);
                return tool && !tool->contains("holder") && Is(s, "Geometry/SourceGeometry", "0 (Part)");
            }};
}

Property BelowTheClearancePlane(const std::string& level) {
    return {"the path keeps below the movement level: no entry, link or exit runs at the clearance plane",
            [level](const Shown& s) {
                const auto x = NumberOf(s, level + "X"), y = NumberOf(s, level + "Y"), z = NumberOf(s, level + "Z");
                const auto nx = NumberOf(s, level + "Orientation/Rzx"), ny = NumberOf(s, level + "Orientation/Rzy"),
                           nz = NumberOf(s, level + "Orientation/Rzz");
                if (!x || !y || !z || !nx || !ny || !nz || *nz < 1e-6) return false;
                // Below the plane through the level's point square to its
                // orientation's Z, and below the level flat at its height.
                const auto below = [&](const P3& p) {
                    return p.z < std::min(*z, *z - (*nx * (p.x - *x) + *ny * (p.y - *y)) / *nz) - 1e-6;
                };
                StageList list;
                const std::vector<PathMove> moves = MovesOf(s, list);
                return !moves.empty() && std::all_of(moves.begin(), moves.end(), [&](const PathMove& m) {
                    return below(m.start) && below(m.source->point);
                });
            }};
}

Property ExitsAsItEnters(const std::string& entryExit) {
    return {"the first entry is automatic, or from the start point at its inherited height: the automatic last exit "
            "ends where the exit as the entry does",
            [entryExit](const Shown& s) {
                const std::string group = entryExit + "ApproachRetract/";
                if (Is(s, group + "FirstEntry", "1 (Auto)")) return true;
                return Is(s, group + "FirstEntry", "3 (StartEndPoint)") && Is(s, group + "StartPosUse", "false") &&
                       Is(s, group + "InheritedStartPosZ", "true");
            }};
}

namespace {

// The plan lengths of the links between working sections, and the smaller
// of the gaps `gap` gives by share of the tool's diameter and by value.
struct LinksAndGap {
    std::vector<double> links;
    double smaller = 0;
};
std::optional<LinksAndGap> LinksAgainst(const Shown& s, const std::string& gap) {
    const nlohmann::json* tool = ToolOf(s);
    const auto percent = NumberOf(s, gap + "Percent"), value = NumberOf(s, gap + "Value");
    if (!tool || !percent || !value || !tool->contains("parameters")) return std::nullopt;
    const double byShare = *percent / 100 * (*tool)["parameters"].value("Diameter", 0.0);
    LinksAndGap r{{}, std::min(byShare, *value)};
    const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
    for (size_t i = 1; i < cuts.size(); ++i) r.links.push_back(Plan(cuts[i - 1].back(), cuts[i].front()));
    if (r.links.empty()) return std::nullopt;
    return r;
}

}  // namespace

Property LinksShorterThanTheGap(const std::string& gap) {
    return {"every link from one cut to the next is shorter than the gap " + gap + " gives, by share or by value: "
            "none counts as the long one",
            [gap](const Shown& s) {
                const auto r = LinksAgainst(s, gap);
                return r && std::all_of(r->links.begin(), r->links.end(), [&](double l) { return l < r->smaller; });
            }};
}

Property GroupsLinkedAlike(const std::string& transition) {
    return {"the links within a group and those between groups are of one kind: which a link counts as changes nothing",
            [transition](const Shown& s) {
                const auto same = [&](const char* a, const char* b) {
                    const auto x = s.values.find(transition + a), y = s.values.find(transition + b);
                    return x != s.values.end() && y != s.values.end() && x->second == y->second;
                };
                return same("InGroupTransitionType", "OutGroupTransitionType") &&
                       same("InGroupMovementType", "OutGroupMovementType");
            }};
}

Property OneRegionALevel() {
    return {"each level's passes are closed loops, each round the one before it or inside it: one region a level, so "
            "no link runs to another area",
            [](const Shown& s) {
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                const nlohmann::json* tool = ToolOf(s);
                if (cuts.size() < 2 || !tool) return false;
                const double radius = (*tool)["parameters"].value("Diameter", 0.0) / 2;
                for (size_t i = 0; i < cuts.size(); ++i) {
                    const std::vector<P3>& cut = cuts[i];
                    if (cut.size() < 4 || Plan(cut.front(), cut.back()) > radius) return false;
                    if (i == 0) continue;
                    const std::vector<P3>& before = cuts[i - 1];
                    // From one flat level down to the next: a link between levels.
                    if (Level(before) && Level(cut) && std::abs(before.front().z - cut.front().z) > 1e-6) continue;
                    if (!Inside(cut[cut.size() / 2], before) && !Inside(before[before.size() / 2], cut)) return false;
                }
                return true;
            }};
}

Property LeadSectionsOn(const std::string& leads) {
    return {"both lead lengths are above zero and their lead sections are in the path: a length only switches them on",
            [leads](const Shown& s) {
                const auto in = NumberOf(s, leads + "LeadIn/Length"), out = NumberOf(s, leads + "LeadOut/Length");
                return in && out && *in > 1e-8 && *out > 1e-8 && !Runs(s, kLeadIn).empty() && !Runs(s, kLeadOut).empty();
            }};
}

Property StartsAtTheLevel(const std::string& level) {
    return {"the path starts at the movement level's height: a link up to the start point's height or to the "
            "clearance plane runs at one height",
            [level](const Shown& s) {
                const auto z = NumberOf(s, level + "Z");
                if (!z) return false;
                for (const nlohmann::json& stage : s.stages)
                    if (stage.value("kind", "") == "MoveFrom3D") return std::abs(stage["point"][2].get<double>() - *z) < 1e-6;
                return false;
            }};
}

Property ArcsWithinTheCutTolerance(const std::string& tolerances) {
    return {"the cut tolerance is at most half the arc fit tolerance: the arcs keep within the cut tolerance",
            [tolerances](const Shown& s) {
                const auto cut = NumberOf(s, tolerances + "CutTolerance"), fit = NumberOf(s, tolerances + "ArcFitTolerance");
                return cut && fit && *cut > 0 && *cut <= *fit / 2;
            }};
}

namespace {

// The boxes of the document's stock bodies (a document names one stock or a list of them).
std::vector<std::array<double, 4>> StockBoxes(const nlohmann::json& d, bool& allBoxes) {
    const nlohmann::json stocks = d.contains("stocks") ? d["stocks"]
                                  : d.contains("stock") ? nlohmann::json::array({d["stock"]})
                                                        : nlohmann::json::array();
    std::vector<std::array<double, 4>> boxes;
    allBoxes = true;
    for (const nlohmann::json& stock : stocks)
        for (const nlohmann::json& id : stock.value("bodies", nlohmann::json::array()))
            for (const nlohmann::json& body : d.value("bodies", nlohmann::json::array())) {
                if (body.value("id", "") != id) continue;
                if (!body.contains("box")) {
                    allBoxes = false;
                    continue;
                }
                boxes.push_back({body["box"]["min"][0].get<double>(), body["box"]["min"][1].get<double>(),
                                 body["box"]["max"][0].get<double>(), body["box"]["max"][1].get<double>()});
            }
    return boxes;
}

}  // namespace

Property CutterAloneKeptOffThePart() {
    return {"the tool is a cylinder mill without a holder and the part is kept off already (the gouge check on, or "
            "the passes cut from the part's own section): the collision check has nothing more to keep off",
            [](const Shown& s) {
                const nlohmann::json* tool = ToolOf(s);
                return tool && tool->value("logic", "") == "CylinderMill" && !tool->contains("holder") &&
                       (Is(s, "Geometry/GougeCheck", "true") || Is(s, "Geometry/SourceGeometry", "0 (Part)"));
            }};
}

Property LevelsAlikeInPlan() {
    return {"the flat cuts of every level lie where the first level's do, in plan: nothing of the part stands into "
            "the contours below their level for the gouge check to keep off",
            [](const Shown& s) {
                StageList list;
                std::vector<std::pair<double, std::vector<std::array<double, 2>>>> levels;
                for (const PathMove& m : MovesOf(s, list)) {
                    if (m.section != kWorking || m.rapid || std::abs(m.start.z - m.source->point.z) > 1e-6) continue;
                    const double z = m.start.z;
                    auto at = std::find_if(levels.begin(), levels.end(),
                                           [&](const auto& l) { return std::abs(l.first - z) < 1e-6; });
                    if (at == levels.end()) at = levels.insert(levels.end(), {z, {}});
                    for (const P3& p : {m.start, m.source->point}) at->second.push_back({p.x, p.y});
                }
                if (levels.size() < 2) return false;
                for (auto& l : levels) std::sort(l.second.begin(), l.second.end());
                // Each point of one level within a thousandth of a point of the other.
                const auto covered = [](const std::vector<std::array<double, 2>>& of, const std::vector<std::array<double, 2>>& by) {
                    constexpr double kNear = 1e-3;
                    return std::all_of(of.begin(), of.end(), [&](const std::array<double, 2>& p) {
                        for (auto q = std::lower_bound(by.begin(), by.end(), std::array<double, 2>{p[0] - kNear, -1e300});
                             q != by.end() && (*q)[0] <= p[0] + kNear; ++q)
                            if (std::abs((*q)[1] - p[1]) <= kNear) return true;
                        return false;
                    });
                };
                for (std::size_t i = 1; i < levels.size(); ++i)
                    if (!covered(levels[i].second, levels[0].second) || !covered(levels[0].second, levels[i].second))
                        return false;
                return true;
            }};
}

Property ContoursWithinTheStock() {
    return {"the picked contours lie inside the stock's box in plan (on its sides at most): the passes, held inside "
            "them, reach past no edge of the stock",
            [](const Shown& s) {
                const nlohmann::json& d = s.document;
                const nlohmann::json& m = d["machinings"][0];
                constexpr double margin = -1e-6;
                bool allBoxes = false;
                const auto boxes = StockBoxes(d, allBoxes);
                if (boxes.size() != 1 || !allBoxes || !m.contains("parameters") ||
                    !m["parameters"].contains("Geometry/Elements"))
                    return false;
                const auto [x0, y0, x1, y1] = boxes[0];
                bool any = false;
                for (const nlohmann::json& element : m["parameters"]["Geometry/Elements"]) {
                    const std::string id = element.value("object", "");
                    const auto profile = std::find_if(d["profiles"].begin(), d["profiles"].end(),
                                                      [&](const nlohmann::json& p) { return p.value("id", "") == id; });
                    if (profile == d["profiles"].end()) return false;
                    // Planes parallel to the XY plane only: their points lie at the plane's origin plus (u, v).
                    const auto plane = std::find_if(d["workplanes"].begin(), d["workplanes"].end(), [&](const nlohmann::json& w) {
                        return w.value("id", "") == profile->value("plane", "");
                    });
                    if (plane == d["workplanes"].end() || (*plane)["xAxis"] != nlohmann::json{1, 0, 0} ||
                        (*plane)["zAxis"] != nlohmann::json{0, 0, 1})
                        return false;
                    const double ox = (*plane)["origin"][0], oy = (*plane)["origin"][1];
                    for (const nlohmann::json& curve : (*profile)["curves"]) {
                        if (!curve.contains("polyline")) return false;
                        for (const nlohmann::json& p : curve["polyline"]) {
                            const double x = ox + p[0].get<double>(), y = oy + p[1].get<double>();
                            if (x < x0 + margin || x > x1 - margin || y < y0 + margin || y > y1 - margin) return false;
                            any = true;
                        }
                    }
                }
                return any;
            }};
}

Property StockOfBoxes() {
    return {"the stock is faced and it is one box: the outline faced is the rectangle round it either way",
            [](const Shown& s) {
                bool allBoxes = false;
                return Is(s, "Geometry/SourceGeometry", "1 (Stock)") && StockBoxes(s.document, allBoxes).size() == 1 &&
                       allBoxes;
            }};
}

Property PassesAlongTheLongerSide() {
    return {"the long cuts run along the stock box's longer side, where the automatic orientation lays them",
            [](const Shown& s) {
                bool allBoxes = false;
                const auto boxes = StockBoxes(s.document, allBoxes);
                if (boxes.size() != 1 || !allBoxes) return false;
                const double dx = boxes[0][2] - boxes[0][0], dy = boxes[0][3] - boxes[0][1];
                if (std::abs(dx - dy) < 1e-6) return false;
                StageList list;
                bool any = false;
                for (const PathMove& m : MovesOf(s, list)) {
                    if (m.section != kWorking || m.rapid || m.Circular()) continue;
                    const double ux = std::abs(m.source->point.x - m.start.x), uy = std::abs(m.source->point.y - m.start.y);
                    // A cut across most of the box's shorter side, or more.
                    if (std::hypot(ux, uy) < 0.5 * std::min(dx, dy)) continue;
                    if ((dx > dy) != (ux > uy) || std::min(ux, uy) > 1e-6) return false;
                    any = true;
                }
                return any;
            }};
}

Property ContoursBetweenTypedLimits() {
    return {"the machined elements are picked profiles alone and both height limits are typed: the section level "
            "only places the contours, the levels run between the limits",
            [](const Shown& s) {
                const nlohmann::json& d = s.document;
                const nlohmann::json set = d["machinings"][0].value("parameters", nlohmann::json::object());
                if (!Is(s, "Geometry/SourceGeometry", "2 (UserDefined)") || !set.contains("Geometry/Elements")) return false;
                for (const std::string limit : {"Geometry/MinZ/", "Geometry/MaxZ/"}) {
                    const bool total = Is(s, limit + "TotalOffsetMode", "true");
                    if (!set.contains(limit + (total ? "TotalOffset" : "Numeric"))) return false;
                    if (!total && s.values.contains(limit + "Geometry") && !Is(s, limit + "Geometry", "(none)")) return false;
                }
                const nlohmann::json profiles = d.value("profiles", nlohmann::json::array());
                return !set["Geometry/Elements"].empty() &&
                       std::all_of(set["Geometry/Elements"].begin(), set["Geometry/Elements"].end(), [&](const nlohmann::json& e) {
                           return std::any_of(profiles.begin(), profiles.end(), [&](const nlohmann::json& p) {
                               return p.value("id", "") == e.value("object", "");
                           });
                       });
            }};
}

}  // namespace Kavri::Testing
