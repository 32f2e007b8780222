// Hole lists as a user may leave them: empty, or one point picked many
// times. validate and generate agree on what they refuse.

#include "ExampleCopy.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

Outcome Kavricam(const ExampleCopy& job, const std::string& arguments) {
    const fs::path folder = job.File().parent_path();
    fs::create_directories(folder / "out");
    const std::string command = "cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' timeout 300 '" +
                                (BinFolder() / "kavricam").string() + "' " + arguments;
    return RunCommand(command, folder / "stdout", folder / "stderr");
}

}  // namespace

// Every hole cycle of the plate with its hole list emptied: the calculation
// has no hole line to machine: both commands say so in the same words.
TEST(HoleLists, AnEmptyListIsRefusedByValidateAsByGenerate) {
    const char* machinings[] = {"centre-holes", "countersink", "counterbore", "drill-through", "tap", "ream"};
    const ExampleCopy job("plate", "kavricam-e2e-hole-lists-", [&](nlohmann::json& document) {
        for (const char* id : machinings) MachiningOf(document, id)["parameters"]["Geometry/Holes"] = nlohmann::json::array();
    });
    for (const char* id : machinings) {
        SCOPED_TRACE(id);
        const Outcome validate = Kavricam(job, std::string("validate plate.kcam.json --machining ") + id);
        EXPECT_EQ(validate.exitCode, 1) << validate.out << validate.err;
        EXPECT_NE(validate.out.find(std::string(id) + "\terror\tThere are no hole lines"), std::string::npos)
            << validate.out;
        const Outcome generate = Kavricam(job, std::string("generate plate.kcam.json --out out --machining ") + id);
        EXPECT_NE(generate.exitCode, 0);
        EXPECT_NE(generate.err.find(std::string(id) + ": There are no hole lines"), std::string::npos) << generate.err;
    }
}

// One point picked again and again, among holes of their own: validate warns
// once, naming the first hole that repeats another; generate machines them.
TEST(HoleLists, HolesStartingAtOnePointAreToldOnceAndMachined) {
    constexpr int kRepeats = 3000;
    const ExampleCopy job("plate", "kavricam-e2e-hole-lists-", [](nlohmann::json& document) {
        auto& holes = MachiningOf(document, "centre-holes")["parameters"]["Geometry/Holes"];
        const nlohmann::json second = holes[1];
        for (int k = 0; k < kRepeats; ++k) holes.push_back(second);
    });
    const Outcome validate = Kavricam(job, "validate plate.kcam.json --machining centre-holes");
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    EXPECT_EQ(validate.out, "centre-holes\twarning\tHole 7 starts where hole 2 does (" + std::to_string(kRepeats) +
                                " holes in all start where an earlier hole does): each is machined again there.\n");
    const Outcome generate = Kavricam(job, "generate plate.kcam.json --out out --machining centre-holes");
    EXPECT_EQ(generate.exitCode, 0) << generate.err;
}

}  // namespace KAVRI_UNIT_ID
