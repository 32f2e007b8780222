// kavricam pdm on examples/pdm through the real product-data link plug-in:
// the shop's project added to a store, dragged out as XML, dropped into a
// fresh document, refreshed after the store changed, synchronised through a
// scripted dialog, and its link opened; crafted links and drag texts change
// nothing and open at most the rebuilt link.

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/host/Xml.h"
#include "kavri/win/CString.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace Kavri::Testing;

namespace {

const std::string kProjects = "a1b2c3d4-0003-4a00-8000-000000000001";
const std::string kJobs = "e0000000-0000-4000-8000-000000000038";

std::string DragText(const std::vector<std::string>& objects) {
    std::string text = "<Drag><Objects>";
    for (const auto& object : objects)
        text += "<Object Object=\"" + object + "\" Reference=\"" + kProjects + "\"><ParentHierarchyLink/></Object>";
    return text + "</Objects></Drag>";
}

// The first JSON object anywhere below `node` that the test accepts.
const json* Find(const json& node, const std::function<bool(const json&)>& test) {
    if (node.is_object() && test(node)) return &node;
    if (node.is_structured())
        for (const auto& child : node)
            if (const json* found = Find(child, test)) return found;
    return nullptr;
}

const json* Named(const json& node, const std::string& name) {
    return Find(node, [&](const json& o) { return o.value("name", "") == name && o.contains("id"); });
}

// How often a writer killed at one of its commit points left the store as it
// was and as the whole run leaves it.
struct KillOutcomes {
    int untouched = 0;
    int whole = 0;
};

class PdmLink : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kavricam-e2e-pdm-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* file : {"shop.kcam.json", "catalogue.pdm.json"})
            fs::copy_file(Kavri::Testing::SourcePath(std::string("examples/pdm/") + file), folder_ / file);
        Write("fresh.kcam.json", R"({ "format": "kavricam-job", "version": 2, "units": { "length": "mm", "angle": "deg" } })");
    }
    void TearDown() override { fs::remove_all(folder_); }

    Outcome Run(const std::string& arguments, const std::string& environment = "") const {
        const std::string command = "cd '" + folder_.string() + "' && " + environment + " KAVRICAM_PLUGINS= '" +
                                    (BinFolder() / "kavricam").string() + "' " + arguments;
        return RunCommand(command, folder_ / "out.txt", folder_ / "err.txt");
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
    json Json(const std::string& name) const { return json::parse(ReadFile(folder_ / name)); }
    bool Exists(const std::string& name) const { return fs::exists(folder_ / name); }
    // The saved document loads again.
    void ExpectLoads(const std::string& name) const {
        const Outcome info = Run("info " + name);
        EXPECT_EQ(info.exitCode, 0) << name << ": " << info.err;
    }

    // The store with the shop's project added below its folder of jobs;
    // answers the project's GUID in the store.
    std::string AddShopToStore() const {
        Outcome init = Run("pdm init store.pdm --fixture catalogue.pdm.json");
        EXPECT_EQ(init.exitCode, 0) << init.err;
        const Outcome added = Run("pdm add-to shop.kcam.json --object job --store store.pdm --reference " + kProjects +
                                  " --pick " + kJobs + " --save added.kcam.json");
        EXPECT_EQ(added.exitCode, 0) << added.err;
        ExpectLoads("added.kcam.json");
        const Outcome shown = Run("pdm show store.pdm --json");
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        const json store = json::parse(shown.out);
        const json* project = Find(store, [](const json& o) {
            return o.value("class", "") == "Project" && o.contains("values") && o["values"].value("Name", "") == "Block job";
        });
        EXPECT_NE(project, nullptr) << shown.out;
        return project ? project->at("guid").get<std::string>() : std::string();
    }

    // The shop's project dropped into the fresh document, saved as `name`.
    void DropProject(const std::string& project, const std::string& name) const {
        Write("drag.xml", DragText({project}));
        const Outcome dropped = Run("pdm drop fresh.kcam.json --text drag.xml --node 1 --store store.pdm --save " + name);
        ASSERT_EQ(dropped.exitCode, 0) << dropped.err;
        ExpectLoads(name);
    }

    KillOutcomes KillAtEveryCommitPoint(const std::string& command, const std::string& original) const;

    fs::path folder_;
};

