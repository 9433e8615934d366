#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    for (const std::string& garbage : {std::string("not a store"), std::string("VKSO1\n\xff\x01", 8), std::string()}) {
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
    // a complete or partial newer file beside the intact store, named for a
    // process that has ended.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    Json newer = Json::object();
    newer["coins"] = 99;
    Bytes partial = SharedObject::encode(newer);
    partial.resize(partial.size() / 2);
    fs::path dead = file;
    dead += ":" + std::to_string(child) + ":1.tmp";
    writeText(dead, toString(partial));
    // A temporary file of a writer that still runs is left alone.
    const fs::path live = Files::temporaryFileFor(file);
    writeText(live, "in flight");

    CapturedDiagnostics diag;
    auto store = SharedObject::getLocal("plk");
    EXPECT_EQ(store->get("coins"), Json(10));
    EXPECT_TRUE(diag.errors.empty());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
}

TEST(SharedObject, TemporaryNamesDifferForEveryWriteAndFromEveryPlainName) {
    const fs::path file = "/x/plk.sol";
    const fs::path a = Files::temporaryFileFor(file), b = Files::temporaryFileFor(file);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), file.parent_path());
    EXPECT_NE(a.filename().string().find(':'), std::string::npos);
    EXPECT_NE(a.filename().string().find(":" + std::to_string(Files::writerId()) + ":"), std::string::npos);
#ifndef __EMSCRIPTEN__
    EXPECT_EQ(Files::writerId(), static_cast<long>(getpid()));
#endif
}

namespace {
// The id of a writer that has ended: a child process that has exited on the
// desktop; in the browser, any visit but this one.
long endedWriter() {
#ifdef __EMSCRIPTEN__
    return Files::writerId() == 1 ? 2 : Files::writerId() - 1;
#else
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
#endif
}
}  // namespace

TEST(SharedObject, AtStartTheTemporariesOfEndedWritersGoFromTheWholeFolder) {
    TempFolder tmp;
    const fs::path folder = Files::storageFolder();
    const std::string ended = std::to_string(endedWriter()), live = std::to_string(Files::writerId());
    struct Case {
        const char* name;
        bool stale;
    } cases[] = {
        {"plk.sol:ENDED:1.tmp", true},
        {"plk.sol.last:ENDED:12.tmp", true},
        {"levels/island_2.json:ENDED:3.tmp", true},  // a file no store opens
        {"a/b/c.bin:ENDED:4.tmp", true},
        {"plk.sol:LIVE:1.tmp", false},               // this process's own write
        {"plk.sol", false},
        {"notes:ENDED:1.txt", false},
        {"plk.sol:x:1.tmp", false},
        {"plk.sol:0:1.tmp", false},
        {":ENDED:1.tmp", false},
        {"plk.sol:ENDED:.tmp", false},
        {"plk.sol:ENDED.tmp", false},
    };
    auto place = [&](std::string name) {
        for (auto [word, id] : {std::pair{"ENDED", ended}, std::pair{"LIVE", live}})
            if (auto at = name.find(word); at != std::string::npos) name.replace(at, std::string(word).size(), id);
        return folder / name;
    };
    std::size_t stale = 0;
    for (const auto& c : cases) {
        writeText(place(c.name), "left behind");
        stale += c.stale ? 1 : 0;
    }
    EXPECT_EQ(Files::removeStaleTemporariesIn(folder), stale);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(place(c.name)), !c.stale) << c.name;
    EXPECT_EQ(Files::removeStaleTemporariesIn(folder), 0u);
    EXPECT_EQ(Files::removeStaleTemporariesIn(folder / "missing"), 0u);
}

TEST(SharedObject, ADamagedFileGoesAsideAndTheLastGoodCopyIsUsed) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a map claiming 2^63 entries", std::string("VKSO1\n\xbb\x7f\xff\xff\xff\xff\xff\xff\xff", 15)},
        {"an array claiming 2^63 entries", std::string("VKSO1\n\x9b\x7f\xff\xff\xff\xff\xff\xff\xff", 15)},
        {"100,000 nested arrays", "VKSO1\n" + std::string(100000, '\x81')},
        {"50,000 nested indefinite text strings", "VKSO1\n" + std::string(50000, '\x7f')},
        {"50,000 nested indefinite byte strings", "VKSO1\n" + std::string(50000, '\x5f')},
        {"50,000 nested indefinite strings as a key", "VKSO1\n\xa1" + std::string(50000, '\x7f')},
        {"a number, not a keyed object", std::string("VKSO1\n\x01", 7)},
        {"no signature", "{}"},
        {"cut in the middle", std::string("VKSO1\n\xa1\x65" "coi")},
    };
    for (const auto& c : cases) {
        for (const bool withCopy : {true, false}) {
            TempFolder tmp;
            const fs::path file = Files::storageFolder() / "plk.sol";
            {
                auto store = SharedObject::getLocal("plk");
                store->set("coins", 10);
                store->set("coins", 20);
            }
            if (!withCopy) fs::remove(SharedObject::lastGoodCopyFor(file));
            EXPECT_EQ(withCopy, fs::exists(SharedObject::lastGoodCopyFor(file)));
            writeText(file, c.bytes);

            CapturedDiagnostics diag;
            auto store = SharedObject::getLocal("plk");
            EXPECT_EQ(store->get("coins"), withCopy ? std::optional<Json>(10) : std::nullopt) << c.name;
            ASSERT_EQ(diag.errors.size(), 1u) << c.name;
            EXPECT_NE(diag.errors[0].find(file.string()), std::string::npos) << diag.errors[0];
            EXPECT_EQ(Files::readFile(fs::path(file) += ".corrupt"), toBytes(c.bytes)) << c.name;
            // The game goes on writing; the damaged file stays aside.
            store->set("coins", 30);
            EXPECT_EQ(SharedObject::decode(*Files::readFile(file))->at("coins"), 30);
        }
    }
}

