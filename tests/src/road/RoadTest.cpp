// The whole road in the real program, driven as a player drives it: the boot
// screen, Play, the island map, a level mark, the start-level dialog, a round
// played by taps on its cards and deck, the victory and the way back to the map.
// Each run is `velkaro --headless --script` on a profile of its own, and once
// more in a real window under Xvfb, driven by xdotool; pictures of every step
// are kept in build/<preset>/screenshots/road/.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RoadKit.h"
#include "display/Bitmap.h"
#include "display/Point.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;

namespace {

using road::append;
using road::GameRun;
using road::milestones;
using road::Profile;
using road::toTheMap;
using road::throughTheIntro;
using road::tutorialFirstLevelLine;

// The level's stored winning line for its seed (written by the level generator).
struct Line {
    uint64_t seed = 0;
    std::vector<std::string> moves;  // "c<id>" a field card, "d" the deck
};

Line storedLine(int island, int level) {
    const fs::path file = fs::path(VELKARO_SOURCE_DIR) / "content/levels/encrypted" / std::to_string(island) /
                          (std::to_string(level) + ".1.json");
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in);
    Line line;
    line.seed = doc.at("figures").at("seed").get<uint64_t>();
    std::istringstream moves(doc.at("figures").at("solution").get<std::string>());
    for (std::string m; moves >> m;) line.moves.push_back(m);
    return line;
}


fs::path shotPath(const std::string& name) { return road::shotPath("road", name); }
display::Bitmap loadShot(const std::string& name) { return road::loadShot("road", name); }

// The centre of what a `locate` command found, in pixels of the run's pictures.
display::Point located(const std::string& out, const std::string& path, int nth = 1) {
    const std::string head = "velkaro: script: " + path + " at ";
    size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = out.find(head, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no location of " << path << " in:\n" << out;
            return {};
        }
    }
    float x = 0, y = 0, w = 0, h = 0;
    std::istringstream(out.substr(at + head.size())) >> x >> y >> w >> h;
    return {x + w / 2, y + h / 2};
}

struct Rgb {
    int r, g, b;
};
Rgb pixel(const display::Bitmap& shot, display::Point p) {
    const uint32_t argb = shot.getPixel(int(p.x), int(p.y));
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}
// Whether the mark around `centre` shows the blue stone of an open level (current
// or passed); a locked mark is a grey stone with a dark lock.
bool blueStone(const display::Bitmap& shot, display::Point centre) {
    for (int dy = -14; dy <= 14; dy += 2)
        for (int dx = -20; dx <= 20; dx += 2) {
            const int x = int(centre.x) + dx, y = int(centre.y) + dy;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const Rgb c = pixel(shot, {float(x), float(y)});
            if (c.b > 150 && c.b > c.r + 60) return true;
        }
    return false;
}

// How many pixels around `centre` show the big coin's counter text (light
// yellow on the dark plate): none when the plate is empty.
int counterTextPixels(const display::Bitmap& shot, display::Point centre) {
    int found = 0;
    for (int dy = -18; dy <= 18; ++dy)
        for (int dx = -90; dx <= 90; ++dx) {
            const int x = int(centre.x) + dx, y = int(centre.y) + dy;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const Rgb c = pixel(shot, {float(x), float(y)});
            found += c.r > 200 && c.g > 190 && c.b > 110 && c.b < 215;
        }
    return found;
}

// Whether the game-end mascot's green shows around `centre`.
bool mascotGreen(const display::Bitmap& shot, display::Point centre) {
    int found = 0;
    for (int dy = -10; dy <= 10; dy += 2)
        for (int dx = -10; dx <= 10; dx += 2) {
            const Rgb c = pixel(shot, {centre.x + float(dx), centre.y + float(dy)});
            found += c.g > 120 && c.g > c.r + 50 && c.g > c.b + 50;
        }
    return found > 30;
}

// How many of the picture's sampled pixels differ from its first one: a flat
// picture (black, or one colour) shows nothing.
int distinctSamples(const display::Bitmap& shot) {
    int distinct = 0;
    const uint32_t first = shot.getPixel(0, 0);
    for (int y = 0; y < shot.height; y += 37)
        for (int x = 0; x < shot.width; x += 41) distinct += shot.getPixel(x, y) != first;
    return distinct;
}

// Where the common HUD shows the player's coins: the plate's digits at the top left.
using Area = road::Box;
Area coinsPlate() { return {120, 30, 220, 50}; }
using road::differingPixels;

// From the map through the start-level dialog into a dealt round of level 1.
std::vector<std::string> intoLevelOne() {
    return {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
            "shot " + shotPath("3-start-level").string(), "tap-name StartLevelDialogShort/btn_play",
            "wait-name deck 900", "wait 300", "shot " + shotPath("4-deal").string()};
}

