// Planted faults and their clean twins, drawn from a seed, through `kavricam
// simulate --check`. Each case is a small job of box and cylinder bodies: a
// block of stock, the part inside it, a vice jaw (and a clamp that only a
// later machining names), a bar on a lathe. One to three machinings run the
// same kind of move with the same stage layout, so their faults sit at equal
// stage indices; each machining is either planted (its move reaches a known
// depth into a body) or a clean twin (the same move as far above it). What
// each case must report is worked out here from the boxes and the cylinder
// alone, apart from the simulation: which machining and stage notch, in which
// body, and roughly how deep.

#include "ScratchFolder.h"
#include "Sweeps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;
using nlohmann::json;

namespace {

// The thinnest sliver a cut at rapid or a non-cutting part may take off
// unreported: anything deeper must be caught.
constexpr double kCutTolerance = 0.01;

// The bodies, in the document's millimetres.
constexpr double kBlockTop = 30, kBlockRight = 100, kBlockBack = 70;  // block [0,100] x [0,70] x [0,30]
constexpr double kPartTop = 25;                                      // part [10,90] x [10,60] x [0,25]
constexpr double kJawTop = 20, kJawX = -10;                           // jaw [-15,-5] x [0,70] x [0,20]
constexpr double kClampTop = 40, kClampY = 85;                        // clamp [30,70] x [80,90] x [0,40]
constexpr double kBarRadius = 20, kBarAxisX = 200, kBarEnd = 60;      // bar about x 200, y 35, z -40 to 60
constexpr double kCollarRadius = 25, kCollarEnd = 10;                 // collar on the bar, z 0 to 10
constexpr double kToolRadius = 5;                                     // the Ø10 mills
constexpr double kShortFlutes = 5;                                    // mill-short's cutting length
constexpr double kSafeZ = 60;

const char* const kMilling = "F85674DA-7CB1-4186-99B9-F443D38D9500";
const char* const kTurning = "32E72793-7EEB-4888-BB91-A6005915BE02";

enum class Kind {
    StockRapidLine,      // a rapid across the block's top
    StockRapidArc,       // a rapid arc in a vertical plane dipping into the top, either sense
    StockRapidHelix,     // a rapid helix down into the top, either sense
    StockRapidSide,      // a rapid along a side of the block, into it
    StockFeedNonCutting, // a feed whose non-cutting part goes below the top
    PartFeedLine,        // a feed into the part's top
    PartFeedArc,         // a feed arc dipping into the part, either sense
    PartFeedHelix,       // a feed helix down into the part, either sense
    Jaw,                 // a rapid or a feed through the jaw's top, every machining through one spot
    ClampOfALaterOne,    // the last machining's own clamp, the others through the jaw
    TiltedRapidLine,     // a rapid across the top with the tool tilted
    TurnAlongTheBar,     // a turning rapid along the bar, inside its radius
    TurnIntoTheFace,     // a turning rapid across the bar's end, inside it
    AlongY,              // a rapid down the block's back, every machining's tool along +Y as its frame has it
    TurnIntoTheCollar,   // a turning rapid along the collar on the bar, inside its radius
    Count
};

const char* Name(Kind k) {
    static const char* const names[] = {"stock-rapid-line", "stock-rapid-arc",   "stock-rapid-helix",
                                        "stock-rapid-side", "stock-feed-noncutting", "part-feed-line",
                                        "part-feed-arc",    "part-feed-helix",   "jaw",
                                        "clamp-of-a-later-one", "tilted-rapid-line", "turn-along-the-bar",
                                        "turn-into-the-face", "along-y", "turn-into-the-collar"};
    return names[static_cast<int>(k)];
}

// Half a cell at the default accuracy: how far the check may misjudge the
// side of a body that is not a box, and a graze of one it may pass.
constexpr double kHalfCell = 0.25;

struct Expected {
    std::string machining;
    int stage;
    std::string body;
    double depth;
    double blind = kCutTolerance;  // a fault no deeper may pass: the box's sides are known exactly
};

struct Case {
    unsigned seed;
    Kind kind;
    std::string args;  // after `simulate planted.kcam.json --stages stages --check --report r.json`
    json document;
    std::vector<std::pair<std::string, json>> stages;  // machining id, its stages
    std::vector<Expected> notches;                     // the planted ones
    std::string summary;                               // for the failure message
};

json Line(double x, double y, double z) { return {{"kind", "Line3D"}, {"point", {x, y, z}}}; }
json Jump(double x, double y, double z) { return {{"kind", "MoveFrom3D"}, {"point", {x, y, z}}}; }
json Rapid() { return {{"kind", "Rapid"}}; }
json Feed() { return {{"kind", "Feedrate"}, {"mode", 0}, {"feed", 300}, {"unit", "mm/min"}}; }
json Arc(const char* kind, std::array<double, 3> end, std::array<double, 3> center, std::array<double, 3> normal,
         double radius) {
    return {{"kind", kind}, {"end", end}, {"center", center}, {"normal", normal}, {"radius", radius}};
}

json Document(bool clamp, bool collar) {
    json doc = {
        {"format", "kavricam-job"},
        {"version", 2},
        {"units", {{"length", "mm"}, {"angle", "deg"}}},
        {"coordinateSystems",
         {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, kBlockTop}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}},
          {{"id", "lathe"}, {"kind", "machine"}, {"origin", {kBarAxisX, 35, kBarEnd}}, {"xAxis", {1, 0, 0}},
           {"zAxis", {0, 0, 1}}},
          {{"id", "back"}, {"kind", "machine"}, {"origin", {0, kBlockBack, 0}}, {"xAxis", {1, 0, 0}},
           {"zAxis", {0, 1, 0}}}}},
        {"bodies",
         {{{"id", "block"}, {"box", {{"min", {0, 0, 0}}, {"max", {kBlockRight, kBlockBack, kBlockTop}}}}},
          {{"id", "part"}, {"box", {{"min", {10, 10, 0}}, {"max", {90, 60, kPartTop}}}}},
          {{"id", "jaw"}, {"box", {{"min", {-15, 0, 0}}, {"max", {-5, 70, kJawTop}}}}},
          {{"id", "bar"},
           {"cylinder", {{"base", {kBarAxisX, 35, -40}}, {"axis", {0, 0, 1}}, {"radius", kBarRadius}, {"height", 100}}}}}},
        {"parts", {{{"id", "finished"}, {"bodies", {"part"}}}}},
        {"stocks", {{{"id", "raw"}, {"bodies", {"block"}}}, {{"id", "bar-stock"}, {"bodies", {"bar"}}}}},
        {"fixtures", {{{"id", "vice"}, {"bodies", {"jaw"}}}}},
        {"tools",
         {{{"id", "mill-10"},
           {"logic", "CylinderMill"},
           {"parameters", {{"Diameter", 10}, {"CuttingLength", 25}, {"WorkingLength", 50}, {"Teeth", 3}}}},
          {{"id", "mill-short"},
           {"logic", "CylinderMill"},
           {"parameters", {{"Diameter", 10}, {"CuttingLength", kShortFlutes}, {"WorkingLength", 50}, {"Teeth", 3}}}},
          {{"id", "rhombic-80"},
           {"logic", "TurningCutter"},
           {"parameters",
            {{"PlateType", "Rhombic"}, {"ToolSide", "Right"}, {"Rhombic.EnteringAngle", 95},
             {"Rhombic.InscribedCircle", 12.7}, {"Rhombic.RadiusCorner", 0.8}}}}}},
        {"machinings", json::array()}};
    if (collar) {
        doc["bodies"].push_back({{"id", "collar"},
                                 {"cylinder", {{"base", {kBarAxisX, 35, 0}}, {"axis", {0, 0, 1}},
                                               {"radius", kCollarRadius}, {"height", kCollarEnd}}}});
        doc["stocks"][1]["bodies"].push_back("collar");
    }
    if (clamp) {
        doc["bodies"].push_back({{"id", "clamp"}, {"box", {{"min", {30, 80, 0}}, {"max", {70, 90, kClampTop}}}}});
        doc["fixtures"].push_back({{"id", "clamps"}, {"bodies", {"clamp"}}});
    }
    return doc;
}

