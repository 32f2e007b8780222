#include "StagesInput.h"

#include "kavri/host/Stages.h"
#include "kavri/host/Units.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace Kavri::Cam::App {
namespace {

// A stages file is written by the program; a much larger one is refused
// before it is read whole.
constexpr std::uintmax_t kMaxStagesFileBytes = 256u << 20;

const kvtypes::Unit* Mm() { return KVUnits::Millimeter; }

double Number(const nlohmann::json& stage, const char* member) {
    const auto it = stage.find(member);
    if (it == stage.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        throw std::runtime_error(std::string("has no number '") + member + "'");
    return it->get<double>();
}

KVM::SSE::Vector3d PointMember(const nlohmann::json& stage, const char* member) {
    const auto it = stage.find(member);
    if (it == stage.end() || !it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string("has no point '") + member + "' of three numbers");
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& v = (*it)[static_cast<std::size_t>(i)];
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            throw std::runtime_error(std::string("has a point '") + member + "' that is not three numbers");
        c[i] = v.get<double>();
    }
    return {c[0], c[1], c[2]};
}

// A feed's unit follows its mode: mode 0 is a feed per minute ("feed" in
// mm/min), mode 1 a feed per spindle turn ("value" in mm/rev). A feed whose
// unit does not match its mode, or that has neither, would be read at a
// wrong rate, so it is refused. A feed without a unit is per minute.
void AddFeed(StagesBuilder& b, const nlohmann::json& stage) {
    const double mode = stage.contains("mode") ? Number(stage, "mode") : 0.0;
    if (mode != 0.0 && mode != 1.0)
        throw std::runtime_error("has the feed mode " + stage["mode"].dump() +
                                 "; a feed's mode is 0 (per minute) or 1 (per spindle turn)");
    const auto unitIt = stage.find("unit");
    if (unitIt != stage.end() && !unitIt->is_string()) throw std::runtime_error("has a feed unit that is no text");
    const std::string unit = unitIt != stage.end() ? unitIt->get<std::string>() : std::string();
    const bool perTurn = mode == 1.0;
    const char* expected = perTurn ? "mm/rev" : "mm/min";
    if (unitIt == stage.end() ? perTurn : unit != expected)
        throw std::runtime_error("has a feed in " + (unit.empty() ? std::string("no unit") : "'" + unit + "'") +
                                 " with mode " + std::to_string(static_cast<int>(mode)) + ", which takes " + expected +
                                 " (mode 0 a feed per minute in mm/min, mode 1 a feed per spindle turn in mm/rev)");
    auto& feed = b.AddStage<FeedrateStage>();
    feed.SetMode(static_cast<int>(mode));
    if (perTurn)
        feed.SetFeedrateAs(Number(stage, "value"), Mm(), nullptr);  // a length per spindle turn
    else
        feed.SetFeedrateAs(Number(stage, "feed"), KVUnits::MillimeterPerMinute);
}

void AddStage(StagesBuilder& b, const nlohmann::json& stage) {
    if (!stage.is_object() || !stage.contains("kind") || !stage["kind"].is_string())
        throw std::runtime_error("is no object with a kind");
    const std::string kind = stage["kind"];
    if (kind == "MoveFrom3D") {
        b.AddStage<MoveFrom3DStage>().SetPointAs(PointMember(stage, "point"), Mm());
    } else if (kind == "Line3D") {
        b.AddStage<Line3DStage>().SetPointAs(PointMember(stage, "point"), Mm());
    } else if (kind == "PositioningLine3D") {
        static_cast<Line3DStage&>(b.AddStage(StageType::PositioningLine3D)).SetPointAs(PointMember(stage, "point"), Mm());
    } else if (kind == "Arc3D") {
        b.AddStage<Arc3DStage>()
            .SetEndAs(PointMember(stage, "end"), Mm())
            .SetCenterAs(PointMember(stage, "center"), Mm())
            .SetNormal(PointMember(stage, "normal"))
            .SetRadiusAs(Number(stage, "radius"), Mm());
    } else if (kind == "Helix") {
        const double turns = Number(stage, "turns");
        if (turns < 0 || turns > 1e6 || turns != std::floor(turns))
            throw std::runtime_error("has turns that are no whole number from 0 to a million");
        b.AddStage<HelixStage>()
            .SetEndAs(PointMember(stage, "end"), Mm())
            .SetCenterAs(PointMember(stage, "center"), Mm())
            .SetNormal(PointMember(stage, "normal"))
            .SetRadiusAs(Number(stage, "radius"), Mm())
            .SetCyclesCount(static_cast<int>(turns));
    } else if (kind == "Feedrate") {
        AddFeed(b, stage);
    } else if (kind == "Rapid") {
        b.AddStage<RapidStage>();
    } else if (kind == "SectionBegin") {
        b.AddStage<SectionBeginStage>().SetSectionType(static_cast<StageSectionType>(Number(stage, "section")));
    } else if (kind == "SectionEnd") {
        b.AddStage<SectionEndStage>();
    } else if (kind == "SpindleSpeed") {
        b.AddStage<SpindleSpeedStage>()
            .SetSpindleSpeedAs(Number(stage, "speed"), KVUnits::RevolutionsPerMinute)
            .SetSpindleDirection(static_cast<int>(Number(stage, "direction")));
    } else if (kind == "Cool") {
        b.AddStage<CoolStage>().SetCoolMode(static_cast<int>(Number(stage, "mode")));
    } else if (kind == "ToolAxis") {
        b.AddStage<ToolAxisStage>().SetDirection(PointMember(stage, "direction"));
    } else if (kind == "CutterCompensation") {
        b.AddStage<CutterCompensationStage>().SetType(static_cast<CutterCompensationType>(Number(stage, "type")));
    } else if (kind == "Command") {
        b.AddStage<CommandStage>().SetCommandType(static_cast<int>(Number(stage, "command")));
    } else {
        throw std::runtime_error("has the unknown kind '" + kind + "'");
    }
}

}  // namespace

StagesFile ReadStagesFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw std::runtime_error("is no file");
    if (std::filesystem::file_size(file, error) > kMaxStagesFileBytes) throw std::runtime_error("is larger than 256 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in, nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("is no JSON");
    }
    if (!j.is_object() || j.value("format", "") != "kavricam-stages" || !j.contains("stages") || !j["stages"].is_array())
        throw std::runtime_error("is no stages file (docs/stages-format.md)");
    StagesFile out;
    if (j.contains("machining") && j["machining"].is_object() && j["machining"].contains("id") &&
        j["machining"]["id"].is_string())
        out.machining = j["machining"]["id"];
    out.path = std::make_shared<ToolPath>();
    StagesBuilder builder = out.path->GetStagesBuilder();
    std::size_t index = 0;
    for (const nlohmann::json& stage : j["stages"]) {
        try {
            AddStage(builder, stage);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("stage " + std::to_string(index) + " " + e.what());
        }
        ++index;
    }
    return out;
}

}  // namespace Kavri::Cam::App
