#pragma once
// Finds the form side (UI object) of a strategy by its identifier.

#include "engine/framework/StrategyTable.h"
#include "kavri/host/Modules.h"
#include "ui/holemaking/forms/HoleStrategyUILookup.h"
#include "ui/plunge/PlungeUI.h"
#include "ui/trianglebased/TriangleMeshUIs.h"
#include "ui/turning/forms/TurningStrategyUIs.h"
#include "ui/wireframe/WireframeUIs.h"

#include <array>

namespace Kavri::Cam::MW {

// One row of the lookup: the strategy, and where its UI object comes from
// (null while the strategy has no form).
struct StrategyUIRow {
    UniqueIdentifier strategy;
    ::Kavri::Cam::UI::IStrategyUI* (*getUI)();
};

// In lookup order; the first row whose identifier matches decides.
inline constexpr std::array<StrategyUIRow, 19> kStrategyUIRows{{
    {StrategyIds::TriangleBasedRough, &TriangleBased::GetRoughUI},
    {StrategyIds::TriangleBasedConstantCusp, &TriangleBased::GetConstantCuspUI},
    {StrategyIds::WireframeTwoAxisProfile, &Wireframe::GetTwoAxisProfileUI},
    {StrategyIds::WireframeThreeAxisProfile, &Wireframe::GetThreeAxisProfileUI},
    {StrategyIds::TurningRough, &Turning::GetTurningRoughProfileUI},
    {StrategyIds::Plunge, &Plunge::GetPlungeUI},
    {StrategyIds::TurningProfile, &Turning::GetTurningProfileUI},
    {StrategyIds::TurningFace, &Turning::GetTurningFaceUI},
    {StrategyIds::TurningCutOff, &Turning::GetTurningCutOffUI},
    {StrategyIds::HoleDrilling, &HoleMaking::GetHoleDrillingUI},
    {StrategyIds::HoleCentering, &HoleMaking::GetHoleCenteringUI},
    {StrategyIds::TurningGroove, &Turning::GetTurningGrooveUI},
    {StrategyIds::TurningThreading, &Turning::GetTurningThreadingUI},
    {StrategyIds::WireframeFace, &Wireframe::GetFaceUI},
    {StrategyIds::HoleReaming, &HoleMaking::GetHoleReamingUI},
    {StrategyIds::HoleThreadTapping, &HoleMaking::GetHoleThreadTappingUI},
    {StrategyIds::HoleThreadMilling, &HoleMaking::GetHoleThreadMillingUI},
    {StrategyIds::HoleCountersink, &HoleMaking::GetHoleCountersinkUI},
    {StrategyIds::HoleCounterbore, &HoleMaking::GetHoleCounterboreUI},
}};

class StrategyUISource : public ::Kavri::Cam::UI::IStrategyUISource {
public:
    // The strategy's UI object, owned by the library; null for an identifier
    // of no row, or a strategy without form.
    ::Kavri::Cam::UI::IStrategyUI* GetStrategyUI(const UniqueIdentifier& strategy) override;
};

}  // namespace Kavri::Cam::MW
