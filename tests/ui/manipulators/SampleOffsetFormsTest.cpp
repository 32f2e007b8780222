// kavricam form on the sample plug-in's pages with manipulator drivers: the
// two-axis profile's geometry page on the plate (Z limits as a box, the
// section level as a plane), the rough turning limits on the shaft (a hollow
// cylinder) and the thread on the shaft (a line segment and a cone). Each
// page is opened, played by its script (tests/ui/data/*.script) and dumped;
// the golden file holds its manipulators, page controls and geometry
// parameters (KAVRI_UPDATE_GOLDEN=1 rewrites them). The scene picture of
// each is drawn, and the form's where the form view is built.

#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Kavri::Testing::BinFolder;
using Kavri::Testing::ReadFile;

struct Page {
    const char* name;
    const char* document;
    const char* machining;
    // The members of the Geometry group the page edits.
    std::vector<std::string> members;
};

class SampleOffsetPages : public ::testing::TestWithParam<Page> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kavricam-offset-pages-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // kavricam form with the sample plug-in; answers the exit code.
    int Run(const std::string& arguments) const {
        const std::string command = "cd '" + folder_.string() + "' && KAVRICAM_PLUGINS='" +
                                    (BinFolder() / "libKavriCAM.FormSamplePlugin.so").string() + "' '" +
                                    (BinFolder() / "kavricam").string() + "' " + arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return Kavri::Testing::ExitCode(status);
    }

    fs::path folder_;
};

// The page's controls without the captions and hints the catalogues give
// (the offset inputs' hints are the markup's own texts and stay).
json WithoutCatalogueTexts(json control) {
    if (!control.is_object()) return control;
    control.erase("label");
    const std::string name = control.value("name", "");
    if (name != "Numeric" && name != "TotalOffset") control.erase("hint");
    if (control.contains("children"))
        for (json& child : control["children"]) child = WithoutCatalogueTexts(child);
    return control;
}

// The members of the machining's Geometry group, by name.
json GeometryParameters(const json& parameters, const std::vector<std::string>& members) {
    json out = json::object();
    for (const json& group : parameters.value("parameters", json::array())) {
        if (group.value("name", "") != "Geometry") continue;
        for (const json& member : group["value"].value("parameters", json::array()))
            for (const std::string& name : members)
                if (member.value("name", "") == name) out[name] = member;
    }
    return out;
}

TEST_P(SampleOffsetPages, ThePlayedPageDumpsAsTheGoldenFileAndTheSceneIsDrawn) {
    const Page& page = GetParam();
    const std::string data = std::string("tests/ui/data/") + page.name;
    std::string arguments = "form '" + Kavri::Testing::SourcePath(page.document).string() + "' --machining \"" +
                            page.machining + "\" --page 0 --script '" + Kavri::Testing::SourcePath(data + ".script").string() +
                            "' --dump form.json --scene-png scene.png --size 480x360";
#if KAVRI_FORM_PICTURE
    arguments += " --png form.png";
#endif
    ASSERT_EQ(Run(arguments), 0) << ReadFile(folder_ / "err.txt");

    const json dump = json::parse(ReadFile(folder_ / "form.json"));
    json actual;
    actual["manipulators"] = dump["scene"]["manipulators"];
    actual["pages"] = WithoutCatalogueTexts(dump["form"]["pages"]);
    actual["geometry"] = GeometryParameters(dump["parameters"], page.members);
    const fs::path golden = Kavri::Testing::SourcePath(data + ".json");
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    const json expected = json::parse(ReadFile(golden));
    EXPECT_EQ(expected["manipulators"], actual["manipulators"]);
    EXPECT_EQ(expected["pages"], actual["pages"]);
    EXPECT_EQ(expected["geometry"], actual["geometry"]);

    // Pictures that are not all one colour (which compresses to almost nothing).
    std::vector<std::string> pictures{"scene.png"};
#if KAVRI_FORM_PICTURE
    pictures.push_back("form.png");
#endif
    for (const std::string& picture : pictures) {
        const std::string png = ReadFile(folder_ / picture);
        ASSERT_GT(png.size(), 24u) << picture;
        EXPECT_EQ(png.substr(1, 3), "PNG") << picture;
        EXPECT_GT(png.size(), 2000u) << picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SampleOffsetPages,
                         ::testing::Values(Page{"geometry-limits", "examples/plate/plate.kcam.json", "Mill the pocket",
                                                {"MaxZ", "MinZ", "SectionLevel"}},
                                           Page{"turning-limits", "examples/shaft/shaft.kcam.json", "Rough the outside",
                                                {"FirstAxialLimitation", "SecondAxialLimitation", "FirstRadialLimitation",
                                                 "SecondRadialLimitation"}},
                                           Page{"thread-segment", "examples/shaft/shaft.kcam.json", "Thread M20x1.5 on the end",
                                                {"CuttingDirection", "Diameter", "Axis", "ThreadLength", "ConicalThread"}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID
