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

#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
};

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float centreX() const { return x + width / 2; }
    float centreY() const { return y + height / 2; }
};

// Where the run's `nth` `locate PATH` found it, in window pixels.
Box located(const GameRun& run, const std::string& path, int nth = 1) {
    const std::string head = "velkaro: script: " + path + " at ";
    size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = run.out.find(head, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no location of " << path << " in:\n" << run.out;
            return {};
        }
    }
    Box box;
    std::istringstream(run.out.substr(at + head.size())) >> box.x >> box.y >> box.width >> box.height;
    return box;
}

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

fs::path shotPath(const std::string& name) {
    const fs::path dir = fs::path(VELKARO_SCREENSHOT_DIR) / "expert";
    fs::create_directories(dir);
    return dir / (name + ".png");
}

display::Bitmap loadShot(const std::string& name) {
    display::Bitmap bitmap;
    std::string error;
    auto bytes = runtime::Files::readFile(shotPath(name));
    if (!bytes || !display::PngCodec::decode(bytes->data(), bytes->size(), name, bitmap, error))
        ADD_FAILURE() << "no picture " << shotPath(name) << " " << error;
    return bitmap;
}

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

class Profile {
public:
    GameRun play(const std::vector<std::string>& lines, uint64_t seed = 1) const {
        const fs::path script = folder_.path() / ("run" + std::to_string(++runs_) + ".script");
        {
            std::ofstream file(script);
            for (const auto& l : lines) file << l << "\n";
        }
        const std::string command = "XDG_DATA_HOME='" + (folder_.path() / "data").string() + "' XDG_CACHE_HOME='" +
                                    (folder_.path() / "cache").string() +
                                    "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + VELKARO_GAME_PROGRAM +
                                    "' --headless --no-tutorial --seed " + std::to_string(seed) + " --script '" + script.string() + "' 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

private:
    TempFolder folder_;
    mutable int runs_ = 0;
};

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The milestone lines of a run, without their times.
std::vector<std::string> milestones(const std::string& out) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : {"level started", "level ended"}) {
            const std::string head = std::string("velkaro: ") + kind;
            if (line.rfind(head, 0) != 0) continue;
            std::string text = line.substr(9);
            if (auto time = text.rfind(" ("); time != std::string::npos) text.resize(time);
            found.push_back(text);
        }
    }
    return found;
}

}  // namespace

// On the last island's last level the expert levels are open: a round of it,
// here given up, ends in their offer, whose continue opens their dialog on the
// first expert level, current; a tap on it leads through the start-level
// dialog into its round, dealt as its stored line was found.
TEST(ExpertRoad, TheLastIslandsRoundOffersTheExpertLevelsAndTheirDialogStartsTheFirst) {
    Profile profile;
    // The cheats of the debug build: thirteen times eighteen levels take the
    // player to the last island's last level, which stays to be played.
    std::vector<std::string> cheats = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea",
                                       "wait-name level_1 3600",          "wait 90",
                                       "wait-name btn_menu 600",          "tap-name btn_menu",
                                       "wait-name SettingsDialog/cheat_btn 600", "wait 40",
                                       "tap-name SettingsDialog/cheat_btn", "wait-name CheatDialog/btn_progress18 600",
                                       "wait 30"};
    for (int i = 0; i < 13; ++i) append(cheats, {"tap-name CheatDialog/btn_progress18", "wait 30"});
    append(cheats, {"wait 60"});
    const GameRun first = profile.play(cheats);
    ASSERT_EQ(first.status, 0) << first.out;

    // A restart: the map stands on the last island, its level 18 current. Its
    // round is given up with the back key; the offer follows on the map.
    const Line expert = storedLine("expert_encrypted/1/1.1.json");
    const std::vector<std::string> script = {"wait-name btn_play/hitArea 2400",
                                             "tap-name btn_play/hitArea",
                                             "wait-name level_18 3600",
                                             "wait 120",
                                             "tap-name level_18",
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
                                             "wait-name ExpertInfoDialog/btn_continue 3600",
                                             "wait 30",
                                             "shot " + shotPath("1-offer").string(),
                                             "tap-name ExpertInfoDialog/btn_continue",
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
                                             "shot " + shotPath("3-expert-deal").string()};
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
