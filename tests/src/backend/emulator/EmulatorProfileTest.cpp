/*
 * Checks how the emulator's profile, level progress and client values change, and in what form
 * they are stored and handed out. Each test feeds records in through parse or through calls such
 * as addCoins, then compares the object handed out, the raw keys in save.values, or both. Time
 * comes from the fixture's clock, so refill times compare exactly. Steps within a test build on
 * each other: getChanges reports against the previous call, so moving or adding one alters what
 * the next returns.
 */
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

class EmulatorProfile : public EmulatorFixture {
protected:
    // Stores a count and an absolute time for the next life; a negative offset puts that time in
    // the past, and no offset stores null.
    void setLives(uint32_t count, std::optional<int64_t> nextInMinutes) {
        data->profile().parse({{"lives", {{"count", count},
                                          {"nextLifeTS", nextInMinutes ? Json(now() + *nextInMinutes * MINUTE) : Json()}}}});
    }
};

// A period is 20 minutes. With 3 lives and a time 10 minutes past, one life is due and the next
// comes in 10 minutes: 4 lives. At 30 minutes past, two are due, which reaches the cap of 5 and
// stops the clock. A time exactly now counts as due. Without a time the count goes straight to 5,
// while 7 lives stay 7 and keep their clock.
TEST_F(EmulatorProfile, TheLivesClockGivesOneLifePerWholePeriodUpToTheCap) {
    struct Case {
        uint32_t count;
        std::optional<int64_t> nextInMinutes;  // none: no refill runs
        uint32_t expectedCount;
        std::optional<int64_t> expectedNextInMs;  // none: no nextTime in the form
    } cases[] = {
        {3, -50, 5, std::nullopt},
        {3, -10, 4, 10 * MINUTE},
        {3, -30, 5, std::nullopt},
        {3, -20, 5, std::nullopt},
        {3, 0, 4, 20 * MINUTE},
        {2, -1, 3, 19 * MINUTE},
        {3, std::nullopt, 5, std::nullopt},
        {4, 5, 4, 5 * MINUTE},
        {5, 5, 5, std::nullopt},
        {7, 5, 7, 5 * MINUTE},
    };
    for (const auto& c : cases) {
        setLives(c.count, c.nextInMinutes);
        // Building the form settles the overdue lives, so it must come before the check of the
        // saved lives_nextTime, where -1 means no refill runs.
        const Json form = data->profile().toObject()["lives"];
        const std::string label = std::to_string(c.count) + " lives, next at " +
                                  (c.nextInMinutes ? std::to_string(*c.nextInMinutes) : "none");
        EXPECT_EQ(form["count"], c.expectedCount) << label;
        if (c.expectedNextInMs) {
            EXPECT_EQ(form["nextTime"], *c.expectedNextInMs) << label;
            EXPECT_EQ(form["nextLifeTS"], now() + *c.expectedNextInMs) << label;
        } else {
            EXPECT_FALSE(form.contains("nextTime")) << label;
            EXPECT_EQ(save.values["lives_nextTime"], -1) << label;
        }
    }
}

TEST_F(EmulatorProfile, ALifeIsSpentFromTheStoredCountAndStartsTheRefillOnlyWhenNoneRuns) {
    // A life has been due for five minutes, yet the spend is refused with null, because parse left
    // the stored count at 0.
    setLives(0, -5);
    EXPECT_TRUE(data->profile().spendLife().is_null()) << "the stored count is tested before the refill";

    setLives(5, std::nullopt);
    Json spent = data->profile().spendLife();
    EXPECT_EQ(spent["lives"]["count"], 4);
    EXPECT_EQ(spent["lives"]["nextLifeTS"], now() + 20 * MINUTE);

    // Five of the 20 minutes pass, so the second spend must report 15 left; restarting the clock
    // would give 20.
    clock.advance(5 * MINUTE);
    spent = data->profile().spendLife();
    EXPECT_EQ(spent["lives"]["count"], 3);
    EXPECT_EQ(spent["lives"]["nextTime"], 15 * MINUTE) << "a running refill keeps its time";
}

TEST_F(EmulatorProfile, AddingLivesIsAllOrNothingAndWildCardsNeverGoBelowZero) {
    setLives(4, 10);
    // 4 + 2 would pass the cap of 5, so nothing is added rather than one life. 4 + 1 fits, and
    // reaching the cap drops the running refill.
    data->profile().addLives(2);
    EXPECT_EQ(data->profile().lives(), 4u);
    data->profile().addLives(1);
    EXPECT_EQ(data->profile().lives(), 5u);
    EXPECT_FALSE(data->profile().toObject()["lives"].contains("nextTime"));

    data->profile().addWildCards(-1);
    EXPECT_EQ(data->profile().wildCards(), 0u);
}

TEST_F(EmulatorProfile, CoinsNeverGoBelowZeroAndTheProfileNeverHandsOutANegativeCount) {
    data->profile().addCoins(100);
    data->profile().addCoins(-250);
    EXPECT_EQ(data->profile().coins(), 0);
    // A negative value is planted directly in the save to show that reading bounds it too; the
    // parse below shows the bound on storing.
    save.values["coins"] = -40;
    make();
    EXPECT_EQ(data->profile().toObject()["coins"], 0);
    data->profile().parse({{"coins", -9}, {"lives", {{"count", 1}}}});
    EXPECT_EQ(save.values["coins"], 0);
}

