#pragma once
// The start command of each strategy: its name (also the stem of its caption
// and description keys) and the strategy it starts, in registration order.
// The command's number is the strategy's, from the engine's strategy table.

#include "engine/framework/StrategyTable.h"

#include <array>

namespace Kavri::Cam::Extension {

struct StartCommandRow {
    UniqueIdentifier strategy;
    const wchar_t* name;
};

inline constexpr std::array<StartCommandRow, 19> kStartCommands{{
    {MW::StrategyIds::TriangleBasedRough, L"MwTriangleBasedRoughMachining"},
    {MW::StrategyIds::TriangleBasedConstantCusp, L"MwTriangleBasedConstantCuspMachining"},
    {MW::StrategyIds::WireframeTwoAxisProfile, L"MwWireframeTwoAxisProfileMachining"},
    {MW::StrategyIds::WireframeThreeAxisProfile, L"MwWireframeThreeAxisProfileMachining"},
    {MW::StrategyIds::TurningRough, L"MwTurningRoughMachining"},
    {MW::StrategyIds::Plunge, L"MwPlungerMachining"},
    {MW::StrategyIds::TurningProfile, L"MwTurningProfileMachining"},
    {MW::StrategyIds::TurningFace, L"MwTurningFaceMachining"},
    {MW::StrategyIds::HoleDrilling, L"MwHoleDrillingMachining"},
    {MW::StrategyIds::HoleCentering, L"MwHoleCenteringMachining"},
    {MW::StrategyIds::HoleReaming, L"MwHoleReamingMachining"},
    {MW::StrategyIds::HoleCountersink, L"MwHoleCountersinkMachining"},
    {MW::StrategyIds::HoleCounterbore, L"MwHoleCounterboreMachining"},
    {MW::StrategyIds::HoleThreadTapping, L"MwHoleThreadTappingMachining"},
    {MW::StrategyIds::HoleThreadMilling, L"MwHoleThreadMillingMachining"},
    {MW::StrategyIds::TurningCutOff, L"MwTurningCutOffMachining"},
    {MW::StrategyIds::TurningGroove, L"MwTurningGrooveMachining"},
    {MW::StrategyIds::TurningThreading, L"MwTurningThreadingMachining"},
    {MW::StrategyIds::WireframeFace, L"MwWireframeFaceMachining"},
}};

}  // namespace Kavri::Cam::Extension
