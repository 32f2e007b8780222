#pragma once
// Where the links of one turning machining run, judged from its stages: the
// approach (the moves before the first feed), the retract (those after the
// last feed) and the links between cuts (the rapids between them), each by
// the farthest it reaches along the levels' direction: the radius, or for
// facing the Z in the machine frame.
// - Absolute gaps, well beyond the work: the approach reaches the level of
//   the gap its kind names, the retract and the links theirs, and the path
//   starts and ends at those levels (a part-off at its home).
// - Incremental gaps: each level lies its gap beyond the work, the feeds
//   reaching no nearer than the gap less the 1 mm the cuts pull off by, and
//   two gaps 5 mm apart give levels 5 mm apart.
// - At the clearance area, following the machining's safety zone: every
//   level is the zone's.
// Inside a bore the levels lie towards the axis (a level is then the least
// radius reached, counted negative), within the bore's room: from where the
// tool keeps off the bore's far side (an absolute level by the axis reaches
// no farther) to where it keeps off the near one (one beyond the bore, no
// nearer). Within that room the levels and the gaps are drawn, and each is
// judged as outside.
// - As written (links in the work plane, no lead on): the gaps, their kinds,
//   the zone switch and the default leads change no stage.

#include "ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Kavri::Testing {

// The machining judged and what its document places.
struct LinkLevelsSetting {
    std::string machining;
    bool face = false;     // levels along Z (facing, a face groove)
    bool inside = false;   // levels towards the axis, inside a bore
    bool cutOff = false;   // starts and ends at its home
    bool thread = false;   // its safety gap is its radial clearance, in use as written
    double frameZ = 0;     // the machine frame's origin along Z, in the stages' coordinates
    double beyond = 0;     // a level well beyond the stock: its radius, for facing the frame's Z
    std::optional<double> zoneLevel;  // the machining's safety zone's level, where it has one
    // A machining generate refuses as written has no links to judge (where
    // the document may hold one: whether it is refused rightly is judged apart).
    bool mayBeRefused = false;
};

namespace link_levels {

struct Move {
    bool rapid;
    double x, z;
};
struct Path {
    std::vector<Move> moves;
    bool ok = false;
    std::string error, text;
};

inline Path Generated(const ScratchFolder& scratch, const nlohmann::json& job, const std::string& id) {
    std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
    std::filesystem::remove(scratch.Folder() / "out" / (id + ".stages.json"));
    const Outcome run = scratch.Kavricam("generate job.kcam.json --out out --machining " + id);
    Path p;
    if (run.exitCode != 0) {
        p.error = run.err;
        return p;
    }
    std::ifstream in(scratch.Folder() / "out" / (id + ".stages.json"));
    const nlohmann::json stages = nlohmann::json::parse(in)["stages"];
    p.text = stages.dump();
    bool rapid = true;
    for (const nlohmann::json& s : stages) {
        const std::string kind = s["kind"];
        if (kind == "Rapid") rapid = true;
        else if (kind == "Feedrate") rapid = false;
        else if (kind == "Line3D" || kind == "MoveFrom3D" || kind == "PositioningLine3D")
            p.moves.push_back({rapid || kind == "MoveFrom3D", s["point"][0], s["point"][2]});
        else if (kind == "Arc3D" || kind == "Helix")
            p.moves.push_back({false, s["end"][0], s["end"][2]});
    }
    p.ok = !p.moves.empty();
    return p;
}

// The levels of a path's parts; nothing for a part it has not.
struct Levels {
    double approach = 0, retract = 0, feeds = 0, first = 0, last = 0;
    std::optional<double> links;
};

inline Levels LevelsOf(const Path& p, const LinkLevelsSetting& s) {
    const auto level = [&](const Move& m) {
        return s.face ? m.z - s.frameZ : s.inside ? -std::abs(m.x) : std::abs(m.x);
    };
    std::size_t firstFeed = p.moves.size(), lastFeed = 0;
    for (std::size_t i = 0; i < p.moves.size(); ++i)
        if (!p.moves[i].rapid) firstFeed = std::min(firstFeed, i), lastFeed = i;
    Levels l;
    l.first = level(p.moves.front());
    l.last = level(p.moves.back());
    l.feeds = -1e9;
    l.approach = l.retract = -1e9;
    for (std::size_t i = 0; i < p.moves.size(); ++i) {
        const double at = level(p.moves[i]);
        if (i < firstFeed) l.approach = std::max(l.approach, at);
        if (i > lastFeed) l.retract = std::max(l.retract, at);
        if (!p.moves[i].rapid) l.feeds = std::max(l.feeds, at);
        if (i > firstFeed && i < lastFeed && p.moves[i].rapid) l.links = std::max(l.links.value_or(-1e9), at);
    }
    // Inside a bore the rapids also come to the levels nearer the axis than
    // the links (a blind bore's floor) from beyond the stock: the approach
    // and the retract are where the path starts and ends, the links not told.
    if (s.inside) l.approach = l.first, l.retract = l.last, l.links.reset();
    return l;
}

inline std::string Number(double v) {
    std::ostringstream out;
    out << std::round(v * 1000) / 1000;
    return out.str();
}

}  // namespace link_levels

