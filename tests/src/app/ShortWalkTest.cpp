// Short walks of the crawler over the program this build made: a new player's
// boot screen and map, a few taps, and a player midway on the first island,
// a longer walk over the map's dialogs; English only. In the sanitized build the
// program runs under the sanitizers too, so a read of freed memory or undefined
// behaviour on any screen the walk reaches fails here, named with the screen and
// the taps that led to it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Walk {
    bool passed = false;  // exited 0: every fault it found is a known one
    std::string out;      // what the program wrote, sanitizer reports among it
    std::string report;
};

// A walk of the crawler from the starting profile `profile`, with no tutorial,
// in English, bounded by `taps`; `extra`: more of the crawler's options.
Walk walk(const std::string& profile, long taps, const std::string& extra = "") {
    TempFolder home;
    const fs::path dir = home.path() / "crawl";
    const std::string command =
        "XDG_DATA_HOME='" + (home.path() / "data").string() + "' XDG_CACHE_HOME='" +
        (home.path() / "cache").string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
        VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed 1 --crawl '" + dir.string() +
        "' --crawl-profile " + profile + " --crawl-lang en --crawl-taps " + std::to_string(taps) +
        " --crawl-known '" + VELKARO_SOURCE_DIR + "/tests/data/crawl/known-faults.txt' " + extra + " 2>&1";
    Walk w;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return w;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) w.out.append(buffer, n);
    const int raw = pclose(pipe);
    w.passed = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    std::stringstream report;
    report << std::ifstream(dir / "report.txt").rdbuf();
    w.report = report.str();
    return w;
}

// What every short walk ends with: no fault but known ones, no crash, nothing
// the sanitizers report (a bad address, undefined behaviour), and its report whole.
void expectAWholeWalk(const Walk& w) {
    EXPECT_TRUE(w.passed) << w.out;
    EXPECT_EQ(w.out.find("ERROR: AddressSanitizer"), std::string::npos) << w.out;
    EXPECT_EQ(w.out.find("runtime error:"), std::string::npos) << w.out;
    EXPECT_EQ(w.report.find("crash on "), std::string::npos) << w.report;
    EXPECT_NE(w.report.find("\ncrawl: screens "), std::string::npos) << w.report;
}

}  // namespace

TEST(ShortWalk, ANewPlayersBootScreenAndMapTakeTheirTapsWithNoUnknownFault) {
    const Walk w = walk("new", 8);
    expectAWholeWalk(w);
    // The boot screen's own button and the map's were tapped.
    EXPECT_NE(w.report.find("boot screen : "), std::string::npos) << w.report;
    EXPECT_NE(w.report.find("MainLayer : "), std::string::npos) << w.report;
}

// A player midway on the first island: the map's buttons, the dialogs they
// open and the level marks' start dialogs, each tap's screen read and freed
// under the sanitizers in their build. Bounded so that it ends well within the
// test's time under the sanitizers on a loaded machine.
TEST(ShortWalk, AMidwayPlayersDialogsTakeTheirTapsWithNoUnknownFault) {
    const Walk w = walk("midway", 18);
    expectAWholeWalk(w);
    EXPECT_NE(w.report.find("MainLayer > StartLevelDialog"), std::string::npos) << w.report;
}

// A player a level before the totem's: the walk taps only the totem's mark on
// the map, which stands locked on the next level, and then each button of the
// totem's dialog it opens, under the sanitizers in their build (its OK once
// crashed the game). Aimed so that it stays short there on a loaded machine.
TEST(ShortWalk, TheLockedTotemsDialogTakesItsTapsWithNoUnknownFault) {
    const Walk w = walk("totem-ahead", 8, "--crawl-aim /totem");
    expectAWholeWalk(w);
    EXPECT_NE(
        w.report.find("MainLayer : layers/island/routesContainer/level_12/totem → MainLayer > TotemDialog"),
        std::string::npos)
        << w.report;
    for (const char* button : {"btn_confirm", "btn_close"})
        EXPECT_NE(w.report.find("MainLayer > TotemDialog : dialogs/StartMiniGameDialog/view/" +
                                std::string(button) + " → MainLayer"),
                  std::string::npos)
            << button << " was not tapped back to the map:\n"
            << w.report;
}