TEST(SharedObject, EveryWriteKeepsTheContentItReplaces) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "plk.sol";
    {
        auto store = SharedObject::open(file);
        store->set("coins", 1);
        EXPECT_FALSE(fs::exists(SharedObject::lastGoodCopyFor(file)));
        store->set("coins", 2);
        store->set("coins", 3);
    }
    EXPECT_EQ(SharedObject::decode(*Files::readFile(SharedObject::lastGoodCopyFor(file)))->at("coins"), 2);
    // A store file lost between keeping its copy and the rename: the copy is used.
    fs::remove(file);
    CapturedDiagnostics diag;
    EXPECT_EQ(SharedObject::open(file)->get("coins"), Json(2));
    EXPECT_TRUE(diag.errors.empty());
    // Nothing but stores and their copies is left in the folder.
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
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

TEST(SharedObject, ABatchOfWritesReachesTheDiskInOneFlushAtItsOutermostEnd) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "plk.sol";
    auto store = SharedObject::open(file);
    store->set("before", 1);
    const uint64_t start = store->flushCount();

    store->beginBatch();
    for (int n = 0; n < 45; ++n) store->set("key" + std::to_string(n), n);
    store->remove("before");
    store->beginBatch();  // a batch inside a batch ends with it
    store->set("inner", true);
    store->endBatch();
    // Reads see the batch at once; the disk still holds the content from before it.
    EXPECT_EQ(store->get("key44"), Json(44));
    EXPECT_FALSE(store->has("before"));
    EXPECT_EQ(store->flushCount(), start);
    EXPECT_EQ(SharedObject::decode(*Files::readFile(file))->value("before", 0), 1);
    store->endBatch();
    EXPECT_EQ(store->flushCount(), start + 1);

    // A batch that changed nothing writes nothing.
    store->beginBatch();
    store->remove("absent");
    store->endBatch();
    EXPECT_EQ(store->flushCount(), start + 1);
    EXPECT_THROW(store->endBatch(), std::logic_error);

    const Json onDisk = *SharedObject::decode(*Files::readFile(file));
    EXPECT_EQ(onDisk, store->data());
    EXPECT_EQ(onDisk.size(), 46u);
}

TEST(SharedObject, AKillInsideABatchLeavesTheContentFromBeforeIt) {
    // The child writes one key durably, then a batch of many, and is killed
    // before the batch ends (or, in the second case, just after).
    for (const bool killAfterEnd : {false, true}) {
        TempFolder tmp;
        const fs::path file = tmp.path() / "plk.sol";
        const pid_t child = fork();
        if (child == 0) {
            auto store = SharedObject::open(file);
            store->set("coins", 10);
            store->beginBatch();
            store->set("coins", 99);
            for (int n = 0; n < 70; ++n) store->set("key" + std::to_string(n), n);
            if (killAfterEnd) store->endBatch();
            ::kill(::getpid(), SIGKILL);
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << killAfterEnd;
        CapturedDiagnostics diag;
        auto store = SharedObject::open(file);
        EXPECT_TRUE(diag.errors.empty());
        EXPECT_EQ(store->get("coins"), Json(killAfterEnd ? 99 : 10));
        EXPECT_EQ(store->has("key0"), killAfterEnd);
        EXPECT_EQ(store->has("key69"), killAfterEnd);
    }
}

TEST(SharedObject, ABatchTheDiskRefusesReachesItsEndAndLeavesTheContentOfTheDisk) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "plk.sol";
    auto store = SharedObject::open(file);
    store->set("a", 1);
    fs::remove(file);
    fs::create_directory(file);
    store->beginBatch();
    store->set("a", 2);
    store->set("b", 3);
    EXPECT_THROW(store->endBatch(), std::runtime_error);
    EXPECT_EQ(store->get("a"), Json(1));
    EXPECT_FALSE(store->has("b"));
    EXPECT_FALSE(store->inBatch());
}

TEST(SharedObject, TwoProcessesWritingOneStoreNeverFailNorLeaveADamagedFile) {
    // Two games are kept off one profile by its lock; a tool or a second
    // writer that bypasses it must still find every write taken and the file
    // whole at any instant. Each child writes its own key many times, reopens
    // the store now and then (opening clears what dead writers left), and
    // reads the file back after every write.
    TempFolder tmp;
    const fs::path file = tmp.path() / "plk.sol";
    SharedObject::open(file)->set("seed", 1);
    constexpr int WRITES = 150;
    std::vector<pid_t> children;
    for (const char* key : {"a", "b"}) {
        const pid_t child = fork();
        if (child == 0) {
            int failures = 0;
            auto store = SharedObject::open(file);
            for (int n = 0; n < WRITES; ++n) {
                try {
                    store->set(key, n);
                } catch (const std::exception&) {
                    ++failures;
                }
                std::ifstream in(file, std::ios::binary);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (!SharedObject::decode(Bytes(text.begin(), text.end()))) ++failures;
                if (n % 25 == 24) {
                    store.reset();
                    store = SharedObject::open(file);
                }
            }
            _exit(failures > 100 ? 100 : failures);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes or damaged reads in writer " << child;
    }
    CapturedDiagnostics diag;
    auto store = SharedObject::open(file);
    EXPECT_TRUE(diag.errors.empty());
    // The last write of one of the two is what the file holds.
    EXPECT_TRUE(store->get("a") == Json(WRITES - 1) || store->get("b") == Json(WRITES - 1)) << store->data().dump();
    // Nothing set aside as damaged, no temporary file left behind.
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "plk.sol" || name == "plk.sol.last") << name;
    }
}
