#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/TempFolder.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

using namespace runtime;
namespace fs = std::filesystem;

namespace {
struct CapturedDiagnostics {
    std::vector<std::string> errors;
    CapturedDiagnostics() {
        setDiagnosticSink([this](DiagnosticLevel level, const std::string&, const std::string& message) {
            if (level == DiagnosticLevel::Error) errors.push_back(message);
        });
    }
    ~CapturedDiagnostics() { setDiagnosticSink({}); }
};

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
}  // namespace

TEST(SharedObject, EveryValueKindSurvivesCloseAndReopen) {
    TempFolder tmp;
    const Json values = {{"null", nullptr},
                         {"flag", true},
                         {"int", -42},
                         {"real", 2.5},
                         {"text", "Привет"},
                         {"list", {1, "two", false}},
                         {"map", {{"a", {{"b", 1}}}}},
                         {"bytes", Json::binary({0, 1, 2, 255})}};
    fs::path file;
    {
        auto store = SharedObject::getLocal("plk");
        file = store->file();
        for (auto& [k, v] : values.items()) store->set(k, v);
        // A second owner shares the open store.
        auto other = SharedObject::getLocal("plk");
        EXPECT_EQ(other.get(), store.get());
        other->remove("int");
    }
    EXPECT_EQ(file, Files::storageFolder() / "plk.sol");
    EXPECT_EQ(file.parent_path(), tmp.path() / "data" / "velkaro");
    EXPECT_FALSE(fs::exists(Files::temporaryFileFor(file)));

    auto reopened = SharedObject::getLocal("plk");
    Json expected = values;
    expected.erase("int");
    EXPECT_EQ(reopened->data(), expected);
    EXPECT_TRUE(reopened->has("null"));
    EXPECT_EQ(reopened->get("null"), Json(nullptr));
    EXPECT_EQ(reopened->get("absent"), std::nullopt);
    EXPECT_TRUE(reopened->get("bytes")->is_binary());
}

TEST(SharedObject, AFileThatDoesNotParseIsKeptAsideAndReported) {
    TempFolder tmp;
    const fs::path file = Files::storageFolder() / "plk.sol";
    for (const std::string garbage : {std::string("not a store"), std::string("VKSO1\n\xff\x01", 8), std::string()}) {
        writeText(file, garbage);
        CapturedDiagnostics diag;
        {
            auto store = SharedObject::getLocal("plk");
            EXPECT_TRUE(store->data().empty());
            store->set("fresh", 1);
        }
        ASSERT_EQ(diag.errors.size(), 1u);
        EXPECT_NE(diag.errors[0].find("plk.sol"), std::string::npos);
        EXPECT_EQ(SharedObject::getLocal("plk")->get("fresh"), Json(1));
        fs::remove(file);
    }
    // Nothing is lost: each broken file sits aside with its bytes, none overwritten.
    EXPECT_EQ(Files::readFile(fs::path(file) += ".corrupt"), toBytes("not a store"));
    EXPECT_TRUE(fs::exists(fs::path(file) += ".corrupt.1"));
    EXPECT_TRUE(fs::exists(fs::path(file) += ".corrupt.2"));
}

TEST(SharedObject, AWriteCutBeforeItsRenameLeavesThePreviousContent) {
    TempFolder tmp;
    fs::path file;
    {
        auto store = SharedObject::getLocal("plk");
        store->set("coins", 10);
        file = store->file();
    }
    // What a crash between writing the temporary file and renaming it leaves:
    // a complete or partial newer file beside the intact store.
    Json newer = Json::object();
    newer["coins"] = 99;
    Bytes partial = SharedObject::encode(newer);
    partial.resize(partial.size() / 2);
    writeText(Files::temporaryFileFor(file), toString(partial));

    CapturedDiagnostics diag;
    auto store = SharedObject::getLocal("plk");
    EXPECT_EQ(store->get("coins"), Json(10));
    EXPECT_TRUE(diag.errors.empty());
    EXPECT_FALSE(fs::exists(Files::temporaryFileFor(file)));
}

TEST(SharedObject, AFailedWriteReachesTheCallerAndChangesNothing) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "plk.sol";
    auto store = SharedObject::open(file);
    store->set("a", 1);
    // A folder where the file should be: the rename fails whatever the rights.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_THROW(store->set("a", 2), std::runtime_error);
    EXPECT_THROW(store->remove("a"), std::runtime_error);
    EXPECT_EQ(store->get("a"), Json(1));
}
