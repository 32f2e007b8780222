#pragma once
// Playing a script on a form and keeping, for each step, what changed: the
// controls below chosen pages (by path of names, without captions and hints,
// which the catalogues change apart from the page), parameters of chosen
// groups, and the scene's manipulators.

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Plays the script file on the user's form: what `state` shows on opening,
// then each step with what it changed.
template <class User, class State>
nlohmann::json PlayScriptChanges(User& user, const std::filesystem::path& script, State state) {
    nlohmann::json played;
    FlatState before = state();
    played["opened"] = before;
    played["steps"] = nlohmann::json::array();
    for (const auto& step : User::Parse(ReadFile(script), script.filename().string())) {
        user.RunStep(step);
        FlatState now = state();
        played["steps"].push_back(nlohmann::json{{"step", step.Text()}, {"changes", StateChanges(before, now)}});
        before = std::move(now);
    }
    return played;
}

// A played script ({"opened", "steps"}) against its golden file, step by step;
// KAVRI_UPDATE_GOLDEN=1 rewrites the file.
inline void ExpectGoldenSteps(const nlohmann::json& actual, const std::filesystem::path& golden) {
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    const nlohmann::json expected = nlohmann::json::parse(ReadFile(golden));
    ASSERT_EQ(expected["opened"], actual["opened"]);
    ASSERT_EQ(expected["steps"].size(), actual["steps"].size());
    for (size_t i = 0; i < actual["steps"].size(); ++i)
        EXPECT_EQ(expected["steps"][i], actual["steps"][i]) << actual["steps"][i]["step"];
}

}  // namespace Kavri::Testing
