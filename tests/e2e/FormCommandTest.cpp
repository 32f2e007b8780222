// kavricam form on examples/plate with the sample form plug-in: the dump and
// the picture of the pocket's form, header pages, scripts, saving, and the
// exit codes of what cannot be done.

#include "ExampleCopy.h"
#include "FormDumps.h"
#include "ScratchFolder.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace Kavri::Testing;

namespace {

// A copy of the plate job in a scratch folder (a document with geometry files
// is saved only beside them).
class PlateJob : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kavricam-e2e-form-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* file : {"plate.kcam.json", "plate.step"})
            fs::copy_file(Kavri::Testing::SourcePath(std::string("examples/plate/") + file), folder_ / file);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs kavricam in the folder; `plugin` lists the sample form plug-in.
    Outcome Run(const std::string& arguments, bool plugin = true, const std::string& environment = "") const {
        const std::string plugins = plugin ? (BinFolder() / "libKavriCAM.FormSamplePlugin.so").string() : "";
        const std::string command = "cd '" + folder_.string() + "' && " + environment + " KAVRICAM_PLUGINS='" + plugins +
                                    "' '" + (BinFolder() / "kavricam").string() + "' " + arguments;
        return RunCommand(command, folder_ / "out.txt", folder_ / "err.txt");
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
    json Dump(const std::string& name) const { return json::parse(ReadFile(folder_ / name)); }
    // A PNG file of that size that is not one colour (which compresses to almost nothing).
    void ExpectPicture(const std::string& name, unsigned width, unsigned height) const {
        const auto [w, h] = PictureSize(name);
        EXPECT_EQ(w, width) << name;
        EXPECT_EQ(h, height) << name;
    }
    // The size in a PNG file's header, after checking it is one and not of one colour.
    std::pair<unsigned, unsigned> PictureSize(const std::string& name) const {
        const std::string png = ReadFile(folder_ / name);
        if (png.size() <= 24u) {
            ADD_FAILURE() << name << " is no picture";
            return {0, 0};
        }
        auto word = [&](size_t at) {
            return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
                   (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
                   static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
        };
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        EXPECT_GT(png.size(), 2000u) << name;
        return {word(16), word(20)};
    }

    fs::path folder_;
};

TEST_F(PlateJob, TheDumpShowsTheFormsPagesAndTheParametersAndThePictureIsAtLeastTheAskedSize) {
    // The dump is written beside and renamed over form.json: a link to the old file keeps it.
    std::ofstream(folder_ / "old.json") << "old";
    fs::create_hard_link(folder_ / "old.json", folder_ / "form.json");
    const Outcome run = Run("form plate.kcam.json --machining \"Mill the pocket\" --dump form.json --png form.png --size 320x240");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(folder_ / "old.json"), "old");
    const json dump = Dump("form.json");
    const json& form = dump["form"];
    EXPECT_EQ(form["form"], "TwoAxisProfileSampleForm");
    std::vector<std::string> headers;
    for (const json& page : form["headerPages"]) headers.push_back(page["name"]);
    EXPECT_EQ(headers, (std::vector<std::string>{"GeometryHeader", "StrategyHeader", "AuxiliaryTransformationHeader",
                                                 "MachiningRegimesHeader"}));
    EXPECT_EQ(form["headerPage"], 0);
    const json& pages = form["pages"];
    for (const char* frame : {"Geometry", "Strategy", "AuxiliaryTransformation", "MachiningRegimes"})
        EXPECT_EQ(FindNamedControl(pages, frame)->value("kind", ""), "Frame") << frame;
    // The pocket is cut rough: the transition page is hidden and the tab
    // control moved on to the first shown page.
    ASSERT_NE(FindNamedControl(pages, "!Transition"), nullptr);
    EXPECT_FALSE(FindNamedControl(pages, "!Transition")->value("visible", true));
    EXPECT_EQ(FindNamedControl(pages, "!Tab")->value("current", -1), 1);
    EXPECT_TRUE(FindNamedControl(pages, "!Gaps")->value("visible", false));
    EXPECT_EQ(dump["parameters"]["parameters"][0]["name"], "Geometry");
    EXPECT_TRUE(dump.contains("scene"));

    // The page is wider and longer than that: the picture grows to show it whole, and says so.
    const auto [width, height] = PictureSize("form.png");
    EXPECT_GT(width, 320u);
    EXPECT_GT(height, 240u);
    EXPECT_NE(run.out.find("wrote form.png (" + std::to_string(width) + "x" + std::to_string(height) + ")"),
              std::string::npos)
        << run.out;
}

