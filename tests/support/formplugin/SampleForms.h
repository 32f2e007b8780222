#pragma once
// The forms the sample plug-in lends, one per strategy. Each page set lives in
// a source file of its own and adds its form here while the plug-in loads.

#include "kavri/host/Modules.h"

namespace Kavri::Testing::FormPlugin {

// The form lent to the strategy; null when the plug-in lends none.
Cam::UI::IStrategyUI* FindSampleForm(const Cam::UniqueIdentifier& strategy);

// Adds a form for a strategy at load time: `static SampleFormRegistration r{id, &ui};`.
// The first registration of a strategy wins.
struct SampleFormRegistration {
    SampleFormRegistration(const Cam::UniqueIdentifier& strategy, Cam::UI::IStrategyUI* ui);
};

}  // namespace Kavri::Testing::FormPlugin
