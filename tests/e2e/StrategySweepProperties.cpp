// Properties of a milling document and its path that leave some values in
// use without effect there, each checked on the document's own path and
// values (see StrategySweep.h).

#include "PathChecker.h"
#include "StrategySweep.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Testing {

namespace {

constexpr int kWorking = 4, kLeadIn = 2, kLeadOut = 7, kRetract = 6;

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

// The machining's tool's radius, where it has one.
std::optional<double> ToolRadius(const Shown& s) {
    const nlohmann::json* tool = ToolOf(s);
    const double radius = tool ? (*tool)["parameters"].value("Diameter", 0.0) / 2 : 0.0;
    if (!(radius > 0)) return std::nullopt;
    return radius;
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

// Where the origin of the machining's coordinate system lies in the
// document's frame, the frame of the stages, when its axes are the
// document's: the heights and points of the movement level are given in it.
std::optional<P3> McsOrigin(const Shown& s) {
    const nlohmann::json& m = s.document["machinings"][0];
    const std::string named = m.contains("geometry") ? m["geometry"].value("mcs", "") : "";
    if (!s.document.contains("coordinateSystems")) return P3{};
    const nlohmann::json* found = nullptr;
    for (const nlohmann::json& c : s.document["coordinateSystems"])
        if (c.value("kind", "") == "machine" && (named.empty() || c.value("id", "") == named)) {
            if (found) return std::nullopt;  // more than one to choose from
            found = &c;
        }
    if (!found) return P3{};
    const auto is = [&](const char* axis, double x, double y, double z) {
        const nlohmann::json& a = (*found)[axis];
        return a.is_array() && a.size() == 3 && std::abs(a[0].get<double>() - x) < 1e-9 &&
               std::abs(a[1].get<double>() - y) < 1e-9 && std::abs(a[2].get<double>() - z) < 1e-9;
    };
    if (!is("xAxis", 1, 0, 0) || !is("zAxis", 0, 0, 1)) return std::nullopt;
    const nlohmann::json& o = (*found)["origin"];
    return P3{o[0].get<double>(), o[1].get<double>(), o[2].get<double>()};
}

// The movement level's height in the frame of the stages.
std::optional<double> LevelHeight(const Shown& s, const std::string& level) {
    const auto z = NumberOf(s, level + "Z");
    const auto origin = McsOrigin(s);
    if (!z || !origin) return std::nullopt;
    return *z + origin->z;
}

// The moves of a path between its cuts: for each link from one working
// section to the next, where it leaves the cut height (the end of the
// lead-out, or of the cut), where it comes back to it (the start of the
// lead-in, or of the cut) and its highest point.
struct Link {
    P3 from, to;
    double top = -1e300;
};
std::vector<Link> LinksOf(const Shown& s) {
    StageList list;
    const std::vector<PathMove> moves = MovesOf(s, list);
    std::vector<Link> links;
    std::optional<P3> cutEnd;
    std::vector<const PathMove*> between;
    int run = -1;
    for (const PathMove& m : moves) {
        if (m.section != kWorking) {
            if (cutEnd) between.push_back(&m);
            continue;
        }
        if (cutEnd && m.run != run) {
            Link link{*cutEnd, m.start};
            size_t i = 0, j = between.size();
            for (; i < j && between[i]->section == kLeadOut; ++i) link.from = between[i]->source->point;
            for (; j > i && between[j - 1]->section == kLeadIn; --j) link.to = between[j - 1]->start;
            link.top = std::max(link.from.z, link.to.z);
            for (size_t k = i; k < j; ++k) link.top = std::max({link.top, between[k]->start.z, between[k]->source->point.z});
            links.push_back(link);
        }
        between.clear();
        cutEnd = m.source->point;
        run = m.run;
    }
    return links;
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

Property WholePartMachined() {
    return {"the whole part is machined, none of it excluded: no face besides those machined for the gouge check to "
            "keep the tool off",
            [](const Shown& s) {
                return Is(s, "Geometry/SourceGeometry", "0 (Part)") && Is(s, "Geometry/ExcludedGeometries", "\"\"");
            }};
}

Property BelowTheClearancePlane(const std::string& level) {
    return {"the path keeps below the movement level: no entry, link or exit runs at the clearance plane",
            [level](const Shown& s) {
                // The level's point in the machining's coordinate system, the stages in the document's.
                const auto origin = McsOrigin(s);
                auto x = NumberOf(s, level + "X"), y = NumberOf(s, level + "Y"), z = NumberOf(s, level + "Z");
                const auto nx = NumberOf(s, level + "Orientation/Rzx"), ny = NumberOf(s, level + "Orientation/Rzy"),
                           nz = NumberOf(s, level + "Orientation/Rzz");
                if (!origin || !x || !y || !z || !nx || !ny || !nz || *nz < 1e-6) return false;
                *x += origin->x, *y += origin->y, *z += origin->z;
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

Property LevelTypedAndPlacedByNothing(const std::string& level, const std::string& approach) {
    return {"the movement level's Z is typed in the document, no safety zone or element places or tilts it, and the "
            "path starts and ends at the start-and-end point: nothing works the level out from the model and its gaps, "
            "and no automatic height above the material is reached",
            [level, approach](const Shown& s) {
                const nlohmann::json& parameters =
                    s.document["machinings"][0].value("parameters", nlohmann::json::object());
                const auto typed = parameters.find(level + "Z");
                const auto element = parameters.find(level + "Element");
                const bool noZone = !s.document.contains("safetyZones") || s.document["safetyZones"].empty();
                return typed != parameters.end() && typed->is_number() && NumberOf(s, level + "Z") &&
                       std::abs(*NumberOf(s, level + "Z") - typed->get<double>()) < 1e-9 &&
                       (element == parameters.end() || element->is_null()) && noZone &&
                       Is(s, level + "SafetyZoneUse", "false") &&
                       Is(s, approach + "FirstEntry", "3 (StartEndPoint)") &&
                       (Is(s, approach + "LastExit", "0 (AsEntry)") || Is(s, approach + "LastExit", "3 (StartEndPoint)"));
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

namespace {

// The gap `gap` gives ("<...>MinDistance"): its share of the tool's diameter
// or its value, as its mode ("Params") says.
std::optional<double> GapOf(const Shown& s, const std::string& gap) {
    const nlohmann::json* tool = ToolOf(s);
    const auto percent = NumberOf(s, gap + "Percent"), value = NumberOf(s, gap + "Value");
    if (!tool || !percent || !value) return std::nullopt;
    return Is(s, gap + "Params", "0 (ToolDiameterPercent)") ? *percent / 100 * (*tool)["parameters"].value("Diameter", 0.0)
                                                             : *value;
}

}  // namespace

Property OneWayRasterLinkedFar(const std::string& gap) {
    return {"the raster runs one way, every cut along X at one Y, and each link to another raster line (another Y) "
            "runs back across the part, longer than the gap " + gap + " gives: none counts as the small one",
            [gap](const Shown& s) {
                const auto size = GapOf(s, gap);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!size || cuts.size() < 2) return false;
                for (const std::vector<P3>& cut : cuts)
                    for (size_t i = 1; i < cut.size(); ++i)
                        if (std::abs(cut[i].y - cut.front().y) > 1e-6 || cut[i].x < cut[i - 1].x - 1e-9) return false;
                for (size_t i = 1; i < cuts.size(); ++i)
                    if (std::abs(cuts[i].front().y - cuts[i - 1].back().y) > 1e-6 &&
                        !(Plan(cuts[i - 1].back(), cuts[i].front()) > *size))
                        return false;
                return true;
            }};
}

Property LinksShorterThanTheGap(const std::string& gap) {
    return {"every link from one cut to the next is shorter than the gap " + gap + " gives, by share or by value: "
            "none counts as the long one",
            [gap](const Shown& s) {
                const auto r = LinksAgainst(s, gap);
                return r && std::all_of(r->links.begin(), r->links.end(), [&](double l) { return l < r->smaller; });
            }};
}

Property LinksFarPastTheGap(const std::string& gap) {
    return {"every link from one cut to the next is longer than half as much again as the gap " + gap +
                " gives (by its mode): a gap a fifth lower or higher counts each link as it did",
            [gap](const Shown& s) {
                const auto size = GapOf(s, gap);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!size || cuts.size() < 2) return false;
                for (size_t i = 1; i < cuts.size(); ++i)
                    if (!(Plan(cuts[i - 1].back(), cuts[i].front()) > 1.5 * *size)) return false;
                return true;
            }};
}

Property LinksWithinTheGap(const std::string& value) {
    return {"every link from one cut to the next is no longer than the gap " + value + " gives: each counts as the small one",
            [value](const Shown& s) {
                const auto gap = NumberOf(s, value);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!gap || cuts.size() < 2) return false;
                for (size_t i = 1; i < cuts.size(); ++i)
                    if (Plan(cuts[i - 1].back(), cuts[i].front()) > *gap) return false;
                return true;
            }};
}

Property LayersInTurnLinkedFar(const std::string& layers, const std::string& value) {
    return {"the layers are cut in turn, each repeating the first in plan, and every link to the next layer is longer "
            "than the gap " + value + " gives: none counts as the small one",
            [layers, value](const Shown& s) {
                const auto count = NumberOf(s, layers), gap = NumberOf(s, value);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!count || !gap || *count < 2 || cuts.empty() || cuts.size() % static_cast<size_t>(*count) != 0) return false;
                const size_t each = cuts.size() / static_cast<size_t>(*count);
                for (size_t i = each; i < cuts.size(); ++i) {
                    const std::vector<P3>& first = cuts[i % each];
                    if (Plan(cuts[i].front(), first.front()) > 1e-6 || Plan(cuts[i].back(), first.back()) > 1e-6) return false;
                    if (i % each == 0 && !(Plan(cuts[i - 1].back(), cuts[i].front()) > *gap)) return false;
                }
                return true;
            }};
}

Property LinksLongerThanTheGap(const std::string& gap) {
    return {"every link from one cut to the next is longer than the gap " + gap + " gives: none counts as the small one",
            [gap](const Shown& s) {
                const auto size = GapOf(s, gap);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!size || cuts.size() < 2) return false;
                for (size_t i = 1; i < cuts.size(); ++i)
                    if (!(Plan(cuts[i - 1].back(), cuts[i].front()) > *size)) return false;
                return true;
            }};
}

Property StepWithinTheGap(const std::string& step, const std::string& gap) {
    return {"the plunges along a pass lie at most the step " + step + " apart, less than the gap " + gap +
                " gives by share and by value: no link along a pass counts as the long one",
            [step, gap](const Shown& s) {
                const nlohmann::json* tool = ToolOf(s);
                const auto along = NumberOf(s, step), percent = NumberOf(s, gap + "Percent"), value = NumberOf(s, gap + "Value");
                if (!tool || !along || !percent || !value || Runs(s, kWorking).empty()) return false;
                const double byShare = *percent / 100 * (*tool)["parameters"].value("Diameter", 0.0);
                return *along > 0 && *along < std::min(byShare, *value);
            }};
}

namespace {

// The links of two kinds below `transition` (".../Transition/", the kinds'
// prefixes `a` and `b`) are set alike: of one transition and movement type.
bool KindsAlike(const Shown& s, const std::string& transition, const std::string& a, const std::string& b) {
    const auto same = [&](const char* what) {
        const auto x = s.values.find(transition + a + what), y = s.values.find(transition + b + what);
        return x != s.values.end() && y != s.values.end() && x->second == y->second;
    };
    return same("TransitionType") && same("MovementType");
}

}  // namespace

Property GroupsLinkedAlike(const std::string& transition) {
    return {"the links within a group and those between groups are of one kind: which a link counts as changes nothing",
            [transition](const Shown& s) { return KindsAlike(s, transition, "InGroup", "OutGroup"); }};
}

Property AreaLinksAlike(const std::string& transition) {
    return {"the small and the large links between areas are of one kind: which a link counts as changes nothing",
            [transition](const Shown& s) { return KindsAlike(s, transition, "AreaSmall", "AreaLarge"); }};
}

namespace {

// From one cut to the next: where the cut's last move starts and ends, where
// the next cut starts, and whether the way between retracts off the cut.
struct CutToCut {
    P3 lastFrom, end, next;
    bool retracts = false;
};
std::vector<CutToCut> CutsLinked(const Shown& s) {
    StageList list;
    std::vector<CutToCut> links;
    std::optional<CutToCut> at;
    int run = -1;
    for (const PathMove& m : MovesOf(s, list)) {
        if (m.section != kWorking) {
            if (at) at->retracts = at->retracts || m.section == kRetract;
            continue;
        }
        if (at && m.run != run) {
            at->next = m.start;
            links.push_back(*at);
        }
        at = CutToCut{m.start, m.source->point, {}, false};
        run = m.run;
    }
    return links;
}

}  // namespace

Property GroupsLinkedAndLedAlike(const std::string& transition, const std::string& leads) {
    return {"the links within a group and those between groups are of one kind and take the same leads: which a link "
            "counts as changes nothing",
            [transition, leads](const Shown& s) {
                if (!KindsAlike(s, transition, "InGroup", "OutGroup")) return false;
                for (const char* way : {"In", "Out"}) {
                    const std::string within = leads + "IsWithinGroupLead" + way, between = leads + "IsBetweenGroupsLead" + way;
                    if (Is(s, within, "false") && Is(s, between, "false")) continue;
                    if (!Is(s, within, "true") || !Is(s, between, "true") ||
                        !Is(s, leads + "WithinGroupLead" + way + "Type", "10 (Common)") ||
                        !Is(s, leads + "BetweenGroupsLead" + way + "Type", "10 (Common)"))
                        return false;
                }
                return true;
            }};
}

Property LongLinksRetract(const std::string& transition) {
    return {"the links out of group run in the work plane, and every link at least as long as the gap " + transition +
                "OutGroupMinDistance gives retracts off the cut: no link counts as out of group",
            [transition](const Shown& s) {
                const auto gap = GapOf(s, transition + "OutGroupMinDistance");
                if (!gap || !Is(s, transition + "OutGroupTransitionType", "2 (WorkPlane)")) return false;
                const std::vector<CutToCut> links = CutsLinked(s);
                return !links.empty() && std::all_of(links.begin(), links.end(), [&](const CutToCut& l) {
                    return l.retracts || Plan(l.end, l.next) < *gap;
                });
            }};
}

Property AreaLinksStopAtTheLevel(const std::string& transition, const std::string& level) {
    return {"the links between areas rise by the rapid gap, and every link the rapid gap would lift past the movement "
            "level stops at it: rising by the rapid gap or to the level is one",
            [transition, level](const Shown& s) {
                const auto rapid = NumberOf(s, level + "RapidMovementGap");
                const auto height = LevelHeight(s, level);
                if (!rapid || !height || !LevelNotTilted(level).holds(s) ||
                    !Is(s, transition + "AreaSmallTransitionType", "3 (StartEndPoint)") ||
                    !Is(s, transition + "AreaLargeTransitionType", "3 (StartEndPoint)"))
                    return false;
                bool atTheLevel = false;
                for (const Link& l : LinksOf(s)) {
                    const double higher = std::max(l.from.z, l.to.z);
                    if (l.top > *height + 1e-6 || l.top >= higher + *rapid - 1e-6) return false;
                    atTheLevel = atTheLevel || (std::abs(l.top - *height) < 1e-6 && higher + *rapid > *height);
                }
                return atTheLevel;
            }};
}

Property SmallAreaLinksLeaveClimbing(const std::string& transition, const std::string& leads) {
    return {"the small area's lead-out runs level with the cut's end, and every small link to another area leaves a cut "
            "climbing steeper than 45 degrees at its end: such a lead-out would run into the ground, and none is made",
            [transition, leads](const Shown& s) {
                const auto large = NumberOf(s, transition + "AreaLargeMinDistanceValue");
                if (!large || !Is(s, leads + "IsSmallAreaLeadOut", "true") ||
                    !Is(s, leads + "LeadOutCommon/Shape", "1 (Horizontal)") ||
                    !Is(s, leads + "SmallAreaLeadOut/Shape", "1 (Horizontal)"))
                    return false;
                bool any = false;
                for (const CutToCut& l : CutsLinked(s)) {
                    if (!l.retracts || Plan(l.end, l.next) > *large) continue;
                    any = true;
                    if (!(l.end.z - l.lastFrom.z > Plan(l.lastFrom, l.end))) return false;
                }
                return any;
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

Property OneAllowanceEitherWay() {
    return {"the global allowance equals the radial and the axial one", [](const Shown& s) {
                const auto global = NumberOf(s, "Geometry/GlobalOffset"), radial = NumberOf(s, "Geometry/RadialOffset"),
                           axial = NumberOf(s, "Geometry/AxialOffset");
                return global && radial && axial && *global == *radial && *global == *axial;
            }};
}

namespace {

// The simulation's check of the path reports no event in which a part of the
// tool that `kept` names takes part.
Property NoEventWith(std::string says, std::function<bool(const std::string&)> kept) {
    return {std::move(says), [kept](const Shown& s) {
                const nlohmann::json& report = s.checked();
                if (!report.is_object() || report.value("machinings", nlohmann::json::array()).empty() ||
                    !report.value("leftOut", nlohmann::json::array()).empty())
                    return false;
                for (const nlohmann::json& event : report["events"])
                    for (const nlohmann::json& part : event.value("parts", nlohmann::json::array()))
                        if (kept(part.get<std::string>())) return false;
                return true;
            }};
}

}  // namespace

Property HolderMeetsNoStock() {
    return NoEventWith("the holder meets no stock along the path (simulate --check)",
                       [](const std::string& part) { return part.find("holder") != std::string::npos; });
}

Property NoHolderClearanceKept() {
    return {"the holder clearance is 0 mm: kept or not, the holder keeps no farther off", [](const Shown& s) {
                const auto clearance = NumberOf(s, "Geometry/HolderClearance");
                return clearance && *clearance == 0.0;
            }};
}

namespace {

// How far a point lies from the spindle axis, the world's Z through its
// origin, as the turned documents hold the part.
double FromTheAxis(const P3& p) { return std::hypot(p.x, p.y); }

}  // namespace

Property BladeReachesPastItsPlunges() {
    return {"the blade reaches out of its holder past its plunges' depth by more than 1 mm and twice the holder clearance",
            [](const Shown& s) {
                const nlohmann::json* tool = ToolOf(s);
                const auto clearance = NumberOf(s, "Geometry/HolderClearance");
                if (!tool || !clearance || !(*tool)["parameters"].contains("CutterExtension")) return false;
                double lo = 1e300, hi = -1e300;
                for (const std::vector<P3>& run : Runs(s, kWorking))
                    for (const P3& p : run) lo = std::min(lo, FromTheAxis(p)), hi = std::max(hi, FromTheAxis(p));
                if (lo > hi) return false;
                const double spare = (*tool)["parameters"]["CutterExtension"].get<double>() - (hi - lo);
                return spare > std::max(1.0, 2 * *clearance);
            }};
}

Property PassesOffTheRadialLimits() {
    return {"the passes keep inside both radial limitations, off them: widened, they bound none", [](const Shown& s) {
                // A limitation's diameter: its total offset, or its number where that counts.
                const auto diameter = [&](const std::string& limit) {
                    const std::string group = "Geometry/" + limit + "/";
                    return NumberOf(s, group + (Is(s, group + "TotalOffsetMode", "false") ? "Numeric" : "TotalOffset"));
                };
                const auto outer = diameter("FirstRadialLimitation"), inner = diameter("SecondRadialLimitation");
                constexpr double kOff = 0.01;
                // Where the working moves go: each pass begins where its
                // approach left the tool, off the stock, beyond any limit.
                bool any = false;
                StageList list;
                for (const PathMove& m : MovesOf(s, list)) {
                    if (m.section != kWorking) continue;
                    const double r = FromTheAxis(m.source->point);
                    any = true;
                    if (!outer || !inner || r > *outer / 2 - kOff || r < *inner / 2 + kOff) return false;
                }
                return any;
            }};
}

Property OneRegionUnderTheFirstCut() {
    return {"the first cut spans every other along the axis: what the rough clears below it is one region",
            [](const Shown& s) {
                const std::vector<std::vector<P3>> runs = Runs(s, kWorking);
                if (runs.empty()) return false;
                const auto span = [](const std::vector<P3>& run) {
                    const auto [lo, hi] = std::minmax_element(run.begin(), run.end(),
                                                              [](const P3& a, const P3& b) { return a.z < b.z; });
                    return std::pair{lo->z, hi->z};
                };
                const auto [from, to] = span(runs.front());
                constexpr double kOn = 1e-6;
                return std::all_of(runs.begin(), runs.end(), [&](const std::vector<P3>& run) {
                    const auto [lo, hi] = span(run);
                    return lo >= from - kOn && hi <= to + kOn;
                });
            }};
}

Property ToolAboveItsFlutesMeetsNothing() {
    return NoEventWith("no part of the tool above its flutes meets or touches the stock, the part or a fixture along the "
                       "path (simulate --check)",
                       [](const std::string& part) { return part != "cutting"; });
}

Property StraightCuts(const std::string& tolerances) {
    return {"every cut runs in straight lines, each at least the tool's radius long, meeting at corners no chord within "
            "the cut tolerance makes: nothing curved to approximate or fit arcs to",
            [tolerances](const Shown& s) {
                const nlohmann::json* tool = ToolOf(s);
                const auto tolerance = NumberOf(s, tolerances + "CutTolerance");
                if (!tool || !tolerance) return false;
                const double radius = (*tool)["parameters"].value("Diameter", 0.0) / 2;
                StageList list;
                const std::vector<PathMove> moves = MovesOf(s, list);
                const PathMove* before = nullptr;
                bool any = false;
                for (const PathMove& m : moves) {
                    if (m.section != kWorking) {
                        before = nullptr;
                        continue;
                    }
                    any = true;
                    const P3& e = m.source->point;
                    const double length = std::hypot(e.x - m.start.x, e.y - m.start.y, e.z - m.start.z);
                    if (m.Circular() || length < radius - 1e-6) return false;
                    if (before) {
                        // The sagitta of an arc through the corner whose chords these two are.
                        const P3& b = before->start;
                        const double ux = m.start.x - b.x, uy = m.start.y - b.y, uz = m.start.z - b.z;
                        const double vx = e.x - m.start.x, vy = e.y - m.start.y, vz = e.z - m.start.z;
                        const double cos = (ux * vx + uy * vy + uz * vz) / (std::hypot(ux, uy, uz) * length);
                        const double turn = std::acos(std::clamp(cos, -1.0, 1.0));
                        if (std::min(std::hypot(ux, uy, uz), length) / 2 * std::tan(turn / 4) <= *tolerance) return false;
                    }
                    before = &m;
                }
                return any;
            }};
}

namespace {

bool OneEdgePicked(const Shown& s) {
    const nlohmann::json& parameters = s.document["machinings"][0].value("parameters", nlohmann::json::object());
    const auto elements = parameters.find("Geometry/Elements");
    return Is(s, "Geometry/SourceGeometry", "2 (UserDefined)") && elements != parameters.end() &&
           elements->is_array() && elements->size() == 1 && (*elements)[0].contains("Element") &&
           (*elements)[0]["Element"].contains("edge");
}

// One picked edge followed in passes and layers, every cut of the path one
// pass on one layer, in the order "Strategy/OrderPasses" says: layer by
// layer (each layer's passes a group) or pass by pass (each pass's layers a
// group).
struct EdgeCuts {
    size_t passes, layers;
    bool byLayer;
    size_t Layer(size_t cut) const { return byLayer ? cut / passes : cut % layers; }
    size_t Group(size_t cut) const { return byLayer ? cut / passes : cut / layers; }
};
std::optional<EdgeCuts> EdgeCutsOf(const Shown& s) {
    const auto passes = NumberOf(s, "Strategy/MultiPassesNumber"), layers = NumberOf(s, "Strategy/LayersNumber");
    const bool byLayer = Is(s, "Strategy/OrderPasses", "0 (Levels)");
    if (!OneEdgePicked(s) || !(byLayer || Is(s, "Strategy/OrderPasses", "1 (Regions)")) ||
        !Is(s, "Geometry/AreaElements", "0 items") || !passes || !layers || *passes < 1 || *layers < 1)
        return std::nullopt;
    const EdgeCuts cuts{static_cast<size_t>(*passes), static_cast<size_t>(*layers), byLayer};
    if (Runs(s, kWorking).size() != cuts.passes * cuts.layers) return std::nullopt;
    return cuts;
}

// The links (after cut k, to cut k + 1) that `keep` picks, one edge being followed.
std::optional<std::vector<Link>> EdgeLinks(const Shown& s, const std::function<bool(const EdgeCuts&, size_t)>& keep) {
    const std::optional<EdgeCuts> cuts = EdgeCutsOf(s);
    if (!cuts) return std::nullopt;
    const std::vector<Link> links = LinksOf(s);
    std::vector<Link> kept;
    for (size_t k = 0; k < links.size(); ++k)
        if (keep(*cuts, k)) kept.push_back(links[k]);
    return kept;
}

bool ToAnotherLayer(const EdgeCuts& c, size_t k) { return c.Layer(k) != c.Layer(k + 1); }
bool InGroup(const EdgeCuts& c, size_t k) { return c.Group(k) == c.Group(k + 1); }

}  // namespace

Property OneDriveEdge() {
    return {"one picked edge is followed: one drive curve, no other to order its layers across", OneEdgePicked};
}

Property PassesOfALayerOneGroup() {
    return {"one edge is followed in passes and layers, and no link between passes on one layer leaves its group",
            [](const Shown& s) {
                const auto out = EdgeLinks(s, [](const EdgeCuts& c, size_t k) { return !ToAnotherLayer(c, k) && !InGroup(c, k); });
                return out && out->empty();
            }};
}

Property NoLinkOnALayer() {
    return {"one edge is followed pass by pass in layers: every link runs to another layer, none between passes on one "
            "layer",
            [](const Shown& s) {
                const auto on = EdgeLinks(s, [](const EdgeCuts& c, size_t k) { return !ToAnotherLayer(c, k); });
                const auto all = EdgeLinks(s, [](const EdgeCuts&, size_t) { return true; });
                return on && all && on->empty() && !all->empty();
            }};
}

Property NoLinkToAnotherLayer() {
    return {"one edge is followed on one layer: no link runs to another layer", [](const Shown& s) {
                const std::optional<EdgeCuts> cuts = EdgeCutsOf(s);
                return cuts && cuts->layers == 1;
            }};
}

Property PassLinksLongerThanTheGap(const std::string& value) {
    return {"one edge is followed in passes and layers, and each link between passes on one layer leaves its group "
            "and is longer than the gap " + value + ": none counts as the small one",
            [value](const Shown& s) {
                const auto gap = NumberOf(s, value);
                const auto links = EdgeLinks(s, [](const EdgeCuts& c, size_t k) { return !ToAnotherLayer(c, k); });
                const auto inGroup = EdgeLinks(s, [](const EdgeCuts& c, size_t k) { return !ToAnotherLayer(c, k) && InGroup(c, k); });
                if (!gap || !links || links->empty() || !inGroup->empty()) return false;
                return std::all_of(links->begin(), links->end(), [&](const Link& l) { return Plan(l.from, l.to) > *gap; });
            }};
}

Property LayerLinksLongerThanTheGap(const std::string& gap) {
    return {"one edge is followed layer by layer, and each link to the next layer (which leaves its group) is longer "
            "than the gap " + gap + " gives: none counts as the small one",
            [gap](const Shown& s) {
                const auto size = GapOf(s, gap);
                const auto links = EdgeLinks(s, ToAnotherLayer);
                const auto inGroup = EdgeLinks(s, [](const EdgeCuts& c, size_t k) { return ToAnotherLayer(c, k) && InGroup(c, k); });
                if (!size || !links || links->empty() || !inGroup->empty()) return false;
                return std::all_of(links->begin(), links->end(), [&](const Link& l) { return Plan(l.from, l.to) > *size; });
            }};
}

Property LayerLinksAlike(const std::string& auxiliary) {
    return {"the small and the large link to the next layer take the same leads (the common ones, on alike) and "
            "transition: which one a link counts as changes nothing",
            [auxiliary](const Shown& s) {
                const auto same = [&](const std::string& a, const std::string& b) {
                    const auto x = s.values.find(auxiliary + a), y = s.values.find(auxiliary + b);
                    return x != s.values.end() && y != s.values.end() && x->second == y->second;
                };
                const std::string leads = "ExtLeadInOut/", transition = "Transition/";
                for (const char* way : {"In", "Out"}) {
                    const std::string small = leads + "BetweenLayersLead" + way, large = leads + "BetweenLayersGroupLead" + way;
                    if (!same(leads + "IsBetweenLayersLead" + way, leads + "IsBetweenLayersGroupLead" + way) ||
                        !Is(s, auxiliary + small + "Type", "10 (Common)") || !same(small + "Type", large + "Type"))
                        return false;
                }
                return same(transition + "LayerInGroupTransitionType", transition + "LayerOutGroupTransitionType") &&
                       same(transition + "LayerInGroupMovementType", transition + "LayerOutGroupMovementType");
            }};
}

Property LayerLinksRiseToTheLevel(const std::string& level, bool inGroup) {
    return {std::string("one edge is followed in passes and layers, and each link to another layer ") +
                (inGroup ? "within" : "out of") +
                " its group rises to the level, the rapid gap above its higher end: rising by the rapid gap or to the "
                "level is one",
            [level, inGroup](const Shown& s) {
                const auto rapid = NumberOf(s, level + "RapidMovementGap");
                const auto height = LevelHeight(s, level);
                const auto links = EdgeLinks(s, [inGroup](const EdgeCuts& c, size_t k) {
                    return ToAnotherLayer(c, k) && InGroup(c, k) == inGroup;
                });
                if (!rapid || !height || !links || links->empty() || !LevelNotTilted(level).holds(s)) return false;
                return std::all_of(links->begin(), links->end(), [&](const Link& l) {
                    return std::abs(l.top - *height) < 1e-6 && std::abs(l.top - (std::max(l.from.z, l.to.z) + *rapid)) < 1e-6;
                });
            }};
}

Property LinksRiseByTheRapidGapUnderTheLevel(const std::string& level) {
    return {"every link rises by the rapid gap alone, nothing rises above the level, and the path starts and ends at the "
            "start point's height: a higher level is not reached",
            [level](const Shown& s) {
                const auto rapid = NumberOf(s, level + "RapidMovementGap");
                const auto height = LevelHeight(s, level);
                const auto origin = McsOrigin(s);
                const std::string approach = "ProfileAuxiliaryTransformation/EntryAndExit/ApproachRetract/";
                const auto start = NumberOf(s, approach + "StartPosZ");
                if (!rapid || !height || !origin || !start || !LevelNotTilted(level).holds(s) ||
                    !Is(s, approach + "FirstEntry", "3 (StartEndPoint)") || !Is(s, approach + "LastExit", "0 (AsEntry)") ||
                    !Is(s, approach + "EndPosUse", "false"))
                    return false;
                const std::vector<Link> links = LinksOf(s);
                StageList list;
                const std::vector<PathMove> moves = MovesOf(s, list);
                if (links.empty() || moves.empty()) return false;
                const double startZ = *start + origin->z;
                if (std::abs(moves.front().start.z - startZ) > 1e-6 || std::abs(moves.back().source->point.z - startZ) > 1e-6)
                    return false;
                for (const PathMove& m : moves)
                    if (std::max(m.start.z, m.source->point.z) > *height + 1e-6) return false;
                return std::all_of(links.begin(), links.end(), [&](const Link& l) {
                    return std::abs(l.top - (std::max(l.from.z, l.to.z) + *rapid)) < 1e-6;
                });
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
    const std::optional<double> radius = ToolRadius(s);
    return radius && cut.size() >= 4 && Plan(cut.front(), cut.back()) <= *radius;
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

namespace {

// What the tool's disc sweeps along the cuts of one level, on a grid of
// cells an eighth of its radius wide (a cell is swept where its middle lies
// within the radius of a cut's move).
class Swept {
public:
    Swept(const std::vector<std::vector<P3>>& cuts, double radius) : r_(radius), h_(radius / 8) {
        double x1 = -1e300, y1 = -1e300;
        x0_ = y0_ = 1e300;
        for (const auto& cut : cuts)
            for (const P3& p : cut) x0_ = std::min(x0_, p.x), y0_ = std::min(y0_, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        x0_ -= 2 * r_, y0_ -= 2 * r_;
        nx_ = static_cast<int>((x1 + 2 * r_ - x0_) / h_) + 1, ny_ = static_cast<int>((y1 + 2 * r_ - y0_) / h_) + 1;
        cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), 0);
        for (const auto& cut : cuts)
            for (size_t i = 0; i + 1 < cut.size(); ++i) Mark(cut[i], cut[i + 1]);
    }

    bool At(const P3& p) const {
        const int i = static_cast<int>((p.x - x0_) / h_), j = static_cast<int>((p.y - y0_) / h_);
        return i >= 0 && j >= 0 && i < nx_ && j < ny_ && cells_[Index(i, j)];
    }

    // The pieces the swept cells make, side by side neighbours joined.
    int Pieces() const {
        std::vector<char> seen(cells_.size(), 0);
        int pieces = 0;
        for (size_t start = 0; start < cells_.size(); ++start) {
            if (!cells_[start] || seen[start]) continue;
            ++pieces;
            std::vector<size_t> todo{start};
            seen[start] = 1;
            while (!todo.empty()) {
                const size_t c = todo.back();
                todo.pop_back();
                const int i = static_cast<int>(c % static_cast<size_t>(nx_)), j = static_cast<int>(c / static_cast<size_t>(nx_));
                for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int a = i + di, b = j + dj;
                    if (a < 0 || b < 0 || a >= nx_ || b >= ny_) continue;
                    const size_t n = Index(a, b);
                    if (cells_[n] && !seen[n]) seen[n] = 1, todo.push_back(n);
                }
            }
        }
        return pieces;
    }

private:
    size_t Index(int i, int j) const { return static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i); }

    void Mark(const P3& a, const P3& b) {
        const int i0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - r_ - x0_) / h_));
        const int i1 = std::min(nx_ - 1, static_cast<int>((std::max(a.x, b.x) + r_ - x0_) / h_) + 1);
        const int j0 = std::max(0, static_cast<int>((std::min(a.y, b.y) - r_ - y0_) / h_));
        const int j1 = std::min(ny_ - 1, static_cast<int>((std::max(a.y, b.y) + r_ - y0_) / h_) + 1);
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double x = x0_ + (i + 0.5) * h_, y = y0_ + (j + 0.5) * h_;
                const double t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
                if (std::hypot(x - a.x - t * dx, y - a.y - t * dy) <= r_) cells_[Index(i, j)] = 1;
            }
    }

    double r_, h_, x0_ = 0, y0_ = 0;
    int nx_ = 0, ny_ = 0;
    std::vector<char> cells_;
};

}  // namespace

Property OneRegionSweptALevel() {
    return {"at every level the tool's disc along the cuts sweeps one piece: the area the level clears does not fall "
            "apart, so no link runs from one part of it to another",
            [](const Shown& s) {
                const auto levels = CutsByLevel(s);
                const auto radius = ToolRadius(s);
                return levels && radius && std::all_of(levels->begin(), levels->end(), [&](const auto& cuts) {
                           return Swept(cuts, *radius).Pieces() == 1;
                       });
            }};
}

Property LevelLinksLeaveTheSweptArea() {
    return {"every link down to the next level runs across what stands at the level above: its straight way leaves "
            "what the tool's disc swept there, and the contours tell nothing of how high it stands, so the link goes "
            "up through the clearance plane whatever its kind",
            [](const Shown& s) {
                const auto levels = CutsByLevel(s);
                const auto radius = ToolRadius(s);
                if (!levels || !radius || levels->size() < 2) return false;
                for (size_t k = 0; k + 1 < levels->size(); ++k) {
                    // The path runs level by level: from the last cut of one to the first of the next.
                    const P3 from = (*levels)[k].back().back(), to = (*levels)[k + 1].front().front();
                    const Swept swept((*levels)[k], *radius);
                    const int n = std::max(1, static_cast<int>(Plan(from, to) / (*radius / 8)));
                    bool leaves = false;
                    for (int i = 0; i <= n && !leaves; ++i)
                        leaves = !swept.At({from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n, from.z});
                    if (!leaves) return false;
                }
                return true;
            }};
}

Property LongAdaptiveLinksAsPlanned(const std::string& transition) {
    return {"the plain transition type is the work plane: the links longer than the threshold run as planned, as the "
            "shorter ones do, so the threshold tells nothing apart",
            [transition](const Shown& s) { return Is(s, transition + "TransitionType", "2 (WorkPlane)"); }};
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

namespace {

// The loops of the profiles the machining's area elements name, in the frame
// of the stages, where each lies in a plane (a work plane or a coordinate
// system) square to Z with the document's axes.
std::optional<std::vector<std::vector<P3>>> AreaLoops(const Shown& s) {
    const nlohmann::json& d = s.document;
    const nlohmann::json& parameters = d["machinings"][0].value("parameters", nlohmann::json::object());
    const auto elements = parameters.find("Geometry/AreaElements");
    if (elements == parameters.end() || !elements->is_array() || !d.contains("profiles")) return std::nullopt;
    const auto origin = [&](const std::string& plane) -> std::optional<P3> {
        for (const char* kind : {"workplanes", "coordinateSystems"})
            for (const nlohmann::json& w : d.value(kind, nlohmann::json::array()))
                if (w.value("id", "") == plane) {
                    if (w["xAxis"] != nlohmann::json{1, 0, 0} || w["zAxis"] != nlohmann::json{0, 0, 1}) return std::nullopt;
                    return P3{w["origin"][0].get<double>(), w["origin"][1].get<double>(), w["origin"][2].get<double>()};
                }
        return std::nullopt;
    };
    std::vector<std::vector<P3>> loops;
    for (const nlohmann::json& element : *elements) {
        const std::string id = element.value("Element", nlohmann::json::object()).value("object", "");
        const auto profile = std::find_if(d["profiles"].begin(), d["profiles"].end(),
                                          [&](const nlohmann::json& p) { return p.value("id", "") == id; });
        if (profile == d["profiles"].end()) return std::nullopt;
        const auto o = origin(profile->value("plane", ""));
        if (!o) return std::nullopt;
        for (const nlohmann::json& curve : (*profile)["curves"]) {
            if (!curve.contains("polyline") || !curve.value("closed", false)) return std::nullopt;
            std::vector<P3> loop;
            for (const nlohmann::json& p : curve["polyline"])
                loop.push_back({o->x + p[0].get<double>(), o->y + p[1].get<double>(), 0});
            loops.push_back(loop);
        }
    }
    if (loops.empty()) return std::nullopt;
    return loops;
}

}  // namespace

Property LinksInAnAreaShortAndToAnother(const std::string& transition, bool far) {
    const std::string large = transition + "AreaLargeMinDistanceValue";
    return {"every link from one cut to the next either stays in one loop of the machined area, shorter than the gap " +
                transition + "OutGroupMinDistance gives (within its group), or runs to another loop " +
                (far ? "farther than " + large + " (a large one): no link runs between groups or to a near area"
                     : "no farther than " + large + " (a small one): no link runs between groups or to a far area"),
            [transition, large, far](const Shown& s) {
                const auto loops = AreaLoops(s);
                const auto inGroup = GapOf(s, transition + "OutGroupMinDistance");
                const auto size = NumberOf(s, large);
                const std::vector<std::vector<P3>> cuts = Runs(s, kWorking);
                if (!loops || loops->size() < 2 || !inGroup || !size || cuts.size() < 2) return false;
                const auto loopOf = [&](const P3& p) {
                    for (size_t i = 0; i < loops->size(); ++i)
                        if (Inside(p, (*loops)[i])) return static_cast<int>(i);
                    return -1;
                };
                bool across = false;
                for (size_t i = 1; i < cuts.size(); ++i) {
                    const P3 &from = cuts[i - 1].back(), &to = cuts[i].front();
                    const int a = loopOf(from), b = loopOf(to);
                    if (a < 0 || b < 0) return false;
                    const double length = Plan(from, to);
                    if (a == b ? !(length < *inGroup) : far != (length > *size)) return false;
                    across = across || a != b;
                }
                return across;
            }};
}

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

namespace {

// A body of the document as OpenCASCADE reads it: a box, or the model file
// named beside the document. None where the body is placed elsewhere or
// its file cannot be read.
std::optional<TopoDS_Shape> BodyShape(const Shown& s, const std::string& id) {
    for (const nlohmann::json& body : s.document.value("bodies", nlohmann::json::array())) {
        if (body.value("id", "") != id || body.contains("placement")) continue;
        if (body.contains("box")) {
            const nlohmann::json &lo = body["box"]["min"], &hi = body["box"]["max"];
            return BRepPrimAPI_MakeBox(gp_Pnt(lo[0].get<double>(), lo[1].get<double>(), lo[2].get<double>()),
                                       gp_Pnt(hi[0].get<double>(), hi[1].get<double>(), hi[2].get<double>()))
                .Shape();
        }
        const std::filesystem::path file = s.folder / body.value("file", "");
        if (s.folder.empty() || !std::filesystem::is_regular_file(file)) return std::nullopt;
        TopoDS_Shape shape;
        const std::string ext = file.extension().string();
        if (ext == ".brep") {
            BRep_Builder builder;
            if (!BRepTools::Read(shape, file.c_str(), builder)) return std::nullopt;
        } else if (ext == ".step" || ext == ".stp") {
            STEPControl_Reader reader;
            if (reader.ReadFile(file.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0) return std::nullopt;
            shape = reader.OneShape();
        }
        if (shape.IsNull()) return std::nullopt;
        return shape;
    }
    return std::nullopt;
}

// The bodies of the document's one part ("part", "parts") or stock ("stock",
// "stocks") as one compound.
std::optional<TopoDS_Shape> ModelOf(const Shown& s, const std::string& one, const std::string& many) {
    const nlohmann::json& d = s.document;
    const nlohmann::json models = d.contains(many) ? d[many] : d.contains(one) ? nlohmann::json::array({d[one]}) : nlohmann::json::array();
    if (models.size() != 1) return std::nullopt;
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    bool any = false;
    for (const nlohmann::json& id : models[0].value("bodies", nlohmann::json::array())) {
        const auto body = BodyShape(s, id.get<std::string>());
        if (!body) return std::nullopt;
        builder.Add(all, *body);
        any = true;
    }
    if (!any) return std::nullopt;
    return TopoDS_Shape(all);
}

// The height of the flat face a limit's pick (`group` + "Geometry", a body's
// face counted from 0 in the order of its faces) names, where it is level.
std::optional<double> PickedFaceHeight(const Shown& s, const std::string& group) {
    const nlohmann::json& parameters = s.document["machinings"][0].value("parameters", nlohmann::json::object());
    const auto pick = parameters.find(group + "Geometry");
    if (pick == parameters.end() || !pick->is_object() || !pick->contains("face")) return std::nullopt;
    const auto body = BodyShape(s, pick->value("body", ""));
    if (!body) return std::nullopt;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(*body, TopAbs_FACE, faces);
    const int index = (*pick)["face"].get<int>() + 1;
    if (index < 1 || index > faces.Extent()) return std::nullopt;
    const BRepAdaptor_Surface surface(TopoDS::Face(faces(index)));
    if (surface.GetType() != GeomAbs_Plane || !surface.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9))
        return std::nullopt;
    return surface.Plane().Location().Z();
}

// The section level's height: its total where that counts, else the picked
// face's height and the offset.
std::optional<double> SectionHeight(const Shown& s, const std::string& level) {
    if (Is(s, level + "TotalOffsetMode", "true")) {
        const auto total = NumberOf(s, level + "TotalOffset");
        const auto origin = McsOrigin(s);
        if (!total || !origin) return std::nullopt;
        return *total + origin->z;
    }
    const auto face = PickedFaceHeight(s, level), offset = NumberOf(s, level + "Numeric");
    if (!face || !offset) return std::nullopt;
    return *face + *offset;
}

// The picked profiles' closed polylines in the document's frame, each as
// its points in turn; none where a profile is not so drawn on a plane
// parallel to the XY plane.
std::optional<std::vector<std::vector<P3>>> PickedLoops(const Shown& s) {
    const nlohmann::json& d = s.document;
    const nlohmann::json& parameters = d["machinings"][0].value("parameters", nlohmann::json::object());
    const auto elements = parameters.find("Geometry/Elements");
    if (elements == parameters.end() || !elements->is_array() || elements->empty()) return std::nullopt;
    std::vector<std::vector<P3>> loops;
    for (const nlohmann::json& element : *elements) {
        const std::string id = element.value("object", "");
        const nlohmann::json profiles = d.value("profiles", nlohmann::json::array()),
                             planes = d.value("workplanes", nlohmann::json::array());
        const auto profile = std::find_if(profiles.begin(), profiles.end(), [&](const nlohmann::json& p) { return p.value("id", "") == id; });
        if (profile == profiles.end()) return std::nullopt;
        const auto plane = std::find_if(planes.begin(), planes.end(), [&](const nlohmann::json& w) {
            return w.value("id", "") == profile->value("plane", "");
        });
        if (plane == planes.end() || (*plane)["xAxis"] != nlohmann::json{1, 0, 0} || (*plane)["zAxis"] != nlohmann::json{0, 0, 1})
            return std::nullopt;
        const nlohmann::json& o = (*plane)["origin"];
        for (const nlohmann::json& curve : profile->value("curves", nlohmann::json::array())) {
            if (!curve.contains("polyline") || !curve.value("closed", false)) return std::nullopt;
            std::vector<P3> loop;
            for (const nlohmann::json& p : curve["polyline"])
                loop.push_back({o[0].get<double>() + p[0].get<double>(), o[1].get<double>() + p[1].get<double>(), o[2].get<double>()});
            if (loop.size() < 3) return std::nullopt;
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

// The plan distance from a point to the nearest side of the loops.
double PlanDistance(const P3& p, const std::vector<std::vector<P3>>& loops) {
    double nearest = 1e300;
    for (const std::vector<P3>& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const P3 &a = loop[i], &b = loop[(i + 1) % loop.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
    return nearest;
}

}  // namespace

namespace {

// The edges of the part's section at height z that lie inside its outline:
// the pockets it encloses and their islands. None where the section is not
// closed loops, one of them round all the others.
std::optional<TopoDS_Shape> PocketsOfTheSection(const TopoDS_Shape& part, double z) {
    BRepAlgoAPI_Section section(part, gp_Pln(gp_Pnt(0, 0, z), gp::DZ()));
    if (!section.IsDone()) return std::nullopt;
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape, wires;
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) edges->Append(e.Current());
    if (edges->IsEmpty()) return std::nullopt;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, false, wires);
    std::vector<std::pair<Bnd_Box, TopoDS_Shape>> loops;
    for (int i = 1; i <= wires->Length(); ++i) {
        if (!BRep_Tool::IsClosed(wires->Value(i))) return std::nullopt;
        Bnd_Box box;
        BRepBndLib::Add(wires->Value(i), box);
        loops.push_back({box, wires->Value(i)});
    }
    const auto outline = std::max_element(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
        return a.first.SquareExtent() < b.first.SquareExtent();
    });
    BRep_Builder builder;
    TopoDS_Compound inside;
    builder.MakeCompound(inside);
    for (auto l = loops.begin(); l != loops.end(); ++l) {
        if (l == outline) continue;
        double x0, y0, z0, x1, y1, z1, X0, Y0, Z0, X1, Y1, Z1;
        l->first.Get(x0, y0, z0, x1, y1, z1);
        outline->first.Get(X0, Y0, Z0, X1, Y1, Z1);
        if (x0 < X0 || y0 < Y0 || x1 > X1 || y1 > Y1) return std::nullopt;
        builder.Add(inside, l->second);
    }
    return TopoDS_Shape(inside);
}

// Whether every edge of `a`, sampled, lies within `within` of `b` in plan,
// `b` lying flat at height `zb`.
bool EdgesNear(const TopoDS_Shape& a, const TopoDS_Shape& b, double zb, double within) {
    for (TopExp_Explorer e(a, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        for (int i = 0; i <= 8; ++i) {
            const gp_Pnt p = curve.Value(curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 8);
            BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(gp_Pnt(p.X(), p.Y(), zb)).Shape(), b);
            if (!distance.IsDone() || distance.Value() > within) return false;
        }
    }
    return true;
}

}  // namespace

Property PocketsAlikeUpToTwiceTheOffset(const std::string& level) {
    return {"the pockets the part's section encloses are the same from just over the section level's face up to twice "
            "its offset above it: a level anywhere between cuts the same contours",
            [level](const Shown& s) {
                const auto face = PickedFaceHeight(s, level), offset = NumberOf(s, level + "Numeric");
                const auto part = ModelOf(s, "part", "parts");
                if (!Is(s, level + "TotalOffsetMode", "false") || !face || !offset || *offset <= 0 || !part) return false;
                constexpr double kOver = 1e-3, kWithin = 1e-3;
                const double at = *face + *offset;
                const auto pockets = PocketsOfTheSection(*part, at);
                if (!pockets || !TopExp_Explorer(*pockets, TopAbs_EDGE).More()) return false;
                for (const double z : {*face + kOver, *face + 2 * *offset - kOver}) {
                    const auto other = PocketsOfTheSection(*part, z);
                    if (!other || !EdgesNear(*pockets, *other, z, kWithin) || !EdgesNear(*other, *pockets, at, kWithin))
                        return false;
                }
                return true;
            }};
}

Property PickedProfilesAreThePartsSection(const std::string& level) {
    return {"the picked profiles bound what the part leaves open of the stock just under the section level: the "
            "part's own section there gives the same contours",
            [level](const Shown& s) {
                constexpr double kUnder = 1e-3, kWithin = 1e-2;
                const auto height = SectionHeight(s, level);
                const auto loops = PickedLoops(s);
                const auto part = ModelOf(s, "part", "parts"), stock = ModelOf(s, "stock", "stocks");
                if (!Is(s, "Geometry/SourceGeometry", "2 (UserDefined)") || !height || !loops || !part || !stock) return false;
                const double z = *height - kUnder;
                BRepAlgoAPI_Cut open(*stock, *part);
                if (!open.IsDone()) return false;
                BRepAlgoAPI_Section section(open.Shape(), gp_Pln(gp_Pnt(0, 0, z), gp::DZ()));
                if (!section.IsDone()) return false;
                // Each edge of the open section on the profiles' sides...
                bool any = false;
                for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
                    const BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
                    for (int i = 0; i <= 16; ++i) {
                        const gp_Pnt p = curve.Value(curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 16);
                        if (PlanDistance({p.X(), p.Y(), p.Z()}, *loops) > kWithin) return false;
                    }
                    any = true;
                }
                if (!any) return false;
                // ... and each side of the profiles, at its ends and middle, on the section.
                for (const std::vector<P3>& loop : *loops)
                    for (size_t i = 0; i < loop.size(); ++i) {
                        const P3 &a = loop[i], &b = loop[(i + 1) % loop.size()];
                        for (const double t : {0.0, 0.5}) {
                            BRepExtrema_DistShapeShape distance(
                                BRepBuilderAPI_MakeVertex(gp_Pnt(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), z)).Shape(),
                                section.Shape());
                            if (!distance.IsDone() || distance.Value() > kWithin) return false;
                        }
                    }
                return true;
            }};
}

}  // namespace Kavri::Testing
