#pragma once
// A form opened as the host opens it over the document's scene: the scene
// hosts the pages' manipulators and plays the scripted user's picks and drags.

#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/StrategyForm.h"

#include <memory>

namespace Kavri::Testing {

// Makes the scene, then opens the form of `ui` over the machining with a
// scripted user the scene follows; each replaces what its pointer held.
inline void OpenOverScene(Cam::LoadedDocument& loaded, Cam::Machining& machining, Cam::UI::IStrategyUI& ui,
                          std::unique_ptr<Scene::DocumentScene>& scene, std::unique_ptr<Cam::UI::FormHost>& host,
                          std::unique_ptr<Cam::UI::ScriptedUser>& user) {
    scene = std::make_unique<Scene::DocumentScene>(*loaded.document, &loaded);
    host = std::make_unique<Cam::UI::FormHost>(*loaded.document, machining, ui);
    host->SetManipulatorContext(scene.get());
    host->Open();
    user = std::make_unique<Cam::UI::ScriptedUser>(*host);
    scene->SetForm(host->GetForm());
    scene->Connect(*user);
}

// The open form's first page of type `Tab`; null when it has none (or is
// not one of our strategy forms).
template <class Tab>
Tab* FindPage(Cam::UI::FormHost& host) {
    auto* form = dynamic_cast<Cam::MW::UI::StrategyForm*>(host.GetForm());
    if (!form) return nullptr;
    for (const auto& tab : form->GetTabs())
        if (auto* page = dynamic_cast<Tab*>(tab.get())) return page;
    return nullptr;
}

}  // namespace Kavri::Testing
