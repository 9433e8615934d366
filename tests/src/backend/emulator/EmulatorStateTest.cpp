/*
 * Checks the emulator's state as a whole: what a first start writes, what a login answer fills in
 * or is refused for, and what clear and a restart leave behind. Calling make() again stands for a
 * restart, since it builds the data anew over the same save. The tests therefore look both at the
 * live records and at save.values, the only thing carried from one start to the next.
 */
#include <fstream>

#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

namespace {
Json readJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in);
}
}  // namespace

class EmulatorState : public EmulatorFixture {};

TEST_F(EmulatorState, AFirstStartWritesEveryKeyWithItsDefaultAndASecondStartKeepsWhatWasStored) {
    const Json table = readJson(VELKARO_TEST_DATA "/emulator/first_start_keys.json");
    for (const auto& [key, expected] : table.items()) {
        ASSERT_TRUE(save.isPropertyExists(key)) << key;
        // The installation date comes from the clock, so it is compared with now() instead of the
        // value in the table.
        if (key == "constants_installationDate")
            EXPECT_EQ(save.values[key], now()) << key;
        else
            EXPECT_EQ(save.values[key], expected) << key;
    }
    // The loop shows that each listed key exists; equal sizes show that no key outside the table
    // was written. A new stored key therefore needs an entry in first_start_keys.json.
    EXPECT_EQ(save.values.size(), table.size());

    data->profile().addCoins(300);
    data->progress().completeLevel(LevelId(1, 2), 50, {true, false, false});
    clock.advance(5 * MINUTE);
    // After the restart, five minutes later, the date must still be that of the first start, and
    // the coins and stars must not fall back to defaults.
    make();
    EXPECT_EQ(data->profile().coins(), 300);
    EXPECT_EQ(data->progress().toObject()["1"]["2"]["stars"], 1);
    EXPECT_EQ(save.values["constants_installationDate"], now() - 5 * MINUTE);
}

TEST_F(EmulatorState, ALoginAnswerFillsTheRecordsAndClearLeavesWhatIsNotTheServersToRebuild) {
    const Json login = serverLoginAnswer({{"islands", {{{"id", 1}}}},
                                          {"market", {{"main", 1}}},
                                          {"sale", {{"type", "FlashSale"}}},
                                          {"totem", {{"island", 2}}},
                                          {"bonuses", {{"streak", 3}}},
                                          {"progress", {{"1", {{"1", {{"score", 10}, {"stars", 1}}}}}}},
                                          {"rewards", {{{"type", "small_request"}, {"from_user", "f"}}}}});
    // These two values are set on the device and are not among the fields passed to the login
    // answer, so both the login and clear must leave them alone.
    data->socialId().setValue("soc");
    data->levels().setSeriesTimestamp("encrypted", 44);
    const Json installed = save.values["constants_installationDate"];
    // Moving the clock makes a rewritten installation date differ from the one noted above.
    clock.advance(MINUTE);
    // parseLoginData returns something that tests true when it refuses an answer, so false here
    // means it was accepted.
    ASSERT_FALSE(data->parseLoginData(login["data"], login["profile"]));
    EXPECT_EQ(data->profile().coins(), 700);
    EXPECT_EQ(data->profile().serverName(), "s1");
    EXPECT_EQ(data->constants().toObject()["islands_count"], 13);
    EXPECT_EQ(save.values["constants_islands_count"], 13);
    EXPECT_EQ(data->mail().getRewards().size(), 1u);
    EXPECT_EQ(save.values["totem_data"]["island"], 2);

    // Clear is selective: social id, market, level timestamps, installation date and server name
    // stay, while progress, sale and rewards are emptied and coins return to 5000.
    data->clear();
    EXPECT_EQ(save.values["social_id"], "soc");
    EXPECT_EQ(save.values["market"], Json({{"main", 1}}));
    EXPECT_EQ(save.values["last_level_timestamp"]["encrypted"], 44);
    EXPECT_EQ(save.values["constants_installationDate"], installed) << "the first installation date stays";
    EXPECT_EQ(save.values["progress"], Json::object());
    EXPECT_EQ(save.values["sale"], nullptr);
    EXPECT_EQ(data->profile().coins(), 5000);
    EXPECT_EQ(data->profile().serverName(), "s1");
    EXPECT_TRUE(data->mail().getRewards().empty());
}

