#pragma once
// The plug-in's callback extension: registers the developer commands and the
// start command of every strategy the engine offers, names the machinings
// the host can create, and offers the developer commands in the context
// menus of CAM objects in the host's debug or developer mode.

#include "kavri/host/CommandsExtension.h"

namespace Kavri::Cam::Extension {

class MwPluginCallbackExtension : public IPluginCallbackExtension {
public:
    void CreateTools() override;
    // Appends this plug-in's three families, replacing its own earlier entries.
    void ModifyCreateMachiningsList(CreateMachiningsLists& lists) override;
    void ModifyObjContextMenu(CKvw32Doc* document, CKVObject* object, CMenu* menu) override;
};

}  // namespace Kavri::Cam::Extension