// Each move waits until its card or the deck takes a tap (the field takes none
// while a motion runs), then taps it.
std::vector<std::string> playLine(const Line& line) {
    std::vector<std::string> out;
    for (const auto& m : line.moves) {
        const std::string name = m == "d" ? "deck" : "card_" + m.substr(1);
        append(out, {"wait-name " + name + " 900", "tap-name " + name, "wait 20"});
    }
    return out;
}


}  // namespace

// A new player opens the map with level 1 current, plays it to a win by taps,
// sees the victory and comes back to the map with level 2 current; a restart
// of the same profile finds the progress as it was.
TEST(Road, AFreshProfileWinsLevelOneByTapsAndARestartKeepsTheProgress) {
    Profile profile;
    const Line line = storedLine(1, 1);
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "wait 30", "shot " + shotPath("1-boot").string(),
                                       "tap-name btn_play/hitArea", "wait-shown level_1 3600", "wait 90"};
    append(script, road::closeTheInbox());
    append(script, {"shot " + shotPath("2-map").string(), "locate level_1", "locate level_2"});
    append(script, intoLevelOne());
    append(script, playLine(line));
    append(script, {"wait-shown btn_continue 2400", "wait 90", "shot " + shotPath("5-victory").string(),
                    "locate tf_coins", "tap-name btn_continue", "wait-name level_2 1200", "wait 600",
                    "shot " + shotPath("6-map-after").string(), "locate level_1", "locate level_2"});
    const GameRun first = profile.play(script, line.seed);
    ASSERT_EQ(first.status, 0) << first.out;
    const auto steps = milestones(first.out);
    ASSERT_GE(steps.size(), 5u) << first.out;
    // A fresh player has the first start's 5000 coins and a full set of lives; the
    // win pays 40 coins for each of the three stars reached, and costs no life.
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives") << first.out;
    EXPECT_EQ(steps[1], "loaded");
    EXPECT_EQ(steps[2], "map shown");
    EXPECT_EQ(steps[3], "level started: island 1, level 1");
    EXPECT_EQ(steps[4], "level ended: won, score 893, 3 stars, 5120 coins, 5 lives");

    const display::Bitmap boot = loadShot("1-boot");
    EXPECT_GT(distinctSamples(boot), 100) << "the boot screen is flat";
    const display::Bitmap map = loadShot("2-map");
    EXPECT_TRUE(blueStone(map, located(first.out, "level_1"))) << "level 1 is the current mark";
    EXPECT_FALSE(blueStone(map, located(first.out, "level_2"))) << "level 2 is locked";
    const display::Bitmap victory = loadShot("5-victory");
    EXPECT_GT(distinctSamples(victory), 100);
    // The three new stars' coins are counted on the big coin's plate.
    EXPECT_GT(counterTextPixels(victory, located(first.out, "tf_coins")), 150) << "the victory's plate shows no coins";
    const display::Bitmap after = loadShot("6-map-after");
    // The common HUD's coins plate shows the credited balance: the same plate as on
    // the way in, now with other digits.
    EXPECT_GT(differingPixels(map, after, coinsPlate()), 30) << "the coins plate still shows the old balance";
    EXPECT_TRUE(blueStone(after, located(first.out, "level_2", 2))) << "level 2 is current after the win";
    EXPECT_TRUE(blueStone(after, located(first.out, "level_1", 2))) << "level 1 is passed, not locked";

    // The same player starts the game again: the saved progress and coins are back.
    std::vector<std::string> again = toTheMap();
    append(again, {"shot " + shotPath("7-restart-map").string(), "locate level_2"});
    const GameRun second = profile.play(again);
    ASSERT_EQ(second.status, 0) << second.out;
    const display::Bitmap restarted = loadShot("7-restart-map");
    EXPECT_TRUE(blueStone(restarted, located(second.out, "level_2"))) << "level 2 is still current";
    const auto login = milestones(second.out);
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login[0], "logged in: user local, 13 islands, 5120 coins, 5 lives") << second.out;
    // (a few pixels of the plate's shine may differ, never its digits)
    EXPECT_LT(differingPixels(after, restarted, coinsPlate()), 12) << "the coins plate shows the credited balance again";
}

