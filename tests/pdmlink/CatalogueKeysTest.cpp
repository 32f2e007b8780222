// Every text key the link shows has an entry in the catalogue: the keys
// written out in its sources, the caption and description of each command,
// and the messages of the product-data steps.

#include "TestData.h"

#include "kavri/host/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

std::set<std::string> KeysUsedByTheLink() {
    const std::regex literal(R"re(L"(KavriCAM:PDM\.[A-Za-z.]*[A-Za-z])")re");
    const std::regex command(R"re(ClassName = L"([A-Za-z]+)")re");
    const std::regex message(R"re(ShowPdmMessage\(L"([A-Za-z]+)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("pdmlink"))) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
        for (std::sregex_iterator it(source.begin(), source.end(), command), end; it != end; ++it) {
            keys.insert("KavriCAM:PDM." + (*it)[1].str() + ".Caption");
            keys.insert("KavriCAM:PDM." + (*it)[1].str() + ".Description");
        }
        for (std::sregex_iterator it(source.begin(), source.end(), message), end; it != end; ++it)
            keys.insert("KavriCAM:PDM.Message." + (*it)[1].str());
    }
    return keys;
}

TEST(PdmCatalogue, EveryKeyTheLinkUsesHasAnEntry) {
    Kavri::I18n::AddDomain(L"kavricam-mw", SourcePath("share/translations"));
    const std::set<std::string> keys = KeysUsedByTheLink();
    // The six commands, the dialog's texts and the messages at the least.
    EXPECT_GE(keys.size(), 12u + 26u + 6u);
    for (const std::string& key : keys) {
        const CString wide(key.c_str());
        EXPECT_NE(Kavri::I18n::Translate(wide.str()), wide) << key << " has no entry in share/translations";
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