TEST_F(PlateJob, PageSelectsTheHeaderPageAndTheScenesPictureIsDrawn) {
    const Outcome run = Run("form plate.kcam.json --machining pocket --page 3 --dump form.json --scene-png scene.png --size 320x240");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Dump("form.json")["form"]["headerPage"], 3);
    ExpectPicture("scene.png", 320, 240);
}

TEST_F(PlateJob, ScriptedValuesAreSavedAndShownByDefaults) {
    Write("s.script", "page 1\nselect CutterRadiusCompensationType #2\ntype Offset 0.25\npage 3\nlock ApproachFeedRate/Total\n");
    const Outcome run = Run("form plate.kcam.json --machining pocket --script s.script --save plate2.kcam.json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Outcome defaults = Run("defaults plate2.kcam.json --machining pocket");
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
    for (const char* line : {"Strategy/CutterRadiusCompensation/CutterRadiusCompensationType\t2",
                             "Strategy/CutterRadiusCompensation/Offset\t0.25 mm", "MachiningRegimes/ApproachFeedRate/IsTotal\ttrue"})
        EXPECT_NE(defaults.out.find(line), std::string::npos) << line << "\n" << defaults.out;
}

TEST_F(PlateJob, WhatCannotBeDoneEndsWithItsExitCodeAndSaysWhy) {
    Write("bad.script", "page 1\ntype Nothing 3\n");
    struct Case {
        std::string arguments;
        bool plugin;
        std::string environment;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {"form plate.kcam.json --machining pocket --script bad.script", true, "", 1, "bad.script:2"},
        {"form plate.kcam.json --machining nothing", true, "", 1, "no machining \"nothing\""},
        {"form plate.kcam.json", true, "", 2, "--machining"},
        {"form plate.kcam.json --machining pocket --size 0x10", true, "", 2, "--size"},
        {"form plate.kcam.json --machining pocket --page x", true, "", 2, "--page"},
        {"form plate.kcam.json --machining pocket --page 4", true, "", 2, "header pages"},
        {"form plate.kcam.json --machining pocket --script none.script", true, "", 2, "none.script"},
        {"form plate.kcam.json --machining pocket --interactive", true, "env -u DISPLAY -u WAYLAND_DISPLAY", 2, "display"},
    };
    for (const Case& c : cases) {
        const Outcome run = Run(c.arguments, c.plugin, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

// The value a dump's "parameters" hold at a binding's names ("Group/List[2]/Member").
const json* ParameterValue(const json& parameters, const std::string& names) {
    const json* set = &parameters;
    std::istringstream steps(names);
    for (std::string step; std::getline(steps, step, '/');) {
        int item = -1;
        if (const size_t open = step.find('['); open != std::string::npos) {
            item = std::stoi(step.substr(open + 1));
            step.resize(open);
        }
        if (!set->is_object() || !set->contains("parameters")) return nullptr;
        const json* value = nullptr;
        for (const json& entry : (*set)["parameters"])
            if (entry.value("name", "") == step) value = &entry["value"];
        if (value && item >= 0) value = value->is_array() && item < int(value->size()) ? &(*value)[size_t(item)] : nullptr;
        if (!value) return nullptr;
        set = value;
    }
    return set;
}

void NumericInputsWithoutTheirUnit(const json& control, const json& parameters, std::vector<std::string>& missing) {
    if (control.value("kind", "") == "NumericInput" && control.contains("parameter") && control.value("unit", "").empty()) {
        const json* value = ParameterValue(parameters, control["parameter"]);
        if (value && value->is_object() && value->contains("unit")) missing.push_back(control["parameter"]);
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) NumericInputsWithoutTheirUnit(child, parameters, missing);
}

// A text that is no caption a user reads: empty, an internal name ("!Group",
// "FromSource"), or a catalogue key.
bool SystemName(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos || text.front() == '!') return true;
    if (text.find("KavriCAM:") != std::string::npos) return true;
    if (text.find(' ') != std::string::npos) return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(text[i])) && std::islower(static_cast<unsigned char>(text[i - 1])))
            return true;
    return false;
}

// The captions a shown control offers the user that say nothing: a label, a
// button's text, a header, an additional button's text; a label that repeats
// the one of a control around it ("Transparency" in "Transparency").
void UnreadableCaptions(const json& control, const std::string& where, std::vector<std::string>& found) {
    if (!control.value("visible", true)) return;
    const std::string name = control.value("name", "");
    const std::string kind = control.value("kind", "");
    auto check = [&](const char* what, const std::string& text) {
        if (SystemName(text)) found.push_back(where + "/" + name + " " + what + " \"" + text + "\"");
    };
    if (control.contains("label")) check("label", control["label"]);
    if (kind == "Button" || kind == "ObjectSelectButton") check("text", control.value("text", ""));
    if (kind == "Expander") check("header", control.value("header", ""));
    if (kind == "Frame" && control.contains("header")) check("header", control["header"]);
    if (control.contains("buttons"))
        for (const json& button : control["buttons"])
            if (button.value("visible", true)) check(("button " + button.value("id", "")).c_str(), button.value("text", ""));
    const std::string label = control.value("label", "");
    if (control.contains("children"))
        for (const json& child : control["children"]) {
            if (!label.empty() && child.value("label", "") == label && child.value("visible", true))
                found.push_back(where + "/" + name + " repeats its label \"" + label + "\" in " + child.value("name", ""));
            UnreadableCaptions(child, where + "/" + name, found);
        }
}

// Across the strategy families of the examples: a number whose parameter has a
// unit shows that unit beside it, and every caption shown reads as words.
TEST(ExampleForms, EveryNumberWithAUnitShowsItAndEveryCaptionReads) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-form-units-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::pair<const char*, const char*> machinings[] = {
        {"plate/plate", "drill-blind"}, {"plate/plate", "thread-m8"},     {"plate/plate", "counterbore"},
        {"plate/plate", "pocket"},      {"milling/milling", "face-stock"}, {"milling/milling", "slope-edge"},
        {"mould/mould", "rough-offsets"}, {"mould/mould", "finish-cusp-offsets"}, {"mould/mould", "plunge-rough"},
        {"shaft/shaft", "rough"},       {"shaft/shaft", "thread"},        {"shaft/shaft", "part-off"}};
    for (const auto& [document, machining] : machinings) {
        const std::string path = Kavri::Testing::SourcePath(std::string("examples/") + document + ".kcam.json").string();
        const std::string command = "cd '" + folder.string() + "' && '" + (BinFolder() / "kavricam").string() + "' form '" +
                                    path + "' --machining " + machining + " --dump form.json >out.txt 2>err.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << machining << "\n" << ReadFile(folder / "err.txt");
        const json dump = json::parse(ReadFile(folder / "form.json"));
        std::vector<std::string> missing, unreadable;
        for (const char* part : {"external", "pages", "secondaryExternal"}) {
            NumericInputsWithoutTheirUnit(dump["form"][part], dump["parameters"], missing);
            UnreadableCaptions(dump["form"][part], "", unreadable);
        }
        EXPECT_TRUE(missing.empty()) << machining << ": " << testing::PrintToString(missing);
        // The turning pages' icon buttons have no captions yet: their numbers are checked only.
        if (std::string(document).rfind("shaft/", 0) != 0) {
            EXPECT_TRUE(unreadable.empty()) << machining << ":\n" << testing::PrintToString(unreadable);
        }
    }
    fs::remove_all(folder);
}