// A new player's first start: Play goes through the intro comics into the tutorial's level 1-1
// (its banner and mascot over the round, the deck locked until its text). A
// tutorial round left in the middle costs no life at the next start, which
// goes into the tutorial level again; its won round leads to the map with
// level 2 current.
TEST(Road, AFreshProfilePlaysTheTutorialLevelLeavesItFreeWinsItAndReachesTheMap) {
    Profile profile;
    const std::vector<std::string>& line = tutorialFirstLevelLine();
    // The greeting holds the taps for its 3 s; the deck opens once the first run is over.
    auto intoTheTutorial = [] {
        std::vector<std::string> steps = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea"};
        append(steps, throughTheIntro());
        append(steps, {"wait-name card_21 3600", "expect-name learning_text", "expect-name learning_chameleon", "wait 240"});
        return steps;
    };
    std::vector<std::string> leave = intoTheTutorial();
    append(leave, {"shot " + shotPath("t1-tutorial").string()});
    append(leave, playLine({1, {"c21", "c22"}}));
    const GameRun left = profile.play(leave, 1, true);
    ASSERT_EQ(left.status, 0) << left.out;
    const auto firstSteps = milestones(left.out);
    ASSERT_GE(firstSteps.size(), 4u) << left.out;
    EXPECT_EQ(firstSteps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives");
    EXPECT_EQ(firstSteps.back(), "level started: island 1, level 1") << "no start-level dialog before the tutorial";

    std::vector<std::string> win = intoTheTutorial();
    append(win, playLine({1, {line.begin(), line.begin() + 3}}));
    append(win, {"wait 120", "shot " + shotPath("t2-deck-text").string()});
    append(win, playLine({1, {line.begin() + 3, line.end()}}));
    append(win, {"wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue", "wait-name level_2 1200",
                 "wait 300", "shot " + shotPath("t3-map").string(), "locate level_2"});
    const GameRun won = profile.play(win, 1, true);
    ASSERT_EQ(won.status, 0) << won.out;
    const auto steps = milestones(won.out);
    ASSERT_GE(steps.size(), 4u) << won.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives") << "the tutorial round left costs no life";
    std::vector<std::string> rounds;
    for (const auto& step : steps)
        if (step.rfind("level ", 0) == 0) rounds.push_back(step);
    ASSERT_EQ(rounds.size(), 2u) << won.out;
    EXPECT_EQ(rounds[0], "level started: island 1, level 1");
    EXPECT_EQ(rounds[1].rfind("level ended: won", 0), 0u) << rounds[1];
    EXPECT_NE(rounds[1].find("5 lives"), std::string::npos) << rounds[1];
    EXPECT_GT(distinctSamples(loadShot("t1-tutorial")), 100);
    EXPECT_TRUE(blueStone(loadShot("t3-map"), located(won.out, "level_2"))) << "level 2 is current after the tutorial";
}

// A losing line of the first tutorial level: the opening run the script waits
// for before it opens the deck, the whole deck turned without a play (the first
// of its 24 preset values lies open at the deal), then the four plays the last
// card leaves, with 21 field cards still down. No run reaches the streak's
// first check point (5 plays), whose bonus would give the stuck round more
// deck cards.
std::vector<std::string> tutorialFirstLevelLoss() {
    Line line{1, {"c21", "c22", "c23"}};
    line.moves.insert(line.moves.end(), 23, "d");
    append(line.moves, {"c13", "c12", "c27", "c28"});
    return playLine(line);
}

// A new player loses the first tutorial level the way any round is lost: out of
// turns, the free play-on declined. The offer of the level again is closed the
// first time, which ends the round and starts the tutorial level again at once,
// and taken with Play the second time, which starts it again from the offer.
// Neither loss costs a life: the rounds end with the lives whole, and after the
// level is won the map's lives plate shows a full set (as a player who never
// played sees it) and the server's saved count is still full.
TEST(Road, ALostTutorialRoundStartsTheLevelAgainAndSpendsNoLife) {
    Profile fresh;
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea"};
    append(script, throughTheIntro());
    for (const char* retry : {"close_btn", "btn_play"}) {
        append(script, {"wait-name card_21 3600", "expect-name learning_text", "wait 240"});
        append(script, tutorialFirstLevelLoss());
        append(script, {"wait-shown NoTurnsDialog/close_btn 1800", "wait 30", "tap-name NoTurnsDialog/close_btn",
                        "wait-shown StartLevelDialogShort/btn_play 1800", "wait 30",
                        std::string("tap-name StartLevelDialogShort/") + retry});
    }
    append(script, {"wait-name card_21 3600", "expect-name learning_text", "expect-name learning_chameleon", "wait 240"});
    append(script, playLine({1, tutorialFirstLevelLine()}));
    append(script, {"wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue", "wait-name level_2 1200",
                    "wait 300", "shot " + shotPath("t4-map-after-losses").string(), "locate lives"});
    const GameRun run = fresh.play(script, 1, true);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> rounds;
    for (const auto& step : milestones(run.out))
        if (step.rfind("level ", 0) == 0) rounds.push_back(step);
    // The retry from the offer starts the level without a level end of the lost round.
    ASSERT_EQ(rounds.size(), 5u) << run.out;
    EXPECT_EQ(rounds[0], "level started: island 1, level 1");
    EXPECT_EQ(rounds[1].rfind("level ended: lost", 0), 0u) << rounds[1];
    EXPECT_EQ(rounds[1].substr(rounds[1].size() - 7), "5 lives") << "the lost tutorial round took a life";
    EXPECT_EQ(rounds[2], "level started: island 1, level 1") << "the tutorial level does not start again";
    EXPECT_EQ(rounds[3], "level started: island 1, level 1") << "Play on the offer does not start the level again";
    EXPECT_EQ(rounds[4].rfind("level ended: won", 0), 0u) << rounds[4];
    EXPECT_EQ(rounds[4].substr(rounds[4].size() - 7), "5 lives") << "a tutorial round took a life";
    {
        auto save = runtime::SharedObject::open(fresh.save());
        ASSERT_TRUE(save);
        const auto lives = save->get("lives_count");
        ASSERT_TRUE(lives && lives->is_number()) << "the offline server keeps the lives under lives_count";
        EXPECT_EQ(lives->get<int>(), 5) << "the saved lives count lost one";
    }

    // The lives plate of a player who never played a round, on the same map.
    Profile untouched;
    std::vector<std::string> look = toTheMap();
    append(look, {"wait 300", "shot " + shotPath("t5-map-full-lives").string(), "locate lives"});
    const GameRun reference = untouched.play(look);
    ASSERT_EQ(reference.status, 0) << reference.out;
    const Area plate = reference.located("lives");
    EXPECT_GT(plate.width, 40) << "no lives plate on the map";
    const Area after = run.located("lives");
    EXPECT_NEAR(after.x, plate.x, 1);
    EXPECT_NEAR(after.y, plate.y, 1);
    // (a few pixels of the plate's shine may differ, never its count, icon or timer)
    EXPECT_LT(differingPixels(loadShot("t4-map-after-losses"), loadShot("t5-map-full-lives"), plate), 12)
        << "the map's lives plate does not show a full set";
}

// The music a player hears: the map's theme from the start, one of the three
// round themes once the round's screen is up, and the map's theme again when
// the won round gives way to the map.
TEST(Road, TheMapsThemePlaysOnTheMapARoundsThemeInTheRoundAndTheMapsAgainAfterIt) {
    Profile profile;
    const Line line = storedLine(1, 1);
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    append(script, playLine(line));
    append(script, {"wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue", "wait-name level_2 1200"});
    const GameRun run = profile.play(script, line.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out, {"music", "map shown", "level started", "level ended"});
    std::vector<std::string> music;
    std::size_t started = steps.size(), ended = steps.size(), roundTheme = steps.size(), mapAgain = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].rfind("level started", 0) == 0) started = std::min(started, i);
        if (steps[i].rfind("level ended", 0) == 0) ended = std::min(ended, i);
        if (steps[i].rfind("music: ", 0) != 0) continue;
        music.push_back(steps[i].substr(7));
        if (music.size() == 2) roundTheme = i;
        if (music.size() == 3) mapAgain = i;
    }
    ASSERT_EQ(music.size(), 3u) << run.out;
    EXPECT_EQ(music[0], "map_theme_1_mp3");
    EXPECT_TRUE(music[1] == "game_theme_1_mp3" || music[1] == "game_theme_2_mp3" || music[1] == "game_theme_3_mp3")
        << music[1];
    EXPECT_EQ(music[2], "map_theme_1_mp3");
    EXPECT_GT(roundTheme, started) << "the round's theme comes with the round";
    EXPECT_GT(mapAgain, ended) << "the map's theme comes back after the round";
}

