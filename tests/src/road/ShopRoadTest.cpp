// The shop's roads in the real program, driven by the same input scripts as the
// level road: the coins plate's shop button sells the first pack through the
// simulated store and the local server's check, and a player without lives
// who taps a level mark gets the more-lives prompt, buys the refill for coins
// and starts the level. Pictures of the steps are kept in
// build/<preset>/screenshots/shop/.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
};

fs::path shotPath(const std::string& name) {
    const fs::path dir = fs::path(VELKARO_SCREENSHOT_DIR) / "shop";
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

// A player's profile: the saves and caches of one player, kept across runs.
class Profile {
public:
    GameRun play(const std::vector<std::string>& lines) const {
        const fs::path script = folder_.path() / ("run" + std::to_string(++runs_) + ".script");
        {
            std::ofstream file(script);
            for (const auto& l : lines) file << l << "\n";
        }
        const std::string command = "XDG_DATA_HOME='" + (folder_.path() / "data").string() + "' XDG_CACHE_HOME='" +
                                    (folder_.path() / "cache").string() +
                                    "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + VELKARO_GAME_PROGRAM +
                                    "' --headless --no-tutorial --script '" + script.string() + "' 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }
    // The offline server's saved state of this player (the emulator's mirror).
    fs::path save() const { return folder_.path() / "data" / "velkaro" / "plk.sol"; }

private:
    TempFolder folder_;
    mutable int runs_ = 0;
};

std::vector<std::string> milestones(const std::string& out) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : {"logged in", "level started", "level ended"}) {
            const std::string head = std::string("velkaro: ") + kind;
            if (line.rfind(head, 0) != 0) continue;
            std::string text = line.substr(9);
            if (auto time = text.rfind(" ("); time != std::string::npos) text.resize(time);
            found.push_back(text);
        }
    }
    return found;
}

struct Area {
    int x, y, width, height;
};
// Where the common HUD shows the player's coins: the plate's digits at the top left.
Area coinsPlate() { return {120, 30, 220, 50}; }

int differingPixels(const display::Bitmap& a, const display::Bitmap& b, Area area) {
    if (a.width != b.width || a.height != b.height) {
        ADD_FAILURE() << "pictures of different sizes";
        return -1;
    }
    int differing = 0;
    for (int y = area.y; y < area.y + area.height && y < a.height; ++y)
        for (int x = area.x; x < area.x + area.width && x < a.width; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
    return differing;
}

std::vector<std::string> toTheMap() {
    return {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea", "wait-name level_1 3600", "wait 90"};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// The shop opens from the coins plate; its first pack (the fewest coins) is
// paid in the simulated store, the server confirms it, the thanks show the
// pack's coins and the plate shows them added, also after a restart.
TEST(ShopRoad, TheCoinsPlatesShopButtonSellsTheFirstPackAndThePlateShowsItAdded) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, {"shot " + shotPath("1-map").string(), "tap-name coins", "wait-name MarketDialog/slot_0 600",
                    "wait 60", "shot " + shotPath("2-shop").string(), "tap-name MarketDialog/slot_0",
                    "wait-name InfoDialog/btn_confirm 1800", "wait 60", "shot " + shotPath("3-thanks").string(),
                    "tap-name InfoDialog/btn_confirm", "wait-name MarketDialog/btn_close 600", "wait 30",
                    "tap-name MarketDialog/btn_close", "wait-name level_1 600", "wait 90",
                    "shot " + shotPath("4-map-after").string()});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_FALSE(steps.empty()) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives");
    EXPECT_GT(differingPixels(loadShot("1-map"), loadShot("4-map-after"), coinsPlate()), 30)
        << "the coins plate still shows the old balance";

    const GameRun again = profile.play(toTheMap());
    ASSERT_EQ(again.status, 0) << again.out;
    const auto login = milestones(again.out);
    ASSERT_FALSE(login.empty()) << again.out;
    EXPECT_EQ(login[0], "logged in: user local, 13 islands, 6000 coins, 5 lives") << "the first pack is 1 000 coins";
}

// A player whose lives are all spent taps level 1 and Play: the more-lives
// prompt comes over the start-level dialog; the refill bought for coins lets
// Play start the level.
TEST(ShopRoad, APlayerWithoutLivesGetsTheMoreLivesPromptAndTheRefillLetsTheLevelStart) {
    Profile profile;
    ASSERT_EQ(profile.play(toTheMap()).status, 0);
    {
        // The server's record of the player: no life left, the next one an hour away.
        auto save = runtime::SharedObject::open(profile.save());
        ASSERT_TRUE(save);
        ASSERT_TRUE(save->has("lives_count")) << "the offline server keeps the lives under lives_count";
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        save->set("lives_count", 0);
        save->set("lives_nextTime", now + 3600000);
    }
    std::vector<std::string> script = toTheMap();
    append(script, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
                    "tap-name StartLevelDialogShort/btn_play", "wait-name MoreCoinsDialog/btn_buy 600", "wait 60",
                    "shot " + shotPath("5-more-lives").string(), "tap-name MoreCoinsDialog/btn_buy", "wait 90",
                    "wait-name StartLevelDialogShort/btn_play 600", "tap-name StartLevelDialogShort/btn_play",
                    "wait-name deck 900", "wait 60"});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 2u) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 0 lives");
    EXPECT_EQ(steps[1], "level started: island 1, level 1");
}
