#include "engine/strategies/plunge/PlungeRoom.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/task/FormatDouble.h"

#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <exception>
#include <vector>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;

namespace {

// Section planes tried, evenly over the machining's height range, for the
// ones that leave the tool room (each costs a fill calculation).
constexpr int kSamples = 6;

// Whether the layer's fill passes, as the kernel computes them, hold a move;
// empty where the kernel refuses the layer.
std::optional<bool> LayerHasPasses(ToolPathTaskContext& context, const mwGeoLib& prototype,
                                   const PlungeLayerFillerContext& layers, uint64_t index) {
    try {
        mwGeoLib fill(prototype);
        if (!FillLayer(context, fill, layers, index) || fill.GetDriveCurves().IsEmpty()) return false;
        mwGeoLib::mwCollisionsReport report(0);
        return fill.CalcToolPath(report, false).GetFirstMove() != nullptr;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether a section at the height (metres) leaves the tool room: the one
// section of every layer under the top layer's heights, or one layer of the
// step's depth with its own section there.
bool RoomAt(ToolPathTaskContext& context, const mwGeoLib& prototype, PlungeLayerFillerContext& layers, double z) {
    const PlungeSectionInfo kept = layers.sectionInfo;
    const double level = layers.sectionLevel;
    uint64_t index = kept.layerCount - 1;
    if (layers.eachLayer) {
        layers.sectionInfo = PlungeSectionInfo::FromRange(z, z + kept.step, kept.step);
        index = 0;
    } else {
        layers.sectionLevel = z;
    }
    const bool room = LayerHasPasses(context, prototype, layers, index).value_or(false);
    layers.sectionInfo = kept;
    layers.sectionLevel = level;
    return room;
}

// Heights in millimetres: the planes of the machining to the ten-thousandth,
// the sampled ones to the hundredth.
CString Mm(double metres, int decimals = 2) { return FormatDouble(metres * 1000.0, decimals, true); }

double LevelOf(const LCSystem& plane) { return (plane.GetOrigin() - LCSystem().GetOrigin()).Dot(plane.GetZAxis()); }

std::optional<PlungeNoRoom> Find(Machining& machining) {
    ToolPathTaskContext context(machining);
    PlungeLayerFillerContext layers(machining);
    const PlungeSectionInfo& info = layers.sectionInfo;
    if (!info.error.IsEmpty() || info.layerCount == 0) return std::nullopt;
    mwGeoLib prototype(1);
    if (!PlungeFillLayerConverter::ConvertOptions(context, prototype, layers)) return std::nullopt;
    // From the top down, as the task cuts them: the first layer with a pass
    // ends the question. From one section, the layers below the top one keep
    // off more of the part standing above them, on the same section: where
    // the top one has no pass, none has.
    const uint64_t tried = layers.eachLayer ? info.layerCount : 1;
    for (uint64_t k = info.layerCount; k-- > info.layerCount - tried;) {
        const std::optional<bool> passes = LayerHasPasses(context, prototype, layers, k);
        if (!passes || *passes) return std::nullopt;
    }

    // Section planes over the height range that leave the tool room.
    const auto [lowest, highest] = PlungeStrategyAux::GetMinMaxZ(machining);
    const double lo = lowest.GetValueAs(KVUnits::Meter), hi = highest.GetValueAs(KVUnits::Meter);
    std::vector<double> room;
    for (int i = 0; i < kSamples; ++i) {
        const double z = lo + (i + 0.5) * (hi - lo) / kSamples;
        if (RoomAt(context, prototype, layers, z)) room.push_back(z);
    }
    const CString tool = FormatDouble(CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter), 4, true);
    PlungeNoRoom refusal;
    refusal.eachLayer = layers.eachLayer;
    const CString where =
        layers.eachLayer
            ? (info.layerCount == 1
                   ? FormatString(L"the section at the layer's plane (%ls mm)", Mm(LevelOf(info.GetLayerLcs(0)), 4).GetString())
                   : FormatString(L"the section at each layer's plane (%ls to %ls mm)",
                                  Mm(LevelOf(info.GetLayerLcs(0)), 4).GetString(),
                                  Mm(LevelOf(info.GetLayerLcs(info.layerCount - 1)), 4).GetString()))
            : FormatString(L"the section at the section level %ls mm", Mm(layers.sectionLevel, 4).GetString());
    CString what = layers.eachLayer ? CString(L"Set the height limits and the layers so that a layer's plane lies")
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

}  // namespace

std::optional<PlungeNoRoom> FindPlungeWithoutRoom(Machining& machining) {
    // A model the conversion cannot take is the calculation's to report.
    try {
        return Find(machining);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kavri::Cam::MW::Plunge