// The step-by-step example of docs/pdm-store.md runs as written: each line of
// its shell block, in a copy of examples/pdm with kavricam on the PATH, ends
// with exit code 0, and the saved documents load again.
TEST_F(PdmLink, TheDocumentedStepsRunAsWritten) {
    const std::string page = ReadFile(Kavri::Testing::SourcePath("docs/pdm-store.md"));
    const size_t section = page.find("## The link on a document");
    ASSERT_NE(section, std::string::npos);
    const size_t begin = page.find("```sh\n", section);
    ASSERT_NE(begin, std::string::npos);
    const size_t end = page.find("```", begin + 6);
    std::istringstream block(page.substr(begin + 6, end - begin - 6));
    int run = 0;
    for (std::string line; std::getline(block, line);) {
        if (line.empty()) continue;
        // In a subshell: the line's own redirections stay its own.
        const std::string command = "cd '" + folder_.string() + "' && export PATH='" + BinFolder().string() +
                                    "':\"$PATH\" KAVRICAM_PLUGINS= && ( " + line + " )";
        const Outcome outcome = RunCommand(command, folder_ / "out.txt", folder_ / "err.txt");
        EXPECT_EQ(outcome.exitCode, 0) << line << "\n" << outcome.err;
        ++run;
    }
    EXPECT_GE(run, 13);
    for (const char* saved : {"bracket.kcam.json", "synced.kcam.json", "updated.kcam.json"}) ExpectLoads(saved);
    EXPECT_NE(ReadFile(folder_ / "synced.kcam.json").find("Roughing, first pass"), std::string::npos);
}

TEST_F(PdmLink, TheHostLoadsTheLinkWithItsSixCommands) {
    const Outcome commands = Run("commands");
    ASSERT_EQ(commands.exitCode, 0) << commands.err;
    // Number, no name, the caption, then the description in a column of its own.
    for (const char* id : {"26", "27", "28", "29", "30", "34"})
        EXPECT_NE(commands.out.find("\n" + std::string(id) + "\t\t"), std::string::npos) << id << "\n" << commands.out;
    EXPECT_NE(commands.out.find("\n34\t\tSynchronize with product data\tCompare the document's CAM objects with their "
                                "product-data objects and update them\n"),
              std::string::npos)
        << commands.out;
}

// The drag text carries a name exactly: what would act on a terminal or
// change on reading is a character reference, so the text is well-formed,
// safe on a terminal and reads back as the name. A character XML cannot
// carry at all is refused, naming the value.
TEST_F(PdmLink, TheDragTextCarriesNamesExactlyOrNotAtAll) {
    ASSERT_EQ(Run("pdm init store.pdm --fixture catalogue.pdm.json").exitCode, 0);
    const std::string original = ReadFile(folder_ / "shop.kcam.json");
    auto named = [&](const std::string& name) {
        std::string text = original;
        const std::string from = "\"name\": \"Block job\"";
        text.replace(text.find(from), from.size(), "\"name\": " + json(name).dump());
        Write("named.kcam.json", text);
        return Run("pdm xml named.kcam.json --object job --store store.pdm");
    };
    const std::string exact = "Bracket\xc2\x9b" "32mC\x7f" "D \xe2\x80\xae" "x\r\nM\t& <b>";
    const Outcome carried = named(exact);
    ASSERT_EQ(carried.exitCode, 0) << carried.err;
    for (const std::string raw : {"\xc2\x9b", "\x7f", "\r", "\xe2\x80\xae"})
        EXPECT_EQ(carried.out.find(raw), std::string::npos) << carried.out;
    kvaux::xml::Document document;
    ASSERT_TRUE(document.LoadXml(CString(std::string_view(carried.out)).str())) << carried.out;
    const auto object = document.GetRoot().GetChild(L"Objects").GetChild(L"RootObject").GetChild(L"Object");
    ASSERT_FALSE(object.GetChildren(L"Value").empty()) << carried.out;
    EXPECT_EQ(CString(object.GetChildren(L"Value").front().GetText()).ToUtf8(), exact);

    const Outcome refused = named("Bracket\x1b[31mR");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("'job' cannot be dragged out: the value of Name, \"Bracket\\u001b[31mR\", holds the "
                               "character U+001B at its position 8, which XML cannot carry"),
              std::string::npos)
        << refused.err;
}