json Machining(const std::string& id, const std::string& tool, const std::string& fixture, const std::string& mcs) {
    if (tool == "rhombic-80")
        return {{"id", id}, {"name", id}, {"strategy", kTurning}, {"tool", tool},
                {"geometry", {{"stock", "bar-stock"}, {"mcs", "lathe"}}}};
    return {{"id", id},
            {"name", id},
            {"strategy", kMilling},
            {"tool", tool},
            {"geometry", {{"part", "finished"}, {"stock", "raw"}, {"fixture", fixture}, {"mcs", mcs}}},
            {"parameters", {{"Strategy/ToleranceParams/CutTolerance", kCutTolerance}}}};
}

// One machining's path: the header stages every machining shares, then the
// approach, the move under judgement and the way out. `fault` returns the
// index of the stage that must notch when planted.
struct Path {
    json stages = json::array();
    int Push(json s) {
        stages.push_back(std::move(s));
        return static_cast<int>(stages.size()) - 1;
    }
    // Jumps to (x, y) at the safe height; a tilted axis, then a jump again.
    void Header(double x, double y, const json& axis) {
        Push(Jump(x, y, kSafeZ));
        Push({{"kind", "SpindleSpeed"}, {"speed", 3000}, {"direction", 0}});
        if (axis.is_null()) {
            Push({{"kind", "Cool"}, {"mode", 0}, {"type", 0}});
        } else {
            Push({{"kind", "ToolAxis"}, {"direction", axis}});
            Push(Jump(x, y, kSafeZ));
        }
    }
};