TEST_F(EmulatorState, AnAnswerWithoutWhatALoginNeedsIsRefusedAndChangesNothing) {
    const Json good = serverLoginAnswer();
    struct Case {
        const char* name;
        Json data, profile;
    } cases[] = {
        {"no constants", Json{{"prices", Json::object()}}, good["profile"]},
        {"no prices", Json{{"constants", Json::object()}}, good["profile"]},
        {"constants not an object", Json{{"constants", 5}, {"prices", Json::object()}}, good["profile"]},
        {"no profile", good["data"], nullptr},
        {"no lives", good["data"], Json{{"coins", 3}}},
        {"lives not an object", good["data"], Json{{"coins", 3}, {"lives", 3}}},
    };
    // A balance of 42 makes a partial write visible: the profiles without usable lives carry 3
    // coins, which would replace it if coins were stored before lives were checked.
    data->profile().addCoins(42);
    const auto before = save.values;
    for (const auto& c : cases) {
        EXPECT_TRUE(data->parseLoginData(c.data, c.profile)) << c.name;
        // The whole save is compared after each case, so an answer must be checked in full before
        // its first write.
        EXPECT_EQ(save.values, before) << c.name;
    }
}

TEST_F(EmulatorState, ConstantsAbsentFromAnAnswerStoreNoValueAndClearPutsTheResetOnesBack) {
    // The answer's totem_available is stored as constants_is_totem_available and handed out under
    // its short name again.
    data->constants().parse({{"totem_available", true}, {"show_comics", true}});
    EXPECT_EQ(save.values["constants_is_totem_available"], true);
    EXPECT_EQ(data->constants().toObject()["totem_available"], true);
    // Parsing stores null for a constant the answer lacks, and the getter then falls back to 5.
    // Clear writes the 5 itself into the save.
    EXPECT_EQ(save.values["constants_max_lives_count"], nullptr);
    EXPECT_EQ(data->constants().maxLivesCount(), 5u);
    data->constants().clear();
    EXPECT_EQ(save.values["constants_max_lives_count"], 5);
    EXPECT_EQ(save.values["constants_show_comics"], true);
    EXPECT_EQ(save.values["constants_is_totem_available"], false);
}

TEST_F(EmulatorState, MailLastsOverARestartUntilTakenAndAForeignStoredValueIsBounded) {
    data->mail().parse({{"rewards", {{{"type", "big_request"}, {"from_user", "f"}}, {{"type", "small_request"}, {"from_user", "f"}}}},
                        {"requestsTo", {{{"type", "life"}, {"from_user", "g"}}}}});
    make();
    ASSERT_EQ(data->mail().getRewards().size(), 2u) << "the untaken rewards are still there after a restart";
    EXPECT_EQ(data->mail().getRequestsTo().size(), 1u);
    const int64_t coins = data->profile().coins();
    // A reward is picked by its type and sender; both stored rewards come from f, so the type
    // decides. Taking this one pays 3000 coins.
    data->mail().takeReward("big_request", "f");
    make();
    EXPECT_EQ(data->mail().getRewards(), Json::array({{{"type", "small_request"}, {"from_user", "f"}}}))
        << "a taken reward is gone for good";
    EXPECT_EQ(data->profile().coins(), coins + 3000);

    // Whatever else lies under the key is kept only as lists of records, at most MAX_RECORDS each.
    Json many = Json::array();
    // With the 7 pushed below, the list holds MAX_RECORDS + 6 entries, of which MAX_RECORDS must
    // remain.
    for (std::size_t i = 0; i < ServerEmulatorMailData::MAX_RECORDS + 5; ++i) many.push_back({{"type", "small_request"}});
    many.push_back(7);
    struct Case {
        const char* name;
        Json stored;
        std::size_t rewards;
    } cases[] = {
        {"not an object", "junk", 0},
        {"rewards not a list", {{"rewards", {{"type", "x"}}}}, 0},
        {"too many records", {{"rewards", many}}, ServerEmulatorMailData::MAX_RECORDS},
    };
    for (const auto& c : cases) {
        // The value is planted before make() because the mail is read from the save when the data
        // is built.
        save.values[ServerEmulatorMailData::KEY] = c.stored;
        make();
        EXPECT_EQ(data->mail().getRewards().size(), c.rewards) << c.name;
        // Not one of the stored values holds a usable requestsFrom, yet callers must still get a
        // list.
        EXPECT_TRUE(data->mail().getRequestsFrom().is_array()) << c.name;
    }
}