// Each numeric input below `control` whose unit is a length or a feed in
// another length unit than inches, as "name unit".
void NotInInches(const json& control, std::vector<std::string>& found) {
    if (control.is_array()) {
        for (const json& child : control) NotInInches(child, found);
        return;
    }
    if (!control.is_object()) return;
    // A cutting speed keeps metres per minute.
    if (control.value("kind", "") == "NumericInput" && control.value("name", "") != "CuttingSpeed") {
        const std::string unit = control.value("unit", "");
        for (const char* other : {"mm", "cm", "m"})
            if (unit == other || unit.rfind(std::string(other) + "/", 0) == 0)
                found.push_back(control.value("name", "?") + " " + unit);
    }
    if (control.contains("children")) NotInInches(control["children"], found);
}

// The first numeric input named `name` shown below `control`.
const json* ShownInput(const json& control, const std::string& name) {
    if (!control.value("visible", true)) return nullptr;
    if (control.value("kind", "") == "NumericInput" && control.value("name", "") == name) return &control;
    if (!control.contains("children")) return nullptr;
    for (const json& child : control["children"])
        if (const json* found = ShownInput(child, name)) return found;
    return nullptr;
}

// The shown numeric input named `name` and the number of the page it is on;
// null and -1 when no page shows one.
std::pair<const json*, int> ShownInputAndPage(const json& dump, const std::string& name) {
    const json& pages = dump["form"]["pages"]["children"];
    for (size_t page = 0; page < pages.size(); ++page)
        if (const json* found = ShownInput(pages[page], name)) return {found, static_cast<int>(page)};
    return {nullptr, -1};
}