// Depths and clearances from 0.02 to 5 mm, as many of each decade.
double DrawDepth(std::mt19937& rng) {
    std::uniform_real_distribution<double> e(std::log(0.02), std::log(5.0));
    return std::round(std::exp(e(rng)) * 1000) / 1000;
}

Case Generate(unsigned seed) {
    std::mt19937 rng(seed);
    Case c{seed, static_cast<Kind>(seed % static_cast<unsigned>(Kind::Count)), "", json(), {}, {}, ""};
    const Kind k = c.kind;
    const bool turning = k == Kind::TurnAlongTheBar || k == Kind::TurnIntoTheFace || k == Kind::TurnIntoTheCollar;
    int most = 3;
    if (k == Kind::StockRapidSide || turning) most = 2;
    if (k == Kind::TurnIntoTheFace || k == Kind::TurnIntoTheCollar) most = 1;
    const int least = k == Kind::ClampOfALaterOne ? 2 : 1;
    const int count = std::uniform_int_distribution<int>(least, most)(rng);
    const bool sense = std::bernoulli_distribution(0.5)(rng);
    const bool jawAtFeed = std::bernoulli_distribution(0.5)(rng);
    const double tilt = std::uniform_real_distribution<double>(10, 60)(rng) * std::numbers::pi / 180;
    const bool tiltAlongY = std::bernoulli_distribution(0.5)(rng);
    if (k == Kind::PartFeedLine || k == Kind::PartFeedArc || k == Kind::PartFeedHelix) c.args = " --source part";
    c.document = Document(k == Kind::ClampOfALaterOne, k == Kind::TurnIntoTheCollar);
    std::ostringstream summary;
    summary << "seed " << seed << ", " << Name(k);

    for (int i = 0; i < count; ++i) {
        const std::string id = "m" + std::to_string(i + 1);
        const bool planted = std::bernoulli_distribution(0.5)(rng);
        // The collar's planted depth stays clear of the bar under it.
        const double d = k == Kind::TurnIntoTheCollar ? std::min(DrawDepth(rng), 4.9) : DrawDepth(rng);
        const double s = planted ? -d : d;  // how far the move stays clear of the surface (negative: into it)
        const double band = std::array{12.0, 35.0, 58.0}[i];  // a strip of the block of each machining's own
        const bool lastOfClamp = k == Kind::ClampOfALaterOne && i == count - 1;
        Path p;
        int fault = -1, retract = -1;  // retract: the way out, when it leaves a body that stays whole
        std::string body = "stock";
        std::string tool = k == Kind::StockFeedNonCutting ? "mill-short" : turning ? "rhombic-80" : "mill-10";
        switch (k) {
        case Kind::StockRapidLine:
            p.Header(-20, band, json());
            p.Push(Rapid());
            p.Push(Line(-20, band, kBlockTop + s));
            fault = p.Push(Line(120, band, kBlockTop + s));
            p.Push(Line(120, band, kSafeZ));
            break;
        case Kind::StockRapidArc: {
            // The arc's lowest point, under its centre, is `s` from the top;
            // its ends stand higher, outside the block's top.
            const double r = 20, zc = kBlockTop + s + r;
            p.Header(sense ? 50 - r : 50 + r, band, json());
            p.Push(Rapid());
            p.Push(Line(sense ? 50 - r : 50 + r, band, zc));
            fault = p.Push(Arc("Arc3D", {sense ? 50 + r : 50 - r, band, zc}, {50, band, zc},
                               {0, sense ? -1.0 : 1.0, 0}, r));
            p.Push(Line(sense ? 50 + r : 50 - r, band, kSafeZ));
            break;
        }
        case Kind::StockRapidHelix:
        case Kind::PartFeedHelix: {
            const bool part = k == Kind::PartFeedHelix;
            const double top = part ? kPartTop : kBlockTop, y = part ? 35 : band, r = 5;
            p.Header(50 + r, y, json());
            p.Push(part ? Feed() : Rapid());
            p.Push(Line(50 + r, y, top + 2));
            json h = Arc("Helix", {50 + r, y, top + s}, {50, y, top + s}, {0, 0, sense ? 1.0 : -1.0}, r);
            h["turns"] = 1 + i % 2;
            fault = p.Push(h);
            p.Push(Rapid());
            const int up = p.Push(Line(50 + r, y, kSafeZ));
            if (part) {
                body = "part";
                retract = up;  // the part stays whole: the rapid up out of it meets it again
            }
            break;
        }
        case Kind::StockRapidSide:
            // The first along the right side (x 100), the second along the
            // back (y 70), the tip above the jaw's top.
            if (i == 0) {
                const double x = kBlockRight + kToolRadius + s;
                p.Header(x, -20, json());
                p.Push(Rapid());
                p.Push(Line(x, -20, 22));
                fault = p.Push(Line(x, 90, 22));
                p.Push(Line(x, 90, kSafeZ));
            } else {
                const double y = kBlockBack + kToolRadius + s;
                p.Header(-20, y, json());
                p.Push(Rapid());
                p.Push(Line(-20, y, 22));
                fault = p.Push(Line(120, y, 22));
                p.Push(Line(120, y, kSafeZ));
            }
            break;
        case Kind::StockFeedNonCutting:
            // The flutes cut 5 mm of the top; the non-cutting part above them
            // reaches `s` from it.
            p.Header(-20, band, json());
            p.Push(Feed());
            p.Push(Line(-20, band, kBlockTop - kShortFlutes + s));
            fault = p.Push(Line(120, band, kBlockTop - kShortFlutes + s));
            p.Push(Line(120, band, kSafeZ));
            break;
        case Kind::PartFeedLine:
            // Every machining through one spot: the part stays whole.
            p.Header(2, 35, json());
            p.Push(Feed());
            p.Push(Line(2, 35, kPartTop + s));
            fault = p.Push(Line(108, 35, kPartTop + s));
            p.Push(Line(108, 35, kSafeZ));
            body = "part";
            break;
        case Kind::PartFeedArc: {
            const double r = 20, zc = kPartTop + s + r;
            p.Header(sense ? 50 - r : 50 + r, 35, json());
            p.Push(Feed());
            p.Push(Line(sense ? 50 - r : 50 + r, 35, zc));
            fault = p.Push(Arc("Arc3D", {sense ? 50 + r : 50 - r, 35, zc}, {50, 35, zc}, {0, sense ? -1.0 : 1.0, 0}, r));
            p.Push(Line(sense ? 50 + r : 50 - r, 35, kSafeZ));
            body = "part";
            break;
        }
        case Kind::Jaw:
        case Kind::ClampOfALaterOne:
            if (lastOfClamp) {
                p.Header(10, kClampY, json());
                p.Push(Rapid());
                p.Push(Line(10, kClampY, kClampTop + s));
                fault = p.Push(Line(90, kClampY, kClampTop + s));
                p.Push(Line(90, kClampY, kSafeZ));
            } else {
                p.Header(kJawX, -20, json());
                p.Push(k == Kind::Jaw && jawAtFeed ? Feed() : Rapid());
                p.Push(Line(kJawX, -20, kJawTop + s));
                fault = p.Push(Line(kJawX, 90, kJawTop + s));
                p.Push(Rapid());
                p.Push(Line(kJawX, 90, kSafeZ));
            }
            body = "fixture";
            break;
        case Kind::TiltedRapidLine: {
            // The tip's rim, r sin(tilt) below the tip, is the tool's lowest point.
            const double x = std::array{25.0, 50.0, 75.0}[i];
            const double z = kBlockTop + s + kToolRadius * std::sin(tilt);
            const json axis = tiltAlongY ? json{0, std::sin(tilt), std::cos(tilt)} : json{std::sin(tilt), 0, std::cos(tilt)};
            p.Header(x, -20, axis);
            p.Push(Rapid());
            p.Push(Line(x, -20, z));
            fault = p.Push(Line(x, 90, z));
            p.Push(Line(x, 90, kSafeZ));
            break;
        }
        case Kind::TurnAlongTheBar: {
            // Towards the chuck at `s` from the bar's radius, the second
            // machining further on, then back along the same line.
            const double x = kBarAxisX + kBarRadius + s, end = i == 0 ? 30 : -10;
            p.Push(Jump(230, 35, 70));
            p.Push(Rapid());
            p.Push(Line(x, 35, 70));
            fault = p.Push(Line(x, 35, end));
            p.Push(Line(x, 35, 70));
            p.Push(Line(230, 35, 70));
            break;
        }
        case Kind::TurnIntoTheFace: {
            const double z = kBarEnd + s;
            p.Push(Jump(230, 35, 70));
            p.Push(Rapid());
            p.Push(Line(230, 35, z));
            fault = p.Push(Line(kBarAxisX + 5, 35, z));
            p.Push(Line(230, 35, z));
            p.Push(Line(230, 35, 70));
            break;
        }
        case Kind::AlongY: {
            // The tool stands along +Y, as its frame and its path say, its
            // tip `s` from the back (y 70), and runs down it from above the top.
            const double x = std::array{25.0, 50.0, 75.0}[i], y = kBlockBack + s;
            p.Header(x, 90, json{0, 1, 0});
            p.Push(Rapid());
            p.Push(Line(x, y, kSafeZ));
            fault = p.Push(Line(x, y, 5));
            p.Push(Line(x, y, kSafeZ));
            p.Push(Line(x, 90, kSafeZ));
            break;
        }
        case Kind::TurnIntoTheCollar: {
            // Towards the chuck from beyond the collar's end, `s` from its
            // radius, then back along the same line.
            const double x = kBarAxisX + kCollarRadius + s;
            p.Push(Jump(240, 35, 20));
            p.Push(Rapid());
            p.Push(Line(x, 35, 20));
            fault = p.Push(Line(x, 35, 5));
            p.Push(Line(x, 35, 20));
            p.Push(Line(240, 35, 20));
            break;
        }
        case Kind::Count:
            break;
        }
        c.document["machinings"].push_back(
            Machining(id, tool, lastOfClamp ? "clamps" : "vice", k == Kind::AlongY ? "back" : "mcs"));
        c.stages.emplace_back(id, p.stages);
        const double blind = turning ? kHalfCell : kCutTolerance;  // the bar and the collar are no boxes
        if (planted) c.notches.push_back({id, fault, body, d, blind});
        if (planted && retract >= 0) c.notches.push_back({id, retract, body, d, blind});
        summary << "; " << id << (planted ? " planted " : " clean ") << d << " mm, stage " << fault;
    }
    if (k == Kind::TiltedRapidLine)
        summary << "; tilt " << tilt * 180 / std::numbers::pi << (tiltAlongY ? " deg towards +Y" : " deg towards +X");
    if (k == Kind::StockRapidArc || k == Kind::StockRapidHelix || k == Kind::PartFeedArc || k == Kind::PartFeedHelix)
        summary << (sense ? "; sense +" : "; sense -");
    if (k == Kind::Jaw) summary << (jawAtFeed ? "; at feed" : "; at rapid");
    c.summary = summary.str();
    return c;
}

