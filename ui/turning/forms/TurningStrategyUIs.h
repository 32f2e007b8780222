#pragma once
// The UI objects of the turning cut-off, face, groove, profile, rough and
// threading strategies. Each
// makes a form named "KavriCAM:TurningRoughStrategyForm" with the header
// pages Geometry (0), Strategy (1), AuxiliaryTransformation (2) and
// MachiningRegimes (3). The auxiliary page is a tab control of the
// start-and-end, entry-and-exit, lead-in-and-out and transition expanders
// with the movement-level expander below it.

#include "kavri/host/Modules.h"

#include <memory>

namespace Kavri::Cam::MW::Turning {

class TurningCutOffUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TurningFaceUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TurningGrooveUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TurningProfileUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TurningRoughProfileUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TurningThreadingUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

// The process-wide UI objects, for the strategy-UI lookup table.
Cam::UI::IStrategyUI* GetTurningCutOffUI();
Cam::UI::IStrategyUI* GetTurningFaceUI();
Cam::UI::IStrategyUI* GetTurningGrooveUI();
Cam::UI::IStrategyUI* GetTurningProfileUI();
Cam::UI::IStrategyUI* GetTurningRoughProfileUI();
Cam::UI::IStrategyUI* GetTurningThreadingUI();

}  // namespace Kavri::Cam::MW::Turning
