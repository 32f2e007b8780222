#pragma once
// A form opened over a machining as the host opens it, with the document's
// scene for picks and drags and a scripted user connected to both, and the
// form's page of a given type.

#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/StrategyForm.h"

#include <memory>

namespace Kavri::Testing {

inline void OpenWithScene(Kavri::Cam::LoadedDocument& loaded, Kavri::Cam::Machining& machining,
                          Kavri::Cam::UI::IStrategyUI& ui, std::unique_ptr<Kavri::Scene::DocumentScene>& scene,
                          std::unique_ptr<Kavri::Cam::UI::FormHost>& host,
                          std::unique_ptr<Kavri::Cam::UI::ScriptedUser>& user) {
    scene = std::make_unique<Kavri::Scene::DocumentScene>(*loaded.document, &loaded);
    host = std::make_unique<Kavri::Cam::UI::FormHost>(*loaded.document, machining, ui);
    host->SetManipulatorContext(scene.get());
    host->Open();
    user = std::make_unique<Kavri::Cam::UI::ScriptedUser>(*host);
    scene->SetForm(host->GetForm());
    scene->Connect(*user);
}

// The open form's first page of type `Tab`; null when it has none (or is
// not one of our strategy forms).
template <class Tab>
Tab* FindPage(Kavri::Cam::UI::FormHost& host) {
    auto* form = dynamic_cast<Kavri::Cam::MW::UI::StrategyForm*>(host.GetForm());
    if (!form) return nullptr;
    for (const auto& tab : form->GetTabs())
        if (auto* page = dynamic_cast<Tab*>(tab.get())) return page;
    return nullptr;
}

}  // namespace Kavri::Testing