// On the victory's coin screen a tap anywhere ends it, the big coin and its rays
// too (only the buttons take their own taps): the coins fly to the plate and the
// map comes with the next level current.
TEST(Road, ATapOnTheVictorysBigCoinEndsItAndTheMapComes) {
    Profile profile;
    const Line line = storedLine(1, 1);
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    append(script, playLine(line));
    // "rays" is the coin's art around its middle: the tap lands on the coin.
    append(script, {"wait-shown btn_continue 2400", "wait 90", "tap-name rays", "wait-name level_2 1200"});
    const GameRun run = profile.play(script, line.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 5u) << run.out;
    EXPECT_EQ(steps[4].rfind("level ended: won", 0), 0u) << steps[4];
}

// The wild card flies from the HUD to the pile; once it has landed the field
// takes taps again, a field card goes onto it and the rest of the level's line
// (which starts with that card) wins the round.
TEST(Road, AWildCardLandsOnThePileAndTheRoundPlaysOnToAWin) {
    Profile profile;
    const Line line = storedLine(1, 1);
    ASSERT_FALSE(line.moves.empty());
    ASSERT_NE(line.moves[0], "d") << "the line starts with a field card";
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    append(script, {"wait-name btn_wild_card 900", "tap-name btn_wild_card"});
    // The field card waits for the landing: a field locked for good fails here.
    append(script, playLine(line));
    append(script, {"wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue", "wait-name level_2 1200"});
    const GameRun run = profile.play(script, line.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 5u) << run.out;
    EXPECT_EQ(steps[3], "level started: island 1, level 1");
    EXPECT_EQ(steps[4].rfind("level ended: won", 0), 0u) << steps[4];
}

