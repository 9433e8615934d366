/*
 * Checks the emulator's level store against real files in a temporary folder: which copy of a
 * level gets answered, how packs unpack, which series are deleted, and how a loader fills the
 * store from an update. Downloaded files lie under storage/levels and packed ones under
 * packed/levels, and the tests write to both by hand to set a scene. Timestamps live in the
 * fixture's save under last_level_timestamp, so a test that plants a value there calls make()
 * before it looks at the result. The loader test runs real HTTP requests against a local server,
 * while the last test only parses an update.
 */
#include <fstream>

#include "backend/mobile/emulator/data/HttpLevelFilesFetcher.h"
#include "backend/mobile/emulator/data/LevelsLoader.h"
#include "platform/runtime/LocalHttpServer.h"
#include "runtime/Files.h"
#include "src/backend/emulator/EmulatorFixture.h"
#include "src/backend/emulator/StoredZip.h"

using namespace game;
using runtime::Json;
namespace fs = std::filesystem;

class EmulatorLevelStore : public EmulatorFixture {
protected:
    fs::path storage() const { return tmp.path() / "storage"; }
    fs::path levels() const { return storage() / "levels"; }
    // The parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement and can be read at
    // once.
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A file that cannot be read answers "<missing>", which keeps it apart from an empty file and
    // makes a failed comparison say what happened.
    static std::string read(const fs::path& file) {
        auto bytes = runtime::Files::readFile(file);
        return bytes ? runtime::toString(*bytes) : std::string("<missing>");
    }
    static runtime::Bytes zip(const std::vector<std::pair<std::string, std::string>>& entries) { return storedZip(entries); }
    // Saves a pack and answers the error text, empty when it was saved.
    std::string savePack(bool series, const runtime::Bytes& bytes, double timestamp = 9) {
        // Both placeholders keep a failure from looking like the empty text that means success:
        // one stands when neither callback ran, the other when the error came without a message.
        // The callbacks write to this local, so the store has to answer before savePack returns.
        // Island packs go to island 4.
        std::string error = "<no answer>";
        auto done = [&] { error.clear(); };
        auto fail = [&](const LoadingError& e) { error = e.message.empty() ? "<empty error>" : e.message; };
        if (series)
            data->levels().saveSeries("encrypted", bytes, timestamp, done, fail);
        else
            data->levels().saveIsland(4, "encrypted", bytes, timestamp, done, fail);
        return error;
    }
};

TEST_F(EmulatorLevelStore, StoredTimestampsAreNeverOlderThanThePackedCopies) {
    // A bare number is not a map from series to stamp, so the packed stamps replace it whole.
    save.values["last_level_timestamp"] = 5;
    packedTimestamps = {{"encrypted", 10}};
    make();
    EXPECT_EQ(save.values["last_level_timestamp"], Json({{"encrypted", 10}}));

    // The larger stamp wins for each series: 12 beats the packed 10, and "other", which has no
    // packed copy, keeps its 3. Below, a stored 8 loses to 10.
    save.values["last_level_timestamp"] = {{"encrypted", 12}, {"other", 3}};
    make();
    EXPECT_EQ(save.values["last_level_timestamp"], Json({{"encrypted", 12}, {"other", 3}}));
    save.values["last_level_timestamp"] = {{"encrypted", 8}};
    make();
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 10);

    // The same rule holds while saving: stamp 7 leaves 10 in place and 70 replaces it. Both
    // callbacks may be null here.
    data->levels().saveLevel(1, 1, "encrypted", runtime::toBytes("{}"), 7, nullptr, nullptr);
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 10) << "an older file keeps the newer stamp";
    data->levels().saveLevel(1, 1, "encrypted", runtime::toBytes("{}"), 70, nullptr, nullptr);
    EXPECT_EQ(save.values["last_level_timestamp"]["encrypted"], 70);
}

TEST_F(EmulatorLevelStore, ALevelIsTakenFromTheDownloadedCopyThenThePackedOneThenTheLevelServer) {
    // The sources are added from the weakest to the strongest, so each new answer shows that the
    // added one takes precedence over those before it.
    auto& store = data->levels();
    EXPECT_FALSE(store.getLevelUrl("encrypted", 3, 7)) << "no copy and no level server: no address";
    store.setBaseLevelsURL("https://levels.example");
    EXPECT_EQ(store.getLevelUrl("encrypted", 3, 7), "https://levels.example/encrypted/3/7.json");
    // A packed file has an extra ".1" before its extension; the downloaded one below is plain
    // 7.json.
    write(tmp.path() / "packed" / "levels" / "encrypted" / "3" / "7.1.json", "packed");
    EXPECT_EQ(store.getLevelUrl("encrypted", 3, 7),
              ServerEmulatorLevelsData::fileUrl(tmp.path() / "packed" / "levels" / "encrypted" / "3" / "7.1.json"));
    write(levels() / "encrypted" / "3" / "7.json", "downloaded");
    EXPECT_EQ(store.getLevelUrl("encrypted", 3, 7), ServerEmulatorLevelsData::fileUrl(levels() / "encrypted" / "3" / "7.json"));
    // The level server's address is still set, so a missing answer comes from the refused name and
    // not from having nowhere to ask.
    for (const char* bad : {"..", "../x", "a/b", "", "en crypted", "x\\y"})
        EXPECT_FALSE(store.getLevelUrl(bad, 3, 7)) << bad;
}

// A web page's level files lie beside it, named by the packed index; a packed or
// downloaded copy still comes first, and the index's bad entries name nothing.
TEST_F(EmulatorLevelStore, ALevelLeftOutOfThePackageIsFetchedUnderTheNameItsIndexGives) {
    // The digest has 32 hex digits, and substr(1) below leaves 31. Every refused entry has its own
    // level number from 8 to 15, so a failure in the loop tells which entry was let through.
    const std::string digest = "0123456789abcdef0123456789abcdef";
    write(tmp.path() / "packed" / "levels" / "fetched.json",
          Json({{"encrypted/3/7", "level_encrypted_3_7_" + digest + ".json"},
                {"expert_encrypted/1/2", "level_expert_encrypted_1_2_" + digest + ".json"},
                {"encrypted/3/8", "../level_encrypted_3_8_" + digest + ".json"},  // not a bare name
                {"encrypted/3/9", "level_encrypted_3_9_" + digest.substr(1) + ".json"},  // no whole digest
                {"encrypted/3/10", "level_encrypted_3_10_" + digest + ".zip"},
                {"encrypted/3/11", 5},
                {"encrypted/3", "level_encrypted_3_12_" + digest + ".json"},  // no level
                {"encrypted/x/13", "level_encrypted_3_13_" + digest + ".json"},
                {"en crypted/3/14", "level_encrypted_3_14_" + digest + ".json"},
                {"encrypted/3/15/1", "level_encrypted_3_15_" + digest + ".json"}})
              .dump());
    // Only fetchedAddress differs from the fixture's places, so the stores below differ in nothing
    // else but the index file they find.
    auto placesWith = [&](std::string address) {
        auto p = places();
        p.fetchedAddress = std::move(address);
        return p;
    };
    // Built after the index is written. No level server is set on this store, so a refused entry
    // yields no address instead of falling back to one. The file name is appended straight to the
    // address, which therefore ends in a slash.
    ServerEmulatorLevelsData store(save, placesWith("https://game.example/content/packed/"));
    EXPECT_EQ(store.getLevelUrl("encrypted", 3, 7), "https://game.example/content/packed/level_encrypted_3_7_" + digest + ".json");
    EXPECT_EQ(store.getLevelUrl("expert_encrypted", 1, 2),
              "https://game.example/content/packed/level_expert_encrypted_1_2_" + digest + ".json");
    for (uint32_t level : {8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u})
        EXPECT_FALSE(store.getLevelUrl("encrypted", 3, level)) << level;
    // The loop asked for level 14 of "encrypted", which the index does not name. Asking with the
    // entry's own series shows that the name itself is refused.
    EXPECT_FALSE(store.getLevelUrl("en crypted", 3, 14));

    // The store is not rebuilt, yet it finds this file: packed copies are looked up when a level
    // is asked for.
    write(tmp.path() / "packed" / "levels" / "encrypted" / "3" / "7.1.json", "packed");
    EXPECT_EQ(store.getLevelUrl("encrypted", 3, 7),
              ServerEmulatorLevelsData::fileUrl(tmp.path() / "packed" / "levels" / "encrypted" / "3" / "7.1.json"));
    // A desktop build names no address: the index is not read.
    ServerEmulatorLevelsData desktop(save, placesWith(""));
    EXPECT_FALSE(desktop.getLevelUrl("expert_encrypted", 1, 2));
    // An index larger than its bound is not read.
    write(tmp.path() / "packed" / "levels" / "fetched.json",
          R"({"expert_encrypted/1/2": "level_expert_encrypted_1_2_)" + digest + R"(.json", "pad": ")" +
              std::string(ServerEmulatorLevelsData::MAX_FETCHED_INDEX_BYTES, ' ') + "\"}");
    // The pad alone is as long as the bound, so the text around it takes the file over. The JSON
    // is well formed and its entry is one that was accepted above, which leaves the size as the
    // reason for the refusal.
    ServerEmulatorLevelsData large(save, placesWith("https://game.example/content/packed/"));
    EXPECT_FALSE(large.getLevelUrl("expert_encrypted", 1, 2));
}

