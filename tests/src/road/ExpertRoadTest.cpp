// The expert levels in the real program, driven as a player drives them: the
// debug build's cheats carry the player to the last island's last level, a
// restart finds the map there, a round of it ends in the expert levels' offer,
// and their dialog opens on the first expert level and starts its round. Each run is `velkaro --headless
// --script` on a profile of its own; pictures of the steps are kept in
// build/<preset>/screenshots/expert/.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RoadKit.h"
#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace fs = std::filesystem;

namespace {

using road::append;
using road::Box;
using road::GameRun;
using road::Profile;

Box located(const GameRun& run, const std::string& path, int nth = 1) { return run.located(path, nth); }

// A level's stored winning line: its seed deals the round.
struct Line {
    uint64_t seed = 0;
    std::vector<std::string> moves;
};

Line storedLine(const std::string& file) {
    std::ifstream in(fs::path(VELKARO_SOURCE_DIR) / "content/levels" / file);
    const auto doc = runtime::Json::parse(in);
    Line line;
    line.seed = doc.at("figures").at("seed").get<uint64_t>();
    std::istringstream moves(doc.at("figures").at("solution").get<std::string>());
    for (std::string m; moves >> m;) line.moves.push_back(m);
    return line;
}

fs::path shotPath(const std::string& name) { return road::shotPath("expert", name); }
display::Bitmap loadShot(const std::string& name) { return road::loadShot("expert", name); }

// Whether the gold of the current level's medallion shows around the box's middle.
bool goldAround(const display::Bitmap& shot, const Box& box) {
    int gold = 0;
    for (int dy = -16; dy <= 16; dy += 4)
        for (int dx = -16; dx <= 16; dx += 4) {
            const int x = int(box.centreX()) + dx, y = int(box.centreY()) + dy;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const uint32_t p = shot.getPixel(x, y);
            const int r = int(p >> 16 & 0xFF), b = int(p & 0xFF);
            gold += r > 180 && r > b + 90;
        }
    return gold > 20;
}

// The milestone lines of a run, without their times.
std::vector<std::string> milestones(const std::string& out) {
    return road::milestones(out, {"level started", "level ended"});
}

}  // namespace

// The last island's last level, once won, opens the expert levels: a later
// round of it, here given up, ends in their offer (not the unlocked message,
// which only the round that first wins it brings; both share their art and
// buttons, and the step waits for the offer by the name of its kind), whose
// continue opens their dialog on the first expert level, current; a tap on it
// leads through the start-level dialog into its round.
TEST(ExpertRoad, ARoundOfTheWonLastLevelOffersTheExpertLevelsAndTheirDialogStartsTheFirst) {
    Profile profile;
    // The cheats of the debug build: thirteen times eighteen levels pass every
    // level, the last island's last one too, which stays the current level.
    std::vector<std::string> cheats = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea",
                                       "wait-shown level_1 3600",         "wait 90",
                                       "tap-name-if InboxDialog/btn_close 120", "wait-name level_1 600",
                                       "wait 60",                         "wait-name btn_menu 600",          "tap-name btn_menu",
                                       "wait-name SettingsDialog/cheat_btn 600", "wait 40",
                                       "tap-name SettingsDialog/cheat_btn", "wait-name CheatDialog/btn_progress18 600",
                                       "wait 30"};
    for (int i = 0; i < 13; ++i) append(cheats, {"tap-name CheatDialog/btn_progress18", "wait 30"});
    append(cheats, {"wait 60"});
    const GameRun first = profile.play(cheats);
    ASSERT_EQ(first.status, 0) << first.out;

    // A restart: the map stands on the last island, its level 18 current (the
    // first start's gifts still wait in the inbox, which opens over the map
    // again: closed). Its round is given up with the back key; the offer
    // follows on the map.
    const Line expert = storedLine("expert_encrypted/1/1.1.json");
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea",
                                       "wait-shown level_18 3600",        "wait 90",
                                       "tap-name-if InboxDialog/btn_close 120", "wait-name level_18 600",
                                       "wait 60"};
    append(script, {"tap-name level_18",
                    "wait-name StartLevelDialogShort/btn_play 600",
                    "wait 60",
                    "tap-name StartLevelDialogShort/btn_play",
                    "wait-name deck 900",
                    "wait 300",
                    "key escape",
                    "wait-name InfoDialog/btn_yes 600",
                    "wait 30",
                    "tap-name InfoDialog/btn_yes",
                    // The lost round offers the level again first.
                    "tap-name-if StartLevelDialogShort/close_btn 900",
                    "wait-name ExpertLevelsOfferDialog/btn_continue 3600",
                    "wait 30",
                    "shot " + shotPath("1-offer").string(),
                    "tap-name ExpertLevelsOfferDialog/btn_continue",
                    "wait-name expert_level_1/item 900",
                    "wait 30",
                    "shot " + shotPath("2-expert-levels").string(),
                    "locate expert_level_1/item",
                    "locate expert_level_2/item",
                    "tap-name expert_level_1/item",
                    "wait-name StartLevelDialogShort/btn_play 600",
                    "wait 60",
                    "tap-name StartLevelDialogShort/btn_play",
                    "wait-name deck 900",
                    "wait 300",
                    "shot " + shotPath("3-expert-deal").string()});
    const GameRun run = profile.play(script, expert.seed);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_EQ(steps.size(), 3u) << run.out;
    EXPECT_EQ(steps[0], "level started: island 13, level 18");
    EXPECT_EQ(steps[1].rfind("level ended: lost", 0), 0u) << steps[1];
    EXPECT_EQ(steps[2], "level started: island 1, level 1") << "the first expert level";

    // The first expert level is the current one (gold), the second is locked.
    const display::Bitmap levels = loadShot("2-expert-levels");
    EXPECT_TRUE(goldAround(levels, located(run, "expert_level_1/item")));
    EXPECT_FALSE(goldAround(levels, located(run, "expert_level_2/item")));
}
