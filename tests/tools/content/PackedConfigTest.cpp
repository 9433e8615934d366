// The packed build configuration carries the build type of the preset that made it:
// a release build is a player's build, every other build a debug one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the text from the opening of the build element through the next closing bracket, or an
// empty string if there is none. Looking only at this tag keeps a type attribute elsewhere in the
// document from matching.
std::string rootTag(const std::string& document) {
    const auto start = document.find("<build");
    if (start == std::string::npos) return {};
    return document.substr(start, document.find('>', start) - start + 1);
}

// The output is empty when the step left no file behind.
struct Merge {
    int status;
    std::string output;
};

// Runs the build's merge step over the authored template with the given build type.
Merge merge(const std::string& buildType) {
    // Calls in one process share this folder, so it is removed at the end of each.
    const fs::path dir = fs::temp_directory_path() / ("velkaro-packed-config-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the list is fully written
    // before the command reads it.
    std::ofstream(dir / "resources.xml") << "<resources><res name=\"probe\" path=\"probe.png\"/></resources>";
    const fs::path out = dir / "build.xml";
    // With any older output gone, a file found afterwards was written by this run.
    fs::remove(out);
    const std::string command = std::string("\"") + VELKARO_CMAKE + "\" -DTEMPLATE=" VELKARO_SOURCE_DIR
                                "/content/config/build.xml -DLIST=" + (dir / "resources.xml").string() +
                                " -DOUTPUT=" + out.string() + " -DBUILD_TYPE=" + buildType +
                                " -P " VELKARO_SOURCE_DIR "/cmake/MergeResourceList.cmake > /dev/null 2>&1";
    // Braced initialisers are evaluated left to right, so the command finishes before the output
    // is looked for.
    Merge result{std::system(command.c_str()), fs::exists(out) ? readFile(out) : std::string()};
    fs::remove_all(dir);
    return result;
}

TEST(PackedConfig, TheMergeStepWritesTheBuildTypeItIsGiven) {
    for (const std::string type : {"Release", "Debug"}) {
        const Merge result = merge(type);
        ASSERT_EQ(result.status, 0) << type;
        EXPECT_NE(rootTag(result.output).find("type=\"" + type + "\""), std::string::npos) << rootTag(result.output);
        EXPECT_NE(result.output.find("<res name=\"probe\""), std::string::npos) << "the resource list is still merged";
    }
}

TEST(PackedConfig, AnUnknownBuildTypeFailsTheStepAndWritesNothing) {
    // The type is matched by case as well: "release" is refused although "Release" is accepted.
    for (const std::string type : {"release", "Profile", "Debug\"x"}) {
        const Merge result = merge(type);
        EXPECT_NE(result.status, 0) << type;
        EXPECT_TRUE(result.output.empty()) << type;
    }
}

// This reads the configuration the build itself packed, not one merged for the test.
TEST(PackedConfig, ThisBuildPacksItsOwnType) {
    const std::string tag = rootTag(readFile(VELKARO_PACKED_CONFIG));
    EXPECT_NE(tag.find(std::string("type=\"") + VELKARO_PACKED_BUILD_TYPE + "\""), std::string::npos) << tag;
}

}  // namespace