// The faults of the setting's machining, the only one of `job` (written
// into the scratch folder beside its solids), one line each.
inline std::string JudgeLinkLevels(const ScratchFolder& scratch, const nlohmann::json& job, const LinkLevelsSetting& s) {
    using namespace link_levels;
    const std::string aux = "AuxiliaryTransformations/", level = aux + "MovementLevel/",
                      approach = aux + "EntryAndExit/ApproachRetract/", leads = aux + "LeadInOut/";
    std::string faults;
    const auto fault = [&](const std::string& what) { faults += s.machining + ": " + what + "\n"; };
    const auto with = [&](const nlohmann::json& values) {
        nlohmann::json j = job;
        for (const auto& [name, value] : values.items()) j["machinings"][0]["parameters"][name] = value;
        return j;
    };
    const auto near = [&](double got, double want, const std::string& what) {
        if (std::abs(got - want) > 1e-6) fault(what + " at " + Number(got) + ", not " + Number(want));
    };

    // As written the values change nothing.
    {
        const Path plain = Generated(scratch, job, s.machining);
        if (!plain.ok && s.mayBeRefused) return faults;
        nlohmann::json changed = {{level + "RapidMovementGap", 37},     {level + "RapidMovementType", 1},
                                  {level + "SafetyMovementType", 1},    {level + "SafetyZoneUse", false},
                                  {leads + "DefaultLeadInLength", 2},   {leads + "DefaultLeadInAngle", 30},
                                  {leads + "DefaultLeadOutLength", 3},  {leads + "DefaultLeadOutAngle", 45}};
        if (!s.thread) changed[level + "SafetyMovementGap"] = 61;
        const Path other = Generated(scratch, with(changed), s.machining);
        if (!plain.ok || !other.ok) return s.machining + ": generate failed: " + plain.error + other.error + "\n";
        if (plain.text != other.text) fault("links in the work plane and no lead on, yet the gaps or default leads change the path");
    }

    // Inside a bore, the room: the approach asked at the axis, the retract
    // beyond the bore.
    double nearest = 0, own = 0;
    if (s.inside) {
        const Path p = Generated(scratch,
                                 with({{approach + "FirstEntry", 4}, {approach + "LastExit", 3}, {aux + "Transition/Type", 3},
                                       {level + "RapidMovementGap", 1000}, {level + "SafetyMovementGap", 0.1}}),
                                 s.machining);
        if (!p.ok) return faults + s.machining + ": generate failed with absolute gaps: " + p.error + "\n";
        const Levels l = LevelsOf(p, s);
        nearest = l.approach, own = l.retract;
        if (nearest < own - 1e-6) fault("the approach asked at the axis stands farther out than the links' own level");
        if (nearest - own < 0.1) return faults;  // no room to judge the levels in
    }
    const double room = nearest - own;
    // Absolute gaps: the approach at the safety gap's level, the links and
    // the retract at the rapid gap's, below it.
    {
        const double rapid = s.inside ? own + 0.25 * room : s.beyond + 10;
        const double safety = s.inside ? own + 0.75 * room : s.beyond + 25;
        const double factor = s.face ? 1.0 : s.inside ? -2.0 : 2.0;  // gaps as diameters, on a face as Z
        const Path p = Generated(scratch,
                                 with({{approach + "FirstEntry", 4}, {approach + "LastExit", 3}, {aux + "Transition/Type", 3},
                                       {level + "RapidMovementGap", factor * rapid}, {level + "SafetyMovementGap", factor * safety}}),
                                 s.machining);
        if (!p.ok) return faults + s.machining + ": generate failed with absolute gaps: " + p.error + "\n";
        const Levels l = LevelsOf(p, s);
        near(l.approach, safety, "the approach reaches");
        near(l.retract, rapid, "the retract reaches");
        if (l.links) near(*l.links, rapid, "the links reach");
        if (!s.cutOff) {
            near(l.first, safety, "the path starts");
            near(l.last, rapid, "the path ends");
        }
    }
    // Incremental gaps: off the work by the gap, and 5 mm apart.
    {
        // Inside, the gaps count from a clearance beyond the links' own level.
        const double kGap = s.inside ? 1 + 0.25 * room : 30, apart = s.inside ? 0.5 * room : 5;
        const Path p = Generated(scratch,
                                 with({{approach + "FirstEntry", 4}, {approach + "LastExit", 3},
                                       {level + "SafetyMovementType", 1}, {level + "SafetyMovementGap", kGap},
                                       {level + "RapidMovementType", 1}, {level + "RapidMovementGap", kGap + apart}}),
                                 s.machining);
        if (!p.ok) return faults + s.machining + ": generate failed with incremental gaps: " + p.error + "\n";
        const Levels l = LevelsOf(p, s);
        near(l.retract - l.approach, apart, "gaps " + Number(apart) + " mm apart set the approach and the retract");
        if (!s.cutOff) {
            near(l.first, l.approach, "the path starts");
            near(l.last, l.retract, "the path ends");
        }
        if (!s.inside && l.approach - l.feeds < kGap - 1 - 1e-6)
            fault("the approach stands " + Number(l.approach - l.feeds) + " mm off the work for a gap of " + Number(kGap));
    }
    // At the clearance area, following the safety zone.
    if (s.zoneLevel) {
        const Path p = Generated(scratch,
                                 with({{approach + "FirstEntry", 5}, {aux + "Transition/Type", 5}, {level + "SafetyZoneUse", true}}),
                                 s.machining);
        if (!p.ok) return faults + s.machining + ": generate failed at the safety zone: " + p.error + "\n";
        const Levels l = LevelsOf(p, s);
        near(l.approach, *s.zoneLevel, "the approach at the safety zone reaches");
        near(l.retract, *s.zoneLevel, "the retract at the safety zone reaches");
        if (l.links) near(*l.links, *s.zoneLevel, "the links at the safety zone reach");
    }
    return faults;
}

}  // namespace Kavri::Testing
