#include "engine/framework/EngineModule.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KAVRI_UNIT_ID {

TEST(EngineModule, PathIsTheFolderTheEngineLibraryWasLoadedFrom) {
    CString path = Kavri::Cam::MW::GetEngineModulePath();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(path.GetAt(path.GetLength() - 1), L'/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path.str()) / "libKavriCAM.MW.so"));
}

}  // namespace KAVRI_UNIT_ID
