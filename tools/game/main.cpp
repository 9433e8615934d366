// velkaro-game-kill: starts the real game on one player's profile, kills it
// at random instants along a scripted road (first start, boot, map, a
// purchase, a round's end, a totem round) and checks after every kill that nothing the
// offline server confirmed was lost.
//   velkaro-game-kill [kills = 1000] [seed] [profiles = 1]
// With several profiles, as many players run side by side, each its share of
// the kills on a profile of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "GameKillHarness.h"

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20270102ULL;
    const int profiles = argc > 3 ? std::atoi(argv[3]) : 1;
    if (kills <= 0 || profiles <= 0 || profiles > 16) {
        std::fprintf(stderr, "usage: velkaro-game-kill [kills > 0] [seed] [profiles 1 to 16]\n");
        return 2;
    }
    const auto install = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    game::GameKillOptions options;
    options.program = install / "velkaro";
    options.folder = std::filesystem::temp_directory_path() / ("velkaro-game-kill-" + std::to_string(::getpid()));
    options.levelFile = std::filesystem::path(VELKARO_SOURCE_DIR) / "content/levels/encrypted/1/1.1.json";
    options.kills = kills;
    options.seed = seed;
    options.profiles = profiles;
    options.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    std::printf("velkaro-game-kill: %d kills on %d profile(s), seed %llu\n", kills, profiles, seed);
    std::fflush(stdout);
    const game::GameKillReport report = game::runGameKillHarness(options);
    std::error_code ec;
    if (report.failure.empty()) std::filesystem::remove_all(options.folder, ec);
    std::printf("kills %d (%d before the login, %d on the boot screen, the map or in the shop, %d in the round, %d after its end, "
                "%d in a totem round, %d after it), starts %d, roads played out %d, packs sold %zu and credited %zu, "
                "totem rounds dealt %d and played out %d, coins %lld, %.0f s\n",
                report.kills, report.killsBeforeLogin, report.killsBeforeRound, report.killsInRound, report.killsAfterRound,
                report.killsInTotemRound, report.killsAfterTotemRound, report.starts, report.roadsPlayed, report.ordersSold,
                report.ordersSpent, report.totemRounds, report.totemRoundsPlayed, static_cast<long long>(report.coins),
                report.seconds);
    if (!report.failure.empty()) {
        std::printf("FAILED (profile kept in %s): %s\n", options.folder.c_str(), report.failure.c_str());
        return 1;
    }
    std::printf("nothing the server confirmed was lost\n");
    return 0;
}