TEST_F(PdmLink, ShopProjectThroughTheStoreAndBack) {
    const std::string project = AddShopToStore();
    ASSERT_FALSE(project.empty());

    // The drag-out text of the project.
    const Outcome xml = Run("pdm xml shop.kcam.json --object job --store store.pdm");
    ASSERT_EQ(xml.exitCode, 0) << xml.err;
    EXPECT_EQ(xml.out, ReadFile(Kavri::Testing::SourcePath("examples/pdm/shop-project.xml")));

    DropProject(project, "dropped.kcam.json");
    const json dropped = Json("dropped.kcam.json");
    const json* job = Named(dropped, "Block job");
    const json* holes = Named(dropped, "Holes");
    ASSERT_NE(job, nullptr);
    ASSERT_NE(holes, nullptr);
    ASSERT_TRUE(job->contains("attributes"));
    EXPECT_EQ(job->at("attributes").at("uri").get<std::string>().rfind("tarsk://pdm.shop.example:7400/OpenReferenceWindow/", 0), 0u);
    const std::string jobId = job->at("id"), holesId = holes->at("id");

    // A drop of three whose second names nothing makes nothing.
    Write("three.xml", DragText({project, "e0000000-0000-4000-8000-0000000000ff", project}));
    const Outcome three = Run("pdm drop fresh.kcam.json --text three.xml --node 1 --store store.pdm --save three.kcam.json");
    EXPECT_EQ(three.exitCode, 1);
    EXPECT_FALSE(Exists("three.kcam.json"));

    // The store changes: the group is renamed in a copy and written back.
    std::string text = ReadFile(folder_ / "dropped.kcam.json");
    const std::string from = "\"name\": \"Holes\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"name\": \"Bores\"");
    Write("renamed.kcam.json", text);
    const Outcome pushed = Run("pdm update-to renamed.kcam.json --object " + holesId + " --store store.pdm");
    ASSERT_EQ(pushed.exitCode, 0) << pushed.err;

    // Update-from of the project takes the new name.
    const Outcome updated = Run("pdm update-from dropped.kcam.json --object " + jobId + " --store store.pdm --save updated.kcam.json");
    ASSERT_EQ(updated.exitCode, 0) << updated.err;
    ExpectLoads("updated.kcam.json");
    EXPECT_NE(Named(Json("updated.kcam.json"), "Bores"), nullptr);

    // The dialog: update all, then accept, writes the new name.
    Write("all.script", "row List 7\nmenu UpdateLink #3\nclick Accept\n");
    // The dump is written beside and renamed over all.json: a link to the old file keeps it.
    Write("old.json", "old");
    fs::create_hard_link(folder_ / "old.json", folder_ / "all.json");
    const Outcome synced = Run("pdm sync dropped.kcam.json --store store.pdm --script all.script --dump all.json --save synced.kcam.json");
    ASSERT_EQ(synced.exitCode, 0) << synced.err;
    EXPECT_EQ(ReadFile(folder_ / "old.json"), "old");
    ExpectLoads("synced.kcam.json");
    EXPECT_NE(Named(Json("synced.kcam.json"), "Bores"), nullptr);
    const json dump = Json("all.json");
    const json* list = Find(dump, [](const json& o) { return o.value("kind", "") == "List"; });
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->at("rows").size(), 7u);

    // Removing a link and accepting deletes the object's "uri".
    int milling = -1;
    for (size_t row = 0; row < list->at("rows").size(); ++row) {
        const json& cells = list->at("rows")[row].at("cells");
        const json& name = cells.at(0);
        if ((name.is_string() ? name.get<std::string>() : name.value("text", "")) == "Milling") milling = static_cast<int>(row);
    }
    ASSERT_GE(milling, 7);
    Write("unlink.script", "row List " + std::to_string(milling) + "\nclick DeleteLink\nclick Accept\n");
    const Outcome unlinked = Run("pdm sync dropped.kcam.json --store store.pdm --script unlink.script --save unlinked.kcam.json");
    ASSERT_EQ(unlinked.exitCode, 0) << unlinked.err;
    ExpectLoads("unlinked.kcam.json");
    const json unlinkedDocument = Json("unlinked.kcam.json");
    const json* group = Named(unlinkedDocument, "Milling");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->contains("attributes") && group->at("attributes").contains("uri")) << group->dump();

    // Without a script the dialog answers Cancel and says so.
    const Outcome unseen = Run("pdm sync dropped.kcam.json --store store.pdm");
    EXPECT_EQ(unseen.exitCode, 0) << unseen.err;
    EXPECT_NE(unseen.err.find("Cancel"), std::string::npos) << unseen.err;
    // A dump without a script is refused before any dialog runs.
    const Outcome unscripted = Run("pdm sync dropped.kcam.json --store store.pdm --dump unseen.json");
    EXPECT_EQ(unscripted.exitCode, 2) << unscripted.err;
    EXPECT_EQ(unscripted.err.find("Cancel"), std::string::npos) << unscripted.err;

    // Opening the project's link prints the link; no shell runs.
    const Outcome link = Run("pdm link dropped.kcam.json --object " + jobId + " --store store.pdm");
    ASSERT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out, "open " + job->at("attributes").at("uri").get<std::string>() + "\n");
}

