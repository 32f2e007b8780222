#pragma once
// The forms the sample plug-in lends, one per strategy. Each page set lives in
// a source file of its own and adds its form here while the plug-in loads.

#include "kavri/host/Modules.h"
#include "ui/framework/CompoundModelRefMarkup.h"

#include <vector>

namespace Kavri::Testing::FormPlugin {

// The form lent to the strategy; null when the plug-in lends none.
Cam::UI::IStrategyUI* FindSampleForm(const Cam::UniqueIdentifier& strategy);

// Adds a form for a strategy at load time: `static SampleFormRegistration r{id, &ui};`.
// The first registration of a strategy wins.
struct SampleFormRegistration {
    SampleFormRegistration(const Cam::UniqueIdentifier& strategy, Cam::UI::IStrategyUI* ui);
};

// Runs `refresh` after each change of the markup's value, total offset or
// elements.
template <class Refresh>
void RefreshOnChanges(Cam::MW::UI::CompoundModelRefMarkup& markup, Refresh refresh) {
    for (kvpf::NumericInputControl* input : {markup.GetValueInput(), markup.GetTotalOffsetInput()}) {
        input->OnApplyChanges() += refresh;
        input->OnAdditionalButtonClick() += [refresh](int) { refresh(); };
    }
    markup.GetGeometrySelect()->OnObjectRemove() += [refresh](const std::vector<Cam::GenericObjectInfo>&) { refresh(); };
}

}  // namespace Kavri::Testing::FormPlugin
