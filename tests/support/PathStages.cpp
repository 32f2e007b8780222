// Reading the stages the path checker works on: the JSON `kavricam generate`
// writes (docs/stages-format.md), or a host tool path.

#include "PathChecker.h"

#include "kavri/host/StageKindNames.h"
#include "kavri/host/Stages.h"
#include "kavri/host/Units.h"
#include "kavri/win/Utf16.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Kavri::Testing {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("stages " + where + ": " + what);
}

P3 PointOf(const Json& stage, const char* name, const std::string& where) {
    const auto it = stage.find(name);
    if (it == stage.end() || !it->is_array() || it->size() != 3)
        Fail(where, std::string("'") + name + "' must be an array of three numbers");
    for (const Json& v : *it)
        if (!v.is_number()) Fail(where, std::string("'") + name + "' must be an array of three numbers");
    return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
}

double NumberOf(const Json& stage, const char* name, const std::string& where) {
    const auto it = stage.find(name);
    if (it == stage.end() || !it->is_number()) Fail(where, std::string("'") + name + "' must be a number");
    return it->get<double>();
}

CheckStage StageOf(const Json& stage, const std::string& where) {
    if (!stage.is_object() || !stage.contains("kind") || !stage["kind"].is_string())
        Fail(where, "a stage is an object with a 'kind'");
    CheckStage out;
    out.kind = stage["kind"].get<std::string>();
    const std::string& k = out.kind;
    if (k == "Line3D" || k == "PositioningLine3D" || k == "MoveFrom3D") {
        out.point = PointOf(stage, "point", where);
    } else if (k == "Arc3D" || k == "Helix") {
        out.point = PointOf(stage, "end", where);
        out.center = PointOf(stage, "center", where);
        out.normal = PointOf(stage, "normal", where);
        out.radius = NumberOf(stage, "radius", where);
        if (k == "Helix") out.turns = static_cast<int>(NumberOf(stage, "turns", where));
    } else if (k == "SectionBegin") {
        out.section = static_cast<int>(NumberOf(stage, "section", where));
    } else if (k == "Feedrate") {
        // Every feed states its unit, and the unit is the mode's: a feed per
        // turn in per-minute mode runs a machine at a crawl.
        out.mode = static_cast<int>(NumberOf(stage, "mode", where));
        const auto unit = stage.find("unit");
        if (unit == stage.end() || !unit->is_string()) Fail(where, "a Feedrate states its 'unit'");
        out.unit = unit->get<std::string>();
        const char* expected = out.mode == 0 ? "mm/min" : out.mode == 1 ? "mm/rev" : nullptr;
        const std::string mode = std::to_string(out.mode);
        if (!expected) Fail(where, "feed mode " + mode + " is neither 0 (per minute) nor 1 (per turn)");
        if (out.unit != expected) Fail(where, "a feed in mode " + mode + " is in " + expected + ", not in '" + out.unit + "'");
        out.feed = NumberOf(stage, out.mode == 0 ? "feed" : "value", where);
    } else if (k == "SpindleSpeed") {
        if (stage.contains("speed")) out.speed = NumberOf(stage, "speed", where);
        if (stage.contains("direction")) out.direction = static_cast<int>(NumberOf(stage, "direction", where));
    } else if (k == "ToolAxis") {
        out.normal = PointOf(stage, "direction", where);
    }
    return out;
}

CheckStage Point(const char* kind, const KVM::SSE::Vector3d& p) {
    CheckStage s;
    s.kind = kind;
    s.point = {p.x * 1000.0, p.y * 1000.0, p.z * 1000.0};
    return s;
}

P3 Mm(const KVM::SSE::Vector3d& p) { return {p.x * 1000.0, p.y * 1000.0, p.z * 1000.0}; }

}  // namespace

StageList ParseStagesJson(std::string_view text) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        Fail("file", std::string("not JSON: ") + e.what());
    }
    if (!document.is_object() || document.value("format", "") != "kavricam-stages")
        Fail("file", "not a kavricam-stages document");
    if (!document.contains("stages") || !document["stages"].is_array()) Fail("file", "no 'stages' array");
    StageList list;
    int index = 0;
    for (const Json& stage : document["stages"])
        list.stages.push_back(StageOf(stage, "/stages/" + std::to_string(index++)));
    return list;
}

