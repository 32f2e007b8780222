// Store files: made from fixtures, described, refused when they are no store.

#include "PdmFixture.h"

#include "../../../platform/pdm/src/Database.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing::Pdm;
using Kavri::Testing::SourcePath;

class PdmStoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("kavri-pdm-store-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    int Run(std::vector<std::string> args, std::string& out, std::string& err) {
        std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream o, e;
        const int code = RunPdmCommand(views, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::filesystem::path folder;
};

TEST_F(PdmStoreFiles, InitThenShowGivesTheSameTextEachTime) {
    const std::string store = (folder / "shop.db").string();
    std::string out, err;
    ASSERT_EQ(Run({"init", store, "--fixture", SourcePath("examples/pdm/catalogue.pdm.json").string()}, out, err), 0) << err;
    ASSERT_EQ(Run({"show", store}, out, err), 0) << err;
    std::string again;
    ASSERT_EQ(Run({"show", store}, again, err), 0);
    EXPECT_EQ(out, again);
    EXPECT_NE(out.find("server shop at pdm.shop.example:7400"), std::string::npos);
    EXPECT_NE(out.find("row Steps 2: 7 Step"), std::string::npos) << out;
    ASSERT_EQ(Run({"show", store, "--json"}, out, err), 0);
    EXPECT_EQ(out, DescribeStore(CreateStoreInMemory(CatalogueText()), true)) << "a file and a store in memory hold the same";
    EXPECT_EQ(Run({"init", store}, out, err), 1) << "an existing file is kept";
}

TEST_F(PdmStoreFiles, FailuresExitWithOneMessage) {
    const std::filesystem::path notStore = folder / "notes.txt";
    std::ofstream(notStore) << "no store";
    const std::filesystem::path newer = folder / "newer.db";
    CreateStore(newer, "");
    {
        Kavri::Tarsk::Model::Detail::Database db(newer.string(), SQLITE_OPEN_READWRITE);
        db.Execute("UPDATE meta SET value = '2' WHERE key = 'schema_version'");
    }
    // A version that is not exactly an integer is damage, whatever number it starts with.
    std::vector<std::filesystem::path> badVersions;
    for (const char* version : {"1; DROP TABLE objects", "1 ", "1.0", "+1", "0x1", ""}) {
        badVersions.push_back(folder / ("version" + std::to_string(badVersions.size()) + ".db"));
        CreateStore(badVersions.back(), "");
        Kavri::Tarsk::Model::Detail::Database db(badVersions.back().string(), SQLITE_OPEN_READWRITE);
        db.Prepare("UPDATE meta SET value = ? WHERE key = 'schema_version'").Bind(1, std::string_view(version)).Run();
    }
    const std::filesystem::path emptyDb = folder / "empty.db";
    { Kavri::Tarsk::Model::Detail::Database db(emptyDb.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); db.Execute("CREATE TABLE t(x)"); }
    const std::string fresh = (folder / "fresh.db").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"show", notStore.string()}, "is no product-data store"},
        {{"show", emptyDb.string()}, "is no product-data store"},
        {{"show", (folder / "missing.db").string()}, "there is no product-data store"},
        {{"show", newer.string()}, "schema version 2, newer than version 1"},
        {{"show", badVersions[0].string()}, "no readable schema version"},
        {{"show", badVersions[1].string()}, "no readable schema version"},
        {{"show", badVersions[2].string()}, "no readable schema version"},
        {{"show", badVersions[3].string()}, "no readable schema version"},
        {{"show", badVersions[4].string()}, "no readable schema version"},
        {{"show", badVersions[5].string()}, "no readable schema version"},
        {{"init", fresh, "--address", "pdm.example/x?y#z"}, "is not host[:port]"},
        {{"init", fresh, "--address", "pdm:99999"}, "is not host[:port]"},
        {{"init", fresh, "--server", "two words"}, "server name"},
        {{"init", fresh, "--fixture", notStore.string()}, "no JSON"},
    };
    for (const Case& k : cases) {
        std::string out, err;
        EXPECT_EQ(Run(k.args, out, err), 1) << k.args[1];
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
    std::string out, err;
    EXPECT_EQ(Run({"show"}, out, err), 2);
    EXPECT_EQ(Run({"init", fresh, "--fixture"}, out, err), 2);
}

TEST(PdmFixtures, MistakesNameTheirPlace) {
    struct Case {
        const char* fixture;
        const char* message;
    };
    const Case cases[] = {
        {R"({"format": "kavri-pdm-fixture", "version": 2})", "version is not 1"},
        {R"({"format": "other"})", "no product-data fixture"},
        {R"({"format": "kavri-pdm-fixture", "version": 1, "references": [{"guid": "x", "name": "R"}]})", "references[0].guid"},
        {R"({"format": "kavri-pdm-fixture", "version": 1, "references": [{"guid": "11111111-0000-4000-8000-000000000001", "name": "R",
             "groups": [{"guid": "11111111-0000-4000-8000-000000000002", "name": "L", "kind": "link-to-one",
                         "target": "11111111-0000-4000-8000-000000000009"}]}]})", "references[0].groups[0].target"},
        {R"({"format": "kavri-pdm-fixture", "version": 1, "references": [{"guid": "11111111-0000-4000-8000-000000000001", "name": "R",
             "parameters": [{"guid": "11111111-0000-4000-8000-000000000002", "name": "N", "kind": "integer"}],
             "classes": [{"guid": "11111111-0000-4000-8000-000000000003", "name": "C"}],
             "objects": [{"guid": "11111111-0000-4000-8000-000000000004", "class": "11111111-0000-4000-8000-000000000003",
                          "values": {"11111111-0000-4000-8000-000000000002": 1.5}}]}]})", "objects[0].values"},
    };
    for (const Case& k : cases) {
        try {
            CreateStoreInMemory(k.fixture);
            ADD_FAILURE() << k.fixture;
        } catch (const PdmException& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
