/*
 * Runs the content generator as a separate process for tests that need fresh output, and gives
 * access to the content the build already made. A fresh folder belongs to the returned object,
 * which deletes it when destroyed.
 */
#include "GeneratedContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace content::fixture {

namespace fs = std::filesystem;

GeneratedFolder generate(const std::string& folderName) {
    // One folder per process: several builds of the project may test at once on one machine.
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("velkaro-content-" + folderName + "-" + std::to_string(static_cast<long>(::getpid())));
    // This clears leftovers, so two folders alive in one process need different names.
    fs::remove_all(dir);
    std::string command = std::string("\"") + VELKARO_CONTENT_TOOL + "\" \"" + dir.string() + "\" --levels \"" +
                          VELKARO_SOURCE_DIR + "/content/levels\" --comics \"" + VELKARO_SOURCE_DIR +
                          "/content/comics\" --scenery \"" + VELKARO_SOURCE_DIR +
                          "/content/backgrounds/scenery.json\"";
    int status = std::system(command.c_str());
    if (status != 0) {
        // No GeneratedFolder exists yet to clean up, so the failure path does it.
        fs::remove_all(dir);
        throw std::runtime_error("the generator failed: " + command);
    }
    return GeneratedFolder(dir);
}

fs::path builtContent() { return VELKARO_BUILT_CONTENT; }

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives empty bytes, not an error.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace content::fixture
