#pragma once

#include "core/Png.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace content::fixture {

// A folder the generator wrote, removed with the object so runs leave nothing behind.
class GeneratedFolder {
public:
    explicit GeneratedFolder(std::filesystem::path path) : path_(std::move(path)) {}
    ~GeneratedFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    GeneratedFolder(const GeneratedFolder&) = delete;
    GeneratedFolder& operator=(const GeneratedFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs the generator into a fresh folder under the test temp dir and answers it.
GeneratedFolder generate(const std::string& folderName);

// The content the build generated (the test target depends on it).
std::filesystem::path builtContent();

Bytes readFile(const std::filesystem::path& path);

}  // namespace content::fixture