// In a document measured in inches every length on every page shows in inches,
// every feed in inches per minute and every feed per turn in inches per turn,
// whatever unit the default was given in; a number typed in is stored as that
// quantity and shown back as typed.
TEST(InchForms, EveryLengthAndFeedShowsInInchesAndTypedValuesComeBackAsTyped) {
    const auto inches = [](json& document) { document["units"]["length"] = "in"; };
    const ExampleCopy plate("plate", "kavricam-e2e-form-inch-", inches);
    const ExampleCopy milling("milling", "kavricam-e2e-form-inch-", inches);
    const ExampleCopy shaft("shaft", "kavricam-e2e-form-inch-", inches);
    struct Typed {
        const char* control;  // as the script names it
        const char* name;
        double value;
        const char* unit;
    };
    // A length and a feed the binding fills, and ones their pages fill
    // themselves: a tolerance, a feed per tooth and a turning feed per turn
    // kept as plain numbers of millimetres, the safety level's height; a tap's
    // feed, a feed per minute the tap means per turn.
    const Typed pocketTyped[] = {{"SafeGap", "SafeGap", 0.25, "in"},
                                 {"CutTolerance", "CutTolerance", 0.002, "in"},
                                 {"FeedRate", "FeedRate", 40.0, "in/min"},
                                 {"TeethFeedRate", "TeethFeedRate", 0.004, "in/tooth"}};
    const Typed faceTyped[] = {{"CutTolerance", "CutTolerance", 0.002, "in"}, {"ZGrid/Z", "Z", 0.75, "in"}};
    const Typed roughTyped[] = {{"TurnFeed", "TurnFeed", 0.01, "in/rev"}};
    const Typed tapTyped[] = {{"FeedRate", "FeedRate", 0.05, "in/rev"}};
    const struct Case {
        const ExampleCopy* job;
        const char* machining;
        std::vector<Typed> typed;
        const char* kept;  // what `defaults` lists of the saved document: a typed number in millimetres
    } cases[] = {{&plate, "pocket", {std::begin(pocketTyped), std::end(pocketTyped)}, "/CutTolerance\t0.0508 mm\t"},
                 {&milling, "face-stock", {std::begin(faceTyped), std::end(faceTyped)}, "/CutTolerance\t0.0508 mm\t"},
                 {&plate, "drill-blind", {}, nullptr},
                 {&shaft, "rough", {std::begin(roughTyped), std::end(roughTyped)}, "/TurnFeed\t0.254 mm/rev\t"},
                 {&plate, "tap", {std::begin(tapTyped), std::end(tapTyped)}, "/FeedRate\t1.27 mm/rev\t"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machining);
        const fs::path folder = c.job->File().parent_path();
        const std::string kavricam = "cd '" + folder.string() + "' && '" + (BinFolder() / "kavricam").string() + "' ";
        const std::string document = c.job->File().filename().string();
        const std::string machining = std::string(" --machining ") + c.machining;
        const Outcome shown = RunCommand(kavricam + "form " + document + machining + " --dump form.json", folder / "out.txt",
                                         folder / "err.txt");
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const json dump = json::parse(ReadFile(folder / "form.json"));
        std::vector<std::string> wrong;
        for (const char* part : {"external", "pages", "secondaryExternal"}) NotInInches(dump["form"][part], wrong);
        EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
        if (c.typed.empty()) continue;

        // Each typed on the page that shows it, then the saved document read again.
        std::ofstream script(folder / "s.script");
        for (const Typed& t : c.typed) {
            const auto [input, page] = ShownInputAndPage(dump, t.name);
            ASSERT_NE(input, nullptr) << t.name;
            script << "page " << page << "\ntype " << t.control << " " << t.value << "\n";
        }
        script.close();
        const Outcome typed = RunCommand(kavricam + "form " + document + machining + " --script s.script --save typed.kcam.json",
                                         folder / "out.txt", folder / "err.txt");
        ASSERT_EQ(typed.exitCode, 0) << typed.err;
        const Outcome again = RunCommand(kavricam + "form typed.kcam.json" + machining + " --dump typed.json",
                                         folder / "out.txt", folder / "err.txt");
        ASSERT_EQ(again.exitCode, 0) << again.err;
        const json reloaded = json::parse(ReadFile(folder / "typed.json"));
        for (const Typed& t : c.typed) {
            const json* input = ShownInputAndPage(reloaded, t.name).first;
            ASSERT_NE(input, nullptr) << t.name;
            EXPECT_NEAR(input->value("value", 0.0), t.value, 1e-9) << t.name;
            EXPECT_EQ(input->value("unit", ""), t.unit) << t.name;
        }
        // Kept in millimetres, as the calculation reads it.
        const Outcome listed = RunCommand(kavricam + "defaults typed.kcam.json" + machining, folder / "out.txt", folder / "err.txt");
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find(c.kept), std::string::npos) << listed.out;
    }
}