// A reported depth that tells this graze from a crash: within a fifth of the
// planted depth and a few hundredths, and as far again as the body's surface
// may be misjudged.
bool RoughlyAsDeep(double got, const Expected& x) {
    return std::abs(got - x.depth) <= 0.2 * x.depth + 0.03 + (x.blind > kCutTolerance ? x.blind : 0);
}

struct Verdict {
    int caught = 0, missed = 0, invented = 0, depthOff = 0, passedGrazes = 0;
    std::string details;
};

Verdict Judge(const Case& c, const json& report) {
    Verdict v;
    std::vector<bool> found(c.notches.size(), false);
    for (const json& e : report["events"]) {
        if (e["kind"] != "notch") continue;
        const std::string m = e["machining"].get<std::string>();
        const int stage = e["stage"].get<int>();
        const std::string body = e["body"].get<std::string>();
        bool expected = false;
        for (size_t n = 0; n < c.notches.size(); ++n) {
            const Expected& x = c.notches[n];
            if (x.machining != m || x.stage != stage || x.body != body) continue;
            expected = true;
            if (found[n]) break;
            found[n] = true;
            const double depth = e.value("depth", -1.0);
            if (!RoughlyAsDeep(depth, x)) {
                ++v.depthOff;
                v.details += "\n  " + m + " stage " + std::to_string(stage) + ": " + std::to_string(x.depth) +
                             " mm planted, reported " + std::to_string(depth) + " mm deep";
            }
        }
        if (!expected) {
            ++v.invented;
            v.details += "\n  invented: " + e.dump();
        }
    }
    for (size_t n = 0; n < c.notches.size(); ++n) {
        const Expected& x = c.notches[n];
        if (found[n]) {
            ++v.caught;
        } else if (x.depth <= x.blind) {
            ++v.passedGrazes;
        } else {
            ++v.missed;
            v.details += "\n  missed: " + x.machining + " stage " + std::to_string(x.stage) + " in the " + x.body +
                         ", " + std::to_string(x.depth) + " mm deep";
        }
    }
    return v;
}