TEST_F(EmulatorLevelStore, PacksUnpackUnderTheirFolderAndBadEntriesWriteNothing) {
    // A series pack names its entries island/level.json, an island pack just level.json; the
    // latter's island comes from the call, so "5.json" lands in folder 4.
    EXPECT_EQ(savePack(true, zip({{"1/1.json", "a"}, {"1/2.json", "b"}, {"2/18.json", "c"}}), 30), "");
    EXPECT_EQ(read(levels() / "encrypted" / "2" / "18.json"), "c");
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 30);
    EXPECT_EQ(savePack(false, zip({{"5.json", "d"}})), "");
    EXPECT_EQ(read(levels() / "encrypted" / "4" / "5.json"), "d");

    // The first case puts a good entry before the bad one. Its 1/1.json already exists with the
    // text "a", so writing entries one by one while checking them would leave an "x" there.
    struct Case {
        const char* name;
        bool series;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"parent folder", true, {{"1/1.json", "x"}, {"../escape.json", "x"}}},
        {"parent inside", true, {{"1/../../escape.json", "x"}}},
        {"absolute", true, {{"/tmp/escape.json", "x"}}},
        {"backslash", false, {{"..\\escape.json", "x"}}},
        {"not a level file", false, {{"readme.txt", "x"}}},
        {"nested in an island pack", false, {{"1/2.json", "x"}}},
        {"island not a number", true, {{"a/1.json", "x"}}},
        {"level not a number", true, {{"1/x.json", "x"}}},
        {"too big", false, {{"1.json", std::string(ServerEmulatorLevelsData::MAX_LEVEL_FILE_BYTES + 1, 'x')}}},
    };
    for (const auto& c : cases) {
        // The refused packs carry stamp 99, above the 30 stored earlier, so a stamp taken from one
        // of them would show.
        const auto before = data->levels().getSeriesTimestamp("encrypted");
        EXPECT_NE(savePack(c.series, zip(c.entries), 99), "") << c.name;
        EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(levels() / "encrypted" / "1" / "1.json.tmp"));
    EXPECT_EQ(read(levels() / "encrypted" / "1" / "1.json"), "a") << "a refused pack writes nothing";
    EXPECT_FALSE(fs::exists(storage() / "escape.json"));
    EXPECT_FALSE(fs::exists(levels() / "escape.json"));

    std::vector<std::pair<std::string, std::string>> many;
    // The loop includes its bound, which makes one entry more than a pack may hold.
    for (std::size_t i = 0; i <= ServerEmulatorLevelsData::MAX_PACK_ENTRIES; ++i) many.push_back({std::to_string(i) + ".json", ""});
    EXPECT_NE(savePack(false, zip(many)), "");
    EXPECT_NE(savePack(false, runtime::toBytes("this is no zip")), "");
    std::string error;
    data->levels().saveSeries("../up", zip({{"1/1.json", "x"}}), 1, nullptr, [&](const LoadingError& e) { error = e.message; });
    EXPECT_NE(error, "");
}

