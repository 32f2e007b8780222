#pragma once
// The process-wide UI objects of the hole-making forms, for the strategy-UI
// lookup table; each is made on first use and lives until the library is unloaded.

namespace Kavri::Cam::UI {
class IStrategyUI;
}

namespace Kavri::Cam::MW::HoleMaking {

::Kavri::Cam::UI::IStrategyUI* GetHoleDrillingUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleCenteringUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleCounterboreUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleCountersinkUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleThreadMillingUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleReamingUI();
::Kavri::Cam::UI::IStrategyUI* GetHoleThreadTappingUI();

}  // namespace Kavri::Cam::MW::HoleMaking