// Crafted links in a shared document: the opener gets the link rebuilt from
// the ids and the server, or nothing; the document stays as it was.
TEST_F(PdmLink, CraftedLinksOpenAtMostTheRebuiltLink) {
    const std::string project = AddShopToStore();
    ASSERT_FALSE(project.empty());
    DropProject(project, "dropped.kcam.json");
    const std::string original = ReadFile(folder_ / "dropped.kcam.json");
    const json dropped = Json("dropped.kcam.json");
    const json* job = Named(dropped, "Block job");
    ASSERT_NE(job, nullptr);
    const std::string uri = job->at("attributes").at("uri");
    const std::string jobId = job->at("id");
    const std::string base = "/OpenReferenceWindow/?refId=1&objId=2";
    struct Case {
        std::string stored;
        std::string opened;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"tarsk://srv" + base + "&x=$(touch pwned)", "tarsk://srv" + base},
        {"tarsk://srv" + base + "#frag", "tarsk://srv" + base},
        {"tarsk://me:pw@srv:8080" + base, "tarsk://srv:8080" + base},
        {"tarsk://srv/OpenReferenceWindow%2F/?refId=1&objId=2", ""},
        {"tarsk://$(touch pwned)" + base, ""},
        {"tarsk://srv\\n" + base, ""},
        {"tarsk://srv/OpenReferenceWindow/?refId=1&objId=2%C3", ""},
        {"tarsk://srv/OpenReferenceWindow/?refId=one&objId=2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string text = original;
        text.replace(text.find(uri), uri.size(), c.stored);
        Write("crafted.kcam.json", text);
        const std::string before = ReadFile(folder_ / "crafted.kcam.json");
        const Outcome link = Run("pdm link crafted.kcam.json --object " + jobId + " --store store.pdm");
        if (c.opened.empty()) {
            EXPECT_EQ(link.exitCode, 1);
            EXPECT_EQ(link.out.find("open "), std::string::npos) << link.out;
        } else {
            EXPECT_EQ(link.exitCode, 0) << link.err;
            EXPECT_EQ(link.out, "open " + c.opened + "\n");
        }
        EXPECT_EQ(ReadFile(folder_ / "crafted.kcam.json"), before);
    }
    EXPECT_FALSE(Exists("pwned"));
}

