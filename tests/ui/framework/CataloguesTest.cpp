// The plug-in's two catalogues: a key with a text in one has a text in the other.

#include "TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace KAVRI_UNIT_ID {

namespace {
// The keys of a catalogue file ("key<TAB>text" lines, '#' comments).
std::set<std::string> CatalogueKeys(const std::string& language) {
    std::ifstream in(Kavri::Testing::SourcePath("share/translations/" + language + "/kavricam-mw.tsv"));
    std::set<std::string> keys;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') keys.insert(line.substr(0, line.find('\t')));
    return keys;
}
}  // namespace

TEST(Catalogues, BothHoldTheSameKeys) {
    const std::set<std::string> en = CatalogueKeys("en"), ru = CatalogueKeys("ru");
    ASSERT_GT(en.size(), 1000u);
    for (const std::string& key : en) EXPECT_TRUE(ru.count(key)) << key << " has no Russian text";
    for (const std::string& key : ru) EXPECT_TRUE(en.count(key)) << key << " has no English text";
}

}  // namespace KAVRI_UNIT_ID
