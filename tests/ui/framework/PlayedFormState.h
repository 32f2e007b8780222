#pragma once
// What an open form shows at one step of a played script: the controls below
// the named pages or groups, the machining's parameters whose path `keep`
// accepts, and the scene's manipulators, each keyed by its path.

#include "FormSteps.h"

#include "kavri/forms/Dump.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/scene/DocumentScene.h"

#include <functional>
#include <string>
#include <vector>

namespace Kavri::Testing {

inline FlatState PlayedFormState(const Cam::UI::BaseStrategyForm& form, const std::vector<std::string>& roots,
                                 const Cam::LoadedDocument& loaded, const Cam::Machining& machining,
                                 const std::function<bool(const std::string&)>& keep, const Scene::DocumentScene& scene) {
    FlatState out;
    const nlohmann::json dump = Cam::UI::DumpForm(form);
    FlattenControlsBelow(dump["pages"], roots, out);
    const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
    FlattenParameters(nlohmann::json::parse(serializer.ToJson(machining.GetParameters())), keep, out);
    for (const nlohmann::json& manip : scene.Dump().value("manipulators", nlohmann::json::array()))
        out["scene/" + manip.value("name", "?")] = manip;
    return out;
}

// A `keep` of the parameters below any of these groups ("/ApproachRetract/").
inline std::function<bool(const std::string&)> InGroups(std::vector<std::string> groups) {
    return [groups = std::move(groups)](const std::string& path) {
        for (const std::string& group : groups)
            if (path.find(group) != std::string::npos) return true;
        return false;
    };
}

}  // namespace Kavri::Testing