// The player takes the first card back while it still flies to the pile: it
// lands on its field place again, and the whole line played from there wins.
TEST(Road, AnUndoWhileThePlayedCardStillFliesPutsItBackAndTheRoundPlaysOnToAWin) {
    Profile profile;
    const Line line = storedLine(1, 1);
    ASSERT_FALSE(line.moves.empty());
    ASSERT_NE(line.moves[0], "d") << "the line starts with a field card";
    const std::string first = "card_" + line.moves[0].substr(1);
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    // The flight to the pile takes more than 40 frames; the undo comes 4 frames in.
    append(script, {"wait-name " + first + " 900", "tap-name " + first, "wait 4", "tap-name btn_undo"});
    append(script, playLine(line));
    append(script, {"wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue", "wait-name level_2 1200"});
    const GameRun run = profile.play(script, line.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 5u) << run.out;
    EXPECT_EQ(steps[4].rfind("level ended: won", 0), 0u) << steps[4];
}

// After a won level the victory offers a video for twice the round's coins;
// the player watches it (the desktop's dummy video: a second behind the
// spinner), the server pays the bonus of the validated round, and the coins
// plate shows the balance with it, also after a restart.
TEST(Road, AWonLevelsVideoOfferPaysTheBonusOnTheCoinsPlate) {
    Profile profile;
    const Line line = storedLine(1, 1);
    std::vector<std::string> script = toTheMap();
    append(script, {"shot " + shotPath("b1-map").string()});
    append(script, intoLevelOne());
    append(script, playLine(line));
    append(script, {"wait-shown btn_ads 2400", "wait 30", "shot " + shotPath("b2-offer").string(), "tap-name btn_ads",
                    "wait 150", "wait-shown btn_continue 2400", "wait 90", "tap-name btn_continue",
                    "wait-name level_2 1200", "wait 600", "shot " + shotPath("b3-map-after").string()});
    const GameRun run = profile.play(script, line.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    // Level 1 pays 120 coins for its three stars; the video doubles them.
    std::vector<std::string> again = toTheMap();
    append(again, {"shot " + shotPath("b4-restart-map").string()});
    const GameRun second = profile.play(again);
    ASSERT_EQ(second.status, 0) << second.out;
    const auto login = milestones(second.out);
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login[0], "logged in: user local, 13 islands, 5240 coins, 5 lives") << run.out;
    const display::Bitmap before = loadShot("b1-map");
    const display::Bitmap after = loadShot("b3-map-after");
    const display::Bitmap restarted = loadShot("b4-restart-map");
    EXPECT_GT(differingPixels(before, after, coinsPlate()), 30) << "the coins plate still shows the old balance";
    EXPECT_LT(differingPixels(after, restarted, coinsPlate()), 12) << "the plate showed the balance with the bonus";
}

// A player who only turns the deck runs out of turns: the no-turns dialog
// offers to play on, the player declines, the round is lost (a life spent) and
// the start-level dialog offers the level again; closing it shows the map.
TEST(Road, ALostRoundOffersTheNoTurnsDialogAndLeadsBackToTheMap) {
    Profile profile;
    std::vector<std::string> lose = toTheMap();
    append(lose, intoLevelOne());
    append(lose, road::turnTheWholeDeck(1, 1));
    append(lose, {"wait-shown NoTurnsDialog/close_btn 1800", "wait 30",
                  "shot " + shotPath("9-no-turns").string(), "locate GameEndChameleon",
                  "tap-name NoTurnsDialog/close_btn", "wait-shown StartLevelDialogShort/close_btn 1800",
                  "wait 30", "shot " + shotPath("10-retry").string(), "locate GameEndChameleon",
                  "tap-name StartLevelDialogShort/close_btn", "wait-name level_1 1200", "wait 60",
                  "shot " + shotPath("11-map-after-loss").string()});
    const GameRun lost = profile.play(lose);
    ASSERT_EQ(lost.status, 0) << lost.out;
    const auto steps = milestones(lost.out);
    ASSERT_GE(steps.size(), 5u) << lost.out;
    EXPECT_EQ(steps[3], "level started: island 1, level 1");
    EXPECT_EQ(steps[4], "level ended: lost, score 0, 0 stars, 5000 coins, 4 lives");
    EXPECT_GT(distinctSamples(loadShot("9-no-turns")), 100);
    // The mascot stands at the bottom above the dialogs, worried, then sad with the retry.
    const display::Point worried = located(lost.out, "GameEndChameleon"),
                         sad = located(lost.out, "GameEndChameleon", 2);
    EXPECT_TRUE(mascotGreen(loadShot("9-no-turns"), worried)) << "no mascot beside the no-turns dialog";
    EXPECT_TRUE(mascotGreen(loadShot("10-retry"), sad)) << "no mascot beside the retry dialog";
    EXPECT_GT(worried.y, 360) << "the mascot stands in the lower half";
}

