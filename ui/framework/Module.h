#pragma once
// The plug-in's module object, through which the host reaches the engine's
// strategy factory and the strategies' forms.

#include "kavri/host/Modules.h"
#include "kavri/win/CString.h"

namespace Kavri::Cam::MW {

class Module : public IModule {
public:
    // One factory per process, made on first use.
    IStrategyFactory* GetStrategyFactory() override;
    ::Kavri::Cam::UI::IStrategyUISource* GetStrategyUISource() override;
    // The engine's simulation strategy factory, one per process, made on first use.
    Simulation::IExtructionStrategyFactory* GetExtructionStrategyFactory() override;
};

// The library's one module object.
Module& TheModule();

// Registers the module with the host and adds the translation catalogues,
// found from the library's folder (ending in a separator) at "../share/translations".
void RegisterModule(const CString& libraryPath);

// The library entry: reason 1 when the library is attached to the process,
// 0 when it is detached. Answers 1.
int DllMainHelper(const void* instance, unsigned reason);

}  // namespace Kavri::Cam::MW
