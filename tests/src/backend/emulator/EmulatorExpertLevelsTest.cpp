// The expert levels on the offline emulator: "expert_levels"/"map_and_progress"
// answers the expert packs' catalogue packed with the levels and the mirror's
// expert results, an expert round's win is kept apart from the islands' levels
// of the same numbers, and a catalogue that is not well formed is refused.
#include <fstream>

#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorExpertPacks.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "backend/mobile/emulator/handlers/expert/ExpertLevelsEmulatorHandlers.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

namespace {

// Builds a pack whose level ids run from 1 to `levels` without a gap, so pack(1, 3) holds levels
// 1, 2 and 3. The tests use the same value as file content and as the expected answer, so it must
// carry just the fields the handler passes on.
Json pack(uint32_t id, uint32_t levels) {
    Json list = Json::array();
    for (uint32_t l = 1; l <= levels; ++l)
        list.push_back({{"id", l}, {"is_hard", false}, {"price", 900}, {"boosters", {"MagicEye"}}});
    return {{"id", id}, {"levels", list}};
}

// The table's handlers work on the object `data` points to when the table is built. make()
// destroys that object, so after a make() read `data` directly or build a new table before sending
// again. The table is a member of the derived class and therefore goes before the base destructor
// releases `data`.
class EmulatorExpertLevels : public EmulatorFixture {
protected:
    EmulatorExpertLevels() { table = makeEmulatorHandlerTable(*data, [] { return std::unique_ptr<ILevelsLoader>(); }); }
    // Replaces the whole catalogue file under the packed folder that places() names. The temporary
    // stream closes at the end of its statement, so the text is complete on disk before the next
    // command is sent.
    void writeCatalogue(const std::string& text) {
        const auto file = tmp.path() / "packed" / ServerEmulatorExpertPacks::FILE;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Puts a level file where a request looks for it, as series/pack/level.1.json. The series must
    // be one of the folder names in the login's constants: "encrypted" for main levels,
    // "expert_encrypted" for expert ones.
    void packLevel(const char* series, uint32_t pack, uint32_t level) {
        const auto path = tmp.path() / "packed" / "levels" / series / std::to_string(pack) / (std::to_string(level) + ".1.json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "{}";
    }
    // Splits "title/event" at the first slash; a command the table lacks throws from at(). A
    // missing answer is recorded as a failure and replaced by an empty response, because ASSERT
    // cannot be used in a function that returns a value.
    BackendResponse send(const std::string& command, Json messageData = nullptr) {
        const auto slash = command.find('/');
        BackendMessage m(command.substr(0, slash), command.substr(slash + 1), std::move(messageData));
        auto r = run(*table.at(command), m);
        EXPECT_TRUE(r) << command;
        return r ? *r : BackendResponse();
    }
    // A truthy result of parseLoginData means the login was not taken. The constants are set as
    // well, since the fixture's constructor has reset them. A failed ASSERT leaves this helper but
    // not the test that called it.
    void loggedIn() {
        const Json login = serverLoginAnswer();
        ASSERT_FALSE(data->parseLoginData(login["data"], login["profile"]));
        Constants::init(login["data"]["constants"]);
    }
    EmulatorHandlerTable table;
};

}  // namespace

TEST_F(EmulatorExpertLevels, TheMapIsThePackedCatalogueAndTheProgressTheExpertWinsAlone) {
    loggedIn();
    writeCatalogue(Json::array({pack(1, 3)}).dump());
    // Both series get a file for 1/1, so the two requests below differ in nothing but the expert
    // flag.
    packLevel("encrypted", 1, 1);
    packLevel("expert_encrypted", 1, 1);
    BackendResponse first = send("expert_levels/map_and_progress");
    ASSERT_FALSE(first.hasError()) << first.error().dump();
    EXPECT_EQ(first.data()["map"], Json::array({pack(1, 3)}));
    EXPECT_EQ(first.data()["progress"], Json::object());

    // A main win of 1-1, then an expert win of pack 1 level 1: the expert
    // result goes to the expert record and leaves the island's level alone.
    send("game/request_level", {{"island", 1}, {"level", 1}});
    // No "game" member is sent: the end is settled against the level of the last request. Star
    // flags are stored as bits, first star lowest, so {true, false, false} becomes 1 and three
    // stars become 1 + 2 + 4 = 7.
    send("game/end", {{"result", {{"win", true}, {"score", 500}, {"stars", {true, false, false}}}}});
    ASSERT_FALSE(send("game/request_level", {{"island", 1}, {"level", 1}, {"expert", true}}).hasError());
    send("game/end", {{"game", {{"island", 1}, {"level", 1}, {"expert", true}}},
                      {"result", {{"win", true}, {"score", 2400}, {"stars", {true, true, true}}}}});
    // The expert win had the higher score, 2400 against 500, and more stars. A record shared by
    // both series would show those values here.
    EXPECT_EQ(data->progress().toObject()["1"]["1"], Json({{"score", 500}, {"stars", 1}}));

    // What the command carries is not read: a forged map or progress changes nothing.
    BackendResponse after = send("expert_levels/map_and_progress",
                                 {{"map", Json::array({pack(1, 99)})}, {"progress", {{"1", {{"2", {{"score", 1}, {"stars", 7}}}}}}}});
    ASSERT_FALSE(after.hasError());
    EXPECT_EQ(after.data()["map"], Json::array({pack(1, 3)}));
    // The level and pack numbers are text keys in this object. Level 2 from the command's own
    // progress must not appear beside the level 1 that was really won.
    EXPECT_EQ(after.data()["progress"], Json({{"1", {{"1", {{"score", 2400}, {"stars", 7}}}}}}));
    EXPECT_EQ(data->expertProgress().passedLevelsCount(), 1u);

    // The expert record lasts on the device's save.
    make();
    // make() has built a new state over the same MemorySave, so these values can have come from
    // nowhere but the save.
    EXPECT_EQ(data->expertProgress().toObject()["1"]["1"]["stars"], 7);
    EXPECT_EQ(data->progress().toObject()["1"]["1"]["stars"], 1);
}

TEST_F(EmulatorExpertLevels, ACatalogueThatIsMissingTooBigOrMalformedIsRefusedWithNoData) {
    loggedIn();
    // Each test has its own temporary folder, and nothing has been written to this one yet.
    BackendResponse none = send("expert_levels/map_and_progress");
    EXPECT_TRUE(none.hasError()) << "no packed catalogue";
    EXPECT_TRUE(none.data().is_null());

    const Json good = pack(1, 2);
    // Both helpers change one field in a copy of a good pack, so each case is wrong for a single
    // reason. levelWith touches the first level alone: an id of 2 there gives the ids 2, 2 instead
    // of 1, 2.
    auto with = [&](const char* key, Json value) {
        Json p = good;
        p[key] = std::move(value);
        return Json::array({p});
    };
    auto levelWith = [&](const char* key, Json value) {
        Json p = good;
        p["levels"][0][key] = std::move(value);
        return Json::array({p});
    };
    // The text is stored raw because some cases are not JSON at all. Limits are passed by the
    // smallest step where that matters, as with MAX_LEVELS_PER_PACK + 1. The "too big" text is a
    // valid list padded with spaces, so its size is its one flaw.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "[{\"id\": 1,"},
        {"not a list", Json::object().dump()},
        {"an empty list", Json::array().dump()},
        {"a pack that is not an object", Json::array({1}).dump()},
        {"a pack id that is not the next", Json::array({pack(2, 2)}).dump()},
        {"two packs of one id", Json::array({pack(1, 2), pack(1, 2)}).dump()},
        {"a pack id that is text", with("id", "1").dump()},
        {"a pack without levels", with("levels", Json::array()).dump()},
        {"levels that are not a list", with("levels", "12").dump()},
        {"too many levels", Json::array({pack(1, uint32_t(ServerEmulatorExpertPacks::MAX_LEVELS_PER_PACK + 1))}).dump()},
        {"a level id out of order", levelWith("id", 2).dump()},
        {"a negative level id", levelWith("id", -1).dump()},
        {"a level without a price", levelWith("price", nullptr).dump()},
        {"a negative price", levelWith("price", -5).dump()},
        {"a price beyond any", levelWith("price", 1e12).dump()},
        {"a hard flag that is text", levelWith("is_hard", "yes").dump()},
        {"boosters that are not a list", levelWith("boosters", "MagicEye").dump()},
        {"a booster that is not text", levelWith("boosters", Json::array({7})).dump()},
        {"an empty booster id", levelWith("boosters", Json::array({""})).dump()},
        {"a booster id too long", levelWith("boosters", Json::array({std::string(200, 'x')})).dump()},
        {"too many boosters", levelWith("boosters", Json(std::vector<std::string>(40, "MagicEye"))).dump()},
        {"too deep", std::string(5000, '[') + std::string(5000, ']')},
        {"too big", "[" + std::string(ServerEmulatorExpertPacks::MAX_FILE_BYTES, ' ') + pack(1, 1).dump() + "]"},
    };
    for (const auto& c : cases) {
        writeCatalogue(c.text);
        BackendResponse r = send("expert_levels/map_and_progress");
        EXPECT_TRUE(r.hasError()) << c.what;
        EXPECT_TRUE(r.data().is_null()) << c.what;
    }
    // Extra fields of a good catalogue are not passed on.
    Json extra = Json::array({good});
    // One extra field sits on the pack and one on a level, so both depths are checked. The answer
    // must equal `good`, which holds neither.
    extra[0]["secret"] = "x";
    extra[0]["levels"][0]["coins"] = 1000000;
    writeCatalogue(extra.dump());
    BackendResponse r = send("expert_levels/map_and_progress");
    ASSERT_FALSE(r.hasError());
    EXPECT_EQ(r.data()["map"], Json::array({good}));
}

TEST_F(EmulatorExpertLevels, TheLocalServerAnswersTheQueuedCommandAndTheLoginCountsPassedExpertLevels) {
    loggedIn();
    writeCatalogue(Json::array({pack(1, 2)}).dump());
    // The third argument of LevelId marks an expert level. Both levels are recorded, but level 2
    // with a score of 0 and no stars, which is what separates a recorded level from a passed one.
    data->expertProgress().completeLevel(LevelId(1, 1, true), 2000, {true, true, false});
    data->expertProgress().completeLevel(LevelId(1, 2, true), 0, {false, false, false});
    LocalEmulatorServer local(*data, Json::object());
    const BackendResponse answer = local.answer(BackendMessage("expert_levels", "map_and_progress", nullptr));
    ASSERT_FALSE(answer.hasError());
    EXPECT_EQ(answer.data()["map"], Json::array({pack(1, 2)}));
    EXPECT_EQ(answer.data()["progress"]["1"]["1"]["stars"], 3);
    EXPECT_EQ(local.loginAnswer()["data"]["lastExpertLevel"], 1) << "one expert level has stars";

    // The same server object has just answered from a good catalogue, so the refusal shows that
    // the file is read again for each command.
    writeCatalogue("[]");
    EXPECT_TRUE(local.answer(BackendMessage("expert_levels", "map_and_progress", nullptr)).hasError());
}

// The catalogue shipped with the game passes the check, level for level with its files.
TEST(ShippedExpertPacks, TheCatalogueIsWellFormedAndEachLevelHasItsFile) {
    // This reads the source tree's own content, not a temporary folder, so a change to the shipped
    // catalogue or level files can fail it.
    const std::filesystem::path content = std::filesystem::path(VELKARO_SOURCE_DIR) / "content";
    std::string error;
    const auto packs = ServerEmulatorExpertPacks::read(content, error);
    ASSERT_TRUE(packs) << error;
    // The check goes from catalogue to files: a level file that no pack lists goes unnoticed.
    // EXPECT lets one run name all the missing files.
    for (const auto& p : *packs)
        for (const auto& level : p["levels"]) {
            const auto file = content / "levels" / "expert_encrypted" / std::to_string(p["id"].get<uint32_t>()) /
                              (std::to_string(level["id"].get<uint32_t>()) + ".1.json");
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        }
}
