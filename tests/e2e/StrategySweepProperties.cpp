// Properties of a milling document and its path that leave some values in
// use without effect there, each checked on the document's own path and
// values (see StrategySweep.h).

#include "PathChecker.h"
#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

// The working sections by level, top down, where every one of them is cut at
// one height; none where any is not.
std::optional<std::vector<std::vector<std::vector<P3>>>> CutsByLevel(const Shown& s) {
    const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
    if (cuts.empty() || !std::all_of(cuts.begin(), cuts.end(), Level)) return std::nullopt;
    std::vector<std::vector<std::vector<P3>>> levels;
    for (const std::vector<P3>& cut : cuts) {
        auto same = std::find_if(levels.begin(), levels.end(),
                                 [&](const auto& l) { return std::abs(l.front().front().z - cut.front().z) < 1e-6; });
        if (same == levels.end()) levels.push_back({cut});
        else same->push_back(cut);
    }
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.front().front().z > b.front().front().z; });
    return levels;
}

// Whether a cut ends where it began, within the tool's radius (an offset
// running on past its start).
bool Closed(const Shown& s, const std::vector<P3>& cut) {
    const nlohmann::json* tool = ToolOf(s);
    const double radius = tool ? (*tool)["parameters"].value("Diameter", 0.0) / 2 : 0.0;
    return radius > 0 && cut.size() >= 4 && Plan(cut.front(), cut.back()) <= radius;
}

}  // namespace

Property OneAreaALevel() {
    return {"at every level one closed pass goes round every other pass of that level: one area to clear, so no "
            "link runs from one area to another and no area is taken down before another",
            [](const Shown& s) {
                const auto levels = CutsByLevel(s);
                if (!levels) return false;
                return std::all_of(levels->begin(), levels->end(), [&](const std::vector<std::vector<P3>>& cuts) {
                    return std::any_of(cuts.begin(), cuts.end(), [&](const std::vector<P3>& outer) {
                        if (!Closed(s, outer)) return false;
                        return std::all_of(cuts.begin(), cuts.end(), [&](const std::vector<P3>& cut) {
                            return &cut == &outer || (Inside(cut.front(), outer) && Inside(cut[cut.size() / 2], outer));
                        });
                    });
                });
            }};
}

Property OneCutALevel() {
    return {"every level is cut in one closed pass: no other pass of the level to order, space, run the other way, "
            "join into a spiral or lay a profile pass beside",
            [](const Shown& s) {
                const auto levels = CutsByLevel(s);
                return levels && std::all_of(levels->begin(), levels->end(), [&](const std::vector<std::vector<P3>>& cuts) {
                           return cuts.size() == 1 && Closed(s, cuts.front());
                       });
            }};
}

Property LevelMetOnlyOnTheWayInAndOut(const std::string& approach, const std::string& level) {
    return {"the path comes in and goes out by the start-and-end point at its own height, and between its first "
            "cut and its last no move reaches the movement level: nothing runs at the clearance plane",
            [approach, level](const Shown& s) {
                if (!Is(s, approach + "FirstEntry", "3 (StartEndPoint)") || !Is(s, approach + "StartPosUse", "false") ||
                    !Is(s, approach + "EndPosUse", "false") ||
                    !(Is(s, approach + "LastExit", "0 (AsEntry)") || Is(s, approach + "LastExit", "3 (StartEndPoint)")))
                    return false;
                const auto z = NumberOf(s, level + "Z");
                if (!z) return false;
                StageList list;
                const std::vector<PathMove> moves = MovesOf(s, list);
                const auto first = std::find_if(moves.begin(), moves.end(), [](const PathMove& m) { return m.section == kWorking; });
                const auto last = std::find_if(moves.rbegin(), moves.rend(), [](const PathMove& m) { return m.section == kWorking; });
                if (first == moves.end()) return false;
                return std::all_of(first, last.base(), [&](const PathMove& m) {
                    return m.start.z < *z - 1e-6 && m.source->point.z < *z - 1e-6;
                });
            }};
}

