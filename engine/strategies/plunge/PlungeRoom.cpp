#include "engine/strategies/plunge/PlungeRoom.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"
#include "engine/strategies/plunge/PlungeRoomSieve.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/task/FormatDouble.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;

namespace {

// Section planes tried, evenly over the machining's height range, for the
// ones that leave the tool room (each costs a fill calculation).
constexpr int kSamples = 6;

// Whether the layer's fill passes, as the kernel computes them, hold a move;
// empty where the kernel refuses the layer. `asked` is set once the kernel
// has answered.
std::optional<bool> LayerHasPasses(ToolPathTaskContext& context, const mwGeoLib& prototype,
                                   const PlungeLayerFillerContext& layers, uint64_t index, bool& asked) {
    try {
        mwGeoLib fill(prototype);
        if (!FillLayer(context, fill, layers, index) || fill.GetDriveCurves().IsEmpty()) return false;
        mwGeoLib::mwCollisionsReport report(0);
        const bool passes = fill.CalcToolPath(report, false).GetFirstMove() != nullptr;
        asked = true;
        return passes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double LevelOf(const LCSystem& plane) { return (plane.GetOrigin() - LCSystem().GetOrigin()).Dot(plane.GetZAxis()); }

bool Flat(const LCSystem& plane) {
    const auto z = plane.GetZAxis();
    return std::abs(z.x) < 1e-12 && std::abs(z.y) < 1e-12 && z.z > 0;
}

// The machining's layers and their fill, asked first of the sieve where it
// can judge them (it answers only "no room"), else of the kernel.
class Layers {
public:
    explicit Layers(Machining& machining) : context_(machining), layers_(machining), prototype_(1) {}

    // False where the room question is the calculation's to answer.
    bool Prepare() {
        const PlungeSectionInfo& info = layers_.sectionInfo;
        if (!info.error.IsEmpty() || info.layerCount == 0) return false;
        if (!PlungeFillLayerConverter::ConvertOptions(context_, prototype_, layers_)) return false;
        sieve_ = PlungeRoomSieve::Prepare(layers_, prototype_);
        return true;
    }

    const PlungeLayerFillerContext& Input() const { return layers_; }

    // Whether layer `index` has a pass; empty where the kernel refuses it.
    // `kernel`: asked of the kernel alone.
    std::optional<bool> Passes(uint64_t index, bool kernel = false) {
        const PlungeSectionInfo& info = layers_.sectionInfo;
        const LCSystem plane = layers_.eachLayer ? info.GetLayerLcs(index) : LCSystem();
        const double z = layers_.eachLayer ? LevelOf(plane) : layers_.sectionLevel;
        // Layer by layer, the stock the layer takes is what lies below the one above.
        const double cut = layers_.eachLayer ? LevelOf(info.GetLayerLcs(index + 1)) - layers_.layerAllowance
                                             : std::numeric_limits<double>::infinity();
        if (!kernel && sieve_ && Flat(plane) && sieve_->NoRoomAt(z, cut)) return false;
        return LayerHasPasses(context_, prototype_, layers_, index, asked_);
    }

    // Whether a section at the height (metres) leaves the tool room: the one
    // section of every layer under the top layer's heights, or one layer of
    // the step's depth with its own section there.
    bool RoomAt(double z) {
        PlungeSectionInfo& info = layers_.sectionInfo;
        const PlungeSectionInfo kept = info;
        const double level = layers_.sectionLevel;
        uint64_t index = kept.layerCount - 1;
        if (layers_.eachLayer) {
            info = PlungeSectionInfo::FromRange(z, z + kept.step, kept.step);
            index = 0;
        } else {
            layers_.sectionLevel = z;
        }
        const bool room = Passes(index).value_or(false);
        info = kept;
        layers_.sectionLevel = level;
        return room;
    }

    // Whether the kernel has answered any layer: where it has not, it may
    // refuse them all for reasons of its own.
    bool Asked() const { return asked_; }

private:
    ToolPathTaskContext context_;
    PlungeLayerFillerContext layers_;
    mwGeoLib prototype_;
    std::optional<PlungeRoomSieve> sieve_;
    bool asked_ = false;
};

// Heights in millimetres: the planes of the machining to the ten-thousandth,
// the sampled ones to the hundredth.
CString Mm(double metres, int decimals = 2) { return FormatDouble(metres * 1000.0, decimals, true); }

std::optional<PlungeNoRoom> Find(Machining& machining) {
    Layers layers(machining);
    if (!layers.Prepare()) return std::nullopt;
    const PlungeLayerFillerContext& input = layers.Input();
    const PlungeSectionInfo& info = input.sectionInfo;
    // From the top down, as the task cuts them: the first layer with a pass
    // ends the question. From one section, the layers below the top one keep
    // off more of the part standing above them, on the same section: where
    // the top one has no pass, none has.
    const uint64_t tried = input.eachLayer ? info.layerCount : 1;
    for (uint64_t k = info.layerCount; k-- > info.layerCount - tried;) {
        const std::optional<bool> passes = layers.Passes(k);
        if (!passes || *passes) return std::nullopt;
    }

    // Section planes over the height range that leave the tool room: the
    // lowest and the highest of them are all the refusal names, so they are
    // looked for from either end.
    const auto [lowest, highest] = PlungeStrategyAux::GetMinMaxZ(machining);
    const double lo = lowest.GetValueAs(KVUnits::Meter), hi = highest.GetValueAs(KVUnits::Meter);
    const auto sample = [&](int i) { return lo + (i + 0.5) * (hi - lo) / kSamples; };
    std::vector<double> room;
    int first = 0;
    for (; first < kSamples && !layers.RoomAt(sample(first)); ++first) {}
    if (first < kSamples) room.push_back(sample(first));
    for (int last = kSamples - 1; last > first; --last)
        if (layers.RoomAt(sample(last))) {
            room.push_back(sample(last));
            break;
        }
    // The kernel not asked once: the top layer is its to refuse, as it would be.
    if (!layers.Asked()) {
        const std::optional<bool> passes = layers.Passes(info.layerCount - 1, true);
        if (!passes || *passes) return std::nullopt;
    }
    const CString tool = FormatDouble(CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter), 4, true);
    PlungeNoRoom refusal;
    refusal.eachLayer = input.eachLayer;
    const CString where =
        input.eachLayer
            ? (info.layerCount == 1
                   ? FormatString(L"the section at the layer's plane (%ls mm)", Mm(LevelOf(info.GetLayerLcs(0)), 4).GetString())
                   : FormatString(L"the section at each layer's plane (%ls to %ls mm)",
                                  Mm(LevelOf(info.GetLayerLcs(0)), 4).GetString(),
                                  Mm(LevelOf(info.GetLayerLcs(info.layerCount - 1)), 4).GetString()))
            : FormatString(L"the section at the section level %ls mm", Mm(input.sectionLevel, 4).GetString());
    CString what = input.eachLayer ? CString(L"Set the height limits and the layers so that a layer's plane lies")
                                    : CString(L"Give a section level");
    if (room.empty())
        refusal.message = FormatString(L"No plunge layer has a pass: %ls leaves the %ls mm tool no room in the stock, "
                                       L"nor does a section anywhere from %ls to %ls mm. Check the stock, the part and "
                                       L"the tool.",
                                       where.GetString(), tool.GetString(), Mm(lo).GetString(), Mm(hi).GetString());
    else if (room.size() == 1)
        refusal.message = FormatString(L"No plunge layer has a pass: %ls leaves the %ls mm tool no room in the stock. "
                                       L"%ls at %ls mm, where the section leaves it room.",
                                       where.GetString(), tool.GetString(), what.GetString(), Mm(room.front()).GetString());
    else
        refusal.message = FormatString(L"No plunge layer has a pass: %ls leaves the %ls mm tool no room in the stock. "
                                       L"%ls between %ls and %ls mm, where the sections leave it room.",
                                       where.GetString(), tool.GetString(), what.GetString(),
                                       Mm(room.front()).GetString(), Mm(room.back()).GetString());
    return refusal;
}

// The answer last found for each machining, and what it was found from: its
// parameters, its tool's and the part, stock, fixture and frame it takes.
// Validating and generating check a machining more than once, each check
// asking the same question of fill calculations.
class RoomMemo {
public:
    std::optional<std::optional<PlungeNoRoom>> Find(Machining& machining) {
        std::lock_guard lock(mutex_);
        const auto found = asked_.find(&machining);
        if (found == asked_.end() || !found->second.From(machining)) return std::nullopt;
        return found->second.answer;
    }
    void Keep(Machining& machining, const std::optional<PlungeNoRoom>& answer) {
        std::lock_guard lock(mutex_);
        Asked& entry = asked_[&machining];
        entry.parameters = std::make_unique<AggregateValue>(machining.GetParameters());
        entry.models = ModelsOf(machining);
        const Tool* tool = entry.models.tool;
        entry.toolParameters = tool ? std::make_unique<AggregateValue>(tool->GetParameters()) : nullptr;
        entry.answer = answer;
    }

private:
    struct Models {
        const Tool* tool = nullptr;
        const void* part = nullptr;
        const void* stock = nullptr;
        const void* fixture = nullptr;
        const void* mcs = nullptr;
        bool operator==(const Models&) const = default;
    };
    static Models ModelsOf(Machining& machining) {
        const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
        return {machining.GetTool().GetReferencedTool(), geometries.GetPart(true), geometries.GetStock(true),
                geometries.GetFixture(true), geometries.GetMCS(true)};
    }
    struct Asked {
        std::unique_ptr<AggregateValue> parameters, toolParameters;
        Models models;
        std::optional<PlungeNoRoom> answer;
        bool From(Machining& machining) const {
            const Models now = ModelsOf(machining);
            return now == models && parameters->IsEqualTo(AggregateValue(machining.GetParameters())) &&
                   (!now.tool || toolParameters->IsEqualTo(AggregateValue(now.tool->GetParameters())));
        }
    };
    std::mutex mutex_;
    std::map<const Machining*, Asked> asked_;
};

RoomMemo& Memo() {
    static RoomMemo memo;
    return memo;
}

}  // namespace

std::optional<PlungeNoRoom> FindPlungeWithoutRoom(Machining& machining) {
    if (std::optional<std::optional<PlungeNoRoom>> known = Memo().Find(machining)) return *known;
    // A model the conversion cannot take is the calculation's to report.
    std::optional<PlungeNoRoom> found;
    try {
        found = Find(machining);
    } catch (const std::exception&) {
        found = std::nullopt;
    }
    Memo().Keep(machining, found);
    return found;
}

}  // namespace Kavri::Cam::MW::Plunge