StageList ReadStagesJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return ParseStagesJson(text.str());
}

StageList StagesOf(const Kavri::Cam::ToolPath& path) {
    using namespace Kavri::Cam;
    const kvtypes::Unit* m = KVUnits::Meter;
    StageList list;
    for (const auto& stage : path.GetStages()) {
        CheckStage s;
        s.kind = Kavri::Cam::StageKindName(stage->GetStageType());
        if (auto* line = dynamic_cast<const Line3DStage*>(stage.get())) {
            s = Point(Kavri::Cam::StageKindName(line->GetStageType()), line->GetPointAs(m));
        } else if (auto* start = dynamic_cast<const MoveFrom3DStage*>(stage.get())) {
            s = Point("MoveFrom3D", start->GetPointAs(m));
        } else if (auto* circular = dynamic_cast<const CircularMove*>(stage.get())) {
            s.point = Mm(circular->GetEndAs(m));
            s.center = Mm(circular->GetCenterAs(m));
            const auto& n = circular->GetNormal();
            s.normal = {n.x, n.y, n.z};
            s.radius = circular->GetRadiusAs(KVUnits::Millimeter);
            if (auto* helix = dynamic_cast<const HelixStage*>(stage.get())) s.turns = helix->GetCyclesCount();
        } else if (auto* begin = dynamic_cast<const SectionBeginStage*>(stage.get())) {
            s.section = begin->GetSectionType();
        } else if (auto* feed = dynamic_cast<const FeedrateStage*>(stage.get())) {
            // A feed per minute, or a length per turn; any other unit as stored.
            const DoubleValue& value = feed->GetFeedrate();
            s.mode = feed->GetMode();
            if (!value.HasUnit() || value.GetUnitType() == KVUnits::MillimeterPerMinute.GetUnit()->GetType()) {
                s.feed = feed->GetFeedrateAs(KVUnits::MillimeterPerMinute);
                s.unit = "mm/min";
            } else if (value.GetUnitType() == KVUnits::Millimeter.GetUnit()->GetType()) {
                s.feed = feed->GetFeedrateAs(KVUnits::Millimeter);
                s.unit = "mm/rev";
            } else {
                s.feed = value.GetValue();
                s.unit = Kavri::Win::ToUtf8(value.GetUnit()->GetSymbol());
            }
        } else if (auto* spindle = dynamic_cast<const SpindleSpeedStage*>(stage.get())) {
            s.speed = spindle->GetSpindleSpeedAs(KVUnits::RevolutionsPerMinute);
            s.direction = spindle->GetSpindleDirection();
        } else if (auto* axis = dynamic_cast<const ToolAxisStage*>(stage.get())) {
            const auto& d = axis->GetDirection();
            s.normal = {d.x, d.y, d.z};
        }
        list.stages.push_back(std::move(s));
    }
    return list;
}

std::vector<PathMove> WalkMoves(const StageList& path) {
    std::vector<PathMove> moves;
    bool rapid = false, placed = false;
    int section = -1, run = 0;
    double feed = 0.0;
    P3 at;
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        const std::string& k = s.kind;
        if (k == "Rapid") {
            rapid = true;
        } else if (k == "Feedrate") {
            rapid = false;
            feed = s.feed;
        } else if (k == "SectionBegin") {
            section = s.section;
            ++run;
        } else if (k == "SectionEnd") {
            section = -1;
            ++run;
        } else if (k == "MoveFrom3D") {
            at = s.point;
            placed = true;
        } else if (k == "Line3D" || k == "PositioningLine3D" || k == "Arc3D" || k == "Helix") {
            moves.push_back({i, rapid || k == "PositioningLine3D", section, run, feed, placed, placed ? at : s.point, &s});
            at = s.point;
            placed = true;
        }
    }
    return moves;
}

}  // namespace Kavri::Testing
