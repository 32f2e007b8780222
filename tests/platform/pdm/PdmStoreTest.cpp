// Store files: made from fixtures, described, refused when they are no store.

#include "PdmFixture.h"

#include "../../../platform/pdm/src/Database.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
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
        db.Execute("UPDATE meta SET value = '3' WHERE key = 'schema_version'");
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
        {{"show", newer.string()}, "schema version 3, newer than version 2"},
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

// Bytes that act on a terminal or hide themselves: C0 (line feeds aside),
// DEL, the C1 controls and the marks from U+200B on.
bool HasRawControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) return true;
        if (text.compare(i, 3, "\xe2\x80\x8b") == 0 || text.compare(i, 3, "\xe2\x80\xae") == 0) return true;
    }
    return false;
}

TEST(PdmShow, NamesAndTextsFromTheStoreReachNoTerminalRaw) {
    const std::string hostile = "a\x1b[2J\r\nb\x7f\xc2\x9b" "31m\xc2\x85\xe2\x80\x8b\xe2\x80\xae" "c";
    auto fixture = nlohmann::json::parse(CatalogueText());
    fixture["units"][0]["name"] = hostile;
    fixture["units"][0]["short"] = hostile;
    fixture["references"][0]["name"] = hostile;
    fixture["references"][0]["objects"][0]["values"]["c0000000-0000-4000-8000-000000000001"] = hostile;
    const auto store = CreateStoreInMemory(fixture.dump());
    const std::string text = DescribeStore(store, false);
    EXPECT_FALSE(HasRawControl(text)) << text;
    // The unit's names (wherever the unit is named), the reference's name and the value, each shown whole.
    const std::string shown = "a\\u001b[2J\\r\\nb\\u007f\\u009b31m\\u0085\\u200b\\u202ec";
    size_t count = 0;
    for (size_t at = text.find(shown); at != std::string::npos; at = text.find(shown, at + 1)) ++count;
    EXPECT_GE(count, 4u) << text;
    const std::string json = DescribeStore(store, true);
    EXPECT_FALSE(HasRawControl(json)) << json;
    // The JSON still holds the names as they are.
    EXPECT_EQ(nlohmann::json::parse(json)["units"][0]["name"], hostile);
}

