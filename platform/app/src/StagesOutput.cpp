#include "StagesOutput.h"
#include "WholeFile.h"

#include "kavri/host/DecimalText.h"
#include "kavri/host/StageKindNames.h"
#include "kavri/host/Stages.h"
#include "kavri/host/Units.h"
#include "kavri/win/PrintableText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace Kavri::Cam::App {
namespace {

using Json = nlohmann::ordered_json;
using KVM::SSE::Vector3d;

const char* SectionName(int type) {
    switch (type) {
        case 1: return "approach";
        case 2: return "lead-in";
        case 4: return "working";
        case 6: return "retract";
        case 7: return "lead-out";
        default: return "other";
    }
}

// Stages composed between two reports of how far the composing has come.
constexpr std::size_t kStepEvery = 4096;

Vector3d Millimetres(const Vector3d& metres) { return metres * 1000.0; }
Json Array(const Vector3d& v) { return Json::array({v.x, v.y, v.z}); }
std::string Text(const Vector3d& v) { return DecimalText(v.x) + " " + DecimalText(v.y) + " " + DecimalText(v.z); }

bool IsPerMinute(const DoubleValue& feed) {
    return feed.HasUnit() && feed.GetUnitType() == KVUnits::MillimeterPerMinute.GetUnit()->GetType();
}

// A length is a feed per spindle turn.
bool IsPerTurn(const DoubleValue& feed) {
    return feed.HasUnit() && feed.GetUnitType() == KVUnits::Millimeter.GetUnit()->GetType();
}

// One stage as a JSON object and as the values of its listing line.
std::pair<Json, std::string> Describe(const Stage& stage) {
    Json json;
    json["kind"] = StageKindName(stage.GetStageType());
    std::string text;
    const kvtypes::Unit* m = KVUnits::Meter;
    if (auto* line = dynamic_cast<const Line3DStage*>(&stage)) {
        const Vector3d p = Millimetres(line->GetPointAs(m));
        json["point"] = Array(p);
        text = Text(p);
    } else if (auto* start = dynamic_cast<const MoveFrom3DStage*>(&stage)) {
        const Vector3d p = Millimetres(start->GetPointAs(m));
        json["point"] = Array(p);
        text = Text(p);
    } else if (auto* circular = dynamic_cast<const CircularMove*>(&stage)) {
        const Vector3d end = Millimetres(circular->GetEndAs(m)), centre = Millimetres(circular->GetCenterAs(m));
        const double radius = circular->GetRadiusAs(KVUnits::Millimeter);
        json["end"] = Array(end);
        json["center"] = Array(centre);
        json["normal"] = Array(circular->GetNormal());
        json["radius"] = radius;
        text = "end " + Text(end) + " centre " + Text(centre) + " normal " + Text(circular->GetNormal()) + " radius " +
               DecimalText(radius);
        if (auto* helix = dynamic_cast<const HelixStage*>(&stage)) {
            json["turns"] = helix->GetCyclesCount();
            text += " turns " + std::to_string(helix->GetCyclesCount());
        }
    } else if (auto* feed = dynamic_cast<const FeedrateStage*>(&stage)) {
        json["mode"] = feed->GetMode();
        const DoubleValue& value = feed->GetFeedrate();
        // Every feed states its unit; one that is neither per minute nor per
        // turn keeps its own, so that a reader sees what it is.
        if (IsPerMinute(value)) {
            const double perMinute = feed->GetFeedrateAs(KVUnits::MillimeterPerMinute);
            json["feed"] = perMinute;
            json["unit"] = "mm/min";
            text = DecimalText(perMinute);
        } else if (IsPerTurn(value)) {
            const double perTurn = feed->GetFeedrateAs(KVUnits::Millimeter);
            json["value"] = perTurn;
            json["unit"] = "mm/rev";
            text = DecimalText(perTurn) + " mm/rev";
        } else {
            const std::string unit = value.HasUnit() ? CString(value.GetUnit()->GetSymbol()).ToUtf8() : "";
            json["value"] = value.GetValue();
            json["unit"] = unit;
            text = DecimalText(value.GetValue()) + (unit.empty() ? "" : " " + unit);
        }
        if (feed->GetMode() != 0) text += " mode " + std::to_string(feed->GetMode());
    } else if (auto* begin = dynamic_cast<const SectionBeginStage*>(&stage)) {
        json["section"] = begin->GetSectionType();
        text = std::to_string(begin->GetSectionType()) + " " + SectionName(begin->GetSectionType());
    } else if (auto* spindle = dynamic_cast<const SpindleSpeedStage*>(&stage)) {
        const double rpm = spindle->GetSpindleSpeedAs(KVUnits::RevolutionsPerMinute);
        json["speed"] = rpm;
        json["direction"] = spindle->GetSpindleDirection();
        text = DecimalText(rpm) + (spindle->GetSpindleDirection() ? " ccw" : " cw");
    } else if (auto* cool = dynamic_cast<const CoolStage*>(&stage)) {
        json["mode"] = cool->GetCoolMode();
        json["type"] = cool->GetCoolType();
        text = "mode " + std::to_string(cool->GetCoolMode()) + " type " + std::to_string(cool->GetCoolType());
    } else if (auto* axis = dynamic_cast<const ToolAxisStage*>(&stage)) {
        json["direction"] = Array(axis->GetDirection());
        text = Text(axis->GetDirection());
    } else if (auto* compensation = dynamic_cast<const CutterCompensationStage*>(&stage)) {
        const int type = static_cast<int>(compensation->GetType());
        json["type"] = type;
        text = type == 0 ? "off" : type == 1 ? "left" : "right";
    } else if (auto* command = dynamic_cast<const CommandStage*>(&stage)) {
        const double seconds = command->GetTimeAs(KVUnits::Second);
        json["command"] = command->GetCommandType();
        json["time"] = seconds;
        text = std::to_string(command->GetCommandType()) + " time " + DecimalText(seconds);
    }
    return {json, text};
}

}  // namespace

