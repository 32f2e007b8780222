#pragma once
// The plug-in's callback extension: registers the start command of every
// strategy the engine offers and names the machinings the host can create.

#include "kavri/host/CommandsExtension.h"

namespace Kavri::Cam::Extension {

class MwPluginCallbackExtension : public IPluginCallbackExtension {
public:
    void CreateTools() override;
    // Replaces whatever the lists held with this plug-in's three families.
    void ModifyCreateMachiningsList(CreateMachiningsLists& lists) override;
};

}  // namespace Kavri::Cam::Extension