// The game is killed in the middle of a round; the next start finds its saves
// whole (nothing moved aside as damaged) and plays on from the map.
TEST(Road, AKillInTheMiddleOfARoundLeavesTheSavesWhole) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    const Line line = storedLine(1, 1);
    append(script, {line.moves[0] == "d" ? "tap-name deck" : "tap-name card_" + line.moves[0].substr(1), "wait 30",
                    "tap-name deck", "wait 100000"});
    const std::string command = profile.environment() + "exec '" + VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed " +
                                std::to_string(line.seed) + " --script '" + profile.writeScript(script) + "' > '" +
                                (profile.folder() / "killed.log").string() + "' 2>&1";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed once the round is on and a card and a deck turn are sent.
    std::string log;
    for (int i = 0; i < 1200 && log.find("level started") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(profile.folder() / "killed.log");
        log.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(log.find("level started"), std::string::npos) << log;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill:\n" << log;

    std::vector<std::string> again = toTheMap();
    append(again, {"shot " + shotPath("8-after-kill").string(), "expect-name level_1"});
    const GameRun restart = profile.play(again);
    EXPECT_EQ(restart.status, 0) << restart.out;
    EXPECT_EQ(restart.out.find("damaged"), std::string::npos) << restart.out;
    EXPECT_EQ(restart.out.find(".corrupt"), std::string::npos) << restart.out;
    const auto steps = milestones(restart.out);
    ASSERT_GE(steps.size(), 3u) << restart.out;
    EXPECT_EQ(steps[2], "map shown");
    for (const auto& entry : fs::recursive_directory_iterator(profile.folder() / "data"))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
}

// A saved game damaged beyond repair (the file and its last good copy) starts
// a new game, and the map says so in an alert; a start with whole saves shows none.
TEST(Road, ASaveDamagedBeyondRepairStartsANewGameAndSaysSo) {
    Profile profile;
    const GameRun first = profile.play(toTheMap());
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(fs::exists(profile.save()));
    for (const fs::path& file : {profile.save(), fs::path(profile.save().string() + ".last")})
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "damaged beyond repair";
    // The new game's gifts open the inbox first; the alert follows it.
    std::vector<std::string> again = road::toTheMapAsItOpens();
    append(again, {"tap-name-if InboxDialog/btn_close 120", "wait 60", "wait-shown AlertDialog 600"});
    const GameRun restart = profile.play(again);
    EXPECT_EQ(restart.status, 0) << restart.out;
    EXPECT_NE(restart.out.find("starting empty"), std::string::npos) << restart.out;
    const auto steps = milestones(restart.out);
    ASSERT_FALSE(steps.empty()) << restart.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives") << restart.out;

    std::vector<std::string> whole = toTheMap();
    append(whole, {"wait 60", "expect-name level_1"});
    const GameRun third = profile.play(whole);
    EXPECT_EQ(third.status, 0) << "an alert stood over the map of a start with whole saves:\n" << third.out;
}

// The game is killed during a won round's celebration, before its Continue
// shows: the win was recorded as the last card fell, so the next start has
// level 2 current and every life, and the round is not charged as left running.
TEST(Road, AKillDuringAWinsCelebrationKeepsTheWinAndEveryLife) {
    Profile profile;
    const Line line = storedLine(1, 1);
    std::vector<std::string> script = toTheMap();
    append(script, intoLevelOne());
    append(script, playLine(line));
    append(script, {"wait 100000"});
    const std::string command = profile.environment() + "exec '" + VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed " +
                                std::to_string(line.seed) + " --script '" + profile.writeScript(script) + "' > '" +
                                (profile.folder() / "celebration.log").string() + "' 2>&1";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed as soon as the win is recorded, while the celebration still plays.
    std::string log;
    for (int i = 0; i < 3000 && log.find("win recorded") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(profile.folder() / "celebration.log");
        log.assign(std::istreambuf_iterator<char>(in), {});
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_NE(log.find("win recorded: island 1, level 1"), std::string::npos) << log;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill:\n" << log;
    EXPECT_EQ(log.find("level ended"), std::string::npos) << "the celebration was over before the kill:\n" << log;

    std::vector<std::string> again = toTheMap();
    append(again, {"wait-name level_2/hitbox 600", "expect-name level_2/hitbox"});
    const GameRun restart = profile.play(again);
    EXPECT_EQ(restart.status, 0) << restart.out;
    const auto steps = milestones(restart.out);
    ASSERT_FALSE(steps.empty()) << restart.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5120 coins, 5 lives") << restart.out;
}

namespace {

// A screen of its own for one test: an Xvfb server on a display number it picks
// itself, stopped with the test.
class VirtualScreen {
public:
    explicit VirtualScreen(const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            error_ = "no process for Xvfb";
            return;
        }
        // Xvfb writes its display number once it accepts clients (a minute at most on a busy machine).
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 60'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            std::ifstream in(log);
            error_ = "Xvfb did not start (is the xvfb package installed?): " +
                     std::string(std::istreambuf_iterator<char>(in), {});
            stop();
            return;
        }
        display_ = ":" + number;
    }
    ~VirtualScreen() { stop(); }
    // Empty when the server runs.
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_, error_;
};

