#pragma once
// The centering, counterbore and countersink forms as the host opens them
// over the machinings of examples/plate, with the plate's faces found by
// their extent and a scripted user at the form.

#include "TestNames.h"
#include "GoldenFiles.h"
#include "TestData.h"
#include "FormDumps.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/holemaking/forms/HoleFormPages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace HoleCutterTests {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;
namespace HostUI = Kavri::Cam::UI;

constexpr const char* kCentering = "Centre all holes";
constexpr const char* kCounterbore = "Counterbore for the M6 socket head";
constexpr const char* kCountersink = "Countersink the M6 hole";

// A face's extent in millimetres: x, y, z minimum then maximum.
using Box = std::array<double, 6>;

class HoleCutterForm : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
    }
    void TearDown() override {
        user.reset();
        host.reset();
    }

    Machining& Named(const std::string& name) {
        for (const auto& machining : loaded.document->GetMachinings())
            if (machining->GetName().ToUtf8() == name) return *machining;
        throw std::runtime_error("no machining " + name);
    }
    // Opens the machining's form through the strategy-UI lookup, a user at it.
    MW::UI::StrategyForm& Open(Machining& machining) {
        user.reset();
        HostUI::IStrategyUI* ui = source.GetStrategyUI(machining.GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + machining.GetName().ToUtf8());
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, *ui);
        host->Open();
        user = std::make_unique<HostUI::ScriptedUser>(*host);
        return Form();
    }
    MW::UI::StrategyForm& Form() const { return dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm()); }
    template <class T>
    T& Tab(int index) const {
        return dynamic_cast<T&>(*Form().GetTabs()[static_cast<size_t>(index)]);
    }

    // The plate's face whose extent (mm) matches, within 0.05 mm.
    SelectableObject* Face(const Box& extent) {
        auto* body = dynamic_cast<CKVBodyRepresentation*>(loaded.document->FindObject(UidOfDocumentId("plate")));
        if (!body) throw std::runtime_error("the plate has no body");
        for (int i = 0; AddSelScnObj* face = loaded.document->GetElement(*body, IdentifyType::Face, i); ++i) {
            double box[6];
            if (!face->GetBox(box, true)) continue;
            bool same = true;
            for (int k = 0; k < 6; ++k) same = same && std::abs(box[k] * 1000.0 - extent[static_cast<size_t>(k)]) < 0.05;
            if (same) return face;
        }
        throw std::runtime_error("the plate has no face of that extent");
    }
    SelectableObject* Object(const std::string& id) {
        CKVObject* object = loaded.document->FindObject(UidOfDocumentId(id));
        return object ? object->AsSelectableObject() : nullptr;
    }
    static void SetToolValue(Tool& tool, const wchar_t* name, const BaseValue& value) {
        tool.GetParameters().SetValue(tool.GetParameters().GetType()->FindDescriptorByName(name), value);
    }
    static Tool& ToolOf(Machining& machining) { return *machining.GetTool().GetReferencedTool(); }
    static void NoTool(Machining& machining) { machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }
    size_t Notifications() const { return host->GetContext().GetNotifications().size(); }
    // The filters the form offers the active select, by kind ("type 23",
    // "PlaneFaceFilter"), without their arguments.
    std::vector<std::string> Filters() const {
        std::vector<std::string> described;
        for (const auto& filter : Form().GetFilterSet().GetFilters()) {
            const std::string text = filter->Describe();
            described.push_back(text.substr(0, text.find('(')));
        }
        return described;
    }

    LoadedDocument loaded;
    StrategyUISource source;
    std::unique_ptr<HostUI::FormHost> host;
    std::unique_ptr<HostUI::ScriptedUser> user;
};

// ----------------------------------------------------------- golden dumps

using Kavri::Testing::ReadFile;

// Every named control below the page as one row by its path: what the page
// decides (shown, enabled, value, unit, range, selection, a list's columns
// and cells); captions and hints come from the catalogues and are left out.
inline void PageRows(const nlohmann::json& control, const std::string& parent, nlohmann::json& rows) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    if (control.contains("name")) {
        nlohmann::json row;
        for (const char* key : {"kind", "visible", "enabled", "display", "unit", "range", "index", "checked", "objects",
                                "selected", "rows", "locked"})
            if (control.contains(key)) row[key] = control[key];
        if (control.contains("columns") && control["columns"].is_array()) {
            row["columns"] = nlohmann::json::array();
            for (const auto& column : control["columns"]) {
                nlohmann::json own = column;
                if (own.is_object()) own.erase("header");
                row["columns"].push_back(own);
            }
        } else if (control.contains("columns")) {
            row["columns"] = control["columns"];
        }
        rows[path] = row;
    }
    if (control.contains("children"))
        for (const auto& child : control["children"]) PageRows(child, path, rows);
}

inline const nlohmann::json* FindNamed(const nlohmann::json& control, const std::string& name) {
    if (control.value("name", "") == name) return &control;
    if (!control.contains("children")) return nullptr;
    for (const auto& child : control["children"])
        if (const nlohmann::json* found = FindNamed(child, name)) return found;
    return nullptr;
}

// `kavricam form` on the machining, pages 0 and 1, against
// tests/ui/data/GOLDEN-page-N.json (KAVRI_UPDATE_GOLDEN=1 rewrites them).
inline void ExpectFormPagesMatchGoldens(const std::string& golden, const std::string& machining) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kavricam-" + golden + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/plate/plate.kcam.json").string();
    for (int page : {0, 1}) {
        SCOPED_TRACE(machining + ", page " + std::to_string(page));
        nlohmann::json dump;
        std::string errors;
        ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, machining, page, folder, dump, errors)) << errors;
        const nlohmann::json form = dump["form"];
        nlohmann::json actual;
        actual["form"] = form["form"];
        actual["headerPage"] = form["headerPage"];
        const nlohmann::json* frame = FindNamed(form["pages"], page == 0 ? "Geometry" : "Strategy");
        ASSERT_NE(frame, nullptr);
        actual["rows"] = nlohmann::json::object();
        PageRows(*frame, "", actual["rows"]);
        const fs::path file =
            Kavri::Testing::SourcePath("tests/ui/data/" + golden + "-page-" + std::to_string(page) + ".json");
        Kavri::Testing::ExpectGoldenJson(actual, file);
    }
    fs::remove_all(folder);
#endif
}

}  // namespace HoleCutterTests