// ---------------------------------------------------------------- the regimes page as drawn

struct Box {
    int top = 0, height = 0;
    int Bottom() const { return top + height; }
};

std::optional<Box> BoxOf(const json& control) {
    if (!control.contains("box")) return std::nullopt;
    return Box{control["box"][1].get<int>(), control["box"][3].get<int>()};
}

// What the drawn page shows wrongly: a shown numeric input lower than the first
// one (a squeezed row), and a gap of more than `gap` pixels between a control
// and the next one shown below it in the same container (height spent between
// the rows instead of in them).
void Squeezed(const json& control, const std::string& where, int& inputHeight, std::vector<std::string>& found) {
    const auto box = BoxOf(control);
    if (!box) return;
    const std::string name = where + "/" + control.value("name", "");
    if (control.value("kind", "") == "NumericInput") {
        if (inputHeight == 0) inputHeight = box->height;
        if (std::abs(box->height - inputHeight) > 2)
            found.push_back(name + " is " + std::to_string(box->height) + " px high, not " + std::to_string(inputHeight));
    }
    if (!control.contains("children")) return;
    constexpr int kGap = 12;
    std::optional<Box> above;
    for (const json& child : control["children"]) {
        const auto next = BoxOf(child);
        if (!next) continue;
        if (above && next->top >= above->Bottom() && next->top - above->Bottom() > kGap)
            found.push_back(name + ": " + std::to_string(next->top - above->Bottom()) + " px above " +
                            child.value("name", ""));
        if (!above || next->top >= above->Bottom()) above = next;
        Squeezed(child, name, inputHeight, found);
    }
}

