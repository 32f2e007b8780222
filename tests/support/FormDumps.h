#pragma once
// Reading `kavricam form` dumps in tests: running the command, and the parts
// of a dump a golden file keeps (a control's identity, a page's tree, its
// named controls as rows).

#include "TestFiles.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Kavri::Testing {

// A control's own identity: kind, name, whether shown and enabled, its texts.
inline nlohmann::json ControlIdentity(const nlohmann::json& control) {
    nlohmann::json own;
    for (const char* key : {"kind", "name", "visible", "enabled", "label", "header"})
        if (control.contains(key)) own[key] = control[key];
    return own;
}

// The tree below a control down to `depth` levels.
inline nlohmann::json ControlTree(const nlohmann::json& control, int depth) {
    nlohmann::json node = ControlIdentity(control);
    if (depth > 0 && control.contains("children")) {
        node["children"] = nlohmann::json::array();
        for (const nlohmann::json& child : control["children"]) node["children"].push_back(ControlTree(child, depth - 1));
    }
    return node;
}

inline const nlohmann::json* FindNamedControl(const nlohmann::json& control, const std::string& name) {
    if (control.value("name", "") == name) return &control;
    if (!control.contains("children")) return nullptr;
    for (const nlohmann::json& child : control["children"])
        if (const nlohmann::json* found = FindNamedControl(child, name)) return found;
    return nullptr;
}

// Every named control below `control` as one row keyed by its path: whether
// it is shown and enabled, what it displays.
inline void ControlRows(const nlohmann::json& control, const std::string& parent, nlohmann::json& rows) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    if (control.contains("name")) {
        nlohmann::json row = ControlIdentity(control);
        row.erase("name");
        for (const char* key : {"display", "unit", "locked", "index"})
            if (control.contains(key)) row[key] = control[key];
        rows[path] = row;
    }
    if (control.contains("children"))
        for (const nlohmann::json& child : control["children"]) ControlRows(child, path, rows);
}

// Runs `kavricam form` on one page; false with the command's errors in
// `errors` when it fails.
inline bool RunFormCommand(const std::string& kavricam, const std::string& document, const std::string& machining, int page,
                           const std::filesystem::path& folder, nlohmann::json& dump, std::string& errors) {
    const auto file = folder / "form.json", png = folder / "form.png", err = folder / "err.txt";
    const std::string command = "'" + kavricam + "' form '" + document + "' --machining '" + machining + "' --page " +
                                std::to_string(page) + " --dump '" + file.string() + "' --png '" + png.string() +
                                "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(png) ||
        std::filesystem::file_size(png) == 0) {
        errors = ReadFile(err);
        return false;
    }
    dump = nlohmann::json::parse(ReadFile(file));
    return true;
}

// The containers a strategy form assembles itself: the auxiliary page named
// `auxiliary`, its groups, the tab control and the expanders. The pages inside
// them belong to their own tabs and are outlined by kind and name only.
inline nlohmann::json FormOutline(const nlohmann::json& control, const std::string& auxiliary,
                                  const std::string& parent = "") {
    const std::string kind = control.value("kind", "");
    const std::string name = control.value("name", "");
    nlohmann::json out{{"kind", kind}, {"name", name}};
    if (control.contains("visible")) out["visible"] = control["visible"];
    const bool assembled =
        name == auxiliary || kind == "Tab" || kind == "Expander" || (kind == "Group" && parent == auxiliary);
    if (assembled && control.contains("children")) {
        out["children"] = nlohmann::json::array();
        for (const nlohmann::json& child : control["children"])
            out["children"].push_back(FormOutline(child, auxiliary, name));
    }
    return out;
}

// Captions and hints of bound controls come from the parameter catalogues,
// which grow apart from the pages: a golden file keeps what a page decides.
inline void DropCaptions(nlohmann::json& control) {
    control.erase("hint");
    control.erase("label");
    if (control.contains("items"))
        for (nlohmann::json& item : control["items"]) {
            item.erase("text");
            item.erase("hint");
        }
    if (control.contains("children"))
        for (nlohmann::json& child : control["children"]) DropCaptions(child);
}

}  // namespace Kavri::Testing
