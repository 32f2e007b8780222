#pragma once
// The forms of the wireframe milling machinings: face, three-axis profile and
// two-axis profile, each with the four header pages of a milling form.

#include "kavri/host/Modules.h"

#include <memory>

namespace Kavri::Cam::MW::Wireframe {

class FaceUI : public Cam::UI::IStrategyUI {
public:
    // A complete new form on every call; the UI keeps nothing of it.
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class ThreeAxisProfileUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

class TwoAxisProfileUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

// The one UI object of each strategy in the library.
Cam::UI::IStrategyUI* GetFaceUI();
Cam::UI::IStrategyUI* GetThreeAxisProfileUI();
Cam::UI::IStrategyUI* GetTwoAxisProfileUI();

}  // namespace Kavri::Cam::MW::Wireframe