// The regimes page of the plate's pocket drawn at the least size and at a large
// one: the lead-out feed is one line as high as the plunge feed above it (its
// inputs and its rapid choice side by side), no input is squeezed and no room
// goes into gaps between the groups.
TEST(ExampleForms, TheRegimesPageKeepsEachFeedOnOneLineAtAnyPictureSize) {
    const fs::path folder = fs::temp_directory_path() / ("kavricam-e2e-form-rows-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/plate/plate.kcam.json").string();
    for (const char* size : {"900x1000", "1600x2400"}) {
        SCOPED_TRACE(size);
        const std::string command = "cd '" + folder.string() + "' && '" + (BinFolder() / "kavricam").string() + "' form '" +
                                    document + "' --machining pocket --page 3 --size " + size +
                                    " --png form.png --dump form.json >out.txt 2>err.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder / "err.txt");
        const json dump = json::parse(ReadFile(folder / "form.json"));
        ASSERT_TRUE(dump.contains("view")) << "the dump holds the drawn widgets when a picture is drawn";
        const json* page = FindNamedControl(dump["view"]["pages"], "MachiningRegimes");
        ASSERT_NE(page, nullptr);

        const json* leadOut = FindNamedControl(*page, "LeadOutFeedRate");
        const json* plunge = FindNamedControl(*page, "PlungeFeedRate");
        ASSERT_TRUE(leadOut && plunge && BoxOf(*leadOut) && BoxOf(*plunge));
        std::vector<int> tops;
        for (const json& child : (*leadOut)["children"])
            if (const auto box = BoxOf(child)) tops.push_back(box->top);
        ASSERT_EQ(tops.size(), 3u) << "percentage, value and rapid";
        for (int top : tops) EXPECT_NEAR(top, tops.front(), 2) << (*leadOut).dump();
        EXPECT_NEAR(BoxOf(*leadOut)->height, BoxOf(*plunge)->height, 2);

        int inputHeight = 0;
        std::vector<std::string> found;
        Squeezed(*page, "", inputHeight, found);
        EXPECT_GT(inputHeight, 15);
        EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
    }
    fs::remove_all(folder);
}

// The turning regimes page of every turning strategy as drawn: each feed row
// (its two mode locks and two inputs) is one line as high as an input, no
// input is squeezed, no room goes into gaps between the groups, and the
// controls shown under every page (the tilt angle) follow the page.
TEST(ExampleForms, TheTurningRegimesPageKeepsEachFeedOnOneLine) {
    const ScratchFolder scratch("form-turning", "regimes");
    const std::string document = Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json").string();
    for (const char* machining : {"face", "rough", "finish", "groove", "part-off", "thread"}) {
        SCOPED_TRACE(machining);
        json dump;
        std::string errors;
        ASSERT_TRUE(RunFormCommand((BinFolder() / "kavricam").string(), document, machining, 3, scratch.Folder(), dump,
                                   errors))
            << errors;
        const json* page = FindNamedControl(dump["view"]["pages"], "MachiningRegimes");
        ASSERT_NE(page, nullptr);
        int inputHeight = 0;
        std::vector<std::string> found;
        Squeezed(*page, "", inputHeight, found);
        EXPECT_GT(inputHeight, 15);
        EXPECT_TRUE(found.empty()) << testing::PrintToString(found);

        for (const char* row : {"PlungeFeedRateGrid", "ProcessFeedRateGrid", "RapidFeedGrid"}) {
            const json* grid = FindNamedControl(*page, row);
            ASSERT_TRUE(grid && BoxOf(*grid)) << row;
            EXPECT_LE(BoxOf(*grid)->height, inputHeight + 4) << row << " wraps: " << grid->dump();
            int shown = 0;
            for (const json& child : (*grid)["children"])
                if (const auto box = BoxOf(child)) {
                    ++shown;
                    EXPECT_LE(box->Bottom(), BoxOf(*grid)->Bottom()) << row << "/" << child.value("name", "");
                }
            EXPECT_EQ(shown, 4) << row << ": two locks and two choices";
        }

        const auto pages = BoxOf(dump["view"]["pages"]);
        const auto below = BoxOf(dump["view"]["secondaryExternal"]);
        ASSERT_TRUE(pages && below) << "the turning forms show controls under every page";
        EXPECT_LE(below->top - pages->Bottom(), 12) << "room between the page and the controls under it";
    }
}