Property NoLinkRisesByAGap(const std::string& level) {
    return {"no link from one cut to the next rises by a gap: each stays within the level above the cuts it joins "
            "or goes up to the clearance plane, so where a gap is measured from changes nothing",
            [level](const Shown& s) {
                const auto levels = CutsByLevel(s);
                const auto z = NumberOf(s, level + "Z");
                if (!levels || !z || !LevelNotTilted(level).holds(s)) return false;
                std::vector<double> heights;
                for (const auto& cuts : *levels) heights.push_back(cuts.front().front().z);
                // The level above a height, or the height itself at the top.
                const auto above = [&](double h) {
                    double next = h;
                    for (double l : heights)
                        if (l > h + 1e-6) next = l;
                    return next;
                };
                StageList list;
                const std::vector<PathMove> moves = MovesOf(s, list);
                std::optional<double> from;  // the height of the cut the link leaves
                double highest = -1e300;
                for (const PathMove& m : moves) {
                    if (m.section == kWorking) {
                        if (from && highest > above(std::max(*from, m.start.z)) + 1e-6 && highest < *z - 1e-6) return false;
                        from = m.source->point.z;
                        highest = -1e300;
                        continue;
                    }
                    if (from) highest = std::max({highest, m.start.z, m.source->point.z});
                }
                return from.has_value();
            }};
}

namespace {

// The machining's one picked profile as its one closed polyline, where it is
// drawn so, and no island in it.
std::optional<std::vector<P3>> PickedLoop(const Shown& s) {
    const nlohmann::json& parameters = s.document["machinings"][0].value("parameters", nlohmann::json::object());
    const auto elements = parameters.find("Geometry/Elements");
    if (elements == parameters.end() || !elements->is_array() || elements->size() != 1 || !s.document.contains("profiles"))
        return std::nullopt;
    const std::string id = (*elements)[0].value("object", "");
    for (const nlohmann::json& profile : s.document["profiles"]) {
        if (profile.value("id", "") != id) continue;
        const nlohmann::json& curves = profile.value("curves", nlohmann::json::array());
        if (curves.size() != 1 || !curves[0].contains("polyline") || !curves[0].value("closed", false)) return std::nullopt;
        std::vector<P3> loop;
        for (const nlohmann::json& p : curves[0]["polyline"]) loop.push_back({p[0].get<double>(), p[1].get<double>(), 0});
        return loop;
    }
    return std::nullopt;
}

// Whether every corner of a loop turns the same way (straight runs aside).
bool Convex(const std::vector<P3>& loop) {
    int sign = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const P3 &a = loop[i], &b = loop[(i + 1) % loop.size()], &c = loop[(i + 2) % loop.size()];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(cross) < 1e-9) continue;
        if (sign != 0 && (cross > 0) != (sign > 0)) return false;
        sign = cross > 0 ? 1 : -1;
    }
    return sign != 0;
}

}  // namespace

Property ConvexPocketOfStraightLines(const std::string& tolerances) {
    return {"the pocket is one convex loop drawn in straight lines and arcs are fitted: its offsets are polygons of "
            "the drawn points and its ramps helices, no chord stands for a curve the cut tolerance would bound",
            [tolerances](const Shown& s) {
                const auto loop = PickedLoop(s);
                return loop && loop->size() >= 3 && Convex(*loop) && Is(s, tolerances + "ArcInterpolation", "true");
            }};
}



Property LayerLinksTheDirectWay(const std::string& transition) {
    return {"the links down to the next level run the direct way at the work plane, the way a two-axis rough's layer "
            "link keeps where its movement type is one the conversion writes nothing for (Surface)",
            [transition](const Shown& s) {
                return Is(s, transition + "LayerTransitionType", "2 (WorkPlane)") &&
                       Is(s, transition + "LayerMovementType", "1 (Direct)");
            }};
}

}  // namespace Kavri::Testing
