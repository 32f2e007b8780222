// The host's connection: the store a setting names, pickers that answer from
// a script and cancel, saying so, when it has no answer.

#include "PdmFixture.h"

#include "kavri/pdm/KVPDMWorkMix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing::Pdm;

class PdmWorkMix : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("kavri-pdm-mix-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CreateStore(folder / "shop.db", CatalogueText());
        mix.SetMessageStream(&messages);
        mix.SetStoreSetting(std::nullopt);
        unsetenv("KAVRI_PDM_STORE");
    }
    void TearDown() override {
        mix.Disconnect();
        mix.SetMessageStream(nullptr);
        mix.SetPickerScript({});
        std::filesystem::remove_all(folder);
    }

    KVPDMWorkMix& mix = KVPDMWorkMix::Instance();
    std::ostringstream messages;
    std::filesystem::path folder;
};

TEST_F(PdmWorkMix, OpensTheStoreTheSettingOrTheEnvironmentNames) {
    EXPECT_FALSE(mix.Connect(true, L""));
    EXPECT_NE(messages.str().find("no product-data store is set"), std::string::npos);
    setenv("KAVRI_PDM_STORE", (folder / "missing.db").c_str(), 1);
    EXPECT_FALSE(mix.Connect(true, L""));
    mix.SetStoreSetting(folder / "shop.db");   // the setting wins over the environment
    ASSERT_TRUE(mix.Connect(true, L""));
    EXPECT_TRUE(mix.Connected());
    EXPECT_EQ(ServerGateway::Connection().ServerName(), L"shop");
}

TEST_F(PdmWorkMix, PickersAnswerFromTheScriptAndCancelWithoutAnAnswer) {
    mix.SetStoreSetting(folder / "shop.db");
    ASSERT_TRUE(mix.Connect(true, L""));
    mix.SetPickerScriptText(
        "# a reference, then objects\n"
        "a1b2c3d4-0002-4a00-8000-000000000001\n"
        "first\n"
        "e0000000-0000-4000-8000-000000000012\n"
        "e0000000-0000-4000-8000-000000000012\n"
        "cancel\n");
    auto reference = mix.Services()->ChooseReference(nullptr);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetGuid(), kTools);
    const std::wstring drills = L"c0000000-0000-4000-8000-000000000015 = 'ToolDrill'";
    auto first = reference->ChooseObject(nullptr, drills);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetGuid(), kDrill85);
    EXPECT_EQ(reference->ChooseObject(nullptr, L"")->GetGuid(), kEndMill10);
    EXPECT_FALSE(reference->ChooseObject(nullptr, drills)) << "the end mill is no drill";
    EXPECT_FALSE(reference->ChooseObject(nullptr, L""));
    EXPECT_FALSE(reference->ChooseObject(nullptr, L""));
    EXPECT_FALSE(mix.Services()->ChooseReference(nullptr));
    const std::string told = messages.str();
    EXPECT_NE(told.find("names no object the filter admits"), std::string::npos) << told;
    EXPECT_NE(told.find("cancelled by the script"), std::string::npos) << told;
    EXPECT_NE(told.find("no scripted answer for choosing an object; cancelled"), std::string::npos) << told;
    EXPECT_NE(told.find("no scripted answer for choosing a reference; cancelled"), std::string::npos) << told;
    EXPECT_THROW(reference->ChooseObject(nullptr, L"Name = 'x'"), PdmException);
    EXPECT_EQ(mix.Services()->GetReference(kHolders)->GetGuid(), kHolders);
    EXPECT_FALSE(mix.Services()->GetReference(kEndMill10));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