TEST_F(PdmLink, MalformedDragTextsAreRefused) {
    const std::string project = AddShopToStore();
    ASSERT_FALSE(project.empty());
    for (const std::string& text :
         {std::string(""), std::string("<Drag>"), DragText({project.substr(0, 20)}), DragText({"{" + project + "}"}),
          std::string("<Drag><Objects><Object Object=\"" + project + "\" Reference=\"" + kProjects + "\"/></Objects></Drag>")}) {
        SCOPED_TRACE(text);
        Write("drag.xml", text);
        const Outcome dropped = Run("pdm drop fresh.kcam.json --text drag.xml --node 1 --store store.pdm --save out.kcam.json");
        EXPECT_EQ(dropped.exitCode, 1) << dropped.out;
        EXPECT_FALSE(Exists("out.kcam.json"));
    }
}

// The store's JSON with every GUID the store `known` does not hold numbered
// in order of appearance, so two runs that made the same objects compare equal.
std::string WithNewGuidsNumbered(const std::string& text, const std::string& known) {
    static const std::regex guid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    std::map<std::string, std::string> numbers;
    std::string result;
    auto last = text.cbegin();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), guid); it != std::sregex_iterator(); ++it) {
        result.append(last, (*it)[0].first);
        std::string found = it->str();
        if (known.find(found) == std::string::npos) {
            auto [entry, added] = numbers.emplace(found, "new-" + std::to_string(numbers.size()));
            found = entry->second;
        }
        result += found;
        last = (*it)[0].second;
    }
    return result.append(last, text.cend());
}

// Runs `command`, which writes to store.pdm, on copies of `original` killed at
// each point it reaches in turn: as each commit starts, and just after each
// commit or savepoint release has reached the store. Every store a kill leaves
// must read as before or as after the whole run.
KillOutcomes PdmLink::KillAtEveryCommitPoint(const std::string& command, const std::string& original) const {
    const auto fresh = [&] {
        for (const char* leftover : {"store.pdm", "store.pdm-journal", "store.pdm-wal"}) fs::remove(folder_ / leftover);
        fs::copy_file(folder_ / original, folder_ / "store.pdm");
    };
    fresh();
    const std::string before = Run("pdm show store.pdm --json").out;
    const Outcome whole = Run(command);
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    const std::string after = WithNewGuidsNumbered(Run("pdm show store.pdm --json").out, before);
    EXPECT_NE(after, before) << "the command changes nothing";

    KillOutcomes outcomes;
    for (const char* point : {"commit:", "written:"}) {
        for (int nth = 1;; ++nth) {
            const std::string plan = point + std::to_string(nth);
            SCOPED_TRACE(plan);
            fresh();
            const Outcome killed = Run(command, "KAVRICAM_PDM_KILL=" + plan);
            if (killed.exitCode == 0) break;  // the run ends before this point
            EXPECT_NE(killed.exitCode, 1) << killed.err;
            const Outcome shown = Run("pdm show store.pdm --json");
            EXPECT_EQ(shown.exitCode, 0) << shown.err;
            if (shown.out == before)
                ++outcomes.untouched;
            else if (WithNewGuidsNumbered(shown.out, before) == after)
                ++outcomes.whole;
            else
                ADD_FAILURE() << "the store holds part of the change:\n" << shown.out;
            if (nth >= 200) {
                ADD_FAILURE() << "the kill never stops the run";
                break;
            }
        }
    }
    return outcomes;
}

