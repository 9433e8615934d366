#pragma once

#include "core/Png.h"

#include <filesystem>
#include <string>

namespace content::fixture {

// Runs the generator into a fresh folder under the test temp dir and answers it.
std::filesystem::path generate(const std::string& folderName);

// The content the build generated (the test target depends on it).
std::filesystem::path builtContent();

Bytes readFile(const std::filesystem::path& path);

}  // namespace content::fixture
