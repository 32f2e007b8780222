#pragma once
// Playing a script on a form and keeping, for each step, what changed: the
// controls below chosen pages (by path of names, without captions and hints,
// which the catalogues change apart from the page), parameters of chosen
// groups, and the scene's manipulators.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kavri::Testing {

using FlatState = std::map<std::string, nlohmann::json>;

// Every control below a control named one of `roots`, keyed by its path.
inline void FlattenControlsBelow(const nlohmann::json& control, const std::vector<std::string>& roots, FlatState& out,
                                 const std::string& parent = "", bool below = false) {
    const std::string name = control.value("name", "(" + control.value("kind", "") + ")");
    const std::string path = parent + "/" + name;
    for (const std::string& root : roots) below = below || name == root;
    if (below) {
        nlohmann::json own = control;
        own.erase("children");
        own.erase("hint");
        own.erase("label");
        if (own.contains("items"))
            for (nlohmann::json& item : own["items"]) {
                item.erase("text");
                item.erase("hint");
            }
        out[path] = own;
    }
    if (control.contains("children"))
        for (const nlohmann::json& child : control["children"]) FlattenControlsBelow(child, roots, out, path, below);
}

// The parameters of a serialised set whose path `keep` accepts, keyed by path.
inline void FlattenParameters(const nlohmann::json& set, const std::function<bool(const std::string&)>& keep, FlatState& out,
                              const std::string& parent = "") {
    for (const nlohmann::json& parameter : set.value("parameters", nlohmann::json::array())) {
        const std::string path = parent + "/" + parameter.value("name", "?");
        const nlohmann::json& value = parameter["value"];
        if (value.is_object() && value.contains("parameters")) {
            FlattenParameters(value, keep, out, path);
            continue;
        }
        if (!keep(path)) continue;
        nlohmann::json own = parameter;
        own.erase("id");
        own.erase("name");
        out[path] = own;
    }
}

// What is new or different in `after`; a path that went is null.
inline nlohmann::json StateChanges(const FlatState& before, const FlatState& after) {
    nlohmann::json changes = nlohmann::json::object();
    for (const auto& [path, value] : after) {
        auto old = before.find(path);
        if (old == before.end() || old->second != value) changes[path] = value;
    }
    for (const auto& [path, value] : before)
        if (!after.count(path)) changes[path] = nullptr;
    return changes;
}

}  // namespace Kavri::Testing