TEST_F(PdmStoreFiles, DamagedStoresAreRefusedBeforeAnyWrite) {
    const std::filesystem::path good = folder / "good.db";
    CreateStore(good, CatalogueText());
    const std::string original = Kavri::Testing::ReadFile(good);
    int indexPage = 0, pageSize = 0;
    {
        Kavri::Tarsk::Model::Detail::Database db(good.string(), SQLITE_OPEN_READONLY);
        auto root = db.Prepare("SELECT rootpage FROM sqlite_schema WHERE type = 'index' ORDER BY rootpage DESC LIMIT 1");
        ASSERT_TRUE(root.Step());
        indexPage = static_cast<int>(root.Int(0));
        auto size = db.Prepare("PRAGMA page_size");
        ASSERT_TRUE(size.Step());
        pageSize = static_cast<int>(size.Int(0));
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {{"one byte short", original.substr(0, original.size() - 1)},
                               {"cut after its first pages", original.substr(0, 4 * pageSize)},
                               {"an index page scrambled", original}};
    std::string& scrambled = cases.back().bytes;
    for (int k = 0; k < 12; ++k) scrambled[(indexPage - 1) * pageSize + k] = static_cast<char>(0xa5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path store = folder / "damaged.db";
        std::ofstream(store, std::ios::binary | std::ios::trunc) << c.bytes;
        std::string out, err;
        EXPECT_EQ(Run({"show", store.string()}, out, err), 1);
        EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
        EXPECT_NE(err.find("restore it from a copy"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_THROW(ServerConnection::Open(store), PdmException);
        EXPECT_EQ(Kavri::Testing::ReadFile(store), c.bytes) << "the store was written";
    }
    std::string out, err;
    EXPECT_EQ(Run({"show", good.string()}, out, err), 0) << err;
}

// Every row of each table, in key order, as text.
std::string IntegrityCheck(const std::filesystem::path& store) {
    Kavri::Tarsk::Model::Detail::Database db(store.string(), SQLITE_OPEN_READONLY);
    auto check = db.Prepare("PRAGMA integrity_check");
    std::string lines;
    while (check.Step()) lines += check.Text(0) + "\n";
    return lines;
}

// SQLite's own integrity check reads ok on a new store, and on a store of
// the first schema version once it has been opened: opening moves its links
// on, keeping every one in its place.
TEST_F(PdmStoreFiles, SQLitesIntegrityCheckReadsOkOnNewAndMovedStores) {
    const std::filesystem::path store = folder / "shop.db";
    CreateStore(store, CatalogueText());
    EXPECT_EQ(IntegrityCheck(store), "ok\n");
    std::string shown, err;
    ASSERT_EQ(Run({"show", store.string()}, shown, err), 0) << err;
    ASSERT_NE(shown.find("link "), std::string::npos) << "the fixture has links to move";

    // The same store laid out as version 1 was.
    {
        Kavri::Tarsk::Model::Detail::Database db(store.string(), SQLITE_OPEN_READWRITE);
        db.Execute(R"sql(
            CREATE TABLE links_v1(
              owner_id INTEGER NOT NULL REFERENCES objects(id),
              group_id INTEGER NOT NULL REFERENCES param_groups(id),
              position INTEGER NOT NULL,
              linked_id INTEGER NOT NULL REFERENCES objects(id),
              PRIMARY KEY(owner_id, group_id, linked_id)) WITHOUT ROWID;
            INSERT INTO links_v1 SELECT owner_id, group_id, position, linked_id FROM links;
            DROP TABLE links;
            ALTER TABLE links_v1 RENAME TO links;
            CREATE INDEX links_by_linked ON links(linked_id, group_id);
            UPDATE meta SET value = '1' WHERE key = 'schema_version';)sql");
    }
    std::string out;
    ASSERT_EQ(Run({"show", store.string()}, out, err), 0) << err;
    EXPECT_EQ(out, shown);
    EXPECT_EQ(IntegrityCheck(store), "ok\n");
    Kavri::Tarsk::Model::Detail::Database db(store.string(), SQLITE_OPEN_READONLY);
    auto version = db.Prepare("SELECT value FROM meta WHERE key = 'schema_version'");
    ASSERT_TRUE(version.Step());
    EXPECT_EQ(version.Text(0), "2");
    auto columns = db.Prepare("SELECT group_concat(name, ' ') FROM pragma_table_info('links')");
    ASSERT_TRUE(columns.Step());
    EXPECT_EQ(columns.Text(0), "owner_id group_id linked_id position");
}

// A writer in write-ahead-log mode that ended past its commit leaves the
// committed pages in the -wal file, the store file shorter than its pages: the
// store is whole, opens and shows what was committed.
TEST_F(PdmStoreFiles, AStoreInWalModeWithCommittedPagesInItsLogOpens) {
    const std::filesystem::path store = folder / "wal.db";
    CreateStore(store, CatalogueText());
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        Kavri::Tarsk::Model::Detail::Database db(store.string(), SQLITE_OPEN_READWRITE);
        db.Execute("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                   "UPDATE meta SET value = 'walshop' WHERE key = 'server_name';"
                   "INSERT INTO meta(key, value) VALUES('note', printf('%.*c', 300000, 'x'));");
        ::_exit(0);  // ends without closing: nothing moves the pages into the store
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::path log = store;
    log += "-wal";
    ASSERT_GT(std::filesystem::file_size(log), std::filesystem::file_size(store)) << "the committed pages are in the log";
    std::string out, err;
    EXPECT_EQ(Run({"show", store.string()}, out, err), 0) << err;
    EXPECT_NE(out.find("server walshop at"), std::string::npos) << out;
    EXPECT_EQ(Run({"show", store.string()}, out, err), 0) << err;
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

// SQLite undoes the whole transaction when a write finds the disk full, and
// the COMMIT after it only finds no transaction: it tells the full disk all
// the same (a page limit stands in for the disk).
TEST_F(PdmStoreFiles, ACommitAfterAWriteFoundTheDiskFullSaysSo) {
    using Kavri::Tarsk::Model::Detail::Database;
    Database db((folder / "full.db").string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.Execute("CREATE TABLE t(x)");
    db.Execute("PRAGMA max_page_count = 4");
    db.Execute("BEGIN IMMEDIATE");
    const std::string big(64 * 1024, 'x');
    try {
        db.Prepare("INSERT INTO t VALUES (?)").Bind(1, std::string_view(big)).Run();
        FAIL() << "the page limit let the write through";
    } catch (const PdmException& e) {
        EXPECT_NE(std::string(e.what()).find("the disk is full"), std::string::npos) << e.what();
    }
    try {
        db.Execute("COMMIT");
        FAIL() << "SQLite kept the transaction";
    } catch (const PdmException& e) {
        EXPECT_NE(std::string(e.what()).find("undone when a write failed before it; the disk is full"), std::string::npos)
            << e.what();
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
