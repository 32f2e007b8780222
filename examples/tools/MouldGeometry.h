#pragma once
// The mould example's solid: written as mould.step and, faceted, as mould.stl.

#include <filesystem>

void WriteMouldExample(const std::filesystem::path& folder);