TEST_F(EmulatorProfile, TheChangeDiffCarriesWhatChangedSinceTheLastOne) {
    data->profile().parse({{"coins", 100}, {"lives", {{"count", 5}, {"refillFree", false}}}, {"wildCards", 2},
                           {"boosters", {"A", "B", "A"}}, {"userId", "u"}});
    const Json first = data->profile().getChanges();
    EXPECT_EQ(first, Json({{"coins", 100},
                           {"wildCards", 2},
                           {"lives", {{"count", 5}, {"refillFree", false}}},
                           {"boosters", {{"A", 2}, {"B", 1}}}}))
        << "after a rebuild the snapshot is empty";
    // Unlike the other fields, lives stays in the diff when nothing changed, as an empty object.
    EXPECT_EQ(data->profile().getChanges(), Json({{"lives", Json::object()}}));

    data->profile().addCoins(5);
    data->profile().spendLife();
    data->profile().removeBooster("B");
    const Json third = data->profile().getChanges();
    EXPECT_EQ(third["coins"], 105);
    EXPECT_EQ(third["lives"]["count"], 4);
    // The diff carries the absolute time of the next life, not the remaining milliseconds that the
    // full form adds.
    EXPECT_EQ(third["lives"]["nextLifeTS"], now() + 20 * MINUTE);
    EXPECT_FALSE(third["lives"].contains("nextTime"));
    // Boosters go out as the whole remaining set of counts, so the removed B shows only by its
    // absence.
    EXPECT_EQ(third["boosters"], Json({{"A", 2}}));
    EXPECT_FALSE(third.contains("wildCards"));
}

TEST_F(EmulatorProfile, AServerProfileWithoutBoostersStoresNoneAndClearKeepsTheServerName) {
    data->profile().parse({{"lives", {{"count", 2}}}, {"boosters", {"A"}}, {"server", "s9"},
                           {"freeAdditionalCardsAvailable", false}});
    // The same profile without its boosters must empty the stored list, not leave the earlier A in
    // place.
    data->profile().parse({{"lives", {{"count", 2}}}, {"server", "s9"}, {"freeAdditionalCardsAvailable", false}});
    EXPECT_EQ(save.values["boosters"], Json::array());
    EXPECT_FALSE(data->profile().isAddCardsFree());
    data->profile().clear();
    EXPECT_EQ(data->profile().serverName(), "s9");
    EXPECT_EQ(data->profile().coins(), 5000);
    EXPECT_TRUE(data->profile().isAddCardsFree());
}

TEST_F(EmulatorProfile, ProgressKeepsTheBestScoreAndEveryStarAndHandsOutCopies) {
    data->progress().completeLevel(LevelId(2, 5), 900, {true, false, false});
    // The lower score leaves 900 standing, while the stars merge as bits: first star 1, first two
    // 3, together 3. The third star alone is 4.
    data->progress().completeLevel(LevelId(2, 5), 700, {true, true, false});
    data->progress().completeLevel(LevelId(3, 4, true), 10, {false, false, true});
    const Json record = Json({{"score", 900}, {"stars", 3}});
    EXPECT_EQ(save.values["progress"]["2"]["5"], record);
    EXPECT_EQ(save.values["progress_changes"]["2"]["5"], record);
    EXPECT_EQ(save.values["progress"]["3"]["4"]["stars"], 4) << "an expert level files under its island and level";

    Json copy = data->progress().toObject();
    copy["2"]["5"]["score"] = 1;
    EXPECT_EQ(data->progress().toObject()["2"]["5"]["score"], 900);

    // Reading the changes also empties them, so the second call returns an empty object.
    EXPECT_EQ(data->progress().getChanges()["2"]["5"], record);
    EXPECT_EQ(data->progress().getChanges(), Json::object());

    // Server progress merges into what is stored: the score rises to 950 and stars 3 and 4 combine
    // to 7.
    data->progress().parse({{"2", {{"5", {{"score", 950}, {"stars", 4}}}}}, {"x", {{"1", {{"score", 1}}}}}});
    EXPECT_EQ(data->progress().toObject()["2"]["5"], Json({{"score", 950}, {"stars", 7}}));
    EXPECT_FALSE(data->progress().toObject().contains("x")) << "an island key that is no number is skipped";
}

TEST_F(EmulatorProfile, ClientValuesUpdatesReplaceAppendAndExpire) {
    data->clientValues().parse(Json::array({{{"key", "bgState"}, {"value", 2}}, {{"key", "old"}, {"value", 1}}}));
    // The first list replaces bgState where it stands and appends new; the second names the keys
    // to drop. A null second list drops nothing.
    data->clientValues().update(Json::array({{{"key", "bgState"}, {"value", 1}}, {{"key", "new"}, {"value", 5}, {"expire", 9}}}),
                                Json::array({"old"}));
    EXPECT_EQ(save.values["client_values"],
              Json::array({{{"key", "bgState"}, {"value", 1}}, {{"key", "new"}, {"value", 5}, {"expire", 9}}}));
    data->clientValues().update(Json::array(), nullptr);
    EXPECT_EQ(data->clientValues().toObject().size(), 2u);
}