std::string StagesFileStem(std::string_view id) {
    std::string stem;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        stem += c == '/' || c == '\\' || u < 0x20 || u == 0x7F ? '_' : c;
    }
    if (stem.empty() || stem.front() == '.') stem.insert(stem.begin(), '_');
    // Room for the longest extension within a file name of 255 bytes.
    if (stem.size() > 230) {
        size_t cut = 230;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return stem;
}

std::optional<std::string> ComposeStages(const StagesHeader& header, const ToolPath& path, StagesTexts& texts,
                                         const std::function<void(std::size_t, std::size_t)>& step) {
    Json document;
    document["format"] = "kavricam-stages";
    document["version"] = 1;
    document["document"] = header.document;
    Json machining;
    machining["id"] = header.id;
    machining["name"] = header.name;
    if (!header.strategy.empty()) machining["strategy"] = header.strategy;
    if (!header.tool.empty()) machining["tool"] = header.tool;
    document["machining"] = machining;
    document["units"] = {{"length", "mm"}, {"feed", "mm/min"}, {"spindle", "rpm"}, {"time", "s"}};
    // The stages, the last member, are dumped one by one into the place the
    // empty array takes in the document's dump, as the whole dump lays them
    // out: a long path never stands in memory as one JSON tree.
    document["stages"] = Json::array();
    // The name quoted as in the JSON, so line breaks and terminal escapes in
    // it can neither split the header line nor reach a terminal.
    const std::string name = Win::PrintableText(Json(header.name).dump(-1, ' ', false, Json::error_handler_t::replace));
    const std::size_t total = path.GetStages().size();
    std::string listing = "# " + Win::PrintableText(header.id) + " " + name + ": " + std::to_string(total) +
                          " stages; lengths mm, feeds mm/min, spindle rpm\n";
    try {
        // Names and texts from the document may hold bytes that are no UTF-8.
        std::string head = document.dump(1, ' ', false, Json::error_handler_t::replace);
        constexpr std::string_view kEmpty = "[]\n}";
        if (!head.ends_with(kEmpty)) return std::string("cannot write the stages of ") + header.id + ": no place for them";
        head.resize(head.size() - kEmpty.size());
        std::string json = Win::PrintableLines(head);
        if (total == 0) json += "[]";
        std::size_t index = 0;
        for (const auto& stage : path.GetStages()) {
            if (step && index % kStepEvery == 0) step(index, total);
            auto [object, text] = Describe(*stage);
            const std::string kind = object["kind"].get<std::string>();
            listing += std::to_string(index) + " " + kind + (text.empty() ? "" : " " + text) + "\n";
            const std::string dumped = Win::PrintableLines(object.dump(1, ' ', false, Json::error_handler_t::replace));
            json += index == 0 ? "[\n  " : ",\n  ";
            // Each line of the stage two levels in.
            for (std::size_t from = 0; from < dumped.size();) {
                const std::size_t end = std::min(dumped.find('\n', from), dumped.size());
                json.append(dumped, from, end - from);
                if (end < dumped.size()) json += "\n  ";
                from = end + 1;
            }
            ++index;
        }
        if (total > 0) json += "\n ]";
        json += "\n}\n";
        texts.json = std::move(json);
    } catch (const Json::exception& e) {
        return std::string("cannot write the stages of ") + header.id + ": " + e.what();
    }
    texts.listing = std::move(listing);
    if (step) step(total, total);
    return std::nullopt;
}

std::optional<std::string> WriteStagesTexts(const std::filesystem::path& folder, const std::string& id,
                                            const StagesTexts& texts) {
    const std::string stem = StagesFileStem(id);
    if (auto error = WriteWhole(folder / (stem + ".stages.json"), texts.json)) return error;
    return WriteWhole(folder / (stem + ".stages.txt"), texts.listing);
}

std::optional<std::string> WriteStages(const std::filesystem::path& folder, const StagesHeader& header,
                                       const ToolPath& path) {
    StagesTexts texts;
    if (auto error = ComposeStages(header, path, texts)) return error;
    return WriteStagesTexts(folder, header.id, texts);
}

}  // namespace Kavri::Cam::App