// The game in a real window on that screen, started with a script that only
// waits and says where things are; the test presses what a player would press
// through the window system (xdotool) and photographs the screen (import).
class WindowedGame {
public:
    WindowedGame(const VirtualScreen& screen, const Profile& profile, const std::vector<std::string>& script,
                 uint64_t seed)
        : display_(screen.display()), log_(profile.folder() / "window.log") {
        const std::string command = profile.environment() + "DISPLAY=" + display_ + " SDL_VIDEODRIVER=x11 exec '" +
                                    VELKARO_GAME_PROGRAM + "' --no-tutorial --seed " + std::to_string(seed) + " --script '" +
                                    profile.writeScript(script) + "' > '" + log_.string() + "' 2>&1";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowedGame() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string out() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Waits (a few minutes at most: a loaded machine draws slowly) until the
    // run's terminal shows `text` for the `nth` time; false when it ended or
    // the time ran out first.
    bool waitFor(const std::string& text, int nth = 1) {
        for (int tick = 0; tick < 3000; ++tick) {
            const std::string now = out();
            size_t at = 0;
            int seen = 0;
            while ((at = now.find(text, at)) != std::string::npos && ++seen < nth) at += text.size();
            if (seen >= nth) return true;
            if (ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Where the script's next `locate PATH` found it, in the window's pixels.
    std::optional<display::Point> where(const std::string& path) {
        const int nth = ++located_[path];
        if (!waitFor("velkaro: script: " + path + " at ", nth)) return std::nullopt;
        return located(out(), path, nth);
    }
    // The game's window, found once it has appeared.
    bool findWindow() {
        for (int tick = 0; tick < 600 && window_.empty(); ++tick) {
            window_ = tool("xdotool search --name '^Velkaro$' | head -n 1");
            while (!window_.empty() && std::isspace(static_cast<unsigned char>(window_.back()))) window_.pop_back();
            if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window_.empty()) return false;
        std::istringstream geometry(tool("xdotool getwindowgeometry --shell " + window_));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) origin_.x = std::stof(line.substr(2));
            if (line.rfind("Y=", 0) == 0) origin_.y = std::stof(line.substr(2));
        }
        return true;
    }
    // The window's top left corner on the screen.
    display::Point origin() const { return origin_; }
    // A left click at a point of the window, as the mouse of the window system gives it.
    bool click(display::Point p) {
        return run("xdotool mousemove --window " + window_ + " " + std::to_string(int(p.x)) + " " +
                   std::to_string(int(p.y)) + " click 1");
    }
    // A key of the keyboard (an X key name: Escape, grave …) to the window under the pointer.
    bool key(const std::string& name) { return run("xdotool key " + name); }
    // A picture of the whole screen.
    bool photograph(const fs::path& file) { return run("import -window root '" + file.string() + "'"); }
    // Waits for the run's end; its exit status, -1 when it did not end in time.
    int finish() {
        for (int tick = 0; tick < 3000 && !ended(); ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return status_;
    }

private:
    bool ended() {
        if (status_ >= 0) return true;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        return true;
    }
    bool run(const std::string& command) {
        return std::system(("DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1").c_str()) == 0;
    }
    std::string tool(const std::string& command) {
        std::string text;
        FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
        if (!pipe) return text;
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
        return text;
    }

    std::string display_;
    fs::path log_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string window_;
    display::Point origin_{};
    std::map<std::string, int> located_;
};

// The script's side of a step the test plays from outside: say where PATH is,
// then wait for the click or key.
std::vector<std::string> offer(const std::string& path) { return {"locate " + path, "wait-input 1000000"}; }

display::Point plus(display::Point a, display::Point b) { return {a.x + b.x, a.y + b.y}; }

// The mean of red, green and blue over `area`.
double brightness(const display::Bitmap& shot, Area area) {
    double sum = 0;
    long n = 0;
    for (int y = area.y; y < area.y + area.height && y < shot.height; ++y)
        for (int x = area.x; x < area.x + area.width && x < shot.width; ++x, ++n) {
            const Rgb c = pixel(shot, {float(x), float(y)});
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return n ? sum / n : 0;
}

}  // namespace

// The fresh player's road once more in a real window, with the mouse and the
// keyboard of the window system: SDL's own event mapping and the window's
// placement of the game area are on the path, which scripted taps skip.
TEST(Road, AFreshProfileWinsLevelOneInARealWindowByClicksAndKeys) {
    Profile profile;
    VirtualScreen screen(profile.folder() / "xvfb.log");
    if (!screen.error().empty()) GTEST_SKIP() << "no real window can be tested here: " << screen.error();

    const Line line = storedLine(1, 1);
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "wait 30"};
    append(script, offer("btn_play/hitArea"));
    append(script, {"wait-shown level_1 3600", "wait 90"});
    append(script, road::closeTheInbox());
    append(script, {"locate level_2"});
    append(script, offer("level_1"));
    append(script, {"wait-name StartLevelDialogShort/btn_play 600", "wait 60"});
    append(script, offer("StartLevelDialogShort/btn_play"));
    append(script, {"wait-name deck 900", "wait 300"});
    std::vector<std::string> names;
    for (const auto& m : line.moves) {
        names.push_back(m == "d" ? "deck" : "card_" + m.substr(1));
        append(script, {"wait-name " + names.back() + " 900"});
        append(script, offer(names.back()));
        append(script, {"wait 20"});
    }
    append(script, {"wait-shown btn_continue 2400", "wait 90"});
    append(script, offer("btn_continue"));
    append(script, {"wait-name level_2 1200", "wait 600", "locate level_1"});
    append(script, offer("level_2"));
    // The backquote key opens the debug console over the map; a second press closes it.
    append(script, {"wait 30"});
    append(script, offer("level_2"));

    WindowedGame game(screen, profile, script, line.seed);
    const auto step = [&](const std::string& path) -> display::Point {
        const auto p = game.where(path);
        if (!p) ADD_FAILURE() << "the run never showed " << path << ":\n" << game.out();
        return p.value_or(display::Point{});
    };
    const display::Point play = step("btn_play/hitArea");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.findWindow()) << "no window named Velkaro on the screen";
    ASSERT_TRUE(game.photograph(shotPath("window-1-boot")));
    ASSERT_TRUE(game.click(play));

    const display::Point level2 = step("level_2");
    const display::Point level1 = step("level_1");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.photograph(shotPath("window-2-map")));
    ASSERT_TRUE(game.click(level1));
    const display::Point start = step("StartLevelDialogShort/btn_play");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.photograph(shotPath("window-3-start-level")));
    ASSERT_TRUE(game.click(start));
    for (size_t i = 0; i < names.size(); ++i) {
        const display::Point card = step(names[i]);
        ASSERT_FALSE(HasFailure()) << "move " << i + 1 << " of " << names.size();
        if (i == 0) {
            ASSERT_TRUE(game.photograph(shotPath("window-4-deal")));
        }
        ASSERT_TRUE(game.click(card));
    }
    const display::Point next = step("btn_continue");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.photograph(shotPath("window-5-victory")));
    ASSERT_TRUE(game.click(next));
    const display::Point passed = step("level_1");
    const display::Point current = step("level_2");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.photograph(shotPath("window-6-map-after")));
    ASSERT_TRUE(game.key("grave"));
    step("level_2");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(game.photograph(shotPath("window-7-console")));
    ASSERT_TRUE(game.key("grave"));
    ASSERT_EQ(game.finish(), 0) << game.out();

    const std::string out = game.out();
    const auto steps = milestones(out);
    ASSERT_GE(steps.size(), 5u) << out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives");
    EXPECT_EQ(steps[2], "map shown");
    EXPECT_EQ(steps[3], "level started: island 1, level 1");
    EXPECT_EQ(steps[4], "level ended: won, score 893, 3 stars, 5120 coins, 5 lives");

    // The pictures are the screen's: the window lies at its place on it.
    const display::Point at = game.origin();
    EXPECT_GT(distinctSamples(loadShot("window-1-boot")), 100) << "the boot screen is flat";
    const display::Bitmap map = loadShot("window-2-map");
    EXPECT_TRUE(blueStone(map, plus(at, level1))) << "level 1 is the current mark";
    EXPECT_FALSE(blueStone(map, plus(at, level2))) << "level 2 is locked";
    EXPECT_GT(distinctSamples(loadShot("window-5-victory")), 100);
    const display::Bitmap after = loadShot("window-6-map-after");
    EXPECT_TRUE(blueStone(after, plus(at, current))) << "level 2 is current after the win";
    EXPECT_TRUE(blueStone(after, plus(at, passed))) << "level 1 is passed, not locked";
    // The console's shade over the window's upper half: the key reached the game.
    const Area upper{at.x, at.y, 1152, 300};
    EXPECT_LT(brightness(loadShot("window-7-console"), upper), brightness(after, upper) * 0.8)
        << "the backquote key opened no console";
}