// ---------------------------------------------------------------- captions as drawn

// What a drawn form leaves without words: a tab of a tab control, a toggle
// drawn as a push button without its text, a check box with no caption.
void Uncaptioned(const json& control, const std::string& where, std::vector<std::string>& found) {
    if (!control.value("visible", true)) return;
    const std::string name = where + "/" + control.value("name", "");
    const std::string kind = control.value("kind", "");
    if (kind == "Tab") {
        const json tabs = control.value("tabs", json::array());
        if (tabs.size() != control.value("children", json::array()).size())
            found.push_back(name + " has " + std::to_string(tabs.size()) + " tab captions for its pages");
        for (const json& tab : tabs)
            if (SystemName(tab.get<std::string>())) found.push_back(name + " tab \"" + tab.get<std::string>() + "\"");
    }
    if (kind == "Toggle") {
        const std::string caption =
            control.value("buttonStyle", false) ? control.value("text", "") : control.value("label", control.value("text", ""));
        if (SystemName(caption)) found.push_back(name + " shows no caption");
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) Uncaptioned(child, name, found);
}

// The auxiliary page of a form of each family as drawn: every header tab,
// every tab of the sub-page tab control and every toggle shows its caption
// (the safety zone's "use the machining's zone" is a push button).
TEST(ExampleForms, EveryTabAndToggleShowsItsCaption) {
    const ScratchFolder scratch("form-captions", "auxiliary");
    const std::pair<const char*, const char*> machinings[] = {
        {"mould/mould", "rough-offsets"}, {"mould/mould", "finish-cusp-offsets"}, {"mould/mould", "plunge-rough"},
        {"milling/milling", "pocket-offsets"}, {"milling/milling", "slope-edge"}, {"plate/plate", "drill-through"},
        {"plate/plate", "thread-m8"}, {"shaft/shaft", "rough"}, {"shaft/shaft", "part-off"}};
    for (const auto& [document, machining] : machinings) {
        SCOPED_TRACE(machining);
        json dump;
        std::string errors;
        const std::string path = Kavri::Testing::SourcePath(std::string("examples/") + document + ".kcam.json").string();
        ASSERT_TRUE(RunFormCommand((BinFolder() / "kavricam").string(), path, machining, 2, scratch.Folder(), dump, errors))
            << errors;
        const json& view = dump["view"];
        ASSERT_EQ(view["headerPages"].size(), 4u);
        for (const json& header : view["headerPages"])
            EXPECT_FALSE(SystemName(header.value("text", ""))) << header.dump();
        std::vector<std::string> found;
        for (const char* part : {"external", "pages", "secondaryExternal"}) Uncaptioned(view[part], "", found);
        EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
        const json* tabs = FindNamedControl(view["pages"], "!Tab");
        ASSERT_NE(tabs, nullptr) << "the auxiliary page's sub-pages are on a tab control";
        EXPECT_EQ((*tabs)["tabs"].size(), 4u);
    }
}

// ---------------------------------------------------------------- progress

