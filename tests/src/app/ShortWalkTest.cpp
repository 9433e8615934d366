// A short walk of the crawler over the program this build made: a new player's
// boot screen and map, a few taps, English only. In the sanitized build the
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

TEST(ShortWalk, ANewPlayersBootScreenAndMapTakeTheirTapsWithNoUnknownFault) {
    TempFolder home;
    const fs::path dir = home.path() / "crawl";
    const std::string command = "XDG_DATA_HOME='" + (home.path() / "data").string() + "' XDG_CACHE_HOME='" +
                                (home.path() / "cache").string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed 1 --crawl '" + dir.string() +
                                "' --crawl-lang en --crawl-taps 8 --crawl-known '" + VELKARO_SOURCE_DIR +
                                "/tests/data/crawl/known-faults.txt' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    std::stringstream report;
    report << std::ifstream(dir / "report.txt").rdbuf();

    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
    EXPECT_EQ(out.find("ERROR: AddressSanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error:"), std::string::npos) << out;
    // The boot screen's own button and the map's were tapped, and the walk ended whole.
    EXPECT_NE(report.str().find("boot screen : "), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("MainLayer : "), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("\ncrawl: screens "), std::string::npos) << report.str();
}
