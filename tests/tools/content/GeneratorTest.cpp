// The generator as a whole: repeatable output and a resource list that matches
// the files on disk.
#include "GeneratedContent.h"

#include "core/Output.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <regex>

namespace fs = std::filesystem;
using content::fixture::builtContent;
using content::fixture::readFile;

namespace {

// Keys are paths relative to the root with forward slashes, so trees under different roots can be
// compared. The map keeps them sorted, which gives name lists a fixed order.
std::map<std::string, content::Bytes> allFiles(const fs::path& root) {
    std::map<std::string, content::Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
    return files;
}

}  // namespace

TEST(Generator, TwoRunsWriteIdenticalFiles) {
    // The build's own output counts as the first run. The object must stay in scope, because its
    // destructor deletes the folder that the reference below points into.
    const auto generated = content::fixture::generate("second-run");
    const fs::path& again = generated.path();
    auto first = allFiles(builtContent());
    auto second = allFiles(again);
    ASSERT_FALSE(first.empty());
    std::vector<std::string> firstNames, secondNames;
    for (const auto& [name, bytes] : first) firstNames.push_back(name);
    for (const auto& [name, bytes] : second) secondNames.push_back(name);
    // Stopping here on differing names ensures that second[name] below finds an entry and does not
    // insert an empty one.
    ASSERT_EQ(firstNames, secondNames);
    for (const auto& [name, bytes] : first) EXPECT_TRUE(bytes == second[name]) << name << " differs between runs";
}

TEST(Generator, RemovesFilesOfEarlierRunsAndKeepsUnchangedOnes) {
    const auto generated = content::fixture::generate("stale");
    const fs::path& dir = generated.path();
    { std::ofstream(dir / "Old_0123456789abcdef0123456789abcdef.png") << "old"; }
    fs::path list = dir / "resources.xml";
    auto before = fs::last_write_time(list);
    // Setting the time back an hour makes a rewrite visible even where file times are coarse. The
    // time is read again afterwards because the file system may round what it stores.
    fs::last_write_time(list, before - std::chrono::hours(1));
    auto aged = fs::last_write_time(list);
    // The command is run directly because generate() empties the folder first, which would remove
    // both the stale file and the aged list.
    std::string command = std::string("\"") + VELKARO_CONTENT_TOOL + "\" \"" + dir.string() + "\" --levels \"" +
                          VELKARO_SOURCE_DIR + "/content/levels\" --comics \"" + VELKARO_SOURCE_DIR +
                          "/content/comics\" --scenery \"" + VELKARO_SOURCE_DIR +
                          "/content/backgrounds/scenery.json\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "Old_0123456789abcdef0123456789abcdef.png"));
    EXPECT_EQ(fs::last_write_time(list), aged) << "an unchanged file is rewritten";
}

TEST(Generator, ResourceListNamesEveryFileByItsContentHash) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((builtContent() / "resources.xml").c_str()));
    // The groups are name, 32 lowercase hex digits and extension. The name may hold underscores
    // itself: Title_52__0_ followed by the digits and .png gives Title_52__0 as the first group.
    const std::regex hashed(R"(^([A-Za-z0-9_]+)_([0-9a-f]{32})\.([a-z]+)$)");
    std::set<std::string> listed;
    int resources = 0;
    for (pugi::xml_node res : doc.child("resources").children("res")) {
        ++resources;
        std::string name = res.attribute("name").value();
        ASSERT_FALSE(name.empty());
        std::vector<std::string> paths;
        // A resource may give its path as an attribute or as child elements, and both forms are
        // collected.
        if (res.attribute("path")) paths.push_back(res.attribute("path").value());
        for (pugi::xml_node p : res.children("path")) paths.push_back(p.attribute("path").value());
        ASSERT_FALSE(paths.empty()) << name;
        for (const std::string& path : paths) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(path, m, hashed)) << path;
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. The file's name may be longer, as fonts add a page mark.
            EXPECT_EQ(m[1].str().rfind(name, 0), 0u) << path << " does not start with its resource name " << name;
            content::Bytes bytes = readFile(builtContent() / path);
            ASSERT_FALSE(bytes.empty()) << path;
            EXPECT_EQ(m[2].str(), content::md5Hex(bytes)) << path;
            listed.insert(path);
        }
        if (res.attribute("font").as_bool()) {
            ASSERT_EQ(paths.size(), 2u) << name;
            EXPECT_NE(paths[0].find(name + "__0_"), std::string::npos) << "font files carry the page mark";
        }
    }
    EXPECT_GT(resources, 50);
    // The reverse direction: a file on disk that no resource names fails. The walk stays in the
    // top folder and does not enter subfolders.
    for (const auto& entry : fs::directory_iterator(builtContent()))
        if (entry.is_regular_file() && entry.path().filename() != "resources.xml") {
            EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path() << " is not in the resource list";
        }
}