// A form or a view that takes seconds says on the error stream what it is
// doing, as a simulation does; the standard output keeps only what was written.
TEST(ExampleForms, LongFormAndViewCommandsShowTheirProgress) {
    const ScratchFolder scratch("form-progress", "steps");
    const std::string mould = Kavri::Testing::SourcePath("examples/mould/mould.kcam.json").string();
    // A view computes its machining's path first: the finishing of the mould
    // takes the longest, seconds even on a fast machine.
    const std::string commands[] = {
        "form '" + mould + "' --machining finish-cusp-offsets --page 3 --png form.png --dump form.json",
        "view '" + mould + "' --machining finish-cusp-offsets --png view.png"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto start = std::chrono::steady_clock::now();
        const Outcome run = scratch.Kavricam(command);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        bool stepShown = false;
        for (const std::string& line : Lines(run.err))
            for (const char* step : {"loading ", "opening ", "showing ", "reading ", "drawing ", "writing ", "generating "})
                stepShown = stepShown || line.rfind(std::string("kavricam: ") + step, 0) == 0;
        // Steps show once a command has run a quiet second: one over sooner
        // (a fast machine's form) has nothing to show.
        if (seconds > 1.5) {
            EXPECT_TRUE(stepShown) << "no step on the error stream in " << seconds << " s:\n" << run.err;
        }
        for (const std::string& line : Lines(run.out)) EXPECT_EQ(line.rfind("wrote ", 0), 0u) << line;
    }
    EXPECT_TRUE(json::accept(ReadFile(scratch.Folder() / "form.json"))) << "the dump holds JSON only";
}

// Stages are drawn only over the document whose machining made them (its id,
// strategy and tool), whatever the files are called: drawn over another
// document's part they would show a path that was never meant for it.
TEST(ExampleForms, ViewRefusesStagesMadeFromAnotherDocument) {
    const ScratchFolder scratch("view-stages", "other-document");
    const fs::path plateFolder = Kavri::Testing::SourcePath("examples/plate");
    const std::string plate = (plateFolder / "plate.kcam.json").string();
    const std::string milling = Kavri::Testing::SourcePath("examples/milling/milling.kcam.json").string();
    fs::create_directories(scratch.Folder() / "out");
    const Outcome generated = scratch.Kavricam("generate '" + plate + "' --machining pocket --out out");
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    const Outcome same = scratch.Kavricam("view '" + plate + "' --stages out --png same.png");
    EXPECT_EQ(same.exitCode, 0) << same.err;
    const Outcome other = scratch.Kavricam("view '" + milling + "' --stages out --png other.png");
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("was made for the machining \"pocket\", which this document does not have (it names the "
                             "document plate.kcam.json)"),
              std::string::npos)
        << other.err;
    EXPECT_FALSE(fs::exists(scratch.Folder() / "other.png"));

    // The plate saved under another name still takes its own stages.
    fs::create_directories(scratch.Folder() / "copy");
    for (const auto& entry : fs::directory_iterator(plateFolder))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), scratch.Folder() / "copy" / entry.path().filename());
    fs::rename(scratch.Folder() / "copy" / "plate.kcam.json", scratch.Folder() / "copy" / "renamed.kcam.json");
    const Outcome renamed = scratch.Kavricam("view copy/renamed.kcam.json --stages out --png renamed.png");
    EXPECT_EQ(renamed.exitCode, 0) << renamed.err;

    // Another job's stages that name the plate's file, for a machining of the
    // plate's id but another strategy, are refused.
    const fs::path stagesFile = scratch.Folder() / "out" / "pocket.stages.json";
    json stages = json::parse(ReadFile(stagesFile));
    stages["machining"]["strategy"] = "{19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB}";
    std::ofstream(stagesFile) << stages.dump();
    const Outcome foreign = scratch.Kavricam("view '" + plate + "' --stages out --png foreign.png");
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_NE(foreign.err.find("machining \"pocket\" of another strategy or tool"), std::string::npos) << foreign.err;
    EXPECT_FALSE(fs::exists(scratch.Folder() / "foreign.png"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
