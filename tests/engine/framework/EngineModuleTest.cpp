#include "engine/framework/EngineModule.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(EngineModule, PathIsTheFolderTheEngineLibraryWasLoadedFrom) {
    CString path = Kavri::Cam::MW::GetEngineModulePath();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(path.GetAt(path.GetLength() - 1), L'/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path.str()) / "libKavriCAM.MW.so"));
}