class PlantedFaultSweep : public ::testing::TestWithParam<unsigned> {};

TEST_P(PlantedFaultSweep, EveryPlantedFaultIsCaughtAndNoCleanTwinNotched) {
    const Case c = Generate(GetParam());
    SCOPED_TRACE(c.summary);
    const ScratchFolder scratch("planted", "seed" + std::to_string(c.seed), "stages");
    std::ofstream(scratch.Folder() / "planted.kcam.json") << c.document.dump(1);
    for (const auto& [id, stages] : c.stages) {
        const json file = {{"format", "kavricam-stages"},
                           {"version", 1},
                           {"document", "planted.kcam.json"},
                           {"machining", {{"id", id}, {"name", id}}},
                           {"units", {{"length", "mm"}, {"feed", "mm/min"}, {"spindle", "rpm"}, {"time", "s"}}},
                           {"stages", stages}};
        std::ofstream(scratch.Folder() / "stages" / (id + ".stages.json")) << file.dump(1);
    }
    const Outcome run = scratch.Kavricam("simulate planted.kcam.json --stages stages --check --report r.json" + c.args);
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 4) << run.out << run.err;
    // The gate fails on what it must catch and passes what is clean; a graze
    // it may pass leaves it either way.
    const bool mustNotch = std::ranges::any_of(c.notches, [](const Expected& x) { return x.depth > x.blind; });
    if (mustNotch) {
        EXPECT_EQ(run.exitCode, 4) << run.err;
    } else if (c.notches.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    const Verdict v = Judge(c, json::parse(ReadFile(scratch.Folder() / "r.json")));
    // One line per case, which the full sweep's tally reads.
    std::cout << "[planted] " << c.summary << ": caught " << v.caught << " missed " << v.missed << " invented "
              << v.invented << " depth-off " << v.depthOff << " grazes-passed " << v.passedGrazes << std::endl;
    EXPECT_EQ(v.missed, 0) << v.details;
    EXPECT_EQ(v.invented, 0) << v.details;
    EXPECT_EQ(v.depthOff, 0) << v.details;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlantedFaultSweep, ::testing::ValuesIn(Seeds(1, 30)), SeedName);
INSTANTIATE_TEST_SUITE_P(Sweep, PlantedFaultSweep, ::testing::ValuesIn(SweepOnly(Seeds(1, 450))), SeedName);

}  // namespace

}  // namespace KAVRI_UNIT_ID
