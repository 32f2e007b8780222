#pragma once
// Loading a document that must be refused.

#include "kavri/host/DocumentLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Kavri::Testing {

// Loads the file, which must be refused at the pointer with a message that
// holds `message`; answers the refusal, nothing when the file loaded.
inline std::optional<Kavri::Cam::DocumentError> Refusal(const std::filesystem::path& file, const std::string& pointer,
                                                        const std::string& message,
                                                        const Kavri::Cam::DocumentLoadOptions& options = {}) {
    try {
        Kavri::Cam::LoadDocument(file, options);
    } catch (const Kavri::Cam::DocumentError& e) {
        EXPECT_EQ(e.GetPointer(), pointer) << e.what();
        EXPECT_NE(e.GetMessage().find(message), std::string::npos) << e.what();
        return e;
    }
    ADD_FAILURE() << "loaded";
    return std::nullopt;
}

}  // namespace Kavri::Testing