TEST_F(EmulatorLevelStore, OnlyStoredSeriesThatAreNeitherKeptNorBuiltInAreDeletedAndOnlyUnderLevels) {
    // One series for each outcome: "encrypted" is in the list to keep, "expert_encrypted" is not
    // but survives as a built-in one, "gone" loses folder and stamp, and "nofolder" has nothing on
    // disk to delete.
    for (const char* series : {"encrypted", "expert_encrypted", "gone", "nofolder"}) {
        data->levels().setSeriesTimestamp(series, 1);
        if (std::string(series) != "nofolder") write(levels() / series / "1" / "1.json", "x");
    }
    // A stored name that is no series id never names a folder.
    write(storage() / "precious" / "keep.txt", "x");
    // Seen from storage/levels this name leads to storage/precious, where the file written above
    // would vanish if the stamp's name were used as a path.
    data->levels().setSeriesTimestamp("../precious", 1);
    bool done = false;
    data->levels().deleteUnnecessarySeries({"encrypted"}, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(fs::exists(levels() / "gone"));
    EXPECT_TRUE(fs::exists(levels() / "expert_encrypted" / "1" / "1.json"));
    EXPECT_TRUE(fs::exists(storage() / "precious" / "keep.txt"));
    const Json map = data->levels().getSeriesTimestampMap();
    EXPECT_FALSE(map.contains("gone"));
    EXPECT_TRUE(map.contains("nofolder")) << "a series without a folder keeps its stamp";
    EXPECT_TRUE(map.contains("expert_encrypted"));
}

TEST_F(EmulatorLevelStore, TheLoaderDownloadsWhatTheUpdateNamesAndSavesItInTheStore) {
    LocalHttpServer server;
    std::vector<std::string> asked;
    // Requests are handled on the server's threads while the list belongs to the test, hence the
    // lock around each push.
    std::mutex mutex;
    const auto seriesPack = zip({{"1/1.json", "s11"}, {"2/3.json", "s23"}});
    const auto islandPack = zip({{"2.json", "i42"}});
    // One route catches every path, so an unexpected request shows up in the list and also gets a
    // 404.
    server.server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(req.path);
        }
        if (req.path == "/expert_encrypted/all.zip")
            res.set_content(std::string(seriesPack.begin(), seriesPack.end()), "application/zip");
        else if (req.path == "/encrypted/4.zip")
            res.set_content(std::string(islandPack.begin(), islandPack.end()), "application/zip");
        else if (req.path == "/encrypted/4/3.json")
            res.set_content("l43", "application/json");
        else
            res.status = 404;
    });
    server.start();
    runtime::HttpClient http;
    // The outcome stays unset until the loader answers, then holds an empty text for success or
    // the error's message. The wait ends after 400 polls, so a load without an answer fails the
    // test instead of hanging it.
    auto loadAndWait = [&](const Json& update) {
        LevelsLoader loader(std::make_shared<HttpLevelFilesFetcher>(http));
        loader.setServerEmulatorData(data.get());
        std::optional<std::string> outcome;
        loader.load(update, [&] { outcome = ""; }, [&](const LoadingError& e) { outcome = e.message; });
        for (int i = 0; i < 400 && !outcome; ++i) http.waitAndPoll(25);
        return outcome;
    };

    const std::string base = server.url("");
    EXPECT_EQ(loadAndWait({{"url", base}, {"levels", Json::object()}}), "") << "nothing to load is done at once";
    EXPECT_TRUE(asked.empty());

    // The depth at which a number stands chooses the file: under a series it means all.zip, under
    // an island that island's zip, and under a level a single json. The level "x" and the series
    // "bad/id" are dropped without failing the rest, which leaves two requests.
    const Json update = {{"url", base},
                         {"levels", {{"expert_encrypted", 30}, {"encrypted", {{"4", 25}, {"5", {{"x", 1}}}}}, {"bad/id", 3}}}};
    ASSERT_EQ(loadAndWait(update), "");
    EXPECT_EQ(asked, (std::vector<std::string>{"/encrypted/4.zip", "/expert_encrypted/all.zip"}));
    EXPECT_EQ(read(levels() / "expert_encrypted" / "2" / "3.json"), "s23");
    EXPECT_EQ(read(levels() / "encrypted" / "4" / "2.json"), "i42");
    EXPECT_EQ(data->levels().getSeriesTimestamp("expert_encrypted"), 30);
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 25);

    ASSERT_EQ(loadAndWait({{"url", base}, {"levels", {{"encrypted", {{"4", {{"3", 26}}}}}}}}), "");
    EXPECT_EQ(read(levels() / "encrypted" / "4" / "3.json"), "l43");

    // Level 3 can be downloaded but level 9 gets a 404. Had level 3 been saved on arrival, the
    // stamp would be 90 instead of the 26 from the load before.
    const auto failed = loadAndWait({{"url", base}, {"levels", {{"encrypted", {{"4", {{"3", 90}, {"9", 91}}}}}}}});
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("RM IO_ERROR " + base + "/encrypted/4/9.json"), std::string::npos) << *failed;
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 26) << "nothing is saved before every download came";
}

TEST_F(EmulatorLevelStore, AnUpdateNamesOnlyWellFormedFilesAndNoMoreThanTheCap) {
    Json islands = Json::object();
    // The extra island puts the levels past the cap by 1 to 100; a cap of 250 would give 3 islands
    // and 300 levels.
    for (std::size_t i = 0; i < LevelsLoader::MAX_ENTRIES / 100 + 1; ++i) {
        Json levelsOfIsland = Json::object();
        for (int l = 1; l <= 100; ++l) levelsOfIsland[std::to_string(l)] = 1;
        islands[std::to_string(i + 1)] = levelsOfIsland;
    }
    // Neither key fits an island number: one is negative, the other is 2^32, which cut to 32 bits
    // would be 0. As plain numbers they would ask for island packs, so the kind check below would
    // catch them too.
    islands["-1"] = 5;
    islands["4294967296"] = 5;
    const auto entries = LevelsLoader::entriesOf({{"url", "https://l"}, {"levels", {{"encrypted", islands}, {"..", 1}}}});
    EXPECT_EQ(entries.size(), LevelsLoader::MAX_ENTRIES);
    for (const auto& e : entries) {
        EXPECT_EQ(e.seriesId, "encrypted");
        EXPECT_GE(e.islandId, 1u);
        EXPECT_EQ(e.kind, LevelsLoader::KIND_LEVEL);
    }
}