TEST_F(PdmLink, AddToKilledAtAnyCommitLeavesTheStoreAsBeforeOrAsAfter) {
    ASSERT_EQ(Run("pdm init before.pdm --fixture catalogue.pdm.json").exitCode, 0);
    const KillOutcomes outcomes = KillAtEveryCommitPoint(
        "pdm add-to shop.kcam.json --object job --store store.pdm --reference " + kProjects + " --pick " + kJobs, "before.pdm");
    EXPECT_GT(outcomes.untouched, 1);
    EXPECT_EQ(outcomes.whole, 1) << "only the last commit makes the project durable";
}

TEST_F(PdmLink, UpdateToKilledAtAnyCommitLeavesTheStoreAsBeforeOrAsAfter) {
    const std::string project = AddShopToStore();
    ASSERT_FALSE(project.empty());
    DropProject(project, "dropped.kcam.json");
    const json dropped = Json("dropped.kcam.json");
    const json* job = Named(dropped, "Block job");
    ASSERT_NE(job, nullptr);
    const std::string jobId = job->at("id");
    // Objects at two depths of the project change, so that a store holding
    // only some of the update shows.
    std::string text = ReadFile(folder_ / "dropped.kcam.json");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"name\": \"Holes\"", "\"name\": \"Bores\""},
                                   {"\"name\": \"Block job\"", "\"name\": \"Plate job\""}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    Write("renamed.kcam.json", text);
    fs::rename(folder_ / "store.pdm", folder_ / "added.pdm");

    const KillOutcomes outcomes =
        KillAtEveryCommitPoint("pdm update-to renamed.kcam.json --object " + jobId + " --store store.pdm", "added.pdm");
    EXPECT_GT(outcomes.untouched, 1);
    EXPECT_EQ(outcomes.whole, 1) << "only the last commit makes the update durable";
}

// A disk with too little room, as a limit on the size of the files the
// command writes (SIGXFSZ ignored, so that a write past it fails as on a full
// disk): whichever write the room runs out in, the command either finishes
// the whole change or exits 1 saying there is no room, the store as before
// and no document saved. With no more room than the store takes, its final
// commit cannot grow the store.
TEST_F(PdmLink, AWriteThatFindsNoRoomSaysSoAndLeavesTheStoreAsBefore) {
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "prlimit (util-linux) is not installed";
    ASSERT_EQ(Run("pdm init before.pdm --fixture catalogue.pdm.json").exitCode, 0);
    const std::string command = "pdm add-to shop.kcam.json --object job --store store.pdm --reference " + kProjects +
                                " --pick " + kJobs + " --save added.kcam.json";
    const auto fresh = [&] {
        for (const char* leftover : {"store.pdm", "store.pdm-journal", "added.kcam.json"}) fs::remove(folder_ / leftover);
        fs::copy_file(folder_ / "before.pdm", folder_ / "store.pdm");
    };
    fresh();
    const std::string before = Run("pdm show store.pdm --json").out;
    ASSERT_EQ(Run(command).exitCode, 0);
    const std::string after = WithNewGuidsNumbered(Run("pdm show store.pdm --json").out, before);
    const auto size = fs::file_size(folder_ / "before.pdm");
    int refused = 0;
    // The limit holds for the command's output files too: none is as small.
    for (const std::uintmax_t room : {size, size + 4096, size + 16384}) {
        SCOPED_TRACE(room);
        fresh();
        const Outcome limited = Run(command, "trap '' XFSZ; prlimit --fsize=" + std::to_string(room) + " env");
        const std::string shown = Run("pdm show store.pdm --json").out;
        if (limited.exitCode == 0) {
            EXPECT_EQ(WithNewGuidsNumbered(shown, before), after) << "done, but the store does not hold the change";
            continue;
        }
        ++refused;
        EXPECT_EQ(limited.exitCode, 1) << limited.err;
        EXPECT_EQ(limited.out.find("done"), std::string::npos) << limited.out;
        EXPECT_TRUE(limited.err.find("disk is full") != std::string::npos ||
                    limited.err.find("no room to write the store") != std::string::npos)
            << limited.err;
        EXPECT_EQ(shown, before);
        EXPECT_FALSE(Exists("added.kcam.json"));
    }
    EXPECT_GE(refused, 2);
    // Given room, the same store takes the change.
    fresh();
    const Outcome roomy = Run(command);
    EXPECT_EQ(roomy.exitCode, 0) << roomy.err;
    EXPECT_EQ(WithNewGuidsNumbered(Run("pdm show store.pdm --json").out, before), after);

    // A store made where there is no room is no store, under either name.
    const Outcome init = Run("pdm init new.pdm --fixture catalogue.pdm.json", "trap '' XFSZ; prlimit --fsize=8192 env");
    EXPECT_EQ(init.exitCode, 1) << init.err;
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("new.pdm")) << entry.path();
}

