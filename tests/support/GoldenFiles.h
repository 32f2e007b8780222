#pragma once
// A test's result against the golden file that holds what it must be;
// KAVRI_UPDATE_GOLDEN=1 writes the result as the new golden file first.

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Kavri::Testing {

inline void ExpectGoldenJson(const nlohmann::json& actual, const std::filesystem::path& golden) {
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; KAVRI_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(nlohmann::json::parse(ReadFile(golden)), actual) << golden;
}

}  // namespace Kavri::Testing