// A store made under a temporary name and killed before its link leaves that
// name (and its journal) behind: the next init removes those whose process
// is gone, and keeps a running one's.
TEST_F(PdmLink, InitRemovesTheTemporaryStoresOfKilledRuns) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = "store.pdm.partial-" + std::to_string(gone);
    const std::string running = "store.pdm.partial-" + std::to_string(::getpid());
    for (const std::string& name : {stale, stale + "-journal", running, std::string("store.pdm.partial-x1")}) Write(name, "left");
    const Outcome init = Run("pdm init store.pdm --fixture catalogue.pdm.json");
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_FALSE(Exists(stale));
    EXPECT_FALSE(Exists(stale + "-journal"));
    EXPECT_TRUE(Exists(running));
    EXPECT_TRUE(Exists("store.pdm.partial-x1"));
}

TEST_F(PdmLink, ADamagedStoreIsRefusedBeforeAnyWrite) {
    ASSERT_EQ(Run("pdm init whole.pdm --fixture catalogue.pdm.json").exitCode, 0);
    const std::string whole = ReadFile(folder_ / "whole.pdm");
    Write("store.pdm", whole.substr(0, whole.size() - 1));
    const Outcome added = Run("pdm add-to shop.kcam.json --object job --store store.pdm --reference " + kProjects +
                              " --pick " + kJobs + " --save added.kcam.json");
    EXPECT_EQ(added.exitCode, 1) << added.err;
    EXPECT_NE(added.err.find("store.pdm is damaged"), std::string::npos) << added.err;
    EXPECT_EQ(ReadFile(folder_ / "store.pdm"), whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(Exists("added.kcam.json"));
}

TEST_F(PdmLink, WrongArgumentsAreUsageErrors) {
    for (const char* arguments : {"pdm", "pdm frobnicate", "pdm add-to shop.kcam.json --store s.pdm",
                                  "pdm xml shop.kcam.json --object job --store s.pdm --save x.kcam.json",
                                  "pdm link shop.kcam.json --object job --store s.pdm --save x.kcam.json",
                                  "pdm drop shop.kcam.json --text d.xml --store s.pdm", "pdm drop shop.kcam.json --text d.xml --node 3 --store s.pdm"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments).exitCode, 2);
    }
    ASSERT_EQ(Run("pdm init store.pdm --fixture catalogue.pdm.json").exitCode, 0);
    for (const char* plan : {"commit", "written:0", "written:x", "other:1", "commit:1x"})
        EXPECT_EQ(Run("pdm add-to shop.kcam.json --object job --store store.pdm", std::string("KAVRICAM_PDM_KILL=") + plan).exitCode, 2)
            << plan;
    const Outcome missing = Run("pdm link shop.kcam.json --object nothing --store nowhere.pdm");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nowhere.pdm"), std::string::npos) << missing.err;
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
